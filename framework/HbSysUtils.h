#pragma once
// GUID creation with the system's error text, the command-line switch test and
// the process that sounds the system alert.

#include "framework/HbProcesses.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <cstdint>

// Raises "Podczas generowania identyfikatora GUID wystąpił błąd: %d" when the
// platform cannot make one.
void CreateGUID(TGUID& AGuid);

// True when AParam begins with "/" or "-" followed by ASwitch (ignoring case);
// ARest is what follows the switch, set whether or not it matched.
bool IsSwitch(const QString& AParam, const QString& ASwitch);
bool IsSwitch(const QString& AParam, const QString& ASwitch, QString& ARest);

// The command-line rule of the three programs: a word beginning with "-" is a
// switch; a word beginning with "/" is a path when it names an existing file
// or folder, or when the text before its first ":" holds another "/"
// ("/media/usb/a.sht" is a missing file, never a switch), else a switch. Any
// other word, the empty one included, is no switch.
bool IsSwitchArgument(const QString& AParam);

// Sounds the system alert and does not wait: the desktop beep in a windowed
// program (a QApplication exists), else a bell (BEL) to the terminal; nothing
// when the program has neither.
class THbSoundAlertProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(THbSoundAlertProcess, TInterfacedObject)
public:
    // The simple beep.
    THbSoundAlertProcess() = default;
    // Another sound type (all sound the same beep here).
    explicit THbSoundAlertProcess(uint32_t ASoundId) : FSoundId(ASoundId) {}
    void Execute() override;
    uint32_t SoundId() const { return FSoundId; }

private:
    uint32_t FSoundId = 0xFFFFFFFFu;
};
