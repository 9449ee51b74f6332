#pragma once
// Edit masks of table lines: where a field's characters stand on the screen,
// the literal separators between its columns, columns that hold more than
// they show, and the frozen columns at the left.
//
// Mask language: a blank is one visible data place; any other character is
// part of a separator. The first "@" marks the scroll start (the characters
// before it stay frozen) and is removed. A "#" with decimal digits at the
// start of a separator run gives the data length of the blanks before it
// (0: their own width) and is removed from the shown mask.
//
// Positions are 1-based unless a name says index (0-based). Data positions
// count the field's characters (never the separators); mask positions count
// the columns of the shown mask.
//
// Ownership: masks and mask lists are reference counted (IPtr).

#include "framework/HbBoundObject.h"
#include "platform/rtti/Interfaces.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum TEditMaskPosType { eptData, eptMask, eptMaskWithSeparator };

struct TEditMaskSectionData {
    int32_t DataLength = 0;
    int32_t MaskLength = 0;
    QString Separator;

    // Every separator character is one of `ignoreChars` (an empty separator too).
    bool IgnoreSeparator(const QString& ignoreChars) const;
    bool SectionDataGreater() const { return MaskLength < DataLength; }
    int32_t SectionLength(TEditMaskPosType type) const;
    int32_t SectionLength(bool mask) const { return mask ? MaskLength : DataLength; }
};

struct IRvEditorMask : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditorMask)
    virtual QString GetMask() = 0;
    virtual int32_t GetScrollFirstCol() = 0;
    virtual void SetMask(const QString& value) = 0;
    // The mask character at a mask position; false (and 0) outside the mask.
    virtual bool MaskCharFind(int32_t pos, QChar& ch) = 0;
    virtual int32_t MaskPos(int32_t dataTo) = 0;
    // 0-based data index of a mask position.
    virtual int32_t MaskToDataPos(int32_t maskPos, int32_t columnOffset) = 0;
    // The visible part of the data; curPos is the cursor index + 1.
    virtual QString PrepareTextView(const QString& text, int32_t curPos, int32_t& columnOffset) = 0;
    virtual void SectionEdgesDataPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right) = 0;
    virtual void SectionEdgesPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right) = 0;
    // 0-based edges of section `index`, counting no separators.
    virtual void SectionEdges(int32_t index, int32_t& left, bool mask, int32_t& right) = 0;
    virtual int32_t SectionFromDataPos(int32_t dataPos) = 0;
    virtual int32_t SectionFromMaskPos(int32_t maskPos) = 0;
    virtual int32_t SectionsCount() = 0;
    virtual int32_t SectionStartDataPos(int32_t section) = 0;
    virtual int32_t SeparatorsCountBetweenData(int32_t dataFrom, int32_t dataTo) = 0;
    virtual int32_t SeparatorsCountBetweenMask(int32_t maskFrom, int32_t maskTo) = 0;
    virtual int32_t SeparatorsCountToData(int32_t dataTo) = 0;
    virtual int32_t SeparatorsCountToMask(int32_t maskTo) = 0;
    // The section record; an empty one for an index out of range.
    virtual TEditMaskSectionData Section(int32_t index) = 0;
};

class TEditMask : public TInterfacedObject, public virtual IRvEditorMask {
    HB_CLASS(TEditMask, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TEditMask() = default;
    explicit TEditMask(const QString& maskValue) { SetMask(maskValue); }

    QString GetMask() override { return FMask; }
    int32_t GetScrollFirstCol() override { return FScrollFirstColl; }
    void SetMask(const QString& value) override;
    bool MaskCharFind(int32_t pos, QChar& ch) override;
    int32_t MaskPos(int32_t dataTo) override;
    int32_t MaskToDataPos(int32_t maskPos, int32_t columnOffset) override;
    QString PrepareTextView(const QString& text, int32_t curPos, int32_t& columnOffset) override;
    void SectionEdgesDataPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right) override;
    void SectionEdgesPos(int32_t dataPos, int32_t& left, const QString& ignoreChars, int32_t& right) override;
    void SectionEdges(int32_t index, int32_t& left, bool mask, int32_t& right) override;
    int32_t SectionFromDataPos(int32_t dataPos) override { return SectionFromPos(dataPos, eptData); }
    int32_t SectionFromMaskPos(int32_t maskPos) override { return SectionFromPos(maskPos, eptMaskWithSeparator); }
    int32_t SectionsCount() override { return int32_t(FSectionsData.size()); }
    int32_t SectionStartDataPos(int32_t section) override;
    int32_t SeparatorsCountBetweenData(int32_t dataFrom, int32_t dataTo) override;
    int32_t SeparatorsCountBetweenMask(int32_t maskFrom, int32_t maskTo) override;
    int32_t SeparatorsCountToData(int32_t dataTo) override { return SeparatorsCountBetweenData(0, dataTo); }
    int32_t SeparatorsCountToMask(int32_t maskTo) override { return SeparatorsCountBetweenMask(1, maskTo); }
    TEditMaskSectionData Section(int32_t index) override;

    bool MaskPosValid(int32_t pos) const { return pos >= 1 && pos <= FMask.size(); }
    bool SectionsDataGreater() const { return FSectionsDataGreater; }
    int32_t SectionFromPos(int32_t pos, TEditMaskPosType type) const;
    int32_t LengthUpToSection(int32_t index, TEditMaskPosType type) const;

private:
    void BuildSections();
    // Left and right edges in the unit of `type` (data or mask lengths).
    void Edges(int32_t pos, TEditMaskPosType type, const QString& ignoreChars, int32_t& left, int32_t& right) const;

    QString FMask;
    int32_t FScrollFirstColl = 0;
    std::vector<TEditMaskSectionData> FSectionsData;
    bool FSectionsDataGreater = false;
};

// What an editor's current mask is (nil when it has none).
struct IRvEditorCurrentMask : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditorCurrentMask)
    virtual IPtr<IRvEditorMask> GetMask() = 0;
};

enum TEditMasksAction { emaAdded, emaRemoved, emaReplaced };

struct IRvEditorMasks : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditorMasks)
    // Appends the mask; `templateText` is its text as written (with "%"
    // directives, "@" and length prefixes); returns the index.
    virtual int32_t Add(const IPtr<IRvEditorMask>& mask, const QString& templateText) = 0;
    virtual int32_t Count() = 0;
    virtual IPtr<IRvEditorMask> GetItems(int32_t index) = 0;
    // Sets template part `index` and rebuilds every mask from its template.
    virtual void UpdatePart(int32_t index, const QString& part) = 0;
};

// A mask list whose owner hears of added masks and of rebuilt masks. The
// handlers are plain callbacks into the owner (a table line), which outlives
// its list.
class TEditMasks : public TInterfacedObject, public virtual IRvEditorMasks {
    HB_CLASS(TEditMasks, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TListChanged = std::function<void(int32_t index, TEditMasksAction action)>;
    using TMaskChanged = std::function<void(TEditMasks* list)>;
    TEditMasks(TListChanged listChanged, TMaskChanged maskChanged)
        : FListChanged(std::move(listChanged)), FMaskChangedEvent(std::move(maskChanged))
    {
    }

    int32_t Add(const IPtr<IRvEditorMask>& mask, const QString& templateText) override;
    int32_t Add(const QString& maskText) { return Add(IPtr<IRvEditorMask>(new TEditMask(maskText)), maskText); }
    int32_t Count() override { return int32_t(FMaskList.size()); }
    IPtr<IRvEditorMask> GetItems(int32_t index) override;
    void UpdatePart(int32_t index, const QString& part) override;
    int32_t PartsCount() const { return int32_t(FParts.size()); }
    // Drops the owner's handlers (the owner is going away).
    void Detach()
    {
        FListChanged = nullptr;
        FMaskChangedEvent = nullptr;
    }

private:
    std::vector<IPtr<IRvEditorMask>> FMaskList;
    QStringList FMaskTemplates;
    QStringList FParts;
    TListChanged FListChanged;
    TMaskChanged FMaskChangedEvent;
};

// A mask template with its "%" directives filled: "%s" takes the next part,
// "%<n>:s" part n (and the next "%s" then part n + 1); a part that does not
// exist is empty. Nothing else is interpreted: other "%" text stays as it is.
QString FormatMaskTemplate(const QString& templateText, const QStringList& parts);
