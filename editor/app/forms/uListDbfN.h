#pragma once
// The storage layer of form windows: the workbook file a window edits (its
// name, loading a file's documents into the window, writing them back as a
// workbook) and the hooks of the automatic processes after a document
// change. This holds what the form view needs to open and save files; the
// automatic processes, the save-as dialog, the backups and the progress
// views belong to the same class and come with it later.

#include "editor/app/AplikIntf.h"
#include "editor/app/forms/Lp2.h"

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

    void PoZmianieDokumentu() override;
    virtual void KontrolaAutomatyczna(int) {}
    virtual void EdycjaAutomatyczna(int) {}
    void HandleEvent(tv::TEvent& event) override;
    QString GetTitle(int maxSize) override;

protected:
    QString FFileName;
    bool FHasFile = false;
};
