#pragma once
// The document editors' services in the program's container, in the order
// the print program registers them: copy, paste and copy-down, the seal
// dialogs and processes (the processes one per run, so the parameters
// entered last are proposed again), the deletion of saved defaults, the
// weighbridge reader chosen by the import options, the registry of
// editable types and the last type chosen (one per run), the print data,
// the type selectors (by interface the option-driven one, under
// DOCUMENT_TYPE_SELECT_FROM_VIEW the dialog), the wagon mass corrector with
// its alert, the edit keyboards and the error balloon.
//
// The reflected data objects of the editors are registered first.
// A workbook view-model gets its services from the container through
// DocumentWorkbookServices (uDocumentEditVM.Objects).

class TContainer;

void RegisterDocumentEditServices(TContainer& AContainer);
