#include "editor/model/uRvDocumentsList.h"
#include "platform/rtl/Variant.h"
#include <QMap>

uint16_t Crc16AugCcitt(const void* AData, size_t ALength)
{
    // the augmented form: feed every byte behind the register, then two zero bytes
    uint16_t reg = 0xFFFF;
    auto feed = [&reg](uint8_t b) {
        for (int i = 7; i >= 0; --i) {
            const bool top = reg & 0x8000;
            reg = uint16_t((reg << 1) | ((b >> i) & 1));
            if (top)
                reg ^= 0x1021;
        }
    };
    const auto* p = static_cast<const uint8_t*>(AData);
    for (size_t i = 0; i < ALength; ++i)
        feed(p[i]);
    feed(0);
    feed(0);
    return reg;
}

// ---------------------------------------------------------------- catalogue

void TRvDokumentInfoItem::SetDokumentId(const QString& AValue)
{
    FDokumentId = AValue;
    QByteArray bytes(reinterpret_cast<const char*>(AValue.utf16()), AValue.size() * 2);  // UTF-16LE
    FDokumentIdHash = Crc16AugCcitt(bytes.constData(), size_t(bytes.size()));
}

TRvDokumentInfoItem* TRvDokumentInfoColl::Add()
{
    FItems.push_back(std::make_unique<TRvDokumentInfoItem>());
    return FItems.back().get();
}

void TRvDokumentInfoColl::Assign(const TRvDokumentInfoColl& ASource)
{
    if (&ASource == this)
        return;
    FItems.clear();
    for (const auto& s : ASource.FItems)
        FItems.push_back(std::make_unique<TRvDokumentInfoItem>(*s));
}

namespace {

template <class F>
int IndexWhere(const std::vector<std::unique_ptr<TRvDokumentInfoItem>>& AItems, F&& AFieldOf, const QString& AValue)
{
    for (size_t i = 0; i < AItems.size(); ++i)
        if (AFieldOf(*AItems[i]).compare(AValue, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace

int TRvDokumentInfoColl::IndexOfDokumentId(const QString& AId) const
{
    return IndexWhere(FItems, [](const TRvDokumentInfoItem& i) { return i.DokumentId(); }, AId);
}

int TRvDokumentInfoColl::IndexOfId(const QString& AId) const
{
    return IndexWhere(FItems, [](const TRvDokumentInfoItem& i) { return i.Id; }, AId);
}

int TRvDokumentInfoColl::IndexOfSzablonId(const QString& AId) const
{
    return IndexWhere(FItems, [](const TRvDokumentInfoItem& i) { return i.SzablonyId; }, AId);
}

int TRvDokumentInfoColl::IndexOfHashId(int AId) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->DokumentIdHash() == AId)
            return int(i);
    return -1;
}

TRvDokumentInfoItem* TRvDokumentInfoColl::ItemByDokumentId(const QString& AId) const
{
    int i = IndexOfDokumentId(AId);
    if (i < 0)
        throw EItemNotFound(QStringLiteral("Nie znaleziono informacji o dokumencie o identyfikatorze: %s"), {AId});
    return Items(i);
}

TRvDokumentInfoItem* TRvDokumentInfoColl::ItemByHash(int AId) const
{
    int i = IndexOfHashId(AId);
    if (i < 0 && AId >= 0 && AId < Count())
        i = AId;
    if (i < 0)
        throw EItemNotFound(QStringLiteral("Nie znaleziono informacji o dokumencie z identyfikatorem rodzaju: %d"),
                            {AId});
    return Items(i);
}

TRvDokumentInfoItem* TRvDokumentInfoColl::ItemById(const QString& AId) const
{
    int i = IndexOfId(AId);
    if (i < 0) {
        bool ok = false;
        int n = AId.toInt(&ok);
        if (ok && n >= 0 && n < Count())
            i = n;
    }
    if (i < 0)
        throw EItemNotFound(QStringLiteral("Nie znaleziono informacji o dokumencie z identyfikatorem rodzaju: %s"),
                            {AId});
    return Items(i);
}

TRvDokumentInfoItem* TRvDokumentInfoColl::ItemBySzablonId(const QString& AId) const
{
    int i = IndexOfSzablonId(AId);
    if (i < 0)
        throw EItemNotFound(QStringLiteral("Nie znaleziono informacji o dokumencie z identyfikatorem szablonu: %s"),
                            {AId});
    return Items(i);
}

namespace {

class TRvAppDokumentyInfoAdapter : public IRvAppDokumentyInfo {
public:
    explicit TRvAppDokumentyInfoAdapter(const TRvDokumentyInfo* AInfo) : FInfo(AInfo) {}
    QString DokumentNazwa(const QString& ADokumentId) const override
    {
        return Coll().ItemByDokumentId(ADokumentId)->Nazwa;
    }
    QString DokumentIdToSzablonId(const QString& ADokumentId) const override
    {
        return Coll().ItemByDokumentId(ADokumentId)->SzablonyId;
    }
    int GetCount() const override { return FInfo ? FInfo->Dokumenty().Count() : 0; }
    QString GetDocumentsId(int AIndex) const override { return Coll().Items(AIndex)->DokumentId(); }
    QString HashToDokumentId(int AId) const override { return Coll().ItemByHash(AId)->DokumentId(); }
    QString IdToDokumentId(const QString& AId) const override { return Coll().ItemById(AId)->DokumentId(); }
    bool TemplateSupports(const QString& AId) const override { return Coll().ItemByDokumentId(AId)->Szablony; }

private:
    const TRvDokumentInfoColl& Coll() const
    {
        if (!FInfo)
            throw Exception(QStringLiteral("DocumentsInfo is not assigned."));
        return FInfo->Dokumenty();
    }
    const TRvDokumentyInfo* FInfo;
};

}  // namespace

std::unique_ptr<IRvAppDokumentyInfo> CreateRvAppDokumentyInfo(const TRvDokumentyInfo* AInfo)
{
    return std::make_unique<TRvAppDokumentyInfoAdapter>(AInfo);
}

TRvDokumentyInfo::TRvDokumentyInfo() = default;
TRvDokumentyInfo::~TRvDokumentyInfo() = default;

IRvAppDokumentyInfo* TRvDokumentyInfo::AppInfo()
{
    if (!FAdapter)
        FAdapter = CreateRvAppDokumentyInfo(this);
    return FAdapter.get();
}

// ---------------------------------------------------------------- line information

int TRvDokDataInfoBase::FirstEmptyLine() const
{
    for (int n = LinesCount(); n >= 1; --n)
        if (!LineIsEmpty(n))
            return n + 1;
    return 1;
}

namespace {

std::map<QString, std::unique_ptr<TRvDocumentDataInfoFactory>>& InfoFactories()
{
    static std::map<QString, std::unique_ptr<TRvDocumentDataInfoFactory>> factories;
    return factories;
}

QString InfoFactoryName(const QString& ADocumentId)
{
    return QStringLiteral("RV_DOC_LINES_INFO_%1_FACTORY").arg(ADocumentId);
}

}  // namespace

void RegisterDocumentDataInfoFactory(const QString& ADocumentId, TRvDocumentDataInfoFactory AFactory)
{
    InfoFactories()[InfoFactoryName(ADocumentId)] = std::make_unique<TRvDocumentDataInfoFactory>(std::move(AFactory));
}

void UnregisterDocumentDataInfoFactory(const QString& ADocumentId)
{
    InfoFactories().erase(InfoFactoryName(ADocumentId));
}

const TRvDocumentDataInfoFactory* FindDocumentDataInfoFactory(const QString& ADocumentId)
{
    auto it = InfoFactories().find(InfoFactoryName(ADocumentId));
    return it == InfoFactories().end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- lists

namespace {

TRvDocumentPrototype& Prototype()
{
    static TRvDocumentPrototype p;
    return p;
}

}  // namespace

void SetRvDocumentPrototype(TRvDocumentPrototype AFactory)
{
    Prototype() = std::move(AFactory);
}

TAbstractDocumentsList::~TAbstractDocumentsList()
{
    if (FStructInfoOwn)
        delete FStructInfo;
}

int TAbstractDocumentsList::GetBufferSize() const
{
    return FStructInfo ? FStructInfo->DataBufferSize(false) : 0;
}

void TAbstractDocumentsList::SetStructInfo(TBufElemList* AValue)
{
    if (AValue == FStructInfo)
        return;
    if (FStructInfoOwn)
        delete FStructInfo;
    FStructInfo = AValue;
}

void TAbstractDocumentsList::SetSorted(bool AValue)
{
    FSorted = AValue;
    if (AValue)
        Sort();
}

const TRvDocumentDataInfoFactory* TAbstractDocumentsList::DocDataInfoFactory() const
{
    if (!FDocDataInfoFactory)
        FDocDataInfoFactory = FindDocumentDataInfoFactory(FDocumentId);
    return FDocDataInfoFactory;
}

std::unique_ptr<TRvDokDane> TAbstractDocumentsList::DocumentCreate(bool ASetStructInfo) const
{
    std::unique_ptr<TRvDokDane> d = Prototype() ? Prototype()(FDocumentId) : nullptr;
    if (!d)
        d = std::make_unique<TRvDokDane>();
    d->SetStructInfo(FStructInfo);
    d->SetFieldSize(GetBufferSize());
    if (!ASetStructInfo)
        d->SetStructInfo(nullptr);
    return d;
}

void TAbstractDocumentsList::Adopt(TRvDokDane& ADocument) const
{
    ADocument.SetStructInfo(FStructInfo);
    ADocument.SetFieldSize(GetBufferSize());
}

void TAbstractDocumentsList::DocumentCloneAll(TAbstractDocumentsList& ADest) const
{
    for (int i = 0; i < GetCount(); ++i)
        DocumentClone(*ADest.AddNew(), i);
}

void TDocumentsList::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
}

TRvDokDane* TDocumentsList::GetItems(int AIndex) const
{
    CheckIndex(AIndex);
    return FObjectList[size_t(AIndex)].get();
}

void TDocumentsList::SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    CheckIndex(AIndex);
    FObjectList[size_t(AIndex)] = std::move(AItem);
}

int TDocumentsList::Add(std::unique_ptr<TRvDokDane> ADocument)
{
    Adopt(*ADocument);
    ADocument->SetList(this);
    FObjectList.push_back(std::move(ADocument));
    return GetCount() - 1;
}

TRvDokDane* TDocumentsList::AddNew(int* AIndex)
{
    std::unique_ptr<TRvDokDane> d = DocumentCreate(true);
    d->SetList(this);
    FObjectList.push_back(std::move(d));
    if (AIndex)
        *AIndex = GetCount() - 1;
    return FObjectList.back().get();
}

bool TDocumentsList::Changed() const
{
    if (GetCount() != FChangedCount)
        return true;
    for (const auto& d : FObjectList)
        if (d->Changed())
            return true;
    return false;
}

void TDocumentsList::ChangedClear()
{
    FChangedCount = GetCount();
    for (const auto& d : FObjectList)
        d->ChangedClear();
}

void TDocumentsList::Delete(int AIndex)
{
    CheckIndex(AIndex);
    FObjectList.erase(FObjectList.begin() + AIndex);
}

void TDocumentsList::DocumentClone(TRvDokDane& ADest, int AIndex) const
{
    ADest.Clone(*GetItems(AIndex));
}

int TDocumentsList::IndexOf(const TRvDokDane* AItem) const
{
    for (size_t i = 0; i < FObjectList.size(); ++i)
        if (FObjectList[i].get() == AItem)
            return int(i);
    return -1;
}

void TDocumentsList::Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    if (AIndex < 0 || AIndex > GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
    FObjectList.insert(FObjectList.begin() + AIndex, std::move(AItem));
}

std::unique_ptr<TAbstractDocumentsList> TDocumentsList::CreateClone() const
{
    auto c = std::make_unique<TDocumentsList>();
    c->SetStructInfoOwn(false);
    c->SetStructInfo(StructInfo());
    c->SetDocumentId(DocumentId());
    c->SetDocumentInfo(DocumentInfo());
    return c;
}

std::unique_ptr<IDocumentDataInfo> DocumentDataInfo(const TRvDokDane& ADocument)
{
    const TAbstractDocumentsList* l = ADocument.GetList();
    const TRvDocumentDataInfoFactory* f = l ? l->DocDataInfoFactory() : nullptr;
    return f ? (*f)(&ADocument) : nullptr;
}
