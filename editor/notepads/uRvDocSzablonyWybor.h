#pragma once
// Which field notepad belongs to the field the cursor is on: one object per
// document kind in the options repository holds the pairs (field group,
// notepad id); the first pair whose group is the focused field's (or -1,
// any field) names the notepad.
//
// Ownership: the chooser owns its pairs and its process data; the data
// only points at the form's document and current-field object, which the
// caller keeps alive for the run.

#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvDocSzablonyWyborIntf.h"
#include "framework/HbProcesses.h"

inline const QString RV_SZABLONY_WYBOR_PATH = QStringLiteral("\\Aplikacja\\Szablony\\Wybór\\%1");

class TRvSzablonyWyborIdData : public TInterfacedObject, public virtual ITemplateSelectData {
    HB_CLASS(TRvSzablonyWyborIdData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDokDane* GetDocData() override { return FDocData; }
    const IDocumentCurrentField* GetDocCurrField() override { return FDocCurrField; }
    QString GetTemplateId() override { return FTemplateId; }
    void SetDocData(TRvDokDane* AValue) override { FDocData = AValue; }
    void SetDocCurrField(const IDocumentCurrentField* AValue) override { FDocCurrField = AValue; }
    void SetTemplateId(const QString& AValue) override { FTemplateId = AValue; }

private:
    const IDocumentCurrentField* FDocCurrField = nullptr;
    TRvDokDane* FDocData = nullptr;
    QString FTemplateId;
};

class TRvSzablonyWyborIdItem : public TCollectionItem {
    HB_CLASS(TRvSzablonyWyborIdItem, TCollectionItem)
public:
    int32_t PoleId() const { return FPoleId; }
    void SetPoleId(int32_t value);
    QString SzablonId() const { return FSzablonId; }
    void SetSzablonId(const QString& value);
    // "%d => %s" once either is set.
    QString DisplayName() const override;
    // The focused field (or one of its sub-fields at the cursor) has the
    // group PoleId; always for -1.
    bool TemplateSelect(ITemplateSelectData& data) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FPoleId = 0;
    QString FSzablonId;
};

class TRvSzablonyWyborIdColl : public THbCollectionGeneric<TRvSzablonyWyborIdItem> {
    HB_CLASS(TRvSzablonyWyborIdColl, THbCollectionGeneric<TRvSzablonyWyborIdItem>)
public:
    using THbCollectionGeneric<TRvSzablonyWyborIdItem>::THbCollectionGeneric;
};

class TRvSzablonyWyborId : public THbPersistentProcess {
    HB_CLASS(TRvSzablonyWyborId, THbPersistentProcess)
public:
    TRvSzablonyWyborId();
    ~TRvSzablonyWyborId() override;
    QString DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& value) { FDokumentId = value; }
    TRvSzablonyWyborIdColl* Powiazania() const { return FPowiazania; }
    void SetPowiazania(TRvSzablonyWyborIdColl* value)
    {
        if (value != FPowiazania)
            FPowiazania->Assign(value);
    }
    // The data's template id: the first matching pair's, else empty.
    void Execute() override;
    ITemplateSelectData* Dane();

protected:
    void CreateCustomData() override;
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDokumentId;
    TRvSzablonyWyborIdColl* FPowiazania;
};

void RegisterRvDocSzablonyWyborTypes();
