#pragma once
// The report-script groups and script classes of this folder: added to the
// script engine's module list at program start (with the utility services
// they look up), taken out at its end.

void RegisterPrintprogReportsFunctionsTypes();
void UnregisterPrintprogReportsFunctionsTypes();
