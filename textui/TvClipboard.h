#pragma once
// The system clipboard as the text-mode views see it: plain Unicode text.
// The console program has no windowing clipboard of its own, so the texts
// stay in the process unless the program installs hooks that reach a real
// clipboard (the windowed programs do).

#include <QString>
#include <functional>

namespace tv {

struct TTvClipboardHooks {
    std::function<QString()> GetText;
    std::function<void(const QString&)> SetText;
};

// Installs hooks; empty hooks go back to the in-process clipboard.
void SetTvClipboardHooks(const TTvClipboardHooks& hooks);
QString TvClipboardGetText();
void TvClipboardSetText(const QString& text);

}  // namespace tv
