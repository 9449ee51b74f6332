#pragma once
// The columns of a document's data sets come from the structure dictionary
// "DokumentyStruktura" (Dokument, Zbior, Nazwa, Typ, Rozmiar, Ilosc,
// NumerujOd): TDataSetCreator defines the fields of each memory table of a
// document's container for its kind and opens it empty, ready for the
// import filters.
//
// Ownership: the creator owns its clone of the dictionary (taken on first
// use, sharing the loaded rows); containers and data sets stay the caller's.

#include "documents/contract/uDocumentIntf.h"

#include <memory>

class TdmSlowniki;

class TDataSetCreator : public TInterfacedObject, public virtual IDocumentDataPreparator {
    HB_CLASS(TDataSetCreator, TInterfacedObject)
public:
    // The program's dictionaries module when none is given (not owned).
    explicit TDataSetCreator(TdmSlowniki* ASlowniki = nullptr);
    ~TDataSetCreator() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Rows of the kind AId (and of the data set AZbiorDanych when not empty;
    // both compared without regard to case), in dictionary order: Ilosc below 1 (or empty) gives one field named
    // Nazwa as it stands; otherwise Ilosc fields whose names are Nazwa
    // formatted with NumerujOd, NumerujOd + 1, ... Typ names the field type
    // ("ftString", any case); an unknown name raises Exception
    // "Nieprawidłowa nazwa typu pola: %s." and leaves the fields defined
    // before it. An open data set is closed first.
    void CreateFieldsDef(TMemTable* ADataSet, const QString& AId, const QString& AZbiorDanych) override;
    // Every memory table of the container, in order, gets the fields of the
    // kind and of its name in the container and, when it got any, is opened
    // empty; a data set no row names gets no fields and stays closed. The
    // first error stops the preparation.
    void PrepareDataSetContainer(const IPtr<IHbDataSetContainer>& AContainer, const QString& AKind) override;

private:
    TdmSlowniki* FSlowniki;
    std::unique_ptr<TMemTable> FTemplate;
};
