#pragma once
// The fonts and colours of the editable document views by the kind of data
// a cell shows: one place the section forms and pick-lists ask.
//
// Ownership: reference counted, stateless.

#include "documents/edit/widgets/uDocumentUI.Intf.h"

// The platform colour value (blue-green-red, a system colour with the high
// byte 0xFF) as a Qt colour.
QColor DocumentViewColor(TColor AColor);

class TDocumentsViewInfo : public TInterfacedObject, public virtual IDocumentsViewSettings {
    HB_CLASS(TDocumentsViewInfo, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void PrepareFont(QFont& AFont, TDataKind ADataKind) override;
    void PrepareFont(vcl::TFont& AFont, TDataKind ADataKind) override;
    // Font, text colour and background; what the kind does not give stays.
    void PrepareStyle(TDocumentCellStyle& AStyle, TDataKind ADataKind) override;
};
