// The report module: the template of a document's kind, the report's
// variables and data, printing every copy as one job (Qt's PDF output here;
// the CUPS queue in test_rptdoc_cups), exporting, the attachment process and
// the three ways a preview window is made.

#include "ReportModuleFixtures.h"

#include "framework/HbBoundObject.h"
#include "framework/uCommonIntf.h"
#include "printprog/reports/uDrukRubrykInfo.h"

#include <QTemporaryDir>
#include <QImage>
#include <QWidget>

namespace {

using rptest::OneMemo;
using rptest::PdfPages;

// Catches only Exception; anything else goes on to the test framework. The marker returned when
// nothing was thrown lets one comparison check both that an error came and what it said.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Sets up a small world for the module: a list of rows with kind, condition and template path, and
// the template files themselves. The tests change options and data and look at the resulting
// pages.
class ReportModule : public rptest::TModuleFolder {
protected:
    void SetUp() override
    {
        TModuleFolder::SetUp();
        // ltA has two rows, and the one with a condition comes first, so the row without a
        // condition is the fallback. ltB points to a file that is never written, and ltE has a
        // condition on an option that does not exist. The paths use backslashes although the files
        // are written with forward slashes, so the module has to convert them.
        Classes({{QStringLiteral("ltA"), QStringLiteral("R7GenerujKarteProbyHamulca = False"), QStringLiteral("Raporty\\A1.xml")},
                 {QStringLiteral("ltA"), QString(), QStringLiteral("Raporty\\A2.xml")},
                 {QStringLiteral("ltB"), QString(), QStringLiteral("Raporty\\Brak.xml")},
                 {QStringLiteral("ltE"), QStringLiteral("NieMaTakiejOpcji = 1"), QStringLiteral("Raporty\\A1.xml")},
                 {QStringLiteral("ltV"), QString(), QStringLiteral("Raporty\\V.xml")}});
        Template(QStringLiteral("Raporty/A1.xml"), OneMemo(QStringLiteral("A1 [Dane.Tekst]")));
        Template(QStringLiteral("Raporty/A2.xml"), OneMemo(QStringLiteral("A2 [Dane.Tekst]")));
        // Prints what the module itself supplies: whether it is printing, the template symbol, the
        // document id, an option, an unknown name and the copy numbers.
        Template(QStringLiteral("Raporty/V.xml"),
                 OneMemo(QStringLiteral("[IIF(Printing, 'druk', 'podgląd')];[SzablonNazwa];[DocumentId];"
                                        "[IIF(R7GenerujKarteProbyHamulca, 'karta', 'bez')];[Nieznana];[Copy]/[Copies]")));
    }
};

TEST_F(ReportModule, TheFirstRowOfTheKindWhoseConditionHoldsGivesTheTemplate)
{
    TdmBaseRptFR* a = Module(QStringLiteral("ltA"), {QStringLiteral("x")});
    a->PrepareReport(true, false);
    // The first ltA row asks for the option to be False, which it is not yet, so the second row
    // gives the template.
    EXPECT_EQ(Texts(a), QStringList{QStringLiteral("A2 x")});
    EXPECT_EQ(a->ReportFileName(), FDir.Path() + QStringLiteral("/Raporty/A2.xml"));
    FOpcje.R7GenerujKarteProbyHamulca = false;
    // The rows are gone through again at each preparation, so the changed option takes effect
    // without a new module.
    a->PrepareReport(true, false);
    EXPECT_EQ(Texts(a), QStringList{QStringLiteral("A1 x")});
    // a kind without rows keeps the template chosen before
    a->SetKind(QStringLiteral("ltNieMa"));
    // ltNieMa has no row, and A1 from the preparation before stays in use.
    a->PrepareReport(true, false);
    EXPECT_EQ(Texts(a), QStringList{QStringLiteral("A1 x")});

    // A new module has no earlier template to fall back on, so the file name in the message is
    // blank.
    EXPECT_EQ(MessageOf([&] { Module(QStringLiteral("ltNieMa"), {})->PrepareReport(true, false); }),
              QStringLiteral("Plik raportu:  nie istnieje."));
    EXPECT_EQ(MessageOf([&] { Module(QStringLiteral("ltB"), {})->PrepareReport(true, false); }),
              QStringLiteral("Plik raportu: %1/Raporty/Brak.xml nie istnieje.").arg(FDir.Path()));
    // a condition that cannot be read ends the choice with its own error
    const QString bad = MessageOf([&] { Module(QStringLiteral("ltE"), {})->PrepareReport(true, false); });
    // The error from the condition must come through as it is; reported as a missing file it would
    // send the user looking in the wrong place.
    EXPECT_FALSE(bad.startsWith(QLatin1String("Plik raportu"))) << bad.toStdString();
    EXPECT_NE(bad, QStringLiteral("<no error>"));
}

TEST_F(ReportModule, PrintingIsTrueOnlyWhilePrintingAndUnknownNamesAskTheOptions)
{
    TdmBaseRptFR* v = Module(QStringLiteral("ltV"), {QStringLiteral("x")});
    v->SetTemplateSymbol(QStringLiteral("wzór"));
    v->PrepareReport(true, false);
    // DocumentId yields the kind, ltV. The unknown name prints as nothing and does not stop the
    // report, and outside a print job the copy is 1 of 1.
    EXPECT_EQ(Texts(v), QStringList{QStringLiteral("podgląd;wzór;ltV;karta;;1/1")});

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("druk.pdf"));
    // The second value is an output file, so the job goes to a PDF and needs no printer.
    v->SetPrintTarget({QString(), pdf});
    v->Print(false, false, -1);
    EXPECT_FALSE(v->Printing());
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The pages are built anew for the print with Printing true, so the text now reads "druk"
    // where the preview has "podgląd".
    EXPECT_TRUE(pages[0].contains(QStringLiteral("druk;wzór;ltV;karta;;1/1"))) << pages[0].toStdString();
    // printing never changes the pages the preview shows
    EXPECT_EQ(Texts(v), QStringList{QStringLiteral("podgląd;wzór;ltV;karta;;1/1")});

    // a printer that does not exist is named, never replaced by the default one
    FOpcje.DrukDrukarkaDomyslna = 1;
    FOpcje.DrukDrukarkaWybrana = QStringLiteral("Nie-ma-takiej-drukarki");
    // An empty target brings the printer options back into play, and they name a printer that is
    // not there.
    v->SetPrintTarget({});
    EXPECT_TRUE(MessageOf([&] { v->Print(false, false, -1); }).contains(QStringLiteral("Nie-ma-takiej-drukarki")));
    // The flag must also be reset when printing ends with an exception, otherwise a later preview
    // would be built as a printout.
    EXPECT_FALSE(v->Printing());
}

// Allows rubric R of form LP on odd copies only, so whether the rubric shows depends on the copy
// number that reaches it.
class TOddCopiesDrukInfo : public TInterfacedObject, public virtual IQDFormularzDrukInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Drukuj(const QString& form, const QString& rubric, int copy) override
    {
        return form == QLatin1String("LP") && rubric == QLatin1String("R") && copy % 2 == 1;
    }
};

TEST_F(ReportModule, EveryCopyIsBuiltWithItsOwnNumberIntoOneJob)
{
    GlobalContainer().RegisterType<IQDFormularzDrukInfo, TOddCopiesDrukInfo>().AsSingleton();
    Classes({{QStringLiteral("ltR"), QString(), QStringLiteral("Raporty\\R.xml")},
             {QStringLiteral("ltJeden"), QString(), QStringLiteral("Raporty\\R.xml")}});
    // The second memo decides about itself: its OnBeforePrint script sets Visible from DrukujDane
    // with the current Copy. The outcome differs per copy, so the pages cannot be built once and
    // repeated.
    Template(QStringLiteral("Raporty/R.xml"),
             OneMemo(QStringLiteral("Egzemplarz [Copy] z [Copies]"),
                     QStringLiteral(R"x(<view class="TfrxMemoView" Name="R" Top="30" Width="300" Height="20" )x"
                                    R"x(OnBeforePrint="R.Visible := DrukujDane('LP', 'R', Copy)">Rubryka R</view>)x")));
    TQDIloscKopiiItem* item = FOpcje.DrukIloscKopii()->Add();
    // Written in upper case while the kind is ltR: the entry has to be found regardless of letter
    // case. ltJeden has no entry and prints one copy.
    item->Dokument = QStringLiteral("LTR");
    item->Ilosc = 3;
    QTemporaryDir out;
    const struct {
        const char* kind;
        QStringList pages;
    } cases[] = {
        {"ltR", {"Egzemplarz 1 z 3 Rubryka R", "Egzemplarz 2 z 3", "Egzemplarz 3 z 3 Rubryka R"}},
        {"ltJeden", {"Egzemplarz 1 z 1 Rubryka R"}},
    };
    for (const auto& c : cases) {
        TdmBaseRptFR* m = Module(QString::fromLatin1(c.kind), {QStringLiteral("x")});
        m->PrepareReport(true, false);
        const QString pdf = out.filePath(QString::fromLatin1(c.kind) + QStringLiteral(".pdf"));
        m->SetPrintTarget({QString(), pdf});
        m->Print(false, false, -1);
        QStringList pages;
        // Text taken from a PDF may contain line breaks and runs of blanks; simplified joins the
        // two memos into one line that can be compared.
        for (const QString& p : PdfPages(pdf))
            pages << p.simplified();
        // Of three copies, the first and third show the rubric and the second does not. All of
        // them are in one file, in order.
        EXPECT_EQ(pages, c.pages) << c.kind;
        // the preview keeps copy 1
        EXPECT_EQ(Texts(m).size(), 1);
    }
}

// Replaces one macro and leaves other text as it is. It works on a copy, as replace changes the
// string in place.
class TMacros : public TInterfacedObject, public virtual IGlobalMacros {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Evaluate(const QString& text) override
    {
        return QString(text).replace(QStringLiteral("%USER_NAME_FULL%"), QStringLiteral("Jan Kowalski"), Qt::CaseInsensitive);
    }
};

// Plays the factory and the preparator in one object. Produce hands out itself for ltA and null
// for other kinds, but notes each kind it was asked for, so the test can also see requests that
// got no preparator.
class TAppendingPreparator : public TInterfacedObject, public virtual IDocumentPreparatorFactory, public virtual IDocumentPreparator {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentPreparator> Produce(const QString& kind) override
    {
        Kinds << kind;
        return kind == QLatin1String("ltA") ? IPtr<IDocumentPreparator>(this) : nullptr;
    }
    void Execute(const IPtr<IDocument>& document) override
    {
        // Writes into the first data set of the document's container; the record has one value
        // because that set has one text field to fill.
        document->GetDataContainer()->GetItems(0)->AppendRecord({Variant(QStringLiteral("z preparatora"))});
    }
    QStringList Kinds;
};

TEST_F(ReportModule, DataReachesTheTemplateThroughMacrosAndThePreparator)
{
    GlobalContainer().RegisterType<IGlobalMacros, TMacros>().AsSingleton();
    // The raw pointer is kept to read Kinds at the end; the object belongs to the reference that
    // is registered in the next line.
    auto* preparator = new TAppendingPreparator;
    GlobalContainer().RegisterInstance<IDocumentPreparatorFactory>(IPtr<IDocumentPreparatorFactory>(preparator));
    TdmBaseRptFR* a = Module(QStringLiteral("ltA"), {QStringLiteral("%USER_NAME_FULL%"), QStringLiteral("bez makra 100%")});
    a->PrepareReport(true, false);
    // The row added by the preparator comes last, after the module's own rows. A lone percent sign
    // is not taken for a macro.
    EXPECT_EQ(Texts(a), QStringList{QStringLiteral("A2 Jan Kowalski|A2 bez makra 100%|A2 z preparatora")});

    // append mode: another document's data into the same report
    TdmBaseRptFR* v = Module(QStringLiteral("ltV"), {QStringLiteral("drugi")});
    // Takes over the data and also the kind of the other document, so the next preparation chooses
    // the ltV template.
    a->AssignData(v);
    EXPECT_EQ(a->GetKind(), QStringLiteral("ltV"));
    // With false as the first argument the page already prepared stays, and the new document's
    // page follows it.
    a->PrepareReport(false, true);
    ASSERT_EQ(Texts(a).size(), 2);
    EXPECT_EQ(Texts(a)[0], QStringLiteral("A2 Jan Kowalski|A2 bez makra 100%|A2 z preparatora"));
    EXPECT_EQ(Texts(a)[1], QStringLiteral("podgląd;;ltV;karta;;1/1"));
    // The preparator is asked for again after the kind has changed, and the null it returns for
    // ltV does not stop the report.
    EXPECT_EQ(preparator->Kinds, (QStringList{QStringLiteral("ltA"), QStringLiteral("ltV")}));
}

TEST_F(ReportModule, ExportsWriteTheGivenFormatAndListAttachmentsBesideTheDocument)
{
    QTemporaryDir target;
    TdmBaseRptFR* a = Module(QStringLiteral("ltA"), {QStringLiteral("eksport")}, QStringLiteral("/dane/D/doc.sht"));
    a->PrepareReport(true, false);
    QStringList files;
    // Only the base name of the document is used: the Windows folder and the .sht ending are
    // dropped, and doc.pdf is written to the target folder.
    a->ExportToFile(QStringLiteral("C:\\inny\\doc.sht"), target.path(), QStringLiteral("fePDF"), files);
    EXPECT_EQ(files, QStringList{target.filePath(QStringLiteral("doc.pdf"))});
    ASSERT_EQ(PdfPages(target.filePath(QStringLiteral("doc.pdf"))).size(), 1);
    EXPECT_TRUE(PdfPages(target.filePath(QStringLiteral("doc.pdf")))[0].contains(QStringLiteral("A2 eksport")));

    QStringList none;
    EXPECT_EQ(MessageOf([&] { a->ExportToFile(QStringLiteral("x.sht"), target.path(), QStringLiteral("feDOC"), none); }),
              QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: feDOC"));
    // An unknown format has to fail before anything is done: the list stays empty and no file
    // appears.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("x.pdf"))));

    // the preview window's frame asks the same through IQDPreviewReport (pages 1-based, attachments listed)
    IPtr<IQDPreviewReport> preview;
    // The query starts from the module's IDocument side and asks that object for the preview
    // interface.
    ASSERT_TRUE(Supports<IQDPreviewReport>(static_cast<IDocument*>(a), &preview));
    QStringList framed;
    EXPECT_TRUE(preview->PrepareExport(target.path(), QStringLiteral("ramka.sht"), QStringLiteral("fePDF"), {1}, framed));
    EXPECT_EQ(framed, QStringList{target.filePath(QStringLiteral("ramka.pdf"))});
    // The record is added after the report was prepared, so it can only show up if Refresh builds
    // the pages again.
    a->GetDataContainer()->GetItems(0)->AppendRecord({Variant(QStringLiteral("dopisany"))});
    preview->Refresh();
    // Compares addresses: the preview works on the module's own prepared pages and not on a copy.
    EXPECT_EQ(preview->PreparedReport(), &a->frxReport().PreparedPages());
    EXPECT_EQ(Texts(a), QStringList{QStringLiteral("A2 eksport|A2 dopisany")});

    // A relative path, with a backslash, is taken from the folder of the document, so zal\a.pdf
    // becomes /dane/D/zal/a.pdf. The absolute path in the next line stays as it is.
    a->GetDocumentAttachments()->Add(QStringLiteral("a"), QStringLiteral("zal\\a.pdf"), 0);
    a->GetDocumentAttachments()->Add(QStringLiteral("b"), QStringLiteral("/inne/b.pdf"), 0);
    QStringList mailed;
    EXPECT_TRUE(a->PrepareExport(target.filePath(QStringLiteral("m.pdf")), QStringLiteral("fePDF"), &mailed, nullptr, true));
    // The exported report comes first, followed by the attachments in the order they were added.
    EXPECT_EQ(mailed, (QStringList{target.filePath(QStringLiteral("m.pdf")), QStringLiteral("/dane/D/zal/a.pdf"),
                                   QStringLiteral("/inne/b.pdf")}));
    // a list set from outside is not the module's: its files are not added
    a->SetDocumentAttachments(IPtr<IDocumentDataAttachments>(new TDocumentDataAttachments()));
    a->GetDocumentAttachments()->Add(QStringLiteral("c"), QStringLiteral("c.pdf"), 0);
    // Cleared so that the comparison below sees only the files of this call.
    mailed.clear();
    a->PrepareExport(target.filePath(QStringLiteral("m.pdf")), QStringLiteral("fePDF"), &mailed, nullptr, true);
    EXPECT_EQ(mailed, QStringList{target.filePath(QStringLiteral("m.pdf"))});
}

// One object serves as the read options and as the process. It does no work but logs the calls, so
// the test can check that they came and in which order.
class TAttachmentsFakes : public TInterfacedObject,
                          public virtual IQDDocumentAttachmentsReadOptions,
                          public virtual IDocumentDataAttachmentsProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool ShowAttachments() override { return Show; }
    bool ShowAttachmentsWithShell() override { return false; }
    void CleanUp() override {}
    void Execute(const IPtr<IDocumentDataAttachments>& list, const QString& temp) override
    {
        // Notes the number of attachments and whether the folder exists at the time of the call;
        // arg writes true as 1, hence "Execute 1 1".
        Calls << QStringLiteral("Execute %1 %2").arg(list->Count()).arg(QFileInfo(temp).isDir());
        Temp = temp;
    }
    bool Executing() override { return false; }
    void Stop() override {}
    bool WaitForEnd() override
    {
        Calls << QStringLiteral("WaitForEnd");
        return true;
    }
    bool Show = true;
    QStringList Calls;
    QString Temp;
};

TEST_F(ReportModule, ShownAttachmentsArePreparedInTheModulesOwnFolderWhileTheReportIsBuilt)
{
    // The raw pointer gives access to the log, keep holds a reference, and both registrations
    // refer to this same object.
    auto* fakes = new TAttachmentsFakes;
    IPtr<IDocumentDataAttachmentsProcess> keep(fakes);
    GlobalContainer().RegisterInstance<IQDDocumentAttachmentsReadOptions>(IPtr<IQDDocumentAttachmentsReadOptions>(fakes));
    GlobalContainer().RegisterInstance<IDocumentDataAttachmentsProcess>(keep);
    TdmBaseRptFR* a = Module(QStringLiteral("ltA"), {QStringLiteral("x")});
    a->GetDocumentAttachments()->Add(QStringLiteral("a"), QStringLiteral("a.pdf"), 0);
    a->PrepareReport(true, false);
    // The process is started before it is waited for, and both happen within PrepareReport.
    EXPECT_EQ(fakes->Calls, (QStringList{QStringLiteral("Execute 1 1"), QStringLiteral("WaitForEnd")}));
    // a list that is not the module's is not started, but still waited for
    fakes->Calls.clear();
    a->SetDocumentAttachments(IPtr<IDocumentDataAttachments>(new TDocumentDataAttachments()));
    a->PrepareReport(true, false);
    EXPECT_EQ(fakes->Calls, QStringList{QStringLiteral("WaitForEnd")});
    // switched off: nothing
    fakes->Calls.clear();
    fakes->Show = false;
    Module(QStringLiteral("ltA"), {})->PrepareReport(true, false);
    EXPECT_TRUE(fakes->Calls.isEmpty());
    // the folder goes with the module
    ASSERT_TRUE(QFileInfo(fakes->Temp).isDir());
    // Clearing the list destroys the modules. The folder was checked to exist just before, so its
    // absence afterwards is due to them.
    FModules.clear();
    EXPECT_FALSE(QFileInfo::exists(fakes->Temp));
}

// ---------------------------------------------------------------- preview windows

QStringList gPreviewTrace;

// Stands in for the preview window. _AddRef and _Release count nothing, so interface references do
// not keep it alive; the factory's unique_ptr decides how long it lives.
class TFakeContainer : public QWidget, public IPreviewContainer {
public:
    TFakeContainer(const QString& caption) { setWindowTitle(caption); }
    HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void AddPreview(QWidget* preview, const QString& caption) override
    {
        Tabs << caption;
        gPreviewTrace << QStringLiteral("tab %1 in %2").arg(caption, windowTitle());
        // Qt deletes a child with its parent, so from here on the container owns the preview
        // widget.
        preview->setParent(this);
    }
    QStringList Tabs;
};

// Logs what the module asks of a frame and shows nothing. SetReport has to come before ShowReport,
// which reads the page count through the module pointer.
class TFakeFrame : public TInterfacedObject, public virtual IQDReportPreviewFrame {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFakeFrame(QObject* owner) : FWidget(new QWidget(qobject_cast<QWidget*>(owner)))
    {
        // With an owner, the widget is that owner's child and is deleted by it. Without one nobody
        // would delete it, so the frame takes it over.
        if (!owner)
            FOwned.reset(FWidget);
    }
    QWidget* Widget() override { return FWidget; }
    void SetFileName(const QString& f) override { FWidget->setObjectName(f); }
    void SetReport(TComponent* m) override { FModule = dynamic_cast<TdmBaseRptFR*>(m); }
    void SetTitle(const QString& t) override { gPreviewTrace << QStringLiteral("title %1").arg(t); }
    void ShowReport() override { gPreviewTrace << QStringLiteral("show %1").arg(FModule->frxReport().PreparedPages().PageCount()); }

private:
    QWidget* FWidget;
    std::unique_ptr<QWidget> FOwned;
    TdmBaseRptFR* FModule = nullptr;
};

// Keeps the frames and containers it makes, so the raw container pointer it returns stays valid as
// long as the factory does.
class TFakeFactory : public TInterfacedObject, public virtual IQDReportPreviewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IQDReportPreviewFrame> Produce(QObject* owner) override
    {
        // A dash marks a frame without an owner, which is how the trace tells a separate window
        // from one inside a container.
        gPreviewTrace << QStringLiteral("frame in %1").arg(owner ? qobject_cast<QWidget*>(owner)->windowTitle() : QStringLiteral("-"));
        auto* f = new TFakeFrame(owner);
        Frames.push_back(IPtr<IQDReportPreviewFrame>(f));
        return Frames.back();
    }
    QWidget* ProduceContainer(QObject*, const QString& caption) override
    {
        Containers.push_back(std::make_unique<TFakeContainer>(caption));
        return Containers.back().get();
    }
    // Only logs the request, so no window opens during the test.
    void ShowMaximized(QWidget* w) override { gPreviewTrace << QStringLiteral("maximised %1").arg(w->windowTitle()); }
    std::vector<IPtr<IQDReportPreviewFrame>> Frames;
    std::vector<std::unique_ptr<TFakeContainer>> Containers;
};

TEST_F(ReportModule, ThreeDocumentsOfAFileShareOneContainerUnlessALinkedOneComesFirst)
{
    auto* factory = new TFakeFactory;
    IPtr<IQDReportPreviewFactory> keep(factory);
    GlobalContainer().RegisterInstance<IQDReportPreviewFactory>(keep);
    // Creates a document of the same file each time and prepares it at once, as Preview shows the
    // page count of a prepared report.
    auto document = [&](const QString& name) {
        TdmBaseRptFR* m = Module(QStringLiteral("ltA"), {name}, QStringLiteral("/dane/plik.sht"));
        m->SetDocumentName(name);
        m->PrepareReport(true, false);
        return m;
    };
    TdmBaseRptFR* master = document(QStringLiteral("List"));
    TdmBaseRptFR* second = document(QStringLiteral("Załącznik"));
    TdmBaseRptFR* third = document(QStringLiteral("Wykaz"));
    // The master flag and the links have to be in place before the first preview, because Preview
    // decides by them between a container and a separate window.
    master->SetDocumentMaster(true);
    second->SetLinkedDocument(master);
    third->SetLinkedDocument(master);

    // a linked document previewed before its master gets a window of its own and keeps its link
    gPreviewTrace.clear();
    third->Preview(true);
    // No container is made here: the frame has no owner and gets the file path as its title, and
    // its own window has no caption, so "maximised" is followed by nothing.
    EXPECT_EQ(gPreviewTrace, (QStringList{QStringLiteral("frame in -"), QStringLiteral("title /dane/plik.sht"),
                                          QStringLiteral("maximised "), QStringLiteral("show 1")}));
    EXPECT_TRUE(third->IsLinked());

    gPreviewTrace.clear();
    // The master goes first, as it creates the container that the two linked documents then join.
    master->Preview(true);
    second->Preview(true);
    third->Preview(true);
    // Only the master's preview maximises the window; the other two just add a tab and show their
    // page. In a container the document name goes to the tab, and SetTitle is not called.
    EXPECT_EQ(gPreviewTrace,
              (QStringList{QStringLiteral("frame in /dane/plik.sht"), QStringLiteral("tab List in /dane/plik.sht"),
                           QStringLiteral("maximised /dane/plik.sht"), QStringLiteral("show 1"),
                           QStringLiteral("frame in /dane/plik.sht"), QStringLiteral("tab Załącznik in /dane/plik.sht"),
                           QStringLiteral("show 1"), QStringLiteral("frame in /dane/plik.sht"),
                           QStringLiteral("tab Wykaz in /dane/plik.sht"), QStringLiteral("show 1")}));
    ASSERT_EQ(factory->Containers.size(), 1u);
    EXPECT_EQ(factory->Containers[0]->Tabs,
              (QStringList{QStringLiteral("List"), QStringLiteral("Załącznik"), QStringLiteral("Wykaz")}));
    // The control the master returns is the shared container and not its own frame.
    EXPECT_EQ(master->GetPreviewControl(), factory->Containers[0].get());
    EXPECT_FALSE(second->IsLinked());   // the link is used once
}

} // namespace

namespace {

TEST_F(ReportModule, TheShippedAttachmentsTemplateShowsPageImagesOrTheirError)
{
    // Reads the template from the source tree, so the test fails if an edit to that file breaks
    // what is checked here.
    QFile shipped(QStringLiteral(CARV_SOURCE_DIR "/data/raporty/DokumZalacz.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Classes({{QStringLiteral("ltDokumZalacz"), QString(), QStringLiteral("Raporty\\DokumZalacz.xml")}});
    Template(QStringLiteral("Raporty/DokumZalacz.xml"), shipped.readAll());
    // A ratio of 2 to 3, unlike that of the printable area, so a stretched picture would be
    // noticed below.
    QImage page(20, 30, QImage::Format_RGB32);
    page.fill(Qt::blue);
    const QString png = FDir.Path() + QStringLiteral("/strona 1.png");
    ASSERT_TRUE(page.save(png));

    auto* m = new TdmReportDataSetFR();
    // FModules takes ownership at once, so the module is freed even when an assertion ends the
    // test early.
    FModules.emplace_back(m);
    m->SetSlowniki(FSlowniki.get());
    m->SetKind(QStringLiteral("ltDokumZalacz"));
    IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(QStringLiteral("TdmReportDataSetFR"));
    auto* dane = static_cast<TMemTable*>(data->GetItems(0));
    // The records below are filled by position, so the order of these definitions has to match the
    // order of values in AppendRecord.
    dane->FieldDefs().Add(QStringLiteral("ArkuszIndeks"), ftInteger);
    dane->FieldDefs().Add(QStringLiteral("Nazwa"), ftWideString, 80);
    dane->FieldDefs().Add(QStringLiteral("PlikNazwa"), ftWideString, 250);
    dane->FieldDefs().Add(QStringLiteral("PlikStronaNazwa"), ftWideString, 250);
    dane->FieldDefs().Add(QStringLiteral("Blad"), ftBoolean);
    dane->FieldDefs().Add(QStringLiteral("Wynik"), ftWideString, 250);
    dane->CreateDataSet();
    // two pages of one file, the same file listed again on another sheet, a
    // file that failed, the first file once more (its page numbers start
    // again, also in the report's second pass)
    for (const auto& [sheet, name, file, picture, error, text] :
         {std::tuple{0, "Świadectwo", "s.pdf", png, false, ""}, std::tuple{0, "Świadectwo", "s.pdf", png, false, ""},
          std::tuple{1, "Świadectwo", "s.pdf", png, false, ""}, std::tuple{1, "Waga", "w.pdf", QString(), true, "Plik uszkodzony"},
          std::tuple{0, "Świadectwo", "s.pdf", png, false, ""}})
        dane->AppendRecord({Variant(sheet), Variant(QString::fromUtf8(name)), Variant(QString::fromUtf8(file)),
                            picture.isEmpty() ? Variant() : Variant(picture), Variant(error),
                            *text ? Variant(QString::fromUtf8(text)) : Variant()});
    m->SetDataContainer(data);
    m->PrepareReport(true, false);

    // The page number goes up while sheet and file stay the same and starts again when either
    // changes: the first two rows give 1 and 2, the same file on sheet 1 starts at 1, and so does
    // its return to sheet 0 after the failed one.
    EXPECT_EQ(Texts(m), (QStringList{QStringLiteral("Świadectwo (strona 1)"), QStringLiteral("Świadectwo (strona 2)"),
                                     QStringLiteral("Świadectwo (strona 1)"), QStringLiteral("Waga (strona 1)|Plik uszkodzony"),
                                     QStringLiteral("Świadectwo (strona 1)")}));
    TfrxReport& r = m->frxReport().PreparedPages();
    ASSERT_EQ(r.PageCount(), 5);
    // Returns the first picture of a page, or null if there is none, as on the page of the file
    // that failed.
    auto picture = [](TfrxReportPage& p) -> TfrxPictureView* {
        for (const auto& v : p.Objects)
            if (auto* pic = dynamic_cast<TfrxPictureView*>(v.get()))
                return pic;
        return nullptr;
    };
    TfrxPictureView* shown = picture(*r.Pages[0]);
    ASSERT_NE(shown, nullptr);
    // The loaded picture keeps its 20 by 30 pixels; only the view around it is enlarged.
    EXPECT_EQ(shown->Picture.size(), QSize(20, 30));
    // the page fills the printable height with its proportions, centred across
    EXPECT_NEAR(shown->Width / shown->Height, 20.0 / 30.0, 1e-9);
    // At this height the ratio gives a width of about 677, which leaves some 20 pixels on each
    // side of the 718 that can be printed.
    EXPECT_NEAR(shown->Height, 1016, 0.5);
    // The page is 210 mm wide with margins of 10 mm on both sides, which leaves 190 mm, converted
    // to pixels at 96 per inch.
    const double left = 10 * 96 / 25.4, printable = 190 * 96 / 25.4;
    // The gap to the left of the picture has to equal the gap to its right, within one pixel.
    EXPECT_NEAR(shown->AbsLeft - left, printable - (shown->AbsLeft - left + shown->Width), 1.0);
    // The failed row has no picture file, so its page carries the error text alone.
    EXPECT_EQ(picture(*r.Pages[3]), nullptr);
}

} // namespace
