#pragma once
// The storage layer of form windows: the workbook file a window edits (its
// name, loading a file's documents into the window, writing them back as a
// workbook) and the hooks of the automatic processes after a document
// change, and the kind's automatic edit and automatic control trees run
// after edits (the window redraws the document when a run changed it), the
// save-as dialog with its overwrite question and the ".bak" copy of the
// previous file.
//
// Ownership: the window holds both automatic processes (copies of the
// repository's trees) by interface references and hands them its navigator
// and current-field object, which it owns and outlives them with.

#include "editor/app/AplikIntf.h"
#include "editor/app/forms/Lp2.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include <functional>

// The message of a refused ".bak" copy for the system's error number: texts
// 3230, a line break and 3231 (access denied), 3232 (a read-only disk) or
// 3233 with the number.
QString RvKopiaZapasowaBlad(int error);

class TListDbfN;

// The adapters a form window hands to the processes it runs: its file name
// and its automatic edit process. Each holds the window; the window makes
// them once, keeps a reference and detaches them when it goes, so one a
// process still holds afterwards answers an empty name and no process.
class TDocumentFileInfo : public TInterfacedObject, public virtual IDocumentFileInfo {
    HB_CLASS(TDocumentFileInfo, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentFileInfo(TListDbfN* AForm) : FForm(AForm) {}
    QString GetFileName() override;
    void Detach() { FForm = nullptr; }

private:
    TListDbfN* FForm;
};

class TDocumentElements : public TInterfacedObject, public virtual IDocumentElements {
    HB_CLASS(TDocumentElements, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentElements(TListDbfN* AForm) : FForm(AForm) {}
    IPtr<IDocumentAutoEditProcess> ProcessAutoEdit() override;
    void Detach() { FForm = nullptr; }

private:
    TListDbfN* FForm;
};

class TListDbfN : public TOkno, public virtual IRvAppOknoDokumentu, public IRvAppZapisAwaryjny {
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
    // The entry's documents through the kind's store operations or the
    // entry's loader; on failure the window keeps what it had.
    void LoadRecognized(TDocumentRecognizeInfo& entry, const QString& fileName) override;
    void ZaktualizujWyglad() override {}

    TRvDokDane* GetDokument() const { return Nawigator()->GetDokument(); }
    QString GetDocumentName() const;
    // The workbook's check of a document; an entry of a notepad window
    // without a name focuses the name line before the error passes on.
    void CheckDocument(int index);
    // Writes the workbook to the name (the window's file when empty) and
    // takes the name; a file window without either raises text 3071.
    bool Save(const QString& fileName = QString());
    // The save dialog, the overwrite question, then WriteFile alone (write
    // only) or Save: 0 when saved, 254 cancelled or failed, 255 not replaced.
    int SaveAs(bool writeOnly = false);
    // Writes the workbook as ".sht" (a ".bak" copy of the previous file
    // first when the backup setting is on and not quiet), then the kind's
    // after-save process unless noAfterSave. False when the copy could not
    // be made: the user was told and nothing was written.
    bool WriteFile(const QString& fileName, bool noAfterSave = false, bool quiet = false);
    // After a signal to end: a changed workbook is written beside its file
    // as "<name>.save", a new one under the name ANowaNazwa gives; nothing
    // else is touched (no ".bak", no after-save process, the window keeps
    // its file). The path written, "" when nothing had changed.
    QString ZapiszAwaryjnie(const std::function<QString()>& ANowaNazwa) override;
    // The loader fills the window's list and reports to the progress (nil
    // where the program shows none); on failure the list is as before.
    using TLoader = std::function<void(TAbstractDocumentsList* list, IProgress* progress)>;
    void LoadDocuments(const TLoader& loader, const QString& fileName, bool saved);
    // Asks questions and tells errors (flags as MessageBox); tests replace it.
    std::function<uint32_t(const QString& text, uint32_t flags)> Komunikat;
    // Whether saving makes the ".bak" copy (else the program's parameters).
    std::function<bool()> KopiaWlaczona;
    // The repository's process at a path, a copy (nil when none); tests
    // replace it.
    std::function<IPtr<IHbProcess>(const QString& path)> ZnajdzProces;
    bool HasFile() const { return FHasFile; }
    // The window's automatic edit process (nil when its kind has none).
    IPtr<IDocumentAutoEditProcess> ProcessAutoEdit() const { return FEdycjaAuto; }
    // The adapters over the window for the processes it runs.
    IPtr<IDocumentFileInfo> FileInfo() const { return FFileInfo; }
    IPtr<IDocumentElements> DocElements() const { return FElements; }
    // (count - 1, index) in the position indicator.
    void UpdateIndicator();
    void PutElemText(TRvDokDane& document, const QString& text, int index) override;
    // The text poured into the one field (cut at its length); the
    // characters taken, 0 for a field the layout lacks.
    int PutText(TRvDokDane& document, const QString& text, int group, int nrWGr);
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
    uint32_t Powiadom(const QString& text, uint32_t flags);
    IPtr<IHbProcess> Proces(const QString& path);
    // The ".bak" beside the file; false (the user told) when refused.
    bool KopiaZapasowa(const QString& fileName);
    QString FZapisanaNazwa;
    // The file as last read or written here (size, modification time in
    // nanoseconds): another writer since then is asked about before a save
    // replaces its work.
    struct TStanPliku {
        QString Nazwa;
        qint64 Rozmiar = -1;
        qint64 Czas = 0;
    };
    static TStanPliku StanPliku(const QString& fileName);
    TStanPliku FStanPliku;
    IPtr<IDocumentAutoEditProcess> FEdycjaAuto;
    IPtr<IHbProcess> FKontrolaAuto;
    // kept by these references; the pointers only detach them
    IPtr<IDocumentFileInfo> FFileInfo;
    IPtr<IDocumentElements> FElements;
    TDocumentFileInfo* FFileInfoObj = nullptr;
    TDocumentElements* FElementsObj = nullptr;
};
