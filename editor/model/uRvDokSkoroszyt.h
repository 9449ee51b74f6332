#pragma once
// The workbook (the documents of one kind that one form window edits and one
// file stores) and its navigator (the current document).
//
// Ownership: the workbook owns its documents list; the navigator only points
// at its workbook (the form window owns both and frees the navigator first,
// or detaches it). Listeners are called in the order they were added.

#include "editor/model/uRvDocumentsList.h"
#include <functional>

inline const QString kDokumentDodany = QStringLiteral("DOKUMENT_DODANY");
inline const QString kDokumentUsuniety = QStringLiteral("DOKUMENT_USUNIETY");

// A list that checks a document before the user leaves it (the notepad
// entries list refuses an entry without a name by raising).
class IDocumentsCheckData {
public:
    virtual ~IDocumentsCheckData() = default;
    virtual void CheckDocument(int AIndex) = 0;
};

// Notifications: sender, name.
class TRvNotifier {
public:
    using TListener = std::function<void(const void* ASender, const QString& AName)>;
    int ListenerAdd(TListener AListener);
    void ListenerRemove(int AHandle);
    void Notify(const void* ASender, const QString& AName) const;

private:
    std::vector<std::pair<int, TListener>> FListeners;
    int FNext = 1;
};

class TRvDokSkoroszyt : public TRvNotifier {
public:
    TRvDokSkoroszyt() = default;
    TAbstractDocumentsList* DokumentyDane() const { return FDokumentyDane.get(); }
    // Takes the list and gives it the workbook's kind.
    void SetDokumentyDane(std::unique_ptr<TAbstractDocumentsList> AValue);
    QString DokumentyId() const { return FDokumentyId; }
    void SetDokumentyId(const QString& AValue);
    void CheckDocument(int AIndex);

private:
    QString FDokumentyId;
    std::unique_ptr<TAbstractDocumentsList> FDokumentyDane;
};

class TRvDokSkoroszytNawigator : public TRvNotifier {
public:
    TRvDokSkoroszytNawigator() = default;
    ~TRvDokSkoroszytNawigator();
    TRvDokSkoroszytNawigator(const TRvDokSkoroszytNawigator&) = delete;
    TRvDokSkoroszytNawigator& operator=(const TRvDokSkoroszytNawigator&) = delete;

    TRvDokSkoroszyt* Skoroszyt() const { return FSkoroszyt; }
    void SetSkoroszyt(TRvDokSkoroszyt* AValue);
    TRvDokDane* GetDokument() const;
    int GetIlosc() const;
    int GetIndeks() const { return FIndeks; }
    void SetIndeks(int AValue) { FIndeks = AValue; }

    TRvDokDane* DokumentDodaj();
    void DokumentNastepny();
    void DokumentPoprzedni();
    void DokumentUsun();
    void PowiadomieniaBlokuj() { ++FBlokady; }
    void PowiadomieniaOdblokuj()
    {
        if (FBlokady > 0)
            --FBlokady;
    }
    bool Powiadomienia() const { return FBlokady == 0; }

private:
    TRvDokSkoroszyt* FSkoroszyt = nullptr;
    int FListener = 0;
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
    TNavigatorCurrFieldInfo(const TRvDokSkoroszytNawigator* ANavigator, const IDocumentCurrentField* AInner)
        : FNavigator(ANavigator), FInner(AInner)
    {
    }
    int GetCurrentDocIndex() const override { return FNavigator->GetIndeks(); }
    int GetCurrentFieldId() const override { return FInner->GetCurrentFieldId(); }
    int GetCurrentFieldIndex() const override { return FInner->GetCurrentFieldIndex(); }
    int GetCurrentFieldPos() const override { return FInner->GetCurrentFieldPos(); }
    QString GetDocumentId() const override { return FInner->GetDocumentId(); }

private:
    const TRvDokSkoroszytNawigator* FNavigator;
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
