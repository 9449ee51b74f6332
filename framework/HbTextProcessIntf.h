#pragma once
// Small conversions of characters and texts, and a process over an XML
// document, each a counted interface of one operation.

#include "framework/HbStrUtils.h"
#include "platform/rtti/Interfaces.h"
#include <QChar>
#include <pugixml.hpp>

struct IHbCharCondition : virtual IInterface {
    HB_INTERFACE_NAMED(IHbCharCondition)
    virtual bool Passed(QChar AChar) = 0;
};

// U+0000 means that the conversion has no answer for the character.
struct IHbCharConversion : virtual IInterface {
    HB_INTERFACE_NAMED(IHbCharConversion)
    virtual QChar Execute(QChar AChar) = 0;
};

// Works on the document in place.
struct IHbXMLDocumentProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IHbXMLDocumentProcess)
    virtual void Execute(pugi::xml_document& ADocument) = 0;
};
