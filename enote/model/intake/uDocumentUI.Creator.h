#pragma once
// The repository of workbook-window factories by document type
// ("ltELPDocCountry", "ltELPDocCIM", "ltDocumentR27"), registered by the
// editors and asked by the workbook loader and the main window.
//
// Ownership: reference counted; holds a reference to each factory.

#include "documents/contract/uDocumentUIIntf.h"

#include <QHash>

class TDocumentWorkBookFactoriesRepo : public TInterfacedObject, public virtual IDocumentWorkBookFactoriesRepo {
    HB_CLASS(TDocumentWorkBookFactoriesRepo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool FactoryFind(const QString& ADokumentId, IPtr<IDocumentWorkBookViewFactory>& AFactory) override;
    // Raises Exception "Nie znaleziono fabryki tworzącej formularz dla
    // dokumentu: " with the id when there is none.
    IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString& ADokumentId) override;
    // A null factory is refused with EArgumentNilException naming "AFactory".
    void FactoryRegister(const QString& ADokumentId, const IPtr<IDocumentWorkBookViewFactory>& AFactory) override;
    void FactoryUnregister(const QString& ADokumentId) override;

private:
    QHash<QString, IPtr<IDocumentWorkBookViewFactory>> FFactories;  // lower-cased type
};
