/*
 * Puts an in-memory console in place of the process-wide current one, so that a test pushes key
 * and mouse records in and reads decoded keys back through the driver calls. Derived fixtures must
 * run this SetUp first and this TearDown last, because their own objects use the console in
 * between.
 */
#pragma once
// A fresh memory console and emptied driver state for each test.

#include "platform/console/MemoryConsole.h"
#include "textui/Drivers.h"

#include <gtest/gtest.h>

using namespace tv;

class TextuiTest : public ::testing::Test {
protected:
    void SetUp() override { Reset({80, 25}); }
    void TearDown() override
    {
        SysTVDoneCursor();
        SetCurrentConsole(nullptr);
    }
    void Reset(TConsoleSize size)
    {
        SysTVDoneCursor();
        Con = std::make_shared<TMemoryConsole>(size);
        SetCurrentConsole(Con);
        KbdInit();
        InitEvents();
        StartupMode = -1;
    }
    void Key(uint16_t vk, uint16_t scan, char16_t ch, uint32_t state, bool down = true)
    {
        Con->PushKey(vk, scan, ch, state, down);
    }
    void Mouse(int x, int y, uint32_t buttons, uint32_t flags = 0)
    {
        Con->PushInput(TInputRecord::MakeMouse(x, y, buttons, 0, flags));
    }
    // Reads until the driver reports no further key, so a second call returns just what was pushed
    // since.
    std::vector<TSysKeyRec> TakeKeys()
    {
        std::vector<TSysKeyRec> keys;
        TSysKeyRec r;
        while (SysTVGetKeyEvent(r))
            keys.push_back(r);
        return keys;
    }
    std::shared_ptr<TMemoryConsole> Con;
};
