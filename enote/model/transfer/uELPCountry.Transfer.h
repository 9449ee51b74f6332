#pragma once
// The domestic note and the carrier's domestic XML: the export writes a
// note into a new carrier document section by section, the import reads a
// carrier document into a new note, and the reader opens a carrier XML file
// as a document ("ltELPCountry") through the import.
//
// The number texts and what both carrier kinds do alike are in
// uELPCommon.TransferParts.h.
//
// Ownership: processes, reader and factory are reference counted and keep
// no per-document state. A note the import makes belongs to the caller; a
// finder, once resolved, stays with its import process.

#include "documents/contract/uDocumentIntf.h"
#include "enote/model/transfer/uELPCommon.Transfer.h"
#include "enote/model/transfer/uELPCommon.TransferParts.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/model/uELPCountry.Model.h"
#include "framework/uCommonIntf.h"

// ---------------------------------------------------------------- export

class TELPCountryELPExportProcess : public TELPXMLExportProcess {
    HB_CLASS(TELPCountryELPExportProcess, TELPXMLExportProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPXMLExportProcess::TELPXMLExportProcess;
    using TELPXMLExportProcess::Execute;

    // Writes AData (a TELPCountryData, else EInvalidCast and nothing written)
    // into the document, which should be empty; with ACorrect the corrector
    // runs over the finished document.
    void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                 TELPShipmentRegistrationMethod AMethod, bool ACorrect) override;
};

// ---------------------------------------------------------------- import

class TELPCountryELPImportProcess : public TELPCIMELPImportProcessBase, public virtual IELPImportProcess {
    HB_CLASS(TELPCountryELPImportProcess, TELPCIMELPImportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPCountryELPImportProcess(TELPLazy<IWOTStationNameFinder> AStationNameFinder,
                                TELPLazy<IRIDDataFinder> ARIDDataFinder, TELPLazy<ISidingDataFinder> ASidingDataFinder,
                                const IPtr<IQDELPTransferOptions>& AOptions);

    // A new TELPCountryData in AData, owned by the caller; always true. A
    // wagon mass or axis or an attachment's copies that is no integer raises
    // the conversion error and no note is given.
    bool Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData) override;

    IPtr<IRIDDataFinder> RIDDataFinder() { return FRIDDataFinder.Value(); }
    IPtr<ISidingDataFinder> SidingDataFinder() { return FSidingDataFinder.Value(); }
    IPtr<IWOTStationNameFinder> StationNameFinder() { return FStationNameFinder.Value(); }

private:
    TELPLazy<IRIDDataFinder> FRIDDataFinder;
    TELPLazy<ISidingDataFinder> FSidingDataFinder;
    TELPLazy<IWOTStationNameFinder> FStationNameFinder;
};

// The statement template of a filled text: the data value at position i
// (1 to 9) has its first occurrence, letter case ignored and outside the
// placeholders already in the text, replaced by "[Dane<i>]"; empty values
// are skipped.
QString ELPCountryStatementUnPrepare(const QString& AText, const QStringList& AData);

// ---------------------------------------------------------------- reader

// Opens a carrier domestic file as a document through the import.
class TELPCountryELPXMLReader : public TELPXMLReader {
    HB_CLASS(TELPCountryELPXMLReader, TELPXMLReader)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPXMLReader::TELPXMLReader;

    // A factory giving a new reader from the container at each call.
    static IPtr<IDocumentReaderFactory> Factory();
};

inline const QString ELPCountryExportProcessName = QStringLiteral("IID_COUNTRY_ELP_EXPORT_PROCESS");
inline const QString ELPCountryImportProcessName = QStringLiteral("IID_COUNTRY_ELP_IMPORT_PROCESS");
inline const QString ELPCountryDocumentCorrectorName = QStringLiteral("ELP_DOCUMENT_CORRECTOR_COUNTRY");
inline const QString ELPCountryXMLReaderName = QStringLiteral("TELPCountryELPXMLReader");
// The reader id of carrier domestic notes in the document-reader repository.
inline const QString ELPCountryReaderId = QStringLiteral("ltELPCountry");

// The domestic export and import processes, the reader and its factory
// under "ltELPCountry" (in the reader repository, when there is one). The
// processes take the transfer options and the corrector when they are made;
// the finders are resolved on the first look-up an import needs.
void RegisterELPCountryTransferServices();
