#pragma once
// The program object (the root group over the whole screen with the desktop,
// menu bar and status line, and the main event loop), the application (the
// drivers' start and end around it, tiling and cascading, screen
// suspension), the desktop with its background, the application palettes and
// the command-to-process registry.
//
// Ownership: the program object owns the desktop, menu bar and status line
// (its subviews); the desktop owns its windows. One program object at a time
// (Application).

#include "framework/HbProcesses.h"
#include "textui/Views.h"

#include <QHash>

namespace tv {

class TDeskTop;
class TMenuView;
class TStatusLine;
class TProgram;

extern TProgram* Application;
extern TDeskTop* DeskTop;
extern TStatusLine* StatusLine;
extern TMenuView* MenuBar;
// 0 colour, 1 black and white, 2 monochrome.
inline constexpr int apColor = 0, apBlackWhite = 1, apMonochrome = 2;
extern int AppPalette;

// The application palettes (139 attribute bytes each).
const TPalette& DefaultAppPalette(int index);

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char16_t pattern);
    void Draw() override;
    const TPalette* GetPalette() const override;

    char16_t Pattern;
};

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);
    // A size change also moves or cuts each window that would reach past
    // the new edges, so every window stays whole on the screen.
    void ChangeBounds(const TRect& bounds, bool draw = true) override;
    void HandleEvent(TEvent& event) override;

    virtual void TileError() {}
    void Tile(const TRect& r);
    void Cascade(const TRect& r);

    TBackground* Background = nullptr;
    bool TileColumnsFirst = false;
};

class TProgram : public TGroup {
public:
    // Makes the desktop, status line and menu bar through the factories
    // given (a constructor cannot reach a descendant's virtual Init…).
    struct TParts {
        std::function<TDeskTop*(TRect)> DeskTop;
        std::function<TStatusLine*(TRect)> StatusLine;
        std::function<TMenuView*(TRect)> MenuBar;
    };
    explicit TProgram(const TParts& parts = {});
    void Done() override;

    virtual void Idle();
    virtual void OutOfMemory() {}
    virtual void Run() { Execute(); }

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void EventError(TEvent&) override {}

    TView* ValidView(TView* p);
    bool CanMoveFocus();
    uint32_t ExecuteDialog(TView* dialog, void* data);
    // The same over a record of dataSize bytes: a record shorter than the
    // dialog's DataSize raises EDataRecordError (the dialog is freed).
    uint32_t ExecuteDialog(TView* dialog, void* data, size_t dataSize);
    TWindow* InsertWindow(TWindow* window);
    bool IsOnDesktop(TView* p);
    static void InitScreen();

    // The default parts: desktop below the menu row and above the status row.
    static TDeskTop* StandardDeskTop(TRect r);

private:
    static bool CtrlHandler(uint32_t ctrlType);
    // The message-box display was set here (and is taken away by Done).
    bool FOwnExceptionDisplay = false;
};

class TApplication : public TProgram {
public:
    explicit TApplication(const TParts& parts = {});
    void Done() override;
    void HandleEvent(TEvent& event) override;

    virtual TRect GetTileRect();
    virtual void WriteShellMsg();
    void Tile();
    void Cascade();
    // Hands the terminal to the user's shell: the screen is put away, the
    // shell message is written, the shell runs until the user leaves it,
    // then the drivers start again and the whole screen is drawn.
    void DosShell();
    // $SHELL when it names an executable file, else /bin/sh.
    static QString ShellProgram();
};

// Takes the exceptions reported inside events that are not the framework's
// own (looked up through the service locator by the program object).
struct ITvExceptionControler : virtual IInterface {
    HB_INTERFACE_NAMED(ITvExceptionControler)
    // Made ready before the program loop starts.
    virtual void Prepare() {}
    virtual void HandleException(const std::exception& e) = 0;
};

// The command-to-process registry.
struct ITvCommandExecutor : virtual IInterface {
    HB_INTERFACE_NAMED(ITvCommandExecutor)
    virtual void Add(int32_t command, const IPtr<IHbAsceticProcess>& process) = 0;
    // Runs the command's process; false when none is registered.
    virtual bool Execute(int32_t command) = 0;
};

class TTvCommandExecutor : public TInterfacedObject, public ITvCommandExecutor {
    HB_CLASS(TTvCommandExecutor, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Add(int32_t command, const IPtr<IHbAsceticProcess>& process) override;
    bool Execute(int32_t command) override;
    // The process of a command; nil when none is registered.
    IPtr<IHbAsceticProcess> Process(int32_t command) const { return FProcesses.value(command); }

private:
    QHash<int32_t, IPtr<IHbAsceticProcess>> FProcesses;
};

}  // namespace tv
