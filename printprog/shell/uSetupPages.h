#pragma once
// What the settings pages share beyond the table-made page: choosing and
// showing files, errors shown to the user, the pages whose factories take
// services.

#include "framework/HbCoreIntf.h"
#include "framework/HbProcesses.h"
#include <QString>
#include <exception>
#include <functional>

class QLineEdit;

// How the pages choose files, open them and tell errors; tests replace
// these. Choose returns the chosen name (empty when cancelled), Open opens a
// file with the program the desktop associates with it.
struct TQDSetupUi {
    std::function<QString(const QString& ATitle, const QString& AFilter, const QString& ACurrent)> Choose;
    std::function<bool(const QString& AFileName)> Open;
    std::function<void(const QString& AMessage)> Message;
};
TQDSetupUi& QDSetupUi();
// The error's message through QDSetupUi().Message; a silent abort shows nothing.
void QDSetupShowError(const std::exception& AError);

// Opens a file in the program the system associates with it; the name
// comes from the getter at each run.
class THbShowFileProcess : public THbCustomProcess {
    HB_CLASS(THbShowFileProcess, THbCustomProcess)
public:
    explicit THbShowFileProcess(const IPtr<IHbFileNameGetter>& AFileNameGetter) : FFileNameGetter(AFileNameGetter) {}
    bool Available() override;
    // "Podany plik: %s nie istnieje lub brak uprawnień do jego odczytu."
    void Execute() override;

private:
    IPtr<IHbFileNameGetter> FFileNameGetter;
};

// The two buttons of a description-file box: choose a text file (ATitle),
// show the named file (enabled while the box holds a name).
void QDSetupAddDescriptionFileButtons(QLineEdit* AEdit, const QString& ATitle);

// The attachments, weighing-import and carrier-connection page factories.
void RegisterSetupPageFactoriesOfServices();
