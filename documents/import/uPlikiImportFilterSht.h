#pragma once
// The import filters of workbook files: every sheet of the workbook is one
// execution of the read processor, whose values reader answers with the
// sheet's attributes and child elements or with expressions over them.

#include "documents/import/HbADXMLExpressionDataSource.h"
#include "documents/import/uPlikiObsluga.h"
#include "documents/workbook/uShtSheetData.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"

#include <functional>
#include <memory>

struct TShtWorkbook;
class TShtSheetExprDataSource;

struct IFieldValueReaderCurrNode : virtual IInterface {
    HB_INTERFACE(IFieldValueReaderCurrNode, "{B06C6344-EA84-4A75-B397-FA0FE357E569}")
    virtual pugi::xml_node GetXMLNode() = 0;
    virtual void SetXMLNode(pugi::xml_node AValue) = 0;
};

class TShtFieldValueReader : public TInterfacedObject,
                             public virtual IFieldValuesReader,
                             public virtual IFieldValueReaderCurrNode {
    HB_CLASS(TShtFieldValueReader, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    pugi::xml_node GetXMLNode() override { return FXMLNode; }
    void SetXMLNode(pugi::xml_node AValue) override;
    // A sheet as the streaming reader read it, in place of a node: the values
    // come out as the node's would. ATreeNode gives the sheet's node of the
    // whole document for the few names only the tree answers (a dotted path,
    // a section element); it is called only then. A nil sheet ends the mode.
    // The reader shares the sheet; ATreeNode may reach into the processor
    // that set it, which ends the mode before its run ends.
    void SetSheet(TShtSheetDataPtr ASheet, std::function<pugi::xml_node()> ATreeNode);
    bool GetValueFromExpression(const QString& AExpression, QString& AValue) override;
    bool GetValueFromField(const QString& AFieldName, QString& AValue) override;
    void PrepareRecord() override {}

protected:
    virtual void PrepareDataSource();

    pugi::xml_node FXMLNode;
    TShtSheetDataPtr FSheet;
    std::function<pugi::xml_node()> FTreeNode;
    IPtr<IADStanExpressionDataSource> FSheetDataSource;
    TShtSheetExprDataSource* FSheetSource = nullptr;  // FSheetDataSource's object
    IPtr<IADStanExpressionParser> FParser;
    IPtr<IADStanExpressionDataSource> FParserDataSource;
    IPtr<IHbXmlNodeExprDataSource> FParserDataSourceXmlNode;
};

// The stream is not owned; the file read lives until another stream is set.
// A workbook in the form the system writes, with no corrector for its kind,
// is read by the streaming reader (its tree is parsed only if a name needs
// it); any other through pugixml's tree.
class TImportFilterShtProcessor : public TImportFilterDataProcessor {
    HB_CLASS(TImportFilterShtProcessor, TImportFilterDataProcessor)
public:
    TImportFilterShtProcessor();
    ~TImportFilterShtProcessor() override;
    void SetData(TStream* AValue) override;
    void SetReadProcessor(const IPtr<IReadProcessor>& AValue) override;
    void Execute() override;
    IPtr<IFieldValuesReader> GetValuesReader();

private:
    void ReadFile();
    bool ReadFast(const QByteArray& ABytes, bool AForceUtf8);
    void ExecuteFast();
    void ExecuteTree();
    pugi::xml_node TreeSheet(int AIndex);
    void ParseTree();

    bool FRead = false;
    QByteArray FBytes;  // as parsed, for a tree made later
    bool FForceUtf8 = false;
    std::unique_ptr<TShtWorkbook> FWorkbook;  // the streaming reader's, or nil
    std::vector<pugi::xml_node> FTreeSheets;
    std::unique_ptr<pugi::xml_document> FXMLFile;
    IPtr<IFieldValueReaderCurrNode> FFieldValuesReadNode;
    IPtr<IFieldValuesReader> FFieldValuesReader;
    IPtr<IGlobalXMLSheetCorrector> FFormatCorector;
    IPtr<IReadProcessor> FReadProcessor;
};

class TImportFilterShtToDataSet : public TImportFilterForFile {
    HB_CLASS(TImportFilterShtToDataSet, TImportFilterForFile)
public:
    TImportFilterShtToDataSet();
};

class TImportFilterShtToMasterDetail : public TImportFilterForFile {
    HB_CLASS(TImportFilterShtToMasterDetail, TImportFilterForFile)
public:
    TImportFilterShtToMasterDetail();
};

// Puts the workbook filters into the program's container under their class names.
void RegisterPlikiImportFilterShtTypes();
