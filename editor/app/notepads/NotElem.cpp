/*
 * Drives a notepad window from loading its entries to saving them. The constructor obtains the
 * entry set for the notepad id and loads it; once the views are inserted, FinishInit checks them
 * against the entry layout and binds the list. Field values travel between an entry and the inputs
 * as one flat record, so the inputs must be inserted in layout order. FState decides how keys and
 * focus broadcasts are treated: while browsing, the focused list item is shown; during an edit it
 * is left alone until EndOfEdit or CancelEdit. FModified makes CanClose offer to save.
 */
#include "editor/app/notepads/NotElem.h"

#include "editor/notepads/uRvSzablony.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvProgress.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/MsgBox.h"

#include <cstring>

using namespace tv;

namespace {

constexpr uint32_t kbCtrlEnter = 0x001C000A;

// Null when no progress view is registered, so callers test the result before hiding it.
IPtr<IProgressView> Postep(const QString& caption, const QString& text)
{
    if (!GlobalContainer().HasService<IProgressView>())
        return nullptr;
    return CreateProgressView(caption, text);
}

bool IsInput(TView* v)
{
    return v && v->IsKindOf(vkInputLine);
}

// The group's views in the order they were inserted (the data record's order).
std::vector<TView*> InOrder(TGroup& g)
{
    // The views form a ring, walked from Last backwards until Last comes round again; an empty
    // group gives an empty vector.
    std::vector<TView*> out;
    if (TView* last = g.Last) {
        TView* v = last;
        do {
            out.push_back(v);
            v = v->Prev();
        } while (v != last);
    }
    return out;
}

template <class Pred>
TView* FirstInOrder(TGroup& g, Pred pred)
{
    for (TView* v : InOrder(g))
        if (pred(v))
            return v;
    return nullptr;
}

}  // namespace

// No inputs exist yet at this point; FinishInit has to follow once they are inserted. Throws when
// the creator does not support the expected data interface or delivers no entries.
TOknoNotatnika::TOknoNotatnika(const TRect& bounds, const QString& title, const QString& notepadId, uint8_t mode)
    : TPageDialog(bounds, title), FNotepadId(notepadId), FMode(mode)
{
    HelpCtx = mode == 0 ? 597 : 901;
    IPtr<ITemplateDataCreator> creator = ServiceLocator::GetService<ITemplateDataCreator>();
    IPtr<ITemplateDataCreatorData> data;
    if (!Supports<ITemplateDataCreatorData>(creator->GetCustomData(), &data) || !data)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: ITemplateDataCreatorData."));
    data->SetOptionName(FNotepadId);
    creator->Execute();
    FEntries = data->TakeData();
    if (!FEntries)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates."));
    LoadEntries();
    // With sorting on, renaming an entry can change its index, which is why NewEntry and StoreName
    // look the index up again after SetNames.
    FEntries->SetSorted(true);
}

TOknoNotatnika::~TOknoNotatnika() = default;

// The cached pointers are dropped before the base class takes the window down, so no later call
// reaches a view through them.
void TOknoNotatnika::Done()
{
    FNameValidator = nullptr;
    FLoadFactory = nullptr;
    FCounterText = nullptr;
    FListBox = nullptr;
    FCurrent = nullptr;
    // other windows use these commands too
    EnableCommand(cmNotatnikModyfikuj);
    EnableCommand(cmNotatnikUsun);
    TPageDialog::Done();
}

void TOknoNotatnika::LoadEntries()
{
    IPtr<IProgressView> progress = Postep(QStringLiteral("Odczyt"), QStringLiteral("Odczyt notatnika"));
    if (!FLoadFactory)
        FLoadFactory =
            ServiceLocator::GetService<IDocumentLoadProcessFactory>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA);
    IPtr<IDocumentLoadProcess> load = FLoadFactory->Produce(FEntries->DocumentId());
    load->SetDocumentData(FEntries.get());
    load->SetProgress(progress.get());
    try {
        load->Load();
    } catch (...) {
        // The progress view is hidden on failure too, and the exception goes on to the caller.
        if (progress)
            progress->Hide();
        throw;
    }
    if (progress)
        progress->Hide();
    // Loading must not count as a change to the entries.
    FEntries->ChangedClear();
}

void TOknoNotatnika::SaveEntries()
{
    IPtr<IProgressView> progress = Postep(QStringLiteral("Zapis"), QStringLiteral("Zapis notatnika"));
    // A save process registered under the name derived from this document id takes precedence over
    // the common one.
    const QString own = RvSzablonyZapisProcesName(FEntries->DocumentId());
    IPtr<IDocumentSaveProcess> save = GlobalContainer().HasServiceId(own)
                                          ? ServiceLocator::GetService<IDocumentSaveProcess>(own)
                                          : ServiceLocator::GetService<IDocumentSaveProcess>();
    save->SetDocumentData(FEntries.get());
    save->SetProgress(progress.get());
    try {
        save->Execute();
    } catch (...) {
        if (progress)
            progress->Hide();
        throw;
    }
    if (progress)
        progress->Hide();
}

// Takes the first static text inserted that is not a label, so a window must insert its counter
// before other plain texts. The result is cached; while none is found, the next call searches
// again.
TStaticText* TOknoNotatnika::CounterText()
{
    if (!FCounterText)
        FCounterText = dynamic_cast<TStaticText*>(
            FirstInOrder(*this, [](TView* v) { return v->IsKindOf(vkStaticText) && !v->IsKindOf(vkLabel); }));
    return FCounterText;
}

TListBoxIntf* TOknoNotatnika::ListBox()
{
    if (!FListBox)
        FListBox = dynamic_cast<TListBoxIntf*>(
            FirstInOrder(*this, [](TView* v) { return dynamic_cast<TListBoxIntf*>(v) != nullptr; }));
    return FListBox;
}

// Inputs can take the focus only during an edit. FocusNextInput relies on the same option to pick
// its candidates.
void TOknoNotatnika::EnableInputs(bool enable)
{
    if (PageControl)
        PageControl->SetSelectShown(enable);
    ForEach([enable](TView* v) {
        if (IsInput(v))
            v->SetOption(ofSelectable, enable);
    });
}

void TOknoNotatnika::UpdateCounter()
{
    TStaticText* counter = CounterText();
    if (!counter)
        return;
    const int count = FEntries->GetCount();
    const int focused = ListBox() ? ListBox()->Focused : -1;
    const bool any = count > 0 && focused >= 0 && focused < count;
    // Both numbers are padded to three characters: index 4 of 12 entries gives "  5/ 12", and no
    // focused entry gives "  0/  0".
    counter->SetText(QStringLiteral("%1/%2").arg(any ? focused + 1 : 0, 3).arg(any ? count : 0, 3));
    counter->DrawView();
}

// To be called after entries are added, removed or renamed: the list range, the validator's index
// and the counter all depend on them.
void TOknoNotatnika::RefreshList()
{
    if (TListBoxIntf* list = ListBox()) {
        list->UpdateRange();
        if (FNameValidator)
            FNameValidator->SetCurrDocumentIndex(list->Focused);
        list->DrawView();
    }
    UpdateCounter();
}

// Lays the entry out as the group's data record. Each non-virtual field takes Len * 2 + 4 bytes,
// so fields of 40 and 2 characters fill 84 and 8 bytes and the third starts at offset 92. Virtual
// fields take no space, and field numbers start at 1.
std::vector<char> TOknoNotatnika::EntryRecord(const TRvDokDane& entry) const
{
    const TBufElemList* layout = FEntries->StructInfo();
    std::vector<char> rec(size_t(std::max(layout->DataBufferSize(false), 0)) + 4, 0);
    char* p = rec.data();
    for (int i = 1; i <= layout->Count(); ++i) {
        const TBuforElemInfo* e = layout->GetElem(i);
        if (e->IsVirtual())
            continue;
        const int32_t size = e->Len * 2 + 4;
        StringToBuf(entry.GetStr(i), p, size);
        p += size;
    }
    return rec;
}

void TOknoNotatnika::ShowRecord(const TRvDokDane& entry)
{
    std::vector<char> rec = EntryRecord(entry);
    TGroup::SetData(rec.data());
}

// The reverse of EntryRecord: reads the inputs into one record and cuts it up with the same slot
// sizes. Both methods must skip the same fields and step by the same size, or values land in the
// wrong fields.
void TOknoNotatnika::CollectRecord(TRvDokDane& entry)
{
    const TBufElemList* layout = FEntries->StructInfo();
    // Sized for the larger of the window's data and the layout, since GetData writes as much as
    // the inputs hold.
    std::vector<char> rec(size_t(std::max(TGroup::DataSize(), layout->DataBufferSize(false))) + 4, 0);
    TGroup::GetData(rec.data());
    const char* p = rec.data();
    for (int i = 1; i <= layout->Count(); ++i) {
        const TBuforElemInfo* e = layout->GetElem(i);
        if (e->IsVirtual())
            continue;
        const int32_t size = e->Len * 2 + 4;
        entry.SetStr(i, StrFromBuf(p, size), kSetStrClear);
        p += size;
    }
}

void TOknoNotatnika::ShowFocusedEntry()
{
    TListBoxIntf* list = ListBox();
    const int focused = list ? list->Focused : -1;
    if (focused >= 0 && focused < FEntries->GetCount()) {
        FCurrent = FEntries->GetItems(focused);
        ShowRecord(*FCurrent);
        // The name is set after the record, so the input shows the name kept by the entry list
        // whatever the record put there.
        if (FNameInput) {
            FNameInput->Data = FEntries->GetNames(focused);
            FNameInput->CurPos = 0;
            FNameInput->SetFirstPos(0);
            FNameInput->DrawView();
        }
        UpdateCounter();
        if (FNameValidator)
            FNameValidator->SetCurrDocumentIndex(focused);
        return;
    }
    // Without a focused entry, a temporary empty one supplies blank values. FCurrent becomes null,
    // so that EndOfEdit and StoreName have nothing to write to.
    std::unique_ptr<TRvDokDane> empty = FEntries->DocumentCreate(true);
    ShowRecord(*empty);
    FCurrent = nullptr;
    if (FNameInput)
        FNameInput->Data.clear();
    UpdateCounter();
    DrawView();
}

void TOknoNotatnika::FinishInit()
{
    const int record = FEntries->StructInfo() ? FEntries->StructInfo()->DataBufferSize(false) : 0;
    // A differing total size means the inputs and the entry's fields do not correspond, and every
    // field after the difference would be shifted. The order of equally long inputs is not covered
    // by this check.
    if (TGroup::DataSize() != record)
        throw Exception(QStringLiteral("Pola notatnika %1 nie odpowiadają oknu notatnika (%2 bajtów zamiast %3).")
                            .arg(FNotepadId)
                            .arg(record)
                            .arg(TGroup::DataSize()));
    EnableInputs(false);
    // a hidden button is disabled too, so that its hot key does nothing
    auto show = [](TView* v, bool visible) {
        if (!v)
            return;
        v->SetState(sfDisabled, !visible);
        if (visible)
            v->Show();
        else
            v->Hide();
    };
    // In the choosing modes all buttons are hidden first and the two needed ones shown again, so
    // the order matters. Otherwise only those two are hidden.
    if (FMode == 1 || FMode == 2) {
        ForEach([&show](TView* v) {
            if (v->IsKindOf(vkButton))
                show(v, false);
        });
        show(FChooseButton, true);
        show(FCancelButton, true);
    } else {
        show(FChooseButton, false);
        show(FCancelButton, false);
    }
    if (TListBoxIntf* list = ListBox()) {
        list->SetList(IPtr<IListBoxData>(new TRvSzablonyListBoxData(FEntries.get())));
        list->UpdateRange();
    }
    if (PageControl)
        PageControl->SetCurrentPage(0);
    if (ListBox() && ListBox()->Focus())
        ShowFocusedEntry();
    if (FNameInput) {
        // ofValidate has the name checked when the input loses the focus. Validation stays off
        // while browsing; SetEditState turns it on for an edit.
        FNameInput->Options |= ofValidate;
        FNameValidator = new TSzablonyNazwaValidator(FEntries.get(), false);
        FNameInput->SetValidator(FNameValidator);
        FNameValidator->DisableValidation();
        FNameValidator->SetCurrDocumentIndex(ListBox() ? ListBox()->Focused : -1);
    }
    if (FMode == 0) {
        if (FEntries->GetCount() > 0) {
            EnableCommand(cmNotatnikModyfikuj);
            EnableCommand(cmNotatnikUsun);
        } else {
            DisableCommand(cmNotatnikModyfikuj);
            DisableCommand(cmNotatnikUsun);
        }
    }
}

bool TOknoNotatnika::Valid(uint32_t command)
{
    return TPageDialog::Valid(command);
}

// 0 stands both for no focused entry and for an entry whose id is not set.
int TOknoNotatnika::FocusedEntryId()
{
    TListBoxIntf* list = ListBox();
    const int focused = list ? list->Focused : -1;
    if (focused < 0 || focused >= FEntries->GetCount())
        return 0;
    const Variant id = FEntries->GetIds(focused);
    return id.IsClear() ? 0 : id.ToInt();
}

// Settings key of the remembered page: id "A" and kind "LP 1" give "A_LP_1".
QString TOknoNotatnika::PageKey(const QString& kindName) const
{
    QString kind = kindName;
    kind.replace(QLatin1Char(' '), QLatin1Char('_'));
    return FNotepadId + QLatin1Char('_') + kind;
}

void TOknoNotatnika::RestorePage(const QString& kindName)
{
    if (!PageControl)
        return;
    // With nothing stored, the page stays as it is.
    const QString value = UstawieniaRv().Values(PageKey(kindName));
    if (value.isEmpty())
        return;
    PageControl->SetCurrentPage(value.toInt());
}

void TOknoNotatnika::StorePage(const QString& kindName)
{
    if (PageControl)
        UstawieniaRv().SetValue(PageKey(kindName), QString::number(PageControl->GetCurrentPage()));
}

// The validator is switched only when browsing begins or ends; going between the new and the
// modify state leaves it on.
void TOknoNotatnika::SetEditState(uint8_t state)
{
    if (state == FState)
        return;
    if (FNameValidator) {
        if (state == stPrzegladanie)
            FNameValidator->DisableValidation();
        else if (FState == stPrzegladanie)
            FNameValidator->EnableValidation();
    }
    FState = state;
}

void TOknoNotatnika::StartEdit()
{
    // Has to come before Select, as an input that is not selectable cannot take the focus.
    EnableInputs(true);
    if (TView* first = FirstInOrder(*this, [](TView* v) { return IsInput(v) && v->GetState(sfVisible); }))
        first->Select();
    // Set when the edit starts, whether or not a value changes later.
    FModified = true;
}

// Takes over a running edit and does nothing while browsing, so callers need not check the state
// first.
void TOknoNotatnika::EndOfEdit()
{
    if (FState != stModyfikacja && FState != stNowy)
        return;
    EnableInputs(false);
    if (FCurrent)
        CollectRecord(*FCurrent);
    RefreshList();
    // The state changes last: a list focus broadcast raised by the refresh is still ignored and
    // does not reload the inputs.
    SetEditState(stPrzegladanie);
}

void TOknoNotatnika::CancelEdit()
{
    TListBoxIntf* list = ListBox();
    // A new entry is already in the set and has to be removed again. For a modified one the fields
    // are only written by EndOfEdit, so showing the entry again restores them in the inputs.
    if (FState == stNowy && list) {
        const int focused = list->Focused;
        if (focused >= 0 && focused < FEntries->GetCount())
            FEntries->Delete(focused);
        list->UpdateRange();
        // After deleting the last of five entries, index 4 is out of range and the focus goes to
        // index 3.
        if (list->Focused >= FEntries->GetCount() && FEntries->GetCount() > 0)
            list->FocusItem(FEntries->GetCount() - 1);
    }
    ShowFocusedEntry();
    EnableInputs(false);
    // Must precede focusing the list: that broadcast calls EndOfEdit, which would otherwise store
    // the cancelled inputs.
    SetEditState(stPrzegladanie);
    if (list)
        list->Focus();
    RefreshList();
}

void TOknoNotatnika::NewEntry()
{
    EndOfEdit();
    std::unique_ptr<TRvDokDane> entry = FEntries->DocumentCreate(true);
    if (!entry)
        throw HbException(RvTekst(3110));
    ShowRecord(*entry);
    // Set before the list moves to the new item, so that the focus broadcast does not reload the
    // inputs.
    SetEditState(stNowy);
    // The set takes ownership in Add; the plain pointer serves to find the entry again after
    // naming has moved it.
    TRvDokDane* d = entry.get();
    int index = FEntries->Add(std::move(entry));
    FEntries->SetNames(index, QStringLiteral("<Nowa pozycja>"));
    index = FEntries->IndexOf(d);
    FCurrent = d;
    if (TListBoxIntf* list = ListBox()) {
        list->UpdateRange();
        list->FocusItem(index);
        list->DrawView();
    }
    if (FNameValidator)
        FNameValidator->SetCurrDocumentIndex(index);
    UpdateCounter();
    if (FNameInput) {
        FNameInput->Data.clear();
        FNameInput->CurPos = 0;
        FNameInput->DrawView();
    }
    StartEdit();
}

void TOknoNotatnika::DeleteEntry()
{
    EndOfEdit();
    TListBoxIntf* list = ListBox();
    if (!list || list->Focused < 0 || list->Focused >= FEntries->GetCount())
        return;
    // No is the default button, so a hasty Enter deletes nothing.
    if (Zapytaj(RvTekst(3114), mfNoButton) == cmYes) {
        FEntries->Delete(list->Focused);
        list->UpdateRange();
        if (list->Focused >= FEntries->GetCount() && FEntries->GetCount() > 0)
            list->FocusItem(FEntries->GetCount() - 1);
        RefreshList();
        FModified = true;
        // FCurrent may still point to the deleted entry; this sets it to the one now focused, or
        // to null.
        ShowFocusedEntry();
    }
    list->Focus();
}

// Moves among the visible, selectable inputs and wraps round. With three inputs, forwards from
// index 2 gives 3 % 3 = 0, and backwards from 0 gives (0 + 3 - 1) % 3 = 2; adding the size keeps
// the unsigned index from going below zero. When the focus is on no input, it starts at the first
// or the last.
void TOknoNotatnika::FocusNextInput(bool forwards)
{
    std::vector<TView*> inputs;
    for (TView* v : InOrder(*this))
        if (IsInput(v) && v->GetState(sfVisible) && v->GetOption(ofSelectable))
            inputs.push_back(v);
    if (inputs.empty())
        return;
    size_t at = inputs.size();
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] == Current)
            at = i;
    size_t next = 0;
    if (at == inputs.size())
        next = forwards ? 0 : inputs.size() - 1;
    else
        next = forwards ? (at + 1) % inputs.size() : (at + inputs.size() - 1) % inputs.size();
    inputs[next]->Select();
}

void TOknoNotatnika::StoreName()
{
    TListBoxIntf* list = ListBox();
    if (!FNameInput || !FCurrent || !list)
        return;
    // The entry is found by pointer, since its index changes when the new name sorts elsewhere.
    const int index = FEntries->IndexOf(FCurrent);
    if (index < 0)
        return;
    FEntries->SetNames(index, FNameInput->Data);
    const int moved = FEntries->IndexOf(FCurrent);
    list->FocusItem(moved);
    if (FNameValidator)
        FNameValidator->SetCurrDocumentIndex(moved);
    list->DrawView();
    UpdateCounter();
}

// Refusal is signalled by clearing the event: HandleEvent ignores the result, and the base class
// then sees no command to close on. Yes saves and closes, No closes without saving, any other
// answer keeps the window open.
bool TOknoNotatnika::CanClose(TEvent& event)
{
    TListBoxIntf* list = ListBox();
    // focusing the list takes over an edit; invalid inputs keep the focus
    if (list && !list->Focus()) {
        ClearEvent(event);
        return false;
    }
    if (!FModified)
        return true;
    const uint32_t answer = Zapytaj(RvTekst(3113), mfYesButton);
    if (answer == cmYes) {
        // If saving throws, FModified stays set and the changes can still be saved later.
        SaveEntries();
        FModified = false;
        return true;
    }
    if (answer == cmNo)
        return true;
    ClearEvent(event);
    return false;
}

uint32_t TOknoNotatnika::Zapytaj(const QString& text, uint32_t defaultButton)
{
    const uint32_t flags = mfConfirmation | mfYesButton | mfNoButton;
    // Pytanie, when set, answers in place of the message box.
    if (Pytanie)
        return Pytanie(text, flags, defaultButton);
    // The text goes in as an argument, so percent signs in it are not taken for format marks.
    return MessageBoxZAktKlaw(QStringLiteral("%s"), {text}, flags, defaultButton);
}

// Queues the command as an event, so it passes through HandleEvent with the same checks as one
// from a button.
void TOknoNotatnika::SendCommand(uint32_t command)
{
    TEvent e{};
    e.What = evCommand;
    e.Command = command;
    e.InfoPtr = this;
    PutEvent(e);
}

void TOknoNotatnika::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown) {
        // During an edit these keys are consumed before the dialog sees them; otherwise Esc would
        // close the window and Enter press its default button.
        if (FState == stModyfikacja || FState == stNowy) {
            if (event.KeyCode == kbEsc) {
                CancelEdit();
                ClearEvent(event);
            } else if (event.KeyCode == kbEnter) {
                FocusNextInput(true);
                ClearEvent(event);
            } else if (event.KeyCode == kbCtrlEnter) {
                FocusNextInput(false);
                ClearEvent(event);
            }
        } else {
            const bool onPages = PageControl && Current == PageControl;
            // While browsing, the arrows act as Tab and Shift+Tab. On the page control this
            // applies only at the ends: with four pages, Right is passed on unchanged on pages 0
            // to 2 and becomes Tab on page 3.
            if (event.KeyCode == kbLeft && (!onPages || PageControl->GetCurrentPage() == 0))
                event.KeyCode = kbShiftTab;
            else if (event.KeyCode == kbRight && (!onPages || PageControl->GetCurrentPage() == PageControl->PageCount() - 1))
                event.KeyCode = kbTab;
            else if (event.KeyCode == kbDel && FMode == 0) {
                ClearEvent(event);
                SendCommand(cmNotatnikUsun);
            }
        }
    }
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmNotatnikModyfikuj:
            if (FEntries->GetCount() > 0 && FCurrent) {
                SetEditState(stModyfikacja);
                StartEdit();
            }
            ClearEvent(event);
            break;
        case cmNotatnikUsun:
            DeleteEntry();
            ClearEvent(event);
            break;
        case cmNotatnikNowy:
            NewEntry();
            ClearEvent(event);
            break;
        case cmOK:
        case cmCancel:
            CanClose(event);
            break;
        default:
            break;
        }
    }
    TPageDialog::HandleEvent(event);
    if (event.What == evBroadcast) {
        auto* view = static_cast<TView*>(event.InfoPtr);
        switch (event.Command) {
        case cmReceivedFocus:
            // Focus going to a view that is neither an input nor the page control ends the edit
            // and stores it; turning pages therefore keeps it running.
            if (GetState(sfFocused) && view != this && !IsInput(view) && view != PageControl && FCommitOnLeave)
                EndOfEdit();
            break;
        case cmReleasedFocus:
            // The name is stored as soon as its input is left, so the list shows it in its new
            // place during the edit.
            if (view && view == FNameInput && (FState == stModyfikacja || FState == stNowy) && GetState(sfFocused))
                StoreName();
            break;
        case cmListItemFocused:
            // Only while browsing: during an edit, reloading would overwrite what has been typed.
            if (FState == stPrzegladanie && view == ListBox())
                ShowFocusedEntry();
            break;
        case cmListItemDoubleClick:
            if ((FMode == 1 || FMode == 2) && view == ListBox()) {
                ClearEvent(event);
                SendCommand(cmOK);
            }
            break;
        default:
            break;
        }
    }
    // Checked after each event, since handling it may have added the first entry or deleted the
    // last.
    if (FMode == 0) {
        if (FEntries && FEntries->GetCount() > 0) {
            EnableCommand(cmNotatnikModyfikuj);
            EnableCommand(cmNotatnikUsun);
        } else {
            DisableCommand(cmNotatnikModyfikuj);
            DisableCommand(cmNotatnikUsun);
        }
    }
}
