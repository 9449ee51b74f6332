#pragma once
// Stand-ins for qdload and the loaders' tests, for what other parts of the
// program will give: report modules that keep what the loaders give them
// (file, kind, name, master flag, linked document, data container,
// attachments) and build no report, and a recogniser service that knows
// workbooks only.
//
// TQdLoadModuleNamed<ClassName_> is the module under a module class name of
// the dictionary "DokumentyKlasy"; RegisterQdLoadModules registers one for
// every such name that no real module class has taken yet.
//
// Ownership: a module is a component freed by its owner; interface
// references do not count. Its attachment list is its own until another is
// set. The recogniser service is reference counted.

#include "documents/contract/uDocumentIntf.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "printprog/reports/uBaseRptFR.h"

class TQdLoadModule : public TComponent, public virtual IDocument, public virtual ILinkedDocument {
    HB_CLASS(TQdLoadModule, TComponent)
public:
    explicit TQdLoadModule(TComponent* AOwner = nullptr)
        : TComponent(AOwner), FAttachments(new TDocumentDataAttachments([this] { return IPtr<IDocument>(this); }))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<IHbDataSetContainer> GetDataContainer() override { return FData; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return FAttachments; }
    bool GetDocumentMaster() override { return FMaster; }
    QString GetDocumentName() override { return FDocumentName; }
    QString GetFileName() override { return FFileName; }
    QString GetKind() override { return FKind; }
    QWidget* GetPreviewControl() override { return nullptr; }
    QString GetTitle() override { return FTitle.isEmpty() ? FFileName : FTitle; }
    void SetDataContainer(const IPtr<IHbDataSetContainer>& AValue) override
    {
        if (AValue == FData)
            return;
        FData = AValue;
        if (FData)
            PrepareData();
    }
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>& AValue) override
    {
        if (AValue == FAttachments)
            return;
        FAttachments = AValue;
        FAttachmentsOwn = false;
    }
    void SetDocumentMaster(bool AValue) override { FMaster = AValue; }
    void SetDocumentName(const QString& AValue) override { FDocumentName = AValue; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    void SetKind(const QString& AValue) override { FKind = AValue; }
    void SetTemplateSymbol(const QString&) override {}
    void SetTitle(const QString& AValue) override { FTitle = AValue; }
    void AssignData(const IPtr<IDocument>& ADocument) override
    {
        SetKind(ADocument->GetKind());
        SetDataContainer(ADocument->GetDataContainer());
    }
    bool DocumentAttachmentsOwn() override { return FAttachmentsOwn; }
    void ExportToFile(const QString&, const QString&, const QString&, QStringList&) override {}
    void ExportToPdfFile(const QString&) override {}
    void PrepareData() override { ++FPrepareDataCount; }
    void PrepareReport(bool, bool) override {}
    void Preview(bool) override {}
    void Print(bool, bool, int) override {}

    bool IsLinked() override { return bool(FLinkedDocument); }
    void SetLinkedDocument(const IPtr<IDocument>& ADocument) override
    {
        FLinkedDocument = ADocument;
        if (ADocument)
            FMaster = false;
    }

    IPtr<IDocument> LinkedDocument() const { return FLinkedDocument; }
    int PrepareDataCount() const { return FPrepareDataCount; }

private:
    QString FFileName, FKind, FDocumentName, FTitle;
    bool FMaster = false;
    bool FAttachmentsOwn = true;
    int FPrepareDataCount = 0;
    IPtr<IHbDataSetContainer> FData;
    IPtr<IDocumentDataAttachments> FAttachments;
    IPtr<IDocument> FLinkedDocument;
};

template <const char* ClassName_>
class TQdLoadModuleNamed : public TQdLoadModule {
    HB_CLASS_NAMED(QString::fromLatin1(ClassName_), TQdLoadModuleNamed, TQdLoadModule)
public:
    explicit TQdLoadModuleNamed(TComponent* AOwner = nullptr) : TQdLoadModule(AOwner) {}
};

inline constexpr char QdLoadReportDataSetFR[] = "TdmReportDataSetFR";
inline constexpr char QdLoadReportMasterDetailFR[] = "TdmReportMasterDetailFR";
inline constexpr char QdLoadR7Wykaz[] = "TdmR7Wykaz";
inline constexpr char QdLoadReportMasterDetail2LevelsFR[] = "TdmReportMasterDetail2LevelsFR";
inline constexpr char QdLoadReportMasterDetail3LevelsFR[] = "TdmReportMasterDetail3LevelsFR";

// Registers the stand-in under each module class name not registered yet.
inline void RegisterQdLoadModules()
{
    auto add = [](TClass cls) {
        if (!FindClass(cls->Name()))
            RegisterClass(cls);
    };
    add(TQdLoadModuleNamed<QdLoadReportDataSetFR>::StaticClass());
    add(TQdLoadModuleNamed<QdLoadReportMasterDetailFR>::StaticClass());
    add(TQdLoadModuleNamed<QdLoadR7Wykaz>::StaticClass());
    add(TQdLoadModuleNamed<QdLoadReportMasterDetail2LevelsFR>::StaticClass());
    add(TQdLoadModuleNamed<QdLoadReportMasterDetail3LevelsFR>::StaticClass());
}

// Workbooks only: the "Id" of a "Skoroszyt" mapped through the document-id
// table; an id the table lacks is "Nie rozpoznano typu pliku: " and the id.
// The stream stands where it stood.
class TQdLoadWorkbookRecognizer : public TInterfacedObject, public virtual IQDDocRecognizerService {
    HB_CLASS(TQdLoadWorkbookRecognizer, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const IPtr<IQDDocTypeRecognizer>&) override {}
    void Clear() override {}
    bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) override
    {
        AFiltrNazwaKlasy.clear();
        ATypDokumentu.clear();
        const int64_t position = AStream.Position();
        QString id;
        const bool workbook = TDocTypeRecognizerSHT().Recognize(AStream, id);
        AStream.SetPosition(position);
        if (!workbook)
            return false;
        if (!ServiceLocator::GetService<IQDDocumentIdToTypeAndFilter>()->Find(id, AFiltrNazwaKlasy, ATypDokumentu))
            throw EFileRecognizerError(QStringLiteral("Nie rozpoznano typu pliku: ") + id);
        return true;
    }
};
