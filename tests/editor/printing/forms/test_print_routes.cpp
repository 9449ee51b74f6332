// The print base's routes to Pressdeck beyond the graphical print: sending
// the workbook by mail with the appearance dialog's choices (kept for the
// next time), the graphical preview with its information box, and the
// workbook saved before it is printed when the command line asks for it.

#include "PrnFixture.h"

#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/app/pressdeck/HbPressdeckIntf.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "framework/HbProcessDataFileName.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace tv;

// The fakes below write what they are asked to do into one shared record, and the tests read it
// after driving the window. Events keeps the order of calls, which shows that the database goes
// offline before Pressdeck is called and comes back online after it. The other fields hold the
// arguments of the mail or preview call. The fixture replaces the record before each test, so
// nothing carries over.
struct TSeen {
    QStringList Events;
    QString MailFile, MailName, MailTitle, MailAddress;
    bool Graphic = false, Data = false;
    QString PreviewFile, PreviewTitle;
    // Stays -1 when no preview ran, which no real count of views can be.
    int ViewsDuringPreview = -1;
};

// Counts the views on the desktop, 0 when there is none. The callback answers false for each view,
// so the search never stops at a match and passes over them all.
int DesktopViews()
{
    int n = 0;
    if (DeskTop)
        DeskTop->FirstThat([&n](TView*) {
            ++n;
            return false;
        });
    return n;
}
TSeen gSeen;

// A database that does nothing except note when it is taken offline and online.
class TOffLine : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TOffLine, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the work at once, so code that wraps its steps in a transaction still has them done.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    TDataSet* GetDataSetCopy(const QString&) override { return nullptr; }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override { gSeen.Events << "offline"; }
    void OnLine() override { gSeen.Events << "online"; }
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
};

// Starts no program: each request returns 0 at once, and the modal preview of one document, the
// print and the mail leave an event.
class TPressdeck : public TInterfacedObject, public virtual IPressdeck {
    HB_CLASS(TPressdeck, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IPressdeckDocPreviewData> CreateDocPreviewData(const QString& f, const QString& t) override
    {
        // The file name is kept here because the modal preview below checks it without reading its
        // own argument. A preview started without this call would find an empty name and log
        // "preview 0".
        gSeen.PreviewFile = f;
        gSeen.PreviewTitle = t;
        return IPtr<IPressdeckDocPreviewData>(new TPressdeckDocPreviewData);
    }
    IPtr<IPressdeckDocListPreviewData> CreateDocListPreviewData() override { return nullptr; }
    uint32_t DocumentEditNew(const QString&, bool) override { return 0; }
    uint32_t DocumentPreview(const IPtr<IPressdeckDocListPreviewData>&, bool) override { return 0; }
    uint32_t DocumentPreview(const IPtr<IPressdeckDocPreviewData>&, bool) override { return 0; }
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocListPreviewData>&) override { return 0; }
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocPreviewData>&) override
    {
        // The file is looked for during the call, since it may be gone when the test reads the
        // record. The bool is written as a number: "preview 1" means the file was there.
        gSeen.Events << QStringLiteral("preview %1").arg(QFileInfo::exists(gSeen.PreviewFile));
        // the box telling the user to close Pressdeck stands while it runs
        gSeen.ViewsDuringPreview = DesktopViews();
        return 0;
    }
    uint32_t DocumentPrint(const IPtr<IHbProcessDataFileName>&) override { gSeen.Events << "print"; return 0; }
    uint32_t DocumentsEdit(const QStringList&, bool) override { return 0; }
    uint32_t DocumentSendByMail(const IPtr<IPressdeckDocSendByMailData>& d) override
    {
        // As with the preview, 1 means the file existed at the moment of sending.
        gSeen.Events << QStringLiteral("mail %1").arg(QFileInfo::exists(d->GetFileName()));
        gSeen.MailFile = d->GetFileName();
        gSeen.MailName = d->GetDocumentName();
        gSeen.MailTitle = d->GetTitle();
        gSeen.MailAddress = d->GetReceiverAddress();
        gSeen.Graphic = d->GetAttachGraphic();
        gSeen.Data = d->GetAttachData();
        return 0;
    }
    uint32_t DocumentsExportToPDFModal(const IPtr<IPressdeckDocListPreviewData>&, const QString&) override { return 0; }
    QString GetExecName() override { return QString(); }
    void SetExecName(const QString&) override {}
    void PreviewModalSkipWaiting() override {}
    bool SendQuitRequest() override { return false; }
    void SetELPCredentials(const QString&, const QString&) override {}
    void SetHostId(const QString&) override {}
};

// Answers false or empty to everything except the save switch, a public field that a test can turn
// off between two prints.
class TCommandLine : public TInterfacedObject, public virtual IRvAppCommandLineParams {
    HB_CLASS(TCommandLine, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool SaveOnPrint = true;
    bool GetModeAdmin() override { return false; }
    QStringList GetOpenFileNames() override { return {}; }
    QString GetOpenFileNamesList() override { return {}; }
    QString GetPrintParamsFile() override { return {}; }
    bool GetPrintParamsFileExclude() override { return false; }
    bool GetPrintParamsOnlyFromDsk() override { return false; }
    QString GetProfileName() override { return {}; }
    bool GetSaveOnPrint() override { return SaveOnPrint; }
    QString GetTempDirSuffix() override { return {}; }
    bool HasNonSwitchParams() override { return false; }
    bool ParamIsFileList(const QString&) override { return false; }
    bool ParamIsFileName(const QString&) override { return false; }
};

class PrnRoutes : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // Clears what an earlier test recorded, as gSeen outlives the fixture.
        gSeen = TSeen();
        GlobalContainer().RegisterInstance<IDane>(IPtr<IDane>(new TOffLine));
        GlobalContainer().RegisterInstance<IPressdeck>(IPtr<IPressdeck>(new TPressdeck));
        GlobalContainer().RegisterType<IDocumentsListSave, TDocumentsToXmlWriter>();
    }
};

TEST_F(PrnRoutes, MailSendsTheWorkbookWithTheChosenAttachmentsAndKeepsTheChoice)
{
    TPrnTestowy* w = OpenPrn();
    Set(gNadawca, 1, QStringLiteral("Nadawca A"));
    QTemporaryDir dir;
    // The name is only set and no file is written under it. The mail takes its document name from
    // it, "Lp0042", while the file sent is a separate prngraph.sht.
    w->SetFileName(dir.filePath(QStringLiteral("Lp0042.sht")));
    int asked = 0;
    // Replaces the dialog: the references carry the choice back and cmOK confirms it. Options 3,
    // binary 11, must switch on both attachments, and the spaces around the address and title must
    // be gone when Pressdeck gets them.
    w->WysylkaDialog = [&asked](uint16_t& opcje, QString& adresat, QString& tytul) {
        ++asked;
        opcje = 3;
        adresat = QStringLiteral("  biuro@spedycja.example  ");
        tytul = QStringLiteral(" Listy na dziś ");
        return uint32_t(cmOK);
    };
    TEvent e{};
    e.What = evCommand;
    e.Command = cmWyslijMailem;
    w->HandleEvent(e);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gSeen.Events, QStringList({"offline", "mail 1", "online"})) << "the workbook file is there for Pressdeck";
    EXPECT_EQ(QFileInfo(gSeen.MailFile).fileName(), QStringLiteral("prngraph.sht"));
    EXPECT_EQ(gSeen.MailName, QStringLiteral("Lp0042"));
    EXPECT_EQ(gSeen.MailAddress, QStringLiteral("biuro@spedycja.example"));
    EXPECT_EQ(gSeen.MailTitle, QStringLiteral("Listy na dziś"));
    EXPECT_TRUE(gSeen.Graphic);
    EXPECT_TRUE(gSeen.Data);

    // the next dialog starts from the choice kept in the settings
    uint16_t seenOptions = 0;
    QString seenAddress;
    // Notes what the dialog is offered before anything changes it, then cancels.
    w->WysylkaDialog = [&](uint16_t& opcje, QString& adresat, QString&) {
        seenOptions = opcje;
        seenAddress = adresat;
        return uint32_t(cmCancel);
    };
    // Without this the events of the first sending would still be listed and the check for an
    // empty list would fail.
    gSeen.Events.clear();
    w->WyslijMailem(true);
    EXPECT_EQ(seenOptions, 3);
    EXPECT_EQ(seenAddress.trimmed(), QStringLiteral("biuro@spedycja.example"));
    EXPECT_TRUE(gSeen.Events.isEmpty()) << "a cancelled dialog sends nothing";
}

TEST_F(PrnRoutes, ThePreviewRunsInPressdeckWhileTheInformationBoxStands)
{
    TPrnTestowy* w = OpenPrn();
    Set(gNadawca, 1, QStringLiteral("Nadawca A"));
    QTemporaryDir dir;
    w->SetFileName(dir.filePath(QStringLiteral("Lp0042.sht")));
    // Taken before the command, so the test needs no fixed number of views: one more during the
    // preview, the same number again after it.
    const int views = DesktopViews();
    TEvent e{};
    e.What = evCommand;
    e.Command = cmPodgladGraficzny;
    w->HandleEvent(e);
    EXPECT_EQ(gSeen.Events, QStringList({"offline", "preview 1", "online"}));
    EXPECT_EQ(QFileInfo(gSeen.PreviewFile).fileName(), QStringLiteral("prngraph.sht"));
    // The preview title is the whole file name with its folder, unlike the mail's document name,
    // which is the bare "Lp0042".
    EXPECT_EQ(gSeen.PreviewTitle, w->GetFileName());
    EXPECT_EQ(gSeen.ViewsDuringPreview, views + 1) << "the user is told to close Pressdeck";
    EXPECT_EQ(DesktopViews(), views) << "and the box is gone afterwards";
}

TEST_F(PrnRoutes, WithSaveOnPrintTheWorkbookIsSavedBeforeAGraphicalPrint)
{
    // The test keeps its own pointer to the registered object, so changing SaveOnPrint later also
    // changes what the window reads.
    IPtr<TCommandLine> cmd(new TCommandLine);
    GlobalContainer().RegisterInstance<IRvAppCommandLineParams>(IPtr<IRvAppCommandLineParams>(cmd.get()));
    TPrnTestowy* w = OpenPrn();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("druk.sht"));
    // The file is written before the sender changes, so the new text can be in it only if the
    // print saved the workbook.
    w->WriteFile(file);
    w->SetFileName(file);
    Set(gNadawca, 1, QStringLiteral("Nadawca po zmianie"));
    w->DrukujGraficznie(true);
    EXPECT_EQ(gSeen.Events, QStringList({"offline", "print", "online"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Nadawca po zmianie"))) << "saved first";
    EXPECT_FALSE(w->Documents()->Changed());

    // without the switch nothing is saved
    cmd->SaveOnPrint = false;
    // A text not used before, because the file still holds the one saved by the first print.
    Set(gNadawca, 1, QStringLiteral("Jeszcze inny"));
    w->DrukujGraficznie(true);
    // The first readAll left the file at its end. Without reopening, the next read would return
    // nothing and the check below would pass whatever had been saved.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Jeszcze inny")));
}

}  // namespace
