/*
 * Supplies a document-data class that sets two tool fields after the base initialisation, and
 * registers or unregisters it as a class of the RV_KIND_DOKUMENTY_DANE kind.
 */
#include "editor/printing/forms/uRvDocListLotos.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "platform/rtti/Rtti.h"

void TDocumentDataListLotos::SetStr(int AIndex, const QString& AText, int AOptions)
{
    TRvDokDane::SetStr(AIndex, AText, AOptions);
}

void TDocumentDataListLotos::InitToolsData()
{
    TRvDokDane::InitToolsData();
    TBufElemList* uklad = GetStructInfo();
    if (!uklad)
        return;
    // a structure without the tool fields raises, as every field look-up
    uklad->GetElem(3419, 1);
    uklad->GetElem(3420, 1);
    // Both look-ups come before either write, so a structure that lacks one field raises with
    // neither value set here. The qualified calls go straight to the base class's SetStr.
    TRvDokDane::SetStr(3419, 1, 0, QStringLiteral("0"));
    TRvDokDane::SetStr(3420, 1, 0, QStringLiteral("1"));
}

void RegisterRvDocListLotos()
{
    ClassRegistrar<TDocumentDataListLotos>();
    RegisterKindClass(RV_KIND_DOKUMENTY_DANE, TDocumentDataListLotos::StaticClass(), QString());
}

void UnregisterRvDocListLotos()
{
    UnregisterKindClass(RV_KIND_DOKUMENTY_DANE, TDocumentDataListLotos::StaticClass(), true);
}
