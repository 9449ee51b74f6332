#include "textui/TvClipboard.h"

namespace tv {

namespace {

TTvClipboardHooks& Hooks()
{
    static TTvClipboardHooks hooks;
    return hooks;
}

QString& LocalText()
{
    static QString text;
    return text;
}

}  // namespace

void SetTvClipboardHooks(const TTvClipboardHooks& hooks)
{
    Hooks() = hooks;
}

QString TvClipboardGetText()
{
    return Hooks().GetText ? Hooks().GetText() : LocalText();
}

void TvClipboardSetText(const QString& text)
{
    if (Hooks().SetText)
        Hooks().SetText(text);
    else
        LocalText() = text;
}

}  // namespace tv
