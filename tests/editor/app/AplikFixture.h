/*
 * Builds a fresh application in memory for each test and lets the test act from inside a modal
 * loop. SetUp prepares console, video, factories and texts but no application; a test calls Start
 * first, as AnswerWith writes through App. The hook left there runs on the next Idle, stores the
 * screen in Seen and queues its keys in Con. TearDown frees the application before the texts, the
 * video and the console are taken away.
 */
#pragma once
// The editor's application over an 80x25 memory console with the resource
// file the build makes, and a clean service container. Modal boxes are
// answered from the idle step: AnswerWith looks at the box on top and types
// the keys.

#include "editor/app/Aplik.h"
#include "editor/app/uRvAppFabryki.h"
#include "platform/console/MemoryConsole.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include "textui/Dialogs.h"
#include "textui/MsgBox.h"
#include "textui/TvFactories.h"

#include <QFile>
#include <gtest/gtest.h>

class TTestAplik : public TAplik {
public:
    using TAplik::TAplik;
    void Idle() override
    {
        TAplik::Idle();
        if (OnIdle) {
            // The hook is moved out and cleared before the call, so it fires once and may itself
            // set the next OnIdle; clearing afterwards would wipe that new hook.
            auto f = std::move(OnIdle);
            OnIdle = nullptr;
            f();
        }
    }
    std::function<void()> OnIdle;
};

class AplikTest : public ::testing::Test {
protected:
    struct TPress {
        uint16_t Vk, Scan;
        char16_t Ch;
    };
    static constexpr TPress Esc{0x1B, 0x01, 0x1B};
    static constexpr TPress Enter{0x0D, 0x1C, 0x0D};

    void SetUp() override
    {
        Con = std::make_shared<TMemoryConsole>(TConsoleSize{80, 25});
        SetCurrentConsole(Con);
        tv::KbdInit();
        tv::InitEvents();
        tv::StartupMode = -1;
        tv::InitVideo();
        RegisterAplikStreamTypes();
        GlobalContainer().Clear();
        RegisterTvFactories();
        RegisterRvAppFabryki({});
        QFile f(QStringLiteral(RV_RESOURCE_FILE));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Zasoby = std::make_unique<tv::TTvResourceFile>(std::make_unique<TMemoryStream>(f.readAll()));
        std::unique_ptr<tv::TObject> o(Zasoby->Get(QStringLiteral("Teksty_przykladowe")));
        Teksty.reset(dynamic_cast<tv::TResStringList*>(o.release()));
        SetAplikTeksty(Teksty.get());
    }
    void TearDown() override
    {
        if (App)
            App->Free();
        // Teksty is destroyed with the fixture, after TearDown, so the global pointer to it must
        // go first.
        SetAplikTeksty(nullptr);
        tv::DoneVideo();
        tv::SysTVDoneCursor();
        SetCurrentConsole(nullptr);
        GlobalContainer().Clear();
    }
    void Start(TAplikParametry p = {})
    {
        App = new TTestAplik(*Zasoby, std::move(p));
        App->Redraw();
    }
    // On the next idle pass: note the box's text, then type the keys.
    void AnswerWith(std::vector<TPress> keys)
    {
        App->OnIdle = [this, keys] {
            Seen = ScreenText();
            for (const TPress& k : keys)
                Con->PushKey(k.Vk, k.Scan, k.Ch, 0);
        };
    }
    QString Row(int y) const
    {
        QString s;
        for (int x = 0; x < tv::ScreenWidth; ++x)
            s += QChar(tv::ScreenBuffer[y * tv::ScreenWidth + x].Char);
        return s;
    }
    QString ScreenText() const
    {
        QString s;
        for (int y = 0; y < tv::ScreenHeight; ++y)
            s += Row(y) + QLatin1Char('\n');
        return s;
    }

    std::shared_ptr<TMemoryConsole> Con;
    std::unique_ptr<tv::TTvResourceFile> Zasoby;
    std::unique_ptr<tv::TResStringList> Teksty;
    // Null until Start, so TearDown checks it; released with Free, not by a smart pointer.
    TTestAplik* App = nullptr;
    QString Seen;
};
