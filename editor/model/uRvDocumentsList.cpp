/*
 * Keeps the catalogue of document kinds and the lists that hold the documents of one kind.
 * Catalogue items are found by identifier, template identifier or a 16-bit hash, and an adapter
 * offers these look-ups to the application even after the catalogue is gone. A list clones new
 * documents from a template in the options repository, gives them its layout and buffer size, and
 * owns them. Line information comes from a factory registered under a name built from the kind,
 * which the list looks up once and remembers.
 */
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Variant.h"
#include "platform/rtti/Rtti.h"

uint16_t Crc16AugCcitt(const void* AData, size_t ALength)
{
    // the augmented form: feed every byte behind the register, then two zero bytes
    uint16_t reg = 0xFFFF;
    // Shifts one byte into the register, highest bit first.
    auto feed = [&reg](uint8_t b) {
        for (int i = 7; i >= 0; --i) {
            // The top bit must be read before the shift pushes it out. From 0xFFFF a zero bit
            // gives 0xFFFE, and since the lost bit was 1 the XOR makes it 0xEFDF.
            const bool top = reg & 0x8000;
            reg = uint16_t((reg << 1) | ((b >> i) & 1));
            if (top)
                reg ^= 0x1021;
        }
    };
    const auto* p = static_cast<const uint8_t*>(AData);
    for (size_t i = 0; i < ALength; ++i)
        feed(p[i]);
    // These 16 zero bits carry the end of the message through the register. An empty input
    // therefore returns 0x1D0F, not the start value 0xFFFF.
    feed(0);
    feed(0);
    return reg;
}

// ---------------------------------------------------------------- catalogue

void TRvDokumentInfoItem::SetDokumentId(const QString& AValue)
{
    // The hash is derived here and nowhere else, so the identifier must always be set through this
    // method to keep the two in step.
    FDokumentId = AValue;
    // The size counts 16-bit units, hence the factor of two: "AB" is hashed as the four bytes 41
    // 00 42 00. Letter case affects the hash, although look-ups by identifier ignore it.
    QByteArray bytes(reinterpret_cast<const char*>(AValue.utf16()), AValue.size() * 2);  // UTF-16LE
    FDokumentIdHash = Crc16AugCcitt(bytes.constData(), size_t(bytes.size()));
}

void TRvDokumentInfoItem::AssignTo(TPersistent* ADest) const
{
    auto* d = dynamic_cast<TRvDokumentInfoItem*>(ADest);
    if (!d) {
        TCollectionItem::AssignTo(ADest);
        return;
    }
    // Set through the method so that the target's hash is computed with it.
    d->SetDokumentId(FDokumentId);
    d->Id = Id;
    d->Nazwa = Nazwa;
    d->PlikWSP = PlikWSP;
    d->PlikMaski = PlikMaski;
    d->Szablony = Szablony;
    d->SzablonyId = SzablonyId;
}

// This and the other index look-ups answer a negative number when nothing matches, while the Item
// methods built on them raise EItemNotFound.
int TRvDokumentInfoColl::IndexOfDokumentId(const QString& AId) const
{
    return IndexOfItem([&](TRvDokumentInfoItem* i) { return i->DokumentId().compare(AId, Qt::CaseInsensitive) == 0; });
}

int TRvDokumentInfoColl::IndexOfId(const QString& AId) const
{
    return IndexOfItem([&](TRvDokumentInfoItem* i) { return i->Id.compare(AId, Qt::CaseInsensitive) == 0; });
}

int TRvDokumentInfoColl::IndexOfSzablonId(const QString& AId) const
{
    return IndexOfItem([&](TRvDokumentInfoItem* i) { return i->SzablonyId.compare(AId, Qt::CaseInsensitive) == 0; });
}

int TRvDokumentInfoColl::IndexOfHashId(int AId) const
{
    // The hash has 16 bits, so a number outside 0 to 65535 cannot match.
    return IndexOfItem([&](TRvDokumentInfoItem* i) { return i->DokumentIdHash() == AId; });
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
    // A number that is no item's hash is taken as a position in the catalogue. With five items, 3
    // gives the fourth unless some item hashes to 3, because the hash has precedence.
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
        // An identifier that matches no Id is tried as a decimal position. "2" gives the third
        // item if no Id equals "2"; text that is not a number, or lies outside the catalogue, ends
        // in the error below.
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

// Holds a plain pointer to the catalogue, while callers hold counted references to the adapter and
// may keep it longer. After Detach the count is 0 and the other look-ups raise an exception
// instead of reaching freed memory.
class TRvAppDokumentyInfoAdapter : public TInterfacedObject, public virtual IRvAppDokumentyInfo {
    HB_CLASS(TRvAppDokumentyInfoAdapter, TInterfacedObject)
public:
    explicit TRvAppDokumentyInfoAdapter(TRvDokumentyInfo* AInfo = nullptr) : FInfo(AInfo) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString DokumentNazwa(const QString& ADokumentId) override { return Coll().ItemByDokumentId(ADokumentId)->Nazwa; }
    QString DokumentIdToSzablonId(const QString& ADokumentId) override
    {
        return Coll().ItemByDokumentId(ADokumentId)->SzablonyId;
    }
    int GetCount() override { return FInfo ? FInfo->Dokumenty().Count() : 0; }
    QString GetDocumentsId(int AIndex) override { return Coll().Items(AIndex)->DokumentId(); }
    QString HashToDokumentId(int AId) override { return Coll().ItemByHash(AId)->DokumentId(); }
    QString IdToDokumentId(const QString& AId) override { return Coll().ItemById(AId)->DokumentId(); }
    bool TemplateSupports(const QString& AId) override { return Coll().ItemByDokumentId(AId)->Szablony; }
    // The catalogue is being freed.
    void Detach() { FInfo = nullptr; }

private:
    // The look-ups go through here so that the test for a missing catalogue stands in one place;
    // GetCount makes its own, since it answers 0 instead of raising.
    const TRvDokumentInfoColl& Coll() const
    {
        if (!FInfo)
            throw Exception(QStringLiteral("DocumentsInfo is not assigned."));
        return FInfo->Dokumenty();
    }
    TRvDokumentyInfo* FInfo;
};

IPtr<IRvAppDokumentyInfo> CreateRvAppDokumentyInfo(TRvDokumentyInfo* AInfo)
{
    return IPtr<IRvAppDokumentyInfo>(new TRvAppDokumentyInfoAdapter(AInfo));
}

TRvDokumentyInfo::TRvDokumentyInfo() : FDokumenty(new TRvDokumentInfoColl(this)) {}

TRvDokumentyInfo::~TRvDokumentyInfo()
{
    // The adapter may have other holders, so it is told that the catalogue goes before the
    // collection is deleted. FAdapter still keeps it alive at this point.
    if (FAdapterObject)
        FAdapterObject->Detach();
    delete FDokumenty;
}

void TRvDokumentyInfo::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokumentyInfo*>(ADest)) {
        d->FDokumenty->Assign(FDokumenty);
        return;
    }
    THbPersistent::AssignTo(ADest);
}

IRvAppDokumentyInfo* TRvDokumentyInfo::AppInfo()
{
    // Made at the first request and shared afterwards. FAdapter holds the reference, and
    // FAdapterObject points to the same object under its class so that the destructor can call
    // Detach.
    if (!FAdapter) {
        FAdapterObject = new TRvAppDokumentyInfoAdapter(this);
        FAdapter = IPtr<IRvAppDokumentyInfo>(FAdapterObject);
    }
    return FAdapter.get();
}

TRvDokumentyInfo* RvDokumentyInfo()
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    TObject* o = repo->GetObject(RV_DOKUMENTY_LISTA_PATH);
    auto* info = dynamic_cast<TRvDokumentyInfo*>(o);
    // A missing object and one of another class end in the same error. The returned catalogue
    // stays the repository's and must not be freed by the caller.
    if (!info)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return info;
}

// ---------------------------------------------------------------- line information

int TRvDokDataInfoBase::FirstEmptyLine()
{
    for (int n = LinesCount(); n >= 1; --n)
        if (!LineIsEmpty(n))
            return n + 1;
    return 1;
}

QString RvDocLinesInfoFactoryName(const QString& ADocumentId)
{
    // Register and GetDocDataInfoFactory must build the same name to meet. The identifier goes in
    // unchanged, so a kind "X" gives "RV_DOC_LINES_INFO_X_FACTORY".
    return QStringLiteral("RV_DOC_LINES_INFO_%1_FACTORY").arg(ADocumentId);
}

void TRvDokDataInfoBase::Register(TClass AClass, const QString& ADocumentId)
{
    // Checked here because Produce casts without a check; a wrong class is refused at registration
    // and not at the first document. The null test comes first, as the others call through AClass.
    if (!AClass || !AClass->InheritsFrom(TRvDokDataInfoBase::StaticClass()) || !AClass->CanCreate())
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2")
                               .arg(AClass ? AClass->Name() : QStringLiteral("nil"), StaticClass()->Name()));
    GlobalContainer().RegisterFactory<IDocumentDataInfoFactory>(
        [AClass] { return IPtr<IDocumentDataInfoFactory>(new TRvDocumentDataInfoFactory(AClass)); },
        RvDocLinesInfoFactoryName(ADocumentId));
}

IPtr<IDocumentDataInfo> TRvDocumentDataInfoFactory::Produce(IDocumentData* AData)
{
    auto* info = static_cast<TRvDokDataInfoBase*>(FClass->Create());
    // The reference is taken before the data is set, so the new object is released if setting the
    // data raises.
    IPtr<IDocumentDataInfo> r(info);
    info->SetDocumentData(AData);
    return r;
}

// ---------------------------------------------------------------- lists

TAbstractDocumentsList::TAbstractDocumentsList()
{
    // owned by a workbook or the caller of the structure factory
    RemoveReferenceCount();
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
    // Returning early matters for an owned layout: going on with the same pointer would delete it
    // and then store it again.
    if (AValue == FStructInfo)
        return;
    if (FStructInfoOwn)
        delete FStructInfo;
    FStructInfo = AValue;
}

void TAbstractDocumentsList::SetSorted(bool AValue)
{
    // Switching on sorts at once, also when the flag was already set; switching off leaves the
    // present order.
    FSorted = AValue;
    if (AValue)
        Sort();
}

void TAbstractDocumentsList::SetDocumentId(const QString& AValue)
{
    if (AValue == FDocumentId)
        return;
    FDocumentId = AValue;
    // another kind: its factory is looked up again
    FDocDataInfoFactory.reset();
    FDocDataInfoFactoryAsked = false;
}

IDocumentDataInfoFactory* TAbstractDocumentsList::GetDocDataInfoFactory() const
{
    // The flag records that the question was asked, so a kind without a factory is not looked up
    // again for each document. SetDocumentId clears both.
    if (!FDocDataInfoFactoryAsked) {
        FDocDataInfoFactoryAsked = true;
        FDocDataInfoFactory =
            ServiceLocator::TryGetService<IDocumentDataInfoFactory>(RvDocLinesInfoFactoryName(FDocumentId));
    }
    return FDocDataInfoFactory.get();
}

std::unique_ptr<TRvDokDane> TAbstractDocumentsList::DocumentCreate(bool ASetStructInfo) const
{
    return DocumentCreateFrom(DocumentTemplatePath(), ASetStructInfo);
}

QString TAbstractDocumentsList::DocumentTemplatePath() const
{
    const QString own = RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(FDocumentId);
    // A kind with an entry of its own uses that as the template; the others share the common one.
    return HbObjectRepositoryIntf()->HasOptions(own) ? own : RV_DOKUMENTY_DANE_PATH;
}

std::unique_ptr<TRvDokDane> TAbstractDocumentsList::DocumentCreateFrom(const QString& ATemplatePath,
                                                                      bool ASetStructInfo) const
{
    return DocumentCreateFrom(ATemplatePath, ASetStructInfo, GetBufferSize());
}

// A caller that makes many documents can work out the path and the size once and pass them in. The
// overloads without them compute both anew at each call.
std::unique_ptr<TRvDokDane> TAbstractDocumentsList::DocumentCreateFrom(const QString& ATemplatePath,
                                                                      bool ASetStructInfo, int ABufferSize) const
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    std::unique_ptr<TObject> o(repo->GetObjectClone(ATemplatePath));
    // The clone stays in its first owner until the cast succeeds, so an object of another class is
    // freed when the error is raised.
    auto* doc = dynamic_cast<TRvDokDane*>(o.get());
    if (!doc)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    o.release();
    std::unique_ptr<TRvDokDane> d(doc);
    d->SetStructInfo(FStructInfo);
    d->SetFieldSize(ABufferSize);
    // The layout is attached while the size is set and taken off only afterwards, so a document
    // without a layout still has its size set to ABufferSize.
    if (!ASetStructInfo)
        d->SetStructInfo(nullptr);
    return d;
}

// Copies a model already in memory instead of cloning the template from the repository for each
// document. The steps after the copy are those of DocumentCreateFrom and must stay the same,
// because callers use either result alike.
std::unique_ptr<TRvDokDane> TAbstractDocumentsList::DocumentCreateLike(const TRvDokDane& AModel,
                                                                      const QString& ATemplatePath,
                                                                      bool ASetStructInfo, int ABufferSize) const
{
    // a descendant may keep more than the process: only the plain class is made here
    if (AModel.ClassType() != TRvDokDane::StaticClass())
        return DocumentCreateFrom(ATemplatePath, ASetStructInfo, ABufferSize);
    auto d = std::make_unique<TRvDokDane>();
    d->Assign(&AModel);
    d->SetStructInfo(FStructInfo);
    d->SetFieldSize(ABufferSize);
    if (!ASetStructInfo)
        d->SetStructInfo(nullptr);
    return d;
}

void TAbstractDocumentsList::Adopt(TRvDokDane& ADocument) const
{
    ADocument.SetStructInfo(FStructInfo);
    // A negative FKnownBufferSize means that none was given and the layout is asked. Zero counts
    // as known, which is why the test is not for a positive number.
    ADocument.SetFieldSize(FKnownBufferSize >= 0 ? FKnownBufferSize : GetBufferSize());
}

// Hands the size to Adopt through a member, as Add has no parameter for it. It spares asking the
// layout again for each document of a long load.
int TAbstractDocumentsList::AddSized(std::unique_ptr<TRvDokDane> ADocument, int ABufferSize)
{
    struct TKnown {
        int& Size;
        // Reset in a destructor so that the size is forgotten even when Add raises; otherwise
        // later plain additions would use a stale one.
        ~TKnown() { Size = -1; }
    } known{FKnownBufferSize};
    FKnownBufferSize = ABufferSize;
    return Add(std::move(ADocument));
}

void TAbstractDocumentsList::DocumentCloneAll(TAbstractDocumentsList& ADest) const
{
    // ADest must be another list: the count is read on each pass, and AddNew on this list would
    // make it grow. Documents already in ADest stay in front of the copies.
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
    // The returned pointer is borrowed: deleting or replacing the entry frees the document behind
    // it.
    CheckIndex(AIndex);
    return FObjectList[size_t(AIndex)].get();
}

void TDocumentsList::SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    CheckIndex(AIndex);
    // The assignment frees the document that stood here.
    FObjectList[size_t(AIndex)] = std::move(AItem);
}

int TDocumentsList::Add(std::unique_ptr<TRvDokDane> ADocument)
{
    // A document made elsewhere takes over this list's layout and buffer size before it is stored,
    // and the link back to the list lets DocumentDataInfo find the factory. ADocument must not be
    // null.
    Adopt(*ADocument);
    ADocument->SetList(this);
    FObjectList.push_back(std::move(ADocument));
    return GetCount() - 1;
}

TRvDokDane* TDocumentsList::AddNew(int* AIndex)
{
    // DocumentCreate already gives the list's layout and size, so no Adopt is needed.
    std::unique_ptr<TRvDokDane> d = DocumentCreate(true);
    d->SetList(this);
    FObjectList.push_back(std::move(d));
    if (AIndex)
        *AIndex = GetCount() - 1;
    return FObjectList.back().get();
}

bool TDocumentsList::Changed() const
{
    // Compares with the count remembered by ChangedClear, which shows additions and removals that
    // no single document could report. After clearing at three documents, a fourth makes the list
    // changed even if its own flag is clear.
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
    // Compares addresses, not contents, so a clone of a stored document is not found.
    return -1;
}

void TDocumentsList::Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem)
{
    // An index equal to the count is allowed here, unlike in CheckIndex, and appends: with three
    // documents 0 to 3 are valid.
    if (AIndex < 0 || AIndex > GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {AIndex});
    FObjectList.insert(FObjectList.begin() + AIndex, std::move(AItem));
}

std::unique_ptr<TAbstractDocumentsList> TDocumentsList::CreateClone() const
{
    auto c = std::make_unique<TDocumentsList>();
    // The clone shares the layout without owning it, so whoever owns the layout must keep it as
    // long as the clone is used. No documents come along; DocumentCloneAll copies those.
    c->SetStructInfoOwn(false);
    c->SetStructInfo(StructInfo());
    c->SetDocumentId(DocumentId());
    c->SetDocumentInfo(DocumentInfo());
    return c;
}

IPtr<IDocumentDataInfo> DocumentDataInfo(TRvDokDane& ADocument)
{
    IRvDocDataList* l = ADocument.GetList();
    IDocumentDataInfoFactory* f = l ? l->GetDocDataInfoFactory() : nullptr;
    // Null is a regular answer, for a document outside a list as well as for a kind with no
    // registered factory.
    return f ? f->Produce(&ADocument) : nullptr;
}

// ---------------------------------------------------------------- registration

void RegisterRvDocumentsListTypes()
{
    // The hash is readable but not stored, since reading DokumentId back through its setter
    // computes it again.
    ClassRegistrar<TRvDokumentInfoItem>()
        .Property<QString>("DokumentId", &TRvDokumentInfoItem::DokumentId, &TRvDokumentInfoItem::SetDokumentId)
        .Property<int32_t>("DokumentIdHash", &TRvDokumentInfoItem::GetDokumentIdHash)
        .NotStored()
        .Field("Id", &TRvDokumentInfoItem::Id)
        .Field("Nazwa", &TRvDokumentInfoItem::Nazwa)
        .Field("PlikWSP", &TRvDokumentInfoItem::PlikWSP)
        .Field("PlikMaski", &TRvDokumentInfoItem::PlikMaski)
        .Field("Szablony", &TRvDokumentInfoItem::Szablony)
        .Default(true)
        .Field("SzablonyId", &TRvDokumentInfoItem::SzablonyId);
    ClassRegistrar<TRvDokumentInfoColl>();
    ClassRegistrar<TRvDokumentyInfo>().Property<TRvDokumentInfoColl*>("Dokumenty", &TRvDokumentyInfo::GetDokumenty,
                                                                       &TRvDokumentyInfo::SetDokumenty);
    RegisterKind(RV_KIND_DOKUMENTY_DANE, QString());
    RegisterKindClass(RV_KIND_DOKUMENTY_DANE, TRvDokDane::StaticClass(), QString());
    RegisterKind(RV_KIND_DOKUMENTY, QString());
    RegisterKindClass(RV_KIND_DOKUMENTY, TRvDokumentyInfo::StaticClass(), QString());
    // the catalogue kept by the repository, as the application asks it;
    // without one every look-up says the catalogue is not assigned
    GlobalContainer().RegisterFactory<IRvAppDokumentyInfo>([] {
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
        auto* info = dynamic_cast<TRvDokumentyInfo*>(repo ? repo->FindObject(RV_DOKUMENTY_LISTA_PATH) : nullptr);
        // With a catalogue, requests share its one adapter. Without one, each gets a new adapter
        // on null, so the service itself is never null.
        return info ? IPtr<IRvAppDokumentyInfo>(info->AppInfo()) : CreateRvAppDokumentyInfo(nullptr);
    });
}

void UnregisterRvDocumentsListTypes()
{
    UnregisterKindClass(RV_KIND_DOKUMENTY, TRvDokumentyInfo::StaticClass(), true);
    UnregisterKindClass(RV_KIND_DOKUMENTY_DANE, TRvDokDane::StaticClass(), true);
    // The kind goes after its class has been taken out of it.
    UnregisterKind(RV_KIND_DOKUMENTY_DANE);
}

void TRvAppDocIdToValue::Add(const QString& AId, const QString& AValue)
{
    // Identifiers that differ only in case share a key: after "Ab", adding "AB" raises an error
    // that names the value already held, and that value stays.
    const QString key = AId.toUpper();
    if (FValues.contains(key))
        throw Exception(QStringLiteral("Identyfikator dokumentu %s ma już przypisaną wartość: %s."),
                        {AId, FValues.value(key)});
    FValues.insert(key, AValue);
}
