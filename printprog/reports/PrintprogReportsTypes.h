#pragma once
// Registers what the report output adds to the report engine and the
// expression evaluator: the view classes, the script function groups and the
// evaluator's functions. Called once while a program starts.

void RegisterPrintprogReportsTypes();
void UnregisterPrintprogReportsTypes();
