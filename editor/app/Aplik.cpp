/*
 * Runs the text-mode editor: sets up the menu, status line, speed bars, clock and desktop, turns
 * keys and commands into dialogs, documents and prints, and closes everything down. An event first
 * passes GetEvent, which maps typed characters and stops print commands during a print, then
 * HandleEvent, where the framework and the windows go first and the command switch takes what they
 * leave. Between events Idle follows the console size and serves the data service. Many commands
 * need Parametry and do nothing while it is null. The members for the bars and the clock only
 * point at views the program group owns.
 */
#include "editor/app/Aplik.h"

#include "editor/app/ParamDlg.h"
#include "editor/app/RodzajDok.h"

#include "editor/app/Kalkulator.h"
#include "editor/app/uRvAppPomoc.h"
#include "editor/app/uRvLangDialog.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvSciezkiDialog.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDbfInfo.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbFileUtils.h"
#include "framework/HbObjectFactory.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/KALIB.h"
#include "editor/printing/uRvAppRawport.h"
#include "editor/printing/uRvParametryWydruku.h"
#include "platform/console/Console.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"
#include "textui/TvSys.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <csignal>
#include <QFileInfo>

using namespace tv;

TAplik* Aplik = nullptr;
// Written by the console control handler and read in the event loop, hence atomic. While it is
// set, quitting asks no questions.
std::atomic<bool> AplikKoniecSygnal{false};

namespace {

// Borrowed, not owned: the list must live as long as texts are asked for. While it is null,
// AplikTekst gives empty strings.
const TResStringList* g_teksty = nullptr;

// A missing key and an object of the wrong type both end in EStreamError. In the second case the
// object is freed first, as the caller never gets a pointer to it. On success the caller owns the
// view.
template <class T>
T* WczytajWidok(TTvResourceFile& zasoby, const char* klucz)
{
    tv::TObject* o = zasoby.Get(QString::fromLatin1(klucz));
    auto* v = dynamic_cast<T*>(o);
    if (!v) {
        if (o)
            o->Free();
        throw EStreamError(QStringLiteral("Brak %1 w pliku zasobów").arg(QString::fromLatin1(klucz)));
    }
    return v;
}

TMenuView* InitMenuBar(TTvResourceFile& zasoby, TRect r)
{
    auto* bar = WczytajWidok<TMenuBar>(zasoby, "MyMenuPl");
    // The stored bounds are replaced because the resource cannot know the width of the current
    // screen.
    bar->Locate(TRect{{0, 0}, {r.B.X, 1}}, false);
    return bar;
}

TStatusLine* InitStatusLine(TTvResourceFile& zasoby, TRect r)
{
    auto* read = WczytajWidok<TStatusLine>(zasoby, "MyStatusLine");
    TStatusLine* line = read;
    if (!dynamic_cast<TAplikStatusLine*>(read)) {
        // Stored as the framework's type: the editor's hints still apply.
        line = new TAplikStatusLine(*read);
        read->Free();
    }
    line->Locate(TRect{{0, r.B.Y - 1}, {r.B.X, r.B.Y}}, false);
    return line;
}

// Commands disabled until a form window enables them.
void WylaczKomendy()
{
    // The set lists what is to be switched off: EnableCmd here only adds a number to it, and
    // DisableCommands then acts on the whole set. Both ends of a range belong to it, so 20 to 22
    // adds three commands.
    TCommandSet s;
    auto range = [&s](uint32_t a, uint32_t b) {
        for (uint32_t c = a; c <= b; ++c)
            s.EnableCmd(c);
    };
    range(20, 22);
    range(111, 121);
    s.EnableCmd(144);
    range(153, 156);
    range(159, 171);
    range(173, 188);
    s.EnableCmd(190);
    s.EnableCmd(191);
    s.EnableCmd(210);
    TView::DisableCommands(s);
}

TSpeedItem* Przyciski(const std::vector<TAplik::TPrzycisk>& lista)
{
    // Each button takes the rest of the chain as its successor, so the chain is built from the
    // last entry back and the first entry ends up as its head. An empty list gives null.
    TSpeedItem* items = nullptr;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        items = NewButton(QString::fromUtf8(it->Tekst), it->Komenda, items);
    return items;
}

// The native keyboard while a dialog runs, the chosen set again after it.
struct TKlawiaturaNatywna {
    TParametryProgramu* P;
    explicit TKlawiaturaNatywna(TParametryProgramu* p) : P(p)
    {
        if (P)
            P->KeyboardSetSuspend();
    }
    // Runs on every way out of the dialog's scope, an early return or an exception included.
    ~TKlawiaturaNatywna()
    {
        if (P)
            P->KeyboardSetRestore();
    }
    // A copy would restore the keyboard set a second time, possibly while the dialog is still
    // open.
    TKlawiaturaNatywna(const TKlawiaturaNatywna&) = delete;
    TKlawiaturaNatywna& operator=(const TKlawiaturaNatywna&) = delete;
};

// The stored options object at the path copied into `opcje`; false when the
// repository holds none there.
template <class T>
bool WczytajOpcje(IHbObjectRepository& repo, const QString& sciezka, T& opcje)
{
    if (!repo.HasOptions(sciezka))
        return false;
    // An object of another class at this path counts as absent: the result is false and opcje
    // keeps the values it came with.
    auto* stored = dynamic_cast<T*>(repo.FindObject(sciezka));
    if (stored)
        opcje.Assign(stored);
    return stored != nullptr;
}

// The dialog run modally over the application and freed; the command it
// ended with.
uint32_t WykonajModalnie(TView* d)
{
    uint32_t wynik = cmCancel;
    try {
        wynik = Application->ExecView(d);
    } catch (...) {
        // The dialog belongs to this function from the call on, so it is freed on an exception as
        // well; callers must not touch it afterwards.
        d->Free();
        throw;
    }
    d->Free();
    return wynik;
}

// A text window over the desktop, centred, at most 76 by 22.
void PokazTekst(const QString& tytul, const QStringList& linie)
{
    // Sized from the desktop when there is one. On a desktop of 80 by 23 the window is 76 by 22
    // and starts at column 2, row 0.
    const TRect r = DeskTop ? DeskTop->GetExtent() : Application->GetExtent();
    const int w = std::min(r.B.X - r.A.X, 76);
    const int h = std::min(r.B.Y - r.A.Y, 22);
    const TPoint o{(r.B.X - r.A.X - w) / 2, (r.B.Y - r.A.Y - h) / 2};
    auto* okno = new TRvTekstOkno(TRect{o, {o.X + w, o.Y + h}}, tytul, linie);
    // Besides placing the window now, this lets UlozOkna centre it again when the console changes
    // size while it is open.
    okno->Options |= ofCentered;
    WykonajModalnie(okno);
}

QString CzytajTekst(const QString& plik)
{
    QFile f(plik);
    // A file that cannot be opened gives the same empty string as an empty file, so callers cannot
    // tell the two apart.
    if (plik.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

TWindow* PierwszeOkno(TGroup* desktop)
{
    // The predicate has already proved the type by dynamic_cast, so the static cast holds; null
    // from FirstThat stays null.
    return static_cast<TWindow*>(
        desktop->FirstThat([](TView* v) { return v->IsKindOf(vkWindow) && dynamic_cast<TWindow*>(v); }));
}

}  // namespace

QString AplikTekst(int32_t numer)
{
    return g_teksty ? g_teksty->Get(numer) : QString();
}

void SetAplikTeksty(const TResStringList* teksty)
{
    g_teksty = teksty;
}

void RegisterAplikStreamTypes()
{
    RegisterMenusTypes();
    RegisterResourceTypes();
    static std::once_flag once;
    // The status line type is registered once, however often this function is called.
    std::call_once(once, [] { RegisterType(StreamRecOf<TAplikStatusLine>(TAplikStatusLine::StreamType)); });
}

// Turns the setting's text into an idle interval. Text that is no number, and "0", give 65535; 1
// to 4 are raised to 60; larger values are kept up to the 16-bit limit, so " 90 " gives 90 and
// "70000" gives 65535.
uint16_t InterwalBezczynnosci(const QString& tekst)
{
    bool ok = false;
    const int v = tekst.trimmed().toInt(&ok);
    if (!ok || v == 0)
        return 65535;
    if (v >= 1 && v <= 4)
        return 60;
    return uint16_t(std::clamp(v, 0, 65535));
}

// --- TAplikStatusLine ---

TAplikStatusLine::TAplikStatusLine(TStatusLine& read) : TStatusLine(read.GetBounds(), read.Defs)
{
    // The definitions now belong to the new line. InitStatusLine frees the old one right after
    // this, which would destroy them if it still pointed at them.
    read.Defs = nullptr;
    read.Items = nullptr;
}

QString TAplikStatusLine::Hint(uint32_t helpCtx)
{
    // The help context number doubles as the number of the hint text, so a new context needs a
    // text of the same number.
    return helpCtx == hcNoContext ? QString() : AplikTekst(int32_t(helpCtx));
}

// --- TAplikDeskTop ---

void TAplikDeskTop::HandleEvent(TEvent& event)
{
    // A change of focus on the desktop may bring up a window with another input language. The
    // application answers this broadcast in its HandleEvent by choosing the language again.
    if (event.What == evBroadcast && event.Command == cmReceivedFocus && Application)
        Message(Application, evBroadcast, rvcm::PokazJezyk, event.InfoPtr);
    TDeskTop::HandleEvent(event);
}

// --- TAplik ---

const std::vector<TAplik::TPrzycisk>& TAplik::PrzyciskiEdycji()
{
    // The copy, paste and clear buttons carry commands 111, 112, 113 and 115, which WylaczKomendy
    // starts disabled.
    static const std::vector<TPrzycisk> p{
        {"[Kopiuj dokument]", 111}, {"[Kopiuj rubrykę]", 113}, {"[Wklej rubrykę]", 112}, {"[  ↓  ]", 140},
        {"[  ↑  ]", 142},           {"[ ? Edycja ]", 1131},    {"[Czyść]", 115},
    };
    return p;
}

const std::vector<TAplik::TPrzycisk>& TAplik::PrzyciskiNarzedzi()
{
    static const std::vector<TPrzycisk> p{
        {"[Otwórz]", 1101},      {"[Rodzaj]", 1110},    {"[Wydruk]", 156},    {"[Druk 1]", 159},  {"[ ? ]", 1130},
        {"[Ustawienie]", 1105},  {"[Kalkulator ]", 1201}, {"[Kalendarz]", 1202}, {"[PProg]", 1124},
    };
    return p;
}

// The commands GetEvent refuses while a print runs. Several of them are also in the table of
// Wyglad, so those appearance dialogs cannot be opened during a print either.
bool TAplik::KomendaDrukowania(uint32_t c)
{
    switch (c) {
    case 156: case 159: case 184: case 185: case 190: case 1105: case 2042: case 2401: case 2403: case 2404:
    case 2406: case 2408: case 2409: case 2410: case 2413: case 2416: case 2417: case 2418: case 2419:
    case 3408: case 3439: case 3442:
        return true;
    default:
        return false;
    }
}

const TAplik::TWyglad* TAplik::Wyglad(uint32_t command)
{
    static const TWyglad tabela[] = {
        {3445, 14373, 1}, {2401, 1408, 2},   {2042, 2183, 3},   {2419, 12559, 4}, {2416, 10789, 5},
        {2403, 3616, 6},  {3442, 13569, 7},  {2413, 7624, 8},   {2406, 14483, 9}, {2408, 14822, 10},
        {2404, 2620, 15}, {2418, 11977, 16}, {2410, 6424, 17},  {2409, 7056, 18}, {3435, 12964, 24},
        {3436, 13108, 25}, {2415, 14943, 40}, {2417, 11310, 42}, {3439, 13178, 43}, {2414, 9776, 44},
    };
    // A command that is not in the table gives null, and HandleEvent then tries the recent files
    // and the command executor.
    for (const TWyglad& w : tabela)
        if (w.Komenda == command)
            return &w;
    return nullptr;
}

// Picks the page the appearance dialog opens on. Forms 7, 9, 10 and 44 give -1. Forms 42 and 43
// count sheets from 1 but also accept 0: sheet 3 gives page 2, and sheet 0 stays 0. For the other
// forms the sheet number is the page.
int TAplik::StronaWygladu(int formId, uint8_t arkusz)
{
    if (formId == 7 || formId == 9 || formId == 10 || formId == 44)
        return -1;
    if ((formId == 42 || formId == 43) && arkusz != 0)
        return arkusz - 1;
    return arkusz;
}

void TAplik::WyswietlWyglad(const TWyglad& wyglad)
{
    // The dialog is found by an id made from the form number. When none is registered under it,
    // the command ends here without a message.
    const QString id = RvWygladDialogId(wyglad.FormId);
    if (!Parametry || !GlobalContainer().HasServiceId(id))
        return;
    IPtr<IRvAppWygladDialog> dialog = GlobalContainer().Resolve<IRvAppWygladDialog>(id);
    if (dialog->Execute(*Parametry, wyglad.Offset, StronaWygladu(wyglad.FormId, Parametry->GetArkusz()))) {
        Parametry->SetZmieniony(true);
        ZaktualizujOkna();
    }
}

void TAplik::ZaktualizujOkna()
{
    if (!DeskTop)
        return;
    DeskTop->ForEach([](TView* v) {
        if (v->Options & ofTileable)
            if (IRvAppOknoDokumentu* okno = OknoDokumentu(v))
                okno->ZaktualizujWyglad();
    });
}

void TAplik::UsunPozycjeAdmin(bool modeAdmin)
{
    if (modeAdmin || !MenuBar)
        return;
    // Unlinked from whichever menu holds it.
    std::function<bool(TMenu*)> usun = [&usun](TMenu* menu) {
        if (!menu)
            return false;
        // p points at the link that leads to the item, be it Items or a Next field, so the first
        // item is unlinked the same way as a later one.
        for (TMenuItem** p = &menu->Items; *p; p = &(*p)->Next) {
            TMenuItem* item = *p;
            if (!item->Name.isEmpty() && !item->SubMenu && item->Command == rvcm::EdytorRepozytorium) {
                *p = item->Next;
                // Items has been relinked by now, so it is a valid new default even when the first
                // item was the one removed; it is null when the menu is now empty.
                if (menu->Default == item)
                    menu->Default = menu->Items;
                // The removed item keeps no link to the items that stay in the menu.
                item->Next = nullptr;
                delete item;
                return true;
            }
            if (item->SubMenu && usun(item->SubMenu))
                return true;
        }
        return false;
    };
    usun(MenuBar->Menu);
}

// The three factories run inside the TApplication constructor, before FParametry is initialised,
// so they may use only the resource file and the rectangle they are given. The desktop leaves the
// top row to the menu and the bottom row to the status line; UstawPaski moves it further down when
// there are speed bars.
TAplik::TAplik(TTvResourceFile& zasoby, TAplikParametry parametry)
    : TApplication(TParts{[](TRect r) {
                              ++r.A.Y;
                              --r.B.Y;
                              return static_cast<TDeskTop*>(new TAplikDeskTop(r));
                          },
                          [&zasoby](TRect r) { return InitStatusLine(zasoby, r); },
                          [&zasoby](TRect r) { return InitMenuBar(zasoby, r); }}),
      FParametry(std::move(parametry))
{
    Aplik = this;
    // Cleared before the handler is added: the other way round, a signal arriving between the two
    // lines would be lost.
    AplikKoniecSygnal = false;
    AddConsoleCtrlHandler(&TAplik::CtrlHandler);
    UstawPaski();
    FClock = new TClockView(TRect{{Size.X - ClockWidth, 0}, {Size.X, 1}});
    FClock->Update();
    Insert(FClock);
    WylaczKomendy();
    // Without the command line service the menu stays as it was read, with the administrator's
    // item in it.
    if (IPtr<IRvAppCommandLineParams> cmd = ServiceLocator::TryGetService<IRvAppCommandLineParams>())
        UsunPozycjeAdmin(cmd->GetModeAdmin());
    FOstatniaSzerokosc = Size.X;
    FOstatniaWysokosc = Size.Y;
}

void TAplik::Done()
{
    // The handler goes first, so no signal reaches an object being taken down. The windows are
    // closed next, while the bars, the menu and the rest of the program still exist.
    RemoveConsoleCtrlHandler(&TAplik::CtrlHandler);
    if (DeskTop)
        ZamknijWszystkie();
    // The group frees these views in TApplication::Done; the members are cleared so that nothing
    // reaches them afterwards.
    FClock = nullptr;
    FEditBar = nullptr;
    FToolsBar = nullptr;
    TApplication::Done();
    // The global is cleared only if it still names this object, since a later instance may have
    // replaced it.
    if (Aplik == this)
        Aplik = nullptr;
}

bool TAplik::CtrlHandler(uint32_t ctrlType)
{
    // Other control types leave the flag alone, so a quit they lead to brings no emergency save
    // from GetEvent.
    if (ctrlType == CTRL_CLOSE_EVENT || ctrlType == CTRL_SHUTDOWN_EVENT || ctrlType == CTRL_LOGOFF_EVENT)
        AplikKoniecSygnal = true;
    // The program object's own handler puts the quit command.
    return false;
}

void TAplik::UstawPaski()
{
    // The setting is kept as text; its checked value is stored back as the interval in force each
    // time the bars are rebuilt.
    const uint16_t interwal = InterwalBezczynnosci(FParametry.InterwalTekst());
    FParametry.SetInterwal(interwal);
    const TRect r = GetExtent();
    // Both bars are freed and their pointers cleared before any is made, because a bar that is now
    // switched off gets no new object and would leave a dangling pointer.
    for (TSpeedBar** bar : {&FEditBar, &FToolsBar}) {
        if (*bar) {
            (*bar)->Free();
            *bar = nullptr;
        }
    }
    const uint16_t paski = FParametry.Paski();
    // Rows are given out from 1, below the menu. With both bits set the edit bar takes row 1, the
    // tools bar row 2, and the desktop starts at row 3 with FIloscPaskow at 2. With only bit 2 set
    // the tools bar moves up to row 1.
    int row = 1;
    if (paski & 1)
        FEditBar = new TSpeedBar(row++, Przyciski(PrzyciskiEdycji()));
    if (paski & 2)
        FToolsBar = new TSpeedBar(row++, Przyciski(PrzyciskiNarzedzi()));
    FIloscPaskow = row - 1;
    if (DeskTop)
        DeskTop->Locate(TRect{{0, row}, {r.B.X, r.B.Y - 1}}, false);
    if (FEditBar)
        Insert(FEditBar);
    if (FToolsBar)
        Insert(FToolsBar);
    Redraw();
}

void TAplik::KlawiaturaZmieniona()
{
    Message(this, evBroadcast, rvcm::KlawiaturaZmieniona, nullptr);
}

void TAplik::SetKeyboard(uint8_t set)
{
    // Stored before the broadcast, because AktualizujJezyk, which answers it, reads the set back
    // from the parameters.
    FParametry.SetKeyboardSet(set);
    KlawiaturaZmieniona();
    AktualizujJezyk();
}

void TAplik::AktualizujJezyk()
{
    IPtr<IRvAppKeyboardController> kb = ServiceLocator::TryGetService<IRvAppKeyboardController>();
    if (!kb)
        return;
    QString iso;
    // The current window's own language comes first; otherwise the keyboard set decides. Sets
    // count from 1 and the language list from 0, so set 1 asks for language 0. Set 0, or a missing
    // language service, leaves the id empty.
    if (auto* okno = DeskTop ? dynamic_cast<const IRvAppJezykWprowadzania*>(DeskTop->Current) : nullptr) {
        iso = okno->JezykWprowadzaniaIsoId();
    } else if (const uint8_t set = FParametry.KeyboardSet(); set > 0) {
        if (IPtr<IRvAppParametryJezyki> j = ServiceLocator::TryGetService<IRvAppParametryJezyki>())
            iso = j->JezykZestawu(uint8_t(set - 1));
    }
    try {
        kb->SetCurrLangIsoId(iso);
    } catch (const Exception&) {
        // a language whose mapping cannot be read types natively
        kb->SetCurrLangIsoId(QString());
    }
}

bool TAplik::DrukTrwa()
{
    IPtr<IRvAppPrintManager> pm = ServiceLocator::TryGetService<IRvAppPrintManager>();
    // Without a print manager there is no print to wait for.
    return pm && pm->Printing();
}

void TAplik::GetEvent(TEvent& event)
{
    // Modal dialogs fetch their events through here as well, so the steps below also work while
    // one is open.
    TApplication::GetEvent(event);
    // the quit a signal put reaches whichever loop runs, a dialog's too:
    // what was typed is kept before anything else happens
    if (event.What == evCommand && event.Command == cmQuit && AplikKoniecSygnal && !FZapisanoAwaryjnie) {
        // Raised before the saving starts, so that a second quit event cannot begin another round
        // of it.
        FZapisanoAwaryjnie = true;
        ZapiszAwaryjnie();
    }
    if (event.What == evKeyDown) {
        switch (event.KeyCode) {
        // The key is not cleared after switching the set: it goes on to the views like any other.
        case kbF10: SetKeyboard(0); break;
        case kbAltF10: SetKeyboard(1); break;
        case 0x00670000: SetKeyboard(2); break;  // Ctrl+F10
        case 0x005D0000: SetKeyboard(3); break;  // Shift+F10
        default: break;
        }
        if (IPtr<IRvAppKeyboardController> kb = ServiceLocator::TryGetService<IRvAppKeyboardController>()) {
            IPtr<IRvAppKeyControler> kc = kb->GetKeyController();
            char16_t ch = event.CharCode;
            // ch starts as the typed character and replaces it only when the mapping knows the
            // key, so unmapped keys keep their own character.
            if (kc && kc->GetKeyMapping() && kc->FindChar(event.VirtualKey, event.ShiftState, ch))
                event.CharCode = ch;
        }
    } else if (event.What == evCommand) {
        // Help is answered here and not in HandleEvent, so it opens over a modal dialog too. The
        // context is that of the current view, or the program's own when there is none.
        if (event.Command == rvcm::Pomoc) {
            ClearEvent(event);
            PokazPomoc(Current ? Current->GetHelpCtx() : GetHelpCtx());
            return;
        }
        // Stopped before any view sees the event, so neither a window nor the command switch can
        // start a second print.
        if (KomendaDrukowania(event.Command) && DrukTrwa()) {
            MessageBox(QStringLiteral("\003%s"), {QStringLiteral("Proszę czekać na zakończenie wydruku i ponowić komendę.")},
                       mfError | mfOKButton);
            ClearEvent(event);
        }
    }
}

void TAplik::HandleEvent(TEvent& event)
{
    // Quitting asks first; the quit command put after the questions (or by
    // a signal) reaches the program loop.
    if (event.What == evCommand && (event.Command == rvcm::Koniec || event.Command == rvcm::KoniecMenu)) {
        // Once the questions are answered, or a signal asks for the end, the command is turned
        // into the framework's quit. Otherwise Zakoncz asks, and puts cmQuit itself if nothing is
        // refused.
        if (FKoniecPotwierdzony || AplikKoniecSygnal) {
            event.Command = cmQuit;
            TApplication::HandleEvent(event);
            return;
        }
        ClearEvent(event);
        Zakoncz();
        return;
    }
    // The menu, the status line and the windows get the event first. What they take comes back
    // cleared and matches no case below.
    TApplication::HandleEvent(event);
    switch (event.What) {
    case evKeyDown:
        if (event.KeyCode == 0x00100011) {  // Ctrl+Q
            if (DrukTrwa() && MessageBox(AplikTekst(3054), {}, mfInformation | mfYesButton | mfNoButton) == cmYes)
                ServiceLocator::GetService<IRvAppPrintManager>()->PrintDone();
            ClearEvent(event);
        } else if (event.KeyCode == 0x006B0000) {  // Alt+F4
            ClearEvent(event);
            Zakoncz();
        } else if (event.KeyCode == 0x002C001A) {  // Ctrl+Z no window took
            // a full-screen program of a terminal suspends: the console
            // gives the shell its terminal back and repaints on fg
            ClearEvent(event);
            ::raise(SIGTSTP);
        }
        break;
    case evCommand:
        switch (event.Command) {
        case rvcm::ZapiszWszystkie: KomunikatDoOkien(rvcm::Zapisz); break;
        case rvcm::ZamknijWszystkie: ZamknijWszystkie(); break;
        // Cleared before the throw, as the ClearEvent after the inner switch is then never
        // reached.
        case rvcm::TestWyjatku: ClearEvent(event); throw Exception(QStringLiteral("Test obsługi wyjątku."));
        case rvcm::NowyDokument:
            if (Parametry) {
                const uint16_t rodzaj = Parametry->Widok<TBlokNowyDokument>(bdNowyDokument).U16(TBlokNowyDokument::Wybrany);
                IPtr<IRvAppDokumentyInfo> info = ServiceLocator::GetService<IRvAppDokumentyInfo>();
                // a profile that never chose a kind starts with the domestic note
                const QString id = rodzaj == 0 ? info->IdToDokumentId(QStringLiteral("rjLp")) : info->HashToDokumentId(rodzaj);
                OtworzDokument(id, true, true, true);
            }
            break;
        case rvcm::OtworzPliki:
            OtworzPliki();
            break;
        case rvcm::NowyZWyboremRodzaju:
            if (Parametry)
                ::NowyZWyboremRodzaju(*Parametry, [this](const QString& id) { OtworzDokument(id, true, true, false); });
            break;
        case rvcm::Kolory:
            if (Parametry) {
                // An empty FPaleta stands for the framework's palette, so the dialog starts from
                // the colours in use. It works on a copy, which is taken over only when it returns
                // true.
                QByteArray paleta = FPaleta.isEmpty() ? *TApplication::GetPalette() : FPaleta;
                if (KoloryUruchom(*Parametry, AppPalette, paleta)) {
                    FPaleta = paleta;
                    Redraw();
                }
            }
            break;
        case rvcm::ParametryProgramu:
        case rvcm::ParametryEdytora:
            if (Parametry
                && (event.Command == rvcm::ParametryProgramu ? ParametryProgramuUruchom(*Parametry)
                                                             : ParametryEdytoraUruchom(*Parametry)))
                UstawPaski();
            break;
        case rvcm::InformacjeDbf:
            InformacjeDbf();
            break;
        case rvcm::ZapiszParametry:
            if (Parametry)
                Parametry->Save();
            break;
        case rvcm::OtworzParametry:
            if (Parametry && Parametry->Open())
                UstawPaski();
            break;
        case rvcm::ZapiszParametryJako:
            if (Parametry)
                Parametry->SaveAs();
            break;
        case rvcm::Kalibracja:
            if (Parametry)
                Kalibruj(*Parametry);
            break;
        case rvcm::ParametryWydruku:
            if (Parametry && ParametryWydrukuUruchom(*Parametry))
                ZaktualizujOkna();
            break;
        case rvcm::RawPortUstawienia:
            ResolveAppRawport()->ShowSettings();
            break;
        case rvcm::OProgramie:
            PokazOProgramie();
            break;
        case rvcm::Kalkulator:
            InsertWindow(new TKalkulator);
            break;
        case rvcm::Kalendarz:
            InsertWindow(new TKalendarz);
            break;
        case rvcm::TablicaZnakow:
            CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - tablica znaków"))->Execute();
            break;
        case rvcm::EdytorRepozytorium:
            EdytorRepozytorium();
            break;
        case rvcm::Foldery:
            Foldery();
            break;
        case rvcm::JezykiKlawiatury:
            JezykiKlawiatury();
            break;
        case rvcm::DrukujWszystkie:
            DrukujWszystkie();
            break;
        case rvcm::PomocSpisTresci:
        case rvcm::PomocSpisTresci + 1:
        case rvcm::PomocSpisTresci + 2:
        case rvcm::PomocSpisTresci + 3:
        case rvcm::PomocSpisTresci + 4: {
            // Five consecutive commands index this table: PomocSpisTresci + 3 opens context 1000.
            // A new entry needs both its case label and its place here.
            static const uint32_t konteksty[] = {556, 557, 558, 1000, 586};
            PokazPomoc(konteksty[event.Command - rvcm::PomocSpisTresci]);
            break;
        }
        case rvcm::ListaZmian:
            PokazZmiany();
            break;
        default:
            // Commands without a case are tried in a fixed order: appearance dialogs, then recent
            // files, then the command executor.
            if (const TWyglad* w = Wyglad(event.Command)) {
                WyswietlWyglad(*w);
                break;
            }
            // A hundred numbers are reserved, but only those below the length of the list open a
            // file. The others still count as handled and are cleared.
            if (event.Command >= rvcm::OstatniPlik && event.Command < rvcm::OstatniPlik + 100) {
                const int n = int(event.Command - rvcm::OstatniPlik);
                if (n < FOstatniePliki.size())
                    PokazLubOtworzPlik(FOstatniePliki.at(n));
                break;
            }
            {
                IPtr<ITvCommandExecutor> ex = ServiceLocator::TryGetService<ITvCommandExecutor>();
                // Returning here skips the ClearEvent below, so a command nobody knew stays in the
                // event for the caller.
                if (!ex || !ex->Execute(int32_t(event.Command)))
                    return;
            }
            break;
        }
        ClearEvent(event);
        break;
    case evBroadcast:
        // The recent files are refreshed when the menu bar takes the focus, which leaves the menu
        // up to date for the user and costs nothing when files are opened.
        if (event.Command == cmReceivedFocus && MenuBar && event.InfoPtr == MenuBar) {
            MenuOstatnich();
        } else if (event.Command == rvcm::PokazJezyk || event.Command == rvcm::KlawiaturaZmieniona) {
            AktualizujJezyk();
        } else if (event.Command == rvcm::OtworzPliki && event.InfoPtr) {
            // As a broadcast this number carries a file name, and InfoPtr must point at a QString;
            // as a command the same number opens the file dialog.
            OtworzPlik(*static_cast<const QString*>(event.InfoPtr));
            ClearEvent(event);
        }
        break;
    default:
        break;
    }
}

void TAplik::EdytorRepozytorium()
{
    // the editor is a window: only a program with a display has its factory
    IPtr<IHbObjRepoEditorForm> okno = FMCreateInterface<IHbObjRepoEditorForm>(nullptr, false);
    if (!okno) {
        MessageBox(QStringLiteral("\003%s"), {QStringLiteral("Edytor repozytorium obiektów wymaga środowiska graficznego.")},
                   mfError | mfOKButton);
        return;
    }
    okno->SetKind(orekStructure);
    okno->SetRootPath(QStringLiteral("\\"));
    okno->ShowModal();
    Redraw();
}

void TAplik::Foldery()
{
    TKlawiaturaNatywna klawiatura(Parametry);
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    TRvOpcjeSciezki opcje;
    // The result is not needed: when nothing is stored, the dialog starts from the defaults of a
    // new object.
    WczytajOpcje(*repo, RV_OPCJE_SCIEZKI_PATH, opcje);
    auto* d = new TSciezkiDialog;
    // The dialog gets a pointer to the local object, which outlives it because WykonajModalnie
    // frees the dialog before it returns.
    d->SetOpcjeSciezki(&opcje);
    if (WykonajModalnie(d) != cmOK)
        return;
    repo->OptionsSet(RV_OPCJE_SCIEZKI_PATH, &opcje, {osoAllowCreate});
    repo->Save();
}

void TAplik::JezykiKlawiatury()
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    IPtr<TRvOpcjeJezyki> opcje(new TRvOpcjeJezyki);
    WczytajOpcje(*repo, RV_OPCJE_JEZYKI_PATH, *opcje);
    auto* d = new TLangDialog;
    d->SetOpcjeJezyki(opcje.get());
    // Anything but OK leaves the repository as it was, since the edited object is only written
    // back below.
    if (WykonajModalnie(d) != cmOK)
        return;
    repo->OptionsSet(RV_OPCJE_JEZYKI_PATH, opcje.get(), {osoAllowCreate});
    repo->Save();
    // Called after the save, because the language behind the keyboard set in use may just have
    // been changed.
    AktualizujJezyk();
}

void TAplik::DrukujWszystkie()
{
    if (!DeskTop)
        return;
    // The windows are collected first, so that printing does not run inside the walk over the
    // desktop's view list.
    std::vector<IRvAppOknoWydrukuPartii*> okna;
    DeskTop->ForEach([&](TView* v) {
        if (v->IsKindOf(1001))
            if (auto* o = dynamic_cast<IRvAppOknoWydrukuPartii*>(v))
                okna.push_back(o);
    });
    int licznik = 1;
    // The two flags mark the first window and the later ones: three windows get (true, false),
    // (false, true) and (false, true). The counter is raised only after the call.
    for (IRvAppOknoWydrukuPartii* o : okna)
        o->DrukujWPartii(licznik == 1, licznik > 1), ++licznik;
}

void TAplik::PokazPomoc(uint32_t kontekst)
{
    const QString plik = PlikPomocy(0);
    TRvPomocStrona strona;
    // The file is read anew on each call, so a replaced help file takes effect without a restart.
    if (!RvPomocStrona(CzytajTekst(plik), kontekst, strona)) {
        MessageBox(QStringLiteral("\003Brak pliku pomocy:\n\003%s"), {plik}, mfError | mfOKButton);
        return;
    }
    PokazTekst(strona.Tytul, strona.Linie);
}

void TAplik::PokazZmiany()
{
    const QString plik = PlikPomocy(1);
    const QString tekst = CzytajTekst(plik);
    if (tekst.isEmpty()) {
        MessageBox(QStringLiteral("\003Brak pliku:\n\003%s"), {plik}, mfError | mfOKButton);
        return;
    }
    // The first line becomes the window title and the rest its text. Files with CR LF line ends
    // lose the CR that the split leaves at the end of each line.
    QStringList linie = tekst.split(u'\n');
    for (QString& l : linie)
        if (l.endsWith(u'\r'))
            l.chop(1);
    const QString tytul = linie.isEmpty() ? QString() : linie.takeFirst().trimmed();
    PokazTekst(tytul, linie);
}

void TAplik::Idle()
{
    // The size is settled first, so that the framework's idle work and the clock already use the
    // new layout.
    KonsolaRozmiar();
    TApplication::Idle();
    if (FClock)
        FClock->Update();
    IdleSerwis();
}

void TAplik::IdleSerwis()
{
    // The flag is kept apart from the pointer so that a program without the data service does not
    // look for it at each idle. A service registered after the first idle is therefore not picked
    // up.
    if (!FIdleProcessResolved) {
        FIdleProcessResolved = true;
        if (IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>()) {
            Supports<IIdleProcess>(dane.get(), &FIdleProcess);
            Supports<IDataChangesServed>(dane.get(), &FZmianyNotatnikow);
        }
    }
    if (!FIdleProcess)
        return;
    try {
        FIdleProcess->Idle();
    } catch (const std::exception& e) {
        // a server gone: told once, the notepads wait for the next use
        if (tv::ExceptionDisplay)
            tv::ExceptionDisplay(e);
    }
    // what other workstations changed is on the windows that show entries
    if (FZmianyNotatnikow && FZmianyNotatnikow->ChangesServed() != FZmianyObsluzone) {
        // Stored before the broadcast, so that an idle run while the windows refresh does not
        // announce the same change again.
        FZmianyObsluzone = FZmianyNotatnikow->ChangesServed();
        Message(this, tv::evBroadcast, cmRvNotatnikiZmienione, nullptr);
    }
}

void TAplik::KonsolaRozmiar()
{
    // A new size is applied only after it has been quiet for a second.
    if (SysTVScreenResized()) {
        FRozmiarZastosowany = false;
        // Each further change starts the wait again, so dragging a terminal's edge leads to one
        // new layout at the end and not to one per step.
        FCzasZmiany = qint64(SystemTickCount());
    }
    if (!FRozmiarZastosowany && qint64(SystemTickCount()) - FCzasZmiany > ResizeQuietMs) {
        FRozmiarZastosowany = true;
        // The order matters: the screen data are read first, InitScreen then sets up the screen
        // for them, and Buffer must take the resulting ScreenBuffer before ZmienRozmiar draws into
        // it.
        SetCrtData();
        InitScreen();
        Buffer = ScreenBuffer;
        ZmienRozmiar(ScreenWidth, ScreenHeight);
    }
}

void TAplik::ZmienRozmiar(int w, int h)
{
    // Locked so that the steps in between are not drawn. At 100 by 30 with one speed bar, the
    // desktop gets rows 2 to 28 and the status line row 29. The bars keep their row and only
    // change width.
    Lock();
    SetBounds(TRect{{0, 0}, {w, h}});
    if (DeskTop)
        DeskTop->ChangeBounds(TRect{{0, 1 + FIloscPaskow}, {w, h - 1}}, false);
    if (MenuBar)
        MenuBar->ChangeBounds(TRect{{0, 0}, {w, 1}}, false);
    if (StatusLine)
        StatusLine->ChangeBounds(TRect{{0, h - 1}, {w, h}}, false);
    for (TSpeedBar* bar : {FEditBar, FToolsBar})
        if (bar)
            bar->ChangeBounds(TRect{{0, bar->Origin.Y}, {w, bar->Origin.Y + 1}}, false);
    if (FClock)
        FClock->ChangeBounds(TRect{{w - ClockWidth, 0}, {w, 1}}, false);
    Unlock();
    FOstatniaSzerokosc = w;
    FOstatniaWysokosc = h;
    // Comes after the desktop has its new bounds, since the windows are fitted to its size.
    UlozOkna();
    Redraw();
}

void TAplik::UlozOkna()
{
    if (!DeskTop)
        return;
    const TPoint d = DeskTop->Size;
    DeskTop->ForEach([&](TView* v) {
        if (!dynamic_cast<TWindow*>(v))
            return;
        TRect r = v->GetBounds();
        TPoint s{r.B.X - r.A.X, r.B.Y - r.A.Y};
        // A centred modal dialog is cut to the desktop and centred again, but only along the axes
        // its options name. On a desktop 60 wide, a dialog of 40 starts at column 10, and one of
        // 76 becomes 60 wide at column 0.
        if ((v->State & sfModal) && (v->Options & ofCentered)) {
            s.X = std::min(s.X, d.X);
            s.Y = std::min(s.Y, d.Y);
            TPoint o = r.A;
            if (v->Options & ofCenterX)
                o.X = (d.X - s.X) / 2;
            if (v->Options & ofCenterY)
                o.Y = (d.Y - s.Y) / 2;
            v->ChangeBounds(TRect{o, {o.X + s.X, o.Y + s.Y}}, false);
            return;
        }
        // A window that sticks out on any side goes to the top left corner and is cut to the
        // desktop. On 60 by 20, a window from (10, 5) to (70, 15) becomes (0, 0) to (60, 10). One
        // that fits keeps its place.
        if (r.A.X < 0 || r.A.Y < 0 || r.B.X > d.X || r.B.Y > d.Y)
            r = TRect{{0, 0}, {std::min(s.X, d.X), std::min(s.Y, d.Y)}};
        v->ChangeBounds(r, false);
    });
    DeskTop->Redraw();
}

const TPalette* TAplik::GetPalette() const
{
    return FPaleta.isEmpty() ? TApplication::GetPalette() : &FPaleta;
}

void TAplik::OutOfMemory()
{
    MessageBox(AplikTekst(3055), {}, mfError | mfOKButton);
}

void TAplik::Run()
{
    // The start tasks find the views in place but run before the event loop, so an event they put
    // waits until TApplication::Run fetches it.
    if (ZadaniaStartowe)
        ZadaniaStartowe(*this);
    if (IPtr<ITvExceptionControler> c = ServiceLocator::TryGetService<ITvExceptionControler>())
        c->Prepare();
    TApplication::Run();
}

bool TAplik::Zakoncz()
{
    // The questions go from the print to the program's end, the single windows and the parameters.
    // The first refusal stops the quit, but what was done before it stays done: a print ended here
    // is not resumed.
    if (DrukTrwa()) {
        if (MessageBox(AplikTekst(3054), {}, mfConfirmation | mfYesButton | mfNoButton) != cmYes)
            return false;
        ServiceLocator::GetService<IRvAppPrintManager>()->PrintDone();
    }
    if (MessageBox(AplikTekst(3034), {}, mfInformation | mfYesButton | mfNoButton) != cmYes)
        return false;
    // The windows are closed one at a time, each freed before the next is asked. If one refuses
    // cmClose, it and those not yet asked stay open. Windows with help contexts 6, 7 and 574 are
    // closed without being asked.
    while (TWindow* w = PierwszeOkno(DeskTop)) {
        const uint32_t ctx = w->HelpCtx;
        if (ctx != 6 && ctx != 7 && ctx != 574 && !w->Valid(cmClose))
            return false;
        w->Free();
    }
    if (FParametry.QuerySaveAsDefault() == cmCancel)
        return false;
    // From here on another exit command goes straight to cmQuit, without repeating the questions.
    FKoniecPotwierdzony = true;
    TEvent e{};
    e.What = evCommand;
    e.Command = cmQuit;
    // Queued and not handled on the spot, so the handler that called this finishes before the
    // program loop ends.
    PutEvent(e);
    return true;
}

void TAplik::KomunikatDoOkien(uint32_t command)
{
    if (!DeskTop)
        return;
    // Collected before anything is sent, because a window may close itself on the command and
    // change the list being walked.
    std::vector<TView*> okna;
    DeskTop->ForEach([&](TView* v) {
        if (dynamic_cast<TWindow*>(v))
            okna.push_back(v);
    });
    for (TView* v : okna)
        Message(v, evCommand, command, nullptr);
}

void TAplik::ZapiszAwaryjnie()
{
    if (!DeskTop)
        return;
    std::vector<IRvAppZapisAwaryjny*> okna;
    DeskTop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<IRvAppZapisAwaryjny*>(v))
            okna.push_back(w);
    });
    const QString folder = SpecialFolderPath(THbSpecialFolder::Personal);
    const QString dzien = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    int n = 0;
    // Makes a free file name whenever a window calls for one. n is shared by all calls, so numbers
    // go on rising: if number 1 is already on disk, the first window gets 2 and the search for the
    // next one starts at 3.
    const auto nowa = [&] {
        QDir().mkpath(folder);
        QString name;
        do
            name = QStringLiteral("%1/rv-%2-%3.save").arg(folder, dzien).arg(++n);
        while (QFileInfo::exists(name));
        return name;
    };
    for (IRvAppZapisAwaryjny* w : okna) {
        try {
            // An empty path means the window wrote no file, so nothing is added to the list.
            const QString path = w->ZapiszAwaryjnie(nowa);
            if (!path.isEmpty())
                FZapisyAwaryjne << QFileInfo(path).absoluteFilePath();
        } catch (const std::exception&) {
            // one workbook that cannot be written does not keep the others
        }
    }
}

void TAplik::ZamknijWszystkie()
{
    // The search starts over after each window, as a freed window leaves the desktop. Unlike
    // Zakoncz, this does not call Valid, so no window can refuse.
    while (TWindow* w = PierwszeOkno(DeskTop))
        w->Free();
}

TWindow* TAplik::OtworzDokument(const QString& id, bool insert, bool applyNotepad, bool allowChoice)
{
    IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::GetService<IRvAppFormularzeFabryka>();
    TWindow* w = nullptr;
    if (!f->CreateDocKind(id, QString(), RvFormaDokumenty, w) || !w)
        return nullptr;
    // Inserted before the template step, so that a question asked there appears over the new
    // window. With insert false the window is on no desktop, and the caller must place or free it.
    if (insert)
        InsertWindow(w);
    if (applyNotepad) {
        IPtr<IRvAppOknoNotatnikow> notatniki;
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(w); okno && Supports<IRvAppOknoNotatnikow>(okno, &notatniki)) {
            // bit 0 of the new-document options word: ask which template
            const bool wybor = allowChoice && Parametry
                               && (Parametry->Widok<TBlokNowyDokument>(bdNowyDokument).U16(TBlokNowyDokument::Wartosc2)
                                   & 1) != 0;
            notatniki->NowyDokumentWzor(wybor);
        }
    }
    return w;
}

void TAplik::OtworzPlik(const QString& fileName)
{
    // Loaded first: a file whose loading throws never enters the list of recent files.
    ServiceLocator::GetService<IDocumentFileLoadProcess>()->Load(fileName);
    if (IPtr<IRvPlikiOstatnie> ost = ServiceLocator::TryGetService<IRvPlikiOstatnie>()) {
        ost->SaveFileName(fileName);
        return;
    }
    // Without the service the list is kept here, newest first. Removing the name before prepending
    // it moves a reopened file to the front without a duplicate, and the oldest names beyond ten
    // drop off.
    FOstatniePliki.removeAll(fileName);
    FOstatniePliki.prepend(fileName);
    while (FOstatniePliki.size() > 10)
        FOstatniePliki.removeLast();
}

void TAplik::OtworzPliki()
{
    IPtr<IHbProcess> proces = CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - otwórz pliki"));
    proces->Execute();
    const QString brak = QStringLiteral("Struktura danych nie obsługuje interfejsu: %1");
    IPtr<IHbProcessResult> wynik;
    // Process data without the expected interface throws here, while a false result simply ends
    // the command.
    if (!CustomDataSupports<IHbProcessResult>(proces->GetCustomData(), &wynik))
        throw HbException(brak.arg(QStringLiteral("IHbProcessResult")));
    if (!wynik->GetResult())
        return;
    IPtr<IRvAppPlikiOdczytDane> dane;
    if (!CustomDataSupports<IRvAppPlikiOdczytDane>(proces->GetCustomData(), &dane))
        throw HbException(brak.arg(QStringLiteral("IRvAppPlikiOdczytDane")));
    const QStringList pliki = dane->GetPliki();
    for (const QString& plik : pliki)
        PokazLubOtworzPlik(plik);
}

void TAplik::InformacjeDbf()
{
    TKlawiaturaNatywna klawiatura(Parametry);
    IPtr<IHbProcess> proces = CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - wybór pliku .dbf"));
    IPtr<IRvAppPlikiFolder> folder;
    IPtr<IRvOpcjeSciezki> sciezki = ServiceLocator::TryGetService<IRvOpcjeSciezki>();
    // The starting folder has to be set before Execute, which shows the dialog. Without the paths
    // service, or a process that accepts a folder, the dialog opens with its own.
    if (sciezki && CustomDataSupports<IRvAppPlikiFolder>(proces->GetCustomData(), &folder))
        folder->SetFolder(sciezki->FolderDokumenty());
    proces->Execute();
    IPtr<IHbProcessResult> wynik;
    IPtr<IRvAppPlikiOdczytDane> dane;
    if (!CustomDataSupports<IHbProcessResult>(proces->GetCustomData(), &wynik) || !wynik->GetResult()
        || !CustomDataSupports<IRvAppPlikiOdczytDane>(proces->GetCustomData(), &dane) || dane->GetPliki().isEmpty())
        return;
    const QString plik = dane->GetPliki().first();
    TFileStream s(NativePath(plik), fmOpenRead | fmShareDenyWrite);
    TDbfStream dbf(s, false, plik);
    // The dialog takes the record count in 16 bits, so it is capped and not wrapped: 70000 records
    // are shown as 65535.
    TDialog* d = PDbfInfoDialog(RodzajPliku(dbf), plik, uint16_t(std::min<uint32_t>(dbf.GetRecNum(), 0xFFFF)),
                                s.Size(), uint16_t(dbf.GetRecordSize() + 1));
    ExecuteDialog(d, nullptr);
}

TMenuItem* TAplik::MenuOstatnichPozycja() const
{
    if (!MenuBar)
        return nullptr;
    // The sub-menu whose items answer the recent-file commands.
    std::function<TMenuItem*(TMenu*)> szukaj = [&szukaj](TMenu* menu) -> TMenuItem* {
        // Searches depth first and knows the sub-menu by the commands of its items, not by its
        // name, so it may be renamed or moved in the resource. It must hold at least one item with
        // a recent-file command to be found.
        for (TMenuItem* item = menu ? menu->Items : nullptr; item; item = item->Next) {
            if (!item->SubMenu)
                continue;
            for (TMenuItem* p = item->SubMenu->Items; p; p = p->Next)
                if (!p->SubMenu && !p->Name.isEmpty() && p->Command >= rvcm::OstatniPlik
                    && p->Command < rvcm::OstatniPlik + 100)
                    return item;
            if (TMenuItem* found = szukaj(item->SubMenu))
                return found;
        }
        return nullptr;
    };
    return szukaj(MenuBar->Menu);
}

void TAplik::MenuOstatnich()
{
    // With the service its list replaces the local one; without it the names gathered by
    // OtworzPlik are shown.
    if (IPtr<IRvPlikiOstatnie> ost = ServiceLocator::TryGetService<IRvPlikiOstatnie>())
        ost->GetFileList(FOstatniePliki);
    TMenuItem* pozycja = MenuOstatnichPozycja();
    if (!pozycja)
        return;
    TMenuItem* items = nullptr;
    // Built from the last name back, as each item takes the rest as its successor. The index is
    // both the hot key and the command offset: the third file gets "2" and OstatniPlik + 2, which
    // HandleEvent turns back into index 2.
    for (int i = int(FOstatniePliki.size()) - 1; i >= 0; --i)
        items = NewItem(QStringLiteral("~%1~. %2").arg(i).arg(FOstatniePliki.at(i)), QString(), 0,
                        rvcm::OstatniPlik + uint32_t(i), hcNoContext, items);
    if (!items)
        return;  // the resource's own item stays while there are none
    // The old items are freed only when new ones are ready. The new items carry recent-file
    // commands again, so the next search still finds this sub-menu.
    DisposeMenu(pozycja->SubMenu);
    pozycja->SubMenu = NewMenu(items);
}

void TAplik::PokazLubOtworzPlik(const QString& fileName)
{
    if (IPtr<IRvAppOpenDocuments> open = ServiceLocator::TryGetService<IRvAppOpenDocuments>()) {
        // A file that is already open is not loaded twice: its window is selected, with a sound to
        // tell the user.
        if (TWindow* w = open->FindDocument(fileName)) {
            ErrorSound();
            w->Select();
            return;
        }
    }
    // The process may take the file over by removing it from the list. Only a name still there
    // afterwards is opened as an ordinary document.
    QStringList lista{fileName};
    if (IPtr<IDocumentsFileLoadMoveToQDProcess> qd = ServiceLocator::TryGetService<IDocumentsFileLoadMoveToQDProcess>())
        qd->Load(lista);
    if (lista.contains(fileName))
        OtworzPlik(fileName);
}
