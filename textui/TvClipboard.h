#pragma once
// The clipboard as the text-mode views see it: plain Unicode text.
//
// Copying keeps the text in the process (the fallback that always works),
// offers it to the terminal (OSC 52: tmux and the common terminal emulators
// take it into the system clipboard; terminals that do not simply ignore it)
// and, when the program runs a QGuiApplication (a display exists), puts it
// on Qt's clipboard. Pasting takes Qt's clipboard text when there is one,
// else the text kept in the process. A program may install hooks instead
// (a windowed program with a clipboard of its own); empty hooks go back to
// this behaviour.

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>

namespace tv {

struct TTvClipboardHooks {
    std::function<QString()> GetText;
    std::function<void(const QString&)> SetText;
};

void SetTvClipboardHooks(const TTvClipboardHooks& hooks);
QString TvClipboardGetText();
void TvClipboardSetText(const QString& text);

// The Qt application object a text-mode program makes at start: with a
// display (DISPLAY or WAYLAND_DISPLAY set) a QGuiApplication, so that the
// clipboard is the desktop's, which falls back to no windowing system when
// the display cannot be reached (a QT_QPA_PLATFORM the user set is left to
// Qt); without a display a QCoreApplication. The program's idle step lets Qt
// do its work. A program that opens windows of its own passes how its
// graphical application object is made (a QApplication); it is used only
// with a display.
std::unique_ptr<QCoreApplication> CreateTextModeApplication(
    int& argc, char** argv,
    const std::function<std::unique_ptr<QCoreApplication>(int&, char**)>& makeGraphical = {});

}  // namespace tv
