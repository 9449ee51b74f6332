// SAD generation from consignment notes: the items a note gives (masses,
// addresses, the goods description wrapped into its lines), the dialog
// "Generowanie formularza SAD", and the SAD form that makes one SAD per run
// of equal goods, consignor and consignee with the wagon numbers five to a
// line and the summed masses; its print on the DezadaRira and user sheets.
// Over the shipped SMGS, SMGS 2015, CIM 2006 and SAD structures.

#include "editor/app/SADDial.h"
#include "editor/app/forms/SADDane.h"
#include "editor/printing/forms/uListN5.h"
#include "editor/printing/forms/uListN56.h"
#include "editor/printing/forms/uWygladSAD.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uNotatnikIndeks.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "platform/rtl/Format.h"
#include "textui/Controls.h"
#include "textui/DialogsExt.h"
#include "textui/NumInputLine.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include "PrnFixture.h"

namespace {

// Stands in for the program's numbered texts. The numbers listed are those whose wording the tests
// compare or that name a settings key or a file; any other number comes back as "#" and the
// number, so a test can still tell which text was asked for, such as "#3033" when the blank-paper
// template is absent.
class TSadTeksty : public TInterfacedObject, public virtual IRvAppTeksty {
    HB_CLASS(TSadTeksty, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Tekst(int32_t numer) override
    {
        switch (numer) {
        case 3075:
            return QStringLiteral("Brak danych SAD");
        case 3121:
            return QStringLiteral("Kolejna linia?");
        case 9019:
            return QStringLiteral("SAD.DBF");
        case 9029:
            return QStringLiteral("NOTATNIK.IDX");
        case 9320:
            return QStringLiteral("SAD_Przenies");
        default:
            return QStringLiteral("#%1").arg(numer);
        }
    }
};

// The masks folder of the test's program folder.
class TSadPliki : public TInterfacedObject, public virtual IRvAppParametryPliki {
    HB_CLASS(TSadPliki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFolderDane() override { return {}; }
    QString GetFolderProfilAplikacji() override { return {}; }
    QString GetFolderProfilUzytkownika() override { return {}; }
    QString GetPlikNazwaDbParamsIni() override { return {}; }
    QString GetProfilOpis() override { return {}; }
    // Only this method gives a real answer; the other getters return empty strings. The catalogue
    // entries made in SetUp hold paths such as "%APPDIR%\Struktury\SAD.wsp", and the mark is
    // replaced with the folder from HB_APPDIR, which is also where SetUp copies the files.
    QString Rozwin(const QString& v) override
    {
        QString r = v;
        return r.replace(QStringLiteral("%APPDIR%"), QString::fromLocal8Bit(qgetenv("HB_APPDIR")));
    }
    QString GetPlikNazwaDSK() override { return {}; }
    QString GetPlikNazwaDSKOld() override { return {}; }
    QString GetPlikNazwaRvIni() override { return {}; }
    QString GetPlikNazwaRvDrukIni() override { return {}; }
    QString GetPlikNazwaRawportIni() override { return {}; }
};

// A file of three notes with a wagon each. The tests rely on their order: documents 0, 1 and 2 are
// the wagons 2974001-7, 2974002-5 and 2974003-3.
const QString kSmgs = QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/smgs-3-listy.sht");

// An item of one wagon with the given goods and consignor.
std::unique_ptr<TDaneGenItem> Item(int wagon, const QString& goods = QStringLiteral("Węgiel kamienny"),
                                   const QString& consignor = QStringLiteral("Kopalnia"), int net = 60000,
                                   int tare = 23000)
{
    // The digit after the last dash is simply wagon % 10, so Item(12) is 31-51-2974012-2 and no
    // check digit is computed. The tare, net mass and consignee are the same for each item unless
    // a test passes or sets others, which is what makes two items equal. Brutto is left unset: the
    // dialog tests read 83000, that is 23000 + 60000, only after the item was added.
    auto i = std::make_unique<TDaneGenItem>();
    i->NumerWagonu = QStringLiteral("31-51-%1-%2").arg(2974000 + wagon).arg(wagon % 10);
    i->Tara = SADMasa(tare);
    i->Netto = SADMasa(net);
    i->Nadawca = consignor;
    i->Odbiorca = QStringLiteral("Port");
    i->DodajTowar(goods);
    return i;
}

// The same number as Item gives, in the form the SAD lists it: the first dash is dropped and a
// blank follows. It takes 15 characters, so five of them fill 75 and, with the last blank trimmed,
// 74. Callers join several and trim the end.
QString Wagon(int wagon)
{
    return QStringLiteral("3151-%1-%2 ").arg(2974000 + wagon).arg(wagon % 10);
}

}  // namespace

// Replaces three program services for the length of one test and owns the windows and the dialog
// the test makes. SetUp saves the old services before it registers its own, and TearDown frees the
// views before it puts those services back, so nothing is destroyed while the services have
// already changed.
class SadTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // Must run before the registrations below, or the test's own objects would be saved as the
        // old ones. A service that was not registered gives null, and TearDown then skips it.
        KeepTeksty = ServiceLocator::TryGetService<IRvAppTeksty>();
        KeepPliki = ServiceLocator::TryGetService<IRvAppParametryPliki>();
        KeepFabryka = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        for (const char* id : {"SAD", "SADBis", "SMGS", "SMGS2015", "CIM2006"}) {
            const QString wsp = QStringLiteral("/Struktury/%1.wsp").arg(QLatin1String(id));
            // QFile::copy refuses to overwrite, so a file left by an earlier test has to go first;
            // otherwise the ASSERT below would fail on the second test of the run.
            QFile::remove(app + wsp);
            ASSERT_TRUE(QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/%1.wsp").arg(QLatin1String(id)), app + wsp));
            const QString msk = QStringLiteral("/Maski/%1.msk").arg(QLatin1String(id));
            QFile::remove(app + msk);
            ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/maski/%1.msk").arg(QLatin1String(id)), app + msk));
        }
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        for (const auto& [id, kind] : {std::pair{"SAD", "rjSAD"}, {"SMGS", "rjSMGS"}, {"SMGS2015", "rjSMGS2015"}, {"CIM2006", "rjCIM2006"}, {"SADBis", "rjSADBis"}}) {
            // The catalogue outlives a single test, so an id that is already listed is kept as it
            // is; without this check each further test could add a second entry for the same
            // document.
            if (catalogue->Dokumenty().IndexOfDokumentId(QLatin1String(id)) >= 0)
                continue;
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            item->SetDokumentId(QLatin1String(id));
            item->Id = QLatin1String(kind);
            item->Nazwa = QLatin1String(id);
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\%1.wsp").arg(QLatin1String(id));
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\%1.msk").arg(QLatin1String(id));
        }
        Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
        GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(new TSadTeksty));
        GlobalContainer().RegisterInstance<IRvAppParametryPliki>(IPtr<IRvAppParametryPliki>(new TSadPliki));
        GlobalContainer().RegisterInstance<IRvAppFormularzeFabryka>(
            IPtr<IRvAppFormularzeFabryka>(new TRvAppFormularzeFabryka));
        // The note windows open their SAD through this factory, so the creator has to return the
        // real form for the test to look at. It captures the fixture because Struktury() needs the
        // fixture's print options, so it may be called only while this test is running.
        GlobalContainer().Resolve<IRvAppFormularzeFabryka>()->RegisterCreator(
            QStringLiteral("SAD"), RvAppFormularzKreator([this](bool reList, std::unique_ptr<TRvDokSkoroszyt> wb) {
                return static_cast<TListN*>(new TListN5(reList, std::move(wb), Struktury()));
            }));
        Maski = app + QStringLiteral("/Maski/");
        // Each test starts without notepad files; a test that wants one writes or copies it
        // itself. The settings are emptied for the same reason, since a generation stores its
        // check boxes under SAD_Przenies and would pass them on to the next test.
        QFile::remove(Maski + QStringLiteral("NOTATNIK.IDX"));
        QFile::remove(Maski + QStringLiteral("SAD.DBF"));
        UstawieniaRv().Clear();
    }
    void TearDown() override
    {
        if (Dial)
            Dial->Free();
        Dial = nullptr;
        // Holds each window still alive. A test that frees a window itself must first take it out
        // of this list, or it would be freed a second time here.
        for (TListN* w : Inne)
            w->Free();
        Inne.clear();
        // the other tests of the program keep their services
        if (KeepTeksty)
            GlobalContainer().RegisterInstance<IRvAppTeksty>(KeepTeksty);
        if (KeepPliki)
            GlobalContainer().RegisterInstance<IRvAppParametryPliki>(KeepPliki);
        if (KeepFabryka)
            GlobalContainer().RegisterInstance<IRvAppFormularzeFabryka>(KeepFabryka);
        PrnTest::TearDown();
    }
    static IPtr<IHbObjectRepository> Repo() { return TRvModelEnvironment::Repo(); }
    // Makes a workbook of the given structure, with the id set to match. The window constructed
    // over it takes it over, so each window needs a Book of its own.
    static std::unique_ptr<TRvDokSkoroszyt> Book(const QString& id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(id));
        wb->SetDokumentyId(id);
        return wb;
    }
    // A window of the kind on the desktop, the file loaded when given.
    template <class T = TListNotN>
    T* Window(const QString& id, const QString& file = QString())
    {
        T* w = nullptr;
        // Forms derived from TPrnLN take the print structures as a third constructor argument,
        // while the plain note window has no such parameter. The choice is made at compile time
        // because only one of the two calls compiles for a given T.
        if constexpr (std::is_base_of_v<TPrnLN, T>)
            w = new T(true, Book(id), Struktury());
        else
            w = new T(true, Book(id));
        // Set before the file is loaded, so a question asked during loading is recorded too.
        // Answers are used up in order, and once they run out the reply is cmNo; a test that
        // expects no question checks that Questions stayed empty.
        w->Pytanie = [this](const QString& text, uint32_t) {
            Questions << text;
            return Answers.isEmpty() ? cmNo : Answers.takeFirst();
        };
        if (!file.isEmpty())
            w->LoadFile(file);
        DeskTop->Insert(w);
        Inne << w;
        return w;
    }
    IPtr<IRvDocumentPrintStructures> Struktury()
    {
        return IPtr<IRvDocumentPrintStructures>(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
    }
    // A new dialog in place of the test's last one.
    TSADDial* NewDial(uint16_t przenies = 0x0F)
    {
        // The previous dialog is freed with its items, so a reference obtained from DaneGenAt must
        // not be used after another NewDial. A dialog that was inserted into the desktop has to be
        // taken off it before it is replaced.
        if (Dial)
            Dial->Free();
        Dial = new TSADDial(przenies, sadBruttoTaraNetto);
        return Dial;
    }
    // Runs the generation into a new SAD window.
    TListN5* Generate()
    {
        // The items are put into the list before the form reads them, because generation works
        // from the selected rows and freshly shown items are selected. The new window is stored in
        // Sad and also in Inne, which is the one that frees it.
        Dial->PokazPozycje();
        Sad = Window<TListN5>(QStringLiteral("SAD"));
        Sad->GenerujSAD(*Dial);
        return Sad;
    }
    // Reads a field of one document; doc counts from 0, while nr counts the lines of the group
    // from 1. Blanks at the end are cut, so an empty field compares equal to an empty string.
    QString Field(TListN* w, int doc, int group, int nr = 1)
    {
        QString t;
        w->PobierzTekst(*w->Documents()->GetItems(doc), group, nr, t);
        return RvTrimRight(t);
    }
    // Turns an expected value written with commas into what the form shows under the current
    // locale. When the separator is a no-break space, U+00A0 or U+202F, an ordinary blank is
    // expected instead: "248,060" becomes "248 060". Digits without a comma pass through
    // unchanged.
    static QString Sum(const char* digits)
    {
        QString s = QString::fromLatin1(digits);
        const QChar sep = FormatSettings().ThousandSeparator;
        s.replace(u',', sep == QChar(0x00A0) || sep == QChar(0x202F) ? QChar(u' ') : sep);
        return s;
    }

    IPtr<IRvAppTeksty> KeepTeksty;
    IPtr<IRvAppParametryPliki> KeepPliki;
    IPtr<IRvAppFormularzeFabryka> KeepFabryka;
    TSADDial* Dial = nullptr;
    TListN5* Sad = nullptr;
    // Windows to be freed by TearDown. Window() adds its own; a window opened by the code under
    // test or made with new has to be added by the test.
    QList<TListN*> Inne;
    QString Maski;
};

// ---------------------------------------------------------------- items

TEST(SadItems, GoodsTextWrapsAtWordsIntoLinesOf66ThenOf75)
{
    // Seven letters and a blank. A line of 66 holds eight such words (63 characters) and a line of
    // 75 holds nine (71). Ten words therefore need two lines and twenty need three, while 120
    // exceed even eleven lines of nine words, which hold 99.
    const QString word = QStringLiteral("ładunek ");
    struct Case {
        const char* Name;
        QStringList Parts;
        int Lines;
    } cases[] = {
        {"short parts continue the line", {QStringLiteral("Węgiel   kamienny"), QStringLiteral("  luzem")}, 1},
        {"two lines", {word.repeated(10)}, 2},
        {"into the wider lines", {word.repeated(20)}, 3},
        {"the rest of eleven lines is dropped", {word.repeated(120)}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDaneGenItem item;
        for (const QString& p : c.Parts)
            item.DodajTowar(p);
        EXPECT_EQ(item.LiczbaLiniiTowaru(), c.Lines);
        QStringList lines;
        // Runs over all the lines an item can have, not just the filled ones, so the width limit
        // is checked for each; empty lines are left out of the joined text.
        for (int k = 1; k <= item.LiczbaLinii(); ++k) {
            const QString l = item.TowarLinia(k);
            EXPECT_LE(l.size(), TDaneGenItem::SzerokoscLinii(k)) << k;
            EXPECT_FALSE(l.contains(QStringLiteral("  "))) << k;
            if (!l.isEmpty())
                lines << l;
        }
        // nothing is lost or split inside a word unless the lines ran out
        const QString all = UsunZbedneSpacje(c.Parts.join(u' '));
        // Joining the lines with single blanks must give back the source with its surplus blanks
        // removed. With all eleven lines in use the text was cut at the end, so there the lines
        // can only be a beginning of the source.
        if (c.Lines < 11)
            EXPECT_EQ(lines.join(u' '), all);
        else
            EXPECT_TRUE(all.startsWith(lines.join(u' ')));
        // A full line must end with a whole word, here one ending in "ek". The last line is
        // exempt, and so is the one-line case, whose text is made of other words.
        for (const QString& l : lines)
            EXPECT_TRUE(l.endsWith(QStringLiteral("ek")) || l == lines.last() || c.Lines == 1) << l.toStdString();
    }
    TDaneGenItem item;
    item.DodajTowar(QStringLiteral("Węgiel   kamienny"));
    item.DodajTowar(QStringLiteral("luzem"));
    EXPECT_EQ(item.TowarLinia(1), QStringLiteral("Węgiel kamienny luzem"));
}

TEST(SadItems, GrossMassFollowsTheChosenRule)
{
    // The masses are compared as text with their leading blanks, right-aligned in seven
    // characters. The first rule adds tare and net, 23010 + 60000 = 83010; the other adds net and
    // packaging, 60000 + 450 = 60450, and leaves the tare out.
    struct Case {
        const char* Tare;
        int Packaging;
        uint16_t Mode;
        const char* Gross;
    } cases[] = {
        {"  23010", 0, sadBruttoTaraNetto, "  83010"},
        {"  abc", 0, sadBruttoTaraNetto, "  60000"},  // a tare that is no number counts 0
        {"  23010", 450, sadBruttoNettoOpak, "  60450"},
    };
    for (const Case& c : cases) {
        TDaneGenItem i;
        i.Tara = QString::fromLatin1(c.Tare);
        i.Netto = SADMasa(60000);
        i.SetMasaOpakowania(c.Packaging);
        // The rule is set last, when the masses it adds up are already in the item.
        i.UstawTrybBrutto(c.Mode);
        EXPECT_EQ(i.Brutto, QString::fromLatin1(c.Gross)) << c.Tare << " " << c.Mode;
    }
}

// ---------------------------------------------------------------- dialog

TEST_F(SadTest, TheDialogShowsItsItemsAndEveryCheckBoxToggles)
{
    NewDial(0x0F);
    Dial->DodajPozycje(Item(1));
    Dial->DodajPozycje(Item(2));
    Dial->PokazPozycje();
    EXPECT_EQ(Dial->Size.X, 72);
    EXPECT_EQ(Dial->Size.Y, 22);
    // Positions count from 0 but the row shows its number from 1, hence the 2. The columns that
    // follow are wagon, tare, net, packaging and gross, where gross is 23000 + 60000 under the
    // tare rule.
    EXPECT_EQ(Dial->TekstPozycji(1),
              QStringLiteral("  2│31-51-2974002-2│  23000│  60000│      0│  83000│"));
    EXPECT_TRUE(Dial->Zaznaczona(0) && Dial->Zaznaczona(1));
    DeskTop->Insert(Dial);
    Dial->DrawView();
    // Row 13 of the dialog is turned into a screen position, since ScreenRow reads whole screen
    // rows; cutting 72 characters from o.X leaves just the dialog's part.
    const TPoint o = Dial->MakeGlobal({0, 13});
    const QString row = ScreenRow(o.Y).mid(o.X, 72);
    EXPECT_TRUE(row.contains(QStringLiteral("Przeniež:"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("[X] Opakowanie"))) << row.toStdString();
    // the last box is reached and toggled from the keyboard
    Dial->PolaPrzenies()->Select();
    // Three steps to the right lead from the first box to the fourth, which is bit 3. The blank
    // then clears that bit alone, so 0x0F turns into 0x07.
    for (int k = 0; k < 3; ++k)
        Send(Dial->PolaPrzenies(), kbRight);
    Send(Dial->PolaPrzenies(), u' ');
    EXPECT_FALSE(Dial->Przenies(3));
    EXPECT_TRUE(Dial->Przenies(0) && Dial->Przenies(1) && Dial->Przenies(2));
    Dial->DrawView();
    EXPECT_TRUE(ScreenRow(o.Y).mid(o.X, 72).contains(QStringLiteral("[ ] Opakowanie")));
    // Odznacz and Zaznacz
    TEvent e{};
    e.What = evCommand;
    e.Command = cmSADOdznacz;
    Dial->HandleEvent(e);
    EXPECT_FALSE(Dial->Zaznaczona(0) || Dial->Zaznaczona(1));
    // Handling a command clears the event, so What has to be set again before the same record can
    // carry the next command.
    e.What = evCommand;
    e.Command = cmSADZaznacz;
    Dial->HandleEvent(e);
    EXPECT_TRUE(Dial->Zaznaczona(0) && Dial->Zaznaczona(1));
    // Delete only takes the dialog off the desktop; it stays alive, and TearDown frees it through
    // Dial.
    DeskTop->Delete(Dial);
}

TEST_F(SadTest, LeavingThePackagingOrTheGrossRuleGivesItToTheSelectedItems)
{
    // Values go to the items when the focus leaves a field, not when the field changes, so the
    // test moves the focus with Select after each change. Only selected items receive the value:
    // item 0 takes the 450 and then the second gross rule, giving 60450, while the unselected item
    // 1 keeps 0 and 83000.
    NewDial();
    Dial->DodajPozycje(Item(1));
    Dial->DodajPozycje(Item(2));
    Dial->PokazPozycje();
    DeskTop->Insert(Dial);
    Dial->Lista()->FocusItem(1);
    Send(Dial->Lista(), u' ');  // item 2 no longer selected
    ASSERT_FALSE(Dial->Zaznaczona(1));
    Dial->PoleOpakowania()->Select();
    Dial->PoleOpakowania()->SetValue(450);
    Dial->PolaBrutto()->Select();
    EXPECT_EQ(Dial->DaneGenAt(0)->MasaOpakowania, SADMasa(450));
    EXPECT_EQ(Dial->DaneGenAt(1)->MasaOpakowania, SADMasa(0));
    Dial->PolaBrutto()->Value = 1;
    Dial->Lista()->Select();
    EXPECT_EQ(Dial->DaneGenAt(0)->Brutto, SADMasa(60450));
    EXPECT_EQ(Dial->DaneGenAt(1)->Brutto, SADMasa(83000));
    // a focused item shows its own packaging and rule
    Dial->Lista()->FocusItem(0);
    // Moving through the list loads the fields from the focused item, so the values just entered
    // for item 0 must not remain in view when item 1 is reached.
    EXPECT_EQ(Dial->PoleOpakowania()->GetValue(), 450);
    EXPECT_EQ(Dial->PolaBrutto()->Value, 1u);
    Dial->Lista()->FocusItem(1);
    EXPECT_EQ(Dial->PoleOpakowania()->GetValue(), 0);
    EXPECT_EQ(Dial->PolaBrutto()->Value, 0u);
    DeskTop->Delete(Dial);
}

TEST_F(SadTest, AnItemDiffersFromThePreviousOneByNameOrAnyLine)
{
    // Each item is compared with its direct predecessor, so going back to earlier data counts as a
    // change as well. Item 3 differs from item 2 because of the extra line "PL", and item 4
    // differs again because that line is gone. The first item has no predecessor and reports no
    // change.
    NewDial();
    Dial->DodajPozycje(Item(1));
    Dial->DodajPozycje(Item(2));  // equal
    auto c = Item(3);
    c->UstawNadawcaLinia(5, QStringLiteral("PL"));
    Dial->DodajPozycje(std::move(c));
    Dial->DodajPozycje(Item(4, QStringLiteral("Węgiel kamienny"), QStringLiteral("Kopalnia"))); // back to equal lines
    auto e = Item(5);
    e->Odbiorca = QStringLiteral("Port Północny");
    Dial->DodajPozycje(std::move(e));
    Dial->DodajPozycje(Item(6, QStringLiteral("Koks")));
    struct Row {
        int N;
        bool Nadawca, Odbiorca, Towar;
    } rows[] = {{0, false, false, false}, {1, false, false, false}, {2, true, false, false},
                {3, true, false, false},  {4, false, true, false},  {5, false, true, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(Dial->DaneGenNadawcaZmieniony(r.N), r.Nadawca) << r.N;
        EXPECT_EQ(Dial->DaneGenOdbiorcaZmieniony(r.N), r.Odbiorca) << r.N;
        EXPECT_EQ(Dial->DaneGenTowarZmieniony(r.N), r.Towar) << r.N;
    }
}

TEST_F(SadTest, TheNotepadListOffersTheNamesOfTheOldIndex)
{
    // version 2: a version word, then records of 32 bytes with the name at 8
    QByteArray idx(2, '\0');
    // The record's name is a length byte at offset 8 followed by the characters from offset 9. The
    // replace below swaps equally many bytes, so a record stays 32 bytes long. The record with
    // length 0 is an unused entry and must not be offered.
    qToLittleEndian<uint16_t>(2, idx.data());
    for (const char* name : {"Wzor A", "", "Wzor C"}) {
        QByteArray rec(32, '\0');
        rec[8] = char(qstrlen(name));
        rec.replace(9, int(qstrlen(name)), name);
        idx += rec;
    }
    QFile f(Maski + QStringLiteral("NOTATNIK.IDX"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(idx);
    f.close();
    EXPECT_EQ(SADNotatnikNazwy(), (QStringList{QStringLiteral("Wzor A"), QStringLiteral("Wzor C")}));
    QFile::remove(Maski + QStringLiteral("NOTATNIK.IDX"));
    EXPECT_TRUE(SADNotatnikNazwy().isEmpty());
}

// ---------------------------------------------------------------- the note's items

TEST_F(SadTest, AnSmgsNoteGivesOneItemPerDocumentWithAWagon)
{
    TListNotN* w = Window(QStringLiteral("SMGS"), kSmgs);
    // the third note: mass lines 1200, 800 and an empty one; the second
    // names no wagon (a blank among characters 5-11)
    TAbstractDocumentsList* l = w->Documents();
    // FindElem turns the group and line into the field's index, which is the same for every
    // document of the window, so the text can be written into whichever document is wanted. This
    // goes past the window's controls, which is why LoadDocument follows before the data are
    // fetched.
    auto set = [&](int doc, int group, int nr, const QString& text) {
        int index = 0;
        ASSERT_NE(w->FindElem(group, nr, &index), nullptr);
        l->GetItems(doc)->SetStr(index, text, kSetStrClear);
    };
    set(2, 1347, 1, QStringLiteral("1200"));
    set(2, 1347, 2, QStringLiteral("800"));
    set(2, 1347, 3, QString());
    set(1, 1321, 1, QStringLiteral("3151297 0025"));
    w->LoadDocument();
    NewDial();
    w->PobierzDaneSAD(*Dial, 0);
    // Document 1 gives no item because of the blank in its wagon number, so the dialog's second
    // item comes from document 2. The positions in the dialog therefore need not match the
    // document numbers.
    ASSERT_EQ(Dial->LiczbaPozycji(), 2);
    const TDaneGenItem& a = *Dial->DaneGenAt(0);
    EXPECT_EQ(a.NumerWagonu, QStringLiteral("31-51-2974001-7"));
    EXPECT_EQ(a.Tara, QStringLiteral("  23010"));
    EXPECT_EQ(a.Netto, QStringLiteral("  60000"));
    EXPECT_EQ(a.Brutto, QStringLiteral("  83010"));
    EXPECT_EQ(a.Stacja, QStringLiteral("Brest Centralnyj"));
    EXPECT_EQ(a.Nadawca, QStringLiteral("Huta Nordhafen S.A."));
    EXPECT_EQ(a.NadawcaLinia(1), QStringLiteral("ul. Stalowa 1"));
    EXPECT_EQ(a.Odbiorca, QStringLiteral("Zavod Metallurg"));
    EXPECT_EQ(a.OdbiorcaLinia(2), QStringLiteral("224000 Brest"));
    EXPECT_EQ(a.TowarLinia(1), QStringLiteral("Blachy stalowe walcowane na gorąco"));
    const TDaneGenItem& c = *Dial->DaneGenAt(1);
    EXPECT_EQ(c.NumerWagonu, QStringLiteral("31-51-2974003-3"));
    EXPECT_EQ(c.Netto, QStringLiteral("    800"));
}

TEST_F(SadTest, ACim2006NoteTakesTheLastMassThatIsNotZero)
{
    TListNotN* w = Window(QStringLiteral("CIM2006"));
    // Writes to the window's current document and bypasses its controls, so each round of changes
    // ends with LoadDocument before PobierzDaneSAD runs.
    auto set = [&](int group, int nr, const QString& text) {
        int index = 0;
        ASSERT_NE(w->FindElem(group, nr, &index), nullptr);
        w->GetDokument()->SetStr(index, text, kSetStrClear);
    };
    set(3631, 1, QStringLiteral("315129740017"));
    set(3656, 1, QStringLiteral("23010"));
    set(3645, 1, QStringLiteral("1200"));
    set(3645, 2, QStringLiteral("0"));
    set(3694, 1, QStringLiteral("514000"));
    set(3614, 3, QStringLiteral("PL"));
    set(3602, 1, QStringLiteral("1234"));
    set(3602, 3, QStringLiteral("Huta"));
    set(3602, 4, QStringLiteral("Nordhafen"));
    set(3602, 5, QStringLiteral("Katowice"));
    set(3643, 1, QStringLiteral("Blachy"));
    w->LoadDocument();
    NewDial();
    w->PobierzDaneSAD(*Dial, 0);
    ASSERT_EQ(Dial->LiczbaPozycji(), 1);
    const TDaneGenItem& a = *Dial->DaneGenAt(0);
    EXPECT_EQ(a.NumerWagonu, QStringLiteral("31-51-2974001-7"));
    // The second mass line holds "0" and is passed over, so the 1200 above it counts, and the
    // gross mass is 23010 + 1200 = 24210.
    EXPECT_EQ(a.Netto, SADMasa(1200));
    EXPECT_EQ(a.Brutto, SADMasa(24210));
    EXPECT_EQ(a.Stacja, QStringLiteral("514000"));
    EXPECT_EQ(a.Stacja2, QStringLiteral("PL"));
    EXPECT_EQ(a.Nadawca, QStringLiteral("1234"));
    EXPECT_EQ(a.NadawcaLinia(1), QStringLiteral("Huta Nordhafen"));
    EXPECT_EQ(a.NadawcaLinia(2), QStringLiteral("Katowice"));
    EXPECT_EQ(a.TowarLinia(1), QStringLiteral("Blachy"));
    // a wagon number with a blank among its characters 5-11 gives no item
    set(3631, 1, QStringLiteral("3151297 0017"));
    w->LoadDocument();
    NewDial();
    w->PobierzDaneSAD(*Dial, 0);
    EXPECT_EQ(Dial->LiczbaPozycji(), 0);
}

// The refusal is checked twice: the command is missing from the set, and a direct call to
// GenerujSADZListu ends without opening the dialog or telling anything. Checking only the command
// would miss callers that reach the method another way.
TEST_F(SadTest, OnlyTheInternationalNotesOfferTheGeneration)
{
    TListNotN* smgs = Window(QStringLiteral("SMGS"), kSmgs);
    TListNotN* smgs2015 = Window(QStringLiteral("SMGS2015"));
    TCommandSet a, b;
    smgs->GetCommands(a);
    smgs2015->GetCommands(b);
    EXPECT_TRUE(a.Has(cmGenerujSAD));
    EXPECT_FALSE(b.Has(cmGenerujSAD));
    int shown = 0;
    smgs2015->SADDialog = [&](TSADDial&) {
        ++shown;
        return cmCancel;
    };
    smgs2015->GenerujSADZListu();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(SadTest, ANoteWithoutWagonsTellsTextThreeThousandSeventyFive)
{
    // The window has no file loaded, so no document names a wagon. The message must come before
    // the dialog, which is why the replaced SADDialog only counts its calls and would accept with
    // cmOK if it were shown.
    TListNotN* w = Window(QStringLiteral("SMGS"));
    int shown = 0;
    w->SADDialog = [&](TSADDial&) {
        ++shown;
        return cmOK;
    };
    w->GenerujSADZListu();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Questions, QStringList{QStringLiteral("Brak danych SAD")});
}

TEST_F(SadTest, OkOpensASadListingTheWagonsAndKeepsTheCheckBoxes)
{
    TListNotN* w = Window(QStringLiteral("SMGS"), kSmgs);
    // The stored number holds the check boxes as bits. 7 sets bits 0 to 2, so the dialog opens
    // with packaging, bit 3, switched off. The test then leaves 0x0D, bits 0, 2 and 3, which is
    // saved as the decimal text "13".
    UstawieniaRv().SetValue(QStringLiteral("SAD_Przenies"), QStringLiteral("7"));
    int items = -1;
    w->SADDialog = [&](TSADDial& d) {
        items = d.LiczbaPozycji();
        EXPECT_FALSE(d.Przenies(3));
        d.PolaPrzenies()->Value = 0x0D;  // the consignee left out
        return cmOK;
    };
    w->GenerujSADZListu();
    EXPECT_EQ(items, 3);
    EXPECT_EQ(UstawieniaRv().Values(QStringLiteral("SAD_Przenies")), QStringLiteral("13"));
    // The window was opened by the note itself through the registered creator, so it is found as
    // the desktop's current view. It has to be added to Inne by hand, because it did not come from
    // Window().
    auto* sad = dynamic_cast<TListN5*>(DeskTop->Current);
    ASSERT_NE(sad, nullptr);
    Inne << sad;
    ASSERT_EQ(sad->Documents()->GetCount(), 1);
    EXPECT_EQ(Field(sad, 0, sadNadawca1), QStringLiteral("Huta Nordhafen S.A."));
    EXPECT_EQ(Field(sad, 0, sadNadawca, 2), QStringLiteral("40-001 Katowice"));
    EXPECT_EQ(Field(sad, 0, sadOdbiorca1), QString());
    EXPECT_EQ(Field(sad, 0, sadTowar, 1), QStringLiteral("Blachy stalowe walcowane na gorąco"));
    EXPECT_EQ(Field(sad, 0, sadTowar, 3), QStringLiteral("3151-2974001-7 3151-2974002-5 3151-2974003-3"));
    EXPECT_EQ(Field(sad, 0, sadBrutto), Sum("248,060"));
    EXPECT_EQ(Field(sad, 0, sadNetto), Sum("179,000"));
    // the window shows what it holds
    EXPECT_EQ(static_cast<TInputLine*>(sad->ElemViewAt(sadBrutto, 1))->Data.trimmed(), Sum("248,060"));
}

// ---------------------------------------------------------------- the SAD form

TEST_F(SadTest, EqualItemsMakeOneSadAndAChangeOfGoodsOrConsignorTheNext)
{
    // Six equal items, then a change of goods at item 7, then a change of consignor at item 8,
    // give SADs of 6, 1 and 2 wagons. The sums follow from the counts: 6 x 83000 = 498000 gross
    // and 6 x 60000 = 360000 net.
    NewDial();
    for (int k = 1; k <= 6; ++k)
        Dial->DodajPozycje(Item(k));
    Dial->DodajPozycje(Item(7, QStringLiteral("Koks")));
    Dial->DodajPozycje(Item(8, QStringLiteral("Koks"), QStringLiteral("Koksownia")));
    Dial->DodajPozycje(Item(9, QStringLiteral("Koks"), QStringLiteral("Koksownia")));
    Generate();
    ASSERT_EQ(Sad->Documents()->GetCount(), 3);
    // the goods take one line: wagon numbers from line 3, five to a line
    EXPECT_EQ(Field(Sad, 0, sadTowar, 1), QStringLiteral("Węgiel kamienny"));
    EXPECT_EQ(Field(Sad, 0, sadTowar, 2), QString());
    EXPECT_EQ(Field(Sad, 0, sadTowar, 3), (Wagon(1) + Wagon(2) + Wagon(3) + Wagon(4) + Wagon(5)).trimmed());
    EXPECT_EQ(Field(Sad, 0, sadTowar, 3).size(), 74);
    EXPECT_EQ(Field(Sad, 0, sadTowar, 4), Wagon(6).trimmed());
    EXPECT_EQ(Field(Sad, 0, sadBrutto), Sum("498,000"));
    EXPECT_EQ(Field(Sad, 0, sadNetto), Sum("360,000"));
    EXPECT_EQ(Field(Sad, 1, sadTowar, 1), QStringLiteral("Koks"));
    EXPECT_EQ(Field(Sad, 1, sadTowar, 3), Wagon(7).trimmed());
    EXPECT_EQ(Field(Sad, 1, sadBrutto), Sum("83,000"));
    EXPECT_EQ(Field(Sad, 2, sadNadawca1), QStringLiteral("Koksownia"));
    EXPECT_EQ(Field(Sad, 2, sadTowar, 3), (Wagon(8) + Wagon(9)).trimmed());
    EXPECT_EQ(Field(Sad, 2, sadNetto), Sum("120,000"));
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(SadTest, UnselectedItemsAreSkippedButStillSeparateTheirNeighbours)
{
    // Items 1 and 3 are equal and would share a SAD if they were compared with each other. The
    // comparison uses the list's neighbours, so the unselected item 2 still ends the first SAD
    // while adding neither its wagon nor its masses to it.
    NewDial();
    Dial->DodajPozycje(Item(1));
    Dial->DodajPozycje(Item(2, QStringLiteral("Koks")));
    Dial->DodajPozycje(Item(3));
    Dial->PokazPozycje();
    Dial->Lista()->FocusItem(1);
    Dial->Lista()->SelectItem(1);
    ASSERT_FALSE(Dial->Zaznaczona(1));
    Sad = Window<TListN5>(QStringLiteral("SAD"));
    Sad->GenerujSAD(*Dial);
    // item 3 differs from item 2 (the one before it in the list)
    ASSERT_EQ(Sad->Documents()->GetCount(), 2);
    EXPECT_EQ(Field(Sad, 0, sadTowar, 3), Wagon(1).trimmed());
    EXPECT_EQ(Field(Sad, 1, sadTowar, 3), Wagon(3).trimmed());
    EXPECT_EQ(Field(Sad, 1, sadNetto), Sum("60,000"));
}

TEST_F(SadTest, SumsOfUpToNineDigitsCarryThousandsSeparators)
{
    // Ten digits are the first length shown without separators; 999999999 is the largest sum that
    // has them.
    struct Case {
        int64_t Net;
        const char* Shown;
    } cases[] = {{999, "999"}, {1000, "1,000"}, {999999999, "999,999,999"}, {1000000000, "1000000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(TListN5::SumaNaSAD(c.Net), Sum(c.Shown)) << c.Net;
    // The two largest net masses of seven digits, with a tare of 0 so that gross and net come out
    // the same: 2 x 9999999 = 19999998.
    NewDial();
    Dial->DodajPozycje(Item(1, QStringLiteral("Ruda"), QStringLiteral("Kopalnia"), 9999999, 0));
    Dial->DodajPozycje(Item(2, QStringLiteral("Ruda"), QStringLiteral("Kopalnia"), 9999999, 0));
    Generate();
    EXPECT_EQ(Field(Sad, 0, sadNetto), Sum("19,999,998"));
    EXPECT_EQ(Field(Sad, 0, sadBrutto), Sum("19,999,998"));
}

// Goods of four lines leave seven wagon lines (35 wagons); the 36th asks
// once whether to take another line.
TEST_F(SadTest, AWagonThatNoLongerFitsBeginsTheNextSadWithItsMasses)
{
    const QString goods = QStringLiteral("ładunek ").repeated(30);
    struct Case {
        const char* Name;
        uint32_t Answer;
        int Items;
        int Sads;
        int FirstWagonLine;
        int WagonsInFirst;
    } cases[] = {
        {"No: the 36th wagon goes to a second SAD", cmNo, 36, 2, 5, 35},
        {"Yes: one more line in the first SAD", cmYes, 36, 1, 4, 36},
        {"nine lines full: the 46th wagon goes on", cmYes, 46, 2, 3, 45},
    };
    const QRegularExpression numer(QStringLiteral("\\d{4}-\\d{7}-\\d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NewDial();
        for (int k = 1; k <= c.Items; ++k)
            Dial->DodajPozycje(Item(k, goods));
        ASSERT_EQ(Dial->DaneGenAt(0)->LiczbaLiniiTowaru(), 4);
        Questions.clear();
        // The same answer is supplied twice, so that a repeated question would be answered alike
        // and show up only in Questions, where exactly one entry is allowed.
        Answers = {c.Answer, c.Answer};
        Generate();
        EXPECT_EQ(Questions, QStringList{QStringLiteral("Kolejna linia?")});
        ASSERT_EQ(Sad->Documents()->GetCount(), c.Sads);
        // the wagons listed and the masses summed agree in every SAD
        int listed = 0;
        for (int d = 0; d < c.Sads; ++d) {
            int wagons = 0;
            for (int k = 1; k <= 11; ++k)
                wagons += int(Field(Sad, d, sadTowar, k).count(numer));
            // The wagon numbers are counted in the text and compared with the mass sum. This
            // catches a wagon listed in one SAD while its mass went to the other, which a check of
            // the totals alone would let pass.
            EXPECT_EQ(Field(Sad, d, sadNetto), TListN5::SumaNaSAD(int64_t(wagons) * 60000)) << d;
            listed += wagons;
        }
        EXPECT_EQ(listed, c.Items);
        EXPECT_EQ(Field(Sad, 0, sadNetto), TListN5::SumaNaSAD(int64_t(c.WagonsInFirst) * 60000));
        EXPECT_TRUE(Field(Sad, 0, sadTowar, c.FirstWagonLine).startsWith(Wagon(1)));
        EXPECT_FALSE(Field(Sad, 0, sadTowar, c.FirstWagonLine - 1).contains(numer));
        EXPECT_TRUE(Field(Sad, 0, sadTowar, 1).startsWith(QStringLiteral("ładunek")));
        // Taken out of the list first, since TearDown frees what is left in it. Dial is reset for
        // the same reason, and the next round of the loop makes both anew.
        Inne.removeOne(Sad);
        Sad->Free();
        Dial->Free();
        Dial = nullptr;
    }
}

// The SAD notepad file of older versions: the entry chosen in the dialog
// gives its fields to every SAD made; the items' data go over them.
TEST_F(SadTest, TheChosenEntryOfTheOldSadNotepadFillsEverySad)
{
    const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/editor/app/notepads/");
    // Entry is the row of the dialog's notepad list. Row 0 is the choice of no entry and the
    // file's entries start at 1; sad.dbf has two of them. An entry that cannot be read leaves the
    // field empty, and the SADs are still made.
    struct Case {
        const char* Name;
        const char* File;
        int Entry;
        const char* Declarant;
    } cases[] = {
        {"the second entry", "sad.dbf", 2, "Agencja Celna Wschód"},
        {"the first entry", "sad.dbf", 1, "Agencja Celna Północ"},
        {"\"< Brak >\" takes nothing", "sad.dbf", 0, ""},
        {"an entry past the file's", "sad.dbf", 3, ""},
        {"a file of no SAD version", "nie-sad.dbf", 2, ""},
        {"no file", nullptr, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Maski + QStringLiteral("SAD.DBF"));
        if (c.File) {
            ASSERT_TRUE(QFile::copy(fixtures + QLatin1String(c.File), Maski + QStringLiteral("SAD.DBF")));
        }
        NewDial();
        // Three names are offered although the file has two entries, so that row 3 can be chosen
        // and the form then meets an entry beyond the end of the file.
        Dial->UstawNotatnik({QStringLiteral("IM"), QStringLiteral("EX"), QStringLiteral("?")});
        Dial->ListaNotatnika()->FocusItem(c.Entry);
        ASSERT_EQ(Dial->Notatnik(), c.Entry);
        Dial->DodajPozycje(Item(1));
        Dial->DodajPozycje(Item(2, QStringLiteral("Koks")));
        Generate();
        ASSERT_EQ(Sad->Documents()->GetCount(), 2);
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(Field(Sad, d, 2221), QString::fromUtf8(c.Declarant)) << d;
            // The consignor comes from the item in each case, even where the notepad entry filled
            // the SAD first, so the entry has to be applied before the item's data.
            EXPECT_EQ(Field(Sad, d, sadNadawca1), QStringLiteral("Kopalnia")) << d;
        }
        EXPECT_EQ(Field(Sad, 1, sadTowar, 1), QStringLiteral("Koks"));
        // The rows without a usable file also ask for entry 2, but their Declarant is empty, so
        // the first test keeps them out. Only the real second entry holds the place name checked
        // here.
        if (*c.Declarant == 'A' && c.Entry == 2) {
            EXPECT_EQ(Field(Sad, 1, 2197), QStringLiteral("Małaszewicze"));
        }
        Inne.removeOne(Sad);
        Sad->Free();
        Dial->Free();
        Dial = nullptr;
    }
}

// ---------------------------------------------------------------- the print

namespace {

// The goto before the text printed and the font chosen after it ("G11 P").
QString Kolumna(const QStringList& log, const QString& text)
{
    // Looks for the printed text with its quotes, and the first occurrence counts. A text that was
    // never printed gives a readable mark, so the failed comparison says what was wrong.
    const int i = int(log.indexOf(u'\'' + text + u'\''));
    if (i < 0)
        return QStringLiteral("<not printed>");
    QString font;
    for (int k = i - 1; k >= 0; --k) {
        const QString& t = log[k];
        // The walk goes backwards from the text, so the first font met is the one in force when it
        // was printed, and earlier ones are ignored. If there is none before the goto, the result
        // ends in a blank, as in "G88 ".
        if (font.isEmpty() && (t == u"P" || t == u"E" || t == u"C" || t == u"EC"))
            font = t;
        if (t.startsWith(u'G'))
            return t + u' ' + font;
    }
    return QStringLiteral("<no goto>");
}

}  // namespace

TEST_F(SadTest, TheLayoutPutsTheGoodsWagonsAndSumsInTheirColumns)
{
    SetSheet(raBD);
    NewDial();
    for (int k = 1; k <= 3; ++k) {
        auto i = Item(k);
        i->UstawNadawcaLinia(1, QStringLiteral("ul. Kopalniana 1"));
        Dial->DodajPozycje(std::move(i));
    }
    Generate();
    // Clears the log before printing, so that the counts of line feeds and page ends belong to a
    // single print; the test prints twice with different settings.
    const auto print = [this] {
        Log().clear();
        Sad->DrukujNaFormularzu(rdBiezacy);
        return Take();
    };
    QStringList log = print();
    // a 12-inch page, the right margin 135 columns on from the left one
    EXPECT_TRUE(log.contains(QStringLiteral("PL12/0"))) << log.join(u' ').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("ML1")));
    EXPECT_TRUE(log.contains(QStringLiteral("MR136")));
    // the goods at column 12 with the wagon numbers below them; the
    // consignor's name at 41, its lines at 14 with a pica first row group
    EXPECT_EQ(Kolumna(log, QStringLiteral("Węgiel kamienny")), QStringLiteral("G11 P"));
    EXPECT_EQ(Kolumna(log, (Wagon(1) + Wagon(2) + Wagon(3)).trimmed()), QStringLiteral("G11 P"));
    EXPECT_EQ(Kolumna(log, QStringLiteral("Kopalnia")), QStringLiteral("G40 P"));
    EXPECT_EQ(Kolumna(log, QStringLiteral("ul. Kopalniana 1")), QStringLiteral("G13 P"));
    // the sums at 105 with a pica third row group
    EXPECT_EQ(Kolumna(log, Sum("249,000")), QStringLiteral("G104 P"));
    EXPECT_EQ(Kolumna(log, Sum("180,000")), QStringLiteral("G104 P"));
    // 62 rows, each ended by its spacing (200 where the section has none),
    // after the first spacing
    EXPECT_EQ(log.count(QStringLiteral("LF200")), 63);
    EXPECT_EQ(log.count(QStringLiteral("FF")), 1);

    TWidokSAD w = Params->Widok<TWidokSAD>(bdWidokSAD);
    // The last argument is the index of the row group and counts from 0, so 0 is the consignor's
    // group and 2 the masses'. The goto changes together with the font, from 13 to 14 for the
    // address line and from 104 to 105 for the gross mass.
    w.SetU16(TWidokSAD::Czcionki1, 1, 0);  // Elite consignor
    w.SetU16(TWidokSAD::Czcionki1, 2, 2);  // condensed masses
    w.SetTekst(TWidokSAD::Odstepy1, QStringLiteral("36"), 14);
    log = print();
    EXPECT_EQ(Kolumna(log, QStringLiteral("ul. Kopalniana 1")), QStringLiteral("G14 E"));
    EXPECT_EQ(Kolumna(log, Sum("249,000")), QStringLiteral("G105 C"));
    EXPECT_EQ(log.count(QStringLiteral("LF36")), 1);
}

TEST_F(SadTest, WithTheDefaultFormOptionThePrintUsesTheUserSheetAndGivesTheSheetBack)
{
    // Uses Drukuj instead of DrukujNaFormularzu, because Drukuj is the one that looks at the
    // option and switches the sheet. Column 89 appears in the log as G88 and column 91 as G90,
    // which shows whose layout was in use.
    SetEntry(raBD, 20, 1);
    SetEntry(raUser, 20, 1);
    SetSheet(raBD);
    NewDial();
    Dial->DodajPozycje(Item(1));
    Generate();
    int idx = 0;
    ASSERT_NE(Sad->FindElem(2197, 1, &idx), nullptr);
    Sad->GetDokument()->SetStr(idx, QStringLiteral("X"), kSetStrClear);
    // 2197 is at 89 on the DezadaRira sheet and 91 on the user one
    Log().clear();
    Sad->Drukuj(rdBiezacy);
    EXPECT_TRUE(Kolumna(Take(), QStringLiteral("X")).startsWith(QStringLiteral("G88 ")));
    TWidokSAD w = Params->Widok<TWidokSAD>(bdWidokSAD);
    w.SetU16(TWidokSAD::Opcje, 1);
    Sad->Drukuj(rdBiezacy);
    EXPECT_TRUE(Kolumna(Take(), QStringLiteral("X")).startsWith(QStringLiteral("G90 ")));
    EXPECT_EQ(Params->GetArkusz(), raBD);
    // a print that fails gives the sheet back too
    Sad->GetDokument()->SetStr(idx, QString(), kSetStrClear);
    // Its form print asks for group 4242, which the structure does not have, and so throws in the
    // middle of Drukuj. The user-sheet option is still set at that point, so Drukuj has switched
    // the sheet and must switch it back while the exception passes through.
    struct TZly : TListN5 {
        using TListN5::TListN5;
        void DrukujNaFormularzu(TRodzajDruku) override { DrukujPole(GetDokument(), 4242, 1, 1); }
    };
    auto* zly = new TZly(true, Book(QStringLiteral("SAD")), Struktury());
    DeskTop->Insert(zly);
    Inne << zly;
    EXPECT_ANY_THROW(zly->Drukuj(rdBiezacy));
    EXPECT_EQ(Params->GetArkusz(), raBD);
}

TEST_F(SadTest, EveryPrintedGroupHasItsRowGroup)
{
    // Row groups count from 1 here, while the arrays of the appearance section are indexed from 0,
    // so row group 3 has its font at index 2. The group numbers do not follow the row groups: 2114
    // and 2223 are both in 9, although 2190 and 2194 lie between them.
    struct Row {
        int Group, RowGroup;
    } rows[] = {{2218, 1}, {2101, 1}, {2219, 2}, {2163, 3}, {2164, 3}, {2157, 4}, {2169, 5}, {2222, 6},
                {2190, 7}, {2194, 8}, {2114, 9}, {2100, 10}, {2213, 10}, {2106, 11}, {2217, 11}, {2205, 12},
                {2161, 12}, {2223, 9}};
    for (const Row& r : rows)
        EXPECT_EQ(TListN5::GrupaWierszy(r.Group), r.RowGroup) << r.Group;
}

// SAD Bis: item j of a group of c lines uses lines n + (c / 3) (j - 1); the
// fonts are fixed, the page length goes out on every sheet.
TEST_F(SadTest, TheSadBisPrintsEachOfItsThreeItemsFromItsOwnLines)
{
    auto* bis = Window<TListN56>(QStringLiteral("SADBis"));
    EXPECT_EQ(bis->LiniaPozycji(2517, 1, 2), 12);
    EXPECT_EQ(bis->LiniaPozycji(2518, 1, 3), 3);
    auto set = [&](int group, int nr, const QString& text) {
        int index = 0;
        ASSERT_NE(bis->FindElem(group, nr, &index), nullptr) << group << " " << nr;
        bis->GetDokument()->SetStr(index, text, kSetStrClear);
    };
    set(2517, 1, QStringLiteral("Towar pierwszy"));
    set(2517, 12, QStringLiteral("Towar drugi"));
    set(2517, 33, QStringLiteral("Koniec trzeciego"));
    set(2518, 3, QStringLiteral("72085100"));
    set(2526, 2, QStringLiteral("24 500"));
    set(2527, 2, QStringLiteral("20 000"));
    // Both kinds of sheet must give the same log, since the SAD Bis takes neither its fonts nor
    // its page length from the sheet's settings.
    for (TRodzajWydruku r : {raBD, raPKP}) {
        SCOPED_TRACE(int(r));
        SetSheet(r);
        Log().clear();
        bis->DrukujNaFormularzu(rdBiezacy);
        const QStringList log = Take();
        EXPECT_EQ(log.count(QStringLiteral("PL12/0")), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("MR136")));
        EXPECT_EQ(Kolumna(log, QStringLiteral("Towar pierwszy")), QStringLiteral("G11 C"));
        EXPECT_EQ(Kolumna(log, QStringLiteral("Towar drugi")), QStringLiteral("G11 C"));
        EXPECT_EQ(Kolumna(log, QStringLiteral("72085100")), QStringLiteral("G88 P"));
        EXPECT_EQ(Kolumna(log, QStringLiteral("24 500")), QStringLiteral("G104 P"));
        EXPECT_EQ(Kolumna(log, QStringLiteral("20 000")), QStringLiteral("G104 P"));
        // the items follow one another: the second item's goods after the
        // first's, the third's last line after the second's masses
        const int a = int(log.indexOf(QStringLiteral("'Towar pierwszy'")));
        const int b = int(log.indexOf(QStringLiteral("'Towar drugi'")));
        const int c = int(log.indexOf(QStringLiteral("'Koniec trzeciego'")));
        const int m = int(log.indexOf(QStringLiteral("'20 000'")));
        // Checks the order on paper and not just the columns: goods of items 1 and 2, then the net
        // mass of item 2, then the end of item 3. Printing group by group would place all the
        // goods before the first mass and fail here.
        EXPECT_TRUE(a < b && b < m && m < c) << a << " " << b << " " << m << " " << c;
        // 5 header rows, then 16 per item, after the first spacing
        EXPECT_EQ(log.count(QStringLiteral("LF200")), 1 + 5 + 3 * 16);
    }
    TCommandSet commands;
    bis->GetCommands(commands);
    EXPECT_FALSE(commands.Has(cmGenerujSAD));
    EXPECT_FALSE(commands.Has(cmDrukujGraficznieBiezacy));
}

// Blank paper: the template's lines with the fields at their places.
TEST_F(SadTest, OnBlankPaperTheTemplateCarriesTheGeneratedFields)
{
    const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
    QFile::remove(app + QStringLiteral("/Maski/SADCZYST.TXT"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/maski/SADCZYST.TXT"), app + QStringLiteral("/Maski/SADCZYST.TXT")));
    // The base class would answer "#9064" for the template's name, so this one names the real file
    // and passes the other numbers on. Registering it replaces the service from SetUp; TearDown
    // still restores the one saved before that.
    struct TTeksty9064 : TSadTeksty {
        QString Tekst(int32_t n) override { return n == 9064 ? QStringLiteral("SADCZYST.TXT") : TSadTeksty::Tekst(n); }
    };
    GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(new TTeksty9064));
    SetSheet(raClean);
    NewDial();
    Dial->DodajPozycje(Item(1));
    Dial->DodajPozycje(Item(2));
    Generate();
    Log().clear();
    Sad->DrukujNaCzystym(rdBiezacy);
    const QStringList log = Take();
    // Printed texts are the log entries that begin with a quote; the printer commands are dropped,
    // so the checks below see only what is on the paper.
    const QString text = log.filter(QRegularExpression(QStringLiteral("^'"))).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("'2 Nadawca/Eksporter: Kopalnia'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'  Węgiel kamienny'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'  ") + (Wagon(1) + Wagon(2)).trimmed() + u'\'')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'35 Masa brutto (kg): ") + Sum("166,000") + u'\'')) << text.toStdString();
    // The page has to be ended exactly once, and the test accepts either of the two commands for
    // it.
    EXPECT_EQ(log.count(QStringLiteral("FF")) + log.count(QStringLiteral("CR")), 1);
    // no template: text 3033, no job
    QFile::remove(app + QStringLiteral("/Maski/SADCZYST.TXT"));
    Messages.clear();
    // Catches the message without waiting for a key. The text is "#3033" because TSadTeksty has no
    // wording for that number.
    Sad->Komunikat = [this](const QString& t, uint32_t) {
        Messages << t;
        return uint32_t(tv::cmOK);
    };
    Sad->DrukujNaCzystym(rdBiezacy);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("#3033")});
}

// The SAD Bis on blank paper: its template (text 9160) with the header and
// each item's goods, code and masses on that item's lines.
TEST_F(SadTest, TheSadBisOnBlankPaperPutsEachItemInItsPartOfTheTemplate)
{
    const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
    QFile::remove(app + QStringLiteral("/Maski/SADBCZYS.TXT"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/maski/SADBCZYS.TXT"), app + QStringLiteral("/Maski/SADBCZYS.TXT")));
    struct TTeksty9160 : TSadTeksty {
        QString Tekst(int32_t n) override { return n == 9160 ? QStringLiteral("SADBCZYS.TXT") : TSadTeksty::Tekst(n); }
    };
    GlobalContainer().RegisterInstance<IRvAppTeksty>(IPtr<IRvAppTeksty>(new TTeksty9160));
    SetSheet(raClean);
    auto* bis = Window<TListN56>(QStringLiteral("SADBis"));
    auto set = [&](int group, int nr, const QString& text) {
        int index = 0;
        ASSERT_NE(bis->FindElem(group, nr, &index), nullptr) << group << " " << nr;
        bis->GetDokument()->SetStr(index, text, kSetStrClear);
    };
    set(2506, 1, QStringLiteral("IM"));
    set(2517, 1, QStringLiteral("Towar pierwszy"));
    set(2517, 12, QStringLiteral("Towar drugi"));
    set(2517, 33, QStringLiteral("Koniec trzeciego"));
    set(2518, 3, QStringLiteral("72085100"));
    set(2526, 2, QStringLiteral("24 500"));
    set(2527, 2, QStringLiteral("20 000"));
    TWidokSADBis w = Params->Widok<TWidokSADBis>(bdWidokSADBis);
    // A spacing for the blank-paper page; it has to turn up as LF30 in the log, unlike the form
    // print of the SAD Bis, where LF200 is used throughout.
    w.SetTekst(TWidokSADBis::Odstepy2, QStringLiteral("30"));
    w.SetTekst(TWidokSADBis::Margines2, QStringLiteral("Zezwolenie 7/2026"));
    SetEntry(raClean, TBlokArkusze::wOpcje, 1 << 6);  // the margin text asked for
    Log().clear();
    bis->Drukuj(rdBiezacy);
    const QStringList log = Take();
    EXPECT_TRUE(log.contains(QStringLiteral("LF30"))) << log.join(u' ').toStdString();
    QStringList text = log.filter(QRegularExpression(QStringLiteral("^'")));
    for (QString& l : text)
        l = l.mid(1, l.size() - 2);
    // An ASSERT, since the lines are read by index below and a shorter print would run past the
    // end of the list.
    ASSERT_GE(text.size(), 52) << text.join(u'\n').toStdString();
    EXPECT_EQ(text[0], QStringLiteral("FORMULARZ UZUPEŁNIAJĄCY SAD-BIS"));
    EXPECT_EQ(text[2], QStringLiteral("1 Deklaracja:    IM"));
    EXPECT_EQ(text[5], QStringLiteral("  Towar pierwszy"));
    // The template has five header lines and 16 lines for an item, so item 2 starts at 5 + 16 = 21
    // and item 3 at 37. Within an item the eleven goods lines come first, then the code and the
    // masses: the code of item 3 is at 37 + 11 = 48 and the gross mass of item 2 at 21 + 12 = 33.
    EXPECT_EQ(text[21], QStringLiteral("  Towar drugi"));
    EXPECT_EQ(text[33], QStringLiteral("35 Masa brutto (kg): 24 500"));
    EXPECT_EQ(text[34], QStringLiteral("38 Masa netto (kg): 20 000"));
    EXPECT_EQ(text[47], QStringLiteral("  Koniec trzeciego"));
    EXPECT_EQ(text[48], QStringLiteral("33 Kod towaru: 72085100"));
    EXPECT_TRUE(text.contains(QStringLiteral("Zezwolenie 7/2026")));
}

// ---------------------------------------------------------------- appearance dialogs

namespace {

// Runs a dialog over its record and keeps its screen; `Akcja` edits it.
struct TSadPrzebieg {
    // Takes the place of the user at an appearance dialog: it fills the dialog, optionally edits
    // it, reads it back and answers OK. The tests pass it with std::ref, because a copy would keep
    // the screen text for itself and leave the caller's Ekran empty.
    std::function<void(TWygladDialog&)> Akcja;
    QString Ekran;
    uint32_t operator()(TDialog* d, void* rec, size_t size)
    {
        // SetData and GetData copy as many bytes as the controls ask for, so a control too many or
        // too few would shift the fields after it or run past the record. The sizes must therefore
        // agree before the record is used.
        EXPECT_EQ(size_t(d->DataSize()), size) << "the controls are the section, byte for byte";
        d->SetData(rec);
        DeskTop->Insert(d);
        DeskTop->Redraw();
        QStringList rows;
        for (int y = 0; y < ScreenHeight; ++y) {
            QString r;
            for (int x = 0; x < ScreenWidth; ++x)
                r += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
            rows << r;
        }
        // The screen is kept before Akcja runs, so Ekran shows the dialog as it opened and not the
        // edits made afterwards.
        Ekran = rows.join(u'\n');
        if (qEnvironmentVariableIsSet("CARV_SHOW_SCREEN"))
            std::fprintf(stderr, "%s\n", Ekran.toUtf8().constData());
        if (Akcja)
            Akcja(*static_cast<TWygladDialog*>(d));
        // Whatever the controls hold is written back even when nothing was edited, which lets a
        // test see whether a plain OK leaves the section unchanged. The dialog is then removed and
        // freed here, so the caller must not touch it again.
        d->GetData(rec);
        DeskTop->Delete(d);
        d->Free();
        return uint32_t(cmOK);
    }
};

// The input of the dialog that holds the text.
TInputLine* Wpis(TGroup& g, const QString& text)
{
    // ForEach visits every view, so with several matches the last one is returned, and with none
    // the result is null. Tests first store a distinctive text such as "999" in the field they
    // want to find.
    TInputLine* found = nullptr;
    g.ForEach([&](TView* v) {
        if (auto* t = dynamic_cast<TInputLine*>(v); t && t->Data == text)
            found = t;
    });
    return found;
}

}  // namespace

// Each dialog reads and writes exactly its section: whatever it does not
// change passes through; the page of the sheet in use shows first; what
// the user types lands at its offset.
TEST_F(SadTest, TheSadDialogsEditTheirSectionsByteForByte)
{
    // Fills fields on several pages with values that stand out, including ones on pages that are
    // not opened. The view works on the section kept in the parameters, so the same object shows
    // the result after each dialog run.
    TWidokSAD s = Params->Widok<TWidokSAD>(bdWidokSAD);
    s.SetTekst(TWidokSAD::Margines1, QStringLiteral("Zezwolenie BD"));
    s.SetTekst(TWidokSAD::Odstepy1, QStringLiteral("999"), 0);
    s.SetTekst(TWidokSAD::Odstepy4, QStringLiteral("77"), 31);
    s.SetU16(TWidokSAD::Czcionki1, 2, 11);  // a disabled row keeps its value
    s.SetU16(TWidokSAD::Atrybuty4, 3, 2);
    s.SetU16(TWidokSAD::Opcje, 1);
    s.SetTekst(TWidokSAD::Margines2, QStringLiteral("Czysty"));
    s.SetTekst(TWidokSAD::Margines4, QStringLiteral("Użytkownik"));
    std::vector<uint8_t> przed(s.Dane().begin(), s.Dane().end());
    TSadPrzebieg p;
    ASSERT_TRUE(RvWygladSAD(*Params, 2, std::ref(p)));
    EXPECT_EQ(s.U16(TWidokSAD::Zakladka), 2) << "the user page shows first";
    // The first two bytes hold the page number, which the dialog sets to the page it was opened
    // on, so the comparison starts behind them.
    EXPECT_TRUE(std::equal(przed.begin() + 2, przed.end(), s.Dane().begin() + 2)) << "nothing changed passes through";
    for (const char* t : {"Wygląd SAD", " DezadaRira ", " Czyste ", " Użytkownika ", "Nadawca", "Urz. wyj. D",
                          "Pozostałe", "Odstępy:", "Tekst na margin.:", "Formularz domyślny do drukowania", "Po~m~oc"})
        EXPECT_TRUE(p.Ekran.contains(QString::fromUtf8(t).remove(u'~'))) << t;
    EXPECT_FALSE(p.Ekran.contains(QStringLiteral("Domyślne")));

    // the user types a spacing and a margin text on the DezadaRira page
    TSadPrzebieg bd;
    // Finds the inputs by the texts stored above and changes them as typing would. The ASSERTs
    // return from the lambda alone, so a field that was not found also shows up in the checks
    // after the run.
    bd.Akcja = [](TWygladDialog& d) {
        auto* odstep = Wpis(d, QStringLiteral("999"));
        ASSERT_NE(odstep, nullptr);
        odstep->Data = QStringLiteral("42");
        auto* margines = Wpis(d, QStringLiteral("Zezwolenie BD"));
        ASSERT_NE(margines, nullptr);
        margines->Data = QStringLiteral("Nowy margines");
    };
    ASSERT_TRUE(RvWygladSAD(*Params, 0, std::ref(bd)));
    EXPECT_EQ(s.U16(TWidokSAD::Zakladka), 0);
    EXPECT_EQ(s.Tekst(TWidokSAD::Odstepy1, 0), QStringLiteral("42"));
    EXPECT_EQ(s.Tekst(TWidokSAD::Margines1), QStringLiteral("Nowy margines"));
    // A value of the user page, which was not edited, must survive an edit made on another page.
    EXPECT_EQ(s.Tekst(TWidokSAD::Odstepy4, 31), QStringLiteral("77"));

    TWidokSADBis b = Params->Widok<TWidokSADBis>(bdWidokSADBis);
    b.SetU16(TWidokSADBis::Atrybuty1, 1, 2);
    b.SetTekst(TWidokSADBis::Odstepy1, QStringLiteral("640"), 7);
    b.SetU16(TWidokSADBis::Czcionki2, 2);
    b.SetTekst(TWidokSADBis::Odstepy4, QStringLiteral("18"), 3);
    b.SetU16(TWidokSADBis::Opcje, 1);
    b.SetTekst(TWidokSADBis::Margines4, QStringLiteral("Bis użytkownika"));
    przed.assign(b.Dane().begin(), b.Dane().end());
    TSadPrzebieg pb;
    // The second argument chooses the page: 0 is the DezadaRira page, 1 the clean one and 2 the
    // user's. The SAD Bis goes through the same round as the SAD, with its own section and view.
    ASSERT_TRUE(RvWygladSADBis(*Params, 1, std::ref(pb)));
    EXPECT_EQ(b.U16(TWidokSADBis::Zakladka), 1) << "the clean page shows first";
    EXPECT_TRUE(std::equal(przed.begin() + 2, przed.end(), b.Dane().begin() + 2));
    for (const char* t : {"Wygląd SAD Bis", " Czyste ", "Czcionka:", "Odstęp:", "Tekst na marginesie:"})
        EXPECT_TRUE(pb.Ekran.contains(QString::fromUtf8(t))) << t;
}

// The texts these forms read ship in the resource file, and the files that
// texts name ship in the masks folder (box 57's list also for 2016).
TEST(SadShippedData, TheTextsAndTheFilesTheyNameShip)
{
    // Reads the real resource file and not TSadTeksty, whose "#n" answers are never empty and
    // would hide a missing text.
    IPtr<IRvAppTeksty> teksty = LoadRvAppTeksty(QStringLiteral(RV_RESOURCE_FILE));
    for (int n : {3075, 3091, 3121, 3224, 3225, 3280, 3281, 3282, 3283, 3284, 3285, 3286, 3603, 9019, 9320,
                  10050, 10051, 10052, 10053, 10070, 10071, 10072, 10073, 10074, 10080, 10081, 10082, 10083,
                  10170, 10180, 10190})
        EXPECT_FALSE(teksty->Tekst(n).isEmpty()) << n;
    for (int n : {9063, 9064, 9082, 9160, 9174, 9163, 9164, 9165, 9166, 9167, 9168, 9169}) {
        const QString plik = teksty->Tekst(n);
        // An empty name would leave just the folder's path, and QFile::exists accepts a folder, so
        // the check below would pass without any file.
        ASSERT_FALSE(plik.isEmpty()) << n;
        EXPECT_TRUE(QFile::exists(QStringLiteral(CARV_SOURCE_DIR "/data/maski/") + plik)) << n << " " << plik.toStdString();
        if (n == 9169) {
            // The second file is named by putting "_2016.txt" in place of the last suffix, so a
            // text that names "abc.txt" also needs "abc_2016.txt" beside it.
            const QString rok = QFileInfo(plik).completeBaseName() + QStringLiteral("_2016.txt");
            EXPECT_TRUE(QFile::exists(QStringLiteral(CARV_SOURCE_DIR "/data/maski/") + rok)) << rok.toStdString();
        }
    }
}
