#pragma once
// National keyboards: a key pressed with the right Alt key gives a letter of
// a chosen foreign alphabet.

#include "platform/rtti/Events.h"
#include "platform/rtti/Interfaces.h"
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

enum TKeyboard {
    kbPolish, kbRussian, kbGerman, kbCzech, kbEstonian, kbFinnish, kbFrench, kbSpanish, kbDutch, kbLithuanian,
    kbLatvian, kbNorwegian, kbPortuguese, kbRumanian, kbSerbian, kbSlovak, kbSwedish, kbHungarian, kbItalian
};
constexpr int KeyboardCount = 19;
using TKeyboardStringArray = std::array<QString, KeyboardCount>;

// Virtual-key codes that must be held down.
struct IHbMemoKeysList : virtual IInterface {
    HB_INTERFACE_NAMED(IHbMemoKeysList)
    virtual void Add(uint16_t AKey) = 0;
    virtual void Clear() = 0;
    virtual bool CheckKeyState() = 0;
    virtual void ClearKeyState() = 0;
};

struct IHbEditKeyboard : virtual IInterface {
    HB_INTERFACE_NAMED(IHbEditKeyboard)
    virtual TKeyboard GetKeyboard() = 0;
    virtual void SetKeyboard(TKeyboard AValue) = 0;
    virtual IPtr<IHbMemoKeysList> KeyState() = 0;
    virtual int KeyStateAssigned(uint16_t AKey, bool AKeyOnly) = 0;
    virtual QChar GetUnicode(uint16_t AKey, bool AKeyOnly) = 0;
    virtual TEvent<TKeyboard>& OnChanged() = 0;
};

// Makes a fresh keyboard object (a new layout state) on every call.
struct IHbEditKeyboardFactory : virtual IInterface {
    HB_INTERFACE(IHbEditKeyboardFactory, "{DE0BBBE3-9750-45C0-8E46-B6FF6D832FB3}")
    virtual IPtr<IHbEditKeyboard> Produce() = 0;
};
