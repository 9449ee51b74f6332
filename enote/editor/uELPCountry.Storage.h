#pragma once
// The print preview of a domestic workbook: every note, exported to the
// carrier's XML, becomes an "LP" letter sheet and, when it has more than one
// wagon, a wagon list (a unit list for a "UTI" shipment). The letters load
// first, then the wagon lists, then the unit lists; the base links them as
// "List" and "Załącznik do listu".
//
// Ownership: one loader per opening, made by the container; it holds its
// three sheet folders and converters by reference count.

#include "documents/workbook/uXmlDocBindingLPIntf.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/sheets/uELPConverterCountry.h"

class TELPCountryDocumentLoaderSHTPreview : public TELPDocumentLoaderSHTPreview {
    HB_CLASS(TELPCountryDocumentLoaderSHTPreview, TELPDocumentLoaderSHTPreview)
public:
    TELPCountryDocumentLoaderSHTPreview(const IPtr<IELPExportProcess>& AExportToELP,
                                        const IPtr<IShtBindingDocumentFolderLP>& ADocumentSHT,
                                        const IPtr<IShtBindingDocumentFolderLPWagonEnclosure>& ADocumentEnclosureWagonSHT,
                                        const IPtr<IShtBindingDocumentFolderLPUTIEnclosure>& ADocumentEnclosureUTISHT,
                                        const IPtr<IQDFileService>& AFileService,
                                        const IPtr<IELPConverterCountryReader>& AConverterLetter,
                                        const IPtr<IELPConverterCountryEnclosureWagonReader>& AConverterEnclosureWagon,
                                        const IPtr<IELPConverterCountryEnclosureUTIReader>& AConverterEnclosureUTI);

protected:
    void SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc) override;
    void SheetsLoad(TStream& AStream, const QString& AFileName, TComponent* AOwner) override;

private:
    void LoadAppend(TStream& AStream, const QString& AFileName, TComponent* AOwner);
    IPtr<IShtBindingDocumentFolderLP> FDocumentSHTLetter;
    IPtr<IShtBindingDocumentFolderLPWagonEnclosure> FDocumentSHTEnclosureWagon;
    IPtr<IShtBindingDocumentFolderLPUTIEnclosure> FDocumentSHTEnclosureUTI;
    IPtr<IELPConverterCountryReader> FConverterLetter;
    IPtr<IELPConverterCountryEnclosureWagonReader> FConverterEnclosureWagon;
    IPtr<IELPConverterCountryEnclosureUTIReader> FConverterEnclosureUTI;
};
