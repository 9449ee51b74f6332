// The settings dialog's editing module over the options, and the shipped
// structure of its options row.

#include "OptionsTestEnv.h"

#include "documents/contract/udmSlowniki.h"
#include "framework/HbExcept.h"
#include "printprog/shell/options/udmOpcje.h"

// Drives the editing module the way the dialog does: Read copies the options into a one-row table
// and a table of copies per document kind, the tests edit the tables, and Save carries them back.
// The module works on the test's own options object, so a test can change it behind the module's
// back and see at once what Save did. Set-up has to give the module its options and prepare it
// before the first Read.
class TdmOpcjeTest : public OptionsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the option classes are registered and the password
        // coder is in the container before the module is built.
        OptionsTest::SetUp();
        FSlowniki = std::make_unique<TdmSlowniki>(QStringLiteral(CARV_BINARY_DIR));
        FModule = std::make_unique<TdmOpcje>(nullptr, FSlowniki.get());
        FModule->SetOpcje(&FOpcje);
        FModule->Prepare();
    }
    TField* Field(const char* name) { return FModule->admOpcje()->FieldByName(QString::fromLatin1(name)); }
    QStringList Kopie()
    {
        // Gives the rows as "Typ=IloscKopii" in table order, for instance "ltR27=2". The walk
        // moves the table's cursor to the end, so a caller must not count on the current row
        // afterwards.
        QStringList r;
        TMemTable* k = FModule->admKopie();
        for (k->First(); !k->Eof(); k->Next())
            r << k->FieldByName(QStringLiteral("Typ"))->AsString() + u'=' + k->FieldByName(QStringLiteral("IloscKopii"))->AsString();
        return r;
    }
    void SetKopie(const QString& typ, int ilosc)
    {
        TMemTable* k = FModule->admKopie();
        for (k->First(); !k->Eof(); k->Next())
            if (k->FieldByName(QStringLiteral("Typ"))->AsString() == typ) {
                // A field can be set only between Edit and Post; Post puts the change into the
                // row, where Save finds it.
                k->Edit();
                k->FieldByName(QStringLiteral("IloscKopii"))->SetAsInteger(ilosc);
                k->Post();
                return;
            }
        // Reached only when no row matches, the letter case included; without the failure a
        // mistyped kind would look like a Save that did nothing.
        ADD_FAILURE() << "no row " << typ.toStdString();
    }

    // Members are destroyed in reverse order, so the module goes first, while the dictionaries and
    // the options it was given still exist. Keep FModule last.
    TQDOpcje FOpcje;
    std::unique_ptr<TdmSlowniki> FSlowniki;
    std::unique_ptr<TdmOpcje> FModule;
};

TEST_F(TdmOpcjeTest, ShippedStructureIsTheOneTheRegistrationsGive)
{
    // The shipped text must equal the one built from the registrations, so a change to the
    // registered options that alters this text needs OpcjeStruktura.txt updated along with it.
    EXPECT_EQ(QString::fromUtf8(Read(QStringLiteral(CARV_SOURCE_DIR "/data/dictionaries/OpcjeStruktura.txt"))),
              QDOpcjeStrukturaZrodlo());
    // the stored forms are edited through their partners only
    for (const char* none : {"ELPConnection.ServerPasswordEncoded", "NetworkConnection.ProxyPasswordEncoded",
                             "WykazR2x.PlikiGraficzne", "Mail.OpcjeSMTP.UserPasswordEncoded"})
        EXPECT_EQ(FModule->admOpcje()->FindField(QString::fromLatin1(none)), nullptr) << none;
    for (const char* some : {"ZalDoLPMarginesGorny", "WykazR2x.PlikiGraficznePlain", "Mail.OpcjeSMTP.Host",
                             "DocumentsAttachments.PdfOptions.Resolution", "PMTZalacznik.SumaOsie"})
        EXPECT_NE(FModule->admOpcje()->FindField(QString::fromLatin1(some)), nullptr) << some;
}

TEST_F(TdmOpcjeTest, ReadFillsTheRowAndTheActiveKindsCopies)
{
    FOpcje.SetZalDoLPMarginesGorny(12.5);
    FOpcje.LP()->DrukTylyStron = false;
    FOpcje.WykazR2x()->PlikiGraficznePlain = QStringLiteral("1=a.bmp");
    TQDIloscKopiiItem* i = FOpcje.DrukIloscKopii()->Add();
    // Written in another letter case on purpose: the row must still be found, and it shows the
    // dictionary's spelling, "ltR27=2".
    i->Dokument = QStringLiteral("LTR27");
    i->Ilosc = 2;
    FModule->Read();
    EXPECT_EQ(FModule->admOpcje()->RecordCount(), 1);
    EXPECT_EQ(Field("ZalDoLPMarginesGorny")->AsFloat(), 12.5);
    EXPECT_EQ(Field("LP.DrukTylyStron")->AsInteger(), 0);
    EXPECT_EQ(Field("WykazR2x.PlikiGraficznePlain")->AsString(), QStringLiteral("1=a.bmp"));
    const QStringList kopie = Kopie();
    ASSERT_GE(kopie.size(), 3);
    // No item was added for ltLp, so its row shows the default of one copy.
    EXPECT_EQ(kopie[0], QStringLiteral("ltLp=1"));
    EXPECT_TRUE(kopie.contains(QStringLiteral("ltR27=2")));
    EXPECT_FALSE(kopie.join(u',').contains(QStringLiteral("ltDokumZalacz")));  // not offered
    // a second read edits the one row
    FModule->Read();
    EXPECT_EQ(FModule->admOpcje()->RecordCount(), 1);
}

TEST_F(TdmOpcjeTest, SaveWithAnUnchangedRowWritesOnlyTheCopies)
{
    FModule->Read();
    // The row still holds the value read before. If Save wrote back an untouched row, it would
    // overwrite the 99.
    FOpcje.EksportBMPJakoscJPG = 99;  // changed elsewhere after reading
    SetKopie(QStringLiteral("ltR27"), 3);
    FModule->Save();
    EXPECT_EQ(FOpcje.EksportBMPJakoscJPG, 99);
    EXPECT_EQ(FOpcje.IloscKopii(QStringLiteral("ltR27")), 3);
    // Save stores an item for ltLp too, though its count was not edited, but none for a kind that
    // the table does not offer.
    EXPECT_NE(FOpcje.DrukIloscKopii()->FindByDokument(QStringLiteral("ltLp")), nullptr);
    EXPECT_EQ(FOpcje.DrukIloscKopii()->FindByDokument(QStringLiteral("ltDokumZalacz")), nullptr);
}

TEST_F(TdmOpcjeTest, EditedRowGoesBackIntoTheOptions)
{
    FOpcje.ELPConnection()->SetServerPassword(QStringLiteral("stare"));
    FOpcje.NetworkConnection()->SetProxyPassword(QStringLiteral("proxy"));
    FModule->Read();
    TMemTable* t = FModule->admOpcje();
    // The row is left in edit state with no Post, as when the user presses the button while still
    // in a field.
    t->Edit();
    Field("CIMDrukLiczbaCedul")->SetAsInteger(5);
    Field("CapTrainZalacznik.SumaOsie")->SetAsInteger(0);
    Field("ELPConnection.ServerPassword")->SetAsString(QStringLiteral("nowe"));
    Field("WykazR2x.PlikiGraficznePlain")->SetAsString(QStringLiteral("0=wzor.bmp"));
    Field("Mail.OpcjeSMTP.Host")->SetAsString(QStringLiteral("smtp.example.pl"));
    FModule->Save();  // posts the pending edit
    EXPECT_EQ(FOpcje.CIMDrukLiczbaCedul, 5);
    EXPECT_FALSE(FOpcje.CapTrainZalacznik()->SumaOsie);
    EXPECT_EQ(FOpcje.ELPConnection()->ServerPasswordPlain(), QStringLiteral("nowe"));
    // The whole row goes back, including passwords nobody touched, so the proxy password must come
    // through the trip unchanged.
    EXPECT_EQ(FOpcje.NetworkConnection()->ProxyPasswordPlain(), QStringLiteral("proxy"));
    EXPECT_EQ(FOpcje.WykazR2x()->PlikiGraficznePlain, QStringLiteral("0=wzor.bmp"));
    EXPECT_EQ(FOpcje.Mail()->OpcjeSMTP()->Host(), QStringLiteral("smtp.example.pl"));
}

TEST_F(TdmOpcjeTest, MarginOutOfRangeInTheRowRaisesOnSave)
{
    FModule->Read();
    FModule->admOpcje()->Edit();
    // The table itself takes 161; the range, up to 160 for 16 mm, is checked when Save hands the
    // value to the options.
    Field("ZalDoLPMarginesGorny")->SetAsFloat(161);
    try {
        FModule->Save();
        ADD_FAILURE() << "161 accepted";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 16 mm"));
    }
    // The refused value leaves the option at its default.
    EXPECT_EQ(FOpcje.ZalDoLPMarginesGorny(), 8.0);
}

TEST_F(TdmOpcjeTest, DefaultValuesGiveAFreshObjectAndTheDictionarysCopies)
{
    FOpcje.EksportBMPJakoscJPG = 99;
    TQDIloscKopiiItem* i = FOpcje.DrukIloscKopii()->Add();
    i->Dokument = QStringLiteral("ltR27");
    i->Ilosc = 4;
    FModule->Read();
    FModule->DefaultValues();
    // The defaults are looked for in the tables first, 25 in place of 99 and one copy in place of
    // 4, and after Save in the options.
    EXPECT_EQ(Field("EksportBMPJakoscJPG")->AsInteger(), 25);
    EXPECT_TRUE(Kopie().contains(QStringLiteral("ltR27=1")));
    FModule->Save();
    EXPECT_EQ(FOpcje.EksportBMPJakoscJPG, 25);
    EXPECT_EQ(FOpcje.IloscKopii(QStringLiteral("ltR27")), 1);
}
