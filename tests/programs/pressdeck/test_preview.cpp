// The main window opens a workbook through the real loaders and report
// modules: the file's documents are tabs of one preview container, itself a
// document tab; opening the file again brings that tab forward, and closing
// it frees the documents with their frames.

#include "PressdeckTestSupport.h"
#include "printprog/shell/tools/QdLoadStandIns.h"

#include "platform/di/Container.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uQdFactories.h"
#include <QTabWidget>

namespace {

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        for (const char* name : {"HB_APPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            savedEnv.append({name, qgetenv(name)});
        // the dictionaries and templates beside the built program
        qputenv("HB_APPDIR", CARV_BINARY_DIR "/programs/pressdeck");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.Path("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.Path("data")));
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        // workbooks are told apart by the small recogniser (the e-note intake is not linked here)
        GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
        GlobalContainer().RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"})));
        module = std::make_unique<TDMMain>();
        form = new TFMainForm(QString());
    }
    void TearDown() override
    {
        delete form;
        module.reset();
        GlobalContainer().Clear();
        for (const auto& [name, value] : savedEnv)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    TPressdeckFolders folders;
    QList<std::pair<const char*, QByteArray>> savedEnv;
    std::unique_ptr<TDMMain> module;
    TFMainForm* form = nullptr;
};

TEST_F(Preview, AWorkbookOpensAsOneTabWithATabPerDocument)
{
    const QString lp = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht");
    form->FileOpenCheck(lp, omEdit);
    ASSERT_EQ(form->Tabs()->count(), 1);
    auto* container = qobject_cast<TfPreviewContainer*>(form->Tabs()->widget(0));
    ASSERT_NE(container, nullptr) << form->Tabs()->widget(0)->metaObject()->className();
    ASSERT_EQ(container->pcPages->count(), 2);
    EXPECT_EQ(container->pcPages->tabText(0), QStringLiteral("List"));
    EXPECT_EQ(container->pcPages->tabText(1), QStringLiteral("Dokumenty załączone"));
    auto* frame = qobject_cast<TfPreviewFr*>(container->pcPages->widget(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->GetPageCount(), 1) << "the note's copies";
    EXPECT_EQ(container->GetFileName(), lp);
    EXPECT_EQ(form->LastFileNames()->GetFileList().value(0), lp);

    // the same file again: its tab comes forward, nothing is loaded again
    form->FileOpenCheck(lp, omEdit);
    EXPECT_EQ(form->Tabs()->count(), 1);

    // closing the tab frees the frames and the documents they show
    QPointer<QWidget> watched(frame);
    emit form->Tabs()->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(form->Tabs()->count(), 0);
}

} // namespace
