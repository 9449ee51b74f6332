#pragma once
// The collapsible document layout every e-note editor window shares: a tree
// of captioned groups whose items (groups, section forms, splitters) run top
// to bottom, left to right, or as tabs. A group shows a caption bar with an
// expand button, its caption and its own buttons; collapsed, only the bar
// stays. A "hidden" group shows neither bar nor frame while it is expanded,
// so its inner groups carry the captions; collapsed it shows as one bar.
// A splitter item resizes the item before it (or after it, when the one
// before fills). The arrangement (the tree, expansion, sizes, tab mode and
// groups made at run time) is kept in the host's layout file, whose keys it
// extends (docs/formats/document-view-ini.md and
// docs/formats/document-layout-ini.md); a missing or unreadable file, or
// parts of it that name nothing known, leave the designed layout.
//
// Ownership: the control owns its root group; a group owns its items (Qt
// parent) and the groups and splitters it holds; content widgets put into a
// group become its children. FreeGroup frees a group with what it holds
// still in it. Pointers to items stay valid while the item lives; the
// control's lists never hold items that have gone.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QToolButton;
class QTabWidget;
class TCustomIniFile;
class TDocumentLayoutControl;

enum TDocumentLayoutDirection { ldVertical, ldHorizontal, ldTabbed };

// A bar that moves the border between its neighbours.
class TDocumentLayoutSplitter : public QFrame {
    Q_OBJECT
public:
    explicit TDocumentLayoutSplitter(const QString& AName, QWidget* AParent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QWidget* Target(int& ASign) const;
    bool FDragging = false;
    int FStart = 0;
    int FStartSize = 0;
};

class TDocumentLayoutGroup : public QFrame {
    Q_OBJECT
public:
    // AName is the group's object name, by which the ini file knows it.
    TDocumentLayoutGroup(TDocumentLayoutControl* ALayout, const QString& AName, const QString& ACaption);
    ~TDocumentLayoutGroup() override;

    TDocumentLayoutControl* Layout() const { return FLayout; }
    TDocumentLayoutGroup* ParentGroup() const;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    TDocumentLayoutDirection Direction() const { return FDirection; }
    void SetDirection(TDocumentLayoutDirection AValue);
    bool Expanded() const { return FExpanded; }
    // Reports ExpandedChanged when the state changes.
    void SetExpanded(bool AValue);
    // No bar and no frame while expanded.
    bool Hidden() const { return FHidden; }
    void SetHidden(bool AValue);
    bool Border() const { return FBorder; }
    void SetBorder(bool AValue);
    bool ShowExpandButton() const { return FShowExpandButton; }
    void SetShowExpandButton(bool AValue);
    // The bar and the frame as they stand now.
    bool CaptionShown() const;
    bool FrameShown() const;

    // Items in order; a group's item is itself.
    QList<QWidget*> Items() const { return FItems; }
    int IndexOf(QWidget* AItem) const { return FItems.indexOf(AItem); }
    TDocumentLayoutGroup* AddGroup(const QString& AName, const QString& ACaption, int AIndex = -1);
    TDocumentLayoutSplitter* AddSplitter(const QString& AName, int AIndex = -1);
    // The widget becomes a child of the group.
    void AddWidget(QWidget* AWidget, int AIndex = -1);
    // Takes the item out of its group (groups, splitters, widgets of this
    // layout) into this one at AIndex (-1: the end; clamped). A group is
    // never moved into itself or a group it holds: false.
    bool MoveItem(QWidget* AItem, int AIndex = -1);
    void RemoveItem(QWidget* AItem);

    // Buttons of the bar, after the caption; index from 0.
    QToolButton* AddButton(const QString& AHint, const QIcon& AIcon = QIcon());
    QToolButton* Button(int AIndex) const { return FButtons.value(AIndex); }
    int ButtonCount() const { return FButtons.count(); }
    QLabel* CaptionLabel() const { return FCaptionLabel; }
    QToolButton* ExpandButton() const { return FExpandButton; }
    QTabWidget* Tabs() const { return FTabs; }

    // Size along the parent's direction when the item does not fill (0: its
    // own hint). The minimum holds also while it fills.
    int ItemSize() const { return FItemSize; }
    void SetItemSize(int AValue);
    int MinimumItemSize() const { return FMinimumItemSize; }
    void SetMinimumItemSize(int AValue);
    bool Fill() const { return FFill; }
    void SetFill(bool AValue);
    // The size a collapsed group keeps: its bar.
    int CollapsedSize() const;

    // Lays the items out again after a change of what they are.
    void Relayout();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void UpdateLook();
    void PlaceItem(QWidget* AItem, int AIndex);
    TDocumentLayoutDirection ParentDirection() const;

    TDocumentLayoutControl* FLayout;
    QString FCaption;
    TDocumentLayoutDirection FDirection = ldVertical;
    bool FExpanded = true;
    bool FHidden = false;
    bool FBorder = true;
    bool FShowExpandButton = true;
    bool FFill = false;
    int FItemSize = 0;
    int FMinimumItemSize = 0;
    QList<QWidget*> FItems;
    QList<QToolButton*> FButtons;
    QWidget* FBar;
    QToolButton* FExpandButton;
    QLabel* FCaptionLabel;
    QWidget* FBody;
    QTabWidget* FTabs = nullptr;  // the body in tab mode
    friend class TDocumentLayoutControl;
};

// Size along the parent's direction of a splitter or a content widget; the
// group keeps its own (TDocumentLayoutGroup::SetItemSize).
void DocumentLayoutSetItemSize(QWidget* AItem, int ASize);
int DocumentLayoutItemSize(QWidget* AItem);
void DocumentLayoutSetItemFill(QWidget* AItem, bool AFill);
bool DocumentLayoutItemFill(QWidget* AItem);
// Whether the item shows (a tab page: its tab); kept across moves.
void DocumentLayoutSetItemVisible(QWidget* AItem, bool AVisible);
bool DocumentLayoutItemVisible(QWidget* AItem);

class TDocumentLayoutControl : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentLayoutControl(const QString& ARootName, QWidget* AParent = nullptr);
    ~TDocumentLayoutControl() override;

    TDocumentLayoutGroup* Root() const { return FRoot; }
    // The view kind the file names ("R27", "ELPCountry"); a file of another
    // kind is not read.
    QString Kind() const { return FKind; }
    void SetKind(const QString& AValue) { FKind = AValue; }
    // The group or splitter of that name (case-sensitive), else nullptr.
    TDocumentLayoutGroup* FindGroup(const QString& AName) const;
    QWidget* FindItem(const QString& AName) const;
    // Every group in tree order, the root first.
    QList<TDocumentLayoutGroup*> Groups() const;
    // A group made at run time (the ini file remembers it and makes it again).
    TDocumentLayoutGroup* CreateGroup(const QString& AName, const QString& ACaption, TDocumentLayoutGroup* AParent,
                                      int AIndex = -1);
    // Frees the group; the items still in it go with it.
    void FreeGroup(TDocumentLayoutGroup* AGroup);
    bool CreatedAtRunTime(const TDocumentLayoutGroup* AGroup) const;

    // The arrangement into / from an ini file. Save raises what the ini
    // file raises; Restore answers false and changes nothing for a missing
    // or unreadable file.
    void SaveToFile(const QString& AFileName);
    bool RestoreFromFile(const QString& AFileName);
    void SaveToIni(TCustomIniFile& AIni);
    void RestoreFromIni(const TCustomIniFile& AIni);

    // The frame colour of every group's frame and the colour of the groups'
    // fields (invalid: the look's own); groups made later take them too.
    void SetGroupColors(const QColor& AFrame, const QColor& AGroup);
    QColor GroupFrameColor() const { return FGroupFrameColor; }
    QColor GroupColor() const { return FGroupColor; }

    // Values a view keeps in the same file, section "Properties".
    std::function<void(TCustomIniFile&)> OnSaveProperties;
    std::function<void(const TCustomIniFile&)> OnRestoreProperties;

signals:
    void CaptionClicked(TDocumentLayoutGroup* AGroup);
    void ButtonClicked(TDocumentLayoutGroup* AGroup, int AIndex);
    // The group's own expand button was pressed (the state has changed).
    void ExpandButtonClicked(TDocumentLayoutGroup* AGroup);
    void ExpandedChanged(TDocumentLayoutGroup* AGroup);
    void Restored();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

signals:
    void Resized();

private:
    void Register(QWidget* AItem);
    void Unregister(QWidget* AItem);
    TDocumentLayoutGroup* FRoot;
    QString FKind;
    QList<QPointer<QWidget>> FNamed;
    QList<QPointer<TDocumentLayoutGroup>> FCreated;
    QColor FGroupFrameColor;
    QColor FGroupColor;
    friend class TDocumentLayoutGroup;
};

// The look-and-feel's expand glyph, for a group's own button.
QIcon DocumentLayoutExpandGlyph();
