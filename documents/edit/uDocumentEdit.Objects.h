#pragma once
// The registry of the document types the editors can edit: filled by the
// editors' registrations at start-up, read by the type selection.

#include "documents/edit/uDocumentEdit.Intf.h"
#include <QSet>

class TDocumentsEditableRegistry : public TInterfacedObject, public virtual IDocumentsEditableRegistry {
    HB_CLASS(TDocumentsEditableRegistry, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentsEditableRegistry(const IPtr<IQDDokumentyInfo>& ADocumentsInfo) : FDocumentsInfo(ADocumentsInfo) {}
    // Ids compare with letter case.
    void Add(const QString& ADocumentId) override;
    // By catalogue position, ascending (ties in the order added).
    QStringList IdValues() override;
    bool NameById(const QString& ADocumentId, QString& AName) override;
    // In the order of IdValues; an id the catalogue does not name is "".
    QStringList Names() override;
    const IPtr<IQDDokumentyInfo>& DocumentsInfo() const { return FDocumentsInfo; }

private:
    QStringList FDocuments;
    QSet<QString> FKnown;
    IPtr<IQDDokumentyInfo> FDocumentsInfo;
};
