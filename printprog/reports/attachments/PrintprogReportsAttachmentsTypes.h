#pragma once
// Registers the enumerations, switch texts and switch declarations of the
// interpreter layer and the converters. Called while a program starts; the
// converters also call it, so a second call does nothing.

void RegisterPrintprogReportsAttachmentsTypes();
