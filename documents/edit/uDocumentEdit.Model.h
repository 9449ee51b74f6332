#pragma once
// The data layer under the document editors: the base of every editable
// section of an electronic consignment note (TStructBase, with the dotted
// path under which the section lives in its document) and the marker
// attributes that steer copy and paste and the e-document store.

#include "documents/contract/uDocumentIntf.h"

struct IHbRvDataSections;

// The property is never written by a paste.
class PasteSkip : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteSkip"); }
};
// A paste in the default mode adds to the list's elements instead of replacing them.
class PasteArrayAdd : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteArrayAdd"); }
};
// The property of a row class that takes a pasted single column.
class PasteDefaultProp : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("PasteDefaultProp"); }
};
// The property holds a 12-digit wagon number.
class DataWagonNum : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("DataWagonNum"); }
};
// On a class: the e-document store's reader does not free objects of it
// after a read; their owner does.
class SkipDeserializationFree : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("SkipDeserializationFree"); }
};

// A section of a document. The prefix is the section's dotted path inside
// the document followed by "." ("Consignee.").
class TStructBase : public TDocumentStructData {
    HB_CLASS(TStructBase, TDocumentStructData)
public:
    explicit TStructBase(const QString& APrefix = QString()) : FPrefix(APrefix) {}
    const QString& Prefix() const { return FPrefix; }

    virtual void DataClear() = 0;
    // Copies the section's data into section clipboard data; nothing here.
    virtual void DataCopy(IHbRvDataSections* AData, const QString& APrefix, int AIndex);

private:
    QString FPrefix;
};

void RegisterDocumentEditModelTypes();
