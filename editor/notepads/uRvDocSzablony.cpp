/*
 * Keeps a notepad as a list of named entries, reads it from the database, writes changes back and
 * copies one entry into an open document. Loading filters the rows by kind, parses each one's XML
 * into a document and keeps checksums of the stored bytes. Storing saves each entry to memory,
 * uses those checksums to skip unchanged data and to detect a row changed elsewhere, and sends the
 * edits to the database together at the end. New ids and checksums reach the entries only after
 * that, so the next store compares with what was really written. Single entries travel from the
 * template reader through a process that shares its custom data.
 */
#include "editor/notepads/uRvDocSzablony.h"

#include "editor/model/uRvDocXml.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablonyImport.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtl/TextOrder.h"
#include "platform/rtl/Variant.h"

#include <algorithm>

QString RvDocSzablonyCRC(const QByteArray& data)
{
    // CRC-32/BZIP2: polynomial 0x04C11DB7, not reflected, init and xorout all ones
    quint32 crc = 0xFFFFFFFFu;
    // Each byte enters at the top of the register and is shifted out over eight steps. Empty data
    // skip the loop and give "00000000".
    for (const char ch : data) {
        crc ^= quint32(quint8(ch)) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // Padded to eight upper-case digits, since the sums are kept and compared as text.
    return QStringLiteral("%1").arg(crc ^ 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
}

void TRvDocSzablonyDane::CheckDocument() const
{
    if (FName.trimmed().isEmpty())
        throw ERvDocSzablonyBrakSymbolu(QStringLiteral("Brak nazwy dla pozycji notatnika"));
}

// The name is compared with the one noted by ChangedClear, so renaming an entry and then renaming
// it back counts as no change.
bool TRvDocSzablonyDane::Changed() const { return FName != FChangedName || (FDane && FDane->Changed()); }

void TRvDocSzablonyDane::ChangedClear()
{
    FChangedName = FName;
    if (FDane)
        FDane->ChangedClear();
}

// The document data are copied only when both entries have them; otherwise this entry's data stay
// as they were. FChangedName is not copied, so Changed goes on comparing with this entry's own
// noted name.
void TRvDocSzablonyDane::Clone(const TRvDocSzablonyDane& source)
{
    if (FDane && source.FDane)
        FDane->Clone(*source.FDane);
    FId = source.FId;
    FName = source.FName;
    FOriginalCRC = source.FOriginalCRC;
    FStoredCRC = source.FStoredCRC;
}

// Only ASCII letters are compared without case: "Abc" equals "aBC", but "Łódź" and "łódź" differ.
// Both the name lookup and the duplicate check use this rule, so they agree on what the same name
// is.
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

// Takes over the document and wraps it in an entry without a name. The plain pointer is kept
// because ownership moves into the entry, and after a sort it is the way to find where the entry
// landed. The document must not be null, unlike in Insert.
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

// The name comes from the count before adding, so a list of three entries gets "Notatnik 4". The
// entry stays last even in a sorted list, which is why the index given back is the count less one.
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

// An index equal to the count is accepted and appends. A null document makes an entry without
// data, and the list is not sorted afterwards.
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

// The pointer stays good after the sort, which moves the owning pointers and not the entries
// themselves.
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
    // This is a reference into the entry, so it must be copied to FDeletedIds before the erase
    // destroys it. An entry without an id has no row in the database, so the writer has nothing to
    // delete for it.
    const Variant& id = FObjectList[size_t(AIndex)]->Id();
    if (!id.IsClear())
        FDeletedIds << id;
    FObjectList.erase(FObjectList.begin() + AIndex);
}

// The count is compared because a deleted entry is no longer there to report a change itself.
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

// An entry without data leaves the destination as it is.
void TDocumentsListTemplates::DocumentClone(TRvDokDane& ADest, int AIndex) const
{
    if (TRvDokDane* d = GetItems(AIndex))
        ADest.Clone(*d);
}

// The sort is stable, so entries whose names compare as equal keep their order.
void TDocumentsListTemplates::Sort()
{
    TAbstractDocumentsList::Sort();
    std::stable_sort(FObjectList.begin(), FObjectList.end(), [](const auto& a, const auto& b) {
        return CompareTextOrder(a->Name(), b->Name(), true) < 0;
    });
}

// The clone takes the settings of this list but none of its entries. It shares the structure info
// and is therefore marked as not owning it.
std::unique_ptr<TAbstractDocumentsList> TDocumentsListTemplates::CreateClone() const
{
    auto c = std::make_unique<TDocumentsListTemplates>();
    c->SetStructInfoOwn(false);
    c->SetStructInfo(StructInfo());
    c->SetDocumentId(DocumentId());
    c->SetDocumentInfo(DocumentInfo());
    return c;
}

// In a sorted list the new name may move the entry, so AIndex can point to another one afterwards.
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

// CheckDocument reports by throwing, so the exception serves as the test here. Exceptions of other
// kinds pass on to the caller.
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

// The cause is cleared first, so that an error left from an earlier text is not reported for this
// one. While FState is above 0 the text passes unchecked. The emptiness check runs only when the
// first check passes, so FBlad keeps the first cause found.
bool TSzablonyNazwaValidator::IsValid(const QString& text)
{
    FBlad = snbOk;
    if (FState > 0)
        return true;
    return tv::TUniqueValidator::IsValid(text) && IsNotEmpty(text);
}

// A name made of spaces alone counts as empty.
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

// The entry being edited is passed over; otherwise keeping its own name would count as a
// duplicate.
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

// Turns the cause noted by the last check into a message. With no cause it returns quietly, and
// the last throw catches a cause the switch does not know.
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

// ---------------------------------------------------------------- reading and writing

namespace {

const QString SNotatniki = QStringLiteral("adqNotatniki");

// Reads from the start whatever the position was. The buffer is not filled beforehand, so it is
// cut to the number of bytes really read.
QByteArray StreamBytes(TStream& AStream)
{
    AStream.SetPosition(0);
    QByteArray data(qsizetype(AStream.Size()), Qt::Uninitialized);
    if (!data.isEmpty())
        data.truncate(qsizetype(AStream.Read(data.data(), data.size())));
    return data;
}

// Comments are kept in the tree so that a stored entry's comments are still there when it is
// merged and saved again. Data without a root element, empty data included, are an error even if
// the parser reports none.
void ParseEntry(pugi::xml_document& ADoc, const QByteArray& AData)
{
    const pugi::xml_parse_result r = ADoc.load_buffer(AData.constData(), size_t(AData.size()),
                                                      (pugi::parse_default | pugi::parse_comments) & ~pugi::parse_doctype);
    if (!r || !ADoc.document_element())
        throw ERvDocumentError(QStringLiteral("Błąd odczytu dokumentu XML: %s"), {QString::fromUtf8(r.description())});
}

IPtr<IDane> Dane() { return ServiceLocator::GetService<IDane>(); }

} // namespace

// A null source or one of another class fails the cast and goes to the base class.
void TSzablonyOdczytOpcje::Assign(const TPersistent* ASource)
{
    if (auto* o = dynamic_cast<const TSzablonyOdczytOpcje*>(ASource)) {
        IdTypu = o->IdTypu;
        return;
    }
    TPersistent::Assign(ASource);
}

// Merges the fresh document in ASource into the stored one in ADest and leaves the result in
// ADest. Both are parsed and merged before ADest is touched, so a parse error leaves the stored
// bytes as they were.
void TRvDocumentUpdate::Update(TStream& ASource, TStream& ADest)
{
    pugi::xml_document stored, fresh;
    ParseEntry(stored, StreamBytes(ADest));
    ParseEntry(fresh, StreamBytes(ASource));
    UpdateXML(fresh.document_element(), stored.document_element());
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } w;
    stored.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The stream is emptied first; a result shorter than the old data would otherwise leave their
    // tail behind it.
    ADest.SetSize(0);
    ADest.SetPosition(0);
    ADest.WriteBytes(w.out);
    ADest.SetPosition(0);
}

TDocumentTemplateReader::TDocumentTemplateReader() : FOpcje(std::make_unique<TSzablonyOdczytOpcje>()) {}

TDocumentTemplateReader::~TDocumentTemplateReader() = default;

void TDocumentTemplateReader::Load()
{
    auto* list = dynamic_cast<TDocumentsListTemplates*>(DocumentData());
    if (!list)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates"));
    // Without a kind in the options the list's own kind is used, and it stays in the options for
    // later loads of this reader.
    if (FOpcje->IdTypu.isEmpty())
        FOpcje->IdTypu = list->DocumentId();
    IProgress* progress = Progress();
    progress->SetInfoText(QStringLiteral("Pobieranie wartości z bazy danych"));
    std::unique_ptr<TDataSet> data(Dane()->GetDataSetCopy(SNotatniki));
    // exact kinds: "SMGS" must not take in "SMGS2015"
    data->SetFilterOptions({foNoPartialCompare});
    data->SetFilter(RvNotatnikiKindFilter(FOpcje->IdTypu));
    data->SetFiltered(true);
    if (data->IsEmpty())
        return;
    progress->SetInfoText(QStringLiteral("Odczytywanie dokumentów"));
    progress->SetMax(data->RecordCount());
    // The corrector is optional and is looked up once per reader; the flag also remembers that
    // there was none.
    if (!FKorektorAsked) {
        FKorektor = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
        FKorektorAsked = true;
    }
    TField* poleDane = data->FieldByName(QStringLiteral("n_dane"));
    TField* poleNazwa = data->FieldByName(QStringLiteral("n_nazwa"));
    TField* poleId = data->FieldByName(QStringLiteral("n_id"));
    const QString templatePath = list->DocumentTemplatePath();
    for (data->First(); !data->Eof(); data->Next()) {
        progress->NextStep();
        std::unique_ptr<TRvDokDane> doc = list->DocumentCreateFrom(templatePath, true);
        const QByteArray buffer = poleDane->AsBytes();
        pugi::xml_document xml;
        // An entry that cannot be parsed ends the whole load with an exception; the entries added
        // before it stay in the list.
        ParseEntry(xml, buffer);
        if (FKorektor)
            FKorektor->Correct(list->DocumentId(), xml.document_element());
        LoadFromXML(*doc, xml.document_element(), true);
        // Add takes the document over and may sort the list, so the entry is found again by this
        // pointer rather than taken from the end.
        TRvDokDane* d = doc.get();
        list->Add(std::move(doc));
        TRvDocSzablonyDane* entry = list->Objects(list->IndexOf(d));
        entry->SetName(poleNazwa->AsString());
        entry->SetId(poleId->Value());
        // The sum is of the bytes as stored, before any correction of the XML. Both sums start
        // equal and can part at a store: OriginalCRC then covers what the saver produced,
        // StoredCRC the merged bytes in the row.
        entry->SetOriginalCRC(RvDocSzablonyCRC(buffer));
        entry->SetStoredCRC(entry->OriginalCRC());
    }
    // Add sorted the entries while the newest had no name yet, so the order is right only after
    // this sort.
    if (list->Sorted())
        list->Sort();
}

TDocumentTemplateWriter::TDocumentTemplateWriter(const IPtr<IDocumentSave>& ADocumentSaver,
                                                 const IPtr<IDocumentUpdate>& ADocumentUpdater)
    : FDocumentSaver(ADocumentSaver), FDocumentUpdater(ADocumentUpdater)
{
}

TDocumentTemplateWriter::~TDocumentTemplateWriter() = default;

// Writes one entry to the local data set: nothing or just the name when its data are unchanged, a
// merge into its row when it has one, a new row otherwise. The sums are only collected here,
// because the database store that makes them true comes later, in Execute.
void TDocumentTemplateWriter::EntryStep(TDocumentsListTemplates& AList, int AIndex,
                                        QList<std::pair<TRvDocSzablonyDane*, QString>>& ASums)
{
    TRvDocSzablonyDane* entry = AList.Objects(AIndex);
    FMemStream.Clear();
    FDocumentSaver->SetDocument(entry->Dane());
    FDocumentSaver->SaveToStream(FMemStream);
    const QString crc = RvDocSzablonyCRC(FMemStream.Data());
    // An entry with an id whose row is gone counts as not stored: if its data changed it is
    // appended as a new row, if not nothing is written.
    const bool stored = !entry->Id().IsClear() && FDane->Locate(QStringLiteral("n_id"), entry->Id());
    if (crc == entry->OriginalCRC()) {
        // the data as stored: only a new name is written
        if (stored && entry->NameChanged() &&
            FDane->FieldByName(QStringLiteral("n_nazwa"))->AsString() != entry->Name()) {
            FDane->Edit();
            FDane->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(entry->Name());
            FDane->Post();
            ++FWrittenRows;
        }
        return;
    }
    FMemStream.SetPosition(0);
    try {
        if (stored) {
            // The comparison is with the row in this writer's own copy of the data set, made at
            // its first Execute. An entry without a StoredCRC is written unchecked.
            TField* dane = FDane->FieldByName(QStringLiteral("n_dane"));
            // another workstation stored the entry since this list read it:
            // writing over its change would lose it without a word
            if (!entry->StoredCRC().isEmpty() && RvDocSzablonyCRC(dane->AsBytes()) != entry->StoredCRC())
                throw RvNotatnikZmienionyError(entry->Name());
            FDane->Edit();
            FDane->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(entry->Name());
            // The merge works on a copy of the row's bytes, so what the stored XML holds is the
            // base and the fresh document is worked into it.
            TMemoryStream blob(dane->AsBytes());
            FDocumentUpdater->Update(FMemStream, blob);
            dane->SetAsBytes(blob.Data());
            FDane->Post();
            // The two sums differ when the merged bytes are not those the saver produced. The
            // first is compared with the saver's next output, the second with the row; exchanging
            // them would make an untouched row look changed by another workstation.
            ASums.append({entry, crc});
            FStoredSums.append({entry, RvDocSzablonyCRC(blob.Data())});
        } else {
            FDane->Append();
            FDane->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(entry->Name());
            FDane->FieldByName(QStringLiteral("n_dane"))->SetAsBytes(FMemStream.Data());
            FDane->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(AList.DocumentId());
            FDane->Post();
            // The new row's id is read only after the database store, so the bookmark is kept to
            // find the row again.
            FDaneNowychPozycji.append({entry, FDane->Bookmark()});
            ASums.append({entry, crc});
            FStoredSums.append({entry, crc});
        }
    } catch (...) {
        // A failure between Edit or Append and Post leaves the row open; it is cancelled before
        // the exception goes on.
        if (FDane->State() != dsBrowse)
            FDane->Cancel();
        throw;
    }
    ++FWrittenRows;
}

// Stores the whole list: entries first, then deletions, then one save to the database, and last
// the new ids and sums.
void TDocumentTemplateWriter::Execute()
{
    auto* list = dynamic_cast<TDocumentsListTemplates*>(DocumentData());
    if (!list)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates"));
    FDaneIntf = Dane();
    // The copy is kept for later runs of this writer, which is why edits left over from a failed
    // run must be dropped below.
    if (!FDane)
        FDane.reset(FDaneIntf->GetDataSetCopy(SNotatniki));
    // These hold plain pointers to entries of the earlier run's list, so they are emptied before
    // each run.
    FDaneNowychPozycji.clear();
    FStoredSums.clear();
    FWrittenRows = 0;
    IProgress* progress = Progress();
    progress->SetMax(list->GetCount());
    QList<std::pair<TRvDocSzablonyDane*, QString>> sums;
    try {
        for (int i = 0; i < list->GetCount(); ++i) {
            progress->NextStep();
            EntryStep(*list, i, sums);
        }
        for (const Variant& id : list->DeletedIds()) {
            progress->NextStep();
            // An id whose row is not found, for instance one deleted by an earlier run, is passed
            // over.
            if (FDane->Locate(QStringLiteral("n_id"), id)) {
                FDane->Delete();
                ++FWrittenRows;
            }
        }
    } catch (...) {
        // nothing of this run stays cached for a later store
        if (auto* table = dynamic_cast<TRvNotepadTable*>(FDane.get()))
            table->CancelUpdates();
        throw;
    }
    progress->NextStep();
    // If this throws, the ids and sums below are not set, and the entries still count as different
    // from what the database holds.
    FDaneIntf->SaveToDataBase(FDane.get());
    for (const TDaneNowejPozycji& n : FDaneNowychPozycji) {
        // A lost bookmark stops the run, since the entry would otherwise be given the id of some
        // other row.
        if (!FDane->BookmarkValid(n.Bookmark))
            throw Exception(QStringLiteral("Internal error: New template record bookmark not valid."));
        FDane->GotoBookmark(n.Bookmark);
        n.Dane->SetId(FDane->FieldByName(QStringLiteral("n_id"))->Value());
    }
    // what is stored now is what the next store compares with
    for (const auto& [entry, crc] : sums)
        entry->SetOriginalCRC(crc);
    for (const auto& [entry, crc] : FStoredSums)
        entry->SetStoredCRC(crc);
}

// Returns false and leaves the document untouched when the kind has no entry with this id. The
// corrector may be null; the XML is then loaded as stored.
bool RvDocumentFromTemplate(IDane& ADane, const QString& ADocumentId, int ATemplateId, TRvDokDane& ADocument,
                            IGlobalXMLSheetCorrector* ACorrector)
{
    std::unique_ptr<TDataSet> data(ADane.GetDataSetCopy(SNotatniki));
    // exact kinds: "SMGS" must not take in "SMGS2015"
    data->SetFilterOptions({foNoPartialCompare});
    // The kind is part of the condition, so the id of an entry of another kind finds nothing. For
    // id 7 the filter ends in "and n_id = 7".
    data->SetFilter(RvNotatnikiKindFilter(ADocumentId) + QStringLiteral(" and n_id = %1").arg(ATemplateId));
    data->SetFiltered(true);
    if (data->IsEmpty())
        return false;
    pugi::xml_document xml;
    ParseEntry(xml, data->FieldByName(QStringLiteral("n_dane"))->AsBytes());
    if (ACorrector)
        ACorrector->Correct(ADocumentId, xml.document_element());
    LoadFromXML(ADocument, xml.document_element(), false);
    // the entry's shorter texts are written over the document's own
    ADocument.DropTrailingNuls();
    return true;
}

// ---------------------------------------------------------------- light lists

TRvTemplateListReadData::TRvTemplateListReadData() = default;
TRvTemplateListReadData::~TRvTemplateListReadData() = default;

void TRvTemplateListReadData::SetItems(std::unique_ptr<TRvTemplatesData> AItems)
{
    FItems = std::move(AItems);
}

void TRvTemplateListRead::CreateCustomData()
{
    FCustomData = IPtr<IInterface>(static_cast<ITemplatesListReaderData*>(new TRvTemplateListReadData));
}

// The custom data carry both the request and the answer: the template id and the empty-row flag
// are read from them and the list made is put back there, replacing and freeing an earlier one.
void TRvTemplateListRead::Execute()
{
    auto* data = dynamic_cast<TRvTemplateListReadData*>(GetCustomData().get());
    if (!data)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: ITemplatesListReaderData"));
    IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
    data->SetItems(std::make_unique<TRvTemplatesData>(dane.get(), data->GetTemplateId(), data->GetWithEmpty()));
}

// ---------------------------------------------------------------- one entry into a document

void TRvDokProcesSzablonOdczyt::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    IPtr<IDocumentsListProcessData> data;
    IPtr<ITemplateReadData> read;
    if (!CustomDataSupports<IDocumentsListProcessData>(ACustomData, &data))
        throw Exception(QStringLiteral("Struktura danych dla klasy: %1 nie obsługuje interfejsu: %2")
                            .arg(ClassName(), QStringLiteral("IDocumentsListProcessData")));
    if (!CustomDataSupports<ITemplateReadData>(ACustomData, &read))
        throw Exception(QStringLiteral("Struktura danych dla klasy: %1 nie obsługuje interfejsu: %2")
                            .arg(ClassName(), QStringLiteral("ITemplateReadData")));
    // Nothing is taken over until both interfaces have been found, so data lacking one of them
    // leave the process with what it had.
    TRvProces::SetCustomData(ACustomData);
    FData = data;
    FTemplateReadData = read;
}

void TRvDokProcesSzablonOdczyt::Execute()
{
    // When the data were not set through this class's SetCustomData, they are split into their two
    // parts here.
    if (!FData || !FTemplateReadData)
        SetCustomData(GetCustomData());
    TRvDokSkoroszytNawigator* nav = FData->GetNavigator();
    const IDocumentCurrentField* field = FData->GetDocCurrField();
    TRvDokDane* doc = nav ? nav->GetDokument() : nullptr;
    // Without an open document or a current field there is nowhere to write, and the call ends
    // without an error.
    if (!doc || !field)
        return;
    IPtr<IDane> dane = ServiceLocator::GetService<IDane>();
    IPtr<IGlobalXMLSheetCorrector> korektor = ServiceLocator::TryGetService<IGlobalXMLSheetCorrector>();
    // The entry is looked up under the current field's document kind. When it is not found the
    // document stays as it was, and the result is not passed on.
    RvDocumentFromTemplate(*dane, field->GetDocumentId(), FTemplateReadData->GetTemplateId(), *doc,
                           korektor ? korektor.get() : nullptr);
}

// Puts together the two parts TRvDokProcesSzablonOdczyt::SetCustomData demands; without either of
// them it throws. A registered IDocumentsListProcessData is preferred to the plain one.
void TTemplateReader::CreateCustomData()
{
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    IPtr<IDocumentsListProcessData> data = ServiceLocator::TryGetService<IDocumentsListProcessData>();
    if (!data)
        data = IPtr<IDocumentsListProcessData>(new TDocumentProcessData);
    c->Add(data);
    c->Add(IPtr<ITemplateReadData>(new TTemplateReadData));
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

// The process is made on the first run and bound to the custom data. Later runs reuse it and see
// new values because the callers change that same data object.
void TTemplateReader::Execute()
{
    if (!FProces) {
        auto* p = new TRvDokProcesSzablonOdczyt;
        // The reference is taken before the process is used, so it is freed properly even if
        // SetCustomData throws.
        FProces = IPtr<IHbProcess>(p);
        p->SetCustomData(GetCustomData());
    }
    FProces->Execute();
}

// The navigator and the current field are borrowed as plain pointers and must outlive this reader;
// the template reader is held by reference.
TRvDocumentTemplateReader::TRvDocumentTemplateReader(TRvDokSkoroszytNawigator* ANavigator,
                                                     const IDocumentCurrentField* ACurrentField,
                                                     IPtr<ITemplateRead> ATemplateReader)
    : FCurrentField(ACurrentField), FNavigator(ANavigator), FTemplateReader(std::move(ATemplateReader))
{
}

void TRvDocumentTemplateReader::Read(int ATemplateId, int AIndex)
{
    const IPtr<IInterface> custom = FTemplateReader->GetCustomData();
    IPtr<IDocumentsListProcessData> data;
    if (!CustomDataSupports<IDocumentsListProcessData>(custom, &data))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListProcessData"));
    // Set on every call, because readers made by one factory share the template reader and another
    // may have left its own navigator and field there.
    data->SetNavigator(FNavigator);
    data->SetDocCurrField(FCurrentField);
    IPtr<ITemplateReadData> read;
    if (CustomDataSupports<ITemplateReadData>(custom, &read)) {
        // A negative index means the navigator's current document, or 0 when there is no
        // navigator.
        if (AIndex < 0)
            AIndex = FNavigator ? FNavigator->GetIndeks() : 0;
        read->SetDocumentIndex(AIndex);
        read->SetTemplateId(ATemplateId);
    }
    FTemplateReader->Execute();
}

IPtr<IDocumentTemplateReader> TRvDocumentTemplateReaderFactory::Produce(TRvDokSkoroszytNawigator* ANavigator,
                                                                        const IDocumentCurrentField* ACurrentField)
{
    return IPtr<IDocumentTemplateReader>(new TRvDocumentTemplateReader(ANavigator, ACurrentField, FTemplateReader));
}

// Registers the notepad's services. The factories run when a service is asked for, so what they
// look up must be registered by then and not yet at this call.
void RegisterRvDocSzablonyTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IDocumentLoadProcess>([] { return IPtr<IDocumentLoadProcess>(new TDocumentTemplateReader()); },
                                            IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES);
    // Registered without a service id: this is the saver TRvDocumentDbStoreOperationFactory falls
    // back to for a kind that has none of its own.
    c.RegisterFactory<IDocumentSaveProcess>([] {
        return IPtr<IDocumentSaveProcess>(new TDocumentTemplateWriter(ServiceLocator::GetService<IDocumentSave>(),
                                                                      ServiceLocator::GetService<IDocumentUpdate>()));
    });
    c.RegisterType<IDocumentUpdate, TRvDocumentUpdate>();
    c.RegisterFactory<ITemplatesListReader>([] { return IPtr<ITemplatesListReader>(new TRvTemplateListRead); });
    c.RegisterFactory<ITemplateRead>([] { return IPtr<ITemplateRead>(new TTemplateReader); });
    c.RegisterFactory<IDocumentTemplateReaderFactory>([] {
        // The template reader is resolved once per factory and handed to each document reader the
        // factory produces.
        return IPtr<IDocumentTemplateReaderFactory>(
            new TRvDocumentTemplateReaderFactory(ServiceLocator::GetService<ITemplateRead>()));
    });
    ClassRegistrar<TRvDokProcesSzablonOdczyt>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesSzablonOdczyt::StaticClass(),
                          QStringLiteral("Szablon listu=>Dokument"));
    RegisterRvDocStoreTypes();
    // the import of an older notepad reads its data file with the DBF loaders
    c.RegisterFactory<IDocumentTemplateLoadProcess>([] {
        return IPtr<IDocumentTemplateLoadProcess>(
            new TRvDokumentSzablonyImport(ServiceLocator::GetService<IRvDocumentFormatLoaderFactory>()));
    });
}
