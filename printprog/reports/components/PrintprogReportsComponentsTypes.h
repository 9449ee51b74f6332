#pragma once
// The report components of this folder: the data-export classes that
// templates may hold (and their script declarations), registered at
// program start and taken out at its end.

void RegisterPrintprogReportsComponentsTypes();
void UnregisterPrintprogReportsComponentsTypes();
