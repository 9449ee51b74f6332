// Margin calibration: the dialogs' data, the stored margins, the port and
// driver of the default sheet, and the test page's bytes (golden).
#include "editor/printing/KALIB.h"
#include "editor/printing/KALIBODL.h"
#include "editor/printing/PrintManagerTestEnv.h"
#include "editor/printing/uRvParametryDruku.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include <QTemporaryDir>

namespace {

// Hands out a folder of its own as the session's temporary directory. GetDir ends the path with a
// slash because the test below appends bare file names to it. RemoveDir does nothing, so the files
// can still be read after a job; the folder goes with the last reference to the object.
class TTempDir : public TInterfacedObject, public virtual IRvAppSessionTempDir {
    HB_CLASS(TTempDir, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetDir() override { return Dir.path() + u'/'; }
    void RemoveDir() override {}
    QTemporaryDir Dir;
};

// Writes a sheet entry's two 16-bit fields straight into the parameter block: the driver at offset
// 0 of the entry, the port at offset 20.
void SetSheet(TParametryProgramu& p, int AArkusz, uint16_t ADriver, uint16_t APort)
{
    TBlokArkusze w(p.Blok(bdArkusze));
    w.SetU16At(TBlokArkusze::Wpis(AArkusz, 0), ADriver);
    w.SetU16At(TBlokArkusze::Wpis(AArkusz, 20), APort);
}

}  // namespace

TEST(Kalibracja, TypedMarginsAreStoredInFeedUnitsAndShownBack)
{
    RegisterRvParametryDrukuTypes();
    TParametryProgramu p;
    KalibDaneZapisz(p, {99, 99, 20, 0});
    EXPECT_EQ(p.GetPageMargin(0), 850);  // CmIToPkt(99, 99)
    EXPECT_EQ(p.GetPageMargin(1), 170);
    EXPECT_TRUE(p.Zmieniony());
    const TKalibDane back = KalibDaneWczytaj(p);
    EXPECT_EQ(back.Milimetry1, 99);
    EXPECT_EQ(back.Setne1, 95);  // 850/216 inch is 99.95 mm
    // One unit is 1/216 inch, about 0.12 mm, so typed hundredths need not survive: 20.00 mm is
    // stored as 170 units, which is 19.99 mm.
    EXPECT_EQ(back.Milimetry2, 19);
    EXPECT_EQ(back.Setne2, 99);
}

TEST(Kalibracja, BothDialogsCarryFourNumbersOfTwoDigits)
{
    for (tv::TDialog* d : {static_cast<tv::TDialog*>(new TKalibDialog), static_cast<tv::TDialog*>(new TKalibOdlDialog)}) {
        // SetData and GetData pass the record as an untyped pointer, so the dialog's size must
        // equal the structure's or the copy would run past it.
        EXPECT_EQ(d->DataSize(), int(sizeof(TKalibDane)));
        TKalibDane in{12, 34, 56, 78}, out{};
        d->SetData(&in);
        d->GetData(&out);
        EXPECT_EQ(out.Milimetry1, 12);
        EXPECT_EQ(out.Setne2, 78);
        EXPECT_EQ(d->HelpCtx, hcKalibracja);
        d->Free();
    }
}

TEST(Kalibracja, ThePortAndDriverComeFromTheDefaultSheetKind)
{
    TParametryProgramu p;
    // The two entries differ in both port and driver, so the results tell which one was read.
    SetSheet(p, 0, 1, 4);
    SetSheet(p, 2, 7, 3);
    int port = -1;
    uint32_t driver = 0;
    p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = 2;  // the sheet kind in use
    ASSERT_EQ(p.GetArkusz(), 2);
    KalibPortISterownik(p, port, driver);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(driver, 7u);
    p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = 4;  // graphic: the first entry serves
    KalibPortISterownik(p, port, driver);
    EXPECT_EQ(driver, 1u);
    p.Blok(bdArkusze)[TBlokArkusze::Aktywny.Off] = 0;
    ASSERT_EQ(p.GetArkusz(), 0);
    KalibPortISterownik(p, port, driver);
    EXPECT_EQ(port, 4);
    EXPECT_EQ(driver, 1u);
}

TEST(Kalibracja, TheTestPageGivesTheGoldenBytes)
{
    // The test keeps its own reference beside the container's, to reach the folder after the job.
    IPtr<TTempDir> temp(new TTempDir);
    GlobalContainer().RegisterInstance<IRvAppSessionTempDir>(IPtr<IRvAppSessionTempDir>(temp.get()));
    // port 4 in the parameters is the file: counted from 1 here
    ASSERT_TRUE(PrintTest(4, 1));
    const QByteArray made = ReadBytes(temp->GetDir() + QStringLiteral("Rv.prn"));
    const QString golden = TPrintManagerEnvironment::Fixture(QStringLiteral("testpage.prn"));
    // With the variable set to 1 the golden file is replaced by this run's bytes, so the
    // comparison below then holds by construction. The file object closes at the end of the block,
    // before the golden is read.
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(made);
    }
    EXPECT_EQ(made, ReadBytes(golden));
    EXPECT_EQ(ReadBytes(temp->GetDir() + QStringLiteral("Bufor.prn")), made);
    // an unknown driver leaves the manager idle
    EXPECT_THROW(PrintTest(4, 77), HbException);
    EXPECT_FALSE(ResolveAppPrintManager()->Printing());
}
