/*
 * Ties a grid's layout lines to a form store. Reading and writing go through FStoreObject under
 * the name built by SectionName and do nothing while no store is set; a free notification resets
 * the pointer when the store is freed. A newly created column dialog gets a form store of its own
 * on the same host, which saves the dialog's placement when it finishes.
 */
#include "framework/ui/grid/HbFormStoreDbGridEh.h"

#include "framework/HbClassLists.h"

#include <QDialog>
#include <QPointer>

THbFormStoreDbGridEh::THbFormStoreDbGridEh()
    : FFreeNotifyImpl(new THbFreeNotifiedImplementor([this](TObject*, TObject* freed) {
          // A notice about an object other than the current store changes nothing.
          if (freed == FStoreObject)
              FStoreObject = nullptr;
      })),
      FFreeNotify(FFreeNotifyImpl)
{
}

THbFormStoreDbGridEh::~THbFormStoreDbGridEh()
{
    // The reference is released first, then the callback is removed: it captures this and must not
    // be called on a destroyed object if the notifier outlives it.
    SetStoreObject(nullptr);
    FFreeNotifyImpl->SetOnFreeNotify(nullptr);
}

void THbFormStoreDbGridEh::SetStoreObject(THbFormStore* value)
{
    THbFormStore* cur = FStoreObject;
    ReplaceReference(cur, value, FFreeNotify.get());
    FStoreObject = value;
}

QString THbFormStoreDbGridEh::SectionName() const
{
    if (!FStoreObject)
        return StoreSection();
    // Both parts go into one arg call, so a "%2" inside the first is not replaced again. "Main"
    // and "Grid" give "Main_Grid".
    return QStringLiteral("%1_%2").arg(FStoreObject->SectionValue(), StoreSection());
}

void THbFormStoreDbGridEh::SectionRead(TStrings& list)
{
    if (FStoreObject)
        FStoreObject->DoReadSection(SectionName(), list);
}

void THbFormStoreDbGridEh::SectionWrite(const TStrings& list)
{
    if (!FStoreObject)
        return;
    const QString section = SectionName();
    // Erased first, so that keys absent from the new list do not survive from an earlier write.
    FStoreObject->DoEraseSection(section);
    for (int i = 0; i < list.Count(); ++i) {
        const QString line = list.Get(i);
        // The first '=' splits the line: "A=b=c" is written as key "A" with value "b=c". A line
        // without '=' is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        FStoreObject->DoWriteString(section, line.left(eq), line.mid(eq + 1));
    }
}

namespace {

// Keeps the column dialog's form store as long as the dialog lives.
class TFormStoreHolder : public QObject {
public:
    TFormStoreHolder(QWidget* form, THbFormStore* store) : QObject(form), Store(store) {}
    ~TFormStoreHolder() override { delete Store; }
    THbFormStore* Store;
};

}  // namespace

void THbFormStoreDbGridEh::ColumnsDefineFormCreated(QWidget* form)
{
    if (!ColumnsDefineStored() || !FStoreObject || !form)
        return;
    auto* store = new THbFormStore(form);
    new TFormStoreHolder(form, store);
    store->SetSection(ColumnsDefineSection().isEmpty() ? HbDbGridEhColumnsDefineSection : ColumnsDefineSection());
    store->SetStoreHost(FStoreObject->StoreHost());
    ColumnsDefineFormStoredProps(store->StoredProps());
    store->SetNotification();
    // Activated last, once the section, host and stored properties that tell it where and what to
    // store are set.
    store->SetActive(true);
    // A dialog that is accepted or cancelled is hidden, not closed: its size
    // is saved then, while its controls all stand (not later, amid the
    // deletion of its children).
    if (auto* dialog = qobject_cast<QDialog*>(form))
        QObject::connect(dialog, &QDialog::finished, dialog, [store] {
            if (store->Active() && !store->Saved())
                store->SaveFormPlacement();
        });
}

void THbFormStoreDbGridEh::AssignTo(TPersistent* dest) const
{
    // The store goes through the destination's setter, so that its own notifier takes up the
    // reference.
    THbDbGridEhLayoutStoreSection::AssignTo(dest);
    if (auto* d = dynamic_cast<THbFormStoreDbGridEh*>(dest))
        d->SetStoreObject(FStoreObject);
}

void RegisterHbFormStoreDbGridEhTypes()
{
    RegisterHbFormStoreTypes();  // the form stores this one makes
    // Guards the properties alone. The class-list entry below is made on every call, so
    // registering again after UnregisterHbFormStoreDbGridEh restores it.
    static bool properties = false;
    if (!properties) {
        properties = true;
        using S = THbFormStoreDbGridEh;
        ClassRegistrar<S>()
            .Property<bool>(QStringLiteral("ColumnsDefineStored"), &S::ColumnsDefineStored, &S::SetColumnsDefineStored)
            .Property<QString>(QStringLiteral("ColumnsDefineSection"), &S::ColumnsDefineSection, &S::SetColumnsDefineSection)
            .Property<QString>(QStringLiteral("StoreSection"), &S::StoreSection, &S::SetStoreSection)
            .Property<THbFormStore*>(QStringLiteral("StoreObject"), &S::StoreObject, &S::SetStoreObject);
    }
    RegisterSelectedClass(HbDbGridEhLayoutStoreClassListId, THbFormStoreDbGridEh::StaticClass(),
                          QStringLiteral("RaVadeviv Store"));
}

void UnregisterHbFormStoreDbGridEh()
{
    UnRegisterSelectedClass(HbDbGridEhLayoutStoreClassListId, THbFormStoreDbGridEh::StaticClass());
}
