#pragma once
// The composition of the note correctors and their registration: the
// conversion groups of the three languages and the three document
// correctors the export processes resolve by name.

#include "enote/service/HbELPPKPCargo.Correctors.h"
#include "framework/data/HbDataSetPersistent.h"

inline const QString SELPDocumentCorrectorCountry = QStringLiteral("ELP_DOCUMENT_CORRECTOR_COUNTRY");
inline const QString SELPDocumentCorrectorCIM = QStringLiteral("ELP_DOCUMENT_CORRECTOR_CIM");
inline const QString SELPDocumentCorrectorSMGS = QStringLiteral("ELP_DOCUMENT_CORRECTOR_SMGS");
// The payer codes of a domestic note (IHbDbEnumerationNames<int>).
inline const QString SELPKrajPlatnikKody = QStringLiteral("ELP_KRAJ_PLATNIK_KODY");

class TELPPKPCargoFactoriesPreparator {
public:
    // Diacritic stripping, dash unification, line-break flattening.
    static IPtr<IHbCharConversion> CharsConversionPL();
    static IPtr<IHbCharConversion> CharsConversionDE();
    // Diacritic stripping, dash unification.
    static IPtr<IHbCharConversion> CharsConversionRU();
    static IPtr<IHbStringConversion> StringCorrectorPL();
    static IPtr<IHbStringConversion> StringCorrectorDE();
    static IPtr<IHbStringConversion> StringCorrectorRU();
    // IHbXMLDocumentProcess under the three corrector names, a new
    // corrector with new pieces at every resolve.
    static void PrepareCorrectors();
    // The payer codes, then the correctors.
    static void Prepare();
    // A new list of the payer codes in their order (11 ... 31).
    static IPtr<IHbDbEnumerationNames<int>> PayerCodes();
};
