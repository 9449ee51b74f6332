#pragma once
// The notepad window: a grid over the notepad's data with a tool bar that
// follows the data state, serving as a modal chooser and as a browser (and,
// when allowed, an editor) of the dictionary.
//
// Ownership: the window is owned by Qt (a chooser by nobody until its
// notepad releases it; a browser deletes itself when closed); it only
// references its notepad and data interface. Its controls are its children.

#include "framework/HbProcesses.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/ZmForm.h"
#include "framework/ui/stores/HbFormStore.h"
#include <QAction>
#include <QMenu>

class QPrinter;
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>

class TFNotatnik;

// Shows and hides the window's detail panel with the presenter's control.
// It references the window (watched through QPointer) and the details.
class THbNotepadDetailsShowHideProcess : public THbCustomProcess {
    HB_CLASS(THbNotepadDetailsShowHideProcess, THbCustomProcess)
public:
    THbNotepadDetailsShowHideProcess() = default;
    THbNotepadDetailsShowHideProcess(TFNotatnik* form, THbNotepadDetails* details);
    THbNotepadDetails* Details() const { return FDetails; }
    TFNotatnik* NotepadForm() const;
    // Details that are active, with a presenter, and the window with its action.
    bool Available() override;
    void Execute() override;

private:
    THbNotepadDetails* FDetails = nullptr;
    QPointer<TFNotatnik> FNotepadForm;
    QPointer<QWidget> FDockControl;
};

class TFNotatnik : public TZmiennyForm {
    Q_OBJECT
public:
    explicit TFNotatnik(THbNotepad* notepad, QWidget* parent = nullptr);
    ~TFNotatnik() override;

    THbNotepad* Notepad() const { return FNotepad; }
    const IPtr<IHbNotepadData>& Data() const { return FData; }
    // Binds the grid's data source to the interface's data set.
    void SetData(const IPtr<IHbNotepadData>& value);
    const QString& InitActiveFieldName() const { return FInitActiveFieldName; }
    void SetInitActiveFieldName(const QString& v) { FInitActiveFieldName = v; }
    THbNotepadStatesInit InitState = sBrowse;

    // Opens and positions the data, then shows the work page.
    void PrepareData();
    // Sets the data state and the tool bar that goes with it.
    void SetState(THbNotepadDataState value);
    THbNotepadDataState State() const;
    // Availability of every command, as the action list's update.
    void UpdateActions();

    // Row colours of the six given colours (factor 3) in place of the grid style's.
    void SetColors(TColor normalBack, TColor selectedBack, TColor currentBack, TColor normalFont, TColor selectedFont,
                   TColor currentFont);
    TRowColor* RowColors() const;

    THbDBGridEh* DBG() const { return FGrid; }
    TDataSource* dsDane() const { return FDataSource; }
    QStackedWidget* nPages() const { return FPages; }
    QStackedWidget* nWaitWork() const { return FWaitWork; }
    QCheckBox* CBAddFilter() const { return FAddFilter; }
    QWidget* pFiltr() const { return FFilterPanel; }
    QWidget* pnlDetails() const { return FDetailsPanel; }
    // The details action's process; its availability shows the action.
    void SetDetailsProcess(const IPtr<IHbProcess>& process);
    void RunDetails();
    // Looks for the text in every column, from the first record; the text
    // the search looked for last.
    void InplaceSearch(const QString& text);
    const QString& SearchedText() const { return FSearchedText; }
    // Docks a filter control into the filter panel (owned by it).
    void DockFilterControl(QWidget* control);

    // The window's placement and the grid's layout ("<section>_DBG"); it
    // keeps nothing until StoreInto gives it a host and a section.
    THbFormStore* FormStore() const { return FFormStore.get(); }
    void StoreInto(THbCustomStoreHost* host, const QString& section);
    // The popup of the window: export, print, details, close.
    QMenu* PopupMenu() const { return FPopupMenu; }
    // The grid's column dialog as a command of the window, placed in the
    // popup where the details item stands (before it); the grid's layout store then
    // adds stored columns that are missing and drops those not stored.
    QAction* AddColumnsDefineAction();
    QAction* ColumnsDefineAction() const { return FColumnsDefine; }
    // The background of the selected column's title.
    TColor ColorSelFixedBack() const { return FColorSelFixedBack; }
    void SetColorSelFixedBack(TColor value);

    QAction *APrint, *AExport, *AClose, *aDataAdd, *aDataEdit, *aDataDelete, *aWybierz, *aEditCommit, *aEditCancel,
        *aDetails;

    // The commands.
    void DataAdd();
    void DataEdit();
    void DataDelete();
    void EditCommit();
    void EditCancel();
    void Wybierz();
    void Print();
    // The grid's rows as the printed list: the caption, the column titles
    // and every record's display texts, in "Arial".
    void PrintGrid(QPrinter* printer);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGridColumns();
    QAction* MakeAction(const char* caption, const char* hint, void (TFNotatnik::*command)());
    // The buttons get buttonNames in the order of the actions.
    QToolBar* MakeBar(const char* name, const QList<QAction*>& actions, const QList<const char*>& buttonNames);
    void Guarded(const std::function<void()>& command);
    bool HasData() const;

    THbNotepad* FNotepad;
    IPtr<IHbNotepadData> FData;
    QString FInitActiveFieldName;
    bool FFirstActivate = true;
    bool FDblClickSelect = false;
    QStackedWidget* FWaitWork;
    QStackedWidget* FPages;
    QCheckBox* FAddFilter;
    QWidget* FFilterPanel;
    QWidget* FDetailsPanel;
    THbDBGridEh* FGrid;
    TDataSource* FDataSource;
    QTimer* FUpdateTimer;
    IPtr<IHbProcess> FDetailsProcess;
    QString FSearchedText;
    std::unique_ptr<THbFormStore> FFormStore;
    QMenu* FPopupMenu;
    QAction* FDetailsSeparator;
    QAction* FColumnsDefine = nullptr;
    TColor FColorSelFixedBack;
};
