#pragma once
// A panel that remembers where each child sat at its base size and, on every
// later resize, places and sizes the children proportionally, with per-child
// rules for anchoring, moving and resizing.
//
// Ownership: the panel owns its ControlsData items and its lock counters; an
// item watches its child widget (QPointer) and never owns it. The process-wide
// auto-size group lives from its first use until UnregisterHbPanelTypes.

#include "framework/HbClasses.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/stores/HbVclIntf.h"
#include "platform/rtti/Classes.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

enum TAnchorHorizontal { ahLeft, ahCenter, ahRight };
enum TAnchorVertical { avTop, avCenter, avBottom };

class THbPanel;

class TControlDataItem : public TCollectionItem {
    HB_CLASS(TControlDataItem, TCollectionItem)
public:
    TControlDataItem() = default;

    TAnchorHorizontal AnchorHorizontal() const { return FAnchorHorizontal; }
    void SetAnchorHorizontal(TAnchorHorizontal v);
    TAnchorVertical AnchorVertical() const { return FAnchorVertical; }
    void SetAnchorVertical(TAnchorVertical v) { FAnchorVertical = v; }
    const QString& ControlName() const { return FControlName; }
    void SetControlName(const QString& v) { FControlName = v; }
    bool MoveHorizontal() const { return FMoveHorizontal; }
    void SetMoveHorizontal(bool v) { FMoveHorizontal = v; }
    bool MoveVertical() const { return FMoveVertical; }
    void SetMoveVertical(bool v) { FMoveVertical = v; }
    bool ResizeOnHeight() const { return FResizeOnHeight; }
    void SetResizeOnHeight(bool v) { FResizeOnHeight = v; }
    bool ResizeOnWidth() const { return FResizeOnWidth; }
    void SetResizeOnWidth(bool v) { FResizeOnWidth = v; }
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    bool ToRightSide() const { return FToRightSide; }
    void SetToRightSide(bool v);
    QWidget* Control() const { return FControl.data(); }
    void SetControl(QWidget* c) { FControl = c; }

    // Copies the nine settings, not the geometry.
    void Assign(const TPersistent* source) override;
    QString DisplayName() const override;

private:
    friend class THbPanel;
    friend class TControlDataItems;
    bool FMoveHorizontal = true;
    bool FMoveVertical = true;
    TAnchorHorizontal FAnchorHorizontal = ahLeft;
    TAnchorVertical FAnchorVertical = avTop;
    QPointer<QWidget> FControl;
    QString FControlName;
    bool FControlRead = false;
    bool FResizeOnHeight = true;
    bool FResizeOnWidth = true;
    int FWidth = 0;   // right edge at base size
    int FTag = 0;
    bool FToRightSide = false;
    int FHeight = 0;  // bottom edge at base size
    int FPosX = 0;
    int FPosY = 0;
};

class TControlDataItems : public TCollection {
    HB_CLASS(TControlDataItems, TCollection)
public:
    explicit TControlDataItems(THbPanel* owner = nullptr) : TCollection(TControlDataItem::StaticClass()), FOwner(owner) {}
    TControlDataItem* Items(int i) const { return static_cast<TControlDataItem*>(GetItem(i)); }
    TControlDataItem* Add(const QString& controlName);
    // Exact comparison, from the last item.
    TControlDataItem* Find(const QString& controlName) const;
    TControlDataItem* Find(const QWidget* control) const;
    TControlDataItem* FindOrAdd(QWidget* control);
    void ComputeOffsets(int& left, int& top) const;
    void NilControls();
    // Orders the items by display name (case-insensitive) and renumbers them
    // in that order; HbException "Nie znaleziono elementu o identyfikatorze: %d"
    // when an item went missing meanwhile.
    void Sort();

private:
    THbPanel* FOwner;
};

using TControlIsAutoSize = std::function<void(THbPanel* sender, QWidget* control, bool& AAutoSize)>;

class THbPanel : public QWidget {
public:
    explicit THbPanel(QWidget* parent = nullptr);
    ~THbPanel() override;

    bool Active() const { return FActive; }
    void SetActive(bool v);
    bool IsActive() const { return FActive; }
    TControlDataItems& ControlsData() { return FControlsData; }
    int BaseWidth() const { return FBaseWidth; }
    int BaseHeight() const { return FBaseHeight; }
    // Engaged while the panel places its children itself.
    THbLockCounter& ControlsCanChange() { return *FControlsCanChange; }
    TControlIsAutoSize OnControlIsAutoSize;

    // Records the layout of the current children at the current size.
    virtual void ReadControlsData();
    // Records a child's current bounds as its base; ERangeError
    // "Nie znaleziono kontrolki o nazwie: %s" when it has no item.
    void ChangeControlData(QWidget* control);
    // Moves a child here from another panel, keeping its settings.
    void MoveControlFrom(QWidget* control, THbPanel* source = nullptr);
    void SetFontTag(const QFont& font, int tag);
    // Focuses the panel, then the first control in its tab order that takes
    // the focus.
    void SetFocus();

protected:
    // The control's own "AutoSize" property (false without one), then the
    // process-wide auto-size group, then DoControlIsAutoSize.
    virtual bool IsControlAutoSize(QWidget* control);
    virtual void ControlDataAdded(QWidget* control, TControlDataItem* item);
    virtual void DoControlIsAutoSize(QWidget* control, bool& AAutoSize);
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend class TControlDataItems;
    void ReadAt(int width, int height);
    void Realign(bool resize);
    void FontChanged();
    bool FActive = true;
    int FBaseHeight = 0;
    int FBaseWidth = 0;
    std::unique_ptr<THbLockCounter> FControlsCanChange;
    std::unique_ptr<THbLockCounter> FControlsCanRead;
    std::unique_ptr<THbLockCounter> FParentFontChanging;
    bool FDirty = true;  // children changed since the last read
    bool FDestroying = false;
    TControlDataItems FControlsData;
};

// The process-wide auto-size group: members are asked in insertion order,
// each getting the flag the previous one left.
class THbPanelControlAutoSizeInfoGroup : public THbGroupBase<IPtr<IHbControlAutoSizeInfo>>,
                                         public virtual IHbControlAutoSizeInfoGroup {
    HB_CLASS(THbPanelControlAutoSizeInfoGroup, TInterfacedObject)
public:
    THbPanelControlAutoSizeInfoGroup() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const IPtr<IHbControlAutoSizeInfo>& item) override { THbGroupBase::Add(item); }
    void IsAutoSize(QWidget* control, bool& AAutoSize) override;

    // Made on first use; nil after ReleaseInstance until asked again.
    static IPtr<IHbControlAutoSizeInfoGroup> Instance();
    static void ReleaseInstance();
};

// Registers a factory for IHbControlAutoSizeInfoGroup that hands out the
// process-wide group.
class THbPanelFactoriesPreparator : public THbFactoriesPreparator {
    HB_CLASS(THbPanelFactoriesPreparator, THbFactoriesPreparator)
public:
    void Prepare() override;
};

// Program start and end: prepares the factory; unprepares it and releases the
// group.
void RegisterHbPanelTypes();
void UnregisterHbPanelTypes();
