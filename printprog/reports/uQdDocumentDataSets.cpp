/*
 * Builds the in-memory tables behind the report classes, numbers their new rows and keeps each
 * detail table limited to the current row of its master. CreateQdDocumentDataSets chooses the
 * tables by report class name, AddMemTable makes them and hooks in the numbering, and Link joins
 * them in pairs through their events. The preparator offers the result in the DI container under
 * the same class names. Event handlers are wrapped, with the earlier one called first, and the
 * links must go while their tables still live.
 */
#include "printprog/reports/uQdDocumentDataSets.h"

#include "platform/di/Container.h"

void TQDSetLocalIdValueDelegate::Execute(TDataSet* dataSet)
{
    // Numbers run on through the whole table and do not restart for each master row: if the first
    // master has details 1 and 2, the second master's first detail gets 3. The deeper levels rely
    // on this, as they use Lp alone as the parent key. The count rises with each new record, even
    // one that is later cancelled, so gaps can occur.
    if (!dataSet)
        return;
    // the counter belongs to the data set, never to a parent row
    dataSet->SetTag(dataSet->Tag() + 1);
    if (TField* f = dataSet->FindField(FFieldName))
        f->SetValue(Variant(int(dataSet->Tag())));
}

TQDMasterDetailLink::TQDMasterDetailLink(TMemTable* master, const QString& masterField, TMemTable* detail,
                                         const QString& detailField)
    : FMaster(master), FDetail(detail), FMasterField(masterField), FDetailField(detailField)
{
    // The earlier handlers are kept both to be called first and to be put back by the destructor.
    // The new handlers capture this, so the link must not be moved or freed while they are
    // installed.
    FOldAfterScroll = FMaster->AfterScroll;
    FOldAfterPost = FMaster->AfterPost;
    FOldDetailNew = FDetail->OnNewRecord;
    FDetail->SetMasterDataSet(FMaster);
    FMaster->AfterScroll = [this](TDataSet* ds) {
        if (FOldAfterScroll)
            FOldAfterScroll(ds);
        Refresh();
    };
    // A post can change the key of the current row without any scroll, so the detail's range is
    // set again here too.
    FMaster->AfterPost = [this](TDataSet* ds) {
        if (FOldAfterPost)
            FOldAfterPost(ds);
        Refresh();
    };
    FDetail->OnNewRecord = [this](TDataSet* ds) {
        if (FOldDetailNew)
            FOldDetailNew(ds);
        // A new detail row takes the key of the current master row, which puts it inside the range
        // being shown. With a closed or empty master, or a field missing on either side, the row's
        // key is left as it was.
        if (FMaster->Active() && !FMaster->IsEmpty())
            if (TField* key = FMaster->FindField(FMasterField))
                if (TField* own = FDetail->FindField(FDetailField))
                    own->SetValue(key->Value());
    };
}

TQDMasterDetailLink::~TQDMasterDetailLink()
{
    FMaster->AfterScroll = FOldAfterScroll;
    FMaster->AfterPost = FOldAfterPost;
    FDetail->OnNewRecord = FOldDetailNew;
    FDetail->SetMasterDataSet(nullptr);
}

// Shows only the detail rows that carry the current master's key. A detail that is closed or in
// the middle of an edit or insert is left alone; its range is then set at the master's next scroll
// or post.
void TQDMasterDetailLink::Refresh()
{
    if (!FDetail->Active() || FDetail->State() != dsBrowse)
        return;
    // Null stays the key when the master has no row, so that rows of the previously current master
    // do not remain in view.
    Variant key = Variant::Null();
    if (FMaster->Active() && !FMaster->IsEmpty())
        if (TField* f = FMaster->FindField(FMasterField))
            key = f->Value();
    // The detail's index starts with the link field, so one value as both ends selects that key's
    // rows, in the order of Lp.
    FDetail->SetRange({key}, {key});
}

TQDDocumentDataSetContainer::TQDDocumentDataSetContainer() : FOwner(std::make_unique<TComponent>()) {}

TQDDocumentDataSetContainer::~TQDDocumentDataSetContainer()
{
    FLinks.clear();   // give the data sets their own handlers back before they go
    FItems.clear();
}

TDataSet* TQDDocumentDataSetContainer::GetItems(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[size_t(index)].DataSet;
}

QString TQDDocumentDataSetContainer::GetNames(int index)
{
    if (index < 0 || index >= int(FItems.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[size_t(index)].Name;
}

void TQDDocumentDataSetContainer::SetItems(int index, TDataSet* item)
{
    // Called only for its range check, which throws before the entry is touched.
    GetItems(index);
    FItems[size_t(index)].DataSet = item;
}

void TQDDocumentDataSetContainer::SetNames(int index, const QString& name)
{
    GetItems(index);
    FItems[size_t(index)].Name = name;
}

// Names are not checked for duplicates. The look-ups by name take the first match, so a second
// entry of the same name is reachable only by index.
void TQDDocumentDataSetContainer::Add(const QString& name, TDataSet* item)
{
    FItems.push_back({name, item});
}

void TQDDocumentDataSetContainer::AddOrUpdate(const QString& name, TDataSet* item)
{
    for (Item& it : FItems)
        if (it.Name.compare(name, Qt::CaseInsensitive) == 0) {
            it.DataSet = item;
            return;
        }
    Add(name, item);
}

void TQDDocumentDataSetContainer::Clear()
{
    // Only the entries go: the tables belong to FOwner, and the links between them stay in force.
    FItems.clear();
}

void TQDDocumentDataSetContainer::Delete(int index)
{
    GetItems(index);
    FItems.erase(FItems.begin() + index);
}

TDataSet* TQDDocumentDataSetContainer::FindByName(const QString& name)
{
    for (const Item& it : FItems)
        if (it.Name.compare(name, Qt::CaseInsensitive) == 0)
            return it.DataSet;
    return nullptr;
}

// Throws where FindByName answers null, which includes an entry that was stored with a null data
// set.
TDataSet* TQDDocumentDataSetContainer::GetByName(const QString& name)
{
    TDataSet* d = FindByName(name);
    if (!d)
        throw EListError(QStringLiteral("Item \"%1\" not found").arg(name));
    return d;
}

void TQDDocumentDataSetContainer::Remove(const QString& name)
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            FItems.erase(FItems.begin() + qsizetype(i));
            return;
        }
}

void TQDDocumentDataSetContainer::Update(const QString& name, TDataSet* item)
{
    for (Item& it : FItems)
        if (it.Name.compare(name, Qt::CaseInsensitive) == 0) {
            it.DataSet = item;
            return;
        }
    throw EListError(QStringLiteral("Item \"%1\" not found").arg(name));
}

// The factory makes nothing new: each call hands out the data set found under the name now,
// whatever owner is passed. A later Update of that name does not reach it, and it holds a plain
// pointer, so the data set must outlive it.
IPtr<IHbDataSetFactory> TQDDocumentDataSetContainer::AsDataSetFactory(const QString& name, bool)
{
    struct Factory : TInterfacedObject, IHbDataSetFactory {
        TDataSet* ds;
        explicit Factory(TDataSet* d) : ds(d) {}
        TDataSet* CreateDataSet(TComponent*) override { return ds; }
    };
    return IPtr<IHbDataSetFactory>(new Factory(GetByName(name)));
}

TMemTable* TQDDocumentDataSetContainer::AddMemTable(const QString& name, const QString& numberedField)
{
    auto* t = new TMemTable(FOwner.get());
    t->SetName(name);
    if (!numberedField.isEmpty()) {
        FNumbering.push_back(std::make_unique<TQDSetLocalIdValueDelegate>(numberedField));
        TQDSetLocalIdValueDelegate* d = FNumbering.back().get();
        TDataSetNotifyEvent old = t->OnNewRecord;
        // The delegate is captured by its heap address, which stays valid when FNumbering grows.
        t->OnNewRecord = [d, old](TDataSet* ds) {
            if (old)
                old(ds);
            d->Execute(ds);
        };
    }
    Add(name, t);
    return t;
}

void TQDDocumentDataSetContainer::Link(TMemTable* master, const QString& masterField, TMemTable* detail,
                                       const QString& detailField)
{
    // The link field has to come first for the range in Refresh to work on it; Lp then orders the
    // rows within one master. This is set before the link is made.
    detail->SetIndexFieldNames(detailField + QStringLiteral(";Lp"));
    FLinks.push_back(std::make_unique<TQDMasterDetailLink>(master, masterField, detail, detailField));
}

IPtr<IHbDataSetContainer> CreateQdDocumentDataSets(const QString& cls)
{
    // Counts the detail levels under the master: 0 means the single table "Dane", and -1 an
    // unknown class, for which the result is an empty pointer. The names are compared with regard
    // to case.
    const int levels = cls == QLatin1String("TdmReportMasterDetailFR") || cls == QLatin1String("TdmR7Wykaz") ? 1
                       : cls == QLatin1String("TdmReportMasterDetail2LevelsFR")                             ? 2
                       : cls == QLatin1String("TdmReportMasterDetail3LevelsFR")                             ? 3
                       : cls == QLatin1String("TdmReportDataSetFR")                                         ? 0
                                                                                                            : -1;
    if (levels < 0)
        return {};
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> r(c);
    if (levels == 0) {
        c->AddMemTable(QStringLiteral("Dane"));
        return r;
    }
    TMemTable* master = c->AddMemTable(QStringLiteral("Master"), QStringLiteral("MasterId"));
    TMemTable* detail = c->AddMemTable(QStringLiteral("Detail"), QStringLiteral("Lp"));
    c->Link(master, QStringLiteral("MasterId"), detail, QStringLiteral("MasterId"));
    static const char* const below[] = {"DetailL2", "DetailL3"};
    TMemTable* parent = detail;
    // Each further table hangs on the one before it, its MasterId holding the parent's Lp. For
    // three levels the loop runs with 2 and 3, taking "DetailL2" under "Detail" and then
    // "DetailL3" under "DetailL2". More levels would need more names in below.
    for (int level = 2; level <= levels; ++level) {
        TMemTable* t = c->AddMemTable(QLatin1String(below[level - 2]), QStringLiteral("Lp"));
        c->Link(parent, QStringLiteral("Lp"), t, QStringLiteral("MasterId"));
        parent = t;
    }
    return r;
}

void TQDDocumentDataSetsPreparator::Prepare(TContainer& container)
{
    // These names must match those CreateQdDocumentDataSets compares with, or the factory would
    // give an empty pointer.
    const char* const names[] = {"TdmReportDataSetFR", "TdmReportMasterDetailFR", "TdmR7Wykaz",
                                 "TdmReportMasterDetail2LevelsFR", "TdmReportMasterDetail3LevelsFR"};
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        // Transient, so each request gets its own tables and two reports do not share rows or
        // numbering.
        container.RegisterFactory<IHbDataSetContainer>([name] { return CreateQdDocumentDataSets(name); }, name)
            .AsTransient();
    }
}
