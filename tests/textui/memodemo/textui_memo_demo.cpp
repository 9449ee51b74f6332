// A memo window under a speed bar with a clock, for the end-to-end test in
// tmux (built with the tests, not shipped). The clock runs one minute per
// second of real time so that the test sees it change. Alt+X ends it.

#include "textui/App.h"
#include "textui/Editors.h"
#include "textui/SpeedBar.h"
#include "textui/TvClipboard.h"

#include <QElapsedTimer>

using namespace tv;

namespace {


class TMemoDemo : public TApplication {
public:
    TMemoDemo()
        : TApplication(TParts{[](TRect r) {
                                  r.A.Y = 1;
                                  return new TDeskTop(r);
                              },
                              nullptr, nullptr})
    {
        Insert(new TSpeedBar(0, NewButton(QStringLiteral("Koniec"), uint16_t(cmQuit),
                                          NewButton(QStringLiteral("Notatka"), 1200, nullptr))));
        Clock = new TClockView(TRect{{ScreenWidth - 6, 0}, {ScreenWidth - 1, 1}});
        Clock->GrowMode = gfGrowLoX | gfGrowHiX;  // stays at the right edge
        Insert(Clock);
        auto* w = new TWindow(TRect{{2, 2}, {62, 16}}, QStringLiteral("Notatka"), 1);
        auto* ind = new TIndicator(TRect{{2, 13}, {22, 14}});
        w->Insert(ind);
        auto* memo = new TMemo(TRect{{1, 1}, {59, 13}}, nullptr, nullptr, ind, 4000);
        w->Insert(memo);
        InsertWindow(w);
        memo->Select();
    }
    void Idle() override
    {
        TApplication::Idle();
        Clock->Update();
    }
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evKeyDown && event.KeyCode == GetAltCode(u'X')) {
            EndModal(cmQuit);
            ClearEvent(event);
            return;
        }
        TApplication::HandleEvent(event);
    }
    TClockView* Clock;
};

}  // namespace

int main(int argc, char** argv)
{
    auto qtApp = CreateTextModeApplication(argc, argv);
    static QElapsedTimer timer;
    timer.start();
    const double start = ::Now().Value;
    TClockView::Now = [start] { return TDateTime(start + double(timer.elapsed()) / 1000.0 / (24.0 * 60.0)); };
    InitDrivers();
    auto* app = new TMemoDemo();
    app->Run();
    app->Free();
    CloseConsole();
    return 0;
}
