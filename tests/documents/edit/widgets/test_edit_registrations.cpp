// The document editors' services as the print program registers them:
// which object each interface gives, which are one per run, and the
// weighbridge reader chosen by the import options.

#include "documents/contract/uQDWeightDataImportOptions.h"
#include "documents/edit/uDocumentEdit.Processes.h"
#include "documents/edit/uDocumentEditVM.Objects.h"
#include "documents/edit/widgets/uDocumentEdit.Registrations.h"
#include "documents/edit/widgets/uDocumentUI.SelectDocType.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.Wizard.h"
#include "framework/HbRailUtils.Intf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Options whose weighbridge id a test can change after registration, so a resolve has to read the
// current value and not one taken when the services were registered.
class TImportOptions : public TInterfacedObject, public virtual IQDWeightDataImportOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Id;
    QString ConnectionString() override { return QString(); }
    QString WeightSystemId() override { return Id; }
};

class TNewOptions : public TInterfacedObject, public virtual IQDDocumentNewOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString DocumentTypeId() override { return QStringLiteral("ltELPDocCountry"); }
    bool DocumentTypeLastAsDefault() override { return false; }
    bool DocumentTypeShowSelect() override { return true; }
};

// A reader that does nothing: the test compares only which object it gets.
class TReader : public TInterfacedObject, public virtual IWeightDataReadProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TWeightImportData*) override {}
    void ProgressAdd(const IPtr<IHbProgress>&) override {}
};

class EditRegistrations : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterHbRvDataSections(c);
        c.RegisterType<IQDDocumentNewOptions, TNewOptions>();
        c.RegisterType<IHbBooleanResultViewFactory, THbBooleanResultConfirmViewFactory>();
        // The concrete pointer is kept so that tests can set Id on the very object the container
        // hands out. The second IPtr is made from the raw pointer, which works because the
        // reference count belongs to the object.
        FOptions = IPtr<TImportOptions>(new TImportOptions);
        c.RegisterInstance<IQDWeightDataImportOptions>(IPtr<IQDWeightDataImportOptions>(FOptions.get()));
        RegisterDocumentEditServices(c);
    }
    TContainer c;
    IPtr<TImportOptions> FOptions;
};

} // namespace

TEST_F(EditRegistrations, SelectorsByInterfaceAndByName)
{
    IPtr<IQDDocumentEditIdSelector> plain = c.Resolve<IQDDocumentEditIdSelector>();
    IPtr<IQDDocumentEditIdSelectorAction> action = c.Resolve<IQDDocumentEditIdSelectorAction>();
    EXPECT_NE(dynamic_cast<TQDDocumentEditIdSelector*>(plain.get()), nullptr) << "the option-driven one";
    // The same interface gives a different class under this name, so the plain and the named
    // registration have to stay apart. The action interface leads to the dialog without a name.
    IPtr<IQDDocumentEditIdSelector> named = c.Resolve<IQDDocumentEditIdSelector>(DOCUMENT_TYPE_SELECT_FROM_VIEW);
    EXPECT_NE(dynamic_cast<TQDDocumentEditIdSelectorView*>(named.get()), nullptr) << "the dialog";
    EXPECT_NE(dynamic_cast<TQDDocumentEditIdSelectorView*>(action.get()), nullptr);
}

TEST_F(EditRegistrations, LifetimesOfTheProcessesAndRegistries)
{
    // Both temporaries live until the end of the full expression, so neither address can be freed
    // and reused before the comparison. Equal pointers therefore mean one shared object, and
    // different ones, as for the paste process below, a new object per resolve.
    EXPECT_EQ(c.Resolve<IDocumentWagonsSealsGenerateProcess>().get(), c.Resolve<IDocumentWagonsSealsGenerateProcess>().get());
    EXPECT_EQ(c.Resolve<IDocumentWagonsSealsClearProcess>().get(), c.Resolve<IDocumentWagonsSealsClearProcess>().get());
    EXPECT_NE(c.Resolve<IDocumentDataPasteProcess>().get(), c.Resolve<IDocumentDataPasteProcess>().get());
    EXPECT_EQ(c.Resolve<IDocumentsEditableRegistry>().get(), c.Resolve<IDocumentsEditableRegistry>().get());
    EXPECT_EQ(c.Resolve<IQDDocumentEditLastId>().get(), c.Resolve<IQDDocumentEditLastId>().get());
    // These four checks ask only that the service can be built with what it depends on; they say
    // nothing about its lifetime.
    EXPECT_NE(c.Resolve<IDocumentPrintDataFactory>().get(), nullptr);
    EXPECT_NE(c.Resolve<IDocumentDataCopyProcess>().get(), nullptr);
    EXPECT_NE(c.Resolve<IDocumentCopyItemsDownProcess>().get(), nullptr);
    EXPECT_NE(c.Resolve<IHbWagonMassCorrector>().get(), nullptr);
    EXPECT_EQ(c.Resolve<IQDDocumentEditKeyboardFactory>().get(), c.Resolve<IQDDocumentEditKeyboardFactory>().get());
    IPtr<IToolTipManager> tips = c.Resolve<IToolTipManager>();
    // The default hide time comes from the registration: a TToolTipManager made directly starts
    // without one, and its balloon stays up.
    EXPECT_EQ(tips->DefaultHideTime(), 4000);
    IPtr<IDocumentDataPasteProcess> paste = c.Resolve<IDocumentDataPasteProcess>();
    auto* group = dynamic_cast<TDocumentDataPasteProcessGroup*>(paste.get());
    ASSERT_NE(group, nullptr);
    // The count is asserted because the three items are read by index below. Their order is part
    // of the check too: the document's own data first, then the two processes that paste from
    // text.
    ASSERT_EQ(group->Count(), 3);
    EXPECT_NE(dynamic_cast<TDocumentDataPasteProcess*>(group->Items()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<TControlPasteFromTextProcess*>(group->Items()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<TDocumentDataPasteFromTextProcess*>(group->Items()[2].get()), nullptr);
}

TEST_F(EditRegistrations, TheWeighbridgeReaderIsTheOneTheOptionsName)
{
    IPtr<TReader> schenck(new TReader);
    c.RegisterInstance<IWeightDataReadProcess>(IPtr<IWeightDataReadProcess>(schenck.get()), QStringLiteral("WS_SCHENCK"));
    FOptions->Id = QStringLiteral("WS_SCHENCK");
    // Resolved without a name, yet it gives the reader registered as WS_SCHENCK, because the
    // options hold that id.
    EXPECT_EQ(c.Resolve<IWeightDataReadProcess>().get(), schenck.get());
    IPtr<IWeightDataImportVM> import = c.Resolve<IWeightDataImportVM>();
    EXPECT_NE(import, nullptr) << "made over the reader the options name";
    // The wizard needs an application, which another test of the same run may already have made.
    // argc and argv are static because QApplication refers to them for as long as it lives.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_documents_edit_widgets";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    QString shown;
    // Armed before Execute, which does not return while the wizard is open: the wizard's own event
    // loop fires the timer, which notes the title and rejects the dialog. Rejecting is what makes
    // Execute throw EAbort.
    QTimer::singleShot(50, [&shown] {
        if (auto* w = qobject_cast<TfWeightDataImportWizard*>(QApplication::activeModalWidget())) {
            shown = w->windowTitle();
            w->reject();
        }
    });
    EXPECT_THROW(c.Resolve<IWeightDataImportViewProcess>()->Execute(import), EAbort) << "closed without import";
    EXPECT_EQ(shown, SWeightImportWizardCaption) << "the view process shows the wizard";
    FOptions->Id = QStringLiteral("WS_NONE");
    EXPECT_THROW(c.Resolve<IWeightDataReadProcess>(), EResolveException);
    // An empty id fails like an unknown one; it does not fall back on the reader that is
    // registered.
    FOptions->Id.clear();
    EXPECT_THROW(c.Resolve<IWeightDataReadProcess>(), EResolveException);
}

TEST_F(EditRegistrations, AWorkbookTakesItsServicesFromTheContainer)
{
    struct TQuestion : TInterfacedObject, virtual IHbBooleanResultView {
        HB_INTERFACED_OBJECT_METHODS
        bool Execute() override { return false; }
    };
    IPtr<IHbBooleanResultView> q(new TQuestion);
    c.RegisterInstance<IHbBooleanResultView>(q, QStringLiteral("QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE"));
    TDocumentWorkbookServices s = DocumentWorkbookServices(c);
    EXPECT_EQ(s.DataClearDocumentConfirmation().get(), q.get());
    // A missing optional service comes back empty here, unlike the weighbridge reader, whose
    // resolve throws.
    EXPECT_EQ(s.SaveWarningFactory(), nullptr) << "not registered: empty";
    EXPECT_NE(s.DataPasteProcess(), nullptr);
    EXPECT_NE(s.PrintDataProcessFactory(), nullptr);
}
