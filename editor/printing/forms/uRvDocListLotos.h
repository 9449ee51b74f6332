#pragma once
// The Orlen Kolej note's documents ("Lotos"): a new or cleared document
// carries the tool fields (3419, 1) = "0" and (3420, 1) = "1". The class is
// offered in the object repository under "Dokumenty - dane".

#include "editor/model/uRvDokDane.h"

class TDocumentDataListLotos : public TRvDokDane {
    HB_CLASS(TDocumentDataListLotos, TRvDokDane)
public:
    using TRvDokDane::SetStr;
    void SetStr(int AIndex, const QString& AText, int AOptions = 0) override;

protected:
    void InitToolsData() override;
};

void RegisterRvDocListLotos();
void UnregisterRvDocListLotos();
