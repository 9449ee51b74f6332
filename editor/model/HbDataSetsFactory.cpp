/*
 * Creates data sets from creators kept in the object repository and fills data-set containers with
 * them. The service turns a name into a repository path and runs what it finds there, either a
 * single creator or a factory for a whole container. The two build items are the steps that put
 * one data set into a container under a chosen name: one asks this service for a new data set, the
 * other asks the dictionaries service for a copy of a shared one. Both give the data set the
 * container's owner and delete it again if the step fails.
 */
#include "editor/model/HbDataSetsFactory.h"

#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

// ---------------------------------------------------------------- options

QString THbDataSetsFactoryOptions::DefaultDefinitionsPath()
{
    // Gives "%Konfiguracja%\Zbiory danych"; one arg call fills both markers, so the percent signs
    // in the first part are left alone.
    return QStringLiteral("%1\\%2").arg(QStringLiteral("%Konfiguracja%"), QStringLiteral("Zbiory danych"));
}

void THbDataSetsFactoryOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetsFactoryOptions*>(dest)) {
        d->FDefinitionsPath = FDefinitionsPath;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- the factory

THbDataSetsFactory::THbDataSetsFactory() : FOptions(new THbDataSetsFactoryOptions) {}

THbDataSetsFactory::~THbDataSetsFactory()
{
    delete FOptions;
}

IPtr<IHbDataSetFactory> THbDataSetsFactory::AsDataSetFactory(const QString& name)
{
    // The name is not checked here; an unknown one shows up only when the returned factory is
    // asked for a data set.
    return IPtr<IHbDataSetFactory>(new THbDataSetsDataSetFactory(IPtr<IHbDataSets>(this), name));
}

void THbDataSetsFactory::BuildDataSetContainer(const QString& name, const IPtr<IHbDataSetContainer>& container)
{
    // A copy of the stored factory, asked for its interface directly: the
    // repository's interface look-up cannot reach it through TObject.
    std::unique_ptr<TObject> copy(HbObjectRepositoryIntf()->GetObjectClone(PathOf(name)));
    // A cross-cast from the object to the interface; it gives null for a missing object as well as
    // for one without the interface. The copy has to live until BuildContainer returns.
    auto* factory = dynamic_cast<IHbDataSetContainerFactory*>(copy.get());
    if (!factory)
        throw EIntfNotSupported(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje interfejsu: %s"),
                                {PathOf(name), GUIDToString(IHbDataSetContainerFactory::IID)});
    factory->BuildContainer(container);
}

// Every failure to find the creator, be it a repository error, no object or another class, reaches
// the caller as EDataSetNotFound. Errors raised by the creator itself pass through unchanged,
// since it runs outside the try block.
TDataSet* THbDataSetsFactory::CreateDataSet(const QString& name, TComponent* owner)
{
    THbCustomDataSetCreator* creator = nullptr;
    try {
        creator = dynamic_cast<THbCustomDataSetCreator*>(
            HbObjectRepositoryIntf()->GetObject(PathOf(name), THbCustomDataSetCreator::StaticClass()));
    } catch (const Exception& e) {
        EDataSetNotFound error(QStringLiteral("DataSet: %s not found."), {name});
        // The caught exception ends with this handler, so a clone of it is kept as the cause.
        error.SetInnerException(e.Clone());
        throw error;
    }
    if (!creator)
        throw EDataSetNotFound(QStringLiteral("DataSet: %s not found."), {name});
    return creator->CreateDataSet(owner);
}

// ---------------------------------------------------------------- build items

QString THbDataSetRepoCreator::GetDescription() const
{
    return Format(QStringLiteral("Tworzenie zbioru: %s: %s"), {Variant(FDataSetName), Variant(FRepoPath)});
}

// The data-sets service is not taken over; the target keeps its own or looks it up at its first
// Build.
void THbDataSetRepoCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetRepoCreator*>(dest)) {
        d->FDataSetName = FDataSetName;
        d->FOpenDataSet = FOpenDataSet;
        d->FRepoPath = FRepoPath;
        return;
    }
    THbCustomDataSetBuilder::AssignTo(dest);
}

// The data set is entered first and opened second, so a failing Open finds it already in the
// container and has to take it out again.
void THbDataSetRepoCreator::Build(const IPtr<IHbDataSetContainer>& container)
{
    if (!FDataSets)
        FDataSets = HbDataSetsIntf();
    TDataSet* ds = FDataSets->CreateDataSet(FRepoPath, container->GetDataSetOwner());
    try {
        container->AddOrUpdate(FDataSetName, ds);
        if (FOpenDataSet)
            ds->Open();
    } catch (...) {
        // Out of the container again before it goes.
        if (container->FindByName(FDataSetName) == ds)
            container->Remove(FDataSetName);
        delete ds;
        throw;
    }
}

QString THbDataSetDictionaryCreator::GetDescription() const
{
    return Format(QStringLiteral("Tworzenie słownika: %s: %s"), {Variant(FDataSetName), Variant(FRepoPath)});
}

void THbDataSetDictionaryCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetDictionaryCreator*>(dest)) {
        d->FDataSetName = FDataSetName;
        d->FRepoPath = FRepoPath;
        return;
    }
    THbCustomDataSetBuilder::AssignTo(dest);
}

// Gives the container its own position in the shared rows. Deleting the copy on failure is also
// what gives it back, as the dictionary watches its copies; no release call is needed.
void THbDataSetDictionaryCreator::Build(const IPtr<IHbDataSetContainer>& container)
{
    if (!FDictionaries)
        FDictionaries = HbDictionariesIntf();
    TDataSet* ds = FDictionaries->GetDataSetCopy(FRepoPath, container->GetDataSetOwner());
    try {
        container->AddOrUpdate(FDataSetName, ds);
    } catch (...) {
        delete ds;
        throw;
    }
}

// ---------------------------------------------------------------- registration

void RegisterHbDataSetsFactoryTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using O = THbDataSetsFactoryOptions;
    // A path that equals the default apart from letter case is not stored.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("DefinitionsPath"), &O::DefinitionsPath, &O::SetDefinitionsPath)
        .StoredIf([](const O* o) {
            return o->DefinitionsPath().compare(O::DefaultDefinitionsPath(), Qt::CaseInsensitive) != 0;
        });
    using R = THbDataSetRepoCreator;
    // OpenDataSet declares false as its default, so an item has to ask for opening explicitly.
    ClassRegistrar<R>()
        .Property<QString>(QStringLiteral("DataSetName"), &R::DataSetName, &R::SetDataSetName)
        .Property<bool>(QStringLiteral("OpenDataSet"), &R::OpenDataSet, &R::SetOpenDataSet)
        .Default(Variant(false))
        .Property<QString>(QStringLiteral("RepoPath"), &R::RepoPath, &R::SetRepoPath);
    using D = THbDataSetDictionaryCreator;
    ClassRegistrar<D>()
        .Property<QString>(QStringLiteral("DataSetName"), &D::DataSetName, &D::SetDataSetName)
        .Property<QString>(QStringLiteral("RepoPath"), &D::RepoPath, &D::SetRepoPath);
    RegisterSelectedClass(HbDataSetBuilderClassList, R::StaticClass(),
                          QStringLiteral("Kreator zbioru danych z repozytorium"));
    RegisterSelectedClass(HbDataSetBuilderClassList, D::StaticClass(), QStringLiteral("Kreator słownika z repozytorium"));
}

// Takes back only the two list entries; the property registrations of the classes stay.
void UnregisterHbDataSetsFactoryTypes()
{
    UnRegisterSelectedClass(HbDataSetBuilderClassList, THbDataSetRepoCreator::StaticClass());
    UnRegisterSelectedClass(HbDataSetBuilderClassList, THbDataSetDictionaryCreator::StaticClass());
}

void RegisterHbDataSetsFactoryService()
{
    // One instance serves the whole program, so its options hold for every caller.
    GlobalContainer().RegisterType<IHbDataSets, THbDataSetsFactory>().AsSingleton();
}
