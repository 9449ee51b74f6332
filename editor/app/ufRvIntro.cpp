/*
 * Shows a single start-up window and gives the user's input back to the program. ShowIntro sets
 * g_intro and Done clears it, so the static methods can tell whether the window still exists.
 * ShowIntro fetches events itself while it waits.
 */
#include "editor/app/ufRvIntro.h"

#include "editor/app/Kalkulator.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Controls.h"

#include <QElapsedTimer>
#include <QThread>

using namespace tv;

namespace {

TfRvIntro* g_intro = nullptr;

TRect R(int ax, int ay, int bx, int by) { return TRect{{ax, ay}, {bx, by}}; }

}  // namespace

TfRvIntro::TfRvIntro() : TWindow(R(0, 0, 44, 10), QString(), wnNoNumber)
{
    Options |= ofCentered;
    Flags = 0;
    Palette = wpCyanWindow;
    Insert(new TStaticText(R(3, 2, 13, 6), QStringLiteral("  ______\n |[]  []|\n |______|\n==o====o==")));
    Insert(new TStaticText(R(15, 2, 42, 3), QStringLiteral("Carvantis")));
    Insert(new TStaticText(R(15, 4, 42, 5), QStringLiteral("Wersja: ") + Wersja()));
    const QString commit = WersjaCommit();
    if (!commit.isEmpty())
        Insert(new TStaticText(R(15, 5, 42, 6), Format(QStringLiteral("Commit: %s"), {Variant(commit.left(12))})));
    Insert(new TStaticText(R(3, 7, 42, 8), QStringLiteral("Uruchamianie programu...")));
}

void TfRvIntro::Done()
{
    if (g_intro == this)
        g_intro = nullptr;
    TWindow::Done();
}

void TfRvIntro::HandleEvent(TEvent& event)
{
    // The event is copied and queued before ClearEvent wipes it. Close comes last because it may
    // free this window, so nothing after it may touch the object.
    if (event.What & (evKeyDown | evMouseDown)) {
        // the key goes on to the program; the intro only steps aside
        TEvent zdarzenie = event;
        if (Application)
            Application->PutEvent(zdarzenie);
        ClearEvent(event);
        Close();
        return;
    }
    TWindow::HandleEvent(event);
}

void TfRvIntro::ShowIntro(int czekajMs)
{
    if (g_intro || !DeskTop || !Application)
        return;
    g_intro = new TfRvIntro;
    DeskTop->Insert(g_intro);
    g_intro->DrawView();
    QElapsedTimer t;
    t.start();
    // Polls about every 20 ms, at most some 50 times for the default 1000 ms. The first event of
    // whatever kind is put back and ends the intro; if time runs out, the window stays until
    // CloseIntro or an input event.
    while (g_intro && t.elapsed() < czekajMs) {
        TEvent e{};
        Application->GetEvent(e);
        if (e.What != evNothing) {
            Application->PutEvent(e);
            CloseIntro();
            return;
        }
        QThread::msleep(20);
    }
}

void TfRvIntro::CloseIntro()
{
    if (g_intro)
        g_intro->Close();
}

TfRvIntro* TfRvIntro::Shown()
{
    return g_intro;
}
