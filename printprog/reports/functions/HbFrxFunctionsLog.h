#pragma once
// Report-script log procedures (category "ctOther"): AddToLog appends to a
// file of the program's log folder, AddToAppLog to the application log.

#include "printprog/reports/frxFunkcje.h"

class THbFrxFunctionsLog : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

// The folder templates' logs go to: the one the program set, else the
// "Log" folder of the user's profile folder.
QString HbFrxLogFolder();
void SetHbFrxLogFolder(const QString& AFolder);

// The file a template's log name stands for: a bare name or a path that
// stays inside the log folder (backslashes read as folder separators);
// raises EInOutError naming the file for one that leads elsewhere.
QString HbFrxLogFileName(const QString& AFileName);

// AddToLog as templates call it: nothing for an empty text; the text ends
// with CR LF; with ATimeStamp a line with the present date and time before it.
void HbFrxAddToLog(const QString& AFileName, const QString& AText, bool ATimeStamp);

void RegisterHbFrxFunctionsLog();
void UnregisterHbFrxFunctionsLog();
