/*
 * Registers the export classes before their script declarations, and takes them out in the reverse
 * order, script declarations first.
 */
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"

#include "printprog/reports/components/HbFrxDataExport.h"
#include "printprog/reports/components/HbFrxDataExportFS.h"

void RegisterPrintprogReportsComponentsTypes()
{
    RegisterHbFrxDataExport();
    RegisterHbFrxDataExportFS();
}

void UnregisterPrintprogReportsComponentsTypes()
{
    UnregisterHbFrxDataExportFS();
    UnregisterHbFrxDataExport();
}
