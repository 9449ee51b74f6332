#pragma once
// The program fixture with dialogs registered and helpers that build key
// events and drive views with them.

#include "textui/Dialogs.h"

#include "ProgramFixture.h"

#include <QString>

class DialogTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterDialogsTypes();
        ProgramTest::SetUp();
    }

    static TEvent KeyEv(uint32_t code, uint16_t shift = 0)
    {
        TEvent e{};
        e.What = evKeyDown;
        e.KeyCode = code;
        e.ShiftState = shift;
        return e;
    }
    // Hands one key to the view; true when the view took it.
    static bool Send(TView* v, uint32_t code, uint16_t shift = 0)
    {
        TEvent e = KeyEv(code, shift);
        v->HandleEvent(e);
        return e.What == evNothing;
    }
    static void Type(TView* v, const QString& text)
    {
        for (QChar c : text)
            Send(v, c.unicode());
    }
    static TEvent Broadcast(uint32_t command, void* info = nullptr)
    {
        TEvent e{};
        e.What = evBroadcast;
        e.Command = command;
        e.InfoPtr = info;
        return e;
    }
    // The event posted to the program, if any.
    TEvent TakePosted()
    {
        TEvent e{};
        App->GetEvent(e);
        return e;
    }
    void PushKey(uint16_t vk, uint16_t scan, char16_t ch = 0, uint32_t state = 0) { Key(vk, scan, ch, state); }
    void PushEnter() { PushKey(VK_RETURN, 0x1C, 0x0D); }
    void PushEsc() { PushKey(VK_ESCAPE, 0x01, 0x1B); }
    void PushTab() { PushKey(VK_TAB, 0x0F, 0x09); }
};
