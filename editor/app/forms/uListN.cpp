/*
 * Runs a document window: moves between the workbook's documents, edits lines and groups, gives
 * processes access to field text and answers the window's events. The same data sits in two
 * places, the controls on screen and the navigator's current document; StoreDocument carries it
 * from controls to document and LoadDocument carries it back. An edit such as WstawLinie therefore
 * stores, changes the document and loads, and typed text is lost if the store is left out.
 * HandleEvent turns keys, commands and broadcasts into these calls, and processes work on the
 * navigator and current field the window lends them. The end of the file holds a small choice
 * dialog and the creator that builds such windows for document kinds with a mask.
 */
#include "editor/app/forms/uListN.h"

#include "editor/app/Aplik.h"
#include "editor/app/IdzDo.h"
#include "editor/app/SADDial.h"
#include "editor/app/forms/SADDane.h"
#include "editor/app/uRvDocumentFileLoad.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "editor/app/forms/uRvAppDocFormularzeOpcje.h"
#include "editor/processes/uRvDocSchowek.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/MsgBox.h"
#include "textui/RvResources.h"
#include "textui/TvSys.h"

#include <QLocale>
#include <cmath>

using namespace tv;

namespace {

TRect DesktopBounds()
{
    // Without a desktop the window still gets a size, 80 by 23 cells, so it can be built with no
    // application running.
    return DeskTop ? DeskTop->GetExtent() : TRect{{0, 0}, {80, 23}};
}

}  // namespace

TListN::TListN(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)
    : TListN(DesktopBounds(), reList, std::move(workbook))
{
}

TListN::TListN(const TRect& bounds, bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook)
    : TListDbfN(bounds, reList, std::move(workbook))
{
    // Called from the constructor, when a derived class's part does not exist yet, so an override
    // in a derived class is not reached from here.
    Init();
}

void TListN::Init()
{
    const int32_t numer = Aplik ? Aplik->NumerOkna() : 1;
    Title = QStringLiteral("%1 %2").arg(GetDocumentName()).arg(numer);
    // Turbo Vision picks windows by Alt and one digit, so window 12 keeps the 12 in its title but
    // gets wnNoNumber.
    Number = numer <= 9 ? numer : wnNoNumber;
    Options |= ofCentered | ofTileable;
    GrowMode = gfGrowAll;
    // The service is optional. Done removes the window from it again, before the base closes down,
    // so no list of open documents keeps a window that is going away.
    if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>())
        open->RegisterDocument(this);
    TListN::LoadDocument();
}

void TListN::Done()
{
    FR5.reset();
    if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>())
        open->UnRegisterDocument(this);
    FProcessData = nullptr;
    TListDbfN::Done();
}

uint32_t TListN::Zapytaj(const QString& text, uint32_t flags)
{
    if (Pytanie)
        return Pytanie(text, flags);
    // The text is passed as an argument and not as the format, so a percent sign in it, say from
    // an exception's message, is shown as it stands.
    return MessageBox(QStringLiteral("%s"), {text}, flags);
}

void TListN::Beep()
{
    RvWarningBeep();
}

bool TListN::Valid(uint32_t command)
{
    // ZapytajOZapis answers cmCancel for the Cancel button and also for a save that did not
    // succeed; either one keeps the window open and the base is not asked.
    if (command == cmClose)
        return ZapytajOZapis(false) != cmCancel && TListDbfN::Valid(command);
    if (command == cmQuit)
        ZapytajOZapis(true);
    return TListDbfN::Valid(command);
}

// Must run before the navigator moves or the document's buffer is changed from here, because the
// next LoadDocument overwrites the controls with what the document holds.
void TListN::StoreDocument()
{
    if (TRvDokDane* d = GetDokument())
        ControlsToDocument(*d);
}

void TListN::LoadDocument()
{
    TOknoGroup* g = Grupa();
    TRvDokDane* d = GetDokument();
    if (!g || !d)
        return;
    // The trim flag is set for this one load and taken off below, so other calls of
    // DocumentToControls, such as the one in WpiszTekstEx, run without it.
    for (TView* v : g->Controls)
        v->Options |= ofRvTrimOnLoad;
    DocumentToControls(*d);
    for (TView* v : g->Controls)
        v->Options &= ~ofRvTrimOnLoad;
    UpdateIndicator();
    // Message delivers at once, so it is sent after the controls hold the new document: a receiver
    // that looks at this window finds the new data.
    Message(Application, evBroadcast, rvfcm::JezykZmieniony, this);
    AutoEdycja(0);
    g->DrawView();
    if (!ReList())
        DrawView();
}

// ---------------------------------------------------------------- navigation

bool TListN::DokumentNastepny(bool clear, bool beep)
{
    // A focused field that refuses its text keeps the window on this document, before anything is
    // stored or moved.
    if (TView* f = FocusedControl(); f && !f->Valid(cmOK))
        return false;
    StoreDocument();
    const int i = Nawigator()->GetIndeks();
    // Checked after the store, so what was just typed is judged too. An error raised here leaves
    // the method with the navigator still in place.
    CheckDocument(i);
    const int n = Nawigator()->GetIlosc();
    Nawigator()->DokumentNastepny();
    // n is the count before the step. With 5 documents, a step from index 4 goes past the end and
    // adds one (5 == 4 + 1), while a step from index 3 only moves.
    const bool created = n == i + 1;
    if (created) {
        const bool clearNote = Aplik && Aplik->Parametry && Aplik->Parametry->ClearNoteOn();
        // The controls still show the document just left. Unless they are cleared here, the
        // StoreDocument below writes that content into the new document, which then starts as a
        // copy.
        if (clear || clearNote) {
            GetDokument()->Clear();
            DocumentToControls(*GetDokument());
        }
        StoreDocument();
        if (!ReList() && Grupa() && Grupa()->NameLine)
            Grupa()->NameLine->Select();
        LoadDocument();
        // A document was added, so there is now somewhere to go; UsunDokument switches the command
        // off again when one document is left.
        EnableCommand(rvfcm::IdzDo);
    } else
        LoadDocument();
    if (beep)
        Beep();
    PoZmianieDokumentu();
    return created;
}

void TListN::DokumentPoprzedni(bool beep)
{
    if (Nawigator()->GetIndeks() <= 0)
        return;
    if (TView* f = FocusedControl(); f && !f->Valid(cmOK))
        return;
    CheckDocument(Nawigator()->GetIndeks());
    StoreDocument();
    Nawigator()->DokumentPoprzedni();
    LoadDocument();
    if (beep)
        Beep();
    PoZmianieDokumentu();
}

void TListN::DokumentPierwszy()
{
    StoreDocument();
    Nawigator()->SetIndeks(0);
    LoadDocument();
    Beep();
}

void TListN::DokumentOstatni()
{
    StoreDocument();
    Nawigator()->SetIndeks(Nawigator()->GetIlosc() - 1);
    LoadDocument();
    Beep();
}

void TListN::IdzDo()
{
    // what was typed stays in the document left
    StoreDocument();
    const int i = Nawigator()->GetIndeks(), ilosc = Nawigator()->GetIlosc();
    // The hook gets the index from 0, the built-in choice gets the position from 1, and both
    // answers are read as an index from 0. On the third of 5 documents they get 2 and 3, and
    // answers 0 to 4 are accepted; anything else leaves the window where it is.
    const int n = IdzDoDialog ? IdzDoDialog(i, ilosc) : IdzDoWybierz(RvResStr(QStringLiteral("Idź do")), i + 1, ilosc);
    if (n >= 0 && n < ilosc)
        UstawIndeksDokumentu(n);
}

void TListN::UsunDokument(bool confirm)
{
    if (confirm && Zapytaj(RvTekst(3063), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    // The last document is emptied instead of removed, so deleting here does not leave the
    // navigator without a current document.
    if (Nawigator()->GetIlosc() <= 1) {
        GetDokument()->Clear();
        LoadDocument();
        return;
    }
    // No store is needed first: what was typed belongs to the document being removed, and
    // LoadDocument then fills the controls from the one that takes its place.
    Nawigator()->DokumentUsun();
    LoadDocument();
    AutoEdycja(0);
    if (Nawigator()->GetIlosc() == 1)
        DisableCommand(rvfcm::IdzDo);
}

void TListN::KopiujDoNastepnych(bool fieldOnly)
{
    const int i = Nawigator()->GetIndeks(), n = Nawigator()->GetIlosc();
    // Nothing follows the last document. From index 1 of 4 documents the loops below write to
    // indexes 2 and 3.
    if (i >= n - 1)
        return;
    StoreDocument();
    const int group = FocusedGroup(), nr = FocusedElem();
    if (group == 0)
        return;
    TRvDokDane* source = GetDokument();
    TAbstractDocumentsList* list = Documents();
    if (fieldOnly) {
        int index = 0;
        if (!FindElem(group, nr, &index))
            return;
        UndoSaveField(group, nr);
        // One index serves every document in the loop because the field's place comes from the
        // window's layout, not from the document.
        const QString text = source->GetStr(index);
        for (int k = i + 1; k < n; ++k)
            list->GetItems(k)->SetStr(index, text);
    } else {
        for (int k = i + 1; k < n; ++k)
            list->GetItems(k)->Copy(*source, group);
    }
}

void TListN::WstawLinie()
{
    StoreDocument();
    TView* f = FocusedControl();
    if (!f || !f->IsKindOf(vkOknoInput))
        return;
    const int index = ViewElem(f);
    const TBuforElemInfo* e = Elem(index);
    if (!e || e->NrWGr >= GroupElemCount(e->Numer))
        return;
    TRvDokDane* d = GetDokument();
    // The group keeps its number of lines, so an insert pushes the last one out. When that line
    // holds text, the user has to agree first.
    if (!d->IsEmpty(e->Numer, GroupElemCount(e->Numer))
        && Zapytaj(RvTekst(3212), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    d->GroupLineInsert(e->Numer, e->NrWGr);
    LoadDocument();
}

void TListN::UsunLinie()
{
    // Stored first so that the lines moved up include what is typed on screen, which LoadDocument
    // would otherwise replace with older text.
    StoreDocument();
    TView* f = FocusedControl();
    if (!f || !f->IsKindOf(vkOknoInput))
        return;
    const TBuforElemInfo* e = Elem(ViewElem(f));
    if (!e || e->NrWGr >= GroupElemCount(e->Numer))
        return;
    GetDokument()->GroupLineDelete(e->Numer, e->NrWGr);
    LoadDocument();
}

void TListN::WybierzKierunek()
{
    std::optional<TR5Bufor> k;
    if (R5Dialog)
        k = R5Dialog();
    else if (Aplik && Aplik->Parametry) {
        TParametryProgramu* p = Aplik->Parametry;
        k = R5Wybierz(p->GetFolderDanych(), [p] { p->KeyboardSetSuspend(); }, [p] { p->KeyboardSetRestore(); });
    }
    // A choice that was given up leaves the earlier direction as it was.
    if (k)
        FR5 = k;
}

// The first call asks for the direction and FR5 keeps it, so several calls under one command, each
// writing another part, ask once. HandleEvent drops it at the next event that is not a broadcast.
// Returns false, with the fields untouched, when no direction was chosen.
bool TListN::WpiszKierunek(int part, int group, int nrWGr, int width, int count, int mode, bool separator, bool clear)
{
    if (!FR5)
        WybierzKierunek();
    if (!FR5)
        return false;
    const QString text = R5Czesc(*FR5, part, separator);
    StoreDocument();
    if (clear)
        WyczyscGrupe(group);
    WpiszTekstEx(text, group, nrWGr, width, count, 0, 1, mode);
    return true;
}

// Answers cmYes when nothing had changed or the save succeeded, cmNo when the changes are given
// up, and cmCancel when the user cancelled or the save failed. A caller can therefore go on for
// anything but cmCancel. The store comes first so that text still only in the controls counts as a
// change.
uint32_t TListN::ZapytajOZapis(bool noCancel)
{
    StoreDocument();
    if (!Documents()->Changed())
        return cmYes;
    uint32_t flags = mfConfirmation | mfYesButton | mfNoButton;
    if (!noCancel)
        flags |= mfCancelButton;
    uint32_t answer = Zapytaj(RvTekst(3042), flags);
    if (answer == cmYes) {
        // a workbook without a file asks for its name
        bool saved = false;
        try {
            // SaveAs gives 0 only for a written file; its 254 and 255 both end as not saved and so
            // as cmCancel.
            saved = HasFile() ? Save() : SaveAs(false) == 0;
        } catch (const EAbort&) {
            // EAbort is the quiet exception: it ends the save without a message, so it is caught
            // ahead of the handler that shows one.
            saved = false;
        } catch (const Exception& e) {
            Zapytaj(e.Message(), mfError | mfOKButton);
            saved = false;
        }
        // After No the change marks are cleared instead, so a second question about the same
        // edits, on closing and then on quitting, does not come up.
        if (!saved)
            answer = cmCancel;
    } else if (answer == cmNo)
        Documents()->ChangedClear();
    return answer;
}

void TListN::UruchomProces(const QString& path)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return;
    // a copy runs: the repository keeps its own object
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    if (!repo->FindInterfaceClone(path, IHbProcess::IID, intf) || !intf)
        return;
    IPtr<IHbProcess> process;
    if (!Supports<IHbProcess>(intf, &process) || !process)
        return;
    UruchomProcesObiekt(process);
}

// Lends the window to a process through the process's own container, then runs it. List data
// already there is reused and pointed at this window; file info and elements are added only where
// the container has none, so ones put in earlier are kept. A process without a container runs with
// nothing added.
void TListN::UruchomProcesObiekt(const IPtr<IHbProcess>& process)
{
    IPtr<IHbInterfaceContainer> container;
    Supports<IHbInterfaceContainer>(process->GetCustomData(), &container);
    if (container) {
        // the container answers with a counted reference: adopted, not counted again
        IPtr<IDocumentsListProcessData> data;
        if (!ContainerSupports<IDocumentsListProcessData>(container.get(), &data)) {
            data = IPtr<IDocumentsListProcessData>(new TDocumentProcessData);
            container->Add(data);
        }
        data->SetNavigator(Nawigator());
        data->SetDocCurrField(CurrentField());
        if (!ContainerSupports<IDocumentFileInfo>(container.get()))
            container->Add(FileInfo());
        if (!ContainerSupports<IDocumentElements>(container.get()))
            container->Add(DocElements());
    }
    process->Execute();
}

namespace {

// Runs a clipboard process on the window's navigator and current field.
void UruchomNaOknie(TRvProces& process, TRvDokSkoroszytNawigator* navigator, const IDocumentCurrentField* field)
{
    auto* data = new TDocumentProcessData;
    // Takes the first counted reference before the setters run, so the object is freed by its
    // references and needs no delete.
    const IPtr<IDocumentsListProcessData> ref(data);
    data->SetNavigator(navigator);
    data->SetDocCurrField(field);
    process.SetCustomData(ref);
    process.Execute();
}

}  // namespace

void TListN::KopiujDokument()
{
    StoreDocument();
    TRvDokumentKopiuj process;
    UruchomNaOknie(process, Nawigator(), CurrentField());
}

void TListN::WklejRubryke()
{
    // what is typed but not stored stays in the fields the paste leaves alone
    StoreDocument();
    TRvDokumentRubrykaWklej process;
    UruchomNaOknie(process, Nawigator(), CurrentField());
    LoadDocument();
}

void TListN::KopiujRubryke()
{
    StoreDocument();
    TRvDokumentRubrykaKopiuj process(
        ServiceLocator::TryGetService<IRvDocumentDataToClipboard>(RV_DOKUMENT_RUBRYKA_AKTYWNA_CSV_KOPIUJ));
    UruchomNaOknie(process, Nawigator(), CurrentField());
}

HRESULT TListN::QueryInterface(const TGUID& iid, void** obj)
{
    // Given out without counting, since the desktop owns the window and its _AddRef does nothing.
    if (iid == IRvDocFormularzOpcjeWidoku::IID) {
        *obj = static_cast<IRvDocFormularzOpcjeWidoku*>(this);
        return S_OK;
    }
    return TListDbfN::QueryInterface(iid, obj);
}

// Reads the kind's view options again and applies them: the mask's frozen area when the window has
// a mask, the frozen margins to the group. With ARedraw false the new values show at the next
// drawing.
void TListN::RefreshViewOptions(bool ARedraw)
{
    TOknoGroup* g = Grupa();
    if (!g)
        return;
    const std::unique_ptr<TRvFormOptions> options = RvFormOptionsRead(DocumentId());
    if (TMaskScroller* mask = Mask()) {
        mask->MaskFreezeTop = options->HScrollGroups()->MaskFreezeTop();
        mask->MaskFreezeLeft = options->HScrollGroups()->MaskFreezeLeft();
        mask->MaskFreezeHeight = options->HScrollGroups()->MaskFreezeHeight();
    }
    g->SetFrozenTop(options->MarginsFrozen()->Top());
    g->SetFrozenBottom(options->MarginsFrozen()->Bottom());
    if (ARedraw)
        DrawView();
}

// ---------------------------------------------------------------- SAD

void TListN::PobierzDaneSAD(TSADDial& dial, int rodzaj)
{
    if (rodzaj != 0)
        return;
    // A kind without a case adds nothing to the dial, and GenerujSADZListu then stops at its count
    // of positions.
    switch (DocumentKind()) {
    case rjSMGS:
        SADDaneSMGS(*this, dial);
        break;
    case rjCIM2006:
        SADDaneCIM2006(*this, dial);
        break;
    case rjZalSMGS:
        SADDaneZalSMGS(*this, dial);
        break;
    default:
        break;
    }
}

bool TListN::GenerujeSAD()
{
    const int rodzaj = DocumentKind();
    return rodzaj == rjCIM2006 || rodzaj == rjWykazCIM2k6 || rodzaj == rjSMGS || rodzaj == rjZalSMGS;
}

void TListN::GetCommands(TCommandSet& commands)
{
    TListDbfN::GetCommands(commands);
    // Only takes the command away; for the kinds that qualify, the base's decision stands.
    // GenerujSADZListu tests the kind again for calls that do not come through a menu.
    if (!GenerujeSAD())
        commands.DisableCmd(cmGenerujSAD);
}

void TListN::GenerujSADZListu()
{
    if (!GenerujeSAD())
        return;
    StoreDocument();
    // Frees the dialog on every way out, the early returns and exceptions included. It is a view,
    // so it goes through Free and not delete.
    struct TZwolnij {
        TSADDial* D;
        ~TZwolnij() { D->Free(); }
    } dial{new TSADDial(SADPrzeniesWczytaj(), Aplik ? Aplik->SADTrybBrutto : uint16_t(sadBruttoTaraNetto))};
    dial.D->UstawNotatnik(SADNotatnikNazwy());
    PobierzDaneSAD(*dial.D, 0);
    if (dial.D->LiczbaPozycji() == 0) {
        Zapytaj(RvTekst(3075), mfInformation | mfOKButton);
        return;
    }
    dial.D->PokazPozycje();
    // Stays cmCancel when there is neither a hook nor a desktop, so nothing is generated without
    // an answer.
    uint32_t wynik = cmCancel;
    if (SADDialog)
        wynik = SADDialog(*dial.D);
    else if (DeskTop)
        wynik = DeskTop->ExecView(dial.D);
    if (wynik != cmOK)
        return;
    // The chosen mode and the carry word are kept only after OK; the next dialog starts from both.
    if (Aplik)
        Aplik->SADTrybBrutto = dial.D->WybranyTrybBrutto();
    SADPrzeniesZapisz(dial.D->PrzeniesSlowo());
    IPtr<IRvAppFormularzeFabryka> fabryka = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>();
    TWindow* okno = nullptr;
    if (!fabryka || !fabryka->CreateDocKind(QStringLiteral("SAD"), QString(), RvFormaDokumenty, okno) || !okno)
        return;
    if (Aplik)
        Aplik->InsertWindow(okno);
    else if (DeskTop)
        DeskTop->Insert(okno);
    // The factory may give another class of window, which then stays unfilled. The dialog is freed
    // when this method returns, so GenerujSAD must not keep a pointer to it.
    if (auto* sad = dynamic_cast<TListN*>(okno))
        sad->GenerujSAD(*dial.D);
}

// ---------------------------------------------------------------- field access

void TListN::PobierzTekst(const TRvDokDane& document, int group, int nrWGr, QString& text) const
{
    int index = 0;
    // A field the layout lacks reads as empty text, so callers need not test for it first.
    text = FindElem(group, nrWGr, &index) ? document.GetStr(index) : QString();
}

void TListN::TekstGrupy(const TRvDokDane& document, int group, int first, int last, int maxLen, QString& text) const
{
    text.clear();
    // A negative last means up to the group's final line; otherwise the line last is included.
    const int end = last < 0 ? GroupElemCount(group) : last;
    for (int k = first; k <= end && text.size() < maxLen; ++k) {
        QString field;
        PobierzTekst(document, group, k, field);
        // NULs become blanks before the fields are joined, so the squeezing of blanks can treat
        // them alike.
        field.replace(QChar(0), QLatin1Char(' '));
        text = UsunZbedneSpacje(text + QLatin1Char(' ') + field);
    }
    // The result is exactly maxLen long: for 10, a text of 13 characters is cut to 10 and one of 4
    // gets 6 blanks.
    text = text.left(maxLen).leftJustified(maxLen, QLatin1Char(' '));
}

// Writes through a scratch document: the text reaches the controls only, and the navigator's
// document gets it at the next StoreDocument. Returns the characters taken, 0 for a field the
// layout lacks. Mode 1 pours by srPrzelejWyrazy, any other value by srPrzelej.
int TListN::WpiszTekstEx(const QString& text, int group, int nrWGr, int width, int count, int, int step, int mode)
{
    int index = 0;
    if (!FindElem(group, nrWGr, &index))
        return 0;
    std::unique_ptr<TRvDokDane> d = CreateDocument();
    // Filled from the controls first, because the whole scratch document goes back to them and
    // would otherwise wipe the fields the text does not touch.
    ControlsToDocument(*d);
    const int taken = d->WriteText(text, index, width, count, step, mode == 1 ? srPrzelejWyrazy : srPrzelej);
    DocumentToControls(*d);
    return taken;
}

void TListN::WpiszTekst(const QString& text, int group, int nrWGr)
{
    WpiszTekstEx(text, group, nrWGr, ElemLen(group, nrWGr), 1, 0, 1, 0);
}

void TListN::WyczyscPola(int group, int from, int to)
{
    for (int k = from; k <= to; ++k) {
        const int len = ElemLen(group, k);
        // Lines without a field have no length and are skipped, so a range may reach past the
        // group. Both ends count: 2 to 4 blanks three lines.
        if (len > 0)
            WpiszTekstEx(QString(len, QLatin1Char(' ')), group, k, len, 1, 0, 1, 0);
    }
}

void TListN::WyczyscGrupe(int group)
{
    // Unlike WyczyscPola, the blanking is done in the navigator's document. The store keeps what
    // is typed in other groups, which the LoadDocument at the end would overwrite.
    StoreDocument();
    TRvDokDane* d = GetDokument();
    for (int k = GroupElemCount(group); k >= 1; --k) {
        int index = 0;
        if (const TBuforElemInfo* e = FindElem(group, k, &index))
            d->SetStr(index, QString(e->Len, QLatin1Char(' ')));
    }
    LoadDocument();
}

void TListN::WyczyscBiezacaGrupe()
{
    if (const int group = FocusedGroup())
        WyczyscGrupe(group);
}

void TListN::WyczyscDokument()
{
    GetDokument()->Clear();
    LoadDocument();
}

namespace {

// The text without thousand separators (the program's, and blanks of
// every kind) and NULs.
QString BezSeparatorow(const QString& text)
{
    QString t = text;
    const QChar own = FormatSettings().ThousandSeparator;
    t.removeIf([own](QChar c) { return c == own || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c.isNull(); });
    return t;
}

}  // namespace

// Empty text gives -2 and text that is no number gives -1. The decimal mark is a dot whatever the
// system's locale: "1 234.5" is stripped to "1234.5" and gives 1234.5.
double RvWartoscTekstu(const QString& text)
{
    const QString t = BezSeparatorow(text);
    if (t.isEmpty())
        return -2;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The parser also takes words such as "inf" and "nan"; they count as no number here.
    if (!ok || !std::isfinite(v))
        return -1;
    return v;
}

double TListN::WartoscPolaEx(const TRvDokDane& document, int group, int nrWGr, int) const
{
    QString text;
    PobierzTekst(document, group, nrWGr, text);
    return RvWartoscTekstu(text);
}

double TListN::WartoscPola(const TRvDokDane& document, int group, int nrWGr, int) const
{
    // an empty field and a text that is no number both read 0
    const double v = WartoscPolaEx(document, group, nrWGr, 0);
    QString text;
    PobierzTekst(document, group, nrWGr, text);
    // The value alone cannot tell a field holding "-1" from a bad text, so the text is parsed
    // again for its flag: "-1" gives -1 and "abc" gives 0.
    bool ok = false;
    QLocale::c().toDouble(BezSeparatorow(text), &ok);
    return ok ? v : 0;
}

int64_t TListN::WartoscPolaZaokr(const TRvDokDane& document, int group, int nrWGr) const
{
    // Cuts towards zero and does not round: 12.9 gives 12 and -12.9 gives -12. An empty field
    // still gives -2 and a bad text -1, as in WartoscPolaEx.
    return int64_t(std::trunc(WartoscPolaEx(document, group, nrWGr, 0)));
}

int TListN::PierwszaWolnaLinia(int group)
{
    // Lines typed but not yet stored must count as taken, or the answer could point at one of
    // them.
    StoreDocument();
    return GetDokument()->GroupFirstFreeLine(group, -1);
}

TView* TListN::ZnajdzKontrolke(int group, int nrWGr) const
{
    if (!Grupa())
        return nullptr;
    int k = 0;
    // Counts only the group's own controls, in the order the window holds them, starting from 1; a
    // number below 1 or past the last gives null.
    for (TView* v : Grupa()->Controls)
        if (v->GetGroupIndex() == group && ++k == nrWGr)
            return v;
    return nullptr;
}

// ---------------------------------------------------------------- events

void TListN::HandleEvent(TEvent& event)
{
    // the chosen direction serves one command; the broadcasts its own
    // writes send must not drop it (the next box asked again)
    if (event.What != evBroadcast)
        FR5.reset();
    // Handled ahead of the base and cleared even when there is nowhere to go. The first key goes
    // forward, past the last document into a new one, and the second goes back; with Shift they
    // jump to the last or the first document.
    if (event.What == evKeyDown && (event.KeyCode == 0x760000 || event.KeyCode == 0x840000)) {
        const bool shift = (event.ShiftState & kbShiftBits) != 0;
        const int n = Nawigator()->GetIlosc(), i = Nawigator()->GetIndeks();
        if (event.KeyCode == 0x760000) {
            if (shift) {
                if (n >= 2 && i != n - 1)
                    DokumentOstatni();
            } else if (n > 0)
                DokumentNastepny(false, true);
        } else {
            if (shift) {
                if (n >= 2 && i != 0)
                    DokumentPierwszy();
            } else
                DokumentPoprzedni(true);
        }
        ClearEvent(event);
        return;
    }
    // The broadcast reaches other windows as well, so the sender's owner is compared with this
    // window's group and only its own boxes count.
    if (event.What == evBroadcast && (event.Command == cmCheckBoxesExtPressed || event.Command == cmRadioButtonsExtPressed)
        && event.InfoPtr && Grupa() && static_cast<TView*>(event.InfoPtr)->Owner == Grupa()) {
        StoreDocument();
        AutoEdycja(0);
        // Renamed so that the base and the test below treat a pressed box like any other changed
        // field.
        event.Command = rvfcm::ZmianaPola;
    }
    TListDbfN::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == rvfcm::ZmianaPola && GetState(sfSelected)) {
        // Neither automatic process runs while the name line has the focus. Elsewhere the edit
        // depends on the program's setting, but the control runs either way, and after the edit,
        // so it sees the edited data.
        if (!(Grupa() && Grupa()->NameLine && Grupa()->NameLine->GetState(sfFocused))) {
            if (Aplik && Aplik->Parametry && Aplik->Parametry->AutoEditOn())
                EdycjaAutomatyczna(0);
            KontrolaAutomatyczna(0);
        }
        return;
    }
    if (event.What != evCommand || !GetState(sfSelected))
        return;
    switch (event.Command) {
    case rvfcm::DokumentNastepnyEnter:
        DokumentNastepny(false, true);
        break;
    case rvfcm::DokumentNastepny:
        if (Nawigator()->GetIlosc() > 0)
            DokumentNastepny(false, true);
        break;
    case rvfcm::DokumentPoprzedni:
        DokumentPoprzedni(true);
        break;
    case rvfcm::IdzDo:
        IdzDo();
        break;
    case 111:
        KopiujDokument();
        break;
    case 112:
        WklejRubryke();
        break;
    case 113:
        KopiujRubryke();
        break;
    case 115:
        if (MessageBoxZAktKlaw(QStringLiteral("Usunąć dane dokumentu?"), {}, mfConfirmation | mfYesButton | mfNoButton,
                               mfNoButton)
            == cmYes) {
            GetDokument()->Clear();
            LoadDocument();
            StoreDocument();
            PoWyczyszczeniu(1);
            DrawView();
        }
        break;
    case 116:
        UsunDokument(true);
        break;
    case 121:
        WyczyscBiezacaGrupe();
        break;
    case 162:
        // The store lets the process work on what was typed, and the load shows what it wrote; the
        // other two imports below do the same.
        StoreDocument();
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Obliczenia\\Obciążenia"));
        LoadDocument();
        break;
    case 163:
        StoreDocument();
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Import ze słownika\\Proces"));
        LoadDocument();
        break;
    case 165:
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Generowanie\\R27"));
        break;
    case 167:
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Generowanie\\R16"));
        break;
    case 168:
        StoreDocument();
        UruchomProces(QStringLiteral("%Konfiguracja%\\Dokumenty\\Import stacji HV\\Proces"));
        LoadDocument();
        break;
    case 170:
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Generowanie\\Dyspozycja"));
        break;
    case 171:
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Generowanie\\Raport"));
        break;
    case cmGenerujSAD:
        GenerujSADZListu();
        break;
    case 175:
        KopiujDoNastepnych(false);
        break;
    case 176:
        KopiujDoNastepnych(true);
        break;
    // Nothing is done for these two, but leaving the switch still clears the event, so no other
    // view receives it.
    case 178:
    case 179:
        break;
    case 181:
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Generowanie\\Eksport danych"));
        break;
    case 182:
        WstawLinie();
        break;
    case 183:
        UsunLinie();
        break;
    case 210:
        StoreDocument();
        UruchomProces(QStringLiteral("\\Aplikacja\\Dokumenty\\Import stacji WNP\\Proces"));
        LoadDocument();
        break;
    default:
        // Returned uncleared, so that another view can still handle a command unknown here.
        return;
    }
    ClearEvent(event);
}

// ---------------------------------------------------------------- GetAction

uint32_t GetAction(const QString& format, const std::vector<TFormatParam>& params, uint32_t flags)
{
    // The low two bits of flags choose the title and each button has its own bit: 0x303 gives
    // "Potwierdzenie" with "Dodaj" and "Nadpisz".
    static const char* const titles[] = {"Uwaga", "Błąd", "Informacja", "Potwierdzenie"};
    TRect r{{0, 0}, {40, 9}};
    auto* d = new TDialog(r, QString::fromUtf8(titles[flags & 3]));
    d->Options |= ofCentered;
    d->Insert(new TStaticText(TRect{{3, 2}, {37, 5}}, FormatStr(format, params)));
    struct TB {
        uint32_t Bit;
        const char* Text;
        uint32_t Command;
    };
    static const TB buttons[] = {{0x100, "~D~odaj", cmYes}, {0x200, "~N~adpisz", cmNo}, {0x400, "O~K~", cmOK},
                                 {0x800, "Anuluj", cmCancel}};
    std::vector<const TB*> chosen;
    for (const TB& b : buttons)
        if (flags & b.Bit)
            chosen.push_back(&b);
    // Buttons are 11 wide with gaps of 2, centred in the dialog's 40 columns: two take 24, so they
    // start at 8 and 21. The max keeps the gaps from going negative when no button was chosen.
    const int width = int(chosen.size()) * 11 + std::max(0, int(chosen.size()) - 1) * 2;
    int x = (40 - width) / 2;
    TView* first = nullptr;
    for (const TB* b : chosen) {
        auto* button = new TButton(TRect{{x, 6}, {x + 11, 8}}, QString::fromUtf8(b->Text), b->Command, bfNormal);
        d->Insert(button);
        if (!first)
            first = button;
        x += 13;
    }
    if (first)
        first->Select();
    // Bit 0x80 runs the dialog over the whole application instead of the desktop. With no owner to
    // run it the answer is cmCancel, and the dialog is freed here, as it is after ExecView, which
    // does not free it.
    TGroup* owner = (flags & 0x80) ? static_cast<TGroup*>(Application) : static_cast<TGroup*>(DeskTop);
    if (!owner) {
        d->Free();
        return cmCancel;
    }
    const uint32_t result = owner->ExecView(d);
    d->Free();
    return result;
}

// ---------------------------------------------------------------- creator

namespace {

// Document windows for the kinds that have a mask; the default list window
// for the others.
class TRvAppFormularzKreator : public TInterfacedObject, public virtual IRvAppFormularzKreator {
    HB_CLASS(TRvAppFormularzKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvAppFormularzKreator(TRvListWindowMaker make) : FMake(std::move(make)) {}
    TWindow* CreateDoc(const QString& dokumentId, int formKind) override
    {
        TRvDokumentyInfo* katalog = nullptr;
        try {
            katalog = RvDokumentyInfo();
        } catch (const Exception&) {
            // A catalogue that cannot be read counts as none, so the default window opens instead
            // of an error.
            katalog = nullptr;
        }
        const TRvDokumentInfoItem* item = katalog ? katalog->Dokumenty().ItemByDokumentId(dokumentId) : nullptr;
        // Unknown kinds and kinds without a mask file go to the default creator; the rest get a
        // workbook with the kind's structure.
        if (!item || item->PlikMaski.isEmpty())
            return FDomyslny->CreateDoc(dokumentId, formKind);
        IPtr<IRvDocumentStructFactory> factory = ServiceLocator::GetService<IRvDocumentStructFactory>();
        auto workbook = std::make_unique<TRvDokSkoroszyt>();
        workbook->SetDokumentyDane(factory->CreateStruct(dokumentId));
        workbook->SetDokumentyId(dokumentId);
        // Only the notepad form is built with reList false.
        return FMake(formKind != RvFormaNotatnik, std::move(workbook));
    }

private:
    // Decides the class of window, so a caller of RvAppFormularzKreator can supply its own and
    // keep the choice of kinds made above.
    TRvListWindowMaker FMake;
    IPtr<IRvAppFormularzKreator> FDomyslny{new TRvAppDomyslnyKreator};
};

}  // namespace

void RegisterRvAppForms()
{
    RegisterRvFormOptionsTypes();
    // Without the factory service only the option types are registered and no creator is set.
    if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->RegisterCreator(QString(), RvAppFormularzKreator([](bool reList, std::unique_ptr<TRvDokSkoroszyt> wb) {
                               return static_cast<TListN*>(new TListN(reList, std::move(wb)));
                           }));
}

IPtr<IRvAppFormularzKreator> RvAppFormularzKreator(TRvListWindowMaker make)
{
    return IPtr<IRvAppFormularzKreator>(new TRvAppFormularzKreator(std::move(make)));
}
