// The attachment process inside a report module's PrepareReport: a missing
// interpreter library ends the preparation with the factory's error.

#include "GswTestSupport.h"

#include "printprog/reports/ReportModuleFixtures.h"
#include "printprog/reports/attachments/uDocumentAttachments.h"

#include <QTemporaryDir>

namespace {

// Attachments are shown but not opened with their program, which leaves the conversion as the only
// work on the PDF.
class TReadOptionsOn : public TInterfacedObject, public IQDDocumentAttachmentsReadOptions {
    HB_CLASS(TReadOptionsOn, TInterfacedObject)
public:
    bool ShowAttachments() override { return true; }
    bool ShowAttachmentsWithShell() override { return false; }
};

class AttachmentsReport : public rptest::TModuleFolder {
protected:
    void SetUp() override
    {
        EnsureGswTestApp();
        rptest::TModuleFolder::SetUp();
        GlobalContainer().RegisterFactory<IQDDocumentAttachmentsReadOptions>([] {
            return IPtr<IQDDocumentAttachmentsReadOptions>(new TReadOptionsOn);
        }).AsSingleton();
        // Transient, so each resolution gets a new process; the read options it takes are the
        // singleton registered above.
        GlobalContainer().RegisterFactory<IDocumentDataAttachmentsProcess>([] {
            IPtr<IQDDocumentAttachmentsReadOptions> read = ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>();
            // The converter factory is given null PDF options; the three pages expected below are
            // made without any settings.
            auto* p = new TDocumentAttachmentsPdfReadProcess(
                [] { return IPtr<IPdfConverterFactory>(new TQDPdfConverterFactory(nullptr)); }, read);
            p->SetTimeOut(60000);
            return IPtr<IDocumentDataAttachmentsProcess>(p);
        }).AsTransient();
    }
    void TearDown() override
    {
        rptest::TModuleFolder::TearDown();
        // The test ends with a library name that cannot be loaded. Finalizing and putting the
        // usual name back lets later tests load the real library.
        TGhostScriptApiDynamic::Provider().Finalize();
        TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libgs.so.10"));
    }
};

TEST_F(AttachmentsReport, WithoutTheLibraryTheReportIsNotPrepared)
{
    Classes({{QStringLiteral("ltLp"), QString(), QStringLiteral("Raporty\\R.xml")}});
    // The class names its template with a Windows separator while the file is written with a
    // slash; both mean the same template.
    Template(QStringLiteral("Raporty/R.xml"), rptest::OneMemo(QStringLiteral("[Dane.Tekst]")));
    QTemporaryDir docs;
    ASSERT_TRUE(QFile::copy(GswFixture("skan.PDF"), docs.path() + QStringLiteral("/skan.PDF")));
    TdmBaseRptFR* m = Module(QStringLiteral("ltLp"), {QStringLiteral("list")}, docs.path() + QStringLiteral("/doc.sht"));
    // The name is relative and is looked up beside the module's document, so the scan was copied
    // into that folder first.
    m->GetDocumentAttachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);

    // with the library the report is built and the scan converted
    m->PrepareReport(true, false);
    EXPECT_EQ(m->frxReport().PreparedPages().PageCount(), 1);
    EXPECT_EQ(m->GetDocumentAttachments()->GetItems(0)->GetPageFileNames().size(), 3);

    // The first preparation has loaded the library, so it is finalized before the name changes;
    // the next preparation then has to load under the new name.
    TGhostScriptApiDynamic::Provider().Finalize();
    TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libgs-brak.so.0"));
    try {
        m->PrepareReport(true, false);
        FAIL() << "prepared without the library";
    } catch (const Exception& e) {
        // The factory's message must reach the caller of PrepareReport unchanged.
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to load library: libgs-brak.so.0"));
    }
}

} // namespace
