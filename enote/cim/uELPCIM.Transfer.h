#pragma once
// The international note and the carrier's CIM XML: the export writes a
// note into a new carrier document, element by element in the carrier's
// order, with the carrier's text forms (flags "True"/"False", yes/no
// "T"/"N", decimals with a comma, NHM and UTI codes padded to 10).
//
// Ownership: the process is reference counted, holds its corrector by
// reference and keeps no per-document state.

#include "documents/contract/uDocumentIntf.h"
#include "enote/cim/uELPCIM.Model.h"
#include "enote/model/transfer/uELPCommon.Transfer.h"
#include "enote/model/uELPCommon.Model.Intf.h"

class TELPCIMELPExportProcess : public TELPExportProcessBase, public virtual IELPExportProcess {
    HB_CLASS(TELPCIMELPExportProcess, TELPExportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPExportProcessBase::TELPExportProcessBase;

    // Writes AData (a TELPCIMData, else EInvalidCast and nothing written)
    // into the document, which should be empty; with ACorrect the corrector,
    // when there is one, runs over the finished document.
    void Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                 TELPShipmentRegistrationMethod AMethod, bool ACorrect) override;
    // A new document written at the stream's position.
    void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                 bool ACorrect) override;
};

inline const QString ELPCIMExportProcessName = QStringLiteral("IID_CIM_ELP_EXPORT_PROCESS");
inline const QString ELPCIMDocumentCorrectorName = QStringLiteral("ELP_DOCUMENT_CORRECTOR_CIM");

// The CIM model classes and the CIM export under its name; the export takes
// the corrector when it is made, and only while the transfer option to
// correct characters is on.
void RegisterELPCIMTransferServices();
