// Weighings written into the CIM wagon lists: where the wagons go (after
// the filled lines, over them, not at all), the columns of a line, a full
// sheet continued on the next document, the CIM 2000 list; the CIM 2006
// list's conditions and mask selector; the two import dialogs as the user
// sees them.

#include "PrnFixture.h"

#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/SHIMPORT.h"
#include "editor/printing/forms/uListN66.h"
#include "editor/printing/forms/uRvDocCIM2006Zal.h"
#include "editor/printing/forms/uRvDocDaneImportWag.h"
#include "editor/app/uRvStart.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "textui/MsgBox.h"

namespace {

using namespace tv;

// Joins the columns of Napis, so a hand-built row is cut up at the same places as one from a
// reader.
const QString Sep(RvWeightColSep);

// A weighing row as the readers lay it out.
TRvWeightDataRec* Wiersz(const QString& wagon, const QString& netto, const QString& tara = QStringLiteral(" 23,00"),
                         const QString& osie = QStringLiteral(" 4"))
{
    // The caller receives a bare pointer; the tests pass it straight to a list's Append, and
    // FreeAll disposes of the rows between cases.
    auto* r = new TRvWeightDataRec;
    // The first column is the row's ordinal, four blanks wide here; the list dialog test later
    // overwrites exactly those four characters.
    r->Napis = QStringLiteral("    ") + Sep + wagon + Sep + QStringLiteral("25010 ") + Sep + QStringLiteral("4711  ")
        + Sep + tara + Sep + osie + Sep + netto + Sep + QStringLiteral(" 60,00") + Sep + QStringLiteral("ODB001") + Sep
        + QStringLiteral("20-12-202408:15");
    r->Tara = tara;
    r->NazwaT = QStringLiteral("Węgiel kamienny");
    // The net mass goes into the record only through Napis, so Napis must be filled before
    // MasaNetto() is asked. " 55,00" gives a loaded wagon, "  0,00" an empty one; the two flags
    // are always opposite.
    r->Ladow = r->MasaNetto() > 0;
    r->Prozny = !r->Ladow;
    return r;
}

// The automatic edit of the tests: counts its runs.
class TLiczonaEdycja : public TInterfacedObject, public virtual IDocumentAutoEditProcess {
    HB_CLASS(TLiczonaEdycja, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override { ++Runs; }
    // Both overloads add to the same counter, so the tests need not know which one the process
    // calls.
    void Execute(bool) override { ++Runs; }
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    bool Available() override { return true; }
    void PrepareProcessData(TInterfaceList&) override {}
    const IDocumentCurrentField* GetDocCurrField() override { return Field; }
    void SetDocCurrField(const IDocumentCurrentField* AValue) override
    {
        Field = AValue;
        ++FieldChanges;
    }
    // Borrowed, not owned. It starts at null, which is also the value the import has to leave
    // behind when it ends.
    const IDocumentCurrentField* Field = nullptr;
    int Runs = 0;
    int FieldChanges = 0;
};

// Hands out one and the same edit object on each call, so the runs for several documents of one
// import add up in a single counter.
class TElementy : public TInterfacedObject, public virtual IDocumentElements {
    HB_CLASS(TElementy, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentAutoEditProcess> ProcessAutoEdit() override { return Edycja; }
    IPtr<TLiczonaEdycja> Edycja{new TLiczonaEdycja};
};

// A test opens a window with OpenWykaz, fills Lista, then runs Proces()->Execute. The helpers Doc,
// Pole and Proces go through Okno, so the window has to come first. Lista, Pytania and Elementy
// live as long as the fixture: a test that imports twice has to reset what it wants to count
// afresh.
class WeighImport : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // A fatal failure inside a helper returns only from that helper; the wrapper ends SetUp as
        // well, so nothing goes on without the document kind.
        ASSERT_NO_FATAL_FAILURE(DodajRodzaj(QStringLiteral("WCIM_2006"), QStringLiteral("rjWykazCIM2k6"),
                                            QStringLiteral("Wykaz wagonów CIM")));
        ASSERT_NO_FATAL_FAILURE(DodajRodzaj(QStringLiteral("WCIM_2000"), QStringLiteral("rjWykazCIM2k"),
                                            QStringLiteral("Vykaz vozů CIM 2000")));
        RegisterRvWeightImport();
    }
    // Builds the window F over a workbook with the structure registered for id, puts it on the
    // desktop and makes it current. The window is returned with its own type and also kept in Okno
    // for the other helpers. Before a second call in the same test the old window is freed.
    template <class F>
    F* OpenWykaz(const QString& id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(id));
        wb->SetDokumentyId(id);
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new F(true, std::move(wb), s);
        // Messages are collected and answered with OK at once, so an import that reports something
        // does not stop at a box waiting for a key.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    // Without an index this is the navigator's current document; otherwise i counts from 0, so
    // Doc(1) is the second sheet.
    TRvDokDane& Doc(int i = -1) { return i < 0 ? *Okno->GetDokument() : *Okno->Documents()->GetItems(i); }
    // Zero characters count as blanks and the padding is cut off, for tests that care only about
    // the content.
    QString Pole(int g, int n, int doc = -1) { return Doc(doc).GetStr(g, n).replace(QChar(0), u' ').trimmed(); }
    // Keeps the padding, for checks on how a number is aligned within its field.
    QString PoleSurowe(int g, int n, int doc = -1) { return Doc(doc).GetStr(g, n).replace(QChar(0), u' '); }
    // The process of the window's document id, with the test's question and
    // automatic edit.
    IPtr<IDocumentImportWeightData> Proces(uint32_t odpowiedz = cmYes)
    {
        IPtr<IDocumentImportWeightData> p;
        EXPECT_TRUE(ServiceLocator::GetService<IDocumentImportWeightDataFactory>()->Produce(
            Okno->DocumentId(), Okno->Nawigator(), IPtr<IDocumentElements>(Elementy.get()), p));
        // The question is a member of the base class and not of the interface, hence the cast. The
        // replacement counts each call and gives the prepared answer, so Pytania tells whether the
        // user would have been asked at all.
        if (auto* b = dynamic_cast<TRvDocumentImportWeigthDataProcessBase*>(p.get()))
            b->Pytanie = [this, odpowiedz] {
                ++Pytania;
                return odpowiedz;
            };
        return p;
    }
    // n marked rows, wagons 3151535000NN.
    void Wiersze(int n)
    {
        // Row 1 is 31-51-5300001-0, which reaches the document without hyphens as 315153000010;
        // row 2 gives 315153000020. The running number takes five digits, so the rows of a long
        // list stay distinct.
        for (int i = 1; i <= n; ++i) {
            Lista.Append(Wiersz(QStringLiteral("31-51-53%1-0").arg(i, 5, 10, QChar(u'0')), QStringLiteral(" 55,00")));
            // Marks the row just appended; rows that were already in the list keep their state.
            Lista.SetSelected(Lista.GetCount() - 1, true);
        }
    }
    static TImportWeightParams Wszystkie()
    {
        // Sets the bit of every column, as if the user had left all the boxes ticked.
        TImportWeightParams p;
        p.FieldsRange.set();
        return p;
    }
    IPtr<TElementy> Elementy{new TElementy};
    TSchenckCol Lista;
    int Pytania = 0;
};

TEST_F(WeighImport, FilledLinesAskWhereTheWagonsGo)
{
    struct Case {
        const char* what;
        uint32_t answer;
        int firstLine;  // 0: nothing written
    } cases[] = {{"~D~odaj follows the filled lines", cmYes, 6},
                 {"~N~adpisz starts at line 1", cmNo, 1},
                 {"Anuluj writes nothing", cmCancel, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
        for (int i = 1; i <= 5; ++i)
            Doc().SetStr(1460, i, 0, QStringLiteral("31516650001%1").arg(i));
        // The rows of the previous case are still marked and would be imported again together with
        // the new ones.
        Lista.FreeAll();
        Pytania = 0;
        Wiersze(2);
        Proces(c.answer)->Execute(Lista, Wszystkie());
        EXPECT_EQ(Pytania, 1);
        if (c.firstLine == 0) {
            EXPECT_EQ(Pole(1460, 1), QStringLiteral("315166500011"));
            EXPECT_EQ(Pole(1460, 6), QString());
            EXPECT_EQ(Elementy->Edycja->Runs, 0);
        } else {
            EXPECT_EQ(Pole(1460, c.firstLine), QStringLiteral("315153000010"));
            EXPECT_EQ(Pole(1460, c.firstLine + 1), QStringLiteral("315153000020"));
            EXPECT_EQ(Pole(1460, c.firstLine + 2), c.firstLine == 1 ? QStringLiteral("315166500013") : QString());
            EXPECT_EQ(Elementy->Edycja->Runs, 1);
        }
        // the form's current field is given back
        EXPECT_EQ(Elementy->Edycja->Field, nullptr);
        // A new object starts the run counter at 0 for the next case.
        Elementy = IPtr<TElementy>(new TElementy);
        Okno->Free();
        // Free leaves the pointer dangling, so it is cleared before the next window takes its
        // place.
        Okno = nullptr;
    }
}

TEST_F(WeighImport, AnEmptyListStartsAtLineOneWithTheLineColumns)
{
    OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    Lista.Append(Wiersz(QStringLiteral("31-51-5350123-4"), QStringLiteral(" 55,00"), QStringLiteral(" 24,50")));
    // an empty wagon with no tare: neither is written, the gross is 0
    Lista.Append(Wiersz(QStringLiteral("31-51-5350456-7"), QStringLiteral("  0,00"), QStringLiteral("      ")));
    Lista.Append(Wiersz(QStringLiteral("31-51-5350789-0"), QStringLiteral(" 10,00")));
    Lista.SelectAll(true);
    // Row indexes count from 0, so this unmarks the third wagon.
    Lista.SetSelected(2, false);
    Proces()->Execute(Lista, Wszystkie());
    EXPECT_EQ(Pytania, 0);
    EXPECT_EQ(Pole(1460, 1), QStringLiteral("315153501234"));
    EXPECT_EQ(Pole(1456, 1), QStringLiteral("25010"));
    EXPECT_EQ(Pole(1405, 1), QStringLiteral("Węgiel kamienny"));
    // Masses are written in thousandths, right-aligned: net 55,00 becomes 55000 and tare 24,50
    // becomes 24500. The gross is their sum, 79500. The net and gross fields are nine characters
    // wide, the tare field seven.
    EXPECT_EQ(PoleSurowe(1463, 1), QStringLiteral("    55000"));
    EXPECT_EQ(PoleSurowe(1464, 1), QStringLiteral("  24500"));
    EXPECT_EQ(PoleSurowe(1465, 1), QStringLiteral("    79500"));
    EXPECT_EQ(Pole(1461, 1), QStringLiteral("4"));
    EXPECT_EQ(Pole(1483, 1), QStringLiteral("60,00"));
    EXPECT_EQ(Pole(1460, 2), QStringLiteral("315153504567"));
    EXPECT_EQ(Pole(1463, 2), QString());
    EXPECT_EQ(Pole(1464, 2), QString());
    // The gross is written even when net and tare are left blank: 0 in the last of nine places.
    EXPECT_EQ(PoleSurowe(1465, 2), QStringLiteral("        0"));
    EXPECT_EQ(PoleSurowe(1461, 2), QStringLiteral(" 4"));
    // the unmarked row is not taken
    EXPECT_EQ(Pole(1460, 3), QString());
    EXPECT_EQ(Elementy->Edycja->Runs, 1);

    // only the chosen columns
    Okno->Free();
    Okno = nullptr;
    OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    TImportWeightParams p;
    // Only the wagon number is chosen, so NHM, net and axles stay blank. The gross does not depend
    // on the choice: it is taken from the row and still gives 55000 + 24500 = 79500.
    p.FieldsRange[sfNumerWag] = true;
    Proces()->Execute(Lista, p);
    EXPECT_EQ(Pole(1460, 1), QStringLiteral("315153501234"));
    EXPECT_EQ(Pole(1456, 1), QString());
    EXPECT_EQ(Pole(1463, 1), QString());
    EXPECT_EQ(Pole(1461, 1), QString());
    EXPECT_EQ(PoleSurowe(1465, 1), QStringLiteral("    79500"));
}

TEST_F(WeighImport, AFullSheetGoesOnInANewDocument)
{
    auto* w = OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    IPtr<IDocumentDataInfo> info = DocumentDataInfo(Doc());
    ASSERT_NE(info, nullptr);
    const int c = info->LinesCount();
    // c is used below as a line number and to size the list, so the test stops if the document
    // reports no lines.
    ASSERT_GT(c, 0);
    Wiersze(c + 2);
    Proces()->Execute(Lista, Wszystkie());
    // Stops here on failure, because the checks below read the second document by its index.
    ASSERT_EQ(w->Nawigator()->GetIlosc(), 2);
    // The expected number is built from the same pattern as in Wiersze, with the hyphens taken
    // out.
    EXPECT_EQ(Pole(1460, c, 0), QStringLiteral("31-51-53%1-0").arg(c, 5, 10, QChar(u'0')).remove(u'-'));
    EXPECT_EQ(Pole(1460, 1, 1), QStringLiteral("31-51-53%1-0").arg(c + 1, 5, 10, QChar(u'0')).remove(u'-'));
    EXPECT_EQ(Pole(1460, 2, 1), QStringLiteral("31-51-53%1-0").arg(c + 2, 5, 10, QChar(u'0')).remove(u'-'));
    // NHM and description on each sheet's first line only
    EXPECT_EQ(Pole(1456, 1, 1), QStringLiteral("25010"));
    EXPECT_EQ(Pole(1460, 3, 1), QString());
    EXPECT_EQ(DocumentDataInfo(Doc(1))->FirstEmptyLine(), 3);
    // the automatic edit of both filled sheets
    EXPECT_EQ(Elementy->Edycja->Runs, 2);
}

TEST_F(WeighImport, TheNextDocumentsWagonLinesAreBlanked)
{
    auto* w = OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    const int c = DocumentDataInfo(Doc())->LinesCount();
    w->Nawigator()->DokumentDodaj();
    Doc(1).SetStr(1460, 5, 0, QStringLiteral("999999999999"));
    // The import starts from the current document, so the navigator has to be back on the first
    // sheet after the second was added.
    w->Nawigator()->SetIndeks(0);
    Wiersze(c + 1);
    Proces()->Execute(Lista, Wszystkie());
    ASSERT_EQ(w->Nawigator()->GetIlosc(), 2);
    EXPECT_EQ(Pole(1460, 1, 1), QStringLiteral("31-51-53%1-0").arg(c + 1, 5, 10, QChar(u'0')).remove(u'-'));
    EXPECT_EQ(Pole(1460, 5, 1), QString());
}

TEST_F(WeighImport, Cim2000WritesItsOwnGroups)
{
    OpenWykaz<TListN61>(QStringLiteral("WCIM_2000"));
    EXPECT_EQ(DocumentDataInfo(Doc())->LinesCount(), 100);
    Lista.Append(Wiersz(QStringLiteral("31-51-5350123-4"), QStringLiteral(" 55,00")));
    Lista.Append(Wiersz(QStringLiteral("31-51-5350456-7"), QStringLiteral("  0,00")));
    Lista.SelectAll(true);
    // every column, as the first import of a kind offers them
    Proces()->Execute(Lista, Wszystkie());
    EXPECT_EQ(Pole(1460, 1), QStringLiteral("315153501234"));
    EXPECT_EQ(Pole(1456, 1), QStringLiteral("25010"));
    EXPECT_EQ(Pole(1405, 1), QStringLiteral("Węgiel kamienny"));
    EXPECT_EQ(Pole(1463, 1), QStringLiteral("55000"));
    // The second wagon has net 0,00 and the default tare 23,00, so its gross is 0 + 23000.
    EXPECT_EQ(Pole(1465, 2), QStringLiteral("23000"));
    // a loaded wagon's axles in 1461, an empty one's in 1480
    EXPECT_EQ(Pole(1461, 1), QStringLiteral("4"));
    EXPECT_EQ(Pole(1480, 1), QString());
    EXPECT_EQ(Pole(1461, 2), QString());
    EXPECT_EQ(Pole(1480, 2), QStringLiteral("4"));
    // the load limit's last characters, as many as the field holds
    EXPECT_EQ(Pole(1466, 1), QStringLiteral("60,00"));
    EXPECT_EQ(Pole(1460, 3), QString());
}

// The processes sit in the container under a service id derived from the document id. For an id
// without one, Produce answers false and leaves the result null.
TEST_F(WeighImport, OnlyTheRegisteredDocumentIdsHaveAProcess)
{
    OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    IPtr<IDocumentImportWeightData> p;
    auto f = ServiceLocator::GetService<IDocumentImportWeightDataFactory>();
    for (const char* id : {"WCIM_2006", "CIM2006_ZalB", "WCIM_2000"})
        EXPECT_TRUE(GlobalContainer().HasServiceId(DocumentWeightImportProcessId(QLatin1String(id)))) << id;
    EXPECT_FALSE(f->Produce(QStringLiteral("LP"), Okno->Nawigator(), nullptr, p));
    EXPECT_EQ(p, nullptr);
}

// ---------------------------------------------------------------- conditions

class WeighConditions : public WeighImport {
protected:
    // Sets the option bits of the wagon list's appearance. Within this class the name hides the
    // inherited Opcje, which OpenWykaz, being a member of the base class, still uses.
    void Opcje(uint16_t v) { Params->Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6).SetU16(TWidokZalCIM2k6::Opcje, v); }
};

// The masks 0b010 and 0b101 are complements, so each of the three conditions is seen both on and
// off. No document is open, and the answer is the same for every line tried: it comes from the
// option bits alone.
TEST_F(WeighConditions, OptionsOfTheWagonListAppearance)
{
    TRvDokCIM2006ZalWarunekLiczBrutto brutto;
    TRvDokCIM2006ZalWarunekLiczBruttoProznych proznych;
    TRvDokCIM2006ZalLiczMasePrzyborow przybory;
    proznych.Pole()->SetId(1463);
    proznych.SetWartosc(1000000);  // no line of a document passes the field test
    Opcje(0b010);
    for (int line : {1, 7, 45}) {
        EXPECT_FALSE(brutto.Check(line)) << line;
        EXPECT_TRUE(proznych.Check(line)) << line;
        EXPECT_FALSE(przybory.Check(line)) << line;
    }
    Opcje(0b101);
    EXPECT_TRUE(brutto.Check(3));
    EXPECT_FALSE(proznych.Check(3));
    EXPECT_TRUE(przybory.Check(3));

    // Each entry reads "class=description" and is compared whole, so renaming a class or rewording
    // its description breaks this check.
    const QStringList conditions =
        SelectableClassRegistry().SelectedClass().GetClassList(RV_DOK_PROCESY_WARUNKI_LIST_ID)->SelectClassList();
    for (const char* c : {"TRvDokCIM2006ZalWarunekLiczBrutto=Wykaz CIM 2006 - licz brutto",
                          "TRvDokCIM2006ZalWarunekLiczBruttoProznych=Wykaz CIM 2006 - licz brutto próżnych",
                          "TRvDocCIM2006ZalWarunekLiczOsieLadowne=Wykaz CIM 2006 - licz osie ładowne",
                          "TRvDocCIM2006ZalWarunekLiczOsieProzne=Wykaz CIM 2006 - licz osie próżne",
                          "TRvDokCIM2006ZalLiczMasePrzyborow=Wykaz CIM 2006 - licz masę przyborów"})
        EXPECT_TRUE(conditions.contains(QString::fromUtf8(c))) << c;
    const QStringList selectors =
        SelectableClassRegistry().SelectedClass().GetClassList(RV_DOK_SELEKTORY_MASEK_LIST_ID)->SelectClassList();
    // Looked for as a part of the joined text, so only the class name matters here, not the
    // description.
    EXPECT_TRUE(selectors.join(u' ').contains(QStringLiteral("TRvDokCim2006ZalWagonyGrupowanie")));
}

// Axles counted on a wagon's continuation lines: lines without a wagon
// number after its own.
TEST_F(WeighConditions, AWagonGoesOnOverTheLinesWithoutANumber)
{
    OpenWykaz<TListN66>(QStringLiteral("WCIM_2006"));
    TRvDokDane& d = Doc();
    d.SetStr(1460, 1, 0, QStringLiteral("315153501234"));
    d.SetStr(1463, 2, 0, QStringLiteral("5000"));  // net on the continuation line
    d.SetStr(1460, 3, 0, QStringLiteral("315153504567"));
    d.SetStr(1460, 4, 0, QStringLiteral("315153507890"));
    d.SetStr(1463, 4, 0, QStringLiteral("7000"));
    // Sets the field test to "1463 greater than 0" and names the group in which wagon numbers are
    // looked for.
    auto przygotuj = [](TRvDokCIM2006ZalWarunekLiczOsie& w, int wagonNumerId) {
        w.Pole()->SetId(1463);
        w.Pole()->SetIndeksTyp(dfikOffset);
        w.SetWartosc(0);
        w.SetWarunek(woWiekszy);
        w.SetWagonNumerId(wagonNumerId);
    };
    TRvDocCIM2006ZalWarunekLiczOsieLadowne ladowne;
    TRvDocCIM2006ZalWarunekLiczOsieProzne prozne;
    przygotuj(ladowne, 1460);
    przygotuj(prozne, 1460);
    // line 1 fails the field test itself; its continuation holds 5000
    EXPECT_TRUE(ladowne.Continues(d, 1));
    EXPECT_FALSE(ladowne.Continues(d, 3)) << "the next line has a wagon of its own";
    EXPECT_FALSE(ladowne.Continues(d, 4)) << "the continuation lines are blank";
    // The number of lines in the group is also the number of its last line, as lines count from 1.
    const int last = d.GetStructInfo()->GetGroupCount(1460);
    d.SetStr(1460, last, 0, QStringLiteral("315153509999"));
    EXPECT_FALSE(ladowne.Continues(d, last)) << "the last line has no following line";
    EXPECT_FALSE(ladowne.Continues(d, 2)) << "a line without a number is no wagon";
    // WagonNumerId 0 leaves the field test alone
    TRvDocCIM2006ZalWarunekLiczOsieLadowne bez;
    przygotuj(bez, 0);
    EXPECT_FALSE(bez.Continues(d, 1));

    // the copy keeps the group of the wagon numbers
    TRvDocCIM2006ZalWarunekLiczOsieLadowne kopia;
    kopia.Assign(&ladowne);
    EXPECT_EQ(kopia.WagonNumerId(), 1460);
}

// Four different format numbers are stored, so a mixed-up sheet kind shows at once. raGraphic has
// no number of its own and shares 13 with raClean.
TEST_F(WeighConditions, TheSheetKindChoosesTheWagonNumberFormat)
{
    auto w = Params->Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6);
    w.SetU16(TWidokZalCIM2k6::Grupow1, 11);
    w.SetU16(TWidokZalCIM2k6::Grupow2, 12);
    w.SetU16(TWidokZalCIM2k6::Grupow3, 13);
    w.SetU16(TWidokZalCIM2k6::Grupow4, 14);
    TRvDokCim2006ZalWagonyGrupowanie s;
    for (auto [arkusz, format] : {std::pair{raBD, 11}, std::pair{raPKP, 12}, std::pair{raClean, 13},
                                  std::pair{raUser, 14}, std::pair{raGraphic, 13}}) {
        SetSheet(arkusz);
        // Null is passed on purpose: the choice follows the sheet set just before and needs no
        // object from the caller.
        EXPECT_EQ(s.GetMaskaIndeks(nullptr), format) << int(arkusz);
    }
}

// ---------------------------------------------------------------- dialogs

TEST_F(WeighImport, TheSettingsDialogRefusesADateThatDoesNotExist)
{
    auto* d = new TSchenckSettingsDialog;
    TSchenckZakres z;
    z.OdDzien = 31;
    z.OdMiesiac = 2;
    z.OdRok = 2024;
    z.DoDzien = 15;
    z.DoMiesiac = 1;
    z.DoRok = 2025;
    d->SetZakres(z);
    DeskTop->Insert(d);
    DeskTop->Redraw();
    QStringList rows;
    // Cuts 50 columns, from column 15 on, out of each screen row. The comparison below skips the
    // first two cuts, so the expected picture starts at screen row 5.
    for (int y = 3; y < 21; ++y)
        rows << ScreenRow(y).mid(15, 50);
    const QStringList expected = {
        "║ Od:  Dnia:  31   Miesiąca:  2    Roku: 2024    ║",
        "║                                                ║",
        "║ Do:  Dnia:  15   Miesiąca:  1    Roku: 2025    ║",
        "║                                                ║",
        "║  Waga:      (∙) Waga główna                    ║",
        "║             ( ) Waga dodatkowa                 ║",
        "║                                                ║",
        "║  Importuj:  [X] Nr wagonu     [X] Masa netto   ║",
        "║             [X] Ilość osi     [X] Odbiorca     ║",
        "║             [X] Masa tara     [X] Numer NHM    ║",
        "║             [X] Granica obc.  [X] Nazwa tow.   ║",
        "║                                                ║",
        "║             [X] Importuj tarę z belki          ║",
    };
    // Joined into one text, so a failure shows the whole picture and not a single row.
    EXPECT_EQ(rows.mid(2, expected.size()).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // 31.02: the message, and OK does not close
    PushEnter();
    EXPECT_FALSE(d->Valid(cmOK));
    // 2024 is a leap year, so 29.02 exists and the same dialog now accepts the range.
    z.OdDzien = 29;
    d->SetZakres(z);
    EXPECT_TRUE(d->Valid(cmOK));
    // Eight ticked column boxes make eight set bits, 0xFF; the tare option is kept apart from
    // them.
    EXPECT_EQ(d->GetZakres().Kolumny, 0xFF);
    EXPECT_EQ(d->GetZakres().TaraZBelki, 1);
    d->Free();
}

TEST_F(WeighImport, TheWagonListFiltersMarksAndCounts)
{
    TSchenckCol lista;
    lista.Append(Wiersz(QStringLiteral("31-51-5350056-7"), QStringLiteral(" 55,00")));
    lista.Append(Wiersz(QStringLiteral("31-51-5350123-4"), QStringLiteral("  0,00")));
    lista.Append(Wiersz(QStringLiteral("33-51-0000056-7"), QStringLiteral(" 12,00")));
    for (int i = 0; i < lista.GetCount(); ++i) {
        lista.Row(i)->DataWaz = QStringLiteral("2024-12-20");
        // Writes the ordinal into the four-character first column, giving "   1" to "   3". The
        // separator stays in its place, so the columns line up on the screen.
        lista.Row(i)->Napis.replace(0, 4, QString::asprintf("%4d", i + 1));
    }
    auto* d = new TSchenckListDialog(&lista);
    DeskTop->Insert(d);
    DeskTop->Redraw();
    // Reads all 25 screen rows as one text, so the checks do not depend on where the dialog
    // stands.
    auto ekran = [this] {
        QStringList r;
        for (int y = 0; y < 25; ++y)
            r << ScreenRow(y);
        return r.join(u'\n');
    };
    EXPECT_TRUE(ekran().contains(QStringLiteral("Wybrano:      0 z:      3    Odfiltrowano:      3 z:      3")))
        << ekran().toStdString();
    EXPECT_TRUE(ekran().contains(QStringLiteral("   2│31-51-5350123-4│25010 │"))) << ekran().toStdString();
    // "Nr wagonu:" 567 and year 24
    d->NrWagonu->Data = QStringLiteral("567");
    d->Rok->Data = QStringLiteral("24");
    TEvent e{};
    e.What = evCommand;
    e.Command = cmSchenckFiltruj;
    d->HandleEvent(e);
    // A two-digit year is completed with the current century: in 2025, 2025 / 100 * 100 is 2000,
    // and 24 makes it 2024.
    EXPECT_EQ(d->Filtr().Rok, QDate::currentDate().year() / 100 * 100 + 24);
    EXPECT_EQ(lista.GetCount(), 2);
    EXPECT_TRUE(ekran().contains(QStringLiteral("Wybrano:      0 z:      2    Odfiltrowano:      2 z:      3")))
        << ekran().toStdString();
    // In Turbo Vision a view clears an event it has handled, so What and Command are set again
    // before each command.
    e.What = evCommand;
    e.Command = cmSchenckZaznacz;
    d->HandleEvent(e);
    // Marking touches only the rows that pass the filter, here two of the three.
    EXPECT_EQ(lista.SelectedCount(), 2);
    EXPECT_TRUE(ekran().contains(QStringLiteral("Wybrano:      2 z:      2"))) << ekran().toStdString();
    e.What = evCommand;
    e.Command = cmSchenckCzysc;
    d->HandleEvent(e);
    // Removing the filter brings the third row back unmarked and keeps the two marks, hence 2 of
    // 3.
    EXPECT_EQ(lista.GetCount(), 3);
    EXPECT_TRUE(ekran().contains(QStringLiteral("Wybrano:      2 z:      3"))) << ekran().toStdString();
    e.What = evCommand;
    e.Command = cmSchenckOdznacz;
    d->HandleEvent(e);
    EXPECT_EQ(lista.SelectedCount(), 0);
    // OK with no marked row: Yes keeps the dialog, No lets it close
    int pytania = 0;
    uint32_t odpowiedz = cmYes;
    // The lambda holds references to the two locals above, so the dialog must be freed before they
    // go out of scope, as it is below.
    d->PytanieBrakZaznaczenia = [&] {
        ++pytania;
        return odpowiedz;
    };
    EXPECT_FALSE(d->Valid(cmOK));
    odpowiedz = cmNo;
    EXPECT_TRUE(d->Valid(cmOK));
    EXPECT_EQ(pytania, 2);
    // With one marked row OK passes without asking: the counter stays at 2.
    lista.SetSelected(0, true);
    EXPECT_TRUE(d->Valid(cmOK));
    EXPECT_EQ(pytania, 2);
    d->Free();
    EXPECT_EQ(lista.Count, 3) << "the dialog leaves the list to its owner";
}

// SchenckDialog: the settings dialog's columns and tare option kept under
// the kind's names; a cancelled dialog reads nothing; a read error frees the
// list dialog and reaches the caller.
TEST_F(WeighImport, TheSettingsAreKeptPerKindAndAReadErrorPassesOn)
{
    RegisterRvWeightDataReaders();
    // The key is a text from the table followed by the kind's name with its blanks turned into
    // underscores. The dialog below gets the name with blanks.
    const QString kolumny = RvTekst(9336) + QStringLiteral("Wykaz_wagonów_CIM");
    const QString tara = RvTekst(9337) + QStringLiteral("Wykaz_wagonów_CIM");
    // With an empty text the key would be the bare kind name, and the checks below would prove
    // nothing about the prefix.
    ASSERT_FALSE(RvTekst(9336).isEmpty());
    UstawieniaRv().SetValue(kolumny, QStringLiteral("5"));
    UstawieniaRv().SetValue(tara, QStringLiteral("0"));
    // SchenckDialog runs its settings dialog until a key closes it, so the key is queued
    // beforehand.
    PushEsc();
    EXPECT_EQ(SchenckDialog(QStringLiteral("WCIM_2006"), QStringLiteral("Wykaz wagonów CIM")), nullptr);
    // The kept values were loaded before the dialog opened, so they can be seen here although it
    // was cancelled.
    EXPECT_EQ(SchenckZakres().Kolumny, 5);
    EXPECT_EQ(SchenckZakres().TaraZBelki, 0);
    // OK: stored again; the main scale (Pivotex) has no data folder here
    UstawieniaRv().SetValue(kolumny, QStringLiteral("7"));
    PushEnter();
    try {
        TSchenckImportDialog* d = SchenckDialog(QStringLiteral("WCIM_2006"), QStringLiteral("Wykaz wagonów CIM"));
        // A dialog that is returned belongs to the caller; it is freed before the failure is
        // reported.
        if (d)
            d->Free();
        ADD_FAILURE() << "read without a data folder";
    } catch (const HbException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nie znaleziono plików"))) << e.Message().toStdString();
    }
    // The failed read does not cost the user the settings: columns 7 and tare option 0 are still
    // there.
    EXPECT_EQ(OdczytajUstIni(kolumny, 65535), 7);
    EXPECT_EQ(OdczytajUstIni(tara, 1), 0);
    UstawieniaRv().SetValue(kolumny, QStringLiteral("x"));
    // Text that is no number reads as 0; the default is used only when the key is absent, as the
    // next line shows.
    EXPECT_EQ(OdczytajUstIni(kolumny, 65535), 0);
    EXPECT_EQ(OdczytajUstIni(QStringLiteral("brak"), 65535), 65535);
    // Leaves no values of this test in the shared settings.
    UstawieniaRv().Clear();
}

// An ordinal of five digits would push every later column one place to the right. The first
// character is dropped: "10000" becomes "0000" and the separator moves from position 5 to 4. A row
// whose separator already stands at 4 is left as it is. No window or list is needed, so there is
// no fixture.
TEST(WeighImportRows, FiveDigitOrdinalsAreRealigned)
{
    TRvWeightDataRec r;
    r.Napis = QStringLiteral("10000") + Sep + QStringLiteral("31-51-5350123-4");
    SchenckWyrownajWiersz(r);
    EXPECT_EQ(r.Napis.indexOf(Sep), 4);
    EXPECT_EQ(r.Napis, QStringLiteral("0000") + Sep + QStringLiteral("31-51-5350123-4"));
    TRvWeightDataRec four;
    four.Napis = QStringLiteral("  12") + Sep + QStringLiteral("x");
    SchenckWyrownajWiersz(four);
    EXPECT_EQ(four.Napis, QStringLiteral("  12") + Sep + QStringLiteral("x"));
}

}  // namespace
