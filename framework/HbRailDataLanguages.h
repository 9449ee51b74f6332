#pragma once
// The carrier's language numbers: 1 pol, 2 ger, 3 fre, 4 eng, 5 rus.

#include "framework/HbObjectFactory.h"
#include "framework/HbRailDataExceptions.h"
#include "framework/HbRailIntf.h"

class THbDataLanguageIdToISO_639_2 : public TInterfacedObject, public virtual IHbDataLanguageIdToISO {
    HB_CLASS(THbDataLanguageIdToISO_639_2, TInterfacedObject)
public:
    // Raises ELanguageIdNotSupported "Nie obsługiwany identyfikator języka: %d".
    QString IdToIsoId(const Variant& AId) override;
};

// Makes the singleton factory of the language-id converter.
class THbRailDataLanguagesOldFactoriesPreparator : public THbFactoriesPreparator {
    HB_CLASS(THbRailDataLanguagesOldFactoriesPreparator, THbFactoriesPreparator)
public:
    void Prepare() override;
};

// Registers the converter with the factory manager and, as a singleton for
// IHbDataLanguageIdToISO, with the program's container.
void RegisterHbRailDataLanguagesTypes();
void UnregisterHbRailDataLanguagesTypes();
