#pragma once
// The layout of the template-list dialog: a two-column list of the saved
// document templates with its scroll bar and label, O~K~ and Anulu~j~, and
// the name of the kind's active template beside the label.
//
// Ownership: a dialog; its views belong to it.

#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

class TWyborListuDialog : public tv::TDialog {
public:
    // Sized to the desktop: at most 100 x 40, 8 columns and 6 rows less.
    TWyborListuDialog();
    tv::TListBoxIntf* ListBox = nullptr;
    tv::TStaticText* AktywnyTekst = nullptr;
};
