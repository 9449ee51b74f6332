#pragma once
// Section data on the clipboard: named texts (a section id, usually a dotted
// property path such as "Wagons+0.Number", to its text) with an optional
// data id, in the clipboard format "HB_Railvantis_Rubryki" that both the
// windowed editors and the console editor register, so data copied in one
// program pastes in the other. The written form is docs/formats/section-clipboard.md.
// THbStringDataClipboard is the plain-text variant the console editor's
// own formats build on.
//
// Ownership: section data and string data are reference counted; each copy
// or paste makes its own and drops it afterwards.

#include "framework/HbBoundObject.h"
#include "platform/rtl/Streams.h"
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <cstdint>

HB_DECLARE_EXCEPTION(ERvDataSectionsException, Exception)

inline const QString HB_RV_DATA_SECTIONS_FORMAT = QStringLiteral("HB_Railvantis_Rubryki");

struct IHbDataClipboard : virtual IInterface {
    HB_INTERFACE(IHbDataClipboard, "{AB02D070-964A-4681-A4B7-2559DA1972AB}")
    virtual void Clear() = 0;
    virtual uint16_t GetClipbrdFormat() = 0;
    // Puts the data on the clipboard under the format; the other formats it
    // holds stay (callers that want only this one clear it first).
    virtual void SaveToClipboard() = 0;
};

struct IHbRvDataSections : virtual IHbDataClipboard {
    HB_INTERFACE(IHbRvDataSections, "{B3E3B895-4AC4-4908-B57F-D01165879ECB}")
    virtual QString GetDataId() = 0;
    virtual int GetSectionsCount() = 0;
    // "" when there is no such section.
    virtual QString GetSectionText(const QString& ASectionId) = 0;
    // Exact: letter case counts.
    virtual bool HasSectionText(const QString& ASectionId) = 0;
    // Some section id begins with the prefix, in any letter case.
    virtual bool HasSectionPrefixText(const QString& APrefix) = 0;
    // Nothing is read when the clipboard holds no section data.
    virtual void LoadFromClipboard() = 0;
    // ERvDataSectionsException on data that are not section data.
    virtual void LoadFromStream(TStream& AStream) = 0;
    // Writes nothing when there are no sections.
    virtual void SaveToStream(TStream& AStream) = 0;
    virtual void SetDataId(const QString& AValue) = 0;
    // Adds the section or replaces its text.
    virtual void SetSectionText(const QString& ASectionId, const QString& AText) = 0;
};

struct IHbRvDataSectionsFactory : virtual IInterface {
    HB_INTERFACE(IHbRvDataSectionsFactory, "{BF6438E6-9AE7-4B78-8F72-0350EE2545FC}")
    // New, empty section data.
    virtual IPtr<IHbRvDataSections> Produce() = 0;
};

class THbDataClipboard : public TInterfacedObject, public virtual IHbDataClipboard {
    HB_CLASS(THbDataClipboard, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    uint16_t ClipboardFormat() const { return FClipboardFormat; }
    uint16_t GetClipbrdFormat() override { return FClipboardFormat; }
    void SaveToClipboard() override;
    virtual void SaveToStream(TStream& AStream) = 0;

protected:
    // Descendants register their format name (or set a standard format)
    // in their constructor.
    void RegisterFormat(const QString& AName);
    void SetClipboardFormat(uint16_t AFormat) { FClipboardFormat = AFormat; }

private:
    uint16_t FClipboardFormat = 0;
};

class THbRvDataSections : public THbDataClipboard, public virtual IHbRvDataSections {
    HB_CLASS(THbRvDataSections, THbDataClipboard)
public:
    HB_INTERFACED_OBJECT_METHODS
    THbRvDataSections();

    void Clear() override;
    uint16_t GetClipbrdFormat() override { return THbDataClipboard::GetClipbrdFormat(); }
    void SaveToClipboard() override { THbDataClipboard::SaveToClipboard(); }
    QString GetDataId() override { return FDataId; }
    int GetSectionsCount() override { return int(FSections.size()); }
    int SectionsCount() const { return int(FSections.size()); }
    QString GetSectionText(const QString& ASectionId) override;
    bool HasSectionText(const QString& ASectionId) override { return FIndex.contains(ASectionId); }
    bool HasSectionPrefixText(const QString& APrefix) override;
    void LoadFromClipboard() override;
    void LoadFromStream(TStream& AStream) override;
    void SaveToStream(TStream& AStream) override;
    void SetDataId(const QString& AValue) override { FDataId = AValue; }
    void SetSectionText(const QString& ASectionId, const QString& AText) override;
    // The sections in the order they were first set.
    const QList<QPair<QString, QString>>& Sections() const { return FSections; }

private:
    QString FDataId;
    QList<QPair<QString, QString>> FSections;
    QHash<QString, int> FIndex;          // id -> position in FSections
    QMap<QString, int> FFoldedIds;       // case-folded ids (prefix look-ups) -> how many ids fold to it
};

// Clipboard data held as one text: written as UTF-16LE code units followed
// by one null character (nothing at all for an empty text).
class THbStringDataClipboard : public THbDataClipboard {
    HB_CLASS(THbStringDataClipboard, THbDataClipboard)
public:
    HB_INTERFACED_OBJECT_METHODS
    const QString& Data() const { return FData; }
    void SetData(const QString& AValue) { FData = AValue; }
    void Clear() override { FData.clear(); }
    void SaveToStream(TStream& AStream) override;

private:
    QString FData;
};

// The section data of the container: THbRvDataSections as IHbRvDataSections
// and the factory that makes them from that registration.
class TContainer;
void RegisterHbRvDataSections(TContainer& AContainer);
