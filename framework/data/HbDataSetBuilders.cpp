/*
 * Makes a selected data-set creator one step in filling a container: Build asks the creator for a
 * data set under the container's owner component and stores it by name, replacing the reference in
 * an entry that already has that name.
 */
#include "framework/data/HbDataSetBuilders.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"

// THbDataSetBuildItem shows this text as its display name, so a DataSetName of Orders reads
// "Utworzenie zbioru danych: Orders".
QString THbDataSetCreator::GetDescription() const
{
    return QStringLiteral("Utworzenie zbioru danych: %1").arg(FDataSetName);
}

void THbDataSetCreator::Build(const IPtr<IHbDataSetContainer>& container)
{
    // A step without a creator is skipped quietly, leaving the container as it was.
    if (!FCreator.Object())
        return;
    TDataSet* ds = FCreator.Object()->CreateDataSet(container->GetDataSetOwner());
    try {
        container->AddOrUpdate(FDataSetName, ds);
    } catch (...) {
        // AddOrUpdate refuses an empty name before touching its list, so no entry refers to the
        // data set freed here.
        delete ds;
        throw;
    }
}

void THbDataSetCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetCreator*>(dest)) {
        d->FCreator.SetObject(FCreator.Object());
        d->FDataSetName = FDataSetName;
        return;
    }
    THbCustomDataSetBuilder::AssignTo(dest);
}

void RegisterHbDataSetBuildersTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbDataSetCreator>()
        .Property<QString>(QStringLiteral("CreatorClassName"), &THbDataSetCreator::CreatorClassName,
                           &THbDataSetCreator::SetCreatorClassName)
        .Property<THbCustomDataSetCreator*>(QStringLiteral("Creator"), &THbDataSetCreator::Creator,
                                            &THbDataSetCreator::SetCreator)
        .Property<QString>(QStringLiteral("DataSetName"), &THbDataSetCreator::DataSetName,
                           &THbDataSetCreator::SetDataSetName);
    RegisterSelectedClass(HbDataSetBuilderClassList, THbDataSetCreator::StaticClass(),
                          QStringLiteral("Kreator zbioru danych z definicji"));
}
