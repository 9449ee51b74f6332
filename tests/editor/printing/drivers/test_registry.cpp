// The driver registry, driver creation and the installation's drivers.
#include "editor/printing/PrintTestEnv.h"
#include "editor/printing/drivers/uPrintDriverBase.h"

namespace {

// Items go into the list in call order, which the look-up tests depend on; AActive defaults to
// true so that a test names only the inactive ones.
void AddDriver(TPrintDriverInfo& AInfo, uint32_t AId, const QString& AName, const QString& AObject, bool AActive = true)
{
    TPrintDriverInfoItem* i = AInfo.Drivers()->Add();
    i->DriverId = AId;
    i->DriverName = AName;
    i->DriverObjectName = AObject;
    i->Active = AActive;
}

}  // namespace

TEST(PrintDriverInfo, LookUpsTakeTheFirstItemAndIgnoreActive)
{
    TPrintDriverInfo info;
    AddDriver(info, 7, QStringLiteral("Epson"), QStringLiteral("E1"), false);
    AddDriver(info, 8, QStringLiteral("Epson"), QStringLiteral("E2"));
    // Both items are named Epson, so the first added wins with 7, although it is inactive. A name
    // that is not found gives 0.
    EXPECT_EQ(info.DriverIdByName(QStringLiteral("Epson")), 7u);
    EXPECT_EQ(info.DriverIdByName(QStringLiteral("epson")), 0u);  // case-sensitive
    EXPECT_EQ(info.DriverObjectNameById(8), QStringLiteral("E2"));
    EXPECT_EQ(info.DriverNameById(9), QString());
    QStringList names;
    info.DriverNames(names);
    // The names come in list order and are not merged, so two drivers of one name give two
    // entries.
    EXPECT_EQ(names, QStringList({QStringLiteral("Epson"), QStringLiteral("Epson")}));
}

TEST(PrintDriverInfo, EachPrintGetsAFreshCopyOfTheStoredDriver)
{
    TPrintDriverInfo info;
    AddDriver(info, 3, QStringLiteral("Test"), QStringLiteral("T3"));
    AddDriver(info, 4, QStringLiteral("Zły"), QStringLiteral("T4"));
    // Each path object is declared after the object it refers to, so it is destroyed first and
    // never outlives its target.
    TPrintRepoPath list(RV_PRINT_DRIVERS_LIST_PATH, &info);
    TPrintDriverGeneric stored;
    AddCode(stored, pckBoldBegin, QStringLiteral("#27#69"));
    // T3 is the DriverObjectName of item 3, and that name, not the id, fills the path template.
    TPrintRepoPath drv(RV_PRINT_DRIVER_PATH_TEMPL.arg(QStringLiteral("T3")), &stored);
    TCharsMappingTable notADriver;
    TPrintRepoPath bad(RV_PRINT_DRIVER_PATH_TEMPL.arg(QStringLiteral("T4")), &notADriver);

    TMemoryStream out;
    IPtr<IInterface> ref;
    TPrintDriverBase* d = CreatePrintDriver(3, &out, ref);
    d->Print(QStringLiteral("ab"));
    d->PrintCodeBoldBegin();
    // The code "#27#69" goes out as the bytes ESC and E. The literal is split because "\x1bE"
    // would be read as one longer hex escape.
    EXPECT_EQ(out.Data(), QByteArray("ab\x1b" "E"));
    EXPECT_EQ(d->CarriagePos(), 0);  // no font selected yet
    IPtr<IInterface> ref2;
    // A separate reference leaves the first driver held by ref, so two live objects are compared.
    TPrintDriverBase* d2 = CreatePrintDriver(3, nullptr, ref2);
    EXPECT_NE(d2, d);
    try {
        CreatePrintDriver(5, &out, ref2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono sterownika drukarki o identyfikatorze: 5.\r\n"
                                              "Ustaw właściwy sterownik w parametrach wydruku."));
    }
    // Id 4 is in the list, but its path holds a mapping table instead of a driver, so creation
    // must throw here too.
    EXPECT_ANY_THROW(CreatePrintDriver(4, &out, ref2));
}
