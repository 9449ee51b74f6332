/*
 * Holds the program's parameters as one fixed-size byte record, FDane, which is also the image of
 * the parameters file; views over its blocks read and write single fields in place. A load copies
 * the file's blocks or runs a converter for another known size, then sets the constant fields,
 * then runs the upgrade steps by the version in the record's header. Saving stamps a new header on
 * a copy and adopts it after the write. Palettes are also cached outside the record, so code that
 * changes their bytes directly must drop the cache flags.
 */
#include "editor/model/uRvParametry.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Streams.h"
#include "textui/App.h"
#include "textui/Drivers.h"
#include "textui/Menus.h"
#include "textui/MsgBox.h"
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kBladWersji = QStringLiteral("Nieprawidłowa wersja pliku z parametrami programu: %s");
const QString kBladZapisu = QStringLiteral("Podczas zapisu pliku konfiguracji wystąpił błąd:\r");
const QString kBrakPliku = QStringLiteral("Brak pliku z parametrami programu");
const QString kToNieJestPlik = QStringLiteral("To nie jest plik z parametrami programu");
const QString kZapisacJakoStandard = QStringLiteral("Zapisać zmienione parametry programu jako standardowe?");

// A palette slot is one length byte and up to 146 entry bytes. Entry e, counted from 1, of palette
// n lies at n * 147 + e, so entry 68 of palette 1 is byte 215 of the block.
constexpr int kPaletaMax = 146;
constexpr int kPaletaSlot = 147;

// Empty text and text that is no whole number give domyslna.
int Liczba(const QString& text, int domyslna)
{
    bool ok = false;
    int v = text.toInt(&ok);
    return ok ? v : domyslna;
}

// The blank-separated words of a text as spacing slots: each cut to three
// characters, "0" for a word that is no whole number and for the slots after
// the last word; nothing changes when there are more words than slots.
void OdstepyZTekstu(TBlokWidok& w, const TPoleWidoku& p, const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() > p.Ile)
        return;
    for (int i = 0; i < p.Ile; ++i) {
        // The cut comes before the test, so only the first three characters decide: 123x is stored
        // as 123.
        QString word = i < words.size() ? words[i].left(3) : QString();
        w.SetTekst(p, IsNumber(word) ? word : QStringLiteral("0"), i);
    }
}

}  // namespace

// A window into FDane, not a copy: writes through it change the record, and it must not outlive
// this object.
std::span<uint8_t> TParametryProgramu::Blok(TBlokDsk blok)
{
    const TBlokOpis& o = BlokOpis(blok);
    return std::span<uint8_t>(FDane).subspan(o.Off, o.Rozmiar);
}

std::span<const uint8_t> TParametryProgramu::Blok(TBlokDsk blok) const
{
    const TBlokOpis& o = BlokOpis(blok);
    return std::span<const uint8_t>(FDane).subspan(o.Off, o.Rozmiar);
}

namespace {
// Read-only views share the writable view classes.
template <class V>
const V CView(const TParametryProgramu& p, TBlokDsk blok)
{
    std::span<const uint8_t> s = p.Blok(blok);
    // The cast is there only because the views take a writable span. The parameters may be a const
    // object, so callers must not write through the result.
    return V(std::span<uint8_t>(const_cast<uint8_t*>(s.data()), s.size()));
}
}  // namespace

// Sets starting values for the palettes and five view blocks. The one for bdWidokCIM2006 matters
// later too: ReadCurrent skips that block for older files, and on a first load the default set
// here is what remains.
TParametryProgramu::TParametryProgramu()
{
    SetDefaultPalettes();
    Widok<TWidokCIM2006>(bdWidokCIM2006).SetDefault();
    Widok<TWidokZalCIM2>(bdWidokZalCIM2).SetDefault();
    Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetDefault();
    Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex).SetDefault();
    Widok<TWygladListCDCargo>(bdWidokListCDCargo).SetDefault();
}

// Read from the record, so it is the version of the parameters held, not of the running program;
// the two agree after a successful SaveToFile.
uint16_t TParametryProgramu::Wersja() const
{
    return CView<TBlokNaglowek>(*this, bdNaglowek).U16(TBlokNaglowek::Wersja);
}

QString TParametryProgramu::Tekst(int32_t numer) const
{
    return RvTekst(numer);
}

// ---------------------------------------------------------------- writing

void TParametryProgramu::SaveToFile(const QString& fileName)
{
    // The header goes into the record only once the file is written.
    std::array<uint8_t, RozmiarPliku> obraz = FDane;
    // The view covers the copy, so FDane keeps its old header while the write can still fail.
    TBlokNaglowek h(std::span<uint8_t>(obraz).first(TBlokNaglowek::Rozmiar));
    h.SetTekst(TBlokNaglowek::Magic, QStringLiteral("RVDSK"));
    h.SetU16(TBlokNaglowek::Wersja, ServiceLocator::GetService<IRvAppVersion>()->VersionVal());
    h.SetU16(TBlokNaglowek::Stala1, 688);
    h.SetU16(TBlokNaglowek::Stala2, 566);
    std::fill_n(obraz.begin() + TBlokNaglowek::Zera.Off, TBlokNaglowek::Zera.Ile, uint8_t(0));
    try {
        SaveFileAtomic(NativePath(fileName), QByteArray(reinterpret_cast<const char*>(obraz.data()), RozmiarPliku));
    } catch (const Exception& inner) {
        // The original error travels as a clone inside the new one. Throwing here skips the two
        // assignments below, so a failed save leaves the record and FZmieniony as they were.
        HbException e(kBladZapisu);
        e.SetInnerException(inner.Clone());
        throw e;
    }
    FDane = obraz;
    FZmieniony = false;
}

void TParametryProgramu::Save()
{
    SaveToFile(ServiceLocator::GetService<IRvAppParametryPliki>()->GetPlikNazwaDSK());
}

// Nothing is written when the dialog is not accepted or its data offers no file to save to; a
// failed write raises from SaveToFile.
void TParametryProgramu::SaveAs()
{
    IPtr<IHbProcess> proc = CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - zapisz parametry"));
    if (!RunDialogProcess(proc))
        return;
    IPtr<IRvAppPlikiZapisDane> dane;
    if (CustomDataSupports<IRvAppPlikiZapisDane>(proc->GetCustomData(), &dane))
        SaveToFile(dane->GetPlik());
}

// Answers true only when a chosen file has replaced the parameters. The load is strict, so a file
// of another size raises instead of being converted.
bool TParametryProgramu::Open()
{
    IPtr<IHbProcess> proc = CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - otwórz parametry"));
    if (!RunDialogProcess(proc))
        return false;
    QString plik;
    IPtr<IRvAppPlikiOdczytDane> odczyt;
    IPtr<IRvAppPlikiZapisDane> zapis;
    // The first file of the reading data is preferred; the saving data's single name is used when
    // there is no reading data or its list is empty.
    if (CustomDataSupports<IRvAppPlikiOdczytDane>(proc->GetCustomData(), &odczyt) && !odczyt->GetPliki().isEmpty())
        plik = odczyt->GetPliki().first();
    else if (CustomDataSupports<IRvAppPlikiZapisDane>(proc->GetCustomData(), &zapis))
        plik = zapis->GetPlik();
    if (plik.isEmpty() || !LoadFromFile(plik, true))
        return false;
    // ReadCurrent has just cleared the flag. It is set again because the opened values are not yet
    // those of the standard file, and QuerySaveAsDefault asks only when it is set.
    FZmieniony = true;
    return true;
}

// Unchanged parameters answer cmYes without a question, so a caller can go on just as after a
// save. Otherwise the user's answer is returned, and an error in Save raises through here.
uint32_t TParametryProgramu::QuerySaveAsDefault()
{
    if (!FZmieniony)
        return tv::cmYes;
    uint32_t r = tv::MessageBox(QChar(3) + kZapisacJakoStandard, {},
                                tv::mfInformation | tv::mfYesButton | tv::mfNoButton | tv::mfCancelButton);
    if (r == tv::cmYes)
        Save();
    return r;
}

// ---------------------------------------------------------------- reading

bool TParametryProgramu::Load(bool strict)
{
    // a new profile starts from the installation's rv.dsk
    const QString plik = ServiceLocator::GetService<IRvAppParametryPliki>()->GetPlikNazwaDSK();
    CopyShippedDefault(plik);
    return LoadFromFile(plik, strict);
}

bool TParametryProgramu::LoadFromFile(const QString& fileName, bool strict)
{
    const QString path = NativePath(fileName);
    // Tells whether this is the rv.dsk in the program's own directory, comparing absolute paths
    // without regard to case; ReadCurrent then leaves two paths alone.
    const bool obokProgramu = QFileInfo(path).absoluteFilePath().compare(
                                  QFileInfo(AppDir() + QStringLiteral("/rv.dsk")).absoluteFilePath(),
                                  Qt::CaseInsensitive) == 0;
    TFileStream s(path, fmOpenRead | fmShareDenyWrite);
    const int64_t size = s.GetSize();
    // Thrown before the record or the palette cache is touched, so a refused file leaves the
    // current parameters intact.
    if (strict && size != RozmiarPliku)
        throw HbException(kBladWersji, {fileName});
    // The record's palette bytes are about to change; with the flags down GetPalette reads them
    // again.
    FPaletyGotowe.fill(false);

    TKonwerterParametrow konwerter = nullptr;
    // An older layout is recognised by its exact file length alone, so the converters' sizes must
    // differ from one another and from RozmiarPliku.
    if (size != RozmiarPliku)
        for (const TKonwerterRozmiaru& k : KonwerteryParametrow())
            if (k.Rozmiar == size)
                konwerter = k.Konwerter;

    bool read = false;
    if (size == RozmiarPliku || konwerter) {
        // Only known sizes are read, all of them small.
        QByteArray plik(qsizetype(size), Qt::Uninitialized);
        s.ReadBuffer(plik.data(), size);
        if (konwerter)
            konwerter(*this, plik);
        else
            ReadCurrent(plik, obokProgramu);
        read = true;
    } else {
        UnknownSize();
    }
    // Constants go in after the read because the file brings its own values for those fields, and
    // the upgrade follows because it may change some of them again. Both also run after an unknown
    // size, on the record as it stood, and the answer is then false.
    ApplyConstants();
    Upgrade();
    return read;
}

bool TParametryProgramu::ReadCurrent(const QByteArray& plik, bool obokProgramu)
{
    const auto* src = reinterpret_cast<const uint8_t*>(plik.constData());
    // Taken from the file's bytes, because Wersja() still describes the previous record until the
    // header block has been copied.
    const uint16_t wersja = qFromLittleEndian<uint16_t>(src + TBlokNaglowek::Wersja.Off);
    for (int b = 0; b < bdLiczbaBlokow; ++b) {
        const TBlokOpis& o = BlokOpis(TBlokDsk(b));
        int from = o.Off, len = o.Rozmiar;
        // The block keeps the values the record already has, instead of taking the older file's
        // bytes.
        if (b == bdWidokCIM2006 && wersja < PrzedOstatniaWersjaCIM2006)
            continue;
        if (b == bdSciezki && obokProgramu) {
            // Paths 0 and 1 of the program's own file stay as set before.
            constexpr int slot = TBlokSciezki::Sciezki.Max + 1;
            // A slot is the length byte and Max characters. Start and length move by the same two
            // slots, so the copy still ends at the end of the block.
            from += 2 * slot;
            len -= 2 * slot;
        }
        // The same offset serves both sides, since the file is a plain image of the record.
        std::copy_n(src + from, len, FDane.begin() + from);
    }
    FZmieniony = false;
    return true;
}

// Without a running text application there is no window to show a message in, so the text goes to
// standard output and the program ends with code 1. With one, a message box appears and the load
// goes on to answer false.
void TParametryProgramu::UnknownSize()
{
    if (!tv::Application) {
        // The sequence clears the screen and moves the cursor home; it is sent only to a terminal,
        // so redirected output holds just the message.
        if (isatty(STDOUT_FILENO))
            std::fputs("\033[2J\033[H", stdout);
        std::fputs(kBrakPliku.toUtf8().constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        std::exit(1);
    }
    tv::MessageBox(QChar(3) + kToNieJestPlik, {}, tv::mfError | tv::mfOKButton);
}

// ---------------------------------------------------------------- after a read

void TParametryProgramu::ApplyConstants()
{
    // Writes one value at several places; the offsets are bytes from the start of the block. These
    // fields are overwritten on each load, whatever the file held.
    auto set = [](TBlokWidok w, std::initializer_list<int> offs, uint16_t v) {
        for (int off : offs)
            w.SetU16At(off, v);
    };
    TBlokWidok p7(Blok(bdPrzechowany7));
    set(p7, {22, 318, 621}, 0);
    set(p7, {24, 320, 623}, 2);

    TBlokWidok ctlp(Blok(bdWidokCTLp));
    // The loop clears the whole row first, so the single values must follow it. At the end offsets
    // 2 to 14 hold 0, 16 holds 1 and 18 holds 2.
    for (int off = 2; off <= 18; off += 2)
        ctlp.SetU16At(off, 0);
    set(ctlp, {14}, 0);
    set(ctlp, {16}, 1);
    set(ctlp, {18}, 2);

    TBlokWidok lp(Blok(bdWidokLP));
    set(lp, {20, 306, 576}, 0);
    set(lp, {22, 308, 578}, 1);
    set(lp, {46, 332, 602}, 0);
    set(lp, {24, 310, 580}, 2);
    set(lp, {48, 334, 604}, 0);

    Widok<TWidokR274>(bdWidokR274).SetConstant();

    auto r28 = Widok<TWidokR28>(bdWidokR28);
    // Elements 7, 8 and 9 get the values 0, 1 and 2, with their attributes cleared, in sets 1, 2
    // and 4.
    for (auto [c, a] : {std::pair{&TWidokR28::Czcionki1, &TWidokR28::Atrybuty1},
                        std::pair{&TWidokR28::Czcionki2, &TWidokR28::Atrybuty2},
                        std::pair{&TWidokR28::Czcionki4, &TWidokR28::Atrybuty4}})
        for (int i = 7; i <= 9; ++i) {
            r28.SetU16(*c, uint16_t(i - 7), i);
            r28.SetU16(*a, 0, i);
        }

    TBlokWidok zal(Blok(bdWidokZal));
    set(zal, {8, 166, 335}, 0);
    set(zal, {10, 168, 337}, 2);

    TBlokWidok ctzal(Blok(bdWidokCTZalLp));
    // Cleared first, then set: the row ends as 0, 0, 0, 1, 0, 1, 2 for offsets 2 to 14.
    for (int off = 2; off <= 14; off += 2)
        ctzal.SetU16At(off, 0);
    set(ctzal, {8}, 1);
    set(ctzal, {10}, 0);
    set(ctzal, {12}, 1);
    set(ctzal, {14}, 2);

    TBlokWidok zalkon(Blok(bdWidokZalKon));
    // For i = 8 the loop also clears 18, 200 and 405, which the next line sets to 2, so the two
    // must stay in this order.
    for (int i = 0; i <= 9; ++i)
        set(zalkon, {2 + 2 * i, 184 + 2 * i, 389 + 2 * i}, 0);
    set(zalkon, {18, 200, 405}, 2);
    set(zalkon, {40, 222, 427}, 0);

    auto zcim2 = Widok<TWidokZalCIM2>(bdWidokZalCIM2);
    for (const TPoleWidoku* c : {&TWidokZalCIM2::Czcionki1, &TWidokZalCIM2::Czcionki2, &TWidokZalCIM2::Czcionki4})
        zcim2.SetU16(*c, 2, 9);
    for (const TPoleWidoku* a : {&TWidokZalCIM2::Atrybuty1, &TWidokZalCIM2::Atrybuty2, &TWidokZalCIM2::Atrybuty4})
        zcim2.SetU16(*a, 0, 9);

    TBlokWidok smgs(Blok(bdWidokSMGS));
    set(smgs, {24, 323, 633}, 0);
    set(smgs, {26, 325, 635}, 1);
    set(smgs, {54, 353, 663}, 0);
    set(smgs, {28, 327, 637}, 2);
    set(smgs, {56, 355, 665}, 0);

    TBlokWidok sad(Blok(bdWidokSAD));
    set(sad, {20, 406}, 0);
    set(sad, {44, 430}, 0);
    set(sad, {22, 408}, 1);
    set(sad, {46, 432}, 0);
    set(sad, {24, 410}, 2);
    set(sad, {48, 434}, 0);

    TBlokWidok zsmgs(Blok(bdWidokZalSMGS));
    set(zsmgs, {2, 159, 423}, 0);
    set(zsmgs, {4, 161, 425}, 0);
    set(zsmgs, {6, 163, 427}, 2);
    set(zsmgs, {12, 169, 433}, 0);

    auto z2002 = Widok<TWidokZal2002>(bdWidokZal2002);
    // Each of the elements 0 to 2 gets its own index as its value; of the attributes only element
    // 1 is cleared.
    for (const TPoleWidoku* c : {&TWidokZal2002::Czcionki1, &TWidokZal2002::Czcionki2, &TWidokZal2002::Czcionki4})
        for (int i = 0; i <= 2; ++i)
            z2002.SetU16(*c, uint16_t(i), i);
    for (const TPoleWidoku* a : {&TWidokZal2002::Atrybuty1, &TWidokZal2002::Atrybuty2, &TWidokZal2002::Atrybuty4})
        z2002.SetU16(*a, 0, 1);

    Widok<TWidokCIM2006>(bdWidokCIM2006).SetConstant();
    Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6).SetConstant();
    zcim2.SetConstant();
    Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetConstant();
    Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex).SetConstant();
}

// Tells the OnUpgradeStep handler, if there is one, which step is starting; Upgrade calls it
// before the step changes anything.
void TParametryProgramu::Step(const char* nazwa)
{
    if (OnUpgradeStep)
        OnUpgradeStep(QString::fromLatin1(nazwa));
}

// Runs, oldest first, each step whose bound is above the record's version: 515 runs the steps from
// v<520 to v<596. The version is read once and no step stamps a new one, so the same file goes
// through the same steps on each load until it is saved. Later steps build on earlier ones, so a
// new step belongs at the end.
void TParametryProgramu::Upgrade()
{
    const uint16_t v = Wersja();
    auto cim2006 = Widok<TWidokCIM2006>(bdWidokCIM2006);
    auto zcim2 = Widok<TWidokZalCIM2>(bdWidokZalCIM2);
    auto z2002 = Widok<TWidokZal2002>(bdWidokZal2002);
    auto r28 = Widok<TWidokR28>(bdWidokR28);
    auto r274 = Widok<TWidokR274>(bdWidokR274);
    auto smgs = Widok<TWidokSMGS>(bdWidokSMGS);
    auto program = Widok<TBlokProgram>(bdProgram);
    auto arkusze = Widok<TBlokArkusze>(bdArkusze);

    if (v < 329) {
        Step("v<329");
        Widok<TBlokEdytor>(bdEdytor).SetBitAt(TBlokEdytor::Opcje.Off, 1, false);
    }
    if (v < 332) {
        Step("v<332");
        for (const TPoleWidoku* s : {&TWidokZal2002::Status1, &TWidokZal2002::Status2, &TWidokZal2002::Status3,
                                     &TWidokZal2002::Status4})
            z2002.SetBitAt(s->Off, 7, true);
    }
    if (v < 334) {
        Step("v<334");
        bool go = true;
        // The question is asked only when bit 6 of the first sheet's options is set; otherwise the
        // permits are replaced without asking. Answering no leaves them all as they were.
        if (arkusze.BitAt(TBlokArkusze::Wpis(0, TBlokArkusze::wOpcje), 6))
            go = tv::MessageBox(Tekst(3222), {}, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) == tv::cmYes;
        if (go) {
            Widok<TWidokLP>(bdWidokLP).SetTekst(TWidokLP::Zezwolenie1, Tekst(3223));
            // Only the LP permit gets the new text. The blocks listed here have theirs emptied,
            // each pair giving the block and the offset of the text's length byte.
            const std::pair<TBlokDsk, int> permits[] = {
                {bdWidokZal, 59},
                {bdWidokSMGS, TWidokSMGS::Zezwolenie1.Off},
                {bdWidokCIM2006, TWidokCIM2006::Zezwolenie1.Off},
                {bdPrzechowany2, 67},
                {bdPrzechowany3, 71},
                {bdPrzechowany1, 105},
                {bdPrzechowany4, 67},
                {bdWidokR28, TWidokR28::Zezwolenie1.Off},
                {bdWidokR274, TWidokR274::Zezwolenie1.Off},
                {bdWidokZalCIM2, TWidokZalCIM2::Zezwolenie1.Off},
                {bdPrzechowany5, 207},
                {bdPrzechowany6, 107},
                {bdPrzechowany7, 195},
                {bdWidokZalKon, 83},
                {bdWidokSAD, 178},
                {bdWidokZalSMGS, 58},
                {bdWidokZal2002, TWidokZal2002::Zezwolenie1.Off}};
            // An empty text is its length byte.
            for (auto [blok, off] : permits)
                TBlokWidok(Blok(blok)).SetU8At(off, 0);
        }
    }
    if (v < 343) {
        Step("v<343");
        TBlokWidok p7(Blok(bdPrzechowany7));
        for (int off : {46, 48, 342, 344, 645, 647})
            p7.SetU16At(off, 0);
    }
    if (v < 388) {
        Step("v<388");
        zcim2.SetBitAt(TWidokZalCIM2::Opcje1.Off, 1, true);
    }
    if (v < 393) {
        Step("v<393");
        // Turns a bit into a choice: bit 0 set becomes 2, clear becomes 1. CIM2006DaneWagonuRub18
        // and CIM2006DaneWagonuRub21 compare the whole field with these two values.
        cim2006.SetU16(TWidokCIM2006::Opcje, (cim2006.U16(TWidokCIM2006::Opcje) & 1) ? 2 : 1);
    }
    if (v < 395) {
        Step("v<395");
        bool ok = false;
        // Limits the spacing to 33, so 40 becomes 33; smaller numbers and text that is no number
        // stay.
        int n = zcim2.Tekst(TWidokZalCIM2::Odstepy3).toInt(&ok);
        if (ok && n > 33)
            zcim2.SetTekst(TWidokZalCIM2::Odstepy3, QStringLiteral("33"));
    }
    if (v < 430) {
        Step("v<430");
        Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6).SetBitAt(TWidokZalCIM2k6::Opcje.Off, 2, true);
    }
    if (v < 433) {
        Step("v<433");
        OdstepyZTekstu(cim2006, TWidokCIM2006::Odstepy2, Tekst(10051));
    }
    if (v < 460) {
        Step("v<460");
        smgs.SetBitAt(TWidokSMGS::Opcje.Off, 3, true);
        OdstepyZTekstu(smgs, TWidokSMGS::Odstepy1, Tekst(10070));
        z2002.SetBitAt(TWidokZal2002::Status1.Off, 0, true);
    }
    if (v < 500) {
        Step("v<500");
        PalettesUpdateV500();
        for (int a = 0; a < 4; ++a) {
            int off = TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik);
            uint16_t id = arkusze.U16At(off);
            // Renumbers the driver of each sheet: 3 becomes 4, 12 becomes 16. A second run would
            // shift the numbers again, so the version test must guard it.
            arkusze.SetU16At(off, id == 12 ? 16 : uint16_t(id + 1));
        }
    }
    if (v < 511) {
        Step("v<511");
        // Read before it is cleared, since the old setting moves to bit 3. R28DrukujIloscLadownych
        // reads bit 2, so that option starts switched off after this step.
        const bool bit2 = r28.BitAt(TWidokR28::Opcje1.Off, 2);
        r28.SetBitAt(TWidokR28::Opcje1.Off, 2, false);
        r28.SetBitAt(TWidokR28::Opcje1.Off, 3, bit2);
        for (const TPoleWidoku* o : {&TWidokR28::Opcje2, &TWidokR28::Opcje3, &TWidokR28::Opcje4})
            r28.SetBitAt(o->Off, 2, false);
    }
    if (v < 520) {
        Step("v<520");
        PalettesUpdateV520();
    }
    if (v < 530) {
        Step("v<530");
        const uint16_t k = program.U16(TBlokProgram::WagaGlowna);
        // Translates the old numbering: 0 stays 0, 1 becomes 2, 4 becomes 1, 5 becomes 3, and
        // other values become 4.
        program.SetU16(TBlokProgram::WagaGlowna, k == 0 ? 0 : k == 1 ? 2 : k == 4 ? 1 : k == 5 ? 3 : 4);
    }
    if (v < 541) {
        Step("v<541");
        r274.SetBitAt(TWidokR274::OpcjeOgolne.Off, 3, true);
    }
    if (v < 574) {
        Step("v<574");
        auto s2015 = Widok<TWidokSMGS_2015>(bdWidokSMGS2015);
        s2015.SetBitAt(TWidokSMGS_2015::Inne.Off, 1, true);
    }
    if (v < 590) {
        Step("v<590");
        // Comes after the v<388 and v<395 steps, so for such old records the defaults replace what
        // those steps wrote to the fields it sets.
        zcim2.SetDefault();
        PalettesUpdateV590();
    }
    if (v < 596) {
        Step("v<596");
        // Must follow the v<530 step, so that the copy is already in the new numbering: an old 4
        // ends as 1 in both fields.
        program.SetU16(TBlokProgram::WagaDodatkowa, program.U16(TBlokProgram::WagaGlowna));
    }
}

// ---------------------------------------------------------------- palettes

QByteArray TParametryProgramu::GetPalette(int n)
{
    // An index outside 0 to 2 gives an empty palette.
    if (n < 0 || n > 2)
        return QByteArray();
    if (!FPaletyGotowe[size_t(n)]) {
        const uint8_t* slot = FDane.data() + BlokOpis(bdPalety).Off + n * kPaletaSlot;
        // The stored length is capped, so a damaged length byte of 200 still reads 146 entries and
        // not the next slot.
        FPalety[size_t(n)] = QByteArray(reinterpret_cast<const char*>(slot + 1), std::min<int>(slot[0], kPaletaMax));
        FPaletyGotowe[size_t(n)] = true;
    }
    return FPalety[size_t(n)];
}

void TParametryProgramu::SetPalette(int n, const QByteArray& palette)
{
    if (n < 0 || n > 2)
        return;
    FPalety[size_t(n)] = palette;
    FPaletyGotowe[size_t(n)] = true;
    uint8_t* slot = FDane.data() + BlokOpis(bdPalety).Off + n * kPaletaSlot;
    // Cut to what a slot holds, so a longer palette cannot run into the next slot or past the
    // block.
    const QByteArray cut = palette.left(kPaletaMax);
    slot[0] = uint8_t(cut.size());
    std::copy(cut.begin(), cut.end(), slot + 1);
}

void TParametryProgramu::SetDefaultPalettes()
{
    for (int n = 0; n < 3; ++n)
        SetPalette(n, tv::DefaultAppPalette(n));
}

namespace {
// Entries from..to (from 1) of every palette slot from the framework's
// default palettes; the slots' lengths stay.
void CopyPaletteEntries(std::span<uint8_t> palety, int from, int to)
{
    for (int n = 0; n < 3; ++n) {
        const QByteArray& def = tv::DefaultAppPalette(n);
        // Entry e is byte e of the slot, after the length byte, but byte e - 1 of the default
        // palette. A default shorter than the range ends the copy early.
        for (int e = from; e <= to && e <= def.size(); ++e)
            palety[size_t(n * kPaletaSlot + e)] = uint8_t(def[e - 1]);
    }
}
}  // namespace

void TParametryProgramu::PalettesUpdateV500()
{
    CopyPaletteEntries(Blok(bdPalety), 68, 75);
    // The entries were written past the cache; a palette cached earlier would otherwise keep being
    // returned without them.
    FPaletyGotowe.fill(false);
}

// The three updates cover adjoining ranges, 68 to 75, 76 to 88 and 89, so a record older than 500
// receives all of them.
void TParametryProgramu::PalettesUpdateV520()
{
    CopyPaletteEntries(Blok(bdPalety), 76, 88);
    FPaletyGotowe.fill(false);
}

void TParametryProgramu::PalettesUpdateV590()
{
    CopyPaletteEntries(Blok(bdPalety), 89, 89);
    FPaletyGotowe.fill(false);
}

// ---------------------------------------------------------------- accessors

uint8_t TParametryProgramu::GetArkusz() const
{
    // Returned without a range check: besides the sheets 0 to 3 it can be 4, which
    // PrintParamsIsGraphic tests for.
    return CView<TBlokArkusze>(*this, bdArkusze).U8At(TBlokArkusze::Aktywny.Off);
}

uint16_t TParametryProgramu::GetPageMargin(int page) const
{
    // Bit 7 of the page number is ignored, so 0x81 reads the margin of page 1. Numbers past the
    // table give 0.
    const int i = page & 0x7F;
    if (i >= TBlokMarginesyStron::Gorne.Ile)
        return 0;
    return MarginesyStron().U16(TBlokMarginesyStron::Gorne, i);
}

void TParametryProgramu::GetPageMarginMm(int page, uint16_t& milimetry, uint16_t& setne) const
{
    // Margins are stored in 216ths of an inch, and an inch is 2540 hundredths of a millimetre. A
    // stored 100 gives 254000 / 216 = 1175, remainder 200, rounded up to 1176, that is 11 mm and
    // 76 hundredths. The largest 16-bit margin times 2540 still fits in 32 bits.
    const uint32_t v = uint32_t(GetPageMargin(page)) * 2540;
    uint32_t h = v / 216;
    if (v % 216 > 108)
        ++h;
    milimetry = uint16_t(h / 100);
    setne = uint16_t(h % 100);
}

void TParametryProgramu::SetPageMargin(int page, uint16_t milimetry, uint16_t setne)
{
    const int i = page & 0x7F;
    if (i >= TBlokMarginesyStron::Gorne.Ile)
        return;
    // The conversion belongs to the print parameters service, which must be registered by now; an
    // index outside the table has already returned without needing it.
    const uint16_t pkt = ServiceLocator::GetService<IRvParametryDruku>()->CmIToPkt(milimetry, setne);
    MarginesyStron().SetU16(TBlokMarginesyStron::Gorne, pkt, i);
}

bool TParametryProgramu::ClearNoteOn() const
{
    return CView<TBlokEdytor>(*this, bdEdytor).BitAt(TBlokEdytor::Dodatki.Off, 0);
}

bool TParametryProgramu::AutoEditOn() const
{
    return CView<TBlokEdytor>(*this, bdEdytor).BitAt(TBlokEdytor::Dodatki.Off, 1);
}

// Switches bit 0 off and remembers the whole field. -1 marks that nothing is remembered, as 0 is a
// valid field value. Nested calls do not count: the second does nothing, and the first
// ClearNoteRestore ends the suspension.
void TParametryProgramu::ClearNoteSuspend()
{
    if (FDodatkiZapamietane != -1)
        return;
    auto e = Widok<TBlokEdytor>(bdEdytor);
    FDodatkiZapamietane = e.U16(TBlokEdytor::Dodatki);
    e.SetBitAt(TBlokEdytor::Dodatki.Off, 0, false);
}

void TParametryProgramu::ClearNoteRestore()
{
    if (FDodatkiZapamietane == -1)
        return;
    // Writes back all bits, so a change made meanwhile to another one, such as the bit AutoEditOn
    // reads, is undone.
    Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::Dodatki, uint16_t(FDodatkiZapamietane));
    FDodatkiZapamietane = -1;
}

bool TParametryProgramu::PrintFieldCheckOn() const
{
    return CView<TBlokProgram>(*this, bdProgram).BitAt(TBlokProgram::Opcje.Off, 3);
}

bool TParametryProgramu::BackupOn() const
{
    return CView<TBlokProgram>(*this, bdProgram).BitAt(TBlokProgram::Opcje.Off, 2);
}

uint8_t TParametryProgramu::GetKeyboardSet() const
{
    return CView<TBlokKlawiatura>(*this, bdKlawiatura).U8At(TBlokKlawiatura::Zestaw.Off);
}

void TParametryProgramu::SetKeyboardSet(uint8_t set)
{
    // While the menu bar is selected the change is refused with a sound and the old set stays.
    if (tv::MenuBar && (tv::MenuBar->State & tv::sfSelected)) {
        tv::ErrorSound();
        return;
    }
    Widok<TBlokKlawiatura>(bdKlawiatura).SetU8At(TBlokKlawiatura::Zestaw.Off, set);
    // The listener is optional; it is told after the new set is in the record, so it can read it
    // there.
    if (IPtr<IRvAppKlawiaturaZmieniona> k = ServiceLocator::TryGetService<IRvAppKlawiaturaZmieniona>())
        k->KlawiaturaZmieniona();
}

// Switches to set 0 until KeyboardSetRestore. A remembered 0 means nothing is suspended, which
// also fits when set 0 was already in use, as there is nothing to bring back then.
void TParametryProgramu::KeyboardSetSuspend()
{
    if (FKlawiaturaZapamietana != 0)
        return;
    FKlawiaturaZapamietana = GetKeyboardSet();
    SetKeyboardSet(0);
}

void TParametryProgramu::KeyboardSetRestore()
{
    if (FKlawiaturaZapamietana == 0)
        return;
    SetKeyboardSet(FKlawiaturaZapamietana);
    FKlawiaturaZapamietana = 0;
}

QString TParametryProgramu::Sciezka(int n) const
{
    return CView<TBlokSciezki>(*this, bdSciezki).Tekst(TBlokSciezki::Sciezki, n);
}

void TParametryProgramu::SetSciezka(int n, const QString& path)
{
    Widok<TBlokSciezki>(bdSciezki).SetTekst(TBlokSciezki::Sciezki, path, n);
}

QString TParametryProgramu::GetFolderDanych() const
{
    // Unlike paths 0 and 1, this one is replaced when the program's own rv.dsk is read.
    return Sciezka(6);
}

uint16_t TParametryProgramu::LPRegon() const
{
    return CView<TWidokLP>(*this, bdWidokLP).U16(TWidokLP::Regon);
}

uint16_t TParametryProgramu::LPFormularz() const
{
    return CView<TWidokLP>(*this, bdWidokLP).U16(TWidokLP::Formularz);
}

bool TParametryProgramu::CIM2006DaneWagonuRub18() const
{
    // The field is a choice, not a set of bits, so this and CIM2006DaneWagonuRub21 are never both
    // true; with a value other than 1 or 2 both are false.
    return CView<TWidokCIM2006>(*this, bdWidokCIM2006).U16(TWidokCIM2006::Opcje) == 1;
}

bool TParametryProgramu::CIM2006DaneWagonuRub21() const
{
    return CView<TWidokCIM2006>(*this, bdWidokCIM2006).U16(TWidokCIM2006::Opcje) == 2;
}

bool TParametryProgramu::SMGSDrukujOpcja() const
{
    return CView<TWidokSMGS>(*this, bdWidokSMGS).U16(TWidokSMGS::DrukujOpcja) == 1;
}

bool TParametryProgramu::SMGSOpcja(int bit) const
{
    return CView<TWidokSMGS>(*this, bdWidokSMGS).BitAt(TWidokSMGS::Opcje.Off, bit);
}

uint16_t TParametryProgramu::DyspozycjaGrupowanie() const
{
    return CView<TWidokDyspozycja>(*this, bdWidokDyspozycja).U16(TWidokDyspozycja::Grupowanie);
}

namespace {
const TParametryProgramu* gRvParametryProgramu = nullptr;
}

// Stores a borrowed pointer, null until the first call. Whoever sets it must keep the object alive
// or pass null before freeing it, and users of RvParametryProgramu must expect null.
void SetRvParametryProgramu(const TParametryProgramu* AParametry)
{
    gRvParametryProgramu = AParametry;
}

const TParametryProgramu* RvParametryProgramu()
{
    return gRvParametryProgramu;
}

bool TParametryProgramu::DyspozycjaPodsumowanie(int n) const
{
    // The range test comes first, because the field has only 16 bits.
    return n >= 0 && n < 16 && CView<TWidokDyspozycja>(*this, bdWidokDyspozycja).BitAt(TWidokDyspozycja::Podsumowania.Off, n);
}

bool TParametryProgramu::ZalKontOpcjaRubryki(int rubryka) const
{
    // Numbers 1 to 5 stand for bits 0 to 4; others answer false.
    if (rubryka < 1 || rubryka > 5)
        return false;
    return CView<TWidokZalKon>(*this, bdWidokZalKon).BitAt(TWidokZalKon::Rubryki.Off, rubryka - 1);
}

bool TParametryProgramu::ZalKontTylkoWypelnione() const
{
    const auto w = CView<TWidokZalKon>(*this, bdWidokZalKon);
    // The active sheet selects the flag; sheet 3 and the graphic value 4 share the default branch.
    switch (GetArkusz()) {
    case 0: return w.BitAt(TWidokZalKon::Opcje1.Off, 6);
    case 1: return w.BitAt(TWidokZalKon::Opcje2.Off, 6);
    case 2: return w.BitAt(TWidokZalKon::Rubryki.Off, 1);
    default: return w.BitAt(TWidokZalKon::Opcje4.Off, 6);
    }
}

bool TParametryProgramu::SADOpcja() const
{
    return CView<TWidokSAD>(*this, bdWidokSAD).BitAt(TWidokSAD::Opcje.Off, 0);
}

uint8_t TParametryProgramu::ZalSMGSFormularz() const
{
    // Only the low byte of the stored 16-bit value is returned.
    return uint8_t(CView<TWidokZalSMGS>(*this, bdWidokZalSMGS).U16(TWidokZalSMGS::Formularz));
}

bool TParametryProgramu::Zal2002Import() const
{
    return CView<TWidokZal2002>(*this, bdWidokZal2002).BitAt(TWidokZal2002::Import.Off, 0);
}

bool TParametryProgramu::R27ObliczajDlugoscSkladu() const
{
    return CView<TWidokR274>(*this, bdWidokR274).BitAt(TWidokR274::OpcjeOgolne.Off, 1);
}

bool TParametryProgramu::R27ObslugiRozszerzone() const
{
    return CView<TWidokR274>(*this, bdWidokR274).BitAt(TWidokR274::OpcjeOgolne.Off, 2);
}

bool TParametryProgramu::R28DrukujIloscLadownych() const
{
    // The option counts only while sheet 0 is active; on other sheets the answer is false whatever
    // the bit says.
    return GetArkusz() == 0 && CView<TWidokR28>(*this, bdWidokR28).BitAt(TWidokR28::Opcje1.Off, 2);
}

uint8_t TParametryProgramu::ZestawZnakow() const
{
    return CView<TBlokEdytor>(*this, bdEdytor).U8At(TBlokEdytor::ZestawZnakow.Off);
}

uint16_t TParametryProgramu::RangeValidKind() const
{
    return CView<TBlokEdytor>(*this, bdEdytor).U16(TBlokEdytor::KontrolaZakresu);
}

// ---------------------------------------------------------------- free accessors

bool PrintParamsIsGraphic(const TParametryProgramu& p)
{
    return p.GetArkusz() == 4;
}

int PrintSheetLeftMargin(const TParametryProgramu& p, int arkusz)
{
    // The graphic value 4 has no entry of its own and gets the margin 1, as does a sheet whose
    // margin text is no number.
    if (arkusz < 0 || arkusz > 3)
        return 1;
    const auto w = CView<TBlokArkusze>(p, bdArkusze);
    return Liczba(w.TekstAt(TBlokArkusze::Wpis(arkusz, TBlokArkusze::wMarginesLewy), 7), 1);
}

// Replaces the driver number of each sheet, in the same field, with the driver's position in the
// sorted name list. Until PrintSheetsIndexesToDrivers turns it back the field holds no driver
// number, so the parameters must not be saved or printed with in between.
void PrintSheetsDriversToIndexes(TParametryProgramu& p)
{
    IPtr<IRvParametryDruku> druk = ServiceLocator::GetService<IRvParametryDruku>();
    QStringList names = druk->DriverNames();
    names.sort(Qt::CaseInsensitive);
    auto w = p.Widok<TBlokArkusze>(bdArkusze);
    for (int a = 0; a < 4; ++a) {
        const int off = TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik);
        const int pos = int(names.indexOf(druk->DriverName(w.U16At(off))));
        // A driver whose name is not in the list gives -1, stored as position 0, the first name.
        w.SetU16At(off, uint16_t(std::max(pos, 0)));
    }
}

void PrintSheetsIndexesToDrivers(TParametryProgramu& p)
{
    IPtr<IRvParametryDruku> druk = ServiceLocator::GetService<IRvParametryDruku>();
    QStringList names = druk->DriverNames();
    // The sorting must match PrintSheetsDriversToIndexes, or a position would name another driver.
    names.sort(Qt::CaseInsensitive);
    auto w = p.Widok<TBlokArkusze>(bdArkusze);
    for (int a = 0; a < 4; ++a) {
        const int off = TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik);
        const int pos = w.U16At(off);
        // A position past the end of the list, for instance when there are no drivers, becomes
        // driver number 0.
        w.SetU16At(off, pos < names.size() ? druk->DriverId(names[pos]) : 0);
    }
}

// Answers in the numbering set by the v<530 step. For records older than 596 both kinds are equal
// after the upgrade, until one is changed.
uint16_t GetWeightImportKind(const TParametryProgramu& p, bool extra)
{
    const auto w = CView<TBlokProgram>(p, bdProgram);
    return w.U16(extra ? TBlokProgram::WagaDodatkowa : TBlokProgram::WagaGlowna);
}

namespace {

// The sheet variant the print parameters give a document id on the active
// sheet; the active sheet itself without a print-parameters service.
int Wariant(const QString& dokumentId, uint8_t aktywnyArkusz)
{
    if (IPtr<IRvParametryDruku> druk = ServiceLocator::TryGetService<IRvParametryDruku>())
        return druk->ListArkusz(dokumentId, TRodzajWydruku(aktywnyArkusz));
    return aktywnyArkusz;
}

}  // namespace

int LPToolsValue(const TParametryProgramu& p, uint8_t aktywnyArkusz)
{
    const auto w = CView<TWidokLP>(p, bdWidokLP);
    // The switch goes by the variant the print parameters give this document, not by the active
    // sheet itself. Variant 2 and others beyond 3 have no number and answer 0, as does text that
    // is no number.
    switch (Wariant(QStringLiteral("LP"), aktywnyArkusz)) {
    case 0: return Liczba(w.Tekst(TWidokLP::Numer1), 0);
    case 1: return Liczba(w.Tekst(TWidokLP::Numer2), 0);
    case 3: return Liczba(w.Tekst(TWidokLP::Numer4), 0);
    default: return 0;
    }
}

bool LPToolsFlag(const TParametryProgramu& p, uint8_t aktywnyArkusz)
{
    // Uses the same variants as LPToolsValue, so a number and its flag come from the same sheet
    // set.
    const auto w = CView<TWidokLP>(p, bdWidokLP);
    switch (Wariant(QStringLiteral("LP"), aktywnyArkusz)) {
    case 0: return w.BitAt(TWidokLP::Flagi1.Off, 0);
    case 1: return w.BitAt(TWidokLP::Flagi2.Off, 0);
    case 3: return w.BitAt(TWidokLP::Flagi4.Off, 0);
    default: return false;
    }
}

int SMGSToolsValue(const TParametryProgramu& p, uint8_t aktywnyArkusz)
{
    const auto w = CView<TWidokSMGS>(p, bdWidokSMGS);
    // The document id decides the variant, so on one active sheet SMGS and LP may use different
    // sets.
    switch (Wariant(QStringLiteral("SMGS"), aktywnyArkusz)) {
    case 0: return Liczba(w.Tekst(TWidokSMGS::Numer1), 0);
    case 1: return Liczba(w.Tekst(TWidokSMGS::Numer2), 0);
    case 3: return Liczba(w.Tekst(TWidokSMGS::Numer4), 0);
    default: return 0;
    }
}

void PrepareObjRepoAppOptions()
{
    GlobalOptionsParams()->ConfigHierarchy().Add(QStringLiteral("Użytkownik"));
    // The root has its store parameters once the repository is set up
    // (PrepareObjRepoOptions); before that there is nothing to name.
    if (TCustomHbOptionsStoreParams* sp = GlobalOptions()->StoreParams())
        sp->SetID(QStringLiteral("rv_root_config"));
}

// The factory keeps the bare pointer and hands it to the object it makes, so parametry must
// outlive the registration's use.
void RegisterRvRangeValidKind(const TParametryProgramu* parametry)
{
    GlobalContainer()
        .RegisterFactory<tv::ITvRangeValidKind>(
            [parametry] { return IPtr<tv::ITvRangeValidKind>(new TRvRangeValidKind(parametry)); },
            QStringLiteral("RV_RANGE_VALID_KIND"))
        .AsSingleton();
}
