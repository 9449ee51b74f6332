#pragma once
// The sound the document editors give on an error or a warning.

#include "platform/rtti/Interfaces.h"

struct IQDSignal : virtual IInterface {
    HB_INTERFACE(IQDSignal, "{51052ACE-8D5A-4191-8B4F-36C3F981AC32}")
    virtual void Error() = 0;
    virtual void Warning() = 0;
};
