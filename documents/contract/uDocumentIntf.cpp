/*
 * Keeps a process-wide table from identity numbers to live rows and gives the document data
 * classes their assign and change-report behaviour. A row enters the table in its constructor and
 * leaves it in its destructor, both under one mutex, so a lookup by the number of a destroyed row
 * finds nothing.
 */
#include "documents/contract/uDocumentIntf.h"
#include <QHash>
#include <atomic>
#include <mutex>

namespace {

// Live rows by identity: the safe way back from an identity value to its row.
struct TLiveRows {
    std::mutex lock;
    QHash<uintptr_t, TStructPointerIdData*> rows;
};

TLiveRows& LiveRows()
{
    static TLiveRows* r = new TLiveRows;  // outlives every static row
    return *r;
}

// Incremented before use, so the first row gets 1 and 0 can stand for no row.
std::atomic<uintptr_t> gNextId{0};

} // namespace

TStructPointerIdData::TStructPointerIdData() : FId(++gNextId)
{
    TLiveRows& r = LiveRows();
    std::lock_guard<std::mutex> g(r.lock);
    r.rows.insert(FId, this);
}

TStructPointerIdData::~TStructPointerIdData()
{
    TLiveRows& r = LiveRows();
    std::lock_guard<std::mutex> g(r.lock);
    r.rows.remove(FId);
}

TStructPointerIdData* TStructPointerIdData::FindById(uintptr_t id)
{
    if (id == 0)
        return nullptr;
    TLiveRows& r = LiveRows();
    std::lock_guard<std::mutex> g(r.lock);
    // The lock ends with the lookup; the caller must see to it that the row lives while it is
    // used.
    return r.rows.value(id, nullptr);
}

void TStructPointerIdData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TStructPointerIdData*>(dest)) {
        // Only the order number is copied; FId stays with its object, or the table would no longer
        // match.
        d->FOrderId = FOrderId;
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// A listener on OnPropertyChanged alone is enough for changes to be reported.
bool TStructPointerIdData::CanNotify() const { return THbBoundObject::CanNotify() || !OnPropertyChanged.IsEmpty(); }

void TStructPointerIdData::DoChanged(const QStringList& names)
{
    if (!OnPropertyChanged.IsEmpty())
        for (const QString& n : names)
            OnPropertyChanged.Invoke(this, n);
    THbBoundObject::DoChanged(names);
}

void TDocumentStructData::Assign(const TPersistent* source)
{
    FAssigning = true;
    try {
        THbBoundObject::Assign(source);
    } catch (...) {
        // Cleared on failure too, so that Assigning() does not stay true after an exception.
        FAssigning = false;
        throw;
    }
    FAssigning = false;
}

void TDocumentEditData::Verify(const QString&, bool) {}

void RegisterDocumentIntfTypes()
{
    ClassRegistrar<TStructPointerIdData>();
    ClassRegistrar<TDocumentStructData>();
    ClassRegistrar<TDocumentEditData>();
}

QString FileOpenModeDocumentId(const QString& ADocumentType, TQDOpenMode AOpenMode)
{
    return AOpenMode == omEdit ? ADocumentType + QStringLiteral("_edit") : ADocumentType;
}
