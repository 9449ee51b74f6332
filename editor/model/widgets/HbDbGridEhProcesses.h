#pragma once
// For the data grids of the editor's windows (the processes that select all
// rows, clear the selection and delete the selected rows are the grid
// framework's, HbEhLibProcess): the copy of the
// selection (or the whole grid) to the clipboard in several formats at once
// as one clipboard content; and the actions "Kopiuj" and "Wklej" (the paste
// goes through the CSV parser with a tab separator).
//
// Numeric cells export their raw value unless the column says otherwise
// (DataExportKind of the framework's grid column).
//
// Ownership: processes and the copier point at their grid without owning it
// (the pointer clears itself when the grid goes); actions own their options
// and their paste process.

#include "editor/model/HbCSVParser.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/grid/HbEhLibProcess.h"

#include <QPointer>

class QMimeData;

// ---------------------------------------------------------------- export

enum TDbGridEhCopyToClipboardFormat { ccfAnsiText, ccfUnicodeText, ccfCSV, ccfRTF, ccfVCLDBIF };
using TDbGridEhCopyToClipboardFormats = TSet<TDbGridEhCopyToClipboardFormat>;
enum TDBGridEhExportRange { gerNone, gerAll, gerSelection };

// The clipboard names of the formats.
inline const QString HbClipboardFormatAnsiText = QStringLiteral("text/plain;charset=windows-1250");
inline const QString HbClipboardFormatUnicodeText = QStringLiteral("text/plain");
inline const QString HbClipboardFormatCsv = QStringLiteral("Csv");
inline const QString HbClipboardFormatRtf = QStringLiteral("Rich Text Format");
// The grid's own form (docs/formats/grid-export.md, "Internal format").
inline const QString HbClipboardFormatGrid = QStringLiteral("application/x-hbdbgrideh");

// The text of a data cell as the export writers put it: the field's plain
// value for raw data (and for a numeric field by default), else its display
// text.
QString GridExportCellText(TColumnEh* column);

// Writes the grid's rows (all, or the selected ones in data-set order; the
// current one when none is selected) in a format: tab-separated lines (ANSI
// is Windows-1250, Unicode UTF-8), CSV (";" separated, quoted where needed)
// or RTF (a table). With titles, a title line comes first. The data set's
// position is restored afterwards.
QByteArray GridExport(TDBGridEh* grid, TDbGridEhCopyToClipboardFormat format, TDBGridEhExportRange range, bool titles);

class TDbGridEhCopyToClipboardOptions {
public:
    bool DataOnly = true;
    TDbGridEhCopyToClipboardFormats Format{ccfAnsiText, ccfUnicodeText};
    TDBGridEhExportRange ExportRange = gerSelection;
    bool SaveAndRestorePos = true;
};

class TDbGridEhCopyToClipboard {
public:
    explicit TDbGridEhCopyToClipboard(TDBGridEh* grid = nullptr) : FGrid(grid) {}
    TDBGridEh* Grid() const { return FGrid; }
    void SetGrid(TDBGridEh* grid) { FGrid = grid; }
    TDbGridEhCopyToClipboardOptions& Options() { return FOptions; }
    // The formats chosen, each under its clipboard name, as one content.
    QMimeData* CreateMimeData();
    // Puts that content on the application's clipboard.
    void Execute();

private:
    QPointer<TDBGridEh> FGrid;
    TDbGridEhCopyToClipboardOptions FOptions;
};

// "Kopiuj": copies the grid's selection with the action's options.
class THbDBGridEhCopyToClipboardAction : public THbCustomDBGridEhAction {
    Q_OBJECT
public:
    explicit THbDBGridEhCopyToClipboardAction(QObject* parent = nullptr);
    TDbGridEhCopyToClipboardOptions& Options() { return FOptions; }
    // Enabled with a grid whose data set is open and holds rows.
    bool Update() override;

protected:
    bool ExecuteDefault() override;

private:
    TDbGridEhCopyToClipboardOptions FOptions;
};

// The paste: the clipboard's text through the CSV parser (tab separated,
// the first line names the fields) appended to the data set.
class THbPasteToDataSetProcess : public THbCustomProcess {
    HB_CLASS(THbPasteToDataSetProcess, THbCustomProcess)
public:
    THbPasteToDataSetProcess();
    ~THbPasteToDataSetProcess() override;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* v) { FDataSet = v; }
    THbCSVParser* Parser() const { return FParser; }
    THbCSVToDataSet* Loader() const { return FLoader; }
    bool Available() override { return FDataSet && FDataSet->Active(); }
    void Execute() override;
    // The same with a given text in place of the clipboard's.
    void PasteText(const QString& text);

private:
    TDataSet* FDataSet = nullptr;  // not owned
    THbCSVParser* FParser;
    THbCSVToDataSet* FLoader;
};

// "Wklej": pastes into the data set of its grid.
class THbPasteToDataSetAction : public THbCustomDBGridEhAction {
    Q_OBJECT
public:
    explicit THbPasteToDataSetAction(QObject* parent = nullptr);
    ~THbPasteToDataSetAction() override;
    THbPasteToDataSetProcess* Process() const { return FProcess.get(); }
    bool Update() override;

protected:
    bool ExecuteDefault() override;

private:
    IPtr<THbPasteToDataSetProcess> FProcess;
};

void RegisterHbDbGridEhProcessesTypes();
