#pragma once
// Shared machinery of document loads and saves: the operation base (a
// documents list plus a progress sink), readers that run a format loader
// over a file or a stream, the recognition of document files, and the small
// data objects processes receive.
//
// Ownership: operations never own the documents list or the progress sink
// they are given; a recognition info owns its stream only when told so; the
// recognition setup owns its recognisers and converters.

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvProgress.h"
#include "framework/HbExcept.h"
#include "framework/uCommonIntf.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include <memory>
#include <vector>

class TAbstractDocumentsList;
class TRvDokSkoroszytNawigator;
class IDocumentCurrentField;
class TRvDokDane;

class TDocumentDataOperation {
public:
    virtual ~TDocumentDataOperation() = default;
    IProgress* Progress() const { return FProgress ? FProgress : &FNull; }
    void SetProgress(IProgress* AValue) { FProgress = AValue; }
    TAbstractDocumentsList* DocumentData() const { return FDocumentData; }
    virtual void SetDocumentData(TAbstractDocumentsList* AValue) { FDocumentData = AValue; }

private:
    IProgress* FProgress = nullptr;
    mutable TNullProgress FNull;
    TAbstractDocumentsList* FDocumentData = nullptr;
};

class TDocumentFileOperation : public TDocumentDataOperation {
public:
    QString FileName() const { return FFileName; }
    virtual void SetFileName(const QString& AValue) { FFileName = AValue; }

private:
    QString FFileName;
};

// Reads documents of one format from a stream into the operation's list.
class IRvDocumentFormatLoader {
public:
    virtual ~IRvDocumentFormatLoader() = default;
    virtual void SetDocumentData(TAbstractDocumentsList* AValue) = 0;
    virtual void SetProgress(IProgress* AValue) = 0;
    virtual void LoadFromStream(TStream& AStream) = 0;
};

class TDocumentFromFileReader : public TDocumentDataOperation {
public:
    TDocumentFromFileReader(std::shared_ptr<IRvDocumentFormatLoader> AFormatLoader, const QString& AFileName)
        : FFileName(AFileName), FFormatLoader(std::move(AFormatLoader))
    {
    }
    void Load();

private:
    QString FFileName;
    std::shared_ptr<IRvDocumentFormatLoader> FFormatLoader;
};

class TDocumentFromStreamReader : public TDocumentDataOperation {
public:
    TDocumentFromStreamReader(std::shared_ptr<IRvDocumentFormatLoader> AFormatLoader, TStream* AStream)
        : FFormatLoader(std::move(AFormatLoader)), FStream(AStream)
    {
    }
    void Load();

private:
    std::shared_ptr<IRvDocumentFormatLoader> FFormatLoader;
    TStream* FStream;
};

// ---------------------------------------------------------------- recognition

class TDocumentRecognizeInfo {
public:
    TDocumentRecognizeInfo(const QString& ADokumentId, TStream* AStream, bool AStreamOwn,
                           std::shared_ptr<IRvDocumentFormatLoader> AFormatLoader, bool ASaveable)
        : FDokumentId(ADokumentId), FFormatLoader(std::move(AFormatLoader)), FSaveable(ASaveable), FStream(AStream),
          FStreamOwn(AStreamOwn)
    {
    }
    ~TDocumentRecognizeInfo()
    {
        if (FStreamOwn)
            delete FStream;
    }
    TDocumentRecognizeInfo(const TDocumentRecognizeInfo&) = delete;
    TDocumentRecognizeInfo& operator=(const TDocumentRecognizeInfo&) = delete;
    QString DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& AValue) { FDokumentId = AValue; }
    std::shared_ptr<IRvDocumentFormatLoader> FormatLoader() const { return FFormatLoader; }
    bool Saveable() const { return FSaveable; }
    TStream* Stream() const { return FStream; }
    bool StreamOwn() const { return FStreamOwn; }

private:
    QString FDokumentId;
    std::shared_ptr<IRvDocumentFormatLoader> FFormatLoader;
    bool FSaveable;
    TStream* FStream;
    bool FStreamOwn;
};

using TDocumentRecognizeInfos = std::vector<std::unique_ptr<TDocumentRecognizeInfo>>;

class IDocumentRecognizeFormat {
public:
    virtual ~IDocumentRecognizeFormat() = default;
    virtual bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) = 0;
};

class IDocumentRecognizeConverter {
public:
    virtual ~IDocumentRecognizeConverter() = default;
    virtual void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) = 0;
};

// The workbook format: the root "Skoroszyt" (or a child of the root of that
// name) and its "Id" give the kind; the loader is made by ALoaderFactory.
class TDocumentRecognizeFormatSht : public IDocumentRecognizeFormat {
public:
    using TLoaderFactory = std::function<std::shared_ptr<IRvDocumentFormatLoader>()>;
    explicit TDocumentRecognizeFormatSht(TLoaderFactory ALoaderFactory) : FLoaderFactory(std::move(ALoaderFactory)) {}
    bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;
    // The kind of a workbook's bytes; false when they are no workbook.
    static bool WorkbookDocumentId(const QByteArray& AData, QString& ADocumentId);

private:
    TLoaderFactory FLoaderFactory;
};

class TDocumentRecognizeSetup {
public:
    void RegisterRecognizer(std::unique_ptr<IDocumentRecognizeFormat> ARecognizer);
    void RegisterConverter(std::unique_ptr<IDocumentRecognizeConverter> AItem);
    TDocumentRecognizeSetup& Recognizer() { return *this; }

    // Raises EFileRecognizerError "Nieobsługiwany typ plików: %s".
    TDocumentRecognizeInfos Recognize(TStream& AStream);
    QString FindDocId(TStream& AStream);
    QString FindDocId(const QString& AFileName);

private:
    TDocumentRecognizeInfos RecognizeOnly(TStream& AStream);
    std::vector<std::unique_ptr<IDocumentRecognizeConverter>> FConverters;
    std::vector<std::unique_ptr<IDocumentRecognizeFormat>> FRecognizers;
};

// ---------------------------------------------------------------- process data

class TDocumentProcessData {
public:
    TRvDokSkoroszytNawigator* Navigator() const { return FNavigator; }
    void SetNavigator(TRvDokSkoroszytNawigator* AValue) { FNavigator = AValue; }
    const IDocumentCurrentField* GetDocCurrField() const { return FDocCurrField; }
    void SetDocCurrField(const IDocumentCurrentField* AValue) { FDocCurrField = AValue; }
    TRvDokDane* GetDocData() const;
    TAbstractDocumentsList* GetDocuments() const;

private:
    TRvDokSkoroszytNawigator* FNavigator = nullptr;
    const IDocumentCurrentField* FDocCurrField = nullptr;
};

struct TDocumentProcessOptions {
    bool Force = false;
};

struct TDocumentAutoEditProcessData {
    TDocumentProcessData* ProcessData = nullptr;
    TDocumentProcessOptions* ProcessOptions = nullptr;
};

struct TTemplateIdValue {
    int Id = 0;
};

struct TTemplateReadData {
    int DocumentIndex = 0;
    int TemplateId = 0;
};

struct TDocumentGenerateOptionsData {
    TRvDokDane* Document = nullptr;
    QString FileName;
    QString Id;
    bool ShowAfterGenerate = false;
};

struct TDocumentStructureInfo {
    const TBufElemList* DocStructure = nullptr;
};

enum TDocumentImportMode { dimUpdate, dimAppend };

struct TDocumentImportProcessData {
    TDocumentImportMode ImportMode = dimUpdate;
};

class TValuesListData {
public:
    TStringList& Values() { return FValues; }

private:
    TStringList FValues;
};

class TDocumentDataFunctionInfo {
public:
    virtual ~TDocumentDataFunctionInfo() = default;
    QString Id() const { return FId; }
    void SetId(const QString& AValue) { FId = AValue; }
    virtual QString GetPropertiesAddress() const = 0;

private:
    QString FId;
};

class TDocumentReportInfo : public TDocumentDataFunctionInfo {
public:
    QString GetPropertiesAddress() const override { return QStringLiteral("%Konfiguracja%\\Raporty\\") + Id(); }
};

class TDocumentDataExportInfo : public TDocumentDataFunctionInfo {
public:
    QString GetPropertiesAddress() const override
    {
        return QStringLiteral("%Konfiguracja%\\Eksporty danych\\") + Id();
    }
};

// Data-set name -> file name.
class TDataSetFileList {
public:
    void AddDataSetFileName(const QString& ADataSetName, const QString& AFileName);
    QString DataSetNameByIndex(int AIndex) const;
    QString FileNameByIndex(int AIndex) const;
    QString FileNameByName(const QString& ADataSetName) const;
    int GetCount() const { return int(FFileList.size()); }
    void RemoveDataSet(const QString& ADataSetName);

private:
    std::vector<std::pair<QString, QString>> FFileList;
};

struct TObliczeniaObciazeniaStatystyka {
    int InfoBladDanych = 0;
    int InfoNiedowazone = 0;
    int InfoPrzekroczonaWaga = 0;
    void Clear() { InfoBladDanych = InfoNiedowazone = InfoPrzekroczonaWaga = 0; }
};
