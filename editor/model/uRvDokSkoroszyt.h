#pragma once
// The workbook (the documents of one kind that one form window edits and one
// file stores) and its navigator (the current document).
//
// Ownership: the workbook owns its documents list; the navigator only points
// at its workbook. The form window owns both (their reference counting is
// off) and frees the navigator first, or detaches it. Notifications go
// through the framework's observer manager: the workbook notifies
// "DOKUMENT_DODANY" and "DOKUMENT_USUNIETY", the navigator listens to its
// workbook and passes them on as their sender.

#include "editor/model/uRvDocumentsList.h"
#include "framework/HbObserver.h"

inline const QString kDokumentDodany = QStringLiteral("DOKUMENT_DODANY");
inline const QString kDokumentUsuniety = QStringLiteral("DOKUMENT_USUNIETY");

// A list that checks a document before the user leaves it (the notepad
// entries list refuses an entry without a name by raising).
struct IDocumentsCheckData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentsCheckData)
    virtual void CheckDocument(int AIndex) = 0;
};

struct IWorkbook : virtual IInterface {
    HB_INTERFACE_NAMED(IWorkbook)
    virtual TAbstractDocumentsList* GetDokumentyDane() = 0;
    virtual QString GetDokumentyId() = 0;
    virtual void SetDokumentyId(const QString& AValue) = 0;
    virtual void CheckDocument(int AIndex) = 0;
};

class TRvDokSkoroszyt;

struct IWorkbookNavigator : virtual IInterface {
    HB_INTERFACE_NAMED(IWorkbookNavigator)
    virtual TRvDokSkoroszyt* GetSkoroszyt() = 0;
    virtual TRvDokDane* GetDokument() = 0;
    virtual int GetIlosc() = 0;
    virtual int GetIndeks() = 0;
    virtual void SetIndeks(int AValue) = 0;
    virtual TRvDokDane* DokumentDodaj() = 0;
    virtual void DokumentNastepny() = 0;
    virtual void DokumentPoprzedni() = 0;
    virtual void DokumentUsun() = 0;
    virtual void PowiadomieniaBlokuj() = 0;
    virtual void PowiadomieniaOdblokuj() = 0;
};

class TRvDokSkoroszyt : public THbInterfacedPersistent, public virtual IWorkbook {
    HB_CLASS(TRvDokSkoroszyt, THbInterfacedPersistent)
public:
    TRvDokSkoroszyt() { RemoveReferenceCount(); }
    RV_INTERFACED_PERSISTENT_METHODS
    TAbstractDocumentsList* DokumentyDane() const { return FDokumentyDane.get(); }
    TAbstractDocumentsList* GetDokumentyDane() override { return FDokumentyDane.get(); }
    // Takes the list and gives it the workbook's kind.
    void SetDokumentyDane(std::unique_ptr<TAbstractDocumentsList> AValue);
    QString DokumentyId() const { return FDokumentyId; }
    QString GetDokumentyId() override { return FDokumentyId; }
    void SetDokumentyId(const QString& AValue) override;
    // Lists with IDocumentsCheckData check the document (raising when it is
    // not acceptable); other lists accept every document.
    void CheckDocument(int AIndex) override;

private:
    QString FDokumentyId;
    std::unique_ptr<TAbstractDocumentsList> FDokumentyDane;
};

class TRvDokSkoroszytNawigator : public THbInterfacedPersistent,
                                 public virtual IWorkbookNavigator,
                                 public virtual IHbObserverListener {
    HB_CLASS(TRvDokSkoroszytNawigator, THbInterfacedPersistent)
public:
    TRvDokSkoroszytNawigator() { RemoveReferenceCount(); }
    ~TRvDokSkoroszytNawigator() override;
    RV_INTERFACED_PERSISTENT_METHODS

    TRvDokSkoroszyt* Skoroszyt() const { return FSkoroszyt; }
    TRvDokSkoroszyt* GetSkoroszyt() override { return FSkoroszyt; }
    // Stops listening to the previous workbook, index 0, listens to the new one.
    void SetSkoroszyt(TRvDokSkoroszyt* AValue);
    TRvDokDane* GetDokument() override;
    int GetIlosc() override;
    int GetIndeks() override { return FIndeks; }
    void SetIndeks(int AValue) override { FIndeks = AValue; }

    TRvDokDane* DokumentDodaj() override;
    void DokumentNastepny() override;
    void DokumentPoprzedni() override;
    void DokumentUsun() override;
    void PowiadomieniaBlokuj() override { ++FBlokady; }
    void PowiadomieniaOdblokuj() override
    {
        if (FBlokady > 0)
            --FBlokady;
    }
    bool Powiadomienia() const { return FBlokady == 0; }
    // The workbook's notifications, passed on unless blocked.
    void ObserverNotification(TObject* ANotifier, const QString& AMessage, IInterface* AData) override;

private:
    TRvDokSkoroszyt* FSkoroszyt = nullptr;
    int FIndeks = 0;
    int FBlokady = 0;
};

// What the form window and processes know of the current field.
class IDocumentCurrentField {
public:
    virtual ~IDocumentCurrentField() = default;
    virtual int GetCurrentDocIndex() const = 0;
    virtual int GetCurrentFieldId() const = 0;
    virtual int GetCurrentFieldIndex() const = 0;
    virtual int GetCurrentFieldPos() const = 0;
    virtual QString GetDocumentId() const = 0;
};

// The decorated object's values with the navigator's document index.
class TNavigatorCurrFieldInfo : public IDocumentCurrentField {
public:
    TNavigatorCurrFieldInfo(TRvDokSkoroszytNawigator* ANavigator, const IDocumentCurrentField* AInner)
        : FNavigator(ANavigator), FInner(AInner)
    {
    }
    int GetCurrentDocIndex() const override { return FNavigator->GetIndeks(); }
    int GetCurrentFieldId() const override { return FInner->GetCurrentFieldId(); }
    int GetCurrentFieldIndex() const override { return FInner->GetCurrentFieldIndex(); }
    int GetCurrentFieldPos() const override { return FInner->GetCurrentFieldPos(); }
    QString GetDocumentId() const override { return FInner->GetDocumentId(); }

private:
    TRvDokSkoroszytNawigator* FNavigator;
    const IDocumentCurrentField* FInner;
};

// The navigator as the position indicator's pair: X the count, Y the index.
class TRvDokSkoroszytNavigatorConvert {
public:
    explicit TRvDokSkoroszytNavigatorConvert(TRvDokSkoroszytNawigator* ANawigator) : FNawigator(ANawigator) {}
    int GetX() const { return FNawigator->GetIlosc(); }
    int GetY() const { return FNawigator->GetIndeks(); }
    void SetY(int AValue) { FNawigator->SetIndeks(AValue); }

private:
    TRvDokSkoroszytNawigator* FNawigator;
};

// The workbook and navigator classes by name.
void RegisterRvDokSkoroszytTypes();
