/*
 * Shows the database conversion wizard and the administrator log-in as modal text dialogs, and
 * registers the conversion services. The wizard loop gives the view model the page index, reads
 * back which state and buttons apply, builds a fresh dialog, runs it and then executes the step.
 * Since a dialog does not outlive its page, the state of the copy check box is carried between
 * dialogs in a field that the view model reads through a callback. The page texts come from one
 * function that the widget wizard uses too.
 */
#include "editor/notepads/ufDbConvertWizardTv.h"

#include "editor/model/uRvDaneIntf.h"
#include "editor/notepads/uRvDbConvert.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/MsgBox.h"

using namespace tv;

// Page order matters to the callers: the copy page, if present, has index 1, the progress page is
// second from the end and the finish page is last. A local database gives 3 pages, a remote one 4.
QList<TRvDbConvertWizardPage> RvDbConvertWizardPages(TDbConvertWizardOptions options)
{
    QList<TRvDbConvertWizardPage> pages;
    pages << TRvDbConvertWizardPage{
        QStringLiteral("Konwersja bazy danych"),
        QStringLiteral("Do pracy z nową wersją programu konieczne jest wykonanie konwersji wewnętrznej bazy danych.\r\n"
                       "Kliknij przycisk Dalej aby rozpocząć proces konwersji.")};
    // The options are a bit set and cwoRemoteDatabase is a bit number, hence the shift before the
    // test.
    if (options & (1u << cwoRemoteDatabase))
        pages << TRvDbConvertWizardPage{
            QStringLiteral("Kopia bazy danych..."),
            QStringLiteral("Aplikacja używa bazy danych zainstalowanej na serwerze sieciowym. Wykonaj kopię bazy danych "
                           "przed rozpoczęciem konwersji bazy danych. Pozwoli to zapobiec utracie danych w przypadku "
                           "wystąpienia błędu podczas konwersji bazy danych.\r\n\r\nAby kontynuować potwierdź wykonanie "
                           "kopii bazy danych.")};
    pages << TRvDbConvertWizardPage{QStringLiteral("Wykonywanie konwersji bazy danych..."),
                                    QStringLiteral("Aby rozpocząć konwersję kliknij przycisk Dalej.\r\n")};
    pages << TRvDbConvertWizardPage{
        QStringLiteral("Konwersja wykonana"),
        QStringLiteral("Konwersja bazy danych zakończona prawidłowo.\r\n\r\nPo wykonaniu konwersji konieczne jest "
                       "ponowne uruchomienie aplikacji.\r\n\r\nKliknij przycisk Koniec aby zakończyć konwersję a "
                       "następnie uruchom ponownie aplikację.")};
    return pages;
}

namespace {

// "&X" of the desktop captions is "~X~" here.
QString Hotkey(const QString& caption)
{
    // "&Kopia bazy" has its mark at 0 and becomes "~K~opia bazy". A caption with no mark, or with
    // one as its last character, has no letter to highlight and comes back unchanged.
    const int i = caption.indexOf(u'&');
    if (i < 0 || i + 1 >= caption.size())
        return caption;
    return caption.left(i) + u'~' + caption.mid(i + 1, 1) + u'~' + caption.mid(i + 2);
}

} // namespace

// Returns true only from the last page; every other way out is an exception. The loop has no bound
// of its own on the page number, so the view model must report cwsFinish for the last page of the
// list.
bool TRvDbConvertWizardTextView::Execute()
{
    if (!Application)
        throw EAbort();
    // Set before the first page so that the view model can ask at any time; it reads the field,
    // not the check box, which exists only while the copy page is shown.
    FViewModel->SetDbCopyDone([this] { return FCopyDone; });
    const QList<TRvDbConvertWizardPage> pages = RvDbConvertWizardPages(FViewModel->GetOptions());
    int page = 0;
    for (;;) {
        FViewModel->SetPageIndex(page);
        const bool last = FViewModel->GetState() == cwsFinish;
        const bool copyPage = FViewModel->GetState() == cwsDatabaseCopy;
        // Centres a 72 by 18 dialog: on an 80 by 25 screen its corner is at x = 4, y = 3.
        const TRect bounds = [] {
            const int w = 72, h = 18;
            const int x = (Application->Size.X - w) / 2, y = (Application->Size.Y - h) / 2;
            return TRect{{x, y}, {x + w, y + h}};
        }();
        auto* dialog = new TDialog(bounds, RvDbConvertWizardTitle);
        dialog->Flags &= uint8_t(~wfClose);  // left only by its buttons
        TCheckBoxes* copyBox = nullptr;
        try {
            const TPoint size = dialog->Size;
            dialog->Insert(new TStaticText(TRect{{3, 2}, {size.X - 3, 3}}, pages[page].Caption));
            // The copy page ends its text two rows earlier, at row 12 instead of 14, which leaves
            // row 12 for the check box.
            const int textBottom = copyPage ? size.Y - 6 : size.Y - 4;
            dialog->Insert(new TStaticText(TRect{{3, 4}, {size.X - 3, textBottom}}, pages[page].Text));
            if (copyPage) {
                copyBox = new TCheckBoxes(TRect{{3, size.Y - 6}, {size.X - 3, size.Y - 5}},
                                          NewSItem(Hotkey(RvDbConvertCopyDoneCaption)));
                // Restores the tick when the copy page is built again after a step that did not
                // advance.
                copyBox->Value = FCopyDone ? 1 : 0;
                dialog->Insert(copyBox);
            }
            const int y = size.Y - 3;
            auto* next = new TButton(TRect{{size.X / 2 - 13, y}, {size.X / 2 - 1, y + 2}},
                                     last ? QStringLiteral("~K~oniec") : QStringLiteral("~D~alej"), cmOK, bfDefault);
            dialog->Insert(next);
            if (FViewModel->ButtonCancelVisible())
                dialog->Insert(new TButton(TRect{{size.X / 2 + 1, y}, {size.X / 2 + 13, y + 2}},
                                           QStringLiteral("Wyjście"), cmCancel, bfNormal));
            next->Select();
        } catch (...) {
            dialog->Free();
            throw;
        }
        uint32_t result;
        try {
            result = Application->ExecView(dialog);
        } catch (...) {
            dialog->Free();
            throw;
        }
        // Must come before the dialog is freed, as the box goes with it, and before
        // ButtonNextEnabled below, so that the view model sees the new tick.
        if (copyBox)
            FCopyDone = (copyBox->Value & 1) != 0;
        dialog->Free();
        if (result != cmOK) {
            // On the finish page the conversion is already done, so closing it in another way than
            // by its button still counts as success.
            if (last)
                return true;
            throw EAbort();
        }
        // the last page's button is Finish, which Next's state does not govern
        if (last)
            return true;
        // The button itself is not disabled here; a refused Next just builds the same page again.
        if (!FViewModel->ButtonNextEnabled())
            continue;
        // Handlers are tried in order: EAbort has to stand first to stay silent, otherwise the
        // general handler would show it as an error.
        try {
            FViewModel->Execute();
        } catch (const EAbort&) {
            continue;  // the administrator gave up the log-in: the page stays
        } catch (const Exception& e) {
            // the conversion failed: its message, and the wizard stays here
            MessageBox(QStringLiteral("%s"), {e.Message()}, mfError | mfOKButton | mfInsertInApp);
            continue;
        }
        ++page;
    }
}

namespace {

// An input line that shows its text as asterisks.
class TPasswordLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    // Swaps the text for as many asterisks, lets the base class draw, then puts the real text
    // back, so the cursor and scrolling work on an unchanged length.
    void Draw() override
    {
        const QString keep = Data;
        Data = QString(keep.size(), u'*');
        TInputLine::Draw();
        Data = keep;
    }
};

} // namespace

// AUserName is both the suggested name and the result. Both arguments are written only on OK;
// after a cancel, or with no running application, they keep their values.
bool TRvDbAdminLoginText::Execute(QString& AUserName, QString& APassword)
{
    if (!Application)
        return false;
    const int w = 46, h = 10;
    const int x = (Application->Size.X - w) / 2, y = (Application->Size.Y - h) / 2;
    auto* dialog = new TDialog(TRect{{x, y}, {x + w, y + h}}, RvDbAdminLoginCaption);
    TInputLine* user = nullptr;
    TInputLine* password = nullptr;
    try {
        user = new TInputLine(TRect{{12, 2}, {w - 3, 3}}, 64);
        user->Data = AUserName;
        dialog->Insert(user);
        dialog->Insert(new TLabel(TRect{{3, 2}, {11, 3}}, QStringLiteral("~L~ogin"), user));
        password = new TPasswordLine(TRect{{12, 4}, {w - 3, 5}}, 64);
        dialog->Insert(password);
        dialog->Insert(new TLabel(TRect{{3, 4}, {11, 5}}, QStringLiteral("~H~asło"), password));
        dialog->Insert(new TButton(TRect{{w / 2 - 12, h - 3}, {w / 2 - 1, h - 1}}, QStringLiteral("O~K~"), cmOK, bfDefault));
        dialog->Insert(new TButton(TRect{{w / 2 + 1, h - 3}, {w / 2 + 12, h - 1}}, QStringLiteral("Anulu~j~"), cmCancel,
                                   bfNormal));
        // The name may already be filled in, so typing starts at the password.
        password->Select();
    } catch (...) {
        dialog->Free();
        throw;
    }
    uint32_t result;
    try {
        result = Application->ExecView(dialog);
    } catch (...) {
        dialog->Free();
        throw;
    }
    const bool ok = result == cmOK;
    if (ok) {
        // The name loses surrounding blanks, while the password is taken exactly as typed because
        // blanks may belong to it.
        AUserName = user->Data.trimmed();
        APassword = password->Data;
    }
    password->Data.fill(u'\0');  // not left behind in the freed dialog
    dialog->Free();
    return ok;
}

// The factories look up their services when they run, not here, so these registrations may stand
// in any order; IDane must be registered by the time one of them is used.
void RegisterRvDbConvertTextTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IRvDbAdminLogin, TRvDbAdminLoginText>();
    c.RegisterFactory<IRvDbConvertProcessFactory>([] {
        return IPtr<IRvDbConvertProcessFactory>(new TRvDbConvertProcessFactory(ServiceLocator::GetService<IDane>()));
    });
    c.RegisterFactory<IRvDbConvertWizardVM>([] {
        return IPtr<IRvDbConvertWizardVM>(new TRvDbConvertWizardViewModel(
            ServiceLocator::GetService<IDane>(), ServiceLocator::GetService<IRvDbConvertProcessFactory>()));
    });
    c.RegisterType<IRvDbConvertViewFactory, TRvDbTextConvertWizardViewFactory>();
    // Registered under a name, so it is told apart from other processes that share the general
    // interface IHbAsceticProcess.
    c.RegisterFactory<IHbAsceticProcess>(
        [] {
            return IPtr<IHbAsceticProcess>(new TRvDbConvertProcess(ServiceLocator::GetService<IDane>(),
                                                                   ServiceLocator::GetService<IRvDbConvertViewFactory>(),
                                                                   ServiceLocator::GetService<IRvDbConvertWizardVM>()));
        },
        QStringLiteral("IID_RV_KONWERTUJ_DB_PROCES"));
}
