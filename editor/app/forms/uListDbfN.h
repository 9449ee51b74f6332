#pragma once
// The storage layer of form windows: the workbook file a window edits (its
// name, loading a file's documents into the window, writing them back as a
// workbook) and the hooks of the automatic processes after a document
// change, and the kind's automatic edit and automatic control trees run
// after edits (the window redraws the document when a run changed it). The
// save-as dialog, the backups and the progress views belong to the same
// class and come with it later.
//
// Ownership: the window holds both automatic processes (copies of the
// repository's trees) by interface references and hands them its navigator
// and current-field object, which it owns and outlives them with.

#include "editor/app/AplikIntf.h"
#include "editor/app/forms/Lp2.h"
#include "editor/model/uRvDocIntf.h"
#include <functional>

class TListDbfN : public TOkno, public virtual IRvAppOknoDokumentu {
public:
    TListDbfN(const tv::TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook);
    // Reference counting is off: the desktop owns the window.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    QString GetFileName() override { return FFileName; }
    // A document window shows the file's name as its title.
    void SetFileName(const QString& fileName) override;
    QString GetDocumentId() override { return DocumentId(); }
    // The file's documents replace the window's; on failure the window
    // keeps what it had.
    void LoadFile(const QString& fileName) override;
    void ZaktualizujWyglad() override {}

    TRvDokDane* GetDokument() const { return Nawigator()->GetDokument(); }
    QString GetDocumentName() const;
    void CheckDocument(int index);
    // Writes the workbook to the name (the window's file when empty);
    // false when the window has no file to write to.
    bool Save(const QString& fileName = QString());
    bool HasFile() const { return FHasFile; }
    // (count - 1, index) in the position indicator.
    void UpdateIndicator();
    void PutElemText(TRvDokDane& document, const QString& text, int index) override;
    int PutTextEx(TRvDokDane& document, const QString& text, int group, int nrWGr, int width, int count, int step,
                  TRozlozenieTekstu mode);

    ~TListDbfN() override;
    // The kind's automatic edit (with its Force flag) after an edit, a full
    // pass of both after a document change.
    void PoZmianieDokumentu() override;
    virtual void KontrolaAutomatyczna(int force);
    virtual void EdycjaAutomatyczna(int force);
    // The two trees of the window's kind from the repository (none when a
    // path holds no process).
    virtual void PrzygotujProcesyAutomatyczne();
    void HandleEvent(tv::TEvent& event) override;
    QString GetTitle(int maxSize) override;

protected:
    QString FFileName;
    bool FHasFile = false;

private:
    // Runs one automatic process on the shown document: the views' data
    // into the document first, a redraw when the run changed its buffer.
    void RunAutomatic(const std::function<void()>& run);
    IPtr<IDocumentAutoEditProcess> FEdycjaAuto;
    IPtr<IHbProcess> FKontrolaAuto;
};
