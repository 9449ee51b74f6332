#pragma once
// Ready-made commands of the data grid: export of its rows to a file, the
// column dialog, deletion of the selected rows and selection of all rows
// or none. The notepad window puts the export and columns actions on its
// toolbar; the editor's data editor offers the selection actions.
//
// Ownership: the export action owns its options and its runner (made on
// first use); a process action owns its process. Grid references clear
// themselves when the grid is freed.

#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/grid/HbEhLibProcess.h"

#include <memory>

inline const QString HbDBGridEhExportDefaultTitle = QStringLiteral("Eksportuj tabelę do pliku...");
inline const QString HbDBGridEhExportDefaultInitDir = QStringLiteral("%PERSONAL_FOLDER%");
// The text that replaces a file-creation error of an export.
inline const QString HbDBGridEhExportCreateError = QStringLiteral(
    "Wystąpił błąd podczas tworzenia pliku eksportu. Sprawdź czy plik nie jest używany przez inną aplikację.");

class THbDBGridEhExportOptions : public TPersistent {
    HB_CLASS(THbDBGridEhExportOptions, TPersistent)
public:
    THbDBGridEhExportOptions() = default;
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    bool TitleStored() const { return FTitle != HbDBGridEhExportDefaultTitle; }
    bool SelectedOnly() const { return FSelectedOnly; }
    void SetSelectedOnly(bool v) { FSelectedOnly = v; }
    THbDBGridExportFormats ExportFormats() const { return FExportFormats; }
    void SetExportFormats(THbDBGridExportFormats v) { FExportFormats = v; }
    const QString& InitDir() const { return FInitDir; }
    void SetInitDir(const QString& v) { FInitDir = v; }
    bool InitDirStored() const { return FInitDir.compare(HbDBGridEhExportDefaultInitDir, Qt::CaseInsensitive) != 0; }
    void Assign(const TPersistent* source) override;

private:
    QString FTitle = HbDBGridEhExportDefaultTitle;
    bool FSelectedOnly = false;
    THbDBGridExportFormats FExportFormats = HbDBGridExportFormatsAll();
    QString FInitDir = HbDBGridEhExportDefaultInitDir;
};

// "Eksportuj": asks for a file and writes the grid's rows (the selection
// when the grid has one, or when the options ask for selected rows only).
class THbDBGridEhExportAction : public THbCustomDBGridEhAction {
    Q_OBJECT
public:
    explicit THbDBGridEhExportAction(QObject* parent = nullptr);
    THbDBGridEhExportAction(QObject* parent, TDBGridEh* grid, TActionList* actionList);
    ~THbDBGridEhExportAction() override;
    THbDBGridEhExportOptions& Options() { return FOptions; }
    void SetOptions(const THbDBGridEhExportOptions& v) { FOptions.Assign(&v); }
    // The runner, made on first use.
    THbDBGridExport* Export();
    bool Update() override;

protected:
    // A file that cannot be created raises HbException with
    // HbDBGridEhExportCreateError; other errors pass unchanged.
    bool ExecuteDefault() override;

private:
    void Init();
    THbDBGridEhExportOptions FOptions;
    std::unique_ptr<THbDBGridExport> FExport;
};

// The process action for a grid process T: the action owns its process,
// which follows the action's grid.
template <class T>
class THbDbGridEhProcessGenericAction : public THbCustomDBGridEhAction {
public:
    explicit THbDbGridEhProcessGenericAction(QObject* parent = nullptr)
        : THbCustomDBGridEhAction(parent), FProcess(new T)
    {
        SetDisableIfNoHandler(false);
    }
    // The new process gets the grid.
    THbDbGridEhProcessGenericAction(QObject* parent, TDBGridEh* grid)
        : THbCustomDBGridEhAction(parent, grid, nullptr), FProcess(new T)
    {
        SetDisableIfNoHandler(false);
        FProcess->SetGrid(grid);
    }
    T* Process() const { return FProcess.get(); }
    // Writing copies the process.
    void SetProcess(const T* process)
    {
        if (process && process != FProcess.get())
            FProcess->Assign(process);
    }
    // Takes the process over.
    void SetProcessRef(T* process)
    {
        if (process && process != FProcess.get()) {
            FProcess = IPtr<T>(process);
            FProcess->SetGrid(Grid());
        }
    }
    void SetGrid(TDBGridEh* grid) override
    {
        THbCustomDBGridEhAction::SetGrid(grid);
        FProcess->SetGrid(grid);
    }
    bool Update() override
    {
        FProcess->SetGrid(Grid());
        const bool handled = THbCustomDBGridEhAction::Update();
        if (!handled)
            SetEnabled(Allowed() && FProcess->Available());
        return handled;
    }

protected:
    bool ExecuteDefault() override
    {
        FProcess->SetGrid(Grid());
        FProcess->Execute();
        return true;
    }
    void SetTexts(const QString& caption, const QString& hint)
    {
        setText(caption);
        setToolTip(hint);
        setStatusTip(hint);
    }

private:
    IPtr<T> FProcess;
};

// "Kolumny...": the column dialog of the grid.
class THbDbGridEhColumnsDefineAction : public THbDbGridEhProcessGenericAction<THbDbGridEhColumnsDefineProcess> {
    Q_OBJECT
public:
    explicit THbDbGridEhColumnsDefineAction(QObject* parent = nullptr, TDBGridEh* grid = nullptr);
};

// "Usuń zaznaczone wiersze".
class THbDbGridEhDeleteSelectedRowsAction : public THbDbGridEhProcessGenericAction<THbDbGridEhDeleteSelectedRows> {
    Q_OBJECT
public:
    explicit THbDbGridEhDeleteSelectedRowsAction(QObject* parent = nullptr, TDBGridEh* grid = nullptr);
};

// "Zaznacz wszystkie".
class THbDbGridEhRowsSelectAllAction : public THbDbGridEhProcessGenericAction<THbDbGridEhRowsSelectAll> {
    Q_OBJECT
public:
    explicit THbDbGridEhRowsSelectAllAction(QObject* parent = nullptr, TDBGridEh* grid = nullptr);
};

// "Odznacz wszystkie".
class THbDbGridEhRowsSelectNoneAction : public THbDbGridEhProcessGenericAction<THbDbGridEhRowsSelectNone> {
    Q_OBJECT
public:
    explicit THbDbGridEhRowsSelectNoneAction(QObject* parent = nullptr, TDBGridEh* grid = nullptr);
};
