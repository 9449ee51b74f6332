#pragma once
// The notepad commands of a document form window: 160 chooses an entry of
// the notepad that belongs to the focused field and writes it into the
// current document, 161 writes that notepad's active entry without asking,
// 177 chooses a whole-document template of the form's kind and writes it
// over the current document (then the kind's macros run).
//
// Ownership: as TListN. The choosers are hooks the window calls and does
// not own; tests replace them.

#include "editor/app/forms/uListN.h"

#include <functional>

inline const QString RV_SZABLONY_WPIS_PATH = QStringLiteral("\\Aplikacja\\Szablony\\Wpis\\%1\\%2");
inline const QString RV_DOKUMENTY_MAKRA_PROCES = QStringLiteral("\\Aplikacja\\Dokumenty\\Makra\\Proces");

inline constexpr uint32_t cmWyborZNotatnika = 160;
inline constexpr uint32_t cmAktywnaPozycjaNotatnika = 161;
inline constexpr uint32_t cmWzorDokumentu = 177;

class TListNotN : public TListN, public virtual IRvAppOknoNotatnikow {
public:
    using TListN::TListN;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    // The kind's active template; with `choose` and saved templates, the
    // template list (" < Brak > " first, writing nothing).
    void NowyDokumentWzor(bool choose) override;
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;

    // Virtual operations after those of the document window.
    virtual void OdswiezStrukturyWydruku() {}
    // The entry id written, 0 when nothing was.
    virtual int SelectTemplate(bool useActive);

    int ChooseNotepadEntry(bool useActive, const QString& notepadId);
    // The entry chosen in the notepad's window on the page remembered for
    // this notepad and kind; 0 when cancelled.
    int ChooseInNotepadWindow(const QString& notepadId);
    // Through the kind's entry writer for the notepad; the document is
    // shown again afterwards.
    void InsertNotepadEntry(const QString& notepadId, int entryId);
    // The template's fields replace the current document's.
    void InsertTemplate(int entryId, bool afterChange);
    void InsertActiveTemplate();
    void ChooseDocumentTemplate();
    void RunMacrosProcess();
    // The kind's template id, the document id when the kind names none.
    QString TemplateKindId() const;
    // The key of the remembered page: "<notepad>_<kind name, blanks as _>".
    QString PageKey(const QString& notepadId) const;

    // Runs a notepad's window in choose mode: (notepad id, the page to open
    // on or -1) -> entry id (0 when cancelled) and the page shown. Unset:
    // the notepad's own window.
    std::function<int(const QString& notepadId, int page, int& shownPage)> NotepadChooser;
    // Runs the template list of the kind over the template id: the entry id
    // chosen, 0 when cancelled; called only when the kind has templates.
    std::function<int(const QString& templateId)> TemplateChooser;
};

// Every kind with a mask gets a TListNotN from now on; the main menu's
// notepad commands reach the notepad windows.
void RegisterRvAppNotepads();
