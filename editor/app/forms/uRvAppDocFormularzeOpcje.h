#pragma once
// The options of a form view, kept in the options repository at
// "\Aplikacja\Dokumenty\Ustawienia\<document id>\Formularz": the rows at the
// top and bottom of the form that do not scroll, and the band of wide mask
// lines that the horizontal scroll bar shifts with the input lines of the
// listed groups.
//
// Ownership: TRvFormOptions owns its two sub-objects; their setters copy the
// given object. Option objects read from the repository belong to it.

#include "framework/HbClasses.h"
#include "platform/rtti/Classes.h"

#include <QList>

inline const QString RV_FORMULARZ_OPCJE_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Formularz");

class TLHScrollGroupsItem : public TCollectionItem {
    HB_CLASS(TLHScrollGroupsItem, TCollectionItem)
public:
    int32_t PoleId() const { return FPoleId; }
    // A new value marks the item changed.
    void SetPoleId(int32_t value);
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FPoleId = 0;
};

class TRvHScrollGroupsColl : public THbCollectionGeneric<TLHScrollGroupsItem> {
    HB_CLASS(TRvHScrollGroupsColl, THbCollectionGeneric<TLHScrollGroupsItem>)
public:
    using THbCollectionGeneric<TLHScrollGroupsItem>::THbCollectionGeneric;
    TLHScrollGroupsItem* Items(int i) const { return GetItems(i); }
    QList<int32_t> PoleIds() const;
};

class TRvFormHScrollGroups : public THbPersistent {
    HB_CLASS(TRvFormHScrollGroups, THbPersistent)
public:
    TRvFormHScrollGroups();
    ~TRvFormHScrollGroups() override;
    TRvHScrollGroupsColl* GroupsId() const { return FGroupsId; }
    void SetGroupsId(TRvHScrollGroupsColl* value)
    {
        if (value != FGroupsId)
            FGroupsId->Assign(value);
    }
    int32_t MaskFreezeHeight() const { return FMaskFreezeHeight; }
    void SetMaskFreezeHeight(int32_t v) { FMaskFreezeHeight = v; }
    int32_t MaskFreezeLeft() const { return FMaskFreezeLeft; }
    void SetMaskFreezeLeft(int32_t v) { FMaskFreezeLeft = v; }
    int32_t MaskFreezeTop() const { return FMaskFreezeTop; }
    void SetMaskFreezeTop(int32_t v) { FMaskFreezeTop = v; }
    int32_t MaskWidth() const { return FMaskWidth; }
    void SetMaskWidth(int32_t v) { FMaskWidth = v; }

protected:
    // Copies every property (the band's freeze values too).
    void AssignTo(TPersistent* dest) const override;

private:
    TRvHScrollGroupsColl* FGroupsId;
    int32_t FMaskFreezeHeight = 0;
    int32_t FMaskFreezeLeft = -1;
    int32_t FMaskFreezeTop = -1;
    int32_t FMaskWidth = 0;
};

class TRvFormMarginsFrozen : public THbPersistent {
    HB_CLASS(TRvFormMarginsFrozen, THbPersistent)
public:
    int32_t Bottom() const { return FBottom; }
    void SetBottom(int32_t v) { FBottom = v; }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t v) { FTop = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FBottom = 0;
    int32_t FTop = 0;
};

class TRvFormOptions : public THbPersistent {
    HB_CLASS(TRvFormOptions, THbPersistent)
public:
    TRvFormOptions();
    ~TRvFormOptions() override;
    TRvFormHScrollGroups* HScrollGroups() const { return FHScrollGroups; }
    void SetHScrollGroups(TRvFormHScrollGroups* value)
    {
        if (value != FHScrollGroups)
            FHScrollGroups->Assign(value);
    }
    TRvFormMarginsFrozen* MarginsFrozen() const { return FMarginsFrozen; }
    void SetMarginsFrozen(TRvFormMarginsFrozen* value)
    {
        if (value != FMarginsFrozen)
            FMarginsFrozen->Assign(value);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TRvFormHScrollGroups* FHScrollGroups;
    TRvFormMarginsFrozen* FMarginsFrozen;
};

// A copy of the document kind's form options from the repository, or the
// defaults (no band, no frozen rows) when it holds none.
std::unique_ptr<TRvFormOptions> RvFormOptionsRead(const QString& documentId);

// The classes and their properties for the repository; once per process.
void RegisterRvFormOptionsTypes();
void UnregisterRvFormOptionsTypes();
