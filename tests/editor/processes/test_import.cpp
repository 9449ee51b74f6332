// Import of data-set rows into documents: the group-lines, existing-lines and
// one-document-per-row iterators with update and append, the new-document
// condition, the next-document process, the dispatch-note iterator and its
// condition, and the developer tool's import of a CSV file into a workbook
// (the wagon import of a dispatch-note workbook kept as a repository export,
// tests/fixtures/editor/processes/import.xml; CARV_UPDATE_FIXTURES=1 writes
// it anew from the tree built here).

#include "RvProcessTestEnv.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/processes/uRvDocDyspozycja.h"
#include "framework/HbClassLists.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbADUtils.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kNaglowek = 10;
constexpr int kLinie = 20;

// 10: one header field; 20: ten lines.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(kNaglowek, 1, 10), Group(kLinie, 10, 10)});
}

// Rows of one text field V.
std::unique_ptr<TMemTable> Rows(const QStringList& AValues)
{
    // The field has to be defined before CreateDataSet, and rows can be appended only after it.
    // The caller owns the table and must keep it for as long as process data refers to it.
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("V"), ftWideString, 10);
    t->CreateDataSet();
    for (const QString& v : AValues)
        t->AppendRecord({Variant(v)});
    return t;
}

// Counts from 1: the prefix "w" and a count of 3 give w1, w2, w3.
QStringList Numbered(const QString& APrefix, int ACount)
{
    QStringList r;
    for (int i = 1; i <= ACount; ++i)
        r << APrefix + QString::number(i);
    return r;
}

// "Wyrażenie=>Dokument" writing the expression into the iteration's line.
void LineWriter(TRvDokProcesDaneZWyrazenia& AP, const QString& AExpression, int AGroup)
{
    AP.SetWyrazenie(AExpression);
    AP.SetIndeksClassName(QStringLiteral("TRvDokIndeksKalkulatorIterator"));
    AP.Wynik()->SetId(AGroup);
    AP.Wynik()->SetIndeksTyp(dfikOffset);
}

// The condition "the line is empty".
void EmptyLine(TRvDokCustomIteratorPol& AIt, int AGroup)
{
    // The condition class asks whether a field holds data, so it is negated to mean "empty". The
    // offset index makes it look at the line under test instead of one fixed line.
    AIt.SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    auto* w = static_cast<TRvDokProcesWarunekPoleZawieraDane*>(AIt.Warunek());
    w->SetNegatyw(true);
    w->Pole()->SetId(AGroup);
    w->Pole()->SetIndeksTyp(dfikOffset);
}

// An import of the rows' V into the lines of group 20, the header marked
// "NEW" on every document begun.
class Import : public ::testing::Test {
protected:
    // The workbook starts with a single document. Every test gets the same operation, V into the
    // lines, and the same marker for new documents; the iterator is left to UseIterator.
    Import() : W(Layout(), 1)
    {
        // The import is given no current field; its positions come from the iterator.
        W.ListData->SetDocCurrField(nullptr);
        Process = new TRvDokProcesImport;
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(Process));
        Process->SetOperacjaClassName(QStringLiteral("TRvDokProcesDaneZWyrazenia"));
        LineWriter(*static_cast<TRvDokProcesDaneZWyrazenia*>(Process->Operacja()), QStringLiteral("V"), kLinie);
        Process->SetOperacjaDokumentNowyClassName(QStringLiteral("TRvDokProcesDaneZWyrazenia"));
        auto* nowy = static_cast<TRvDokProcesDaneZWyrazenia*>(Process->OperacjaDokumentNowy());
        // The inner quotes make this a text constant for the expression evaluator, not a field
        // name as V is. It is written to the fixed index 1 of the header group.
        nowy->SetWyrazenie(QStringLiteral("'NEW'"));
        nowy->Wynik()->SetId(kNaglowek);
        nowy->Wynik()->SetIndeks(1);
    }
    // Has to come before EmptyLine or a new-document condition, since those are set on the
    // iterator that this class name brings about.
    void UseIterator(const QString& AClass)
    {
        Process->SetIteratorClassName(AClass);
        Process->Iterator()->SetId(kLinie);
    }
    // Runs over the rows with the given mode.
    void Run(const QStringList& AValues, TDocumentImportMode AMode = dimUpdate)
    {
        // The table is kept in a member because the process data built from it refers to it by
        // plain pointer. Assigning a new one frees the table of the previous run.
        Table = Rows(AValues);
        IPtr<IInterface> data = Container(AMode);
        Process->SetCustomData(data);
        Process->Execute();
        // Lets go of the data and with it of the pointers to the table, which the next Run
        // replaces.
        Process->SetCustomData(nullptr);
    }
    // Gathers what the import asks its data for: the list of documents, the rows, the mode and a
    // source for expressions. The order in which they are added does not carry meaning here, but
    // they must all be in before SetCustomData, which checks for the data set.
    IPtr<IInterface> Container(TDocumentImportMode AMode)
    {
        auto* c = new THbInterfaceContainer;
        IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(c)));
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(W.ListData.get())));
        // The object returned by CreateProcessDataDataSet lives until the end of this statement,
        // long enough for the new reference to take hold.
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(CreateProcessDataDataSet(Table.get()).get())));
        auto* mode = new TDocumentImportProcessData;
        mode->SetImportMode(AMode);
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IDocumentImportProcessData*>(mode))));
        IPtr<IADStanExpressionDataSource> source;
        // Makes the table's fields available to expressions; this is what lets "V" stand for the
        // value of the current row.
        PrepareADExpressionDataSource(Table.get(), source);
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(source.get())));
        return data;
    }
    // Each document's lines as "n=text", its header first.
    QStringList Docs()
    {
        // A document with a header gives "NEW 1=w1 2=w2". With an empty header the text begins
        // with a space, as in " 1=old1", and a wholly empty document gives an empty string. Empty
        // lines are left out, so a gap shows in the numbers.
        QStringList out;
        for (int d = 0; d < W.List->GetCount(); ++d) {
            QStringList lines{W.Text(kNaglowek, 1, d)};
            for (int n = 1; n <= 10; ++n)
                if (!W.Text(kLinie, n, d).isEmpty())
                    lines << QStringLiteral("%1=%2").arg(n).arg(W.Text(kLinie, n, d));
            out << lines.join(u' ');
        }
        return out;
    }
    void Fill(int ADoc, int ACount)
    {
        for (int n = 1; n <= ACount; ++n)
            W.Set(kLinie, n, QStringLiteral("old%1").arg(n), ADoc);
    }

    TTestWorkbook W;
    TRvDokProcesImport* Process;
    IPtr<IHbProcess> Ref;
    std::unique_ptr<TMemTable> Table;
};

TEST_F(Import, TwentyFiveRowsFillThreeDocumentsOfTenLines)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    Fill(0, 4);
    Run(Numbered(QStringLiteral("w"), 25));
    ASSERT_EQ(W.List->GetCount(), 3);
    const QStringList docs = Docs();
    // update blanks the last document first; each document begins on line 1
    EXPECT_EQ(docs[0], QStringLiteral("NEW 1=w1 2=w2 3=w3 4=w4 5=w5 6=w6 7=w7 8=w8 9=w9 10=w10"));
    EXPECT_EQ(docs[1], QStringLiteral("NEW 1=w11 2=w12 3=w13 4=w14 5=w15 6=w16 7=w17 8=w18 9=w19 10=w20"));
    EXPECT_EQ(docs[2], QStringLiteral("NEW 1=w21 2=w22 3=w23 4=w24 5=w25"));
}

namespace {

// A progress display that keeps what it was told.
class TProgressLog : public TInterfacedObject, public virtual IProgress {
public:
    HB_INTERFACED_OBJECT_METHODS
    int GetCurr() override { return Curr; }
    // On an empty list the index is -1, for which QList::value returns an empty string instead of
    // failing.
    QString GetInfoText() override { return Texts.value(Texts.size() - 1); }
    int GetMax() override { return Max; }
    int GetStep() override { return 1; }
    QString GetTitle() override { return QString(); }
    void SetCurr(int AValue) override { Curr = AValue; Currs << AValue; }
    void SetInfoText(const QString& AValue) override
    {
        // Repeats in a row are kept once, so twelve identical reports shrink to one entry and only
        // the changes of text remain.
        if (Texts.isEmpty() || Texts.last() != AValue)
            Texts << AValue;
    }
    void SetMax(int AValue) override { Max = AValue; }
    void SetStep(int) override {}
    void SetTitle(const QString&) override {}
    // The tests read the progress from SetCurr; a step taken this way would leave no trace in
    // Currs.
    void NextStep() override {}
    int Curr = 0, Max = 0;
    QList<int> Currs;
    QStringList Texts;
};

}  // namespace

TEST_F(Import, ProgressFollowsTheRowsAndEndsFull)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    // Twelve rows over ten lines cross the border between documents exactly once, which gives one
    // change of text there and one back.
    Table = Rows(Numbered(QStringLiteral("w"), 12));
    IPtr<IInterface> data = Container(dimUpdate);
    auto* progress = new TProgressLog;
    IPtr<IHbInterfaceContainer> c;
    ASSERT_TRUE(Supports<IHbInterfaceContainer>(data.get(), &c));
    // The import finds the display in its data, so it has to be added before SetCustomData and
    // Execute.
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProgress*>(progress))));
    Process->SetCustomData(data);
    Process->Execute();
    Process->SetCustomData(nullptr);
    EXPECT_EQ(progress->Max, 12);
    EXPECT_EQ(progress->Currs.first(), 1);
    EXPECT_EQ(progress->Currs.last(), 12);
    // the eleventh row began a document: the next-document step says so
    EXPECT_EQ(progress->Texts, (QStringList{"Wpisywanie wartości...", "Przejście do następnego dokumentu...",
                                            "Wpisywanie wartości..."}));
}

TEST_F(Import, AppendContinuesAfterTheFilledLinesOrInANewDocument)
{
    struct Case {
        const char* Name;
        int Filled;
        int Documents;
        QString Last;
    } cases[] = {
        {"three of ten filled", 3, 1, QStringLiteral(" 1=old1 2=old2 3=old3 4=a1 5=a2")},
        {"full", 10, 2, QStringLiteral("NEW 1=a1 2=a2")},
        {"empty", 0, 1, QStringLiteral("NEW 1=a1 2=a2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Deletes from the end until only the first document is left, which is then cleared, so
        // that no case inherits lines from the one before.
        while (W.List->GetCount() > 1)
            W.List->Delete(W.List->GetCount() - 1);
        W.Doc(0).Clear();
        UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
        // Appending needs this condition to tell the free lines from the filled ones.
        EmptyLine(*Process->Iterator(), kLinie);
        Fill(0, c.Filled);
        Run({QStringLiteral("a1"), QStringLiteral("a2")}, dimAppend);
        ASSERT_EQ(W.List->GetCount(), c.Documents);
        EXPECT_EQ(Docs().last(), c.Last);
        // the document appended to keeps what it held
        EXPECT_EQ(W.Text(kLinie, 1, 0), c.Filled ? QStringLiteral("old1") : QStringLiteral("a1"));
    }
}

TEST_F(Import, ARowMeetingTheNewDocumentConditionStartsOnLineOne)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    // a new document whenever the value changes
    Process->Iterator()->SetWarunekNowyDokumentClassName(QStringLiteral("TRvDokProcesWarunekWyrazenieZmianaWartosci"));
    static_cast<TRvDokProcesWarunekWyrazenieZmianaWartosci*>(Process->Iterator()->WarunekNowyDokument())
        ->SetWyrazenie(QStringLiteral("V"));
    Run({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")});
    EXPECT_EQ(Docs(), (QStringList{QStringLiteral("NEW 1=a 2=a"), QStringLiteral("NEW 1=b 2=b")}));
}

// The condition ignores the value and answers yes from the first row on. The import therefore
// leaves the starting document at once, and two rows end up with three documents, the first one
// empty.
TEST_F(Import, GroupingByGoodsPutsEveryRowInADocumentOfItsOwn)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    Process->Iterator()->SetWarunekNowyDokumentClassName(QStringLiteral("TRvDokWarunekDyspozycjaGenerowanieWgTowarow"));
    Table = Rows({QStringLiteral("a"), QStringLiteral("b")});
    IPtr<IInterface> data = Container(dimUpdate);
    // The condition reads this options object from the process data, so it is added to the
    // container before the import receives it.
    auto* opcje = new TRvDokDyspozycjaGenerowanieOpcje;
    opcje->SetGrupujWgTowarow(true);
    IPtr<IHbInterfaceContainer> c;
    ASSERT_TRUE(Supports<IHbInterfaceContainer>(data.get(), &c));
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IDyspozycjaGenerowanieOpcje*>(opcje))));
    Process->SetCustomData(data);
    Process->Execute();
    Process->SetCustomData(nullptr);
    // the condition holds at every position, the first row's too
    EXPECT_EQ(Docs(), (QStringList{QString(), QStringLiteral("NEW 1=a"), QStringLiteral("NEW 1=b")}));
}

// There are three documents beforehand, the last with five old lines. Three documents remain
// afterwards, one for each row, and none of the old lines survives.
TEST_F(Import, DocumentsPerRowWithUpdateEmptyTheWorkbookFirst)
{
    W.List->AddNew();
    W.List->AddNew();
    Fill(2, 5);
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeDokumenty"));
    Run({QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")});
    EXPECT_EQ(Docs(), (QStringList{QStringLiteral("NEW 1=r1"), QStringLiteral("NEW 1=r2"), QStringLiteral("NEW 1=r3")}));
}

TEST_F(Import, DocumentsPerRowWithAppendFollowTheLastFilledDocument)
{
    W.List->AddNew();
    W.List->AddNew();
    Fill(0, 1);
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeDokumenty"));
    // The iterator works on documents here, yet the condition still looks at lines: it shows which
    // documents are already in use.
    EmptyLine(*Process->Iterator(), kLinie);
    Run({QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")}, dimAppend);
    // documents 2 and 3 were empty: the rows go there, then to a new one
    EXPECT_EQ(Docs(), (QStringList{QStringLiteral(" 1=old1"), QStringLiteral("NEW 1=r1"), QStringLiteral("NEW 1=r2"),
                                   QStringLiteral("NEW 1=r3")}));
}

TEST_F(Import, LinesOfExistingDocumentsSkipFilledLines)
{
    W.List->AddNew();
    Fill(0, 9);
    Fill(1, 2);
    // Set to the second document on purpose: the import still begins with the first one and has to
    // restore this position at the end.
    W.Navigator.SetIndeks(1);
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupyWpisane"));
    EmptyLine(*Process->Iterator(), kLinie);
    Run({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, dimUpdate);
    EXPECT_EQ(W.Text(kLinie, 10, 0), QStringLiteral("a"));
    EXPECT_EQ(W.Text(kLinie, 3, 1), QStringLiteral("b"));
    EXPECT_EQ(W.Text(kLinie, 4, 1), QStringLiteral("c"));
    EXPECT_EQ(W.List->GetCount(), 2);
    // the navigator is back where it was, its notifications on again
    EXPECT_EQ(W.Navigator.GetIndeks(), 1);
    EXPECT_TRUE(W.Navigator.Powiadomienia());
}

namespace {

// Moves the navigator to the first document after the tenth line, as a
// process of the operation might.
class TNavigatorToFirst : public TRvProces {
    HB_CLASS(TNavigatorToFirst, TRvProces)
public:
    void Execute() override
    {
        IPtr<IDocumentsListProcessData> list;
        IPtr<IDocumentProcessIteration> step;
        // The order of the conditions matters, since step may be read only after the query has
        // filled it. At any position other than the tenth, or without either interface, the
        // process does nothing.
        if (CustomDataSupports<IDocumentsListProcessData>(GetCustomData(), &list)
            && CustomDataSupports<IDocumentProcessIteration>(GetCustomData(), &step) && step->GetIndeks() == 10)
            list->GetNavigator()->SetIndeks(0);
    }
};

}  // namespace

// The second document is filled by the first ten rows, then the operation itself moves the
// navigator to the first one. Row 11 must neither continue there nor return to the full document.
TEST_F(Import, ANavigatorMovedOffTheFullDocumentStillGetsANewDocument)
{
    // The class is registered once per program, even when the test is repeated.
    static bool registered = false;
    if (!registered)
        ClassRegistrar<TNavigatorToFirst>();
    registered = true;
    W.List->AddNew();
    W.Set(kNaglowek, 1, QStringLiteral("pierwszy"));
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    Process->SetOperacjaClassName(QStringLiteral("TRvDokProcesyGrupa"));
    auto* g = static_cast<TRvDokProcesyGrupa*>(Process->Operacja());
    TRvDokProcesyGrupaItem* write = g->Procesy()->Add();
    write->SetProcesClassName(QStringLiteral("TRvDokProcesDaneZWyrazenia"));
    LineWriter(*static_cast<TRvDokProcesDaneZWyrazenia*>(write->Proces()), QStringLiteral("V"), kLinie);
    // Placed after the writing step, so that the tenth row is written before the navigator moves
    // away.
    g->Procesy()->Add()->SetProcesClassName(QStringLiteral("TNavigatorToFirst"));
    Run(Numbered(QStringLiteral("w"), 12));
    // the full second document stays whole; the rest goes to a third one
    ASSERT_EQ(W.List->GetCount(), 3);
    const QStringList docs = Docs();
    EXPECT_EQ(docs[0], QStringLiteral("pierwszy"));
    EXPECT_EQ(docs[1], QStringLiteral("NEW 1=w1 2=w2 3=w3 4=w4 5=w5 6=w6 7=w7 8=w8 9=w9 10=w10"));
    EXPECT_EQ(docs[2], QStringLiteral("NEW 1=w11 2=w12"));
}

// Both errors come from SetCustomData, before anything has run. The import's message names only
// the interface, while the next-document process names its class as well.
TEST_F(Import, MissingProcessDataIsReported)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    auto* c = new THbInterfaceContainer;
    IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(c)));
    // The list of documents is present, so the missing data set is the one thing left to complain
    // about.
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(W.ListData.get())));
    try {
        Process->SetCustomData(data);
        FAIL() << "no data set accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu IHbProcessDataDataSet"));
    }
    TRvDokProcesDokumentNastepny next;
    IPtr<IInterface> empty(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    try {
        next.SetCustomData(empty);
        FAIL() << "no documents-list data accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvDokProcesDokumentNastepny nie obsługuje "
                                              "interfejsu: IDocumentsListProcessData"));
    }
}

TEST_F(Import, AFailingOperationEndsTheImportKeepingWrittenRows)
{
    UseIterator(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    // the third row's text is no number
    auto* op = static_cast<TRvDokProcesDaneZWyrazenia*>(Process->Operacja());
    // The results are now to be integers: "1" and "2" convert, "x" does not. The rows written
    // before the failure stay, as the import does not undo them.
    op->SetWyrazenieWynikRodzaj(wwrInteger);
    EXPECT_ANY_THROW(Run({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("x")}));
    EXPECT_EQ(W.Text(kLinie, 1), QStringLiteral("1"));
    EXPECT_EQ(W.Text(kLinie, 2), QStringLiteral("2"));
}

TEST_F(Import, DispatchIteratorNeverContinuesAFilledDocument)
{
    struct Case {
        const char* Name;
        TDocumentImportMode Mode;
        int Documents;
    } cases[] = {{"append", dimAppend, 2}, {"update", dimUpdate, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        while (W.List->GetCount() > 1)
            W.List->Delete(W.List->GetCount() - 1);
        W.Doc(0).Clear();
        Fill(0, 3);
        UseIterator(QStringLiteral("TRvDokDyspozycjaIteratorGenerowania"));
        // Turns off the clearing option inherited from the group-lines iterator; the old lines are
        // gone in update mode all the same.
        static_cast<TRvDokIteratorImportuPozycjeGrupy*>(Process->Iterator())->SetDokumentCzysc(false);
        EmptyLine(*Process->Iterator(), kLinie);
        Run({QStringLiteral("d1")}, c.Mode);
        ASSERT_EQ(W.List->GetCount(), c.Documents);
        EXPECT_EQ(Docs().last(), QStringLiteral("NEW 1=d1"));
    }
}

// The answer is read from the options at each check: Prepare runs once, while the option is off,
// and the later change is still seen. The position passed in makes no difference.
TEST(DispatchCondition, AnswersTheOptionAndNeedsIt)
{
    TRvDokWarunekDyspozycjaGenerowanieWgTowarow w;
    auto* opcje = new TRvDokDyspozycjaGenerowanieOpcje;
    IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IDyspozycjaGenerowanieOpcje*>(opcje)));
    w.Prepare(data);
    EXPECT_FALSE(w.Check(1));
    opcje->SetGrupujWgTowarow(true);
    for (int pozycja : {0, 1, 99})
        EXPECT_TRUE(w.Check(pozycja));
    // A container without the options is refused by Prepare, so Check is not reached without them.
    IPtr<IInterface> empty(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    EXPECT_THROW(w.Prepare(empty), EIntfNotSupported);
}

// The dispatch note's wagon lines take the mask the program parameters keep,
// from the class list the mask setters choose from; none without parameters.
TEST(DispatchMaskSelector, AnswersTheProgramsWagonMask)
{
    // Looks the class up by name in the list with this id, so a missing registration fails here
    // before the mask itself is tested.
    EXPECT_TRUE(RegisterClassList(RV_DOK_SELEKTORY_MASEK_LIST_ID)
                    ->SelectClassList()
                    .contains(QStringLiteral("TRvDokDyspozycjaWagonyGrupowanie")));
    TRvDokDyspozycjaWagonyGrupowanie s;
    TCustomRvDokSelektorMasek* selektor = &s;
    SetRvParametryProgramu(nullptr);
    // With no program parameters set, the answer is 0 rather than a failure.
    EXPECT_EQ(selektor->GetMaskaIndeks(nullptr), 0);
    TParametryProgramu p;
    // The zero between 2 and 7 shows that the value is read anew each time and that a stored 0 is
    // passed on like any other.
    for (uint16_t maska : {uint16_t(2), uint16_t(0), uint16_t(7)}) {
        p.Widok<TWidokDyspozycja>(bdWidokDyspozycja).SetU16(TWidokDyspozycja::Grupowanie, maska);
        SetRvParametryProgramu(&p);
        EXPECT_EQ(selektor->GetMaskaIndeks(nullptr), maska);
    }
    // The parameters are a local object, so the global pointer is reset before they go out of
    // scope.
    SetRvParametryProgramu(nullptr);
}

// ---------------------------------------------------------------- the developer tool

const QString kTree = QStringLiteral("\\Aplikacja\\Import\\Wagony");

QString Fixture(const char* AName)
{
    return QStringLiteral(CARV_FIXTURES_DIR) + QLatin1Char('/') + QLatin1String(AName);
}

// The dispatch note's ten wagon lines from the CSV columns: wagon 1907,
// count 1904, goods 1906, station 1905.
void BuildWagonImport(TRvDokProcesyGrupa& ATree)
{
    // This step must come before the import: it makes the rows available to expressions, and the
    // column names used below are such expressions. In the tests above, Container does the same
    // job.
    TRvDokProcesyGrupaItem* source = ATree.Procesy()->Add();
    source->SetNazwa(QStringLiteral("Wiersze jako źródło wyrażeń"));
    source->SetProcesClassName(QStringLiteral("TRvAppDataSetToExpressionDataSource"));
    TRvDokProcesyGrupaItem* import = ATree.Procesy()->Add();
    import->SetNazwa(QStringLiteral("Wagony"));
    import->SetProcesClassName(QStringLiteral("TRvDokProcesImport"));
    auto* p = static_cast<TRvDokProcesImport*>(import->Proces());
    p->SetIteratorClassName(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    p->Iterator()->SetId(1907);
    // appending continues after the last line with a wagon kind
    EmptyLine(*p->Iterator(), 1907);
    p->SetOperacjaClassName(QStringLiteral("TRvDokProcesyGrupa"));
    // One group writes all the columns of a row. Its steps share the iteration, so the four values
    // land on the same line of their four groups.
    auto* lines = static_cast<TRvDokProcesyGrupa*>(p->Operacja());
    // Each pair names a CSV column and the field group it is written to; the names must agree with
    // the header line of the CSV file.
    const std::pair<const char*, int> columns[] = {{"RODZAJ", 1907}, {"LICZBA", 1904}, {"TOWAR", 1906}, {"KIERUNEK", 1905}};
    for (const auto& [column, group] : columns) {
        TRvDokProcesyGrupaItem* i = lines->Procesy()->Add();
        i->SetNazwa(QString::fromUtf8(column));
        i->SetProcesClassName(QStringLiteral("TRvDokProcesDaneZWyrazenia"));
        LineWriter(*static_cast<TRvDokProcesDaneZWyrazenia*>(i->Proces()), QString::fromUtf8(column), group);
    }
}

// A file that cannot be opened gives an empty array, not an error, so callers see the failure only
// in what they compare.
QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code starts at -1, which also stands for a tool that did not exit normally.
struct TRun {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the tool and waits for up to a minute. A crash is reported as -1, so it cannot be mistaken
// for one of the exit codes the tests expect.
TRun Rvproc(const QStringList& AArgs)
{
    QProcess p;
    p.start(QStringLiteral(RVPROC_EXE), AArgs);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// An empty dispatch-note workbook (no document) and 25 wagon rows.
void WriteInputs(const QTemporaryDir& ADir)
{
    // Works on a copy in the temporary directory. A failed ASSERT here ends only this helper; the
    // calling test goes on.
    QFile sht(ADir.filePath(QStringLiteral("empty.sht")));
    ASSERT_TRUE(sht.open(QIODevice::WriteOnly));
    sht.write(ReadAll(Fixture("editor/processes/empty.sht")));
    sht.close();
    QByteArray csv = "RODZAJ;LICZBA;TOWAR;KIERUNEK\n";
    // The count and the number in the goods name tell the rows apart: row 7 has the count 7 and
    // the goods "Węgiel kamienny 7". The kind and the station are the same in every row.
    for (int i = 1; i <= 25; ++i)
        csv += QStringLiteral("Eaos;%1;Węgiel kamienny %1;Gdańsk Port\n").arg(i).toUtf8();
    // The file is closed, and its buffer written out, when this object goes out of scope, before
    // the caller starts the tool.
    QFile rows(ADir.filePath(QStringLiteral("rows.csv")));
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    rows.write(csv);
}

}  // namespace

// Guards the stored export against drifting from BuildWagonImport: the file is loaded into the
// repository and its serialized text compared with that of a tree built now. A change to the
// builder therefore calls for writing the fixture anew.
TEST(RvprocImportFixture, ExportHoldsTheTreeBuiltHere)
{
    const QString fixture = Fixture("editor/processes/import.xml");
    auto* built = new TRvDokProcesyGrupa;
    IPtr<IHbProcess> hold(static_cast<IHbProcess*>(built));
    BuildWagonImport(*built);
    // In update mode the fixture is written first and then goes through the same comparison as in
    // a normal run.
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        TRvRepoPath stored(kTree, built);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("import.xml"));
        TRvModelEnvironment::Repo()->ObjectTreeSaveToFile(file, kTree);
        QByteArray made = ReadAll(file);
        const QByteArray shown = THbXMLSerializerCore::ObjectSerializeToString(built, QString(),
                                                                              THbXMLSerializerCore::SerializerIndent)
                                     .toUtf8();
        // The tree is also put in front of the root element as an XML comment, indented, so that
        // changes to it can be read in the file.
        made.insert(made.indexOf("<ObjRepoTree"), "<!-- the tree held below:\n" + shown + "\n-->\n");
        QFile out(fixture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made);
    }
    // A path different from kTree keeps the loaded copy apart from anything stored under the
    // original one.
    const QString path = QStringLiteral("\\Aplikacja\\ImportX");
    TRvModelEnvironment::Repo()->PreparePath(path);
    TRvModelEnvironment::Repo()->ObjectTreeLoadFromFile(fixture, path, {});
    // The export brings its own last path element along, so the tree is found as Wagony below the
    // path it was loaded into.
    TObject* back = TRvModelEnvironment::Repo()->FindObject(path + QStringLiteral("\\Wagony"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(THbXMLSerializerCore::ObjectSerializeToString(dynamic_cast<TPersistent*>(back)),
              THbXMLSerializerCore::ObjectSerializeToString(built))
        << "run with CARV_UPDATE_FIXTURES=1 to write the export anew";
    // Removes the loaded copy so that it does not stay in the repository shared with other tests.
    TRvModelEnvironment::Repo()->DeleteElement(path);
}

TEST(RvprocImport, TwentyFiveWagonsMakeThreeDispatchNotes)
{
    QTemporaryDir dir;
    WriteInputs(dir);
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    TRun r = Rvproc({QStringLiteral("import"), QStringLiteral("--repo"), Fixture("editor/processes/import.xml"),
                     QStringLiteral("--tree"), kTree, QStringLiteral("--csv"), dir.filePath(QStringLiteral("rows.csv")),
                     QStringLiteral("--in"), dir.filePath(QStringLiteral("empty.sht")), QStringLiteral("--out"), out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.trimmed(), QStringLiteral("3 documents"));
    TRun dump = Rvproc({QStringLiteral("dump"), out});
    ASSERT_EQ(dump.Code, 0) << dump.Err.toStdString();
    // wagons per document: the lines of the kind group
    QList<int> wagons;
    // In the dump a line starting with # begins a document, and a line such as 1907:1=Eaos stands
    // for one wagon. Lines of the other groups are passed over.
    for (const QString& line : dump.Out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            wagons << 0;
        else if (line.startsWith(QStringLiteral("1907:")) && !wagons.isEmpty())
            ++wagons.last();
    }
    EXPECT_EQ(wagons, (QList<int>{10, 10, 5}));
    const QStringList lines = dump.Out.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("1906:1=Węgiel kamienny 1")));
    // Row 25 is the fifth line of the third document (25 - 20 = 5), so its count 25 is found at
    // index 5.
    EXPECT_TRUE(lines.contains(QStringLiteral("1904:5=25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1905:10=Gdańsk Port")));
    // the workbook is well-formed for another reader
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
    // This also fails when xmllint is not installed, since a process that did not start cannot
    // finish.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// The first run leaves documents of 10, 10 and 5 wagons. The second reads its output and adds the
// same 25 rows: five complete the third document, and twenty fill two more.
TEST(RvprocImport, AppendContinuesTheLastDispatchNote)
{
    QTemporaryDir dir;
    WriteInputs(dir);
    const QString first = dir.filePath(QStringLiteral("first.sht"));
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    const QStringList common{QStringLiteral("--repo"), Fixture("editor/processes/import.xml"), QStringLiteral("--tree"),
                             kTree, QStringLiteral("--csv"), dir.filePath(QStringLiteral("rows.csv"))};
    TRun a = Rvproc(QStringList{QStringLiteral("import")} + common +
                    QStringList{QStringLiteral("--in"), dir.filePath(QStringLiteral("empty.sht")), QStringLiteral("--out"), first});
    ASSERT_EQ(a.Code, 0) << a.Err.toStdString();
    // Differs from the first run only in the append switch and in the files; the tree and the rows
    // are the same.
    TRun b = Rvproc(QStringList{QStringLiteral("import"), QStringLiteral("--append")} + common +
                    QStringList{QStringLiteral("--in"), first, QStringLiteral("--out"), out});
    ASSERT_EQ(b.Code, 0) << b.Err.toStdString();
    // 5 lines of the third note, then 10, 10
    EXPECT_EQ(b.Out.trimmed(), QStringLiteral("5 documents"));
    TRun dump = Rvproc({QStringLiteral("dump"), out});
    QList<int> wagons;
    for (const QString& line : dump.Out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            wagons << 0;
        else if (line.startsWith(QStringLiteral("1907:")) && !wagons.isEmpty())
            ++wagons.last();
    }
    EXPECT_EQ(wagons, (QList<int>{10, 10, 10, 10, 10}));
    EXPECT_TRUE(dump.Out.contains(QStringLiteral("1906:6=Węgiel kamienny 1\n"))) << dump.Out.toStdString();
}

// A path that is not in the repository and a missing CSV file both give exit code 1, and the
// output file is not created in either case.
TEST(RvprocImport, ErrorsChangeNothingOnDisk)
{
    QTemporaryDir dir;
    WriteInputs(dir);
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    TRun noTree = Rvproc({QStringLiteral("import"), QStringLiteral("--repo"), Fixture("editor/processes/import.xml"),
                          QStringLiteral("--tree"), QStringLiteral("\\Aplikacja\\Brak"), QStringLiteral("--csv"),
                          dir.filePath(QStringLiteral("rows.csv")), QStringLiteral("--in"),
                          dir.filePath(QStringLiteral("empty.sht")), QStringLiteral("--out"), out});
    EXPECT_EQ(noTree.Code, 1);
    EXPECT_FALSE(QFile::exists(out));
    TRun noCsv = Rvproc({QStringLiteral("import"), QStringLiteral("--repo"), Fixture("editor/processes/import.xml"),
                         QStringLiteral("--tree"), kTree, QStringLiteral("--csv"), dir.filePath(QStringLiteral("brak.csv")),
                         QStringLiteral("--in"), dir.filePath(QStringLiteral("empty.sht")), QStringLiteral("--out"), out});
    EXPECT_EQ(noCsv.Code, 1);
    // The message has to name the file that could not be read.
    EXPECT_TRUE(noCsv.Err.contains(QStringLiteral("brak.csv"))) << noCsv.Err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // An option without its value is an error in the command line itself and has a code of its
    // own, 2.
    EXPECT_EQ(Rvproc({QStringLiteral("import"), QStringLiteral("--repo")}).Code, 2);
}
