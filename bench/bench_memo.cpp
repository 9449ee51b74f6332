// The memo editor over a large text: opening 1 MB, going to its end, typing
// there, and paging back up, each as the user's key would do it, with the
// memo drawn in a window on a memory console.
#include "platform/console/MemoryConsole.h"
#include "textui/App.h"
#include "textui/Editors.h"
#include "textui/Menus.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using namespace tv;

constexpr int32_t TextChars = 1 << 20;  // 1 M characters

std::vector<uint8_t> MemoRecord(int32_t bufSize)
{
    QString text;
    text.reserve(TextChars);
    for (int line = 0; text.size() < TextChars - 80; ++line)
        text += QStringLiteral("%1 Wagon towarowy 31 51 5358 123-4 Małaszewicze – Brześć, masa netto 58 t\r\n")
                    .arg(line, 6);
    text += QString(TextChars - text.size(), u'x');
    std::vector<uint8_t> rec(4 + size_t(bufSize) * 2, 0);
    const int32_t len = int32_t(text.size());
    std::memcpy(rec.data(), &len, 4);
    std::memcpy(rec.data() + 4, text.utf16(), size_t(len) * 2);
    return rec;
}

struct TScreen {
    TScreen()
    {
        SetCurrentConsole(std::make_shared<TMemoryConsole>(TConsoleSize{80, 25}));
        KbdInit();
        InitEvents();
        StartupMode = -1;
        RegisterMenusTypes();
        InitVideo();
        App = new TProgram();
        Win = new TWindow(TRect{{0, 0}, {80, 23}}, QStringLiteral("Notatka"), 1);
        Ind = new TIndicator(TRect{{2, 22}, {22, 23}});
        Win->Insert(Ind);
        DeskTop->Insert(Win);
    }
    ~TScreen()
    {
        App->Free();
        DoneVideo();
        SysTVDoneCursor();
        SetCurrentConsole(nullptr);
    }
    void Key(TView* v, uint32_t code)
    {
        TEvent e{};
        e.What = evKeyDown;
        e.KeyCode = code;
        v->HandleEvent(e);
    }
    TProgram* App;
    TWindow* Win;
    TIndicator* Ind;
};

void BM_MemoOpenEndInsert(benchmark::State& state)
{
    TScreen screen;
    const int32_t bufSize = TextChars + TextChars / 2;
    const std::vector<uint8_t> rec = MemoRecord(bufSize);
    for (auto _ : state) {
        auto* memo = new TMemo(TRect{{1, 1}, {79, 22}}, nullptr, nullptr, screen.Ind, bufSize);
        screen.Win->Insert(memo);
        memo->Select();
        memo->SetData(rec.data());   // open
        screen.Key(memo, kbCtrlEnd);  // to the end
        screen.Key(memo, u'Z');       // type there
        screen.Key(memo, kbPgUp);     // and page back up
        benchmark::DoNotOptimize(memo->CurPtr);
        if (memo->BufLen != TextChars + 1)
            state.SkipWithError("the character was not inserted");
        memo->Free();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * TextChars * 2);
}
BENCHMARK(BM_MemoOpenEndInsert)->Unit(benchmark::kMillisecond);

// One keystroke at the end of the open text: what the user feels while typing.
void BM_MemoTypeAtEnd(benchmark::State& state)
{
    TScreen screen;
    const int32_t bufSize = TextChars * 2;
    const std::vector<uint8_t> rec = MemoRecord(bufSize);
    auto* memo = new TMemo(TRect{{1, 1}, {79, 22}}, nullptr, nullptr, screen.Ind, bufSize);
    screen.Win->Insert(memo);
    memo->Select();
    memo->SetData(rec.data());
    screen.Key(memo, kbCtrlEnd);
    int64_t typed = 0;
    for (auto _ : state) {
        screen.Key(memo, u'ą');
        if (++typed % 60 == 0)
            screen.Key(memo, kbEnter);
    }
    benchmark::DoNotOptimize(memo->BufLen);
}
BENCHMARK(BM_MemoTypeAtEnd)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
