// The mail dialog "Wyślij e-mailem...", offscreen: the recipient checks, the
// page marks by option and menu, the list of marked pages, and the values
// the form store keeps for the next time.
#include "PreviewTestSupport.h"
#include "framework/HbExcept.h"
#include "printprog/reports/preview/uSend.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the check boxes themselves, row i standing for page i + 1, and returns the pages in
// ascending order. SelectedLettersList gives the same marks from the last page to the first, so
// the two lists are not interchangeable in an expectation.
QList<int> Marked(const TFSend& d)
{
    QList<int> pages;
    for (int i = 0; i < d.CLLetters->count(); ++i)
        if (d.CLLetters->item(i)->checkState() == Qt::Checked)
            pages << i + 1;
    return pages;
}

// Names the pages "1" to "APages" and sets the current page, which counts from 1: with ACurrent 3
// the "current page" option marks page 3. The tests call it before show() and look at the list
// rows only afterwards.
void Fill(TFSend& d, int APages, int ACurrent)
{
    for (int i = 1; i <= APages; ++i)
        d.FPages << QString::number(i);
    d.FCurrent = ACurrent;
}

} // namespace

TEST(MailDialog, TextsOfTheForm)
{
    EnsurePreviewApp();
    TFSend d;
    EXPECT_EQ(d.windowTitle(), "Wyślij e-mailem...");
    EXPECT_EQ(d.RBAll->text(), "Ws&zystkie");
    EXPECT_EQ(d.RBCurrent->text(), "&Bieżący");
    EXPECT_EQ(d.RBSelected->text(), "Wy&brane");
    EXPECT_TRUE(d.RBAll->isChecked());
    EXPECT_EQ(d.leOdbiorca->toolTip(), "Adres e-mail odbiorcy wiadomości e-mail.");
    EXPECT_EQ(d.BOk->text(), "&OK");
    EXPECT_TRUE(d.BOk->isDefault());
    EXPECT_EQ(d.BCancel->text(), "&Anuluj");
    EXPECT_EQ(d.BHelp->text(), "Po&moc");
    // A separator is recorded as "-" so that it keeps its place in the list. The positions matter:
    // the marking test triggers the actions by index, 0 and 1 before the separator and 3 after it.
    QStringList menu;
    for (QAction* a : d.PMMenu->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, QStringList({"&Zaznacz wszystkie", "&Odznacz wszystkie", "-", "Zaznacz &bieżący"}));
    // A format is an identifier, a label and an extension. The combo box shows the label, while
    // the dialog takes and returns the identifier; both directions are tried, each with a
    // different format.
    d.SetFormats({{"fePDF", "Dokument PDF", ".pdf"}, {"fePNG", "Obraz PNG", ".png"}});
    d.SetAttachmentFormat(QStringLiteral("fePNG"));
    EXPECT_EQ(d.CBExportAs->currentText(), "Obraz PNG");
    d.CBExportAs->setCurrentIndex(0);
    EXPECT_EQ(d.AttachmentFormat(), "fePDF");
}

TEST(MailDialog, RecipientIsCheckedOnOk)
{
    EnsurePreviewApp();
    struct Case {
        const char* name;
        bool required;
        const char* recipient;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"SMTP, empty", true, "   ", "Brak adresu e-mail odbiorcy."},
        {"desktop program, empty", false, "", nullptr},
        {"no at sign", false, "jan.kowalski", "Nieprawidłowy adres e-mail odbiorcy: jan.kowalski"},
        {"nothing after the at sign", true, " jan@ ", "Nieprawidłowy adres e-mail odbiorcy: jan@"},
        {"an address", true, " jan@x.test ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFSend d;
        d.FOdbiorcaAdresWymagany = c.required;
        d.show();
        d.leOdbiorca->setText(QString::fromUtf8(c.recipient));
        // Focus starts on another field, so finding it on the recipient after a refusal proves
        // that CheckAndAccept moved it there.
        d.leSubject->setFocus();
        if (c.error) {
            // A refusal comes as an HbException, not as a return value, and leaves the dialog
            // open. The message quotes the address without its outer spaces: " jan@ " is reported
            // as "jan@".
            try {
                d.CheckAndAccept();
                ADD_FAILURE() << "accepted";
            } catch (const HbException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), d.leOdbiorca);
        } else {
            d.CheckAndAccept();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }
}

TEST(MailDialog, MarksFollowTheOptionAndTheMenu)
{
    EnsurePreviewApp();
    TFSend d;
    Fill(d, 5, 3);
    d.show();
    EXPECT_EQ(Marked(d), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(d.CLLetters->isEnabled());
    d.RBCurrent->setChecked(true);
    EXPECT_EQ(Marked(d), QList<int>({3}));
    EXPECT_FALSE(d.CLLetters->isEnabled());
    d.RBSelected->setChecked(true);
    EXPECT_TRUE(d.CLLetters->isEnabled());
    EXPECT_EQ(Marked(d), QList<int>({3}));  // kept
    d.PMMenu->actions()[0]->trigger();
    EXPECT_EQ(Marked(d).size(), 5);
    d.PMMenu->actions()[1]->trigger();
    EXPECT_TRUE(Marked(d).isEmpty());
    // Ticked in ascending order 1, 3, 4, yet SelectedLettersList must answer 4, 3, 1.
    for (int p : {1, 3, 4})
        d.CLLetters->item(p - 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.SelectedLettersList(), QList<int>({4, 3, 1}));
    // Marking the current page replaces the marks 1, 3, 4 with page 3 alone; it does not add to
    // them.
    d.PMMenu->actions()[3]->trigger();
    EXPECT_EQ(d.SelectedLettersList(), QList<int>({3}));
    // from two of five in "Wy&brane" to "Ws&zystkie": all five
    d.CLLetters->item(0)->setCheckState(Qt::Checked);
    d.RBAll->setChecked(true);
    EXPECT_EQ(d.SelectedLettersList(), QList<int>({5, 4, 3, 2, 1}));
}

TEST(MailDialog, TheFormStoreBringsTheLastChoiceBack)
{
    EnsurePreviewApp();
    QTemporaryDir dir;
    // The file does not exist yet, so the first dialog starts from an empty store.
    THbIniStoreHost host;
    host.SetFileName(dir.filePath(QStringLiteral("QDParams.ini")));
    host.ReadData();
    {
        TFSend d(nullptr, &host);
        Fill(d, 5, 1);
        d.show();
        d.RBCurrent->setChecked(true);
        d.leOdbiorca->setText(QStringLiteral("jan@x.test"));
        d.leSubject->setText(QStringLiteral("LP 4711"));
        d.CheckAndAccept();
    }
    // A second host shares nothing with the first but the file. The first host is still alive
    // here, so the values must have reached the file without waiting for its destructor.
    THbIniStoreHost again;
    again.SetFileName(dir.filePath(QStringLiteral("QDParams.ini")));
    again.ReadData();
    TFSend d(nullptr, &again);
    // The current page is now 3, where it was 1 when the choice was stored. The mark on page 3
    // shows that the option is what comes back, and that it is applied to the new current page.
    Fill(d, 5, 3);
    d.show();
    EXPECT_TRUE(d.RBCurrent->isChecked());
    EXPECT_EQ(Marked(d), QList<int>({3}));
    EXPECT_EQ(d.leOdbiorca->text(), "jan@x.test");
    EXPECT_EQ(d.leSubject->text(), "LP 4711");
}
