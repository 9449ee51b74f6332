#pragma once
// The e-note editor's windows as the program's services: the progress
// window, the grouping-parameters dialog, the dictionaries update, the
// document-view styles, and the editor window of domestic workbooks opened
// from files where no full note editor is registered.

void RegisterELPEditorWidgetsTypes();
