#pragma once
// The CIM note as a document kind of the print program: its loaders (print
// preview of a CIM workbook, editing of a CIM workbook, editing of a carrier
// CIM XML file), the repair of empty dates in stored CIM workbooks and the
// registries that name the kind. The editor window's factory comes from the
// windows library's own registration.
//
// Ownership: the container owns what it makes and makes a new object per
// resolution; a preview loader lives for one preview and its two folders
// collect the sheets of every note of the workbook.

#include "documents/workbook/uXmlDocBindingCIM2006Intf.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/model/intake/uDocument.Storage.h"

// The sheet converters' header names its shipment binding as the model names
// its shipment section: the loader's units keep the two apart.
struct IELPConverterCIMReader;
struct IELPConverterCIMEnclosureReader;

// A stored CIM workbook previewed as print: the "CIM2006" letters of all its
// notes, then the "WCIM_2006" wagon lists of the notes with more than one
// wagon.
class TELPCIMDocumentLoaderSHTPreview : public TELPDocumentLoaderSHTPreview {
    HB_CLASS(TELPCIMDocumentLoaderSHTPreview, TELPDocumentLoaderSHTPreview)
public:
    TELPCIMDocumentLoaderSHTPreview(const IPtr<IELPExportProcess>& AExportToELP,
                                    const IPtr<IShtBindingDocumentFolderCIM2006>& ADocumentSHT,
                                    const IPtr<IShtBindingDocumentFolderCIM2006Enclosure>& ADocumentEnclosureSHT,
                                    const IPtr<IQDFileService>& AFileService,
                                    const IPtr<IELPConverterCIMReader>& AConverterLetter,
                                    const IPtr<IELPConverterCIMEnclosureReader>& AConverterEnclosure);
    ~TELPCIMDocumentLoaderSHTPreview() override;
    IPtr<IELPConverterCIMEnclosureReader> ConverterEnclosure() const;
    IPtr<IELPConverterCIMReader> ConverterLetter() const;
    IPtr<IShtBindingDocumentFolderCIM2006Enclosure> DocumentSHTEnclosure() const { return FDocumentSHTEnclosure; }
    IPtr<IShtBindingDocumentFolderCIM2006> DocumentSHTLetter() const { return FDocumentSHTLetter; }
    // A preview loader over the program's folders, file service and CIM
    // sheet converters.
    static IPtr<IQDDocumentLoader> Create(const IPtr<IELPExportProcess>& AExportToELP);

protected:
    void SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc) override;
    void SheetsLoad(TStream& AStream, const QString& AFileName, TComponent* AOwner) override;

private:
    IPtr<IELPConverterCIMEnclosureReader> FConverterEnclosure;
    IPtr<IELPConverterCIMReader> FConverterLetter;
    IPtr<IShtBindingDocumentFolderCIM2006Enclosure> FDocumentSHTEnclosure;
    IPtr<IShtBindingDocumentFolderCIM2006> FDocumentSHTLetter;
};

// Older programs stored an empty date of a CIM note as
// "0000-00-00T00:00:00.000Z", which no date reader takes: the corrector
// writes the zero date-time in its place (the note's dates "LoadDate" of
// "AdditionalData", "DateOfIssue" and "DateOfTaking" of "ShipmentCIM").
class TELPCIMXMLCorrector : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TELPCIMXMLCorrector, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // ASheetNode: the "DocumentsData" node of one stored workbook; missing
    // nodes change nothing.
    void Correct(pugi::xml_node ASheetNode) override;
};

inline const QString ELPCIMWorkbookId = QStringLiteral("ELPDocCIM");
inline const QString ELPCIMCarrierDocumentTypeId = QStringLiteral("ltELPCIM");

// The CIM kind's loaders, then its class, editable id and workbook corrector
// in the registries from the container. Runs after the CIM view-model and
// transfer registrations and the sheet services.
void RegisterELPCIMFactories();
