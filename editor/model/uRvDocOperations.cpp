/*
 * Finds out which document a stream holds, loads documents through a format loader, and supplies
 * the data objects that document processes work on. Recognition tries the registered recognisers
 * in turn from the same stream position; the first to accept ends the search, and converters may
 * then rewrite the ids found. The readers give the loader its document and progress object before
 * it touches the stream. The registration at the end publishes one recognition object under two
 * interfaces and maps each data interface to its class.
 */
#include "editor/model/uRvDocOperations.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Variant.h"
#include "platform/rtti/Rtti.h"
#include <pugixml.hpp>

// Returns the assigned progress or else a do-nothing one, created on first need and kept by this
// operation, so callers can use the result without a null check.
IProgress* TDocumentDataOperation::Progress() const
{
    if (FProgress)
        return FProgress;
    if (!FNull)
        FNull = IPtr<IProgress>(new TNullProgress);
    return FNull.get();
}

void TDocumentFromFileReader::Load()
{
    // Checked before the file is opened, so a missing loader is reported even when the file does
    // not exist.
    if (!FFormatLoader)
        throw Exception(QStringLiteral("FormatLoader is not assigned."));
    // Other programs may read the file during the load but not write to it; the stream closes it
    // when the method ends, also by an exception.
    TFileStream stream(FFileName, fmOpenRead | fmShareDenyWrite);
    FFormatLoader->SetDocumentData(DocumentData());
    FFormatLoader->SetProgress(Progress());
    FFormatLoader->LoadFromStream(stream);
}

void TDocumentFromFileReader::AssignTo(TPersistent* ADest) const
{
    // The target shares this reader's format loader rather than getting one of its own. A target
    // of another class is left to the inherited method.
    if (auto* d = dynamic_cast<TDocumentFromFileReader*>(ADest)) {
        d->FFileName = FFileName;
        d->FFormatLoader = FFormatLoader;
        return;
    }
    TDocumentDataOperation::AssignTo(ADest);
}

void TDocumentFromStreamReader::Load()
{
    if (!FFormatLoader)
        throw Exception(QStringLiteral("FormatLoader is not assigned."));
    FFormatLoader->SetDocumentData(DocumentData());
    FFormatLoader->SetProgress(Progress());
    try {
        FFormatLoader->LoadFromStream(*FStream);
    } catch (...) {
        // The loader may outlive this operation, and the fallback from Progress() belongs to the
        // operation, so the pointer is withdrawn on failure as well as on success.
        FFormatLoader->SetProgress(nullptr);
        throw;
    }
    FFormatLoader->SetProgress(nullptr);
}

// ---------------------------------------------------------------- recognition

bool TDocumentRecognizeFormatSht::WorkbookDocumentId(const QByteArray& AData, QString& ADocumentId)
{
    try {
        bool forceUtf8 = false;
        const QByteArray bytes = ShtXmlToParsableBytes(AData, forceUtf8);
        pugi::xml_document doc;
        // With parse_doctype off, pugixml skips a DOCTYPE declaration and adds no node for it.
        const unsigned opts = pugi::parse_default & ~pugi::parse_doctype;
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), opts,
                             forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto))
            return false;
        pugi::xml_node root = doc.document_element();
        pugi::xml_node book;
        // The workbook is either the root element, in any letter case, or a direct child of the
        // root, where the name must be spelled exactly. Deeper elements are not searched.
        if (QString::fromUtf8(root.name()).compare(QLatin1String("Skoroszyt"), Qt::CaseInsensitive) == 0)
            book = root;
        else
            book = root.child("Skoroszyt");
        if (!book)
            return false;
        // A workbook without an Id attribute still counts as recognised and gives an empty id,
        // because pugixml returns an empty string for a missing attribute.
        ADocumentId = QString::fromUtf8(book.attribute("Id").value());
        return true;
    } catch (const Exception&) {
        // An exception while preparing or reading the bytes means "not a workbook", which lets the
        // next recogniser try.
        return false;
    }
}

bool TDocumentRecognizeFormatSht::Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    // a workbook is read whole anyway; a larger stream is no workbook of ours
    constexpr int64_t kMaxWorkbook = int64_t(1) << 30;
    // Counts from the current position, not from the start of the stream. The limit is
    // 1,073,741,824 bytes, and a rest of exactly that size still passes.
    if (AStream.Size() - AStream.Position() > kMaxWorkbook)
        return false;
    QString id;
    // This leaves the stream at its end; RecognizeOnly puts it back.
    if (!WorkbookDocumentId(AStream.ReadBytes(AStream.Size() - AStream.Position()), id))
        return false;
    // Added only after success, so a refusal leaves the caller's list as it was.
    ADocuments.push_back(std::make_unique<TDocumentRecognizeInfo>(
        id, &AStream, false, ServiceLocator::GetService<IRvDocumentFormatLoader>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT),
        true));
    return true;
}

void TDocumentRecognizeSetup::RegisterRecognizer(const IPtr<IDocumentRecognizeFormat>& ARecognizer)
{
    FRecognizers.append(ARecognizer);
}

void TDocumentRecognizeSetup::RegisterConverter(const IPtr<IDocumentRecognizeConverter>& AItem)
{
    FConverters.append(AItem);
}

TDocumentRecognizeInfos TDocumentRecognizeSetup::RecognizeOnly(TStream& AStream)
{
    TDocumentRecognizeInfos infos;
    // Every recogniser has to start from the same place, and the caller gets the stream back there
    // whether one accepts, all refuse or one throws.
    const int64_t start = AStream.Position();
    const auto recognizers = FRecognizers;  // a recogniser may register another
    for (const auto& r : recognizers) {
        bool ok = false;
        try {
            ok = r->Recognize(AStream, infos);
        } catch (...) {
            AStream.SetPosition(start);
            throw;
        }
        AStream.SetPosition(start);
        // The first to accept wins, so the order of registration is the order of priority.
        if (ok)
            return infos;
    }
    // A stream has no file name to show, so the text is filled with an empty one; FindDocId for a
    // file raises the error again with the name.
    throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"), {QString()});
}

TDocumentRecognizeInfos TDocumentRecognizeSetup::Recognize(TStream& AStream)
{
    TDocumentRecognizeInfos infos = RecognizeOnly(AStream);
    const auto converters = FConverters;
    // Each converter goes over all entries before the next one starts, so a later converter sees
    // the ids an earlier one has changed.
    for (const auto& c : converters)
        for (const auto& i : infos)
            c->DocumentIdPrepare(*i);
    return infos;
}

QString TDocumentRecognizeSetup::FindDocId(TStream& AStream)
{
    // Gives the id as the file states it, before any converter: a file recognised as "SMGS" stays
    // "SMGS" here even where Recognize would turn it into "SMGS2015".
    TDocumentRecognizeInfos infos = RecognizeOnly(AStream);
    return infos.empty() ? QString() : infos.front()->DokumentId();
}

QString TDocumentRecognizeSetup::FindDocId(const QString& AFileName)
{
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    try {
        return FindDocId(stream);
    } catch (const EFileRecognizerError&) {
        // Only the recognition error is replaced; a failure to open or read the file reaches the
        // caller unchanged.
        throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"), {AFileName});
    }
}

// ---------------------------------------------------------------- process base

void TRvProces::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    AssignCustomData(ACustomData);
}

void TRvProces::CreateCustomData()
{
    // A container registered as a service takes precedence; the plain one is the fallback when
    // there is none.
    IPtr<IHbInterfaceContainer> c = ServiceLocator::TryGetService<IHbInterfaceContainer>();
    if (!c)
        c = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

// ---------------------------------------------------------------- process data

TRvDokDane* TDocumentProcessData::GetDocData()
{
    return FNavigator ? FNavigator->GetDokument() : nullptr;
}

TAbstractDocumentsList* TDocumentProcessData::GetDocuments()
{
    return FNavigator && FNavigator->Skoroszyt() ? FNavigator->Skoroszyt()->DokumentyDane() : nullptr;
}

// Answers for three objects: itself, then the process data, then the options. An interface that
// more than one supports comes from the first in this order.
HRESULT TDocumentAutoEditProcessData::QueryInterface(const TGUID& iid, void** obj)
{
    if (THbInterfacedPersistent::QueryInterface(iid, obj) == S_OK)
        return S_OK;
    if (FProcessData && FProcessData->QueryInterface(iid, obj) == S_OK)
        return S_OK;
    if (FProcessOptions && FProcessOptions->QueryInterface(iid, obj) == S_OK)
        return S_OK;
    return E_NOINTERFACE;
}

void TDataSetFileList::AddDataSetFileName(const QString& ADataSetName, const QString& AFileName)
{
    // Names are unique regardless of case. Adding "A" with "x.dbf" and then "a" with "y.dbf"
    // leaves one entry, still spelled "A" and in its old place, with "y.dbf".
    for (auto& p : FFileList)
        if (p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0) {
            p.second = AFileName;
            return;
        }
    FFileList.emplace_back(ADataSetName, AFileName);
}

QString TDataSetFileList::DataSetNameByIndex(int AIndex)
{
    // An index outside 0 to GetCount() - 1 gives an empty string; the check also keeps a negative
    // index from reaching the unsigned cast.
    return AIndex >= 0 && AIndex < GetCount() ? FFileList[size_t(AIndex)].first : QString();
}

QString TDataSetFileList::FileNameByIndex(int AIndex)
{
    return AIndex >= 0 && AIndex < GetCount() ? FFileList[size_t(AIndex)].second : QString();
}

QString TDataSetFileList::FileNameByName(const QString& ADataSetName)
{
    for (const auto& p : FFileList)
        if (p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0)
            return p.second;
    // An unknown name gives the same empty result as an entry stored with an empty file name.
    return QString();
}

void TDataSetFileList::RemoveDataSet(const QString& ADataSetName)
{
    // An unknown name changes nothing. Entries behind a removed one move down by one index, so a
    // loop that removes by index has to allow for it.
    std::erase_if(FFileList, [&](const auto& p) { return p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0; });
}

// ---------------------------------------------------------------- registration

namespace {

// Registers T for creation by class and as the implementation of I. With AAlsoById it can also be
// asked for by the text of the interface's GUID, for callers that hold only an id.
template <class I, class T>
void RegisterData(TContainer& AContainer, bool AAlsoById = false)
{
    ClassRegistrar<T>();
    AContainer.RegisterType<I, T>();
    if (AAlsoById)
        AContainer.RegisterType<I, T>(GUIDToString(I::IID));
}

}  // namespace

void RegisterRvDocOperationsTypes()
{
    RegisterEnumType<TDocumentImportMode>(QStringLiteral("TDocumentImportMode"),
                                          {QStringLiteral("dimUpdate"), QStringLiteral("dimAppend")});
    ClassRegistrar<TRvProces>();
    RegisterClassList(RV_PROCESY_LIST_ID);
    TContainer& c = GlobalContainer();
    auto* recognition = new TDocumentRecognizeSetup;
    IPtr<IDocumentRecognizeSetup> setup(recognition);
    // Added before the object is published, so the workbook recogniser is tried ahead of those
    // registered later.
    setup->RegisterRecognizer(IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatSht));
    c.RegisterInstance<IDocumentRecognizeSetup>(setup);
    // The same object under its second interface: recognisers and converters added through the
    // set-up are the ones this service uses.
    c.RegisterInstance<IDocumentRecognize>(IPtr<IDocumentRecognize>(recognition));
    RegisterData<IDocumentsListProcessData, TDocumentProcessData>(c);
    RegisterData<IDocumentProcessOptions, TDocumentProcessOptions>(c);
    RegisterData<IDocumentAutoEditProcessData, TDocumentAutoEditProcessData>(c);
    RegisterData<IDocumentReadProcessData, TDocumentReadProcessData>(c);
    RegisterData<ITemplateIdValue, TTemplateIdValue>(c);
    RegisterData<ITemplateReadData, TTemplateReadData>(c);
    RegisterData<IDocumentGenerateOptionsData, TDocumentGenerateOptionsData>(c);
    RegisterData<IDocumentGenerateProcessData, TDocumentGenerateProcessData>(c);
    RegisterData<IDocumentStructureInfo, TDocumentStructureInfo>(c);
    RegisterData<IDocumentExpressionDataSource, TDocumentExpressionDataSource>(c);
    RegisterData<IValuesList, TValuesListData>(c, true);
    RegisterData<IDocumentImportProcessData, TDocumentImportProcessData>(c);
    RegisterData<IDocumentReportInfo, TDocumentReportInfo>(c);
    RegisterData<IDocumentDataExportInfo, TDocumentDataExportInfo>(c);
    RegisterData<IDataSetFileList, TDataSetFileList>(c, true);
    RegisterData<IObliczeniaObciazeniaStatystyka, TObliczeniaObciazeniaStatystyka>(c);
    // the framework's rows list and data-set container, also by their ids
    c.RegisterType<IHbProcessDataDataSetRowsList, THbProcessDataDataSetRowsList>();
    c.RegisterType<IHbProcessDataDataSetRowsList, THbProcessDataDataSetRowsList>(
        GUIDToString(IHbProcessDataDataSetRowsList::IID));
    c.RegisterType<IHbDataSetContainer, THbDataSetContainerInternal>();
    c.RegisterType<IHbDataSetContainer, THbDataSetContainerInternal>(GUIDToString(IHbDataSetContainer::IID));
    RegisterKind(RV_KIND_DOKUMENTY, QString());
    RegisterKind(RV_KIND_RAILVANTIS, QString());
    RegisterKind(RV_KIND_DOKUMENTY_PROCESY, QString());
}

void UnregisterRvDocOperationsTypes()
{
    UnregisterKind(RV_KIND_DOKUMENTY_PROCESY);
    UnregisterKind(RV_KIND_RAILVANTIS);
    UnregisterKind(RV_KIND_DOKUMENTY);
    UnregisterClassList(RV_PROCESY_LIST_ID);
}
