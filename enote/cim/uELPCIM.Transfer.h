#pragma once
// The international note and the carrier's CIM XML: the export writes a
// note into a new carrier document, element by element in the carrier's
// order, with the carrier's text forms (flags "True"/"False", yes/no
// "T"/"N", decimals with a comma, NHM and UTI codes padded to 10).
//
// The import reads a carrier CIM document into a new note; names the XML
// carries only as codes come from the carrier dictionaries and the rail
// reference data through finders resolved on their first look-up. The
// reader opens a carrier CIM file as a document ("ltELPCIM") through it.
//
// Ownership: processes and reader are reference counted and keep no
// per-document state; the export holds its corrector by reference, the
// import its finders once resolved. A note the import makes belongs to the
// caller.

#include "documents/contract/uDocumentIntf.h"
#include "enote/cim/uELPCIM.Model.h"
#include "enote/model/transfer/uELPCommon.Transfer.h"
#include "enote/model/transfer/uELPCommon.TransferParts.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "enote/cim/uELPCIM.Finders.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "enote/service/uELPCommonVM.Finders.h"

class TELPCIMELPExportProcess : public TELPXMLExportProcess {
    HB_CLASS(TELPCIMELPExportProcess, TELPXMLExportProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPXMLExportProcess::TELPXMLExportProcess;
    using TELPXMLExportProcess::Execute;

    // Writes AData (a TELPCIMData, else EInvalidCast and nothing written)
    // into the document, which should be empty; with ACorrect the corrector,
    // when there is one, runs over the finished document.
    void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                 TELPShipmentRegistrationMethod AMethod, bool ACorrect) override;
};

class TELPCIMELPImportProcess : public TELPCIMELPImportProcessBase, public virtual IELPImportProcess {
    HB_CLASS(TELPCIMELPImportProcess, TELPCIMELPImportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPCIMELPImportProcess(TELPLazy<IDIUMStationNameFinder> AStationNameFinder,
                            TELPLazy<ISidingDataFinder> ASidingDataFinder, TELPLazy<IRIDDataFinder> ARIDDataFinder,
                            TELPLazy<IHbELPFinderNameByCode> AAdditionalChargeFinder,
                            TELPLazy<IELPBorderPointFinder> ABorderPointFinder,
                            TELPLazy<IFrighterDataFinder> AFreighterFinder,
                            TELPLazy<IHbELPFinderGeneralItemByCode> ATechnicalProtectionFinder,
                            TELPLazy<IHbELPFinderGeneralItemByCode> APackageFinder,
                            const IPtr<IQDELPTransferOptions>& AOptions);

    // A new TELPCIMData in AData, owned by the caller; always true. A wagon
    // mass or axis or an attachment's copies that is no integer raises the
    // conversion error and no note is given.
    bool Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData) override;

    IPtr<IDIUMStationNameFinder> StationNameFinder() { return FStationNameFinder.Value(); }
    IPtr<ISidingDataFinder> SidingDataFinder() { return FSidingDataFinder.Value(); }
    IPtr<IRIDDataFinder> RIDDataFinder() { return FRIDDataFinder.Value(); }
    IPtr<IHbELPFinderNameByCode> AdditionalChargeFinder() { return FAdditionalChargeFinder.Value(); }
    IPtr<IELPBorderPointFinder> BorderPointFinder() { return FBorderPointFinder.Value(); }
    IPtr<IFrighterDataFinder> FreighterFinder() { return FFreighterFinder.Value(); }
    IPtr<IHbELPFinderGeneralItemByCode> TechnicalProtectionFinder() { return FTechnicalProtectionFinder.Value(); }
    IPtr<IHbELPFinderGeneralItemByCode> PackageFinder() { return FPackageFinder.Value(); }

private:
    TELPLazy<IDIUMStationNameFinder> FStationNameFinder;
    TELPLazy<ISidingDataFinder> FSidingDataFinder;
    TELPLazy<IRIDDataFinder> FRIDDataFinder;
    TELPLazy<IHbELPFinderNameByCode> FAdditionalChargeFinder;
    TELPLazy<IELPBorderPointFinder> FBorderPointFinder;
    TELPLazy<IFrighterDataFinder> FFreighterFinder;
    TELPLazy<IHbELPFinderGeneralItemByCode> FTechnicalProtectionFinder;
    TELPLazy<IHbELPFinderGeneralItemByCode> FPackageFinder;
};

// Opens a carrier CIM file as a document: exactly one new note appended,
// nothing when the XML is not well-formed or the import fails.
class TELPCIMELPXMLReader : public TELPXMLReader {
    HB_CLASS(TELPCIMELPXMLReader, TELPXMLReader)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPXMLReader::TELPXMLReader;
};

inline const QString ELPCIMExportProcessName = QStringLiteral("IID_CIM_ELP_EXPORT_PROCESS");
inline const QString ELPCIMImportProcessName = QStringLiteral("IID_CIM_ELP_IMPORT_PROCESS");
inline const QString ELPCIMDocumentCorrectorName = QStringLiteral("ELP_DOCUMENT_CORRECTOR_CIM");
inline const QString ELPCIMXMLReaderName = QStringLiteral("TELPCIMELPXMLReader");
// The reader id of carrier CIM notes in the document-reader repository.
inline const QString ELPCIMReaderId = QStringLiteral("ltELPCIM");

// The CIM model classes, the CIM export and import under their names and
// the reader under "ltELPCIM" (in the reader repository, when there is
// one). The export takes the corrector when it is made, and only while the
// transfer option to correct characters is on; the import's finders are
// resolved on the first look-up it needs.
void RegisterELPCIMTransferServices();
