#pragma once
// The domestic note's joining to the print program, beside the view-models
// (RegisterELPCountryVMTypes), carrier commands and transfer, which register
// themselves from the same root: the preview loader of "ltELPDocCountry"
// (LP letters and lists), the editor loader of "ltELPDocCountry_edit" with
// its window factory, the editor loader of a carrier file
// ("ltELPCountry_edit"), the stored classes and the editable kind.
//
// No taskbar progress exists here: the carrier commands' progress is the
// window alone (RegisterELPEditorWidgetsTypes); the message layer's HTTP
// client needs no proxy-authentication switch on this platform.

class TELPCountryFactoriesPreparator {
public:
    // Once, from the program's root, after the view-models and before the
    // editor widgets' registrations.
    static void Prepare();
};
