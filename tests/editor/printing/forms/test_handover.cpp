// The print base's other routes: a document printer of the print
// structures, the user's print template, and the hand-over of a graphical
// print to Pressdeck with the local notepad database off line meanwhile.

#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "PrnFixture.h"

#include "editor/app/pressdeck/HbPressdeckIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/printing/forms/uImpLN.h"
#include "framework/HbExcept.h"

#include <QFileInfo>

namespace {

using namespace tv;

// Both doubles append to this one list, which is how a test can check the order of calls between
// two different services. It outlives a single test, so a test that compares the whole list has to
// clear it first.
QStringList gZdarzenia;

// A database service without a database. Only OffLine and OnLine leave a trace in gZdarzenia. The
// queries return null and the write calls do nothing, so a print that needed data from here would
// get none.
class TDaneDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TDaneDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the callback at once and without a transaction, so work passed in still takes effect
    // and its exceptions reach the caller.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    TDataSet* GetDataSetCopy(const QString&) override { return nullptr; }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override { gZdarzenia << "offline"; }
    void OnLine() override { gZdarzenia << "online"; }
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
};

// A Pressdeck that opens nothing. DocumentPrint is the one call that records something; a
// hand-over through a preview, edit or mail call would leave no event and so make the expected
// list in the test fail.
class TPressdeckDouble : public TInterfacedObject, public virtual IPressdeck {
    HB_CLASS(TPressdeckDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IPressdeckDocPreviewData> CreateDocPreviewData(const QString&, const QString&) override { return nullptr; }
    IPtr<IPressdeckDocListPreviewData> CreateDocListPreviewData() override { return nullptr; }
    uint32_t DocumentEditNew(const QString&, bool) override { return 0; }
    uint32_t DocumentPreview(const IPtr<IPressdeckDocListPreviewData>&, bool) override { return 0; }
    uint32_t DocumentPreview(const IPtr<IPressdeckDocPreviewData>&, bool) override { return 0; }
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocListPreviewData>&) override { return 0; }
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocPreviewData>&) override { return 0; }
    uint32_t DocumentPrint(const IPtr<IHbProcessDataFileName>& data) override
    {
        // The file is looked up during the call, because a check after the print could not tell
        // whether it was already written when Pressdeck was asked to print it. Only the bare file
        // name is logged, which keeps the expected text free of the directory; the bool comes out
        // as 1 or 0.
        gZdarzenia << QStringLiteral("print %1 %2").arg(QFileInfo(data->GetFileName()).fileName()).arg(QFileInfo::exists(data->GetFileName()));
        return 0;
    }
    uint32_t DocumentsEdit(const QStringList&, bool) override { return 0; }
    uint32_t DocumentSendByMail(const IPtr<IPressdeckDocSendByMailData>&) override { return 0; }
    uint32_t DocumentsExportToPDFModal(const IPtr<IPressdeckDocListPreviewData>&, const QString&) override { return 0; }
    QString GetExecName() override { return QString(); }
    void SetExecName(const QString&) override {}
    void PreviewModalSkipWaiting() override {}
    bool SendQuitRequest() override { return false; }
    void SetELPCredentials(const QString&, const QString&) override {}
    void SetHostId(const QString&) override {}
};

// Proves which queue, print mode and navigator reach a printer that comes from a factory. It draws
// no form: a whole print is a single text built from the mode and the document count, for example
// "all of 1".
class TPrinterDouble : public TInterfacedObject, public virtual IRvDocumentPrinter {
    HB_CLASS(TPrinterDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TPrinterDouble(IPtr<IRvPrintQueue> q) : FQueue(std::move(q)) {}
    bool PageFirst() override { return true; }
    void Print(TRodzajDruku sposob, IWorkbookNavigator* nav) override
    {
        FQueue->Enqueue(QStringLiteral("%1 of %2").arg(sposob == rdWszystkie ? "all" : "one").arg(nav->GetIlosc()));
    }

private:
    IPtr<IRvPrintQueue> FQueue;
};

// Hands the queue it is given on to the printer, so that the printer's text lands in the log the
// fixture reads. The sheet print factory is ignored, as the double prints no sheet.
class TFactoryDouble : public TInterfacedObject, public virtual IRvDocumentPrinterFactory {
    HB_CLASS(TFactoryDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvDocumentPrinter> CreatePrinter(IPtr<IRvPrintQueue> q, IPtr<IRvSheetPrintFactory>) override
    {
        return IPtr<IRvDocumentPrinter>(new TPrinterDouble(std::move(q)));
    }
    bool GetMarginForNextPages() override { return false; }
    void SetMarginForNextPages(bool) override {}
};

TEST_F(PrnTest, ADocumentPrinterOfThePrintStructuresPrintsTheJob)
{
    SetSheet(raUser);
    SetEntry(raUser, 20, 1);
    TPrnTestowy* w = OpenPrn({}, IPtr<IRvDocumentPrinterFactory>(new TFactoryDouble));
    w->Formularz = false;
    EXPECT_EQ(w->UstalRodzajWydruku(), raUser) << "a factory keeps the sheet";
    w->Drukuj(rdWszystkie);
    EXPECT_EQ(Take(), QStringList({"'all of 1'"}));
    // The job around a foreign printer is still run by the print base: the printer double only
    // fills the queue, yet the manager sees all four steps in order.
    EXPECT_EQ(Manager->Steps, QStringList({"begin", "process", "end", "print"}));
}

TEST_F(PrnTest, TheUserTemplateMustBeChosen)
{
    // A template source whose id is empty, which is how the factory learns that the user has
    // chosen no template.
    struct TBrak : TInterfacedObject, IRvDocPrintActiveTemplate {
        HB_INTERFACED_OBJECT_METHODS
        QString Id() override { return QString(); }
    };
    TRvDocUserPrintStructuresFactory f{IPtr<IRvDocPrintActiveTemplate>(new TBrak)};
    // The exception is caught by hand because its text is compared as well. Without ADD_FAILURE a
    // Produce that returns normally would let the test pass.
    try {
        f.Produce(OpenPrn());
        ADD_FAILURE() << "no template accepted";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W konfiguracji nie wybrano formularza dla wydruku użytkownika.\rPopraw "
                                              "konfigurację i spróbuj ponownie."));
    }
}

TEST_F(PrnTest, AGraphicalPrintGoesToPressdeckWithTheDatabaseOffLine)
{
    GlobalContainer().RegisterInstance<IDane>(IPtr<IDane>(new TDaneDouble));
    GlobalContainer().RegisterInstance<IPressdeck>(IPtr<IPressdeck>(new TPressdeckDouble));
    // The writer registered here is the real one, not a double. The test depends on it to produce
    // a file that exists during the hand-over and can be read back afterwards.
    GlobalContainer().RegisterType<IDocumentsListSave, TDocumentsToXmlWriter>();
    gZdarzenia.clear();
    SetSheet(raBD);
    TPrnTestowy* w = OpenPrn();
    w->Formularz = false;
    Set(gNadawca, 1, QStringLiteral("Nadawca A"));
    w->Drukuj(rdWszystkie);
    // The order is what counts: the database goes off line before Pressdeck gets the file and
    // comes back only after the call. The final 1 of the print entry says that the file was there
    // at that moment.
    EXPECT_EQ(gZdarzenia, QStringList({"offline", "print prngraph.sht 1", "online"}));
    EXPECT_TRUE(Manager->Steps.isEmpty()) << "no matrix job";
    // The working file is still there after Drukuj returns, and the sender typed into the document
    // must be in its UTF-8 text.
    QFile f(w->PlikRoboczy());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Nadawca A")));
}

}  // namespace

namespace {

// Stands for the weighing dialog and remembers the id it was asked for. It fills in two empty rows
// even when Ok is false, so a caller has to judge a cancel by the return value and not by the
// rows.
class TWazeniaDouble : public TInterfacedObject, public virtual IRvWazeniaDialog {
    HB_CLASS(TWazeniaDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Wybierz(const QString& id, TWynikWazenia& wynik) override
    {
        Id = id;
        wynik.Wiersze.resize(2);
        return Ok;
    }
    QString Id;
    bool Ok = true;
};

TEST_F(PrnTest, TheSheetPrinterRoutesFieldsAndTexts)
{
    // Chosen before the window opens; the P tokens in the expected output below belong to this
    // font setting.
    Opcje->Font[1] = 0;
    TPrnTestowy* w = OpenPrn();
    Set(gStacjaNadania, 1, QStringLiteral("ab"));
    IPtr<IRvSheetPrinter> p(new TRvSheetPrinter(w));
    p->WstawRubryke(w->GetDokument(), gStacjaNadania, 1, 1, false, 1, 0, false);
    EXPECT_EQ(Take(), QStringList({"P", "'ab'"})) << "no separators: the field without CR";
    // With 1 in place of 0 the characters are printed one at a time: "ab" becomes 'a', a blank
    // under its own font token E, then P again and 'b'. Each Take returns only what was printed
    // since the one before.
    p->WstawRubryke(w->GetDokument(), gStacjaNadania, 1, 1, false, 1, 1, true);
    EXPECT_EQ(Take(), QStringList({"P", "'a'", "E", "' '", "P", "'b'", "CR"})) << "separated: always with CR";
    p->WstawLancuch(QStringLiteral("txt"), 1, true);
    EXPECT_EQ(Take(), QStringList({"P", "'txt'", "CR"}));
}

TEST_F(PrnTest, WeightImportRunsTheFormsRowImport)
{
    struct TImport : TImpLN {
        using TImpLN::TImpLN;
        int32_t MarginesPrawy(int32_t) override { return 0; }
        void ImportWierszy(const TWynikWazenia& w) override { Wiersze = int(w.Wiersze.size()); }
        // Starts at -1 so that an import that never ran differs from one that ran with no rows.
        int Wiersze = -1;
    };
    IPtr<TWazeniaDouble> dialog(new TWazeniaDouble);
    // The test keeps its own pointer to the registered dialog, so that it can read Id and switch
    // Ok later on.
    GlobalContainer().RegisterInstance<IRvWazeniaDialog>(IPtr<IRvWazeniaDialog>(dialog.get()));
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
    auto* w = new TImport(true, Workbook(), s);
    Okno = w;
    DeskTop->Insert(w);
    TEvent e{};
    e.What = evCommand;
    e.Command = cmImportWazen;
    // Without the readers the main scale has no reader: the command is not the form's.
    w->HandleEvent(e);
    // An event that a view has handled is turned into evNothing. Here it must stay a command,
    // which also allows the same event to be sent a second time once the readers are registered.
    EXPECT_EQ(e.What, uint32_t(evCommand));
    EXPECT_TRUE(dialog->Id.isEmpty());
    RegisterRvWeightDataReaders();
    w->HandleEvent(e);
    EXPECT_EQ(dialog->Id, QStringLiteral("TEST3"));
    EXPECT_EQ(w->Wiersze, 2);
    EXPECT_EQ(e.What, uint32_t(evNothing));
    // a cancelled dialog imports nothing
    w->Wiersze = -1;
    // The count is back at -1 by now, otherwise the 2 from the first import would look like a new
    // one.
    dialog->Ok = false;
    w->ImportWazen();
    EXPECT_EQ(w->Wiersze, -1);

    // a form without its own row import and no handler of its id
    struct TBez : TImpLN {
        using TImpLN::TImpLN;
        int32_t MarginesPrawy(int32_t) override { return 0; }
    };
    // The dialog must confirm again, since a cancel would end the import before the handler is
    // looked for and no exception would come.
    dialog->Ok = true;
    auto* b = new TBez(true, Workbook(), s);
    try {
        b->ImportWazen();
        ADD_FAILURE() << "imported without a handler";
    } catch (const HbException& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Dla formularza nie znaleziono obsługi importu danych z ważenia."));
    }
    // This window was never inserted into the desktop nor stored in Okno, so the test has to free
    // it itself.
    b->Free();
}

}  // namespace
