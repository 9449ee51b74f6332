#pragma once
// The notepad window: the entries of one field notepad in a list on the
// left, the focused entry's name and fields (spread over pages) on the
// right. Mode 0 edits the notepad (new, modify, delete; saved on closing
// when the user agrees), mode 1 chooses an entry to write into a document,
// mode 2 chooses the notepad's active entry. The dialog data record of the
// window is an entry's field buffer: the data-carrying views in insertion
// order must match the notepad's field list, name and page field included.
//
// Ownership: a dialog; its views belong to it and the entries list belongs
// to the window (freed after the views). The caller frees the window
// (Free) after running it. Each notepad dialog builds its controls, sets
// the name input and the choose and cancel buttons, then calls FinishInit.

#include "editor/notepads/uRvDocSzablony.h"
#include "textui/DialogsExt.h"
#include "textui/PageCtrl.h"

#include <functional>
#include <memory>

class TOknoInput;
struct IDocumentLoadProcessFactory;

inline constexpr uint32_t cmNotatnikModyfikuj = 212;
inline constexpr uint32_t cmNotatnikUsun = 213;
inline constexpr uint32_t cmNotatnikNowy = 1001;

// The window's entry list: it carries no data in the dialog record.
class TNotatnikListBox : public tv::TListBoxIntf {
public:
    using tv::TListBoxIntf::TListBoxIntf;
    int32_t DataSize() override { return 0; }
    void GetData(void*) override {}
    void SetData(const void*) override {}
};

class TOknoNotatnika : public tv::TPageDialog {
public:
    enum : uint8_t { stPrzegladanie = 0, stModyfikacja = 1, stNowy = 2 };

    // Reads the notepad's entries (field list "\Aplikacja\Szablony\Dane\<id>")
    // with the progress "Odczyt" / "Odczyt notatnika".
    TOknoNotatnika(const tv::TRect& bounds, const QString& title, const QString& notepadId, uint8_t mode);
    ~TOknoNotatnika() override;
    void Done() override;
    void HandleEvent(tv::TEvent& event) override;
    bool Valid(uint32_t command) override;

    tv::TButton* CancelButton() const { return FCancelButton; }
    tv::TButton* ChooseButton() const { return FChooseButton; }
    // The first static text and the first list box of the window.
    tv::TStaticText* CounterText();
    tv::TListBoxIntf* ListBox();
    QString NotepadId() const { return FNotepadId; }
    // Whether the entry's inputs (and the views of a shown page) can be selected.
    void EnableInputs(bool enable);
    // List range, the validator's current index and the counter.
    void RefreshList();
    // After the dialog built its views: buttons by mode, the list's source,
    // the first page, the focused entry shown, the name validator. Raises
    // when the views' data does not match the notepad's field list.
    void FinishInit();

    uint8_t Mode() const { return FMode; }
    void SetMode(uint8_t mode) { FMode = mode; }
    uint8_t State() const { return FState; }
    bool Modified() const { return FModified; }
    TDocumentsListTemplates* Entries() const { return FEntries.get(); }
    // The entry id (n_id) of the focused item.
    int FocusedEntryId();
    // The page remembered for this notepad and the document kind.
    void RestorePage(const QString& kindName);
    void StorePage(const QString& kindName);
    QString PageKey(const QString& kindName) const;
    // Writes the entries back ("Zapis" / "Zapis notatnika").
    void SaveEntries();
    // The bytes of the dialog data record of the entry.
    std::vector<char> EntryRecord(const TRvDokDane& entry) const;

    // Asks the user (text, flags, default button) -> the answer; unset: a
    // message box. Tests answer here.
    std::function<uint32_t(const QString& text, uint32_t flags, uint32_t defaultButton)> Pytanie;

protected:
    void SetButtons(tv::TButton* choose, tv::TButton* cancel)
    {
        FChooseButton = choose;
        FCancelButton = cancel;
    }
    void SetNameInput(TOknoInput* input) { FNameInput = input; }
    TOknoInput* NameInput() const { return FNameInput; }

private:
    void LoadEntries();
    void ShowFocusedEntry();
    void ShowRecord(const TRvDokDane& entry);
    void CollectRecord(TRvDokDane& entry);
    void UpdateCounter();
    void SetEditState(uint8_t state);
    void StartEdit();
    void EndOfEdit();
    void NewEntry();
    void DeleteEntry();
    void CancelEdit();
    void FocusNextInput(bool forwards);
    void StoreName();
    bool CanClose(tv::TEvent& event);
    void SendCommand(uint32_t command);
    uint32_t Zapytaj(const QString& text, uint32_t defaultButton);

    QString FNotepadId;
    TRvDokDane* FCurrent = nullptr;  // an entry of FEntries
    bool FCommitOnLeave = true;
    tv::TStaticText* FCounterText = nullptr;
    tv::TListBoxIntf* FListBox = nullptr;
    uint8_t FMode = 0;
    bool FModified = false;
    uint8_t FState = stPrzegladanie;
    IPtr<IDocumentLoadProcessFactory> FLoadFactory;
    TOknoInput* FNameInput = nullptr;
    TSzablonyNazwaValidator* FNameValidator = nullptr;  // owned by the name input
    std::unique_ptr<TDocumentsListTemplates> FEntries;
    tv::TButton* FChooseButton = nullptr;
    tv::TButton* FCancelButton = nullptr;
};
