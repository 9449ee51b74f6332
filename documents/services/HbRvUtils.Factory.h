#pragma once
// Utility services both programs register: the Polish-to-Russian
// transliteration of transport texts and the reader of the carrier's shipment
// ids in workbook files.

#include <QString>

// The service id of the IHbStringConversion that writes Polish transport
// texts in Russian letters: "CARGO" is first spelled "kargo" (in the letter
// case it had), so the carrier's name is transliterated by its sound, then the
// text is transliterated. Each resolution gives a new conversion.
inline const QString TRANSPORTATION_PL_TO_RU_TRANSLITERATION = QStringLiteral("TRANSPORTATION_PL_TO_RU_TRANSLITERATION");

class THbRvUtilsPreparator {
public:
    // Registers the transliteration under TRANSPORTATION_PL_TO_RU_TRANSLITERATION
    // and THbSHTDocumentELPId for IHbSHTDocumentELPId.
    static void Prepare();
};
