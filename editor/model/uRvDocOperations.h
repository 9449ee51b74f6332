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
#include "framework/HbProcesses.h"
#include "framework/uCommonIntf.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include <memory>
#include <vector>

class TAbstractDocumentsList;
class TRvDokSkoroszytNawigator;
class IDocumentCurrentField;
class TRvDokDane;
class TDataSet;
namespace tv {
class TWindow;
}

#define RV_INTERFACED_PERSISTENT_METHODS                                                                               \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override                                                     \
    {                                                                                                                  \
        return THbInterfacedPersistent::QueryInterface(iid, obj);                                                     \
    }                                                                                                                  \
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }                                          \
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

// A load or save over a documents list with a progress sink; neither is
// owned.
struct IDocumentDataOperation : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentDataOperation)
    virtual TAbstractDocumentsList* GetDocumentData() = 0;
    virtual void SetDocumentData(TAbstractDocumentsList* AValue) = 0;
    virtual IProgress* GetProgress() = 0;
    virtual void SetProgress(IProgress* AValue) = 0;
};

class TDocumentDataOperation : public THbInterfacedPersistent, public virtual IDocumentDataOperation {
    HB_CLASS(TDocumentDataOperation, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    // The given sink, else a null progress of the operation's own.
    IProgress* Progress() const;
    IProgress* GetProgress() override { return Progress(); }
    void SetProgress(IProgress* AValue) override { FProgress = AValue; }
    TAbstractDocumentsList* DocumentData() const { return FDocumentData; }
    TAbstractDocumentsList* GetDocumentData() override { return FDocumentData; }
    void SetDocumentData(TAbstractDocumentsList* AValue) override { FDocumentData = AValue; }

private:
    IProgress* FProgress = nullptr;
    mutable IPtr<IProgress> FNull;
    TAbstractDocumentsList* FDocumentData = nullptr;
};

class TDocumentFileOperation : public TDocumentDataOperation {
    HB_CLASS(TDocumentFileOperation, TDocumentDataOperation)
public:
    QString FileName() const { return FFileName; }
    virtual void SetFileName(const QString& AValue) { FFileName = AValue; }

private:
    QString FFileName;
};

// Reads documents of one format from a stream into the operation's list.
struct IRvDocumentFormatLoader : virtual IDocumentDataOperation {
    HB_INTERFACE_NAMED(IRvDocumentFormatLoader)
    virtual void LoadFromStream(TStream& AStream) = 0;
};

struct IDocumentLoadProcess : virtual IDocumentDataOperation {
    HB_INTERFACE_NAMED(IDocumentLoadProcess)
    virtual void Load() = 0;
};

// A file of a format read through its loader. The repository keeps readers
// (kind "Dokumenty - odczyt") with their file name.
class TDocumentFromFileReader : public TDocumentDataOperation, public virtual IDocumentLoadProcess {
    HB_CLASS(TDocumentFromFileReader, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TDocumentFromFileReader(IPtr<IRvDocumentFormatLoader> AFormatLoader = nullptr,
                                     const QString& AFileName = QString())
        : FFileName(AFileName), FFormatLoader(std::move(AFormatLoader))
    {
    }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    const IPtr<IRvDocumentFormatLoader>& FormatLoader() const { return FFormatLoader; }
    void SetFormatLoader(IPtr<IRvDocumentFormatLoader> AValue) { FFormatLoader = std::move(AValue); }
    // Opens the file with write sharing denied and runs the loader on it.
    void Load() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFileName;
    IPtr<IRvDocumentFormatLoader> FFormatLoader;
};

class TDocumentFromStreamReader : public TDocumentDataOperation, public virtual IDocumentLoadProcess {
    HB_CLASS(TDocumentFromStreamReader, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TDocumentFromStreamReader(IPtr<IRvDocumentFormatLoader> AFormatLoader = nullptr, TStream* AStream = nullptr)
        : FFormatLoader(std::move(AFormatLoader)), FStream(AStream)
    {
    }
    // The loader's progress sink is cleared afterwards, also on failure.
    void Load() override;

private:
    IPtr<IRvDocumentFormatLoader> FFormatLoader;
    TStream* FStream;
};

// ---------------------------------------------------------------- recognition

class TDocumentRecognizeInfo {
public:
    TDocumentRecognizeInfo(const QString& ADokumentId, TStream* AStream, bool AStreamOwn,
                           IPtr<IRvDocumentFormatLoader> AFormatLoader, bool ASaveable)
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
    IPtr<IRvDocumentFormatLoader> FormatLoader() const { return FFormatLoader; }
    bool Saveable() const { return FSaveable; }
    TStream* Stream() const { return FStream; }
    bool StreamOwn() const { return FStreamOwn; }

private:
    QString FDokumentId;
    IPtr<IRvDocumentFormatLoader> FFormatLoader;
    bool FSaveable;
    TStream* FStream;
    bool FStreamOwn;
};

using TDocumentRecognizeInfos = std::vector<std::unique_ptr<TDocumentRecognizeInfo>>;

struct IDocumentRecognizeFormat : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentRecognizeFormat)
    // Adds an info and answers true when the stream is of its format.
    virtual bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) = 0;
};

struct IDocumentRecognizeConverter : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentRecognizeConverter)
    // May change the info's kind.
    virtual void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) = 0;
};

// The workbook format: the root "Skoroszyt" (or a child of the root of that
// name) and its "Id" give the kind; the loader is the service named
// "IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT".
class TDocumentRecognizeFormatSht : public TInterfacedObject, public virtual IDocumentRecognizeFormat {
    HB_CLASS(TDocumentRecognizeFormatSht, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;
    // The kind of a workbook's bytes; false when they are no workbook.
    static bool WorkbookDocumentId(const QByteArray& AData, QString& ADocumentId);
};

struct IDocumentRecognize : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentRecognize)
    // Raises EFileRecognizerError "Nieobsługiwany typ plików: %s".
    virtual TDocumentRecognizeInfos Recognize(TStream& AStream) = 0;
    virtual QString FindDocId(TStream& AStream) = 0;
    virtual QString FindDocId(const QString& AFileName) = 0;
};

struct IDocumentRecognizeSetup : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentRecognizeSetup)
    virtual void RegisterRecognizer(const IPtr<IDocumentRecognizeFormat>& ARecognizer) = 0;
    virtual void RegisterConverter(const IPtr<IDocumentRecognizeConverter>& AItem) = 0;
    virtual IPtr<IDocumentRecognize> Recognizer() = 0;
};

// The program's one recognition: recognisers asked in registration order,
// then every converter over every info. The container holds it as both
// interfaces; the units that define recognisers register them into it.
class TDocumentRecognizeSetup : public TInterfacedObject,
                                public virtual IDocumentRecognizeSetup,
                                public virtual IDocumentRecognize {
    HB_CLASS(TDocumentRecognizeSetup, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void RegisterRecognizer(const IPtr<IDocumentRecognizeFormat>& ARecognizer) override;
    void RegisterConverter(const IPtr<IDocumentRecognizeConverter>& AItem) override;
    IPtr<IDocumentRecognize> Recognizer() override { return IPtr<IDocumentRecognize>(this); }

    TDocumentRecognizeInfos Recognize(TStream& AStream) override;
    QString FindDocId(TStream& AStream) override;
    QString FindDocId(const QString& AFileName) override;
    // In the order they are tried and applied.
    const QList<IPtr<IDocumentRecognizeFormat>>& Recognizers() const { return FRecognizers; }
    const QList<IPtr<IDocumentRecognizeConverter>>& Converters() const { return FConverters; }

private:
    TDocumentRecognizeInfos RecognizeOnly(TStream& AStream);
    QList<IPtr<IDocumentRecognizeConverter>> FConverters;
    QList<IPtr<IDocumentRecognizeFormat>> FRecognizers;
};

// ---------------------------------------------------------------- process base

// The class list of the document processes.
inline const QString IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT = QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT");
inline const QString RV_PROCESY_LIST_ID = QStringLiteral("RV_PROCESY_LIST_ID");
inline const QString RV_KIND_DOKUMENTY_PROCESY = QStringLiteral("Dokumenty - procesy");
inline const QString RV_KIND_RAILVANTIS = QStringLiteral("Railvantis");

// Base of every document process: its custom data is an interface container
// into which callers put the process data objects below.
class TRvProces : public THbPersistentProcess, public virtual IHbProcessSetCustomData {
    HB_CLASS(TRvProces, THbPersistentProcess)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    virtual QString GetDisplayName() const { return QString(); }
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;

protected:
    // A new interface container from the service locator.
    void CreateCustomData() override;
};

// ---------------------------------------------------------------- process data

// Each data object below is reference counted (a process's custom data
// holds it) and registered in the container under its interface. Pointers
// they hold (navigator, documents, layouts, data sets) are not owned.

// How many characters a field may print on a sheet (the printing of a
// document kind gives it; numbers written by processes fit it).
struct IRvSectionsPrintInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvSectionsPrintInfo)
    virtual int GetLength(TRvDokDane* ASheet, int AGrNum, int ANumInGr) = 0;
    virtual int GetLength(TRvDokDane* ASheet, int AGrNum, int ANumInGr, int AFont) = 0;
};

// The file of the document a process works on (a form window answers
// with its own file name).
struct IDocumentFileInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentFileInfo)
    virtual QString GetFileName() = 0;
};

struct IDocumentsListProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentsListProcessData)
    virtual TRvDokDane* GetDocData() = 0;
    virtual TAbstractDocumentsList* GetDocuments() = 0;
    virtual const IDocumentCurrentField* GetDocCurrField() = 0;
    virtual void SetDocCurrField(const IDocumentCurrentField* AValue) = 0;
    virtual TRvDokSkoroszytNawigator* GetNavigator() = 0;
    virtual void SetNavigator(TRvDokSkoroszytNawigator* AValue) = 0;
    // Nil unless a printing set it.
    virtual IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() = 0;
    virtual void SetSectionsPrintInfo(const IPtr<IRvSectionsPrintInfo>& AValue) = 0;
};

class TDocumentProcessData : public THbInterfacedPersistent, public virtual IDocumentsListProcessData {
    HB_CLASS(TDocumentProcessData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvDokSkoroszytNawigator* Navigator() const { return FNavigator; }
    TRvDokSkoroszytNawigator* GetNavigator() override { return FNavigator; }
    void SetNavigator(TRvDokSkoroszytNawigator* AValue) override { FNavigator = AValue; }
    const IDocumentCurrentField* GetDocCurrField() override { return FDocCurrField; }
    void SetDocCurrField(const IDocumentCurrentField* AValue) override { FDocCurrField = AValue; }
    // The navigator's current document and its workbook's list (nil without).
    TRvDokDane* GetDocData() override;
    TAbstractDocumentsList* GetDocuments() override;
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override { return FSectionsPrintInfo; }
    void SetSectionsPrintInfo(const IPtr<IRvSectionsPrintInfo>& AValue) override { FSectionsPrintInfo = AValue; }

private:
    TRvDokSkoroszytNawigator* FNavigator = nullptr;
    const IDocumentCurrentField* FDocCurrField = nullptr;
    IPtr<IRvSectionsPrintInfo> FSectionsPrintInfo;
};

struct IDocumentProcessOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentProcessOptions)
    virtual bool GetForce() = 0;
    virtual void SetForce(bool AValue) = 0;
};

class TDocumentProcessOptions : public THbInterfacedPersistent, public virtual IDocumentProcessOptions {
    HB_CLASS(TDocumentProcessOptions, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    bool GetForce() override { return FForce; }
    void SetForce(bool AValue) override { FForce = AValue; }

private:
    bool FForce = false;
};

struct IDocumentAutoEditProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentAutoEditProcessData)
    virtual IPtr<IDocumentsListProcessData> GetProcessData() = 0;
    virtual void SetProcessData(const IPtr<IDocumentsListProcessData>& AValue) = 0;
    virtual IPtr<IDocumentProcessOptions> GetProcessOptions() = 0;
    virtual void SetProcessOptions(const IPtr<IDocumentProcessOptions>& AValue) = 0;
};

// An aggregate: it also answers for the documents-list data and the process
// options set into it, so every process of an automatic-edit tree finds
// both in the one object.
class TDocumentAutoEditProcessData : public THbInterfacedPersistent, public virtual IDocumentAutoEditProcessData {
    HB_CLASS(TDocumentAutoEditProcessData, THbInterfacedPersistent)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }
    IPtr<IDocumentsListProcessData> GetProcessData() override { return FProcessData; }
    void SetProcessData(const IPtr<IDocumentsListProcessData>& AValue) override { FProcessData = AValue; }
    IPtr<IDocumentProcessOptions> GetProcessOptions() override { return FProcessOptions; }
    void SetProcessOptions(const IPtr<IDocumentProcessOptions>& AValue) override { FProcessOptions = AValue; }

private:
    IPtr<IDocumentsListProcessData> FProcessData;
    IPtr<IDocumentProcessOptions> FProcessOptions;
};

struct IDocumentReadProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentReadProcessData)
    virtual TDataSet* GetDataSet() = 0;
    virtual void SetDataSet(TDataSet* AValue) = 0;
    virtual TRvDokDane* GetDocumentData() = 0;
    virtual void SetDocumentData(TRvDokDane* AValue) = 0;
};

class TDocumentReadProcessData : public THbInterfacedPersistent, public virtual IDocumentReadProcessData {
    HB_CLASS(TDocumentReadProcessData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TDataSet* GetDataSet() override { return FDataSet; }
    void SetDataSet(TDataSet* AValue) override { FDataSet = AValue; }
    TRvDokDane* GetDocumentData() override { return FDocumentData; }
    void SetDocumentData(TRvDokDane* AValue) override { FDocumentData = AValue; }

private:
    TDataSet* FDataSet = nullptr;
    TRvDokDane* FDocumentData = nullptr;
};

struct ITemplateIdValue : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateIdValue)
    virtual int GetId() = 0;
    virtual void SetId(int AValue) = 0;
};

class TTemplateIdValue : public THbInterfacedPersistent, public virtual ITemplateIdValue {
    HB_CLASS(TTemplateIdValue, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    int GetId() override { return FId; }
    void SetId(int AValue) override { FId = AValue; }

private:
    int FId = 0;
};

struct ITemplateReadData : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateReadData)
    virtual int GetDocumentIndex() = 0;
    virtual void SetDocumentIndex(int AValue) = 0;
    virtual int GetTemplateId() = 0;
    virtual void SetTemplateId(int AValue) = 0;
};

class TTemplateReadData : public THbInterfacedPersistent, public virtual ITemplateReadData {
    HB_CLASS(TTemplateReadData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    int GetDocumentIndex() override { return FDocumentIndex; }
    void SetDocumentIndex(int AValue) override { FDocumentIndex = AValue; }
    int GetTemplateId() override { return FTemplateId; }
    void SetTemplateId(int AValue) override { FTemplateId = AValue; }

private:
    int FDocumentIndex = 0;
    int FTemplateId = 0;
};

// The target of a generation: its window (not owned; the desktop owns it
// once inserted) and the document written into.
struct IDocumentGenerateOptionsData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentGenerateOptionsData)
    virtual TRvDokDane* GetDocument() = 0;
    virtual void SetDocument(TRvDokDane* AValue) = 0;
    virtual tv::TWindow* GetDocumentWindow() = 0;
    virtual void SetDocumentWindow(tv::TWindow* AValue) = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual QString GetId() = 0;
    virtual void SetId(const QString& AValue) = 0;
    virtual bool GetShowAfterGenerate() = 0;
    virtual void SetShowAfterGenerate(bool AValue) = 0;
};

class TDocumentGenerateOptionsData : public THbInterfacedPersistent, public virtual IDocumentGenerateOptionsData {
    HB_CLASS(TDocumentGenerateOptionsData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvDokDane* GetDocument() override { return FDocument; }
    void SetDocument(TRvDokDane* AValue) override { FDocument = AValue; }
    tv::TWindow* GetDocumentWindow() override { return FDocumentWindow; }
    void SetDocumentWindow(tv::TWindow* AValue) override { FDocumentWindow = AValue; }
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    QString GetId() override { return FId; }
    void SetId(const QString& AValue) override { FId = AValue; }
    bool GetShowAfterGenerate() override { return FShowAfterGenerate; }
    void SetShowAfterGenerate(bool AValue) override { FShowAfterGenerate = AValue; }

private:
    TRvDokDane* FDocument = nullptr;
    tv::TWindow* FDocumentWindow = nullptr;
    QString FFileName;
    QString FId;
    bool FShowAfterGenerate = false;
};

struct IDocumentGenerateProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentGenerateProcessData)
    virtual IPtr<IHbProcess> GetProcess() = 0;
    virtual void SetProcess(const IPtr<IHbProcess>& AValue) = 0;
};

class TDocumentGenerateProcessData : public THbInterfacedPersistent, public virtual IDocumentGenerateProcessData {
    HB_CLASS(TDocumentGenerateProcessData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    IPtr<IHbProcess> GetProcess() override { return FProcess; }
    void SetProcess(const IPtr<IHbProcess>& AValue) override { FProcess = AValue; }

private:
    IPtr<IHbProcess> FProcess;
};

struct IDocumentStructureInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentStructureInfo)
    virtual const TBufElemList* GetDocStructure() = 0;
    virtual void SetDocStructure(const TBufElemList* AValue) = 0;
};

class TDocumentStructureInfo : public THbInterfacedPersistent, public virtual IDocumentStructureInfo {
    HB_CLASS(TDocumentStructureInfo, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    const TBufElemList* GetDocStructure() override { return FDocStructure; }
    void SetDocStructure(const TBufElemList* AValue) override { FDocStructure = AValue; }

private:
    const TBufElemList* FDocStructure = nullptr;
};

struct IDocumentExpressionDataSource : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentExpressionDataSource)
    virtual IPtr<IInterface> GetExpressionDataSource() = 0;
    virtual void SetExpressionDataSource(const IPtr<IInterface>& AValue) = 0;
};

class TDocumentExpressionDataSource : public THbInterfacedPersistent, public virtual IDocumentExpressionDataSource {
    HB_CLASS(TDocumentExpressionDataSource, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    IPtr<IInterface> GetExpressionDataSource() override { return FExpressionDataSource; }
    void SetExpressionDataSource(const IPtr<IInterface>& AValue) override { FExpressionDataSource = AValue; }

private:
    IPtr<IInterface> FExpressionDataSource;
};

struct IValuesList : virtual IInterface {
    HB_INTERFACE_NAMED(IValuesList)
    virtual TStringList& GetValues() = 0;
};

class TValuesListData : public THbInterfacedPersistent, public virtual IValuesList {
    HB_CLASS(TValuesListData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TStringList& Values() { return FValues; }
    TStringList& GetValues() override { return FValues; }

private:
    TStringList FValues;
};

enum TDocumentImportMode { dimUpdate, dimAppend };

struct IDocumentImportProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentImportProcessData)
    virtual TDocumentImportMode GetImportMode() = 0;
    virtual void SetImportMode(TDocumentImportMode AValue) = 0;
};

class TDocumentImportProcessData : public THbInterfacedPersistent, public virtual IDocumentImportProcessData {
    HB_CLASS(TDocumentImportProcessData, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TDocumentImportMode GetImportMode() override { return FImportMode; }
    void SetImportMode(TDocumentImportMode AValue) override { FImportMode = AValue; }

private:
    TDocumentImportMode FImportMode = dimUpdate;
};

struct IDocumentDataFunctionInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentDataFunctionInfo)
    virtual QString GetId() = 0;
    virtual void SetId(const QString& AValue) = 0;
    // Where the function's settings lie in the repository (before macro resolution).
    virtual QString GetPropertiesAddress() = 0;
};
struct IDocumentReportInfo : virtual IDocumentDataFunctionInfo {
    HB_INTERFACE_NAMED(IDocumentReportInfo)
};
struct IDocumentDataExportInfo : virtual IDocumentDataFunctionInfo {
    HB_INTERFACE_NAMED(IDocumentDataExportInfo)
};

class TDocumentDataFunctionInfo : public THbInterfacedPersistent, public virtual IDocumentDataFunctionInfo {
    HB_CLASS(TDocumentDataFunctionInfo, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString Id() const { return FId; }
    QString GetId() override { return FId; }
    void SetId(const QString& AValue) override { FId = AValue; }

private:
    QString FId;
};

class TDocumentReportInfo : public TDocumentDataFunctionInfo, public virtual IDocumentReportInfo {
    HB_CLASS(TDocumentReportInfo, TDocumentDataFunctionInfo)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetPropertiesAddress() override { return QStringLiteral("%Konfiguracja%\\Raporty\\") + Id(); }
};

class TDocumentDataExportInfo : public TDocumentDataFunctionInfo, public virtual IDocumentDataExportInfo {
    HB_CLASS(TDocumentDataExportInfo, TDocumentDataFunctionInfo)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetPropertiesAddress() override { return QStringLiteral("%Konfiguracja%\\Eksporty danych\\") + Id(); }
};

// Data-set name -> file name.
struct IDataSetFileList : virtual IInterface {
    HB_INTERFACE_NAMED(IDataSetFileList)
    virtual void AddDataSetFileName(const QString& ADataSetName, const QString& AFileName) = 0;
    virtual QString DataSetNameByIndex(int AIndex) = 0;
    virtual QString FileNameByIndex(int AIndex) = 0;
    virtual QString FileNameByName(const QString& ADataSetName) = 0;
    virtual int GetCount() = 0;
    virtual void RemoveDataSet(const QString& ADataSetName) = 0;
};

class TDataSetFileList : public THbInterfacedPersistent, public virtual IDataSetFileList {
    HB_CLASS(TDataSetFileList, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    void AddDataSetFileName(const QString& ADataSetName, const QString& AFileName) override;
    QString DataSetNameByIndex(int AIndex) override;
    QString FileNameByIndex(int AIndex) override;
    QString FileNameByName(const QString& ADataSetName) override;
    int GetCount() override { return int(FFileList.size()); }
    void RemoveDataSet(const QString& ADataSetName) override;

private:
    std::vector<std::pair<QString, QString>> FFileList;
};

// Counters of the load calculation: data errors, under-loaded, overweight.
struct IObliczeniaObciazeniaStatystyka : virtual IInterface {
    HB_INTERFACE_NAMED(IObliczeniaObciazeniaStatystyka)
    virtual int GetInfoBladDanych() = 0;
    virtual void SetInfoBladDanych(int AValue) = 0;
    virtual int GetInfoNiedowazone() = 0;
    virtual void SetInfoNiedowazone(int AValue) = 0;
    virtual int GetInfoPrzekroczonaWaga() = 0;
    virtual void SetInfoPrzekroczonaWaga(int AValue) = 0;
    virtual void Clear() = 0;
};

class TObliczeniaObciazeniaStatystyka : public THbInterfacedPersistent, public virtual IObliczeniaObciazeniaStatystyka {
    HB_CLASS(TObliczeniaObciazeniaStatystyka, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    int GetInfoBladDanych() override { return FInfoBladDanych; }
    void SetInfoBladDanych(int AValue) override { FInfoBladDanych = AValue; }
    int GetInfoNiedowazone() override { return FInfoNiedowazone; }
    void SetInfoNiedowazone(int AValue) override { FInfoNiedowazone = AValue; }
    int GetInfoPrzekroczonaWaga() override { return FInfoPrzekroczonaWaga; }
    void SetInfoPrzekroczonaWaga(int AValue) override { FInfoPrzekroczonaWaga = AValue; }
    void Clear() override { FInfoBladDanych = FInfoNiedowazone = FInfoPrzekroczonaWaga = 0; }

private:
    int FInfoBladDanych = 0;
    int FInfoNiedowazone = 0;
    int FInfoPrzekroczonaWaga = 0;
};

// The program's recognition with the workbook recogniser in it (as
// IDocumentRecognizeSetup and IDocumentRecognize), the process base and its
// class list RV_PROCESY_LIST_ID, the process data
// classes in the container under their interfaces (IValuesList and
// IDataSetFileList also under their interface ids), the repository kinds
// "Dokumenty", "Railvantis" and "Dokumenty - procesy".
void RegisterRvDocOperationsTypes();
void UnregisterRvDocOperationsTypes();
