/*
 * Common ground for the generation wizards: it loads the user's options, shows them in a four-page
 * dialog, writes the result into the process data and starts the generation held there.
 * PrzygotujOpcje runs first and fills the options, and UruchomKreator later runs the finished
 * dialog and stores the options on success. TRvKreatorWybor carries the choices between the
 * dialog, the options and RvKreatorGeneruj. The pieces share one data object, which is asked for
 * one interface at a time; an interface it lacks is skipped, except the wagon data set, whose
 * absence raises an exception. The progress reporter and the rubric list are added to that same
 * object so that the generation can find them.
 */
#include "editor/app/wizards/uRvAppKreatorGenerowania.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvKreatorPostep.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbAppOptions.h"
#include "framework/HbExcept.h"
#include "framework/HbObjectStore.h"
#include "framework/uCommonIntf.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"

using namespace tv;

namespace {

// Returns a null pointer when there is no repository, nothing readable under the path, or an
// object that is not list data. Callers test for null and then build the page without that view.
IPtr<IListBoxData> Widok(const QString& APath)
{
    IPtr<IListBoxData> out;
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return out;
    InterfaceTable::Ensure<IListBoxData>();
    IPtr<IInterface> intf;
    try {
        if (repo->FindInterfaceClone(APath, IListBoxData::IID, intf) && intf)
            Supports<IListBoxData>(intf, &out);
    } catch (const Exception&) {
        // a view that cannot be read is a view that is not there
    }
    return out;
}

}  // namespace

// The chain is built from the last text to the first because each new item takes its successor.
// For {"A", "B"} the loop makes B with no successor, then A pointing to B, so the buttons keep the
// written order. An empty list gives nullptr.
TSItem* RvKreatorPozycje(std::initializer_list<const char*> ATeksty)
{
    TSItem* first = nullptr;
    for (auto it = std::rbegin(ATeksty); it != std::rend(ATeksty); ++it)
        first = NewSItem(QString::fromUtf8(*it), first);
    return first;
}

// This never returns normally, so a caller may use what it was checking for directly after the
// call.
void RvKreatorBrakInterfejsu(const QString& AKlasa, const QString& AInterfejs)
{
    throw HbException(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                             {Variant(AKlasa), Variant(AInterfejs)}));
}

// An empty result stands both for a missing recognition service and for a file on which
// recognition threw; the caller cannot tell the two apart.
QString RvKreatorRodzajPliku(const QString& AFile)
{
    IPtr<IDocumentRecognize> r = ServiceLocator::TryGetService<IDocumentRecognize>();
    if (!r)
        return QString();
    try {
        return r->FindDocId(AFile);
    } catch (const Exception&) {
        return QString();
    }
}

// Runs the file-opening process stored in the repository and returns the first name it leaves in
// its data. Having no repository, process or chosen file gives an empty string. Exceptions are not
// caught here, unlike in RvKreatorRodzajPliku, and reach the caller.
QString RvKreatorWybierzPlik()
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return QString();
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    IPtr<IHbProcess> proces;
    if (!repo->FindInterfaceClone(RvDialogOtworzPliki, IHbProcess::IID, intf)
        || !Supports<IHbProcess>(intf, &proces) || !proces)
        return QString();
    proces->Execute();
    QStringList pliki;
    if (IPtr<IRvAppPlikiOdczytDane> l; CustomDataSupports<IRvAppPlikiOdczytDane>(proces->GetCustomData(), &l) && l)
        pliki = l->GetPliki();
    return pliki.isEmpty() ? QString() : pliki.first();
}

// Changes ADefaults in place: the caller sets its defaults first, and they are overwritten only
// when a stored object of the same class is found.
void RvKreatorWczytajOpcje(const QString& APath, ::TObject* ADefaults)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return;
    std::unique_ptr<::TObject> zapisane;
    try {
        zapisane.reset(repo->FindObjectClone(APath));
    } catch (const Exception&) {
        // unreadable options are no options: the defaults stand
    }
    auto* cel = dynamic_cast<TPersistent*>(ADefaults);
    // The classes must match exactly, so options stored by a parent or sibling class are ignored.
    // The match also justifies the static_cast: ADefaults is known to be a TPersistent, hence an
    // object of the same class is one too.
    if (cel && zapisane && zapisane->ClassType() == ADefaults->ClassType())
        cel->Assign(static_cast<TPersistent*>(zapisane.get()));
}

// Without a repository the options are dropped silently. Otherwise the object is put in place
// first, then the change is announced, then the repository is saved; osoAllowCreate covers the
// first save, when the path has no entry yet.
void RvKreatorZapiszOpcje(const QString& APath, ::TObject* AOpcje)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return;
    repo->OptionsSet(APath, AOpcje, {osoAllowCreate});
    repo->OptionsChanged(APath);
    repo->Save();
}

// Can be called before every run: once the "Profile" store and the branch's link to it exist, a
// further call adds no second store and leaves the link alone. A given AFolder takes precedence
// over the profile service.
void RvPrzygotujOpcjeUzytkownika(IHbObjectRepository* ARepo, const QString& AFolder)
{
    // the user's branch lives in the profile's own store, never in the
    // program's folder
    const QString galaz = QStringLiteral("\\Użytkownik");
    THbObjectStoreParamsCollection* magazyny = GlobalOptionsParams()->StoreParams();
    if (!magazyny->FindParams(THbStoreObjectToFileParams::StaticClass(), QStringLiteral("Profile"))) {
        IPtr<ICommonParametryPliki> profil =
            AFolder.isEmpty() ? ServiceLocator::TryGetService<ICommonParametryPliki>() : IPtr<ICommonParametryPliki>();
        QString folder = !AFolder.isEmpty() ? AFolder : profil ? profil->GetFolderProfilUzytkownika() : QString();
        if (folder.trimmed().isEmpty())
            return;  // no profile: the branch stays where the repository puts it
        // The separator keeps the subfolder apart from the profile folder: "C:\Dane" becomes
        // "C:\Dane\Parametry", where plain joining would give "C:\DaneParametry".
        if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
            folder += u'\\';
        THbStoreObjectParamsItem* m = magazyny->Add();
        m->SetName(QStringLiteral("Profile"));
        // The class has to be set before Params() is read, because the cast on the next line
        // relies on the parameters being of that class.
        m->SetParamsClass(THbStoreObjectToFileParams::StaticClass());
        static_cast<THbStoreObjectToFileParams*>(m->Params())->SetDefaultFolder(folder + QStringLiteral("Parametry"));
    }
    // The path is prepared before the group is fetched, so that a user without stored options has
    // a branch to configure too.
    ARepo->PreparePath(galaz);
    auto* g = dynamic_cast<THbOptionsGroup*>(ARepo->GetContainer(galaz));
    if (!g)
        return;
    // Only a branch with no store, or one tied to another store, is redirected. The pointer is
    // tested again after the class name is set, since it may have been null before.
    if (!g->StoreParams() || g->StoreParams()->OwnParamsName() != QLatin1String("Profile")) {
        g->SetStoreParamsClassName(QStringLiteral("THbObjectStoreToFileObjectParams"));
        if (g->StoreParams())
            g->StoreParams()->SetParamsName(QStringLiteral("Profile"));
    }
}

// ---------------------------------------------------------------- the options

TRvKreatorWybor TRvKreatorGenerowaniaOpcje::Wybor() const
{
    // Only the choices made on the dialog's pages go into the record. The document id and the
    // show-afterwards flag stay in the options, where RvKreatorGeneruj reads them separately.
    TRvKreatorWybor w;
    w.Zrodlo = FDokumentZrodlo;
    w.NazwaPliku = FDokumentNazwaPliku;
    for (int i = 0; i < FDokumentPolaImportu.Count(); ++i)
        w.PolaImportu << FDokumentPolaImportu[i];
    w.Tryb = FDokumentTrybWpisywania;
    return w;
}

void TRvKreatorGenerowaniaOpcje::UstawWybor(const TRvKreatorWybor& AWybor)
{
    FDokumentZrodlo = AWybor.Zrodlo;
    FDokumentNazwaPliku = AWybor.NazwaPliku;
    // Clearing comes first because Add appends: old rubrics {A} with a new choice {B} would
    // otherwise end up as {A, B}.
    FDokumentPolaImportu.Clear();
    for (const QString& p : AWybor.PolaImportu)
        FDokumentPolaImportu.Add(p);
    FDokumentTrybWpisywania = uint8_t(AWybor.Tryb);
}

void TRvKreatorGenerowaniaOpcje::PrzypiszOpcje(TRvKreatorGenerowaniaOpcje& ADest) const
{
    // The wagon data set and DokumentGeneruj are not copied, as they belong to a single run;
    // UruchomKreator resets both before saving.
    ADest.FDokumentId = FDokumentId;
    ADest.FDokumentNazwaPliku = FDokumentNazwaPliku;
    ADest.FDokumentPolaImportu.Assign(FDokumentPolaImportu);
    ADest.FDokumentTrybWpisywania = FDokumentTrybWpisywania;
    ADest.FDokumentWyswietl = FDokumentWyswietl;
    ADest.FDokumentZrodlo = FDokumentZrodlo;
}

// ---------------------------------------------------------------- the dialog

TRvKreatorGenerowaniaDialog::TRvKreatorGenerowaniaDialog(int AWysokosc, const QString& ATytul,
                                                         const QString& AWidokWagony, const QString& AWidokPola,
                                                         TDataSet* AWagony, const IPtr<IInterface>& ADane,
                                                         int AWierszPliku)
    : TCreatorDialog(R(0, 0, 67, AWysokosc), ATytul)
{
    Options |= ofCentered;
    TPageControler& s = Strony();
    // Pages are numbered from 0, and page 3 is the run page on which HandleEvent and NaStronie
    // depend. Adding or moving a page means changing those tests as well.
    for (int i = 0; i < 4; ++i)
        s.AddPage();
    // The bottom six rows are kept for the line and the buttons. With a height of 22 the list
    // fills rows 3 to 15, the line is on row 17 and the buttons take rows 18 and 19.
    const int dol = AWysokosc - 6;
    // page 1: the wagons
    FWidok = Widok(AWidokWagony);
    if (IPtr<IHbProcessDataDataSet> w; FWidok && Supports<IHbProcessDataDataSet>(FWidok, &w) && w)
        w->SetDataSet(AWagony);
    if (IPtr<IListBoxDataTitle> t; FWidok && Supports<IListBoxDataTitle>(FWidok, &t) && t) {
        Na(0, new TStaticText(R(2, 1, 64, 2), t->GetTitleLine(0, 62)));
        Na(0, new TStaticText(R(2, 2, 64, 3), t->GetTitleLine(1, 62)));
    }
    auto* pasek = new TScrollBar(R(64, 3, 65, dol));
    Na(0, pasek);
    // Tick boxes appear only when the view can work with them. Otherwise a plain list is shown and
    // FZaznaczone stays null.
    if (IPtr<IListBoxDataCheckedControl> c; FWidok && Supports<IListBoxDataCheckedControl>(FWidok, &c) && c) {
        FZaznaczone = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(AWagony));
        // Every wagon starts ticked, so the user removes the ones that are not wanted.
        FZaznaczone->BookmarkList()->SelectAll();
        c->SetCheckedControl(IPtr<IListBoxDataChecked>(FZaznaczone.get()));
        IPtr<IHbProcessDataDataSetRowsList> rows;
        if (CustomDataSupports<IHbProcessDataDataSetRowsList>(ADane, &rows) && rows) {
            // The process data gets the very bookmark list the tick boxes work on, so ticks
            // changed in the dialog reach the generation without a copy step.
            rows->SetDataSet(AWagony);
            rows->SetDataList(FZaznaczone->BookmarkList());
        }
        FLista = new TCheckListBox(R(2, 3, 64, dol), 1, pasek);
    } else {
        FLista = new TListBoxIntf(R(2, 3, 64, dol), 1, pasek);
    }
    if (FWidok)
        FLista->SetList(FWidok);
    Na(0, FLista);
    // page 2: the document
    Na(1, new TStaticText(R(2, 1, 64, 2), QStringLiteral("Informacje o dokumencie")));
    // The order of the texts fixes the values: 0 is a new document and 1 a document from a file,
    // which is how ZPliku and Wybor read them.
    FZrodlo = new TRadioButtons(R(3, 3, 30, 5), RvKreatorPozycje({"~N~owy dokument", "Dokument z ~p~liku"}));
    Na(1, FZrodlo);
    // AWierszPliku is the row of the label, and the input line goes one row below. With 7 the
    // label is on row 7, the input on row 8 and the "..." button covers both.
    FPlik = new TInputLine(R(3, AWierszPliku + 1, 58, AWierszPliku + 2), 250);
    Na(1, FPlik);
    Na(1, new TLabel(R(2, AWierszPliku, 20, AWierszPliku + 1), QStringLiteral("~N~azwa pliku:"), FPlik));
    Na(1, new TButton(R(59, AWierszPliku, 65, AWierszPliku + 2), QStringLiteral("..."), 211, bfNormal));
    // page 3: how to generate
    Na(2, new TStaticText(R(2, 1, 64, 2), QStringLiteral("Parametry generowania")));
    FPolaWidok = Widok(AWidokPola);
    auto* pasekPol = new TScrollBar(R(38, 3, 39, 13));
    Na(2, pasekPol);
    FPola = new TCheckListBox(R(3, 3, 38, 13), 1, pasekPol);
    if (IPtr<IListBoxDataChecked> ch; FPolaWidok && Supports<IListBoxDataChecked>(FPolaWidok, &ch) && ch)
        FPola->SetList(FPolaWidok);
    Na(2, FPola);
    Na(2, new TLabel(R(2, 2, 20, 3), QStringLiteral("~R~ubryki:"), FPola));
    // Value 0 overwrites and 1 appends; RvKreatorGeneruj turns them into dimUpdate and dimAppend.
    FTryb = new TRadioButtons(R(42, 3, 62, 5), RvKreatorPozycje({"Nadpisz", "Dodaj"}));
    Na(2, FTryb);
    Na(2, new TLabel(R(41, 2, 62, 3), QStringLiteral("~T~ryb wpisywania:"), FTryb));
    // page 4: the run
    FPoczatekGenerowania = new TStaticText(R(2, 1, 64, 2), QStringLiteral("Generowanie dokumentu"));
    Na(3, FPoczatekGenerowania);
    FStatus = new TStaticText(R(3, 3, 64, 4), QString());
    Na(3, FStatus);
    FPostep = new TProgressBar(R(3, 5, 64, 6));
    Na(3, FPostep);
    // the buttons under a line
    const int linia = AWysokosc - 5;
    Insert(new TStaticText(R(1, linia, 66, linia + 1), QString(64, QChar(0x2500))));
    Insert(new TButton(R(2, linia + 1, 14, linia + 3), QStringLiteral("~A~nuluj"), cmCancel, bfNormal));
    Insert(new TButton(R(27, linia + 1, 39, linia + 3), QStringLiteral("< ~W~stecz"), cmStronaPoprzednia, bfNormal));
    FDalej = new TButton(R(40, linia + 1, 52, linia + 3), QStringLiteral("~D~alej >"), cmStronaNastepna, bfDefault);
    // The next button belongs to pages 0 to 2 and the execute button to page 3. Both are default
    // buttons at different places, and this split decides which one a page offers. Cancel and back
    // are tied to no page.
    for (int p = 0; p < 3; ++p)
        s.AddView(FDalej, p);
    Insert(FDalej);
    FWykonaj = new TButton(R(53, linia + 1, 65, linia + 3), QStringLiteral("~W~ykonaj"), cmOK, bfDefault);
    s.AddView(FWykonaj, 3);
    Insert(FWykonaj);
}

void TRvKreatorGenerowaniaDialog::Na(int APage, TView* AView)
{
    // A view needs both steps: Insert makes it part of the dialog, and AddView ties its visibility
    // to the page.
    Insert(AView);
    Strony().AddView(AView, APage);
}

void TRvKreatorGenerowaniaDialog::NaPrzed(int APage, TView* AView, TView* APrzed)
{
    // the views run from the last inserted: the one inserted just before
    // APrzed follows it, and only the first inserted has no view after it
    InsertBefore(AView, APrzed == Last ? nullptr : APrzed->Next);
    Strony().AddView(AView, APage);
}

void TRvKreatorGenerowaniaDialog::Ustaw(TCluster* ACluster, uint32_t AValue)
{
    // Writing Value directly sends no cmClusterChanged, so whoever sets FZrodlo this way must call
    // RegulaZrodla afterwards, as PokazWybor does.
    ACluster->Value = AValue;
    ACluster->DrawView();
}

void TRvKreatorGenerowaniaDialog::Zakoncz()
{
    // Belongs after the last view has been added, since controls added later would miss the
    // hiding. The list is selected last, when the first page is already showing.
    RegulaZrodla();
    Strony().HideControls();
    Strony().SetCurrPageIndex(0);
    FLista->Select();
}

bool TRvKreatorGenerowaniaDialog::ZPliku() const
{
    return FZrodlo->Value >= 1;
}

void TRvKreatorGenerowaniaDialog::RegulaZrodla()
{
    // Keeps the two sources exclusive: with a file chosen, the name field and command 211 are
    // enabled and FDlaNowego is disabled; for a new document it is the reverse. FDlaNowego may be
    // null.
    if (FDlaNowego)
        FDlaNowego->SetState(sfDisabled, ZPliku());
    FPlik->SetState(sfDisabled, !ZPliku());
    if (ZPliku())
        EnableCommand(211);
    else
        DisableCommand(211);
}

TRvKreatorWybor TRvKreatorGenerowaniaDialog::Wybor() const
{
    TRvKreatorWybor w;
    w.Zrodlo = ZPliku() ? 1 : 0;
    w.NazwaPliku = FPlik->Data.trimmed();
    // Rubrics are recorded by their trimmed text and not by position, so a stored choice still
    // fits after the view is reordered. PokazWybor compares the same text with the same
    // 255-character limit.
    if (IPtr<IListBoxDataChecked> ch; FPolaWidok && Supports<IListBoxDataChecked>(FPolaWidok, &ch) && ch)
        for (int i = 0; i < FPolaWidok->GetCount(); ++i)
            if (ch->GetChecked(i))
                w.PolaImportu << FPolaWidok->GetText(i, 255).trimmed();
    w.Tryb = FTryb->Value >= 1 ? 1 : 0;
    return w;
}

void TRvKreatorGenerowaniaDialog::PokazWybor(const TRvKreatorWybor& AWybor, Qt::CaseSensitivity APola)
{
    Ustaw(FZrodlo, AWybor.Zrodlo >= 1 ? 1 : 0);
    FPlik->Data = AWybor.NazwaPliku;
    // an empty choice leaves the rubrics as the view gives them
    if (IPtr<IListBoxDataChecked> ch;
        FPolaWidok && !AWybor.PolaImportu.isEmpty() && Supports<IListBoxDataChecked>(FPolaWidok, &ch) && ch) {
        // Each row is set either way, so a stored choice replaces the view's own ticks instead of
        // adding to them. A stored name the view no longer has is passed over.
        for (int i = 0; i < FPolaWidok->GetCount(); ++i)
            ch->SetChecked(i, AWybor.PolaImportu.contains(FPolaWidok->GetText(i, 255).trimmed(), APola));
    }
    Ustaw(FTryb, AWybor.Tryb >= 1 ? 1 : 0);
    RegulaZrodla();
}

void TRvKreatorGenerowaniaDialog::HandleEvent(TEvent& event)
{
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmStronaNastepna:
        case cmStronaPoprzednia:
            // The base class turns the page first, so that the index read afterwards is that of
            // the new page.
            TCreatorDialog::HandleEvent(event);
            NaStronie(Strony().GetCurrPageIndex());
            return;
        case 211:
            ClearEvent(event);
            WybierzPlik();
            return;
        case cmOK:
            // Outside the run page the command is swallowed, because passing it on would close the
            // dialog without a generation.
            if (Strony().GetCurrPageIndex() != 3) {
                ClearEvent(event);
                return;
            }
            // The choices are collected before PoWykonaj, which works from them. Only when it
            // returns normally does the event go on to the base class, which closes the dialog
            // with cmOK.
            Zbierz();
            if (PoWykonaj)
                PoWykonaj();  // a failure leaves the dialog open
            break;
        default:
            break;
        }
    }
    TCreatorDialog::HandleEvent(event);
    // The sender is compared because the write-mode buttons broadcast the same command, and they
    // have no effect on the file controls.
    if (event.What == evBroadcast && event.Command == cmClusterChanged && event.InfoPtr == FZrodlo)
        RegulaZrodla();
}

void TRvKreatorGenerowaniaDialog::NaStronie(int APage)
{
    // no file check on turning pages: only a file chosen with "..." is checked
    FDalej->SetState(sfDisabled, APage == 3);
    // The next button has just been disabled here, so the focus moves to the button that starts
    // the generation.
    if (APage == 3)
        FWykonaj->Select();
}

void TRvKreatorGenerowaniaDialog::WybierzPlik()
{
    const QString plik = RvKreatorWybierzPlik();
    // An empty name means that nothing was chosen, and the name already in the field stays.
    if (plik.isEmpty())
        return;
    SprawdzPlik(plik);  // a refused file leaves the old name
    FPlik->Data = plik;
    FPlik->DrawView();
}

// ---------------------------------------------------------------- running

bool RvKreatorUruchomDialog(TRvKreatorGenerowaniaDialog* ADialog, const IPtr<IInterface>& ADane,
                            const std::function<uint32_t(TView*)>& AUruchom)
{
    // Takes over the dialog and frees it on every path, so callers must not use ADialog
    // afterwards. The reporter joins the process data so that the generation can find it and draw
    // its progress in the dialog.
    IPtr<IInterface> postep(static_cast<IProgress*>(new TRvKreatorPostep(ADialog->Postep(), ADialog->Status())));
    IPtr<IHbInterfaceContainer> c;
    if (Supports<IHbInterfaceContainer>(ADane, &c) && c)
        c->Add(postep);
    bool wykonano = false;
    // The caller's callback is moved out before the wrapper takes its place, and the wrapper then
    // calls it. The flag is set only after it returns, so a generation that threw does not count
    // as done. The wrapper refers to local variables, which outlive the dialog freed below.
    auto poWykonaj = std::move(ADialog->PoWykonaj);
    ADialog->PoWykonaj = [&] {
        if (poWykonaj)
            poWykonaj();
        wykonano = true;
    };
    uint32_t wynik = cmCancel;
    try {
        wynik = AUruchom(ADialog);
    } catch (...) {
        // The same order as on the normal path: the reporter leaves the data before the dialog and
        // its views are freed, then the exception goes on to the caller.
        if (c)
            c->Remove(postep);
        ADialog->Free();
        throw;
    }
    // the reporter points into the dialog's views
    if (c)
        c->Remove(postep);
    ADialog->Free();
    // Both conditions are needed: AUruchom can return cmOK without PoWykonaj having run, and a
    // dialog can be cancelled after a generation.
    if (wynik != cmOK || !wykonano)
        return false;
    // inserted while the dialog was modal, the new window lost the focus
    // to the one the dialog came from: inserted afresh it takes it
    if (IPtr<IDocumentGenerateOptionsData> o; CustomDataSupports<IDocumentGenerateOptionsData>(ADane, &o) && o
                                              && o->GetShowAfterGenerate() && o->GetDocumentWindow()) {
        TWindow* w = o->GetDocumentWindow();
        // The owner is kept in a variable because Delete clears the window's link to it. Delete
        // only unlinks the window and does not destroy it, so the same object can be inserted
        // again.
        if (TGroup* owner = w->Owner) {
            owner->Delete(w);
            owner->Insert(w);
        }
    }
    return true;
}

void RvKreatorGeneruj(const IPtr<IInterface>& ADane, const TRvKreatorGenerowaniaOpcje& AOpcje,
                      const std::function<void()>& APrzedUruchomieniem)
{
    const TRvKreatorWybor w = AOpcje.Wybor();
    if (IPtr<IDocumentGenerateOptionsData> o; CustomDataSupports<IDocumentGenerateOptionsData>(ADane, &o) && o) {
        o->SetId(AOpcje.DokumentId());
        // A file name left from an earlier choice is not passed on for a new document: source 0
        // with "a.xls" still in the options gives an empty name.
        o->SetFileName(w.Zrodlo < 1 ? QString() : w.NazwaPliku);
        o->SetShowAfterGenerate(AOpcje.DokumentWyswietl());
    }
    if (IPtr<IValuesList> v; CustomDataSupports<IValuesList>(ADane, &v) && v) {
        // The list lives in the process data across runs, so the rubrics of an earlier attempt are
        // removed first.
        v->GetValues().Clear();
        for (const QString& p : w.PolaImportu)
            v->GetValues().Add(p);
    }
    if (IPtr<IDocumentImportProcessData> i; CustomDataSupports<IDocumentImportProcessData>(ADane, &i) && i)
        i->SetImportMode(w.Tryb >= 1 ? dimAppend : dimUpdate);
    // Called after the common settings are written and before the process starts, so a particular
    // wizard can add to them or replace them here.
    if (APrzedUruchomieniem)
        APrzedUruchomieniem();
    if (IPtr<IDocumentGenerateProcessData> g; CustomDataSupports<IDocumentGenerateProcessData>(ADane, &g) && g
                                              && g->GetProcess())
        g->GetProcess()->Execute();
}

// ---------------------------------------------------------------- the process

uint32_t RvKreatorWykonajNaPulpicie(TView* ADialog)
{
    // With no desktop the dialog cannot be shown, and the result is the same as if the user had
    // cancelled.
    return DeskTop ? DeskTop->ExecView(ADialog) : cmCancel;
}

void TRvProcesKreatorGenerowania::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    // The rubric list can only be added to data that is a container. For other data the base call
    // is all that happens, and FPolaImportu keeps its value.
    IPtr<IHbInterfaceContainer> c;
    if (!Supports<IHbInterfaceContainer>(ACustomData, &c) || !c)
        return;
    FPolaImportu = IPtr<IInterface>(static_cast<IValuesList*>(new TValuesListData));
    c->Add(FPolaImportu);
}

void TRvProcesKreatorGenerowania::PrzygotujOpcje(TRvKreatorGenerowaniaOpcje& AOpcje, const QString& APath)
{
    // The wagon data set is the one thing the wizard cannot do without, so it is checked before
    // the options are touched.
    IPtr<IHbProcessDataDataSet> wagony;
    if (!CustomDataSupports<IHbProcessDataDataSet>(GetCustomData(), &wagony) || !wagony)
        RvKreatorBrakInterfejsu(ClassName(), QStringLiteral("IHbProcessDataDataSet"));
    // The user's branch is tied to the profile store before loading, so that the options are read
    // from the place where they are later saved.
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>())
        RvPrzygotujOpcjeUzytkownika(repo.get());
    RvKreatorWczytajOpcje(APath, &AOpcje);
    AOpcje.SetWagony(wagony->GetDataSet());
}

void TRvProcesKreatorGenerowania::UruchomKreator(TRvKreatorGenerowaniaDialog* ADialog, TRvKreatorGenerowaniaOpcje& AOpcje,
                                                 const QString& APath, const std::function<uint32_t(TView*)>& AUruchom)
{
    // A cancelled or failed run leaves here, so the options stored earlier stay as they were.
    if (!RvKreatorUruchomDialog(ADialog, GetCustomData(), AUruchom))
        return;
    // These links hold only for the current run. They are cleared before saving so that the stored
    // options do not point at a wagon table that is gone once the run ends.
    AOpcje.SetWagony(nullptr);
    AOpcje.DokumentGeneruj = nullptr;
    RvKreatorZapiszOpcje(APath, &AOpcje);
}
