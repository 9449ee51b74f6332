/*
 * Holds the single entry-point table and the current provider pointer behind the static accessors
 * of TGhostScriptApi.
 */
#include "printprog/reports/attachments/gsw.api.h"

namespace {
TGSEntryPoints gEntryPoints;
TGhostScriptApi* gCurrent = nullptr;
}

TGSEntryPoints& TGhostScriptApi::EntryPoints() { return gEntryPoints; }
TGhostScriptApi* TGhostScriptApi::CurrentInstance() { return gCurrent; }
void TGhostScriptApi::SetCurrent(TGhostScriptApi* provider) { gCurrent = provider; }
