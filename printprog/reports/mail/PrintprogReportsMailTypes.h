#pragma once
// The mail folder's registrations: its enumerations by value names and its
// option classes in the reflection registry. Called once at program start.

void RegisterPrintprogReportsMailTypes();
