#include "editor/notepads/uRvDocSzablony.h"

#include "editor/model/uRvDokDane.h"
#include "platform/rtl/TextOrder.h"
#include "platform/rtl/Variant.h"

#include <algorithm>

QString RvDocSzablonyCRC(const QByteArray& data)
{
    // CRC-32/BZIP2: polynomial 0x04C11DB7, not reflected, init and xorout all ones
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint32(quint8(ch)) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return QStringLiteral("%1").arg(crc ^ 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
}

void TRvDocSzablonyDane::CheckDocument() const
{
    if (FName.trimmed().isEmpty())
        throw ERvDocSzablonyBrakSymbolu(QStringLiteral("Brak nazwy dla pozycji notatnika"));
}

bool TRvDocSzablonyDane::Changed() const { return FName != FChangedName || (FDane && FDane->Changed()); }

void TRvDocSzablonyDane::ChangedClear()
{
    FChangedName = FName;
    if (FDane)
        FDane->ChangedClear();
}

void TRvDocSzablonyDane::Clone(const TRvDocSzablonyDane& source)
{
    if (FDane && source.FDane)
        FDane->Clone(*source.FDane);
    FId = source.FId;
    FName = source.FName;
    FOriginalCRC = source.FOriginalCRC;
}

bool RvSzablonyNamesEqual(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x.unicode() < 128 && y.unicode() < 128) {
            if (QChar::toLower(x.unicode()) != QChar::toLower(y.unicode()))
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

void TDocumentsListTemplates::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
}

TRvDocSzablonyDane* TDocumentsListTemplates::Objects(int AIndex) const
{
    CheckIndex(AIndex);
    return FObjectList[size_t(AIndex)].get();
}

TRvDokDane* TDocumentsListTemplates::GetItems(int AIndex) const { return Objects(AIndex)->Dane(); }

void TDocumentsListTemplates::SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    Objects(AIndex)->SetDane(std::move(AItem));
}

int TDocumentsListTemplates::Add(std::unique_ptr<TRvDokDane> ADocument)
{
    Adopt(*ADocument);
    ADocument->SetList(this);
    TRvDokDane* d = ADocument.get();
    auto e = std::make_unique<TRvDocSzablonyDane>();
    e->SetDane(std::move(ADocument));
    FObjectList.push_back(std::move(e));
    if (Sorted()) {
        Sort();
        return IndexOf(d);
    }
    return GetCount() - 1;
}

TRvDokDane* TDocumentsListTemplates::AddNew(int* AIndex)
{
    std::unique_ptr<TRvDokDane> d = DocumentCreate(true);
    d->SetList(this);
    auto e = std::make_unique<TRvDocSzablonyDane>();
    e->SetName(QStringLiteral("Notatnik %1").arg(GetCount() + 1));
    e->SetDane(std::move(d));
    FObjectList.push_back(std::move(e));
    if (AIndex)
        *AIndex = GetCount() - 1;
    return FObjectList.back()->Dane();
}

void TDocumentsListTemplates::Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    if (AIndex < 0 || AIndex > GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
    if (AItem)
        AItem->SetList(this);
    auto e = std::make_unique<TRvDocSzablonyDane>();
    e->SetDane(std::move(AItem));
    FObjectList.insert(FObjectList.begin() + AIndex, std::move(e));
}

TRvDocSzablonyDane* TDocumentsListTemplates::New()
{
    FObjectList.push_back(std::make_unique<TRvDocSzablonyDane>());
    TRvDocSzablonyDane* e = FObjectList.back().get();
    if (Sorted())
        Sort();
    return e;
}

int TDocumentsListTemplates::IndexOf(const TRvDokDane* AItem) const
{
    for (size_t i = 0; i < FObjectList.size(); ++i)
        if (FObjectList[i]->Dane() == AItem)
            return int(i);
    return -1;
}

void TDocumentsListTemplates::Delete(int AIndex)
{
    CheckIndex(AIndex);
    const Variant& id = FObjectList[size_t(AIndex)]->Id();
    if (!id.IsClear())
        FDeletedIds << id;
    FObjectList.erase(FObjectList.begin() + AIndex);
}

bool TDocumentsListTemplates::Changed() const
{
    if (GetCount() != FChangedCount)
        return true;
    return std::any_of(FObjectList.begin(), FObjectList.end(), [](const auto& e) { return e->Changed(); });
}

void TDocumentsListTemplates::ChangedClear()
{
    FChangedCount = GetCount();
    for (const auto& e : FObjectList)
        e->ChangedClear();
}

void TDocumentsListTemplates::DocumentClone(TRvDokDane& ADest, int AIndex) const
{
    if (TRvDokDane* d = GetItems(AIndex))
        ADest.Clone(*d);
}

void TDocumentsListTemplates::Sort()
{
    TAbstractDocumentsList::Sort();
    std::stable_sort(FObjectList.begin(), FObjectList.end(), [](const auto& a, const auto& b) {
        return CompareTextOrder(a->Name(), b->Name(), true) < 0;
    });
}

std::unique_ptr<TAbstractDocumentsList> TDocumentsListTemplates::CreateClone() const
{
    auto c = std::make_unique<TDocumentsListTemplates>();
    c->SetStructInfoOwn(false);
    c->SetStructInfo(StructInfo());
    c->SetDocumentId(DocumentId());
    c->SetDocumentInfo(DocumentInfo());
    return c;
}

void TDocumentsListTemplates::SetNames(int AIndex, const QString& AName)
{
    Objects(AIndex)->SetName(AName);
    if (Sorted())
        Sort();
}

int TDocumentsListTemplates::IndexOfName(const QString& AText) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (RvSzablonyNamesEqual(FObjectList[size_t(i)]->Name(), AText))
            return i;
    return -1;
}

int TDocumentsListTemplates::FirstInvalidIndex() const
{
    for (int i = 0; i < GetCount(); ++i) {
        try {
            FObjectList[size_t(i)]->CheckDocument();
        } catch (const ERvDocumentError&) {
            return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- validator

TSzablonyNazwaValidator::TSzablonyNazwaValidator(TDocumentsListTemplates* ADocumentsList, bool AAllowEmpty)
    : FAllowEmpty(AAllowEmpty), FDocumentsList(ADocumentsList)
{
}

bool TSzablonyNazwaValidator::IsValid(const QString& text)
{
    FBlad = snbOk;
    if (FState > 0)
        return true;
    return tv::TUniqueValidator::IsValid(text) && IsNotEmpty(text);
}

bool TSzablonyNazwaValidator::IsNotEmpty(const QString& text)
{
    if (FAllowEmpty)
        return true;
    if (text.trimmed().isEmpty()) {
        FBlad = snbPusty;
        return false;
    }
    return true;
}

bool TSzablonyNazwaValidator::IsUnique(const QString& text)
{
    for (int i = 0; i < FDocumentsList->GetCount(); ++i) {
        if (i != FCurrDocumentIndex && RvSzablonyNamesEqual(FDocumentsList->GetNames(i), text)) {
            FBlad = snbPowtorzony;
            return false;
        }
    }
    return true;
}

void TSzablonyNazwaValidator::Error()
{
    switch (FBlad) {
    case snbOk:
        return;
    case snbPusty:
        throw HbException(QStringLiteral("Brak nazwy dla pozycji notatnika"));
    case snbPowtorzony:
        throw HbException(QStringLiteral("Nazwa: %s jest użyta dla innej pozycji notatnika.\rWpisz inną nazwę pozycji."),
                          {FCheckValue});
    }
    throw Exception(QStringLiteral("Wystąpił nieobsłużony błąd podczas kontroli symbolu notatnika"));
}
