/*
 * Edits and shows which keyboard set is active and which language each of the three sets uses. The
 * dialog and the indicator work on the same caller-owned options object: the dialog writes to it
 * on OK, and the indicator then reads it again. Sets are stored as language ids, while the lists
 * show names, so both directions are translated through the language list.
 */
#include "editor/app/uRvLangDialog.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"

using namespace tv;

namespace {

constexpr uint32_t kCmPomoc = 9;

QString Zestawu(const TRvOpcjeJezyki& AOpcje, int AK)
{
    // A set beyond the stored list reads as empty, which the callers treat as no language. AK must
    // not be negative.
    return AK < AOpcje.Zestawy().size() ? AOpcje.Zestawy()[AK] : QString();
}

}  // namespace

IPtr<IRvAppLanguagesInfo> RvJezykiKlawiatury()
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return nullptr;
    IPtr<IRvAppLanguagesInfo> r;
    try {
        // A repository without this entry gives null, which the dialog and the indicator accept as
        // having no languages.
        if (!repo->HasOptions(RV_KLAWIATURA_JEZYKI_PATH))
            return nullptr;
        InterfaceTable::Ensure<IRvAppLanguagesInfo>();
        IPtr<IInterface> intf;
        repo->GetInterfaceClone(RV_KLAWIATURA_JEZYKI_PATH, IRvAppLanguagesInfo::IID, intf);
        Supports<IRvAppLanguagesInfo>(intf, &r);
    } catch (const Exception&) {
        // an unreadable list: no language names
    }
    return r;
}

// ---------------------------------------------------------------- dialog

TLangDialog::TLangDialog(IPtr<IRvAppLanguagesInfo> jezyki)
    : TDialog(R(4, 2, 70, 20), QStringLiteral("Parametry domyślne języków")), FJezyki(std::move(jezyki)),
      FNazwy(std::make_unique<TStringList>())
{
    HelpCtx = 633;
    if (FJezyki)
        for (int i = 0; i < FJezyki->Count(); ++i)
            FNazwy->Add(FJezyki->Items(i)->GetNazwa());
    // Sorting breaks the match between positions in FNazwy and indexes in FJezyki, so lookups
    // between the two go through the name.
    FNazwy->SetSorted(true);
    Zestaw = new TRadioButtons(R(2, 2, 50, 6),
                               NewSItem(QStringLiteral("~N~atywny      <F10>"),
                                        NewSItem(QStringLiteral("Zestaw ~1~     <Alt-F10>"),
                                                 NewSItem(QStringLiteral("Zestaw ~2~     <Ctrl-F10>"),
                                                          NewSItem(QStringLiteral("Zestaw ~3~     <Shift-F10>"))))));
    Insert(Zestaw);
    Insert(new TLabel(R(2, 1, 24, 2), QStringLiteral("~J~ęzyk dla klawiatury:"), Zestaw));
    const int lewe[3] = {2, 20, 38};
    const QString etykiety[3] = {QStringLiteral("~J~ęzyk zestawu 1:"), QStringLiteral("Język ~z~estawu 2:"),
                                 QStringLiteral("Język ~z~estawu 3:")};
    const TRect etykietyR[3] = {R(1, 7, 18, 8), R(19, 7, 35, 8), R(37, 7, 53, 8)};
    for (int k = 0; k < 3; ++k) {
        auto* bar = new TScrollBar(R(lewe[k] + 15, 8, lewe[k] + 16, 17));
        Insert(bar);
        Listy[k] = new TListBoxIntf(R(lewe[k], 8, lewe[k] + 15, 17), 1, bar);
        // The three lists share FNazwy, so it must stay alive and in the same order while they are
        // shown.
        Listy[k]->SetList(TListBoxStringListData::Prepare(FNazwy.get(), nullptr));
        Insert(Listy[k]);
        Insert(new TLabel(etykietyR[k], etykiety[k], Listy[k]));
    }
    Insert(new TButton(R(54, 2, 65, 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(54, 4, 65, 6), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    Insert(new TButton(R(54, 7, 65, 9), QStringLiteral("Po~m~oc"), kCmPomoc, bfNormal));
    SelectNext(false);
}

void TLangDialog::SetOpcjeJezyki(TRvOpcjeJezyki* opcje)
{
    // The same pointer again is ignored, so changes made to the object outside do not show through
    // a second call.
    if (opcje == FOpcje)
        return;
    FOpcje = opcje;
    if (!opcje)
        return;
    // Button 0 is the native set, stored as -1; sets 1 to 3 are stored as 0 to 2, hence the shift
    // by one here and back in ZapiszOpcje.
    Zestaw->Press(opcje->Wybrany() + 1);
    for (int k = 0; k < 3; ++k) {
        const int i = FJezyki ? FJezyki->IndexOfIsoId(Zestawu(*opcje, k)) : -1;
        // From id to index in the language list, then by name to the position in the sorted list.
        const int pos = i >= 0 ? FNazwy->IndexOf(FJezyki->Items(i)->GetNazwa()) : -1;
        if (pos >= 0)
            Listy[k]->FocusItem(pos);
        else {
            // No focused row stands for a set without a known language; ZapiszOpcje stores it as
            // an empty id.
            Listy[k]->Focused = -1;
            Listy[k]->DrawView();
        }
    }
}

void TLangDialog::ZapiszOpcje()
{
    if (!FOpcje)
        return;
    // every name is checked before anything is written
    QStringList zestawy;
    for (TListBoxIntf* lista : Listy) {
        if (lista->Focused < 0 || lista->Focused >= FNazwy->Count()) {
            // The empty entry holds the place, so the later sets keep their numbers.
            zestawy << QString();
            continue;
        }
        const QString nazwa = FNazwy->Strings(lista->Focused);
        const int i = FJezyki ? FJezyki->IndexOfNazwa(nazwa) : -1;
        if (i < 0)
            throw Exception(QStringLiteral("Nieprawidłowa nazwa języka: %1").arg(nazwa));
        zestawy << FJezyki->Items(i)->GetIsoId();
    }
    FOpcje->SetZestawy(zestawy);
    FOpcje->SetWybrany(int32_t(Zestaw->Value) - 1);
}

void TLangDialog::HandleEvent(TEvent& event)
{
    // Saved before the base class sees the command: if a name is rejected, the exception leaves
    // before the dialog can close on OK.
    if (event.What == evCommand && event.Command == cmOK)
        ZapiszOpcje();
    if (event.What == evBroadcast && event.Command == cmListItemDoubleClick) {
        ClearEvent(event);
        // The double click comes back through this handler as the OK command, so it takes the same
        // saving path as the button.
        Message(this, evCommand, cmOK, nullptr);
        return;
    }
    TDialog::HandleEvent(event);
}

// ---------------------------------------------------------------- indicator

TAppLangIndicator::TAppLangIndicator(const TRect& bounds, IPtr<IRvAppLanguagesInfo> jezyki)
    : TLangIndicator(bounds), FJezyki(std::move(jezyki))
{
}

void TAppLangIndicator::SetOpcjeJezyki(TRvOpcjeJezyki* opcje)
{
    if (opcje == FOpcje)
        return;
    FOpcje = opcje;
    Update();
    DrawView();
}

void TAppLangIndicator::Update()
{
    if (!FOpcje)
        return;
    Current = FOpcje->Wybrany();
    Names.clear();
    for (int k = 0; k < 3; ++k) {
        const int i = FJezyki ? FJezyki->IndexOfIsoId(Zestawu(*FOpcje, k)) : -1;
        // An unknown language still adds an empty name, which keeps the names lined up with their
        // sets.
        Names << (i >= 0 ? FJezyki->Items(i)->GetSkrot() : QString());
    }
}

void TAppLangIndicator::HandleEvent(TEvent& event)
{
    // A left double click or a right click opens the dialog, provided there is an object to edit;
    // other events go to the base class.
    if (event.What == evMouseDown && FOpcje
        && (((event.Buttons & mbLeftButton) && event.Double) || (event.Buttons & mbRightButton))) {
        ClearEvent(event);
        auto* dialog = new TLangDialog(FJezyki);
        dialog->SetOpcjeJezyki(FOpcje);
        uint32_t r = cmCancel;
        try {
            if (ExecDialog)
                r = ExecDialog(*dialog);
            else if (Application)
                r = Application->ExecView(dialog);
        } catch (...) {
            dialog->Free();
            throw;
        }
        dialog->Free();
        // On OK the dialog has already written its choice into FOpcje, so it can be freed before
        // the indicator refreshes from the object.
        if (r == cmOK) {
            Update();
            DrawView();
        }
        return;
    }
    TLangIndicator::HandleEvent(event);
}

void TAppLangIndicator::BroadcastChange()
{
    // Stored before the broadcast, so that a receiver reading the options finds the new set.
    if (FOpcje)
        FOpcje->SetWybrany(Current);
    TLangIndicator::BroadcastChange();
}
