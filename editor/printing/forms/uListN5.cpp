/*
 * Builds SAD documents from the items marked in a dialog and prints them row by row on form
 * sheets. In generation GenerujSAD walks the items, NastSAD closes one document and opens the
 * next, and DopiszWagon gathers wagon numbers in FLinie while the two sums grow. WpiszNumeryWag
 * and WpiszMasy write these to the document still current, so they must run before
 * DokumentNastepny. In printing DrukujNaFormularzu sets up the queue and DrukujKopie walks the
 * table of rows. Fonts, spacings and margin text come through Widok and Zakladka, so a change of
 * sheet kind alters them together.
 */
#include "editor/printing/forms/uListN5.h"

#include "editor/printing/forms/uListN56.h"

#include "editor/app/Aplik.h"
#include "editor/app/SADDial.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/processes/uRvAppBase.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "textui/MsgBox.h"

#include "editor/model/uRvTekstUtils.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"

#include <QFile>
#include <QFileInfo>
#include <array>

using namespace tv;

// The base class goes first, so that nothing it does to the set can bring back a command disabled
// here. Both ends of the range 162 to 171 are included.
void TListN5::GetCommands(TCommandSet& commands)
{
    TLeglN::GetCommands(commands);
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 184u, 185u})
        commands.DisableCmd(c);
}

// Dashes are stripped first, so "123456789012" and "1234-5678901-2" give the same 15 characters,
// trailing blank included. That width lets five numbers share a line: 5 x 15 = 75, just under
// DlugoscLinii. A shorter number isn't rejected: mid() past the end yields nothing and the dashes
// stay.
QString TListN5::NumerNaSAD(const QString& numer)
{
    QString n = numer;
    n.remove(u'-');
    return n.mid(0, 4) + u'-' + n.mid(4, 7) + u'-' + n.mid(11, 1) + u' ';
}

QString TListN5::SumaNaSAD(int64_t suma)
{
    // The sign is taken off so that a minus doesn't count as a digit: -123456789 has nine digits
    // and is still grouped, 1234567890 has ten and goes out plain.
    const int64_t bez = suma < 0 ? -suma : suma;
    if (QString::number(bez).size() > 9)
        return QString::number(suma);
    // a no-break separator would reach the matrix printer as a letter of
    // its code page: the thousands are set off by a plain blank
    QString t = FormatFloat(QStringLiteral(",0"), double(suma));
    // Both no-break forms are covered, U+00A0 and the narrow U+202F. Another separator, such as a
    // dot, stays as it is.
    t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    return t;
}

// Fills the field to its full length: longer text is cut and shorter text padded with blanks, so
// nothing of an earlier value shows through and an empty text blanks the field. A field the form
// lacks is skipped silently, which lets callers loop over line numbers without checking them. The
// callers run LoadDocument and StoreDocument later, when the SAD is closed.
void TListN5::Wpisz(int group, int nr, const QString& text)
{
    int index = 0;
    const TBuforElemInfo* e = FindElem(group, nr, &index);
    if (!e)
        return;
    GetDokument()->SetStr(index, text.left(e->Len).leftJustified(e->Len, u' '));
}

// Each early return leaves FWzor null, which NastSAD takes as "no pattern". The list is built in a
// local variable and moved to FWzor only once it has loaded and wpis lies within its count, so a
// half-read file is not used.
void TListN5::WczytajWzor(int wpis)
{
    FWzor.reset();
    FWzorIndeks = -1;
    // "< Brak >" takes nothing from the pattern file
    if (wpis <= 0 || RvTekst(9019).isEmpty())
        return;
    try {
        const QString plik = Plik(19);
        if (!QFileInfo(plik).isFile())
            return;
        const TFileTypes rodzaj = PodajRodzaj(plik);
        if (rodzaj != rSad1 && rodzaj != rSAD2 && rodzaj != rSAD3)
            return;
        std::unique_ptr<TAbstractDocumentsList> lista =
            ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(DocumentId());
        TFileStream s(plik, fmOpenRead | fmShareDenyWrite);
        TRvDocumentDbfDataLoader loader;
        loader.SetParametry(Aplik ? Aplik->Parametry : nullptr);
        loader.SetDocumentData(lista.get());
        loader.LoadFromStream(s);
        if (wpis > lista->GetCount())
            return;
        FWzor = std::move(lista);
        // Entries are counted from 1 in the dialog and from 0 in the list: wpis 3 becomes index 2.
        FWzorIndeks = wpis - 1;
    } catch (const Exception&) {
        // an unreadable pattern file: new SADs start empty
        FWzor.reset();
    }
}

// Keeps one SAD open at a time and doesn't go back to an earlier one, so the order of the items
// decides how many SADs result. The state fields are reset here because the same window can
// generate more than once.
void TListN5::GenerujSAD(TSADDial& dial)
{
    WczytajWzor(dial.Notatnik());
    FL = GroupElemCount(sadTowar);
    FPrzeniesTowar = dial.Przenies(2);
    FOtwarty = false;
    FZapytano = false;
    FTowarSAD = nullptr;
    FLinie.clear();
    FSumaBrutto = FSumaNetto = 0;
    for (int n = 0; n < dial.LiczbaPozycji(); ++n) {
        if (!dial.Zaznaczona(n))
            continue;
        const TDaneGenItem& item = *dial.DaneGenAt(n);
        // FOtwarty is tested first, so the first marked item opens a SAD whatever the change tests
        // would say.
        if (!FOtwarty || dial.DaneGenTowarZmieniony(n) || dial.DaneGenNadawcaZmieniony(n)
            || dial.DaneGenOdbiorcaZmieniony(n))
            NastSAD(item, dial);
        const QString wagon = NumerNaSAD(item.NumerWagonu);
        // a wagon that no longer fits begins the next SAD, which counts it
        if (!DopiszWagon(wagon)) {
            NastSAD(item, dial);
            DopiszWagon(wagon);
        }
        // The masses are added only after the wagon has found its SAD. Added earlier, the mass of
        // a wagon that didn't fit would count in the SAD being closed, because NastSAD writes and
        // clears the sums.
        FSumaBrutto += SADLiczba(item.Brutto);
        FSumaNetto += SADLiczba(item.Netto);
    }
    // No further NastSAD comes to close the last SAD, so its wagons and masses are written here.
    // If no item was marked, no SAD was opened and both writes are skipped.
    if (FOtwarty) {
        WpiszNumeryWag();
        WpiszMasy();
    }
    LoadDocument();
    StoreDocument();
    FWzor.reset();
    // The pointer refers to an item reached through the dialog, so it isn't kept beyond this call.
    FTowarSAD = nullptr;
}

// The comparison is strict: 60 characters plus 15 make 75 and fit, 75 plus 15 make 90 and need a
// new line. A false result leaves FLinie untouched, so the caller can still close the SAD with the
// wagons gathered so far.
bool TListN5::DopiszWagon(const QString& tekst)
{
    if (!FLinie.isEmpty() && FLinie.last().size() + tekst.size() < DlugoscLinii) {
        FLinie.last() += tekst;
        return true;
    }
    if (!SpytajOLinie())
        return false;
    FLinie << tekst;
    return true;
}

// Lines up to FF are free and granted at once; past that, each further line raises FF, up to
// MaksLinii lines. With FF 4 the fifth line brings up the question, and a yes makes FF 5.
bool TListN5::SpytajOLinie()
{
    const int uzyte = int(FLinie.size());
    if (uzyte >= MaksLinii)
        return false;
    if (uzyte < FF)
        return true;
    // Only GenerujSAD clears this flag, so the question comes at most once in a generation,
    // however many SADs it makes.
    if (!FZapytano) {
        FZapytano = true;
        if (Zapytaj(RvTekst(3121), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
            return false;
    }
    ++FF;
    return true;
}

// Closes the open SAD, if there is one, and prepares the next for item. The order settles which
// value wins: pattern fields first, then the macros, then consignor and consignee from the item.
void TListN5::NastSAD(const TDaneGenItem& item, TSADDial& dial)
{
    if (FOtwarty) {
        // These two calls still need the FLinie, FTowarSAD, FF and sums of the SAD being closed,
        // so they come before any of these is set for the new item.
        WpiszNumeryWag();
        WpiszMasy();
        LoadDocument();
        StoreDocument();
        DokumentNastepny(false, false);
        // the new document starts as a copy of the shown one: the wagon
        // numbers of the SAD before must not be listed again
        for (int k = 1; k <= FL; ++k)
            Wpisz(sadTowar, k, QString());
    }
    // The pattern list was created for the same DocumentId, so one index means the same field in
    // both documents. Virtual elements are left out of the copy.
    if (FWzor) {
        const TRvDokDane& wzor = *FWzor->GetItems(FWzorIndeks);
        TRvDokDane* d = GetDokument();
        for (int i = FirstElem(); i <= LastElem(); ++i)
            if (!ElemIsVirtual(i))
                d->SetStr(i, wzor.GetStr(i), kSetStrClear);
        LoadDocument();
    }
    RunMacrosProcess();
    LoadDocument();
    StoreDocument();
    FOtwarty = true;
    FTowarSAD = &item;
    // Wagon numbers may use the lines the goods text leaves free: with 11 lines in the group and 4
    // of goods, FF is 7.
    FF = FL - item.LiczbaLiniiTowaru();
    FLinie.clear();
    // Przenies(0) governs the consignor, 1 the consignee and 2, read in GenerujSAD, the goods. An
    // empty first line isn't written, so the field then keeps what the pattern or the macros left
    // in it.
    if (dial.Przenies(0)) {
        if (!item.Nadawca.isEmpty())
            Wpisz(sadNadawca1, 1, item.Nadawca);
        for (int k = 1; k <= item.LiczbaLiniiNadawcy(); ++k)
            Wpisz(sadNadawca, k, item.NadawcaLinia(k));
    }
    if (dial.Przenies(1)) {
        if (!item.Odbiorca.isEmpty())
            Wpisz(sadOdbiorca1, 1, item.Odbiorca);
        for (int k = 1; k <= item.LiczbaLiniiOdbiorcy(); ++k)
            Wpisz(sadOdbiorca, k, item.OdbiorcaLinia(k));
    }
}

void TListN5::WpiszNumeryWag()
{
    const int uzyte = int(FLinie.size());
    if (FPrzeniesTowar && FTowarSAD)
        for (int k = 1; k <= FL - uzyte; ++k)
            Wpisz(sadTowar, k, FTowarSAD->TowarLinia(k));
    const int od = FL - FF <= 1 ? 3 : FL - FF + 1;
    for (int k = 0; k < uzyte; ++k)
        Wpisz(sadTowar, od + k, FLinie[k]);
    FLinie.clear();
}

// Clearing the sums belongs to the writing: the next SAD must count from zero, and a second call
// in a row would overwrite the masses with zeros.
void TListN5::WpiszMasy()
{
    Wpisz(sadBrutto, 1, SumaNaSAD(FSumaBrutto));
    Wpisz(sadNetto, 1, SumaNaSAD(FSumaNetto));
    FSumaBrutto = FSumaNetto = 0;
}

// ---------------------------------------------------------------- print

namespace {

// Columns that depend on the font of a row group.
enum : int { kKol2205 = -1, kKol2218 = -2, kKolMasy = -3 };

// Kolumna counts from 1, or is one of the negative markers that DrukujKopie resolves.
// KolumnaUzytkownika 0 means the same column as Kolumna. Kategoria matches what GrupaWierszy
// returns for Grupa, so a change to one needs the same change in the other.
struct TPoleSAD {
    int Grupa, Nr, Kolumna, KolumnaUzytkownika, Kategoria;
};

// Odstep is an index into the spacings, not a distance; rows with equal spacing share an index.
struct TWierszSAD {
    int Odstep;  // 0: none
    std::vector<TPoleSAD> Pola;
};

// The 62 printed rows: fields in the order printed, then the spacing.
const std::vector<TWierszSAD>& WierszeSAD()
{
    // Built once, on the first print. Index 1 is missing because DrukujNaFormularzu uses it ahead
    // of the first row. Indices needn't rise: row 33 goes back to 17 after 18 and 19.
    static const std::vector<TWierszSAD> w = {
    {2, {{2100, 1, 41, 0, 10}, {2114, 1, 94, 0, 9}}},  // 1
    {3, {{2205, 1, kKol2205, 0, 12}, {2218, 1, kKol2218, 0, 1}, {2105, 1, 73, 0, 11}, {2106, 1, 80, 0, 11}, {2107, 1, 84, 0, 11}, {2114, 2, 94, 0, 9}}},  // 2
    {3, {{2218, 2, kKol2218, 0, 1}, {2114, 3, 94, 0, 9}}},  // 3
    {3, {{2218, 3, kKol2218, 0, 1}, {2109, 1, 74, 0, 11}, {2110, 1, 79, 0, 11}, {2111, 1, 83, 0, 11}, {2114, 4, 94, 0, 9}}},  // 4
    {4, {{2218, 4, kKol2218, 0, 1}}},  // 5
    {5, {{2218, 5, kKol2218, 0, 1}, {2112, 1, 73, 0, 10}, {2113, 1, 84, 0, 12}, {2123, 1, 98, 0, 9}}},  // 6
    {6, {{2102, 1, 41, 0, 10}, {2206, 1, 106, 0, 11}}},  // 7
    {7, {{2219, 1, 12, 0, 2}, {2220, 1, 74, 0, 9}}},  // 8
    {7, {{2219, 2, 12, 0, 2}, {2220, 2, 74, 0, 9}}},  // 9
    {7, {{2219, 3, 12, 0, 2}, {2220, 3, 74, 0, 9}}},  // 10
    {7, {{2219, 4, 12, 0, 2}}},  // 11
    {8, {{2219, 5, 12, 0, 2}, {2117, 1, 73, 0, 11}, {2120, 1, 85, 0, 11}, {2125, 1, 98, 0, 11}, {2126, 1, 125, 0, 12}}},  // 12
    {9, {{2207, 1, 41, 0, 10}}},  // 13
    {9, {{2221, 1, 12, 0, 9}, {2128, 1, 74, 0, 12}, {2208, 1, 106, 0, 12}, {2209, 1, 114, 0, 12}, {2210, 1, 122, 0, 12}, {2211, 1, 130, 0, 12}}},  // 14
    {9, {{2221, 2, 12, 0, 9}}},  // 15
    {10, {{2221, 3, 12, 0, 9}, {2130, 1, 74, 0, 12}, {2131, 1, 105, 0, 12}}},  // 16
    {11, {{2133, 1, 12, 0, 9}, {2134, 1, 60, 0, 11}, {2135, 1, 67, 0, 12}, {2137, 1, 74, 0, 10}, {2138, 1, 81, 0, 9}, {2139, 1, 130, 0, 11}}},  // 17
    {12, {{2141, 1, 12, 0, 9}, {2142, 1, 66, 67, 11}, {2144, 1, 74, 0, 10}, {2145, 1, 81, 0, 12}, {2146, 1, 105, 0, 12}, {2213, 1, 120, 0, 10}, {2214, 1, 123, 0, 10}}},  // 18
    {13, {{2148, 1, 12, 0, 11}, {2149, 1, 27, 0, 11}, {2150, 1, 44, 0, 12}, {2151, 1, 74, 0, 9}}},  // 19
    {13, {{2151, 2, 74, 0, 9}}},  // 20
    {14, {{2152, 1, 12, 0, 9}, {2153, 1, 44, 0, 9}, {2151, 3, 74, 0, 9}}},  // 21
    {15, {{2156, 1, 1, 0, 4}, {2157, 1, 12, 0, 4}}},  // 22
    {16, {{2154, 1, 81, 0, 10}, {2158, 1, 89, 0, 10}, {2160, 1, 105, 0, 12}, {2161, 1, 112, 0, 12}, {2203, 1, 118, 0, 12}, {2204, 1, 128, 0, 12}}},  // 23
    {17, {{2156, 2, 1, 0, 4}, {2157, 2, 12, 0, 4}}},  // 24
    {17, {{2156, 3, 1, 0, 4}, {2157, 3, 12, 0, 4}}},  // 25
    {17, {{2156, 4, 1, 0, 4}, {2157, 4, 12, 0, 4}, {2162, 1, 91, 0, 12}, {2162, 2, 100, 0, 12}, {2163, 1, kKolMasy, 0, 3}}},  // 26
    {17, {{2156, 5, 1, 0, 4}, {2157, 5, 12, 0, 4}}},  // 27
    {17, {{2156, 6, 1, 0, 4}, {2157, 6, 12, 0, 4}}},  // 28
    {17, {{2156, 7, 1, 0, 4}, {2157, 7, 12, 0, 4}, {2215, 1, 89, 90, 11}, {2216, 1, 98, 0, 12}, {2164, 1, kKolMasy, 0, 3}, {2166, 1, 126, 0, 9}}},  // 29
    {17, {{2156, 8, 1, 0, 4}, {2157, 8, 12, 0, 4}}},  // 30
    {18, {{2156, 9, 1, 0, 4}, {2157, 9, 12, 0, 4}}},  // 31
    {19, {{2167, 1, 90, 0, 9}}},  // 32
    {17, {{2156, 10, 1, 0, 4}, {2157, 10, 12, 0, 4}}},  // 33
    {20, {{2156, 11, 1, 0, 4}, {2157, 11, 12, 0, 4}}},  // 34
    {21, {{2169, 1, 12, 0, 5}, {2168, 1, 90, 0, 12}, {2170, 1, 110, 0, 11}}},  // 35
    {21, {{2169, 2, 12, 0, 5}}},  // 36
    {21, {{2169, 3, 12, 0, 5}, {2200, 1, 110, 0, 10}, {2171, 1, 117, 0, 10}}},  // 37
    {21, {{2169, 4, 12, 0, 5}}},  // 38
    {22, {{2169, 5, 12, 0, 5}, {2172, 1, 110, 0, 11}}},  // 39
    {23, {{2176, 1, 1, 0, 9}, {2178, 1, 12, 0, 9}, {2179, 1, 20, 0, 9}, {2180, 1, 37, 0, 9}, {2181, 1, 54, 0, 9}, {2201, 1, 70, 0, 11}, {2173, 1, 75, 0, 9}, {2174, 1, 106, 0, 9}}},  // 40
    {23, {{2176, 2, 1, 0, 9}, {2178, 2, 12, 0, 9}, {2179, 2, 20, 0, 9}, {2180, 2, 37, 0, 9}, {2181, 2, 54, 0, 9}, {2201, 2, 70, 0, 11}}},  // 41
    {23, {{2176, 3, 1, 0, 9}, {2178, 3, 12, 0, 9}, {2179, 3, 20, 0, 9}, {2180, 3, 37, 0, 9}, {2181, 3, 54, 0, 9}, {2201, 3, 70, 0, 11}, {2182, 1, 75, 0, 9}}},  // 42
    {23, {{2176, 4, 1, 0, 9}, {2178, 4, 12, 0, 9}, {2179, 4, 20, 0, 9}, {2180, 4, 37, 0, 9}, {2181, 4, 54, 0, 9}, {2201, 4, 70, 0, 11}, {2182, 2, 75, 0, 9}}},  // 43
    {23, {{2176, 5, 1, 0, 9}, {2178, 5, 12, 0, 9}, {2179, 5, 20, 0, 9}, {2180, 5, 37, 0, 9}, {2181, 5, 54, 0, 9}, {2201, 5, 70, 0, 11}, {2182, 3, 75, 0, 9}}},  // 44
    {23, {{2176, 6, 1, 0, 9}, {2178, 6, 12, 0, 9}, {2179, 6, 20, 0, 9}, {2180, 6, 37, 0, 9}, {2181, 6, 54, 0, 9}, {2201, 6, 70, 0, 11}, {2182, 4, 75, 0, 9}}},  // 45
    {23, {{2176, 7, 1, 0, 9}, {2178, 7, 12, 0, 9}, {2179, 7, 20, 0, 9}, {2180, 7, 37, 0, 9}, {2181, 7, 54, 0, 9}, {2201, 7, 70, 0, 11}, {2182, 5, 75, 0, 9}}},  // 46
    {23, {{2176, 8, 1, 0, 9}, {2178, 8, 12, 0, 9}, {2179, 8, 20, 0, 9}, {2180, 8, 37, 0, 9}, {2181, 8, 54, 0, 9}, {2201, 8, 70, 0, 11}, {2182, 6, 75, 0, 9}}},  // 47
    {24, {{2212, 1, 42, 0, 10}, {2217, 1, 70, 0, 11}, {2182, 7, 75, 0, 9}}},  // 48
    {25, {{2183, 1, 42, 0, 6}}},  // 49
    {26, {{2222, 1, 13, 0, 6}, {2187, 1, 95, 0, 8}}},  // 50
    {26, {{2222, 2, 13, 0, 6}, {2187, 2, 95, 0, 8}}},  // 51
    {26, {{2222, 3, 13, 0, 6}, {2187, 3, 95, 0, 8}}},  // 52
    {26, {{2222, 4, 29, 0, 6}, {2187, 4, 95, 0, 8}}},  // 53
    {27, {{2222, 5, 29, 0, 6}, {2187, 5, 95, 0, 8}}},  // 54
    {28, {{2189, 1, 13, 0, 12}, {2189, 2, 33, 0, 12}, {2189, 3, 54, 0, 12}, {2189, 4, 74, 0, 12}, {2189, 5, 95, 0, 12}, {2189, 6, 116, 0, 12}}},  // 55
    {29, {{2190, 1, 13, 0, 7}}},  // 56
    {30, {{2190, 2, 13, 0, 7}, {2191, 1, 89, 0, 11}, {2175, 1, 96, 0, 12}}},  // 57
    {31, {{2192, 1, 22, 0, 8}, {2197, 1, 89, 91, 9}}},  // 58
    {31, {{2193, 1, 22, 0, 8}}},  // 59
    {31, {{2194, 1, 22, 0, 8}, {2198, 1, 89, 91, 9}}},  // 60
    {31, {{2195, 1, 22, 0, 8}}},  // 61
    {32, {{2196, 1, 22, 0, 8}, {2223, 1, 89, 91, 9}}},  // 62
    };
    return w;
}

// Surrounding blanks are ignored; text that isn't a whole number gives domyslna. With a default of
// 200, " 36 " gives 36 and "3,5" gives 200.
int Liczba(const QString& t, int domyslna)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

}  // namespace

// The ranges include both ends and don't overlap, so their order is free. 2161 lies in 2160-2162
// and gives 12; 2114 lies in none and gives the common group 9.
int TListN5::GrupaWierszy(int grupa)
{
    struct TZakres {
        int Od, Do, Wiersze;
    };
    static const TZakres zakresy[] = {
        {2101, 2101, 1}, {2218, 2218, 1}, {2103, 2103, 2}, {2219, 2219, 2}, {2163, 2164, 3}, {2156, 2157, 4},
        {2169, 2169, 5}, {2183, 2184, 6}, {2222, 2222, 6}, {2190, 2190, 7}, {2187, 2187, 8}, {2192, 2196, 8},
        {2100, 2100, 10}, {2102, 2102, 10}, {2112, 2112, 10}, {2137, 2137, 10}, {2144, 2144, 10}, {2154, 2154, 10},
        {2158, 2158, 10}, {2171, 2171, 10}, {2200, 2200, 10}, {2207, 2207, 10}, {2212, 2214, 10},
        {2105, 2107, 11}, {2109, 2111, 11}, {2117, 2117, 11}, {2120, 2120, 11}, {2125, 2125, 11}, {2134, 2134, 11},
        {2139, 2139, 11}, {2142, 2142, 11}, {2148, 2149, 11}, {2170, 2170, 11}, {2172, 2172, 11}, {2191, 2191, 11},
        {2201, 2201, 11}, {2206, 2206, 11}, {2215, 2215, 11}, {2217, 2217, 11},
        {2113, 2113, 12}, {2126, 2126, 12}, {2128, 2128, 12}, {2130, 2131, 12}, {2135, 2135, 12}, {2145, 2146, 12},
        {2150, 2150, 12}, {2160, 2162, 12}, {2168, 2168, 12}, {2175, 2175, 12}, {2189, 2189, 12}, {2203, 2205, 12},
        {2208, 2211, 12}, {2216, 2216, 12},
    };
    for (const TZakres& z : zakresy)
        if (grupa >= z.Od && grupa <= z.Do)
            return z.Wiersze;
    return 9;
}

// Any kind other than raBD and raClean falls to page 4, so a new sheet kind would use the user
// page until it gets a case here.
int TListN5::Zakladka() const
{
    switch (RodzajWydruku()) {
    case raBD: return 1;
    case raClean: return 2;
    default: return 4;
    }
}

// Without program parameters the view lies over a zeroed buffer, so callers needn't test for null.
// The buffer is static because a span doesn't own its bytes and the view outlives this call. It is
// shared, so it must only be read.
TWidokSAD TListN5::Widok() const
{
    static std::array<uint8_t, TWidokSAD::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->WidokSAD() : TWidokSAD(std::span<uint8_t>(pusty));
}

// The section counts row groups from 0, hence grupa - 1. The clean sheet has one value for all
// groups; on the other pages a group above 12 has no entry and gives 0.
uint16_t TListN5::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokSAD w = Widok();
    switch (Zakladka()) {
    case 2: return w.U16(TWidokSAD::Atrybuty2);
    case 4: return grupa <= 12 ? w.U16(TWidokSAD::Atrybuty4, grupa - 1) : 0;
    default: return grupa <= 12 ? w.U16(TWidokSAD::Atrybuty1, grupa - 1) : 0;
    }
}

int32_t TListN5::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TLeglN::CzcionkaGrupy(grupa);
    const TWidokSAD w = Widok();
    uint16_t f = 2;
    switch (Zakladka()) {
    case 2: f = w.U16(TWidokSAD::Czcionki2); break;
    case 4: f = grupa <= 12 ? w.U16(TWidokSAD::Czcionki4, grupa - 1) : 2; break;
    default: f = grupa <= 12 ? w.U16(TWidokSAD::Czcionki1, grupa - 1) : 2; break;
    }
    // Only the low seven bits carry the font number; a stored 0x82 gives 2.
    return f & 0x7F;
}

// An index outside 1 to 32 yields empty text and so the default 200, as does an entry that isn't a
// number. The clean sheet has one spacing, whatever the index.
int32_t TListN5::WartoscOdstepu(int32_t indeks)
{
    const TWidokSAD w = Widok();
    QString t;
    switch (Zakladka()) {
    case 2: t = w.Tekst(TWidokSAD::Odstepy2); break;
    case 4: t = indeks >= 1 && indeks <= 32 ? w.Tekst(TWidokSAD::Odstepy4, indeks - 1) : QString(); break;
    default: t = indeks >= 1 && indeks <= 32 ? w.Tekst(TWidokSAD::Odstepy1, indeks - 1) : QString(); break;
    }
    return Liczba(t, 200);
}

QString TListN5::TekstMarginesu() const
{
    const TWidokSAD w = Widok();
    switch (Zakladka()) {
    case 2: return w.Tekst(TWidokSAD::Margines2);
    case 4: return w.Tekst(TWidokSAD::Margines4);
    default: return w.Tekst(TWidokSAD::Margines1);
    }
}

// The result is one higher than the stored font number: font 0 of the row group gives 1. Graphic
// print bypasses the section and uses 4 throughout.
int32_t TListN5::CzcionkaPola(int32_t grupa, int32_t, int32_t, TRvDokDane*, int32_t&)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    return CzcionkaGrupy(GrupaWierszy(grupa)) + 1;
}

// Bit 0 of Opcje selects the user sheet. With raUser in force Zakladka returns 4, so fonts,
// spacings and margin text all follow. The switch stands before the try, so the old kind is
// restored only if the change itself went through.
void TListN5::Drukuj(TRodzajDruku sposob)
{
    if (!(Widok().U16(TWidokSAD::Opcje) & 1)) {
        TLeglN::Drukuj(sposob);
        return;
    }
    ZmienRodzajWydruku(raUser);
    try {
        TLeglN::Drukuj(sposob);
    } catch (...) {
        PrzywrocRodzajWydruku();
        throw;
    }
    PrzywrocRodzajWydruku();
}

// Margins and page length are queued once, ahead of the first document, and ProcessData runs once
// after the last.
void TListN5::DrukujNaFormularzu(TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    DlugoscStrony(12, ltCale);
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        // A copy count of zero or less still prints one copy.
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            UstawGore(100);
            Odstep(1);
            DrukujKopie(d);
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    PrintManager()->ProcessData();
}

// Prints one copy from the table, then the margin line. Groups 1 and 3 have a selectable font, so
// the columns of their fields are worked out here: with font 0 in group 1, field 2205 goes to
// column 13 and 2218 to 14; with font 1, to 12 and 15.
void TListN5::DrukujKopie(TRvDokDane& d)
{
    const int pica1 = CzcionkaGrupy(1), pica3 = CzcionkaGrupy(3);
    const int kol2205 = pica1 == 0 ? 13 : 12;
    const int kol2218 = pica1 == 0 ? 14 : pica1 == 1 ? 15 : 13;
    const int kolMasy = pica3 == 0 ? 105 : 106;
    for (const TWierszSAD& w : WierszeSAD()) {
        for (const TPoleSAD& p : w.Pola) {
            // A field the form lacks is left out, but the row's spacing below still runs, so the
            // later rows keep their height on the sheet.
            if (!FindElem(p.Grupa, p.Nr))
                continue;
            int kolumna = p.Kolumna;
            if (kolumna == kKol2205)
                kolumna = kol2205;
            else if (kolumna == kKol2218)
                kolumna = kol2218;
            else if (kolumna == kKolMasy)
                kolumna = kolMasy;
            const int user = p.KolumnaUzytkownika ? p.KolumnaUzytkownika : kolumna;
            // The table counts columns from 1, UstawKolumne from 0.
            UstawKolumne(kolumna - 1, kolumna - 1, user - 1);
            DrukujPole(&d, p.Grupa, p.Nr, p.Kategoria);
        }
        if (w.Odstep)
            Odstep(w.Odstep);
    }
    if (DrukujMargines()) {
        QString t = TekstMarginesu();
        if (WydrukiTestoweProgramu())
            LiniaInformacyjna(t);
        Kolejka()->InsertPicaCondensed();
        if (RodzajWydruku() != raClean)
            IdzDoKolumny(30);
        DrukujLancuch(t);
        // Bit 1 of Flagi suppresses the closing line feed.
        if (!(OpcjeWydruku().Flagi & 2))
            LF1();
    }
}

void TListN5::DrukujNaCzystym(TRodzajDruku sposob)
{
    DrukujWzorNaCzystym(sposob, 9064, TekstMarginesu());
}

TPrnLN* TRvAppFormKreatorListSAD::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The structures are fetched before the workbook is moved into the form; afterwards the
    // pointer would be null.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN5(formKind != RvFormaNotatnik, std::move(workbook), s);
}

// The SAD Bis creator is defined in uListN56.cpp but registered here, so both forms depend on this
// one call.
std::vector<IPtr<TRvAppFormRegister>> RegisterRvListSAD()
{
    std::vector<IPtr<TRvAppFormRegister>> r;
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSAD), QStringLiteral("SAD")));
    r.emplace_back(
        new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListSADBis), QStringLiteral("SADBis")));
    return r;
}
