#pragma once
// A notepad of one document kind in memory: named entries, each wrapping
// one document with its row id in the notepad database and the check sum of
// its stored form; the list remembers the ids of stored entries deleted, so
// that a store updates, inserts and deletes exactly what changed. The name
// validator refuses empty names and names another entry uses.
//
// Ownership: the list owns its entries, an entry owns its document.

#include "editor/model/uRvDocumentsList.h"
#include "textui/Validate.h"

#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(ERvDocSzablonyBrakSymbolu, ERvDocumentError)

// CRC-32/BZIP2 of the bytes as 8 upper-case hexadecimal digits.
QString RvDocSzablonyCRC(const QByteArray& data);

class TRvDocSzablonyDane {
public:
    TRvDocSzablonyDane() = default;
    TRvDokDane* Dane() const { return FDane.get(); }
    void SetDane(std::unique_ptr<TRvDokDane> value) { FDane = std::move(value); }
    std::unique_ptr<TRvDokDane> TakeDane() { return std::move(FDane); }
    const Variant& Id() const { return FId; }
    void SetId(const Variant& value) { FId = value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& OriginalCRC() const { return FOriginalCRC; }
    void SetOriginalCRC(const QString& value) { FOriginalCRC = value; }

    // ERvDocSzablonyBrakSymbolu "Brak nazwy dla pozycji notatnika".
    void CheckDocument() const;
    bool Changed() const;
    void ChangedClear();
    // Field values, id, name and check sum of the source (not the change mark).
    void Clone(const TRvDocSzablonyDane& source);

private:
    std::unique_ptr<TRvDokDane> FDane;
    Variant FId = Variant::Null();
    QString FName;
    QString FOriginalCRC;
    QString FChangedName;
};

// Names equal when they differ at most in the case of ASCII letters.
bool RvSzablonyNamesEqual(const QString& a, const QString& b);

class TDocumentsListTemplates : public TAbstractDocumentsList {
    HB_CLASS(TDocumentsListTemplates, TAbstractDocumentsList)
public:
    TDocumentsListTemplates() = default;
    int GetBufferSize() const override { return TAbstractDocumentsList::GetBufferSize() + 104; }
    int GetCount() const override { return int(FObjectList.size()); }
    TRvDokDane* GetItems(int AIndex) const override;
    // Replaces the entry's document; the replaced one is freed.
    void SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    int Add(std::unique_ptr<TRvDokDane> ADocument) override;
    TRvDokDane* AddNew(int* AIndex = nullptr) override;
    void Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    // An entry without a document (sorted in when the list is sorted).
    TRvDocSzablonyDane* New();
    int IndexOf(const TRvDokDane* AItem) const override;
    void Delete(int AIndex) override;
    void Clear() override { FObjectList.clear(); }
    bool Changed() const override;
    void ChangedClear() override;
    void DocumentClone(TRvDokDane& ADest, int AIndex) const override;
    void Sort() override;
    std::unique_ptr<TAbstractDocumentsList> CreateClone() const override;

    QString GetNames(int AIndex) const { return Objects(AIndex)->Name(); }
    void SetNames(int AIndex, const QString& AName);
    Variant GetIds(int AIndex) const { return Objects(AIndex)->Id(); }
    TRvDocSzablonyDane* Objects(int AIndex) const;
    int IndexOfName(const QString& AText) const;
    // Ids of stored entries deleted since the list was read.
    const QList<Variant>& DeletedIds() const { return FDeletedIds; }

    // The first entry without a valid name; -1 when all pass.
    int FirstInvalidIndex() const;
    void CheckItem(int AIndex) const { Objects(AIndex)->CheckDocument(); }

private:
    void CheckIndex(int AIndex) const;
    int FChangedCount = 0;
    std::vector<std::unique_ptr<TRvDocSzablonyDane>> FObjectList;
    QList<Variant> FDeletedIds;
};

enum TSzablonNazwaBlad { snbOk, snbPusty, snbPowtorzony };

class TSzablonyNazwaValidator : public tv::TUniqueValidator {
public:
    // The list is not owned and must outlive the validator.
    TSzablonyNazwaValidator(TDocumentsListTemplates* ADocumentsList, bool AAllowEmpty);
    bool IsValid(const QString& text) override;
    bool IsNotEmpty(const QString& text);
    bool IsUnique(const QString& text) override;
    // HbException with the system's text for the last refusal.
    void Error() override;
    void DisableValidation() { ++FState; }
    void EnableValidation()
    {
        if (FState > 0)
            --FState;
    }
    int CurrDocumentIndex() const { return FCurrDocumentIndex; }
    void SetCurrDocumentIndex(int value) { FCurrDocumentIndex = value; }
    TSzablonNazwaBlad Blad() const { return FBlad; }

private:
    bool FAllowEmpty;
    TSzablonNazwaBlad FBlad = snbOk;
    int FCurrDocumentIndex = -1;
    int FState = 0;
    TDocumentsListTemplates* FDocumentsList;
};
