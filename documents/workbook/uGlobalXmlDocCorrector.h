#pragma once
// The program-wide registry of sheet correctors by document id. Every
// instance of TGlobalXMLSheetCorrector works on the one list, which lives for
// the whole program; registrations happen while the program starts.

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include <memory>
#include <vector>

class TDocXMLSheetCorrector {
public:
    TDocXMLSheetCorrector(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ACorrector)
        : FDocId(ADocId), FCorrector(ACorrector)
    {
    }
    QString FDocId;
    IPtr<IXMLSheetCorrector> FCorrector;
};

class TDocXMLSheetCorrectorList {
public:
    // Ids compare upper-cased; the search runs from the last entry to the first.
    int IndexOfDocId(const QString& ADocId) const;
    IPtr<IXMLSheetCorrector> FindCorrector(const QString& ADocId) const;
    int Count() const { return int(FItems.size()); }
    TDocXMLSheetCorrector& Items(int AIndex) { return *FItems.at(size_t(AIndex)); }
    void Add(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ACorrector);
    void Delete(int AIndex);

private:
    std::vector<std::unique_ptr<TDocXMLSheetCorrector>> FItems;
};

// The one list of the program.
TDocXMLSheetCorrectorList& GlobalXMLSheetCorrectorList();

class TGlobalXMLSheetCorrector : public TInterfacedObject,
                                 public virtual IGlobalXMLSheetCorrector,
                                 public virtual IGlobalXMLSheetCorrectorRegistry {
    HB_CLASS(TGlobalXMLSheetCorrector, TInterfacedObject)
public:
    void Correct(const QString& ADocId, pugi::xml_node ASheetNode) override;
    bool HasCorrector(const QString& ADocId) const override;
    void CorrectorRegister(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ASheetCorrector) override;
    void CorrectorUnRegister(const QString& ADocId) override;
};

// Puts the registry into the program's container under both interfaces.
void RegisterGlobalXmlSheetCorrector();
