#pragma once
// Interfaces of the document editors' windowed helpers: one keyboard-layout
// state per editor, the preparation of its edit controls, menus a form adds
// to a popup menu it does not own, and error balloons over controls.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/HbWideStrings.Intf.h"
#include "framework/ui/HbVclTypes.h"
#include <QColor>
#include <QFont>
#include <QList>
#include <functional>

class QAbstractItemModel;
class QAction;
class QWidget;
class TDataSet;
class TDataSource;

// The kinds of cell styles of the editor grids and tables.
enum TDataKind {
    dkWagonData, dkWagonDataReadOnly, dkWagonDataError, dkWagonDataReadOnlyError, dkTableContent,
    dkTableContentReadOnly, dkTableContentError, dkTableSummary, dkTableWagonyContent, dkTableWagonyContentOdd,
    dkUTINumber, dkUTINumberError
};
using TDocumentViewElements = QList<TDocumentViewElement>;

// The look of one kind of cell: its font and colours.
struct TDocumentCellStyle {
    QFont Font;
    QColor Color;      // background; invalid: the control's own
    QColor TextColor;  // invalid: the control's own
};

struct IDocumentsViewSettings : virtual IInterface {
    HB_INTERFACE(IDocumentsViewSettings, "{D1177762-0F6A-49C7-9300-CC4B0E3E2FFC}")
    // Name, size and style of the kind.
    virtual void PrepareFont(QFont& AFont, TDataKind ADataKind) = 0;
    // The same, and the kind's text colour where it gives one.
    virtual void PrepareFont(vcl::TFont& AFont, TDataKind ADataKind) = 0;
    virtual void PrepareStyle(TDocumentCellStyle& AStyle, TDataKind ADataKind) = 0;
};

struct ITableForm : virtual IInterface {
    HB_INTERFACE(ITableForm, "{0FE01E0D-78C0-4A84-961E-9D7F24B692F0}")
    virtual void SetContentStyle(const TDocumentCellStyle& AStyle) = 0;
};

struct IScalableControl : virtual IInterface {
    HB_INTERFACE(IScalableControl, "{63A3496C-6B10-418E-B368-9813CE775E76}")
    virtual void Scale(QWidget* AControl) = 0;
    virtual bool Scaled() = 0;
};

// A marker: the control is left out of the initial scaling.
struct IInitScaleSkip : virtual IInterface {
    HB_INTERFACE(IInitScaleSkip, "{173C1C76-6FEC-476D-A021-D7BDCDC54023}")
};

// Keeps a grid view's expanded rows and position across a change of its data.
struct IGridViewStateRestorer : virtual IInterface {
    HB_INTERFACE(IGridViewStateRestorer, "{1668A44E-F6AB-4A95-8625-CECA46286798}")
    virtual void DataSourceSetDataSet(TDataSource* ADataSource, TDataSet* ADataSet) = 0;
    virtual bool Expanded(int AIndex) = 0;
    virtual void Release() = 0;
    virtual void Restore() = 0;
    virtual void Save() = 0;
    virtual bool StateSaved() = 0;
};

enum TQDKeyboardMode {
    kmAuto,    // the editor switches the layout per field
    kmDirect,  // the user chose a layout: no switching
    kmSystem   // no translation: the system's input language applies
};

struct IQDDocumentEditKeyboard : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditKeyboard, "{8817E968-317F-4971-A256-00007D38079C}")
    virtual TQDKeyboardMode GetMode() = 0;
    virtual void SetMode(TQDKeyboardMode mode) = 0;
    // Only in kmAuto.
    virtual void ChangeKeyboardAuto(TKeyboard keyboard) = 0;
    virtual TKeyboard DefaultForeign() = 0;
    virtual IPtr<IHbEditKeyboard> EditKeyboard() = 0;
    // Called after every change of layout or mode.
    virtual void OnChangedAdd(std::function<void()> proc) = 0;
};

struct IQDDocumentEditKeyboardFactory : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditKeyboardFactory, "{3C5C61A5-1E93-4124-A94A-5E1EFC7D7C5E}")
    virtual IPtr<IQDDocumentEditKeyboard> Produce(TKeyboard defaultForeign, TQDKeyboardMode mode) = 0;
};

struct IQDEditControlsPrepareContextMenu : virtual IInterface {
    HB_INTERFACE(IQDEditControlsPrepareContextMenu, "{94B290F8-0784-4308-BEC2-416F2EB188B9}")
    // Nil for no controls.
    virtual IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls) = 0;
    // Entering a control then switches to `keyboard` while the mode is kmAuto.
    virtual IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls, TKeyboard keyboard) = 0;
};

struct IQDEditControlsPrepareContextMenuFactory : virtual IInterface {
    HB_INTERFACE(IQDEditControlsPrepareContextMenuFactory, "{276F6AA5-E279-41D1-8F59-474381A23BAC}")
    virtual IPtr<IQDEditControlsPrepareContextMenu> Produce(const IPtr<IQDDocumentEditKeyboard>& keyboard) = 0;
};

struct IParentMenuSupport : virtual IInterface {
    HB_INTERFACE(IParentMenuSupport, "{8715243C-A101-428F-ACE3-014A3F9988F6}")
    // The item's sub-items (its menu's actions) join the popup menu.
    virtual void Add(QAction* menuItem) = 0;
};

struct IToolTipManager : virtual IInterface {
    HB_INTERFACE(IToolTipManager, "{B3A5E1C2-3D4F-4E7A-9F6B-5D12C8A1B7E9}")
    // hideAfter 0: DefaultHideTime; that 0 too: until hidden.
    virtual void ShowToolTip(QWidget* control, const QString& message, int hideAfter) = 0;
    virtual void HideToolTip() = 0;
    virtual int DefaultHideTime() = 0;
    virtual void SetDefaultHideTime(int value) = 0;
};
