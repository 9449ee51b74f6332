#include "editor/model/uRvDocOperations.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "platform/rtl/Variant.h"
#include <pugixml.hpp>

void TDocumentFromFileReader::Load()
{
    TFileStream stream(FFileName, fmOpenRead | fmShareDenyWrite);
    FFormatLoader->SetDocumentData(DocumentData());
    FFormatLoader->SetProgress(Progress());
    FFormatLoader->LoadFromStream(stream);
}

void TDocumentFromStreamReader::Load()
{
    FFormatLoader->SetDocumentData(DocumentData());
    FFormatLoader->SetProgress(Progress());
    try {
        FFormatLoader->LoadFromStream(*FStream);
    } catch (...) {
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
        const unsigned opts = pugi::parse_default & ~pugi::parse_doctype;
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), opts,
                             forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto))
            return false;
        pugi::xml_node root = doc.document_element();
        pugi::xml_node book;
        if (QString::fromUtf8(root.name()).compare(QLatin1String("Skoroszyt"), Qt::CaseInsensitive) == 0)
            book = root;
        else
            book = root.child("Skoroszyt");
        if (!book)
            return false;
        ADocumentId = QString::fromUtf8(book.attribute("Id").value());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TDocumentRecognizeFormatSht::Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    // a workbook is read whole anyway; a larger stream is no workbook of ours
    constexpr int64_t kMaxWorkbook = int64_t(1) << 30;
    if (AStream.Size() - AStream.Position() > kMaxWorkbook)
        return false;
    QString id;
    if (!WorkbookDocumentId(AStream.ReadBytes(AStream.Size() - AStream.Position()), id))
        return false;
    ADocuments.push_back(std::make_unique<TDocumentRecognizeInfo>(id, &AStream, false, FLoaderFactory(), true));
    return true;
}

void TDocumentRecognizeSetup::RegisterRecognizer(std::unique_ptr<IDocumentRecognizeFormat> ARecognizer)
{
    FRecognizers.push_back(std::move(ARecognizer));
}

void TDocumentRecognizeSetup::RegisterConverter(std::unique_ptr<IDocumentRecognizeConverter> AItem)
{
    FConverters.push_back(std::move(AItem));
}

TDocumentRecognizeInfos TDocumentRecognizeSetup::RecognizeOnly(TStream& AStream)
{
    TDocumentRecognizeInfos infos;
    const int64_t start = AStream.Position();
    for (const auto& r : FRecognizers) {
        bool ok = false;
        try {
            ok = r->Recognize(AStream, infos);
        } catch (...) {
            AStream.SetPosition(start);
            throw;
        }
        AStream.SetPosition(start);
        if (ok)
            return infos;
    }
    throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"), {QString()});
}

TDocumentRecognizeInfos TDocumentRecognizeSetup::Recognize(TStream& AStream)
{
    TDocumentRecognizeInfos infos = RecognizeOnly(AStream);
    for (const auto& c : FConverters)
        for (const auto& i : infos)
            c->DocumentIdPrepare(*i);
    return infos;
}

QString TDocumentRecognizeSetup::FindDocId(TStream& AStream)
{
    TDocumentRecognizeInfos infos = RecognizeOnly(AStream);
    return infos.empty() ? QString() : infos.front()->DokumentId();
}

QString TDocumentRecognizeSetup::FindDocId(const QString& AFileName)
{
    TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
    try {
        return FindDocId(stream);
    } catch (const EFileRecognizerError&) {
        throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: %s"), {AFileName});
    }
}

// ---------------------------------------------------------------- process data

TRvDokDane* TDocumentProcessData::GetDocData() const
{
    return FNavigator ? FNavigator->GetDokument() : nullptr;
}

TAbstractDocumentsList* TDocumentProcessData::GetDocuments() const
{
    return FNavigator && FNavigator->Skoroszyt() ? FNavigator->Skoroszyt()->DokumentyDane() : nullptr;
}

void TDataSetFileList::AddDataSetFileName(const QString& ADataSetName, const QString& AFileName)
{
    for (auto& p : FFileList)
        if (p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0) {
            p.second = AFileName;
            return;
        }
    FFileList.emplace_back(ADataSetName, AFileName);
}

QString TDataSetFileList::DataSetNameByIndex(int AIndex) const
{
    return AIndex >= 0 && AIndex < GetCount() ? FFileList[size_t(AIndex)].first : QString();
}

QString TDataSetFileList::FileNameByIndex(int AIndex) const
{
    return AIndex >= 0 && AIndex < GetCount() ? FFileList[size_t(AIndex)].second : QString();
}

QString TDataSetFileList::FileNameByName(const QString& ADataSetName) const
{
    for (const auto& p : FFileList)
        if (p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

void TDataSetFileList::RemoveDataSet(const QString& ADataSetName)
{
    std::erase_if(FFileList, [&](const auto& p) { return p.first.compare(ADataSetName, Qt::CaseInsensitive) == 0; });
}
