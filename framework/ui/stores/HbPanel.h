#pragma once
// A panel that remembers where each child sat at its base size and, on every
// later resize, places and sizes the children proportionally, with per-child
// rules for anchoring, moving and resizing.
//
// Ownership: the panel owns its ControlsData items; an item watches its child
// widget (QPointer) and never owns it.

#include "platform/rtti/Classes.h"
#include <QPointer>
#include <QWidget>
#include <functional>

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
    TControlIsAutoSize OnControlIsAutoSize;

    // Records the layout of the current children at the current size.
    virtual void ReadControlsData();
    // Records a child's current bounds as its base; ERangeError
    // "Nie znaleziono kontrolki o nazwie: %s" when it has no item.
    void ChangeControlData(QWidget* control);
    // Moves a child here from another panel, keeping its settings.
    void MoveControlFrom(QWidget* control, THbPanel* source = nullptr);
    void SetFontTag(const QFont& font, int tag);

protected:
    virtual bool IsControlAutoSize(QWidget* control);
    virtual void ControlDataAdded(QWidget* control, TControlDataItem* item);
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend class TControlDataItems;
    void ReadAt(int width, int height);
    void Realign(bool resize);
    bool FActive = true;
    int FBaseHeight = 0;
    int FBaseWidth = 0;
    int FReadLock = 0;
    int FChangeLock = 0;
    bool FDirty = true;  // children changed since the last read
    bool FDestroying = false;
    TControlDataItems FControlsData;
};
