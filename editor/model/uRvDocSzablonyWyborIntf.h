#pragma once
// The data a pick-list process works on: the document and field the pick
// is for, and the picked entry's id (or the picked text) as its result.
// Pointers are not owned: the caller keeps the document and the
// current-field object alive for the run.

#include "framework/HbClasses.h"

class TRvDokDane;
class IDocumentCurrentField;

struct ITemplateSelectData : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateSelectData)
    virtual TRvDokDane* GetDocData() = 0;
    virtual const IDocumentCurrentField* GetDocCurrField() = 0;
    virtual QString GetTemplateId() = 0;
    virtual void SetDocData(TRvDokDane* AValue) = 0;
    virtual void SetDocCurrField(const IDocumentCurrentField* AValue) = 0;
    virtual void SetTemplateId(const QString& AValue) = 0;
};
