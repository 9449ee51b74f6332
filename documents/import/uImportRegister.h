#pragma once
// Registers the read processors, the metadata preparator and the import
// filters of this folder in the program's container under their class
// names. Runs once at start, before any file is opened.
void RegisterImportTypes();
