#pragma once
// The preview frames and containers the report modules ask for, made of the
// preview window's own frame (TfPreviewFr) and tabbed container. A window
// shown "maximised" becomes a document tab of the main window when there is
// one, else a maximised window of its own.
//
// Ownership: the widgets belong to their Qt parent (or to whoever shows
// them); a frame frees the report module it shows when it goes. The frame
// objects handed to the modules only watch their widget.

#include "printprog/reports/uQDReportServices.h"

void RegisterQDReportPreviewFactory();
