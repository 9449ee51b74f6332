// The options dialog: what it shows, what it stores, and the save dialog.

#include "PdfTestSupport.h"
#include "documents/reports/HbFrxExportPDFDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace pdftest;

namespace {

// Each test gets a new fixture, so it starts with its own three-page report and a filter tied to
// it. FApp is declared first and so destroyed last, after the report and the filter.
class PdfDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            // The platform plugin is chosen when the application object is built, so the variable
            // must be set before that; offscreen needs no display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            FApp = std::make_unique<QApplication>(argc, argv);
        }
        // Widgets need a QApplication. If a plain QCoreApplication is already there, no second
        // application object can be made, so the test is skipped.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "another application object exists";
        FReport.Name = QStringLiteral("Wykaz");
        // The name proposed to the save dialog is derived from this one: wykaz.fr3 becomes
        // wykaz.pdf, without the folder.
        FReport.FileName = QStringLiteral("/szablony/wykaz.fr3");
        FReport.PreviewOutlineVisible = true;
        for (int i = 0; i < 3; ++i)
            AddMemo(*FReport.AddPage(TfrxReportPage::A4()), 40, 40, 200, 20, QStringLiteral("Strona %1").arg(i + 1));
        FFilter.Report = &FReport;
        FixIdentity(FFilter);
    }

    std::unique_ptr<QApplication> FApp;
    TfrxReport FReport;
    THbfrxPDFExport FFilter;
};

} // namespace

TEST_F(PdfDialog, ShowsPropertiesAndStoresTheAnswers)
{
    FFilter.PageNumbers = QStringLiteral("1,3");
    FFilter.SetProtectionFlags((1 << ePrint) | (1 << eAnnot));
    FFilter.HideMenubar = true;
    QString proposed;
    FFilter.SaveDialog = [&](const QString&, const QString& name) {
        proposed = name;
        return QStringLiteral("/tmp/wynik.pdf");
    };
    // The hook receives the filled dialog in place of a user. Its checks see what ShowModal loaded
    // from the filter, the setters then change the widgets, and mrOk makes ShowModal store them
    // back.
    FFilter.DialogExec = [](THbfrxPDFExportDialog& d) {
        EXPECT_EQ(d.TitleE->text(), QStringLiteral("Wykaz"));
        EXPECT_EQ(d.QualityE->text(), QStringLiteral("95"));
        EXPECT_TRUE(d.PageNumbersRB->isChecked());
        EXPECT_EQ(d.PageNumbersE->text(), QStringLiteral("1,3"));
        EXPECT_TRUE(d.PrintCB->isChecked());
        EXPECT_FALSE(d.ModifyCB->isChecked());
        EXPECT_TRUE(d.AnnotCB->isChecked());
        EXPECT_TRUE(d.HideMenubarCB->isChecked());
        EXPECT_TRUE(d.OutlineCB->isEnabled());
        EXPECT_TRUE(d.EmbeddedCB->isChecked());
        // The user's answers.
        d.UserPasswordE->setText(QStringLiteral("hasło"));
        d.CopyCB->setChecked(true);
        d.PrintCB->setChecked(false);
        // Choosing the current page also drops the list 1,3, so PageNumbers ends up empty.
        d.CurPageRB->setChecked(true);
        d.QualityE->setText(QStringLiteral("80"));
        d.AuthorE->setText(QStringLiteral("Dyspozytor"));
        d.FitWindowCB->setChecked(true);
        return mrOk;
    };
    ASSERT_EQ(FFilter.ShowModal(), mrOk);
    EXPECT_EQ(proposed, QStringLiteral("wykaz.pdf"));
    EXPECT_EQ(FFilter.FileName, QStringLiteral("/tmp/wynik.pdf"));
    EXPECT_EQ(FFilter.UserPassword, QStringLiteral("hasło"));
    // Print and annotate were set at first; the answers took print away, added copy and left
    // annotate alone.
    EXPECT_EQ(FFilter.ProtectionFlags(), (1 << eCopy) | (1 << eAnnot));
    EXPECT_TRUE(FFilter.CurPage);
    EXPECT_TRUE(FFilter.PageNumbers.isEmpty());
    EXPECT_EQ(FFilter.Quality, 80);
    EXPECT_EQ(FFilter.Author, QStringLiteral("Dyspozytor"));
    EXPECT_TRUE(FFilter.FitWindow);
    EXPECT_TRUE(FFilter.Outline);
}

TEST_F(PdfDialog, CancelledDialogOrSaveDialogCancelsTheExport)
{
    FFilter.DialogExec = [](THbfrxPDFExportDialog&) { return mrCancel; };
    EXPECT_EQ(FFilter.ShowModal(), mrCancel);
    FFilter.DialogExec = [](THbfrxPDFExportDialog&) { return mrOk; };
    // An empty name stands for a cancelled save dialog, and ShowModal returns mrCancel even though
    // the options were accepted.
    FFilter.SaveDialog = [](const QString&, const QString&) { return QString(); };
    EXPECT_EQ(FFilter.ShowModal(), mrCancel);
}

TEST_F(PdfDialog, QualityOutsideOneToHundredRaisesAndKeepsTheValue)
{
    FFilter.Quality = 50;
    for (const char* bad : {"dużo", "0", "101", "-5"}) {
        FFilter.DialogExec = [&](THbfrxPDFExportDialog& d) {
            // Seeing 50 again in each round shows that the text refused in the round before never
            // reached Quality.
            EXPECT_EQ(d.QualityE->text(), QStringLiteral("50"));
            d.QualityE->setText(QString::fromUtf8(bad));
            return mrOk;
        };
        EXPECT_THROW(FFilter.ShowModal(), EConvertError) << bad;
        EXPECT_EQ(FFilter.Quality, 50) << bad;
    }
}

TEST_F(PdfDialog, SlaveExportHidesOpenAfterExportAndSkipsTheSaveDialog)
{
    FFilter.SlaveExport = true;
    // Set to true so that the false at the end proves that ShowModal cleared it.
    FFilter.OpenAfterExport = true;
    FReport.PreviewOutlineVisible = false;
    bool saveAsked = false;
    FFilter.SaveDialog = [&](const QString&, const QString&) {
        saveAsked = true;
        return QString();
    };
    FFilter.DialogExec = [](THbfrxPDFExportDialog& d) {
        // isHidden() tells whether the box itself was hidden; isVisible() would be false for any
        // widget of a dialog that is not on screen.
        EXPECT_TRUE(d.OpenCB->isHidden());
        EXPECT_FALSE(d.OutlineCB->isEnabled());
        return mrOk;
    };
    EXPECT_EQ(FFilter.ShowModal(), mrOk);
    EXPECT_FALSE(saveAsked);
    EXPECT_FALSE(FFilter.OpenAfterExport);
}

TEST_F(PdfDialog, PageEditTakesDigitsCommasAndDashesAndSelectsPages)
{
    THbfrxPDFExportDialog d;
    // Of the eight characters x, ; and a are dropped and the other five stay in order.
    for (QChar c : QStringLiteral("1,3-5x;a"))
        d.PageNumbersE->insert(QString(c));   // as if typed one by one
    EXPECT_EQ(d.PageNumbersE->text(), QStringLiteral("1,3-5"));
    EXPECT_TRUE(d.PageNumbersRB->isChecked());
}

TEST_F(PdfDialog, StreamOutputNeedsNoDialogAndCurrentPageExportsOnePage)
{
    TMemoryStream ms;
    FFilter.Stream = &ms;
    FFilter.DialogExec = [](THbfrxPDFExportDialog&) -> TModalResult { ADD_FAILURE() << "no dialog for a stream"; return mrCancel; };
    EXPECT_EQ(FFilter.ShowModal(), mrOk);
    EXPECT_EQ(FFilter.Title, QStringLiteral("Wykaz"));

    QTemporaryDir dir;
    THbfrxPDFExport f;
    FixIdentity(f);
    f.ShowDialog = true;
    f.CurPageIndex = 1;
    f.DialogExec = [](THbfrxPDFExportDialog& d) {
        d.CurPageRB->setChecked(true);
        return mrOk;
    };
    const QString target = dir.filePath(QStringLiteral("jedna.pdf"));
    f.SaveDialog = [&](const QString&, const QString&) { return target; };
    ASSERT_TRUE(frxExport(FReport, f));
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray pdf = out.readAll();
    // The report has three pages, so a count of 1 shows that the choice made in the dialog reached
    // the page tree.
    EXPECT_TRUE(pdf.contains("/Count 1\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}
