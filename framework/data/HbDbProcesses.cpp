/*
 * Fills a collection from data-set rows, with both ends supplied through a container of custom
 * data. CreateCustomData puts a collection holder and a data-set holder into that container;
 * Execute later finds each by its interface and passes their contents to the reader. Registration
 * publishes the settings and makes the class selectable.
 */
#include "framework/data/HbDbProcesses.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/di/Container.h"

void THbProcessReadCollectionFromDataSet::CreateCustomData()
{
    // Registered services take precedence; the concrete classes are fallbacks, so this works with
    // nothing registered.
    IPtr<IHbInterfaceContainer> c = ServiceLocator::TryGetService<IHbInterfaceContainer>();
    if (!c)
        c = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
    IPtr<IHbProcessDataCollection> coll = ServiceLocator::TryGetService<IHbProcessDataCollection>();
    if (!coll)
        coll = IPtr<IHbProcessDataCollection>(new THbProcessDataCollection);
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(coll.get())));
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet)));
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

void THbProcessReadCollectionFromDataSet::Execute()
{
    IPtr<IInterface> data = GetCustomData();
    // Passing true makes a missing part raise, so ds and coll can be dereferenced below without
    // null checks.
    IPtr<IHbProcessDataDataSet> ds = CustomDataSupports<IHbProcessDataDataSet>(data.get(), true);
    IPtr<IHbProcessDataCollection> coll = CustomDataSupports<IHbProcessDataCollection>(data.get(), true);
    THbCollectionReaderFromDataSet::Execute(ds->GetDataSet(), coll->GetCollection(), FClearCollection, FMapping);
}

void RegisterHbDbProcessesTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a repeated or nested call cannot add the properties twice.
    done = true;
    ClassRegistrar<THbProcessReadCollectionFromDataSet>().Property<bool>(
        QStringLiteral("ClearCollection"), &THbProcessReadCollectionFromDataSet::ClearCollection,
        &THbProcessReadCollectionFromDataSet::SetClearCollection).Default(Variant(true));
    PropertyInfo& m = THbProcessReadCollectionFromDataSet::StaticClass()->AddProperty(QStringLiteral("Mapping"),
                                                                                     TypeInfoOf<QString>::Get());
    // The list is published as one string: "a=x" and "b=y" become "a=x\nb=y".
    m.Getter = [](const TObject* o) {
        return Variant(static_cast<const THbProcessReadCollectionFromDataSet*>(o)->Mapping().join(QLatin1Char('\n')));
    };
    m.Setter = [](TObject* o, const Variant& v) {
        // Splitting an empty string would yield one empty line, so it is mapped to an empty list
        // instead.
        QString t = v.ToString();
        static_cast<THbProcessReadCollectionFromDataSet*>(o)->SetMapping(t.isEmpty() ? QStringList()
                                                                                     : t.split(QLatin1Char('\n')));
    };
    RegisterSelectedClass(HB_PERSISTENT_PROCESS_ID, THbProcessReadCollectionFromDataSet::StaticClass(),
                          QStringLiteral("DataSet=>Collection"));
    // The repository is optional; without it only this entry is skipped.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        r->RegisterKindClass(QStringLiteral("Procesy"), THbProcessReadCollectionFromDataSet::StaticClass(),
                             QStringLiteral("DataSet => Kolekcja"));
}
