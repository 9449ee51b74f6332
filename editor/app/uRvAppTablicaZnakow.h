#pragma once
// The character-table process (command 1203 runs it from the repository):
// shows the one character table window, making it on first use, with the
// support its custom data holds (else the clipboard).

#include "editor/model/uRvDocOperations.h"

// Its custom data is an interface container that is also the target a
// field editor gives (ITablicaZnakowTarget); a support in the container
// comes first, then the target, else the clipboard.
class TRvAppTablicaZnakow : public TRvProces {
    HB_CLASS(TRvAppTablicaZnakow, TRvProces)
public:
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// The class, its repository kind; once per process.
void RegisterRvAppTablicaZnakow();
void UnregisterRvAppTablicaZnakow();
