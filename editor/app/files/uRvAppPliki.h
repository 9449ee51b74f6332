#pragma once
// The file dialogs of the editor as persistent processes kept in the options
// repository ("\Aplikacja\Procesy\Dialog - otwórz pliki" and the others):
// the stored object carries the dialog's settings, a caller creates the
// process from its path, fills its data and executes it, then reads
// IHbProcessResult and the data holders. The dialogs themselves are the
// editor's text-mode dialogs (uRvPlikiDialog.h).
//
// Also here: the process that keeps the command line's list file up to date
// when a document is saved under a new name (switch "DZ").
//
// Ownership: a process owns its settings object (Dialog) and is reference
// counted; its data container holds the data objects.

#include "editor/app/files/uRvPlikiDialog.h"
#include "framework/HbClasses.h"
#include "framework/HbProcesses.h"

enum TRvPlikiOpcja { ofAllowMultiSelect, ofFileMustExist, ofOverwritePrompt };
using TRvPlikiOpcje = TSet<TRvPlikiOpcja>;

// The stored settings of a file or folder dialog.
class TRvAppPlikiDialog : public THbPersistent {
    HB_CLASS(TRvAppPlikiDialog, THbPersistent)
public:
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    // "Description|*.a;*.b|…"
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& v) { FFilter = v; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int v) { FFilterIndex = v; }
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& v) { FDefaultExt = v; }
    // May hold path macros ("%APPDIR%\Dane").
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& v) { FInitialDir = v; }
    TRvPlikiOpcje Options() const { return FOptions; }
    void SetOptions(TRvPlikiOpcje v) { FOptions = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FTitle;
    QString FFilter;
    int FFilterIndex = 1;
    QString FDefaultExt;
    QString FInitialDir;
    TRvPlikiOpcje FOptions;
};

// A dialog process: owns its settings.
class TRvAppPlikiDialogProces : public THbPersistentProcess {
    HB_CLASS(TRvAppPlikiDialogProces, THbPersistentProcess)
public:
    TRvAppPlikiDialogProces();
    ~TRvAppPlikiDialogProces() override;
    TRvAppPlikiDialog* Dialog() const { return FDialog; }
    void SetDialog(TRvAppPlikiDialog* v) { FDialog->Assign(v); }

protected:
    // The initial folder with its macros expanded, as a path.
    QString FolderPoczatkowy(const QString& folder) const;
    // The dialog's start from the stored settings.
    TRvPlikiDialogStan Stan(TRvPlikiDialogStan::TRodzaj rodzaj) const;
    void UstawWynik(bool ok);

private:
    TRvAppPlikiDialog* FDialog;
};

// Data: IRvAppPlikiOdczytDane, IHbProcessResult, IRvAppPlikiFolder.
class TRvAppPlikiOtworzDialog : public TRvAppPlikiDialogProces {
    HB_CLASS(TRvAppPlikiOtworzDialog, TRvAppPlikiDialogProces)
public:
    // Several files exactly when the data's option says so; the data's
    // folder, else the stored one, is where it starts. On OK the data's list
    // becomes the chosen files; a cancel leaves the data unchanged.
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// Data: IHbProcessResult, IRvAppPlikiZapisDane.
class TRvAppPlikiZapiszDialog : public TRvAppPlikiDialogProces {
    HB_CLASS(TRvAppPlikiZapiszDialog, TRvAppPlikiDialogProces)
public:
    // The data's name gives the starting folder and the proposed name
    // (without folder and extension); on OK the data takes the chosen name.
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// Data: IHbProcessResult, IRvAppPlikiZapisDane, and IRvAppPlikiFolder for
// callers that hand over a folder as such.
class TRvAppFolderWybierzDialog : public TRvAppPlikiDialogProces {
    HB_CLASS(TRvAppFolderWybierzDialog, TRvAppPlikiDialogProces)
public:
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// Data: IRvAppZmianaNazwyInfo. After a document was saved under a new name:
// when the command line named an existing list file and gave "DZ", the line
// of the old name (letter case aside) becomes the new name and the old name
// is appended; the file is written back whole (a temporary file renamed).
class TRvAppPlikiZapiszZmianeDoListyPlikow : public THbPersistentProcess {
    HB_CLASS(TRvAppPlikiZapiszZmianeDoListyPlikow, THbPersistentProcess)
public:
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// The settings and process classes, their repository kinds and the data
// holders the processes resolve.
void RegisterRvAppPliki();
