#pragma once
// Interfaces of the sheet correctors, which repair the XML node of a sheet
// written by an older version before the sheet is read.

#include "platform/rtti/Interfaces.h"
#include <QString>
#include <pugixml.hpp>

struct IXMLSheetCorrector : virtual IInterface {
    HB_INTERFACE(IXMLSheetCorrector, "{9FE4CB95-4C8A-419B-BF9D-80415A0AEF72}")
    virtual void Correct(pugi::xml_node ASheetNode) = 0;
};

struct IGlobalXMLSheetCorrector : virtual IInterface {
    HB_INTERFACE(IGlobalXMLSheetCorrector, "{80DA9DB9-2B0B-4241-B10B-08A9AEFD529A}")
    // Runs the corrector registered for ADocId; nothing when there is none.
    virtual void Correct(const QString& ADocId, pugi::xml_node ASheetNode) = 0;
    // Whether a corrector is registered for ADocId: a reader may leave out
    // the document tree, which only correctors need, when none is.
    virtual bool HasCorrector(const QString& ADocId) const = 0;
};

struct IGlobalXMLSheetCorrectorRegistry : virtual IInterface {
    HB_INTERFACE(IGlobalXMLSheetCorrectorRegistry, "{56D61C2D-0051-4344-B48B-3B3661666C69}")
    // An id already present (without regard to case) gets the new corrector.
    virtual void CorrectorRegister(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ASheetCorrector) = 0;
    virtual void CorrectorUnRegister(const QString& ADocId) = 0;
};
