#pragma once
// The document form window: the form view with its file, the moves between
// the workbook's documents (a new one past the end), deleting and clearing,
// copying into the following documents, table-line inserts and deletes, the
// save question on close, the repository processes run on the window, and
// the field-access routines of the form types (read a field, write texts,
// blank fields, read a field as a number).
//
// Ownership: as TOkno; the window registers with the open-documents
// registry while it lives.

#include "editor/app/R5.h"
#include "editor/app/forms/uListDbfN.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/processes/fields/uRvDocProcesyWidok.h"

inline constexpr int vkListN = 129;
inline constexpr uint32_t cmGenerujSAD = 174;

class TSADDial;


class TListN : public TListDbfN, public virtual IRvDocFormularzOpcjeWidoku {
public:
    // In the desktop's extent; titled "<kind name> <window number>".
    TListN(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook);
    TListN(const tv::TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook);
    void Done() override;
    bool IsKindOf(int kind) const override { return kind == vkListN || TListDbfN::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    // A quitting program asks to save (Yes or No).
    bool Valid(uint32_t command) override;
    void StoreDocument() override;
    void LoadDocument() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    // The kind's form options read again: the frozen rows and the band's
    // still part take the stored values (the band's groups and width shape
    // the controls and stay as the window was built); redrawn when asked.
    void RefreshViewOptions(bool ARedraw) override;
    // Command 174 only where a SAD can be generated from.
    void GetCommands(tv::TCommandSet& commands) override;

    // Virtual operations of the document windows.
    virtual void WyczyscGrupe(int group);
    virtual int WpiszTekstEx(const QString& text, int group, int nrWGr, int width, int count, int reserved, int step,
                             int mode);
    virtual void PoWyczyszczeniu(int) {}
    virtual bool DokumentNastepny(bool clear, bool beep);
    virtual void AutoEdycja(int) { KontrolaAutomatyczna(1); }

    // Field access.
    void PobierzTekst(const TRvDokDane& document, int group, int nrWGr, QString& text) const;
    void TekstGrupy(const TRvDokDane& document, int group, int first, int last, int maxLen, QString& text) const;
    void WpiszTekst(const QString& text, int group, int nrWGr);
    void WyczyscPola(int group, int from, int to);
    void WyczyscDokument();
    void WyczyscBiezacaGrupe();
    double WartoscPola(const TRvDokDane& document, int group, int nrWGr, int flag) const;
    double WartoscPolaEx(const TRvDokDane& document, int group, int nrWGr, int flag) const;
    int64_t WartoscPolaZaokr(const TRvDokDane& document, int group, int nrWGr) const;
    int PierwszaWolnaLinia(int group);
    tv::TView* ZnajdzKontrolke(int group, int nrWGr) const;

    // Navigation and document operations.
    void DokumentPoprzedni(bool beep);
    void DokumentPierwszy();
    void DokumentOstatni();
    void IdzDo();
    void UsunDokument(bool confirm);
    void KopiujDoNastepnych(bool fieldOnly);
    void WstawLinie();
    void UsunLinie();
    // The button pressed: cmYes (saved or unchanged), cmNo (dropped) or
    // cmCancel (the window stays as it is).
    uint32_t ZapytajOZapis(bool noCancel);
    // Runs the repository's process at the path on the window; nothing when
    // the path holds no process.
    void UruchomProces(const QString& path);
    void UruchomProcesObiekt(const IPtr<IHbProcess>& process);
    // The clipboard commands: copy the document (111), paste the sections
    // of the clipboard into it (112), copy the focused field's group (113).
    void KopiujDokument();
    void WklejRubryke();
    void KopiujRubryke();

    void UndoSaveField(int, int) {}

    // SAD generation (command 174), for the international notes only: the
    // items of the workbook's documents in the dialog, then on OK a new SAD
    // window filled from the choice. No items: text 3075.
    void GenerujSADZListu();
    bool GenerujeSAD();
    // Appends the general-data items of the workbook's documents (item kind
    // 0: the goods items); the note kinds give theirs.
    virtual void PobierzDaneSAD(TSADDial& dial, int rodzaj);
    // Fills this window from the dialog; the SAD form does it.
    virtual void GenerujSAD(TSADDial&) {}
    // Runs the SAD generation dialog (tests replace it): the command that
    // ended it.
    std::function<uint32_t(TSADDial& dial)> SADDialog;

    // The R5 directions chooser; the direction chosen stays for the rest of
    // the event being handled, so one command asks once.
    void WybierzKierunek();
    // Writes part 0-4 of the direction (asking for one first when the
    // event has none) at the field with WpiszTekstEx, the group blanked
    // first with `clear`; false when no direction was chosen.
    bool WpiszKierunek(int part, int group, int nrWGr, int width, int count, int mode, bool separator, bool clear);
    const std::optional<TR5Bufor>& Kierunek() const { return FR5; }

    // Asks questions; tests replace it (flags as MessageBox).
    std::function<uint32_t(const QString& text, uint32_t flags)> Pytanie;
    // The go-to dialog: the chosen index (0-based) or -1.
    std::function<int(int current, int count)> IdzDoDialog;
    // The R5 chooser: the direction chosen or none.
    std::function<std::optional<TR5Bufor>()> R5Dialog;

protected:
    uint32_t Zapytaj(const QString& text, uint32_t flags);

private:
    void Init();
    void Beep();
    std::optional<TR5Bufor> FR5;
    IPtr<IDocumentsListProcessData> FProcessData;
};

// The number a field text stands for (thousand separators, blanks and NULs
// removed, a point before the fraction); -2 for an empty text, -1 for one
// that is no number.
double RvWartoscTekstu(const QString& text);

// A message box of 40 x 9 cells titled by the low two bits of the flags
// ("Uwaga", "Błąd", "Informacja", "Potwierdzenie"), with the buttons of
// bits 8-11 ("~D~odaj" 12, "~N~adpisz" 13, "O~K~" 10, "Anuluj" 11); bit 7
// runs it on the application. The command that ended it.
uint32_t GetAction(const QString& format, const std::vector<tv::TFormatParam>& params, uint32_t flags);

// Registers the form creator that makes a document window for every kind
// with a mask file (others keep the default list window), and the form
// options' classes.
void RegisterRvAppForms();

// The creator of document windows for the kinds with a mask, the window
// made by `make` (a layer above the list window gives its own type).
using TRvListWindowMaker = std::function<TListN*(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)>;
IPtr<IRvAppFormularzKreator> RvAppFormularzKreator(TRvListWindowMaker make);
