/*
 * Builds and runs the modal message boxes. MessageBox, MessageBoxZAktKlaw and PrepareInfoMessage
 * pick a size, centre it on the group meant to run the box and reach BuildBox, which makes the
 * dialog, its text and buttons and sets the focus. MessageBoxRectZAktKlaw formats the text, runs
 * the box and frees it, also when an exception passes. The flag, command and caption arrays share
 * one order, Yes, No, OK, Cancel, and an index into one is used for the others.
 */
#include "textui/MsgBox.h"

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/TvTexts.h"

#include <algorithm>
#include <array>

namespace tv {

namespace {

struct TMessageTexts {
    bool Prepared = false;
    std::array<QString, 4> Buttons;  // Yes, No, OK, Cancel
    std::array<QString, 4> Titles;   // Warning, Error, Information, Confirm
};

TMessageTexts& Store()
{
    static TMessageTexts texts;
    return texts;
}

const TMessageTexts& Texts()
{
    // MessagesPrepareTexts fills the store through Store(), not Texts(), so this call cannot
    // recurse.
    if (!Store().Prepared)
        MessagesPrepareTexts();
    return Store();
}

constexpr std::array<uint32_t, 4> ButtonFlags{mfYesButton, mfNoButton, mfOKButton, mfCancelButton};
constexpr std::array<uint32_t, 4> ButtonCommands{cmYes, cmNo, cmOK, cmCancel};

// The arrows move between the buttons while a button is current.
class TMessageBoxDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override
    {
        // The key code is rewritten before TDialog sees it, so the move itself is left to the
        // dialog's Tab handling; with another control current the arrows pass unchanged.
        if (event.What == evKeyDown && Current && Current->IsKindOf(vkButton)) {
            switch (event.KeyCode) {
            case kbUp:
            case kbRight:
                event.KeyCode = kbTab;
                break;
            case kbLeft:
            case kbDown:
                event.KeyCode = kbShiftTab;
                break;
            default:
                break;
            }
        }
        TDialog::HandleEvent(event);
    }
};

TGroup* TargetOf(uint32_t flags)
{
    if (flags & mfInsertInApp)
        return Application;
    return DeskTop;
}

TRect Centred(uint32_t flags, TPoint size)
{
    TGroup* target = TargetOf(flags);
    // Without a target group the screen size stands in, which PrepareInfoMessage can need. On 80
    // by 25 a 50 by 9 box starts at column 15, row 8.
    const TPoint room = target ? target->Size : TPoint{ScreenWidth, ScreenHeight};
    const int left = (room.X - size.X) / 2;
    const int top = (room.Y - size.Y) / 2;
    return TRect{{left, top}, {left + size.X, top + size.Y}};
}

TDialog* BuildBox(const TRect& bounds, const QString& text, uint32_t flags, uint32_t defaultButton)
{
    const TMessageTexts& t = Texts();
    auto* dialog = new TMessageBoxDialog(bounds, t.Titles[flags & 0x3]);
    try {
        const TPoint size = dialog->Size;
        dialog->Insert(new TStaticText(TRect{{3, 2}, {size.X - 2, size.Y - 3}}, text));
        int count = 0;
        for (uint32_t f : ButtonFlags)
            count += (flags & f) ? 1 : 0;
        // Buttons 10 wide, 2 apart, the row centred; each goes in as it is
        // made, left to right, so Tab follows the row.
        constexpr int ButtonWidth = 10;
        // Two buttons in a box 50 wide take 22 columns, so the row starts at 14 and the second
        // button at 26. The max keeps the gaps from going negative when no button is asked for.
        int x = (size.X - (count * ButtonWidth + 2 * std::max(count - 1, 0))) / 2;
        const int y = size.Y - 3;
        TButton* focus = nullptr;
        for (size_t i = 0; i < ButtonFlags.size(); ++i) {
            if (!(flags & ButtonFlags[i]))
                continue;
            auto* b = new TButton(TRect{{x, y}, {x + ButtonWidth, y + 2}}, t.Buttons[i], ButtonCommands[i], bfNormal);
            dialog->Insert(b);
            x += ButtonWidth + 2;
            // The first button made takes the focus unless a later one matches defaultButton; a
            // default that is not among the shown buttons leaves it on the first.
            if (!focus || (defaultButton != 0 && ButtonFlags[i] == defaultButton))
                focus = b;
        }
        if (focus)
            focus->Select();
    } catch (...) {
        dialog->Free();
        throw;
    }
    return dialog;
}

}  // namespace

void MessagesPrepareTexts()
{
    TMessageTexts& t = Store();
    for (int i = 0; i < 4; ++i) {
        // Framework texts 1 to 4 are the captions and 5 to 8 the titles; the titles must follow
        // the mf kind values, which index them.
        t.Buttons[size_t(i)] = TvFrameworkText(i + 1);
        t.Titles[size_t(i)] = TvFrameworkText(i + 5);
    }
    t.Prepared = true;
}

TPoint MessageBoxSize(const QString& text)
{
    return text.size() > 100 ? TPoint{60, 15} : TPoint{50, 9};
}

TPoint MessageBoxZAktKlawSize(const QString& text)
{
    if (text.size() > 150)
        return {60, 15};
    if (text.size() > 100)
        return {60, 12};
    return {50, 9};
}

uint32_t MessageBoxRectZAktKlaw(const TRect& bounds, const QString& text, const std::vector<TFormatParam>& params,
                                uint32_t defaultButton, uint32_t flags)
{
    TGroup* target = TargetOf(flags);
    if (!target)
        return cmCancel;
    TDialog* dialog = BuildBox(bounds, FormatStr(text, params), flags, defaultButton);
    uint32_t result;
    try {
        result = target->ExecView(dialog);
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    return result;
}

uint32_t MessageBox(const QString& text, const std::vector<TFormatParam>& params, uint32_t flags)
{
    return MessageBoxRectZAktKlaw(Centred(flags, MessageBoxSize(text)), text, params, 0, flags);
}

uint32_t MessageBoxZAktKlaw(const QString& text, const std::vector<TFormatParam>& params, uint32_t flags,
                            uint32_t defaultButton)
{
    return MessageBoxRectZAktKlaw(Centred(flags, MessageBoxZAktKlawSize(text)), text, params, defaultButton, flags);
}

TDialog* PrepareInfoMessage(const QString& text, uint32_t flags, uint32_t defaultButton)
{
    // The text is shown as given: unlike the running functions, this one does not pass it through
    // FormatStr.
    return BuildBox(Centred(flags, MessageBoxSize(text)), text, flags, defaultButton);
}

void ShowExceptionInMessageBox(const std::exception& e)
{
    QString text = QString::fromUtf8(e.what());
    if (const auto* ex = dynamic_cast<const Exception*>(&e); ex && ex->InnerException())
        text += QStringLiteral("\r\n") + ex->InnerException()->Message();
    // The message is data: it goes in as a parameter, never as the format.
    MessageBox(QStringLiteral("%s"), {text}, mfError | mfOKButton | mfInsertInApp);
}

void InstallMessageBoxExceptionDisplay()
{
    ExceptionDisplay = ShowExceptionInMessageBox;
}

}  // namespace tv
