/*
 * Checks that a lookup field and an in-lookup condition can find their detail table by its
 * registered name. Both in-memory tables are created on the container's owner object and then
 * added to the container. The master gets its lookup field from field info, and the condition is
 * run on the master's current row while the detail goes from empty to holding the matching key.
 */
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetDelegates.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>

// Conditions and lookup fields that reach other data sets through the
// container of the data set's owner.
TEST(ContainerLookups, InLookupConditionAndLookupField)
{
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetDelegatesTypes();
    IPtr<IHbDataSetContainer> c(new THbDataSetContainerInternal);
    auto* master = new TMemTable(c->GetDataSetOwner());
    master->FieldDefs().Add(QStringLiteral("KRAJ"), ftString, 2);
    auto* detail = new TMemTable(c->GetDataSetOwner());
    detail->FieldDefs().Add(QStringLiteral("KOD"), ftString, 2);
    detail->FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    detail->CreateDataSet();
    c->Add(QStringLiteral("Master"), master);
    c->Add(QStringLiteral("Kraje"), detail);

    THbFieldInfoCollection info;
    THbFieldInfoItem* look = info.Add(QStringLiteral("NAZWA_KRAJU"));
    look->SetFieldKind(fkLookup);
    look->SetDataType(ftString);
    look->SetSize(20);
    // Written in lower case although the table is registered as "Kraje", so the lookup below also
    // proves that case is ignored.
    look->SetLookupDataSetName(QStringLiteral("kraje"));
    look->SetLookupKeyFields(QStringLiteral("KOD"));
    look->SetLookupLocalKeyFields(QStringLiteral("KRAJ"));
    look->SetLookupResultField(QStringLiteral("NAZWA"));
    // The stored field and the lookup field are both set up before the master is created and given
    // its row.
    DataSetCreateMissingFields(master);
    info.PrepareNoDataFields(master);
    master->CreateDataSet();
    master->AppendRecord({Variant(QStringLiteral("PL"))});

    THbDataSetConditionInLookup cond;
    cond.SetMasterFieldNames(QStringLiteral("KRAJ"));
    cond.SetDetailFieldNames(QStringLiteral("KOD"));
    cond.SetDetailDataSetName(QStringLiteral("Kraje"));
    EXPECT_TRUE(cond.Check(master));  // ilkNotExist over an empty detail
    cond.SetKind(THbDataSetConditionInLookup::ilkExist);
    EXPECT_FALSE(cond.Check(master));
    detail->AppendRecord({Variant(QStringLiteral("PL")), Variant(QStringLiteral("Polska"))});
    EXPECT_TRUE(cond.Check(master));
    EXPECT_EQ(master->FieldByName(QStringLiteral("NAZWA_KRAJU"))->AsString(), QStringLiteral("Polska"));

    // A name that is not registered raises an error instead of counting as "no match".
    cond.SetDetailDataSetName(QStringLiteral("Brak"));
    EXPECT_THROW(cond.Check(master), EDataSetNotFound);
}
