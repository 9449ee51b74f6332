#pragma once
// The data-export description of a template: mappers list, per sheet, the
// report controls whose values make its columns; groups list the mappers
// of one export configuration. Both are non-visual components of the
// template (docs/formats/report-template.md), kept, edited by scripts and
// saved; this program exports nothing from them.
//
// Ownership: a mapper owns its columns and its font, a group its entries;
// the template owns both components. A column points at a view of the
// template and a group entry at a mapper of it; the template tells the
// components before either goes, and the reference is cleared.

#include "framework/HbDataTable.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtti/Classes.h"
#include "printprog/reports/components/HbFrxDataExport.Intf.h"

#include <memory>

// The styles of a column's text (bits as the views' font styles).
enum TExportFontStyle { xfsBold, xfsItalic, xfsUnderline, xfsStrikeOut };
using TExportFontStyles = TSet<TExportFontStyle>;

enum TExportColumnOption { ecoStartNewRow, ecoUnassignedCopyPrev };
using TExportColumnOptions = TSet<TExportColumnOption>;

// Objects scripts may hold: a life token tells them when the object is gone.
class TfrxExportScriptable {
public:
    const std::shared_ptr<const void>& Life() const { return FLife; }

private:
    std::shared_ptr<const void> FLife = std::make_shared<int>(0);
};

class TExportColumnItem : public TCollectionItem, public TfrxExportScriptable {
    HB_CLASS(TExportColumnItem, TCollectionItem)
public:
    TfrxView* Control() const { return FControl; }
    void SetControl(TfrxView* AControl);
    QString ControlName() const { return FControl ? FControl->Name : QString(); }
    // The control's name read from a template, until the template resolves it.
    QString PendingControlName;

    TTableDataType DataType = tdtString;
    int Width = -1;
    bool UseControlStyle = true;
    TExportFontStyles TextAttributes;
    TColor TextColor = clNone;
    TColor BackgroundColor = clNone;
    QString DataFormat;
    QString ColumnTitle;
    QString SourceFormat;
    bool StartNewRow = false;
    bool UnassignedCopyPrev = false;

    void Assign(const TPersistent* ASource) override;

private:
    TfrxView* FControl = nullptr;
};

class TExportColumnCollection : public TOwnedCollection, public TfrxExportScriptable {
    HB_CLASS(TExportColumnCollection, TOwnedCollection)
public:
    explicit TExportColumnCollection(TPersistent* AOwner = nullptr)
        : TOwnedCollection(AOwner, TExportColumnItem::StaticClass())
    {
    }
    TExportColumnItem* Items(int AIndex) const { return static_cast<TExportColumnItem*>(GetItem(AIndex)); }
    TExportColumnItem* AddColumn() { return static_cast<TExportColumnItem*>(Add()); }
    TExportColumnItem* New(TfrxView* AControl, const QString& ATitle, TTableDataType ADataType,
                           TExportColumnOptions AOptions = {});
    // Deletes every column of the control, from the last; the number deleted.
    int RemoveByControl(TfrxView* AControl);
};

// The font of a mapper's sheet (Arial 10 for a new mapper).
class TfrxExportFont : public TPersistent, public TfrxExportScriptable {
    HB_CLASS(TfrxExportFont, TPersistent)
public:
    QString Name = QStringLiteral("Arial");
    int Size = 10;
    TExportFontStyles Style;
    TColor Color = clBlack;
    void Assign(const TPersistent* ASource) override;
};

class TfrxDataExportMapper : public TfrxDialogComponent {
    HB_CLASS(TfrxDataExportMapper, TfrxDialogComponent)
public:
    TfrxDataExportMapper();
    ~TfrxDataExportMapper() override;
    QString ComponentClassName() const override { return QStringLiteral("TfrxDataExportMapper"); }

    QString SheetName;
    TExportColumnCollection& Columns() { return *FColumns; }
    const TExportColumnCollection& Columns() const { return *FColumns; }
    TfrxExportFont& Font() { return *FFont; }
    const TfrxExportFont& Font() const { return *FFont; }
    TExportColumnCollection* ColumnsPtr() const { return FColumns.get(); }
    TfrxExportFont* FontPtr() const { return FFont.get(); }

    // The first column whose control is that one or whose control's name is
    // that one's (ignoring case); nullptr when none.
    TExportColumnItem* FindColumnByControl(TfrxView* AControl) const;

    void WriteData(TfrxStoreNode& node) const override;
    void ReadData(const TfrxStoreNode& node) override;
    void Loaded(TfrxReportTemplate& report) override;
    void ViewRemoved(TfrxView* view) override;

private:
    std::unique_ptr<TExportColumnCollection> FColumns;
    std::unique_ptr<TfrxExportFont> FFont;
};

class TExportGroupItem : public TCollectionItem, public TfrxExportScriptable {
    HB_CLASS(TExportGroupItem, TCollectionItem)
public:
    bool Active = true;
    TfrxDataExportMapper* Mapper() const { return FMapper; }
    void SetMapper(TfrxDataExportMapper* AMapper) { FMapper = AMapper; }
    QString SheetName;
    QString PendingMapperName;
    void Assign(const TPersistent* ASource) override;

private:
    TfrxDataExportMapper* FMapper = nullptr;
};

class TExportGroupCollection : public TOwnedCollection, public TfrxExportScriptable {
    HB_CLASS(TExportGroupCollection, TOwnedCollection)
public:
    explicit TExportGroupCollection(TPersistent* AOwner = nullptr)
        : TOwnedCollection(AOwner, TExportGroupItem::StaticClass())
    {
    }
    TExportGroupItem* Items(int AIndex) const { return static_cast<TExportGroupItem*>(GetItem(AIndex)); }
    TExportGroupItem* AddEntry() { return static_cast<TExportGroupItem*>(Add()); }
    int CountActive() const;
};

class TfrxDataExportGroup : public TfrxDialogComponent {
    HB_CLASS(TfrxDataExportGroup, TfrxDialogComponent)
public:
    TfrxDataExportGroup();
    ~TfrxDataExportGroup() override;
    QString ComponentClassName() const override { return QStringLiteral("TfrxDataExportGroup"); }

    bool Active = true;
    QString ConfigName;
    TExportGroupCollection& ExportGroups() { return *FExportGroups; }
    const TExportGroupCollection& ExportGroups() const { return *FExportGroups; }
    TExportGroupCollection* ExportGroupsPtr() const { return FExportGroups.get(); }

    // ConfigName, or the component's name when it is empty.
    QString ConfigDisplayName() const;
    QString GetSheetNameForMapper(const TfrxDataExportMapper* AMapper) const;
    // The mappers of the active entries in order (nullptr for an entry without one).
    QList<TfrxDataExportMapper*> MappersActive() const;
    // No exporter exists in this program.
    IPtr<IHbFrxDataExportToTable> CreateExporter() const { return nullptr; }

    void WriteData(TfrxStoreNode& node) const override;
    void ReadData(const TfrxStoreNode& node) override;
    void Loaded(TfrxReportTemplate& report) override;
    void ComponentRemoved(TfrxDialogComponent* component) override;

private:
    std::unique_ptr<TExportGroupCollection> FExportGroups;
};

// Script property access by name through the class's published properties:
// integers, enumerations and 64-bit values read as integers, floats as
// floats, texts as texts, objects as object values of the script, variants
// as they are; anything else and unknown names read as Null. Writing:
// enumerations from the integer, objects from the value, the rest from the
// value; an exception while setting becomes "Błąd ustawiania właściwości
// \"%s\": %s"; an unknown name is ignored. Control and Mapper are script
// values by name.
Variant frxDataExportGetProp(TfrxScript& script, TObject* AObject, const QString& APropName);
void frxDataExportSetProp(TfrxScript& script, TObject* AObject, const QString& APropName, const Variant& AValue);

// The published properties of the classes, and the component classes templates may hold.
void RegisterHbFrxDataExport();
void UnregisterHbFrxDataExport();
