#pragma once
// The settings dialog's editing module over the options: the options as one
// row (admOpcje, its fields described by the dictionary "OpcjeStruktura") and
// the copies per document kind (admKopie, the dictionary "DokumentyTypy"
// filtered to the kinds offered, "Aktywny>0", in the order of "Pozycja").
//
// Ownership: the module is a component freed by its owner (the dialog); it
// owns its two tables. The options object is the caller's (the main data
// module's) and must outlive the module.

#include "platform/db/MemTable.h"
#include "platform/rtti/Classes.h"

#include <memory>

class TdmSlowniki;
class TQDOpcje;

// The readable source of the dictionary "OpcjeStruktura": one row per field
// of the options row (Pole: the option's path, Typ: the field type, Rozmiar:
// the size of text fields), generated from the options' registrations. The
// stored forms that have an editable partner (the encoded passwords, the
// Base64 graphic files) have no field: the dialog edits the partner.
QString QDOpcjeStrukturaZrodlo();

class TdmOpcje : public TComponent {
    HB_CLASS(TdmOpcje, TComponent)
public:
    // The program's dictionaries module when none is given (not owned).
    explicit TdmOpcje(TComponent* AOwner = nullptr, TdmSlowniki* ASlowniki = nullptr);
    ~TdmOpcje() override;

    TQDOpcje* Opcje() const { return FOpcje; }
    void SetOpcje(TQDOpcje* AValue) { FOpcje = AValue; }
    TMemTable* admOpcje() const { return FOpcjeTable.get(); }
    TMemTable* admKopie() const { return FKopie.get(); }

    // The fields of admOpcje from "OpcjeStruktura"; opens it.
    void Prepare();
    // The options into the row (a failure cancels the row's edit and passes
    // on) and the copies of every offered kind into admKopie.
    void Read();
    // A pending edit is posted; a changed row is read back into the options;
    // then every row of admKopie sets the copies of its kind (an item is
    // added for a kind that has none). An unchanged row leaves the options'
    // other values alone.
    void Save();
    // A fresh options object's values into the row; the copies as the
    // dictionary gives them.
    void DefaultValues();

private:
    void WriteRow(TQDOpcje* AOpcje);
    void FillKopie(const TQDOpcje* AOpcje);

    TdmSlowniki* FSlowniki;
    TQDOpcje* FOpcje = nullptr;
    std::unique_ptr<TMemTable> FOpcjeTable;
    std::unique_ptr<TMemTable> FKopie;
    bool FRowChanged = false;
};
