#pragma once
// Processes over a data grid: the column dialog, selecting all rows or none
// and deleting the selected rows. The notepad window and the editor's data
// editor run them through actions (HbDBGridEHActions).
//
// Ownership: a process points at its grid without owning it; the pointer
// clears itself when the grid goes (the process is then not available).

#include "framework/ui/HbControls.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/grid/HbDBGridEH.h"

#include <QPointer>

class THbDbGridEhProcess : public THbCustomControlProcess {
    HB_CLASS(THbDbGridEhProcess, THbCustomControlProcess)
public:
    explicit THbDbGridEhProcess(TDBGridEh* grid = nullptr) : FGrid(grid) {}
    TDBGridEh* Grid() const { return FGrid; }
    void SetGrid(TDBGridEh* grid) { FGrid = grid; }
    QObject* GetControl() override { return FGrid; }
    bool Available() override;
    bool HandlesTarget(QObject* target) override;

public:
    void Assign(const TPersistent* source) override;

protected:
    // The grid's data set when it is open and holds rows; nil otherwise.
    TDataSet* RowsDataSet() const;
    bool MultiSelect() const;

private:
    QPointer<TDBGridEh> FGrid;
};

// Shows the grid's column dialog.
class THbDbGridEhColumnsDefineProcess : public THbDbGridEhProcess {
    HB_CLASS(THbDbGridEhColumnsDefineProcess, THbDbGridEhProcess)
public:
    using THbDbGridEhProcess::THbDbGridEhProcess;
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int v) { FHelpContext = v; }
    // Also: the grid is the framework's and has field definitions.
    bool Available() override;
    void Execute() override;

public:
    void Assign(const TPersistent* source) override;

private:
    int FHelpContext = 0;
};

class THbDbGridEhRowsSelectAll : public THbDbGridEhProcess {
    HB_CLASS(THbDbGridEhRowsSelectAll, THbDbGridEhProcess)
public:
    using THbDbGridEhProcess::THbDbGridEhProcess;
    bool Available() override;
    void Execute() override;
};

class THbDbGridEhRowsSelectNone : public THbDbGridEhProcess {
    HB_CLASS(THbDbGridEhRowsSelectNone, THbDbGridEhProcess)
public:
    using THbDbGridEhProcess::THbDbGridEhProcess;
    bool Available() override;
    void Execute() override;
};

class THbDbGridEhDeleteSelectedRows : public THbDbGridEhProcess {
    HB_CLASS(THbDbGridEhDeleteSelectedRows, THbDbGridEhProcess)
public:
    using THbDbGridEhProcess::THbDbGridEhProcess;
    // Asked before deleting; false deletes nothing. Nil: no question.
    const IPtr<IHbBooleanResultView>& ConfirmResult() const { return FConfirmResult; }
    void SetConfirmResult(const IPtr<IHbBooleanResultView>& v) { FConfirmResult = v; }
    // With no row selected, the current row counts as selected.
    bool CurrentIfEmpty() const { return FCurrentIfEmpty; }
    void SetCurrentIfEmpty(bool v) { FCurrentIfEmpty = v; }
    bool Available() override;
    // Stops at the first failing deletion; rows deleted before stay deleted.
    void Execute() override;

public:
    void Assign(const TPersistent* source) override;

private:
    IPtr<IHbBooleanResultView> FConfirmResult;
    bool FCurrentIfEmpty = false;
};

void RegisterHbEhLibProcessTypes();
