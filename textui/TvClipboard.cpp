/*
 * Gives the program one clipboard over several carriers. Hooks, when set, replace everything else;
 * otherwise a written text goes to a local copy, the console and Qt's clipboard, and reading
 * prefers Qt's and falls back to the local copy. Whether Qt's clipboard exists depends on the
 * application object made at the start.
 */
#include "textui/TvClipboard.h"

#include "platform/console/Console.h"

#include <QClipboard>
#include <QGuiApplication>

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

// Qt's clipboard, when the program has a QGuiApplication.
QClipboard* QtClipboard()
{
    // The cast yields null for a plain QCoreApplication as well as for none, and then only the
    // other carriers are used.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

std::unique_ptr<QCoreApplication> CreateTextModeApplication(
    int& argc, char** argv, const std::function<std::unique_ptr<QCoreApplication>(int&, char**)>& makeGraphical)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Set only for the making of the application: programs the user runs
    // from the program (the shell command) do not inherit it.
    const bool ownPlatform = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    // A platform set by the user is left alone. Qt tries the list in order, so offscreen lets the
    // program start when the display cannot be reached.
    if (ownPlatform)
        qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
    std::unique_ptr<QCoreApplication> app =
        makeGraphical ? makeGraphical(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    if (ownPlatform)
        qunsetenv("QT_QPA_PLATFORM");
    return app;
}

void SetTvClipboardHooks(const TTvClipboardHooks& hooks)
{
    Hooks() = hooks;
}

QString TvClipboardGetText()
{
    if (Hooks().GetText)
        return Hooks().GetText();
    if (QClipboard* c = QtClipboard()) {
        const QString text = c->text();
        if (!text.isEmpty())
            return text;
    }
    return LocalText();
}

void TvClipboardSetText(const QString& text)
{
    if (Hooks().SetText) {
        Hooks().SetText(text);
        return;
    }
    LocalText() = text;
    if (std::shared_ptr<TConsole> console = CurrentConsole())
        console->SetClipboardText(text);
    if (QClipboard* c = QtClipboard())
        c->setText(text);
}

}  // namespace tv
