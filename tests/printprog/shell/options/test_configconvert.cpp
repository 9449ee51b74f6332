// Conversion of "Pressdeck.ini" of older versions into an options file.

#include "OptionsTestEnv.h"

#include "framework/HbExcept.h"
#include "platform/rtl/AnsiCodePage.h"
#include "printprog/shell/options/uConfigConvert.h"

#include <QFileInfo>

namespace {

// Runs the ini converter on real files in a throw-away folder and checks what comes out of the
// written options file. Most tests go through Convert, which writes the ini text, converts it, and
// loads the result into a new options object beside the lines logged on the way. A value therefore
// has to survive both the conversion and the loading before a check sees it. The tests of failures
// and of the empty ini call the converter directly, because they look at the files themselves.
struct Converted {
    std::unique_ptr<TQDOpcje> Opcje = std::make_unique<TQDOpcje>();
    QStringList Log;
};

} // namespace

class ConfigIniToXmlTest : public OptionsTest {
protected:
    // Converts the ini text and reads the written file back.
    Converted Convert(const QByteArray& ini)
    {
        // The write truncates, so a test may call Convert several times and a shorter ini keeps no
        // tail of the one before.
        Write(Ini(), ini);
        Converted c;
        // Log gets the converter's messages only: the load below is given no callback, so a value
        // refused there shows as a default in Opcje and not in Log.
        ConfigIniToXml(Ini(), Xml(), [&](const QString& l) { c.Log << l; });
        QDOpcjeWczytajXml(c.Opcje.get(), Xml());
        return c;
    }
    QString Ini() const { return Path(QStringLiteral("Pressdeck.ini")); }
    QString Xml() const { return Path(QStringLiteral("qdconfig.xml")); }
};

TEST_F(ConfigIniToXmlTest, SetupKeysSetTheirOptions)
{
    // Choices are given as ordinals (PlStandard=6 is szWindows1250, UserLang2=18 is lgDutch), and
    // margins as ten times the option's value.
    const Converted c = Convert("[Setup]\r\nPlStandard=6\r\nUserLang1=0\r\nUserLang2=18\r\nBitmapDPI=150\r\n"
                                "BitmapMono=0\r\nBitmapQuality=90\r\nPrinterName=HP LaserJet\r\nUseDefaultPrinter=0\r\n"
                                "R16PrintType=1\r\nR16A4DwieKopie=1\r\nRCIMNrWagonuFormat=3\r\n"
                                "RCIMNrWagonuFormatUzytkow=##-##\r\nRZalPlMarginesGorny=125\r\nRZalPlMarginesLewy=0\r\n"
                                "RZalPlUwaga=uwaga\r\nRZalPlSumaIlosc=0\r\nRZalPlSumaTara=0\r\nRZalPlSumaGranObc=0\r\n"
                                "RZalPlSumaOsie=0\r\nRZalPlSumaNetto=0\r\nRZalPlSumaPrzybIlosc=0\r\nRZalPlSumaPrzybMasa=0\r\n"
                                "R27DrukujIloscWagonow=1\r\nR27DrukujIloscProznych=7\r\nR27DrukujIloscLadownych=1\r\n"
                                "PrintBold=-1\r\nInitialDirOpen=C:\\Listy\r\n");
    const TQDOpcje& o = *c.Opcje;
    EXPECT_EQ(o.KodowanieZnakiPl, szWindows1250);
    EXPECT_EQ(o.KodowanieZestaw1, lgPolish);
    EXPECT_EQ(o.KodowanieZestaw2, lgDutch);
    EXPECT_EQ(o.EksportBMPRozdzielczosc, 150);
    EXPECT_FALSE(o.EksportBMPMonochrom);
    EXPECT_EQ(o.EksportBMPJakoscJPG, 90);
    // The sense turns round: UseDefaultPrinter=0 gives 1, the setting under which the printer
    // named in PrinterName is used.
    EXPECT_EQ(o.DrukDrukarkaDomyslna, 1);
    EXPECT_EQ(o.DrukDrukarkaWybrana, QStringLiteral("HP LaserJet"));
    EXPECT_EQ(o.R16DrukRodzaj, r16A4);
    EXPECT_TRUE(o.R16DrukDwieKopieNaA4);
    EXPECT_EQ(o.CIMNrWagonuFormat, nkUser);
    EXPECT_EQ(o.CIMNrWagonuUzytkownika, QStringLiteral("##-##"));
    // 125 / 10 = 12.5; the zero for the left margin below is a real value and must not be taken
    // for a missing key.
    EXPECT_EQ(o.ZalDoLPMarginesGorny(), 12.5);
    EXPECT_EQ(o.ZalDoLPMarginesLewy(), 0.0);
    EXPECT_EQ(o.ZalDoLPSumaUwagaNaMarginesie, QStringLiteral("uwaga"));
    for (bool v : {o.ZalDoLPSumaIlosci, o.ZalDoLPSumaTary, o.ZalDoLPSumaGranicyObc, o.ZalDoLPSumaOsi, o.ZalDoLPSumaNetto,
                   o.ZalDoLPSumaIlosciPrzyborow, o.ZalDoLPSumaMasyPrzyborow})
        EXPECT_FALSE(v);
    EXPECT_TRUE(o.R27DrukujIloscWagonow);
    // A number other than 0 counts as true, not just 1: here it is 7, and PrintBold has -1.
    EXPECT_TRUE(o.R27DrukujIloscWagonowProznych);
    EXPECT_TRUE(o.R27DrukujIloscWagonowLadownych);
    EXPECT_TRUE(o.DrukCzcionkiPogrubione);
    EXPECT_EQ(o.FolderDomyslny, QStringLiteral("C:\\Listy"));
    // An empty log shows that none of the values above was dropped as out of range.
    EXPECT_TRUE(c.Log.isEmpty());
}

TEST_F(ConfigIniToXmlTest, EdgeCasesOfSingleKeys)
{
    // without UseDefaultPrinter the system default printer is used
    EXPECT_EQ(Convert("[Setup]\r\nPrinterName=HP\r\n").Opcje->DrukDrukarkaDomyslna, 0);
    EXPECT_EQ(Convert("[Setup]\r\nPrinterName=HP\r\nUseDefaultPrinter=0\r\n").Opcje->DrukDrukarkaDomyslna, 1);

    // an ordinal out of range keeps the default and is logged
    const Converted c = Convert("[Setup]\r\nPlStandard=99\r\nUserLang1=-1\r\nRCIMNrWagonuFormat=4\r\n");
    // 99 and -1 lie outside their lists, and 4 is one past nkUser, which is 3; each option stays
    // at the value a new object has.
    EXPECT_EQ(c.Opcje->KodowanieZnakiPl, szLatin2);
    EXPECT_EQ(c.Opcje->KodowanieZestaw1, lgCirilic);
    EXPECT_EQ(c.Opcje->CIMNrWagonuFormat, nkPKP);
    // One line for each refused key. The assertion stops the test here, since the next line
    // indexes the list.
    ASSERT_EQ(c.Log.size(), 3);
    EXPECT_TRUE(c.Log[0].contains(QStringLiteral("PlStandard=99"))) << c.Log[0].toStdString();
}

TEST_F(ConfigIniToXmlTest, CopiesPerDocumentKindInTheirFixedOrder)
{
    // Just the kind named in the ini gets an item; the others are not filled in with a count of 1.
    const Converted one = Convert("[IloscKopii]\r\ncIniltR27=2\r\n");
    ASSERT_EQ(one.Opcje->DrukIloscKopii()->Count(), 1);
    EXPECT_EQ((*one.Opcje->DrukIloscKopii())[0]->Dokument, QStringLiteral("ltR27"));
    EXPECT_EQ((*one.Opcje->DrukIloscKopii())[0]->Ilosc, 2);
    EXPECT_EQ(one.Opcje->IloscKopii(QStringLiteral("ltR27")), 2);

    // The keys stand in another order than the result, which follows the converter's own. A count
    // that is no number ("x") becomes 1, and the foreign key "obcy" adds nothing. "cIniltLpZalacz"
    // comes out as "LtLpZalacz", so the stored spelling is not simply the key without its prefix.
    const Converted many = Convert("[IloscKopii]\r\ncIniltCTLZal=4\r\ncIniltLpZalacz=x\r\ncIniltLp=3\r\nobcy=9\r\n");
    QStringList got;
    for (TQDIloscKopiiItem* i : *many.Opcje->DrukIloscKopii())
        got << QStringLiteral("%1=%2").arg(i->Dokument).arg(i->Ilosc);
    EXPECT_EQ(got, (QStringList{QStringLiteral("ltLp=3"), QStringLiteral("LtLpZalacz=1"), QStringLiteral("ltCTLZal=4")}));
}

TEST_F(ConfigIniToXmlTest, EmptyIniGivesAFreshObjectsFileOwnerOnly)
{
    Write(Ini(), QByteArray());
    ConfigIniToXml(Ini(), Xml());
    TQDOpcje fresh;
    // Compared byte for byte, so an option that the converter sets without being asked to would
    // show.
    EXPECT_EQ(Read(Xml()), QDOpcjeXmlTekst(&fresh));
    EXPECT_EQ(Mode(Xml()), 0600);
}

TEST_F(ConfigIniToXmlTest, IniInWindows1250OrUtf8)
{
    // The same name in two encodings: "ż" is the single byte BF in Windows-1250 and the pair C5 BC
    // in UTF-8, so the converter has to tell from the bytes which one it reads.
    for (const QByteArray& name : {StringToAnsi(QStringLiteral("Drukarka żółta")), QStringLiteral("Drukarka żółta").toUtf8()}) {
        const Converted c = Convert("[Setup]\r\nPrinterName=" + name + "\r\n");
        EXPECT_EQ(c.Opcje->DrukDrukarkaWybrana, QStringLiteral("Drukarka żółta"));
    }
}

TEST_F(ConfigIniToXmlTest, FailuresWriteNoFileAndLeaveTheIni)
{
    // The limits apply after the division by ten: 1601 becomes 160.1, over 160, while 1600 passes
    // in the second row, so that its error can come only from the left margin, 200.1 over 200.
    const struct {
        const char* ini;
        QString error;
    } rows[] = {
        {"[Setup]\r\nRZalPlMarginesGorny=1601\r\n", QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 16 mm")},
        {"[Setup]\r\nRZalPlMarginesGorny=1600\r\nRZalPlMarginesLewy=2001\r\n",
         QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 20 mm")},
        {"[Setup]\r\nRZalPlMarginesLewy=-5\r\n", QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 20 mm")},
    };
    for (const auto& r : rows) {
        Write(Ini(), r.ini);
        // Caught by hand and not with EXPECT_THROW, because the message tells which of the two
        // margins was refused.
        try {
            ConfigIniToXml(Ini(), Xml());
            ADD_FAILURE() << r.ini;
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), r.error);
        }
        // No row leaves a file behind, so one found here would come from this row; a
        // half-converted file must not pass for finished options.
        EXPECT_FALSE(QFileInfo::exists(Xml())) << r.ini;
        EXPECT_EQ(Read(Ini()), QByteArray(r.ini));
    }
    EXPECT_THROW(ConfigIniToXml(Path(QStringLiteral("brak.ini")), Xml()), EFOpenError);
    EXPECT_FALSE(QFileInfo::exists(Xml()));
}
