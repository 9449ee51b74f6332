/*
 * Builds the notepad windows from data descriptions and runs them modally. Opisy describes the
 * notepads, NotatnikOpis picks one by its number, and TOknoNotatnikaOpisane::Build turns it into a
 * list, a name line, tabbed pages and buttons, with Rozmiesc working out where the inputs of a
 * page go. NotatnikPolaOpisu walks the same description to name the fields, so the order of items
 * there fixes both the screen and the names. The mode passed along is 0 for editing, 1 for
 * choosing and 2 for setting the active entry. Uruchom runs the window for the entry points and
 * frees it afterwards.
 */
#include "editor/app/notepads/NotDialogi.h"

#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/DialogBuild.h"
#include "textui/Validate.h"

#include <algorithm>

using namespace tv;

namespace {

using P = TNotatnikPole;

// The CIM and SMGS station code: two digits, a divider, six digits.
const QString kMaskaKodu = QStringLiteral("  \u2502      ");

// Counts the positions of a mask that can be typed into. The station code mask has 2 + 6 = 8,
// which is the Length given to the table items that use it.
int Blanks(const QString& mask)
{
    return int(std::count(mask.begin(), mask.end(), QChar(u' ')));
}

// Senders and recipients share these pages except for one more line of 14 characters on the
// sender's LP page. An item without a label takes no caption row, so its lines follow directly
// under the previous input.
std::vector<TNotatnikStrona> StronyKontrahentow(bool sender)
{
    std::vector<P> lp{{QStringLiteral("Naz~w~a:"), 6, 40}};
    if (sender)
        lp.push_back({QString(), 1, 14});
    return {
        {QStringLiteral("LP "), lp},
        {QStringLiteral("CIM "),
         {{QString(), 2, 14}, {QStringLiteral("Naz~w~a:"), 2, 34}, {QString(), 3, 60}, {QString(), 2, 54}}},
        {QStringLiteral("SMGS "), {{QStringLiteral("Nume~r~:"), 1, 14}, {QStringLiteral("Naz~w~a:"), 5, 58}}},
        {QStringLiteral("WC2 "), {{QStringLiteral("Naz~w~a:"), 3, 35}}},
        {QStringLiteral("CMR "), {{QStringLiteral("Naz~w~a:"), 5, 59}}},
    };
}

std::vector<TNotatnikOpis> Opisy()
{
    // The index is the notepad's kind and has to agree with the ids in SzablonRodzajId and the
    // kinds in the command table. Slot 4 stays blank, and its empty Id is what makes NotatnikOpis
    // refuse that kind.
    std::vector<TNotatnikOpis> o(9);
    // The one notepad with an item under the list. Its station number carries a Name, so the field
    // is called "Numer_stacji" instead of getting a numbered name.
    o[0] = {0,
            QStringLiteral("Not_Stacje"),
            QStringLiteral("Notatnik stacji"),
            {QStringLiteral("Edycja notatnika stacji"), QStringLiteral("Wybór z notatnika stacji"),
             QStringLiteral("Ustawienie aktywnej stacji")},
            527,
            532,
            QStringLiteral("S~k~rót:"),
            {},
            {{QStringLiteral("LP "),
              {{QStringLiteral("5. S~t~acja przezn.:"), 1, 15, P::Plain},
               {QString(), 2, 15},
               {QStringLiteral("Nazwa ~b~ocznicy:"), 1, 30}}},
             {QStringLiteral("CIM "),
              {{QStringLiteral("Kod:"), 1, 8, P::Table, kMaskaKodu},
               {QStringLiteral("Stacja przeznacz.:"), 0, 0, P::Heading},
               {QStringLiteral("Nazwa:"), 1, 55},
               {QString(), 1, 66},
               {QStringLiteral("Kraj:"), 1, 55}}},
             {QStringLiteral("SMGS "),
              {{QStringLiteral("5. ~K~olej i stacja przezn:"), 1, 8, P::Table, kMaskaKodu},
               {QString(), 1, 45},
               {QString(), 1, 65}}},
             {QStringLiteral("WC2 "), {{QStringLiteral("Z/~D~o:"), 2, 40}}}},
            {{QStringLiteral("Nume~r~ stacji:"), 1, 8, P::Plain | P::StationNumber, QString(), QStringLiteral("Numer_stacji")}}};
    o[1] = {1,
            QStringLiteral("Not_Nadawcy"),
            QStringLiteral("Notatnik"),
            {QStringLiteral("Edycja notatnika nadawców"), QStringLiteral("Wybór z notatnika nadawców"),
             QStringLiteral("Ustawienie aktywnego nadawcy")},
            528,
            533,
            QStringLiteral("S~y~mbol:"),
            {},
            StronyKontrahentow(true),
            {}};
    o[2] = {2,
            QStringLiteral("Not_Odbiorcy"),
            QStringLiteral("Notatnik"),
            {QStringLiteral("Edycja notatnika odbiorców"), QStringLiteral("Wybór z notatnika odbiorców"),
             QStringLiteral("Ustawienie aktywnego odbiorcy")},
            529,
            534,
            QStringLiteral("S~y~mbol:"),
            {},
            StronyKontrahentow(false),
            {}};
    o[3] = {3,
            QStringLiteral("Not_Oswiadczenia"),
            QStringLiteral("Notatnik oświadczeń"),
            {QStringLiteral("Edycja notatnika oświadczeń"), QStringLiteral("Wybór z notatnika oświadczeń"),
             QStringLiteral("Ustawienie aktywnego oświadczenia")},
            530,
            535,
            QStringLiteral("S~y~mbol:"),
            {},
            {{QStringLiteral("LP "),
              {{QStringLiteral("21. ~O~świad. nadawcy:"), 1, 21}, {QString(), 6, 75}, {QString(), 2, 21, P::SideBySide}}},
             {QStringLiteral("CIM "), {{QStringLiteral("Oświadczenia:"), 6, 60}}},
             {QStringLiteral("SMGS "), {{QStringLiteral("3. ~O~świadczenia nadawcy:"), 9, 60}}}},
            {}};
    o[5] = {5,
            QStringLiteral("Not_Uwagi"),
            QStringLiteral("Notatnik uwag"),
            {QStringLiteral("Edycja notatnika uwag"), QStringLiteral("Wybór z notatnika uwag"),
             QStringLiteral("Ustawienie aktywnej uwagi")},
            7019,
            7021,
            QStringLiteral("S~y~mbol:"),
            {},
            {{QStringLiteral("LP "), {{QStringLiteral("27. Uwagi nadawcy nie wiążące kolei:"), 4, 40}}},
             {QStringLiteral("CIM "), {{QStringLiteral("~I~nform. dla odb.:"), 1, 24}, {QString(), 3, 66}}},
             {QStringLiteral("SMGS "), {{QStringLiteral("23. Informacje nie przeznaczone dla prz.:"), 6, 68}}}},
            {}};
    // The length of the charges line depends on this loaded text, so it is counted with Blanks
    // further down rather than written as a number.
    const QString maskaOplat = RvTekst(8094);
    o[6] = {6,
            QStringLiteral("Not_Oplaty"),
            QStringLiteral("Notatnik opłat"),
            {QStringLiteral("Edycja notatnika opłat"), QStringLiteral("Wybór z notatnika opłat"),
             QStringLiteral("Ustawienie aktywnej opłaty")},
            7020,
            7022,
            QStringLiteral("S~y~mbol:"),
            {},
            {{QStringLiteral("LP "),
              {{QStringLiteral("Umo~w~a:"), 1, 17, P::Plain},
               {QStringLiteral("Nadawca ~1~:"), 1, 1},
               {QStringLiteral("~2~:"), 1, 1},
               {QStringLiteral("O~d~biorca Umowa:"), 1, 17},
               {QStringLiteral("Płatnik:"), 1, 30},
               {QStringLiteral("~3~:"), 1, 1}}},
             {QStringLiteral("CIM "), {{QStringLiteral("Żądane taryfy:"), 1, 20}, {QString(), 1, 42}, {QString(), 4, 71}}},
             {QStringLiteral("SMGS "),
              {{QStringLiteral("23. Opłacanie należności przewozowych:"), 7, 60},
               {QString(), 1, Blanks(maskaOplat), P::Table, maskaOplat}}}},
            {}};
    // The one notepad with an item beside the name, for which Build makes the name line shorter.
    o[7] = {7,
            QStringLiteral("Not_Przybory"),
            QStringLiteral("Notatnik przyborów"),
            {QStringLiteral("Edycja notatnika przyborów"), QStringLiteral("Wybór z notatnika przyborów"),
             QStringLiteral("Ustawienie aktywnego przyboru")},
            592,
            591,
            QStringLiteral("S~y~mbol:"),
            {{QStringLiteral("Masa sz~t~uki:"), 1, 3, 0, QString(), QStringLiteral("Masa_sztuki")}},
            {{QStringLiteral("LP "),
              {{QStringLiteral("Naz~w~a:"), 4, 20},
               {QStringLiteral("Cec~h~a:"), 1, 5},
               {QStringLiteral("Nume~r~:"), 1, 7},
               {QStringLiteral("Sym~b~ol:"), 1, 2},
               {QStringLiteral("Liczba:"), 1, 2},
               {QStringLiteral("Masa:"), 1, 4}}},
             {QStringLiteral("CIM "),
              {{QStringLiteral("1~8~. Rodzaj  19. Cechy"), 2, 21}, {QStringLiteral("~2~0. Palety wymienne EUR"), 2, 3, P::SideBySide}}},
             {QStringLiteral("SMGS "),
              {{QStringLiteral("~P~alety wymienne: "), 1, 8},
               {QStringLiteral("~L~iczba: "), 2, 6, P::SideBySide},
               {QStringLiteral("~R~odzaj: "), 1, 20},
               {QStringLiteral("~W~łaściciel: "), 1, 20}}},
             {QStringLiteral("WC2 "), {{QStringLiteral("~P~rzybory:"), 1, 70}}}},
            {}};
    // On the SMGS page the last item is Numbered, so its 4 lines continue the count of the 13
    // lines above it and become 14 to 17 instead of starting again at 1.
    o[8] = {8,
            QStringLiteral("Not_Towary"),
            QStringLiteral("Notatnik towarów"),
            {QStringLiteral("Edycja notatnika towarów"), QStringLiteral("Wybór z notatnika towarów"),
             QStringLiteral("Ustawienie aktywnego towaru")},
            595,
            596,
            QStringLiteral("S~y~mbol:"),
            {},
            {{QStringLiteral("LP "),
              {{QStringLiteral("~R~ID:"), 1, 1, P::Plain},
               {QStringLiteral("Naz~w~a:"), 4, 36},
               {QStringLiteral("Pozycja ~t~aryfowa:"), 1, 8}}},
             {QStringLiteral("CIM "),
              {{QStringLiteral("~R~ID:"), 1, 1, P::Plain},
               {QStringLiteral("N~H~M:"), 6, 6, P::TwoColumns},
               {QStringLiteral("Cec~h~y:"), 9, 80}}},
             {QStringLiteral("SMGS "),
              {{QStringLiteral("~R~ID:"), 1, 6},
               {QString(), 13, 74, P::Highlight},
               {QString(), 4, 61, P::Highlight | P::Numbered}}},
             {QStringLiteral("WC2 "), {{QStringLiteral("17. Oznaczenie ~t~owaru:"), 2, 40}, {QStringLiteral("18. N~H~M:"), 1, 10}}},
             {QStringLiteral("Zal SMGS "), {{QStringLiteral("11. Nazwa ~t~owaru:"), 2, 100}}}},
            {}};
    return o;
}

// The visible length of a caption (without the hot-key tildes).
int CaptionWidth(const QString& caption)
{
    // "Naz~w~a:" has 8 characters and two tildes, so it takes 6 cells.
    return int(caption.size() - caption.count(QLatin1Char('~')));
}

// Rows an item takes in its page column.
int Rows(const P& p)
{
    int rows = p.Label.isEmpty() || (p.Flags & P::Heading) ? 0 : 1;
    if (p.Flags & P::Heading)
        return 1;
    if (p.Flags & P::SideBySide)
        return rows + 1;
    if (p.Flags & P::TwoColumns)
        return rows + (p.Count + 1) / 2;
    return rows + p.Count;
}

// Where the items of a page go: the fewest columns of the area's height.
struct TMiejsce {
    // Stays at its default for an item without a caption; a heading has this rectangle but no
    // Inputs.
    TRect Label;
    std::vector<TRect> Inputs;
};

// Tries one column first, then two, up to four, laying the whole page out afresh each time and
// stopping at the first count that holds it. The result has one entry per item in the same order,
// which lets Build use one index for both. Example: the SMGS page of goods needs 2 + 13 + 4 = 19
// rows in an area 42 wide and 11 high. One column is too short; with two of 21 cells the first
// holds the RID caption, its input and 9 lines, the second the other 8.
std::vector<TMiejsce> Rozmiesc(const std::vector<P>& pola, const TRect& area)
{
    const int height = area.B.Y - area.A.Y;
    int total = 0;
    for (const P& p : pola)
        total += Rows(p);
    int columns = 1;
    std::vector<TMiejsce> out;
    for (; columns <= 4; ++columns) {
        out.clear();
        const int cw = (area.B.X - area.A.X) / columns;
        int col = 0, row = 0;
        bool fits = true;
        // Reserves n rows and gives their top left corner, moving to the top of the next column
        // when they would cross the bottom edge. Running past the last column only clears `fits`;
        // the pass goes on and the next column count starts over.
        auto take = [&](int n) -> TPoint {
            if (row + n > height) {
                ++col;
                row = 0;
            }
            if (col >= columns)
                fits = false;
            TPoint at{area.A.X + col * cw, area.A.Y + row};
            row += n;
            return at;
        };
        for (const P& p : pola) {
            TMiejsce m;
            // A heading has no input to stay with, so it may stand on the last row of a column.
            // With a height of 11, another caption due on row 10 moves to the next column, since
            // its input would not fit under it.
            const bool heading = (p.Flags & P::Heading) != 0;
            if (!p.Label.isEmpty()) {
                // a label stays with its first input
                if (row + 2 > height && !heading) {
                    ++col;
                    row = 0;
                }
                const TPoint at = take(1);
                m.Label = R(at.X, at.Y, at.X + std::min(CaptionWidth(p.Label) + 1, cw), at.Y + 1);
            }
            if (!heading) {
                // Inputs start one cell inside the column and may reach its right edge, so
                // neighbouring columns stay one cell apart. A column of 42 cells leaves 41, one of
                // 21 leaves 20.
                const int inner = std::max(cw - 1, 4);
                if (p.Flags & P::SideBySide) {
                    const TPoint at = take(1);
                    // The inputs share one row, each slot ending in a blank cell except the last.
                    // Two inputs of length 21 in a width of 41 get min(23, 20) = 20 cells each: 32
                    // to 51 and 52 to 72 when the column starts at 31.
                    const int w = std::max(std::min(p.Length + 2, inner / p.Count), 3);
                    for (int i = 0; i < p.Count; ++i)
                        m.Inputs.push_back(R(at.X + 1 + i * w, at.Y, at.X + 1 + (i + 1) * w - (i + 1 < p.Count ? 1 : 0), at.Y + 1));
                } else if (p.Flags & P::TwoColumns) {
                    // Filled downwards, then to the right, and taken as one block so that the two
                    // halves stay level. Six inputs make 3 rows, and the fifth (i = 4) lands in
                    // the second half on its second row.
                    const int rows = (p.Count + 1) / 2;
                    const TPoint at = take(rows);
                    const int w = std::max(std::min(p.Length + 2, inner / 2), 3);
                    for (int i = 0; i < p.Count; ++i) {
                        const int c = i / rows, r = i % rows;
                        m.Inputs.push_back(R(at.X + 1 + c * (w + 1), at.Y + r, at.X + 1 + c * (w + 1) + w, at.Y + r + 1));
                    }
                } else {
                    // Rows are taken one at a time, so a long item may break off at the bottom and
                    // go on in the next column.
                    for (int i = 0; i < p.Count; ++i) {
                        const TPoint at = take(1);
                        m.Inputs.push_back(R(at.X + 1, at.Y, at.X + 1 + std::min(p.Length + 2, inner), at.Y + 1));
                    }
                }
            }
            out.push_back(std::move(m));
        }
        if (fits)
            break;
    }
    return out;
}

// An input of the notepad: a table input with its mask, a station number,
// or a line offering the global macros unless plain.
class TNumerStacjiValidator : public TRangeValidator {
public:
    // The upper limit is the largest number of eight digits, the same as the Length of the station
    // number input.
    TNumerStacjiValidator() : TRangeValidator(0, 99999999) {}
    // With FPusty set, a blank text passes without reaching the range check, so an entry may go
    // without a station number.
    bool IsValid(const QString& text) override { return (FPusty && text.trimmed().isEmpty()) || TRangeValidator::IsValid(text); }
    bool FPusty = true;
};

// Makes the input for one item; the caller takes the result over and inserts it. Flags combine:
// the station number is also Plain, so it gets the validator but no macros.
TInputLine* Pole(const P& p, const TRect& r, int nrWGr, const IPtr<IGlobalMacros>& macros)
{
    TOknoInput* in = nullptr;
    if (p.Flags & P::Table) {
        auto* t = new TTableInputLine(r, p.Length, nrWGr, false);
        t->AddMask(p.Mask);
        in = t;
    } else {
        in = new TOknoInput(r, p.Length, nrWGr);
    }
    if (p.Flags & P::Highlight)
        in->AddFromTo(62, 74);
    if (p.Flags & P::StationNumber)
        in->SetValidatorChecked(new TNumerStacjiValidator);
    // The macros are null when their service is not registered, and the input then simply does
    // without them.
    if (!(p.Flags & P::Plain) && macros)
        in->SetGlobalMacros(macros);
    return in;
}

}  // namespace

TNotatnikOpis NotatnikOpis(int kind)
{
    // not kept: the charges mask is a resource text, loaded after start-up
    const std::vector<TNotatnikOpis> opisy = Opisy();
    // Kind 4 is inside the table but has an empty Id, so it throws just as -1 or 9 does.
    if (kind < 0 || kind >= int(opisy.size()) || opisy[size_t(kind)].Id.isEmpty())
        throw Exception(QStringLiteral("Nie znaleziono okna do obsługi notatnika o identyfikatorze: %1").arg(QString()));
    return opisy[size_t(kind)];
}

// Lists the notepad's fields with their lengths: the name, what stands beside it, the page number,
// the pages in order and last what stands under the list.
std::vector<std::pair<QString, int>> NotatnikPolaOpisu(const TNotatnikOpis& opis)
{
    std::vector<std::pair<QString, int>> out{{QStringLiteral("Nazwa"), 40}};
    auto add = [&out](const QString& prefix, const std::vector<P>& pola) {
        // The count starts anew for each page and runs across its items. The WC2 page of goods
        // gives WC2_1 and WC2_2 of length 40 and WC2_3 of length 10. An input added in the middle
        // of a page therefore renames those after it. A single input with a Name uses that and
        // takes no number.
        int n = 0;
        for (const P& p : pola) {
            // Headings are only text on the page and hold no data.
            if (p.Flags & P::Heading)
                continue;
            for (int i = 0; i < p.Count; ++i)
                out.emplace_back(p.Count == 1 && !p.Name.isEmpty() ? p.Name : QStringLiteral("%1_%2").arg(prefix).arg(++n),
                                 p.Length);
        }
    };
    add(QStringLiteral("Przy_nazwie"), opis.Before);
    out.emplace_back(QStringLiteral("Strona"), 2);
    // The title becomes the prefix without its trailing blank and with underscores inside: "Zal
    // SMGS " gives "Zal_SMGS_1".
    for (const TNotatnikStrona& s : opis.Strony)
        add(s.Title.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')), s.Pola);
    add(QStringLiteral("Po_stronach"), opis.After);
    return out;
}

TOknoNotatnikaOpisane::TOknoNotatnikaOpisane(const TNotatnikOpis& opis, uint8_t mode)
    : TOknoNotatnika(R(2, 3, 78, 22), opis.Caption, opis.Id, mode)
{
    // Comes before FinishInit, so the controls, the name input and the button pair are in place
    // when that runs.
    Build(opis);
    FinishInit();
    if (mode == 0)
        HelpCtx = opis.Help0;
    else if (mode == 2)
        HelpCtx = opis.Help2;
    // Replaces the caption given to the base constructor; a mode above 2 takes the third title.
    Title = opis.Titles[std::min<int>(mode, 2)];
}

void TOknoNotatnikaOpisane::Build(const TNotatnikOpis& opis)
{
    Options |= ofCentered;
    // The bounds passed by the constructor make this 76 by 19, the numbers used in the examples
    // below.
    const int w = Size.X, h = Size.Y;
    // Looked up once for the whole window; a missing service leaves it null, which Pole accepts.
    IPtr<IGlobalMacros> macros = ServiceLocator::TryGetService<IGlobalMacros>();
    Insert(new TStaticText(R(9, h - 3, 20, h - 2), QString()));
    auto* bar = new TScrollBar(R(28, 2, 29, h - 4));
    Insert(bar);
    // The list takes the scroll bar in its constructor, so the bar has to be made first.
    auto* list = new TNotatnikListBox(R(2, 2, 28, h - 4), 1, bar);
    Insert(list);
    Insert(new TLabel(R(1, 1, 20, 2), QStringLiteral("L~i~sta zestawów:"), list));
    // the name, and what stands beside it
    const int nameRight = opis.Before.empty() ? w - 3 : w - 22;
    // Its right edge is 73, or 54 when an item stands beside it. The length of 40 repeats that of
    // the field "Nazwa" in NotatnikPolaOpisu.
    auto* name = new TOknoInput(R(31, 2, nameRight, 3), 40, 1);
    Insert(name);
    Insert(new TLabel(R(30, 1, 30 + CaptionWidth(opis.NameLabel) + 1, 2), opis.NameLabel, name));
    SetNameInput(name);
    // Does not move on from item to item, so this row has room for one item with one input. For
    // "Masa sztuki:" of 12 cells it is 55: the caption takes 55 to 68 and the input 68 to 73, in
    // line with the right edge of the page area.
    int x = nameRight + 1;
    for (const P& p : opis.Before) {
        for (int i = 0; i < p.Count; ++i) {
            TInputLine* in = Pole(p, R(x + CaptionWidth(p.Label) + 1, 2, x + CaptionWidth(p.Label) + 3 + p.Length, 3), i + 1, macros);
            Insert(in);
            if (i == 0 && !p.Label.isEmpty())
                Insert(new TLabel(R(x, 2, x + CaptionWidth(p.Label) + 1, 3), p.Label, in));
        }
    }
    // the pages
    const TRect area = R(31, 4, w - 3, h - 4);
    std::vector<tv::TCollection*> strony;
    // Takes the highest page index, not the number of pages, as InsertPageViews does below: 4 for
    // five pages.
    NewPageCollections(strony, int(opis.Strony.size()) - 1);
    TGItem* tabs = nullptr;
    // Runs backwards because NewGItem is given the rest of the chain; after the loop `tabs` points
    // at the first page.
    for (int s = int(opis.Strony.size()) - 1; s >= 0; --s)
        tabs = NewGItem(opis.Strony[size_t(s)].Title, strony[size_t(s)], tabs);
    for (size_t s = 0; s < opis.Strony.size(); ++s) {
        const std::vector<P>& pola = opis.Strony[s].Pola;
        const std::vector<TMiejsce> miejsca = Rozmiesc(pola, area);
        int nr = 0;
        for (size_t i = 0; i < pola.size(); ++i) {
            const P& p = pola[i];
            if (p.Flags & P::Heading) {
                // A heading is plain text without a link to an input, and it leaves the running
                // number alone.
                strony[s]->Insert(new TPageText(miejsca[i].Label, p.Label));
                continue;
            }
            // The number within the group starts at 1 for each item, unless the item is Numbered
            // and carries on from the one before.
            if (!(p.Flags & P::Numbered))
                nr = 0;
            // The caption is tied to the first input of its item, which is why it is inserted
            // after the inputs.
            TInputLine* first = nullptr;
            for (const TRect& r : miejsca[i].Inputs) {
                TInputLine* in = Pole(p, r, ++nr, macros);
                strony[s]->Insert(in);
                if (!first)
                    first = in;
            }
            if (!p.Label.isEmpty())
                strony[s]->Insert(new TPageLabel(miejsca[i].Label, p.Label, first));
        }
    }
    auto* pages = new TPageControlExt(R(30, 3, w - 2, 4), tabs);
    PageControl = pages;
    // Inserted ahead of the tabs and the page views, since in Turbo Vision a view inserted later
    // lies in front. It is one cell wider than the page area on either side.
    Insert(new TPagePanel(R(30, 4, w - 2, h - 4)));
    Insert(pages);
    InsertPageViews(this, strony, int(opis.Strony.size()) - 1);
    // below the list
    for (const P& p : opis.After) {
        const int lw = CaptionWidth(p.Label) + 1;
        // The right edge is limited to 29, where the list's scroll bar ends, so the input stays
        // out of the pages. "Numer stacji:" has 13 cells, so lw is 14 and the input runs from 15
        // to min(25, 29) = 25.
        TInputLine* in = Pole(p, R(1 + lw, h - 2, std::min(1 + lw + p.Length + 2, 29), h - 1), 1, macros);
        Insert(in);
        if (p.Flags & P::StationNumber)
            FStationNumber = in;
        Insert(new TLabel(R(1, h - 2, 1 + lw, h - 1), p.Label, in));
    }
    // the buttons
    Insert(new TButton(R(30, h - 3, 41, h - 1), QStringLiteral("Zam~k~nij"), cmOK, bfNormal));
    Insert(new TButton(R(41, h - 3, 51, h - 1), QStringLiteral("Now~y~"), cmNotatnikNowy, bfNormal));
    Insert(new TButton(R(51, h - 3, 64, h - 1), QStringLiteral("~M~odyfikuj"), cmNotatnikModyfikuj, bfNormal));
    Insert(new TButton(R(64, h - 3, 74, h - 1), QStringLiteral("~U~suń"), cmNotatnikUsun, bfNormal));
    // This button and the next overlap the editing buttons on the same row, and the pair is handed
    // to the base window through SetButtons. It ends the window with cmOK just as "Zamknij" does,
    // so the command alone does not tell the two apart.
    auto* choose = new TButton(R(40, h - 3, 51, h - 1), QStringLiteral("~W~ybierz"), cmOK, bfDefault);
    Insert(choose);
    auto* cancel = new TButton(R(53, h - 3, 63, h - 1), QStringLiteral("An~u~luj"), cmCancel, bfNormal);
    Insert(cancel);
    SetButtons(choose, cancel);
    // Has to follow the last insert: the usual Turbo Vision step that puts the focus on the first
    // control that can take it.
    SelectNext(false);
}

void TOknoNotatnikaOpisane::HandleEvent(TEvent& event)
{
    TOknoNotatnika::HandleEvent(event);
}

TOknoNotatnikaStacji::TOknoNotatnikaStacji(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(0), mode) {}

void TOknoNotatnikaStacji::HandleEvent(TEvent& event)
{
    // FStationNumber is set by Build from the StationNumber item. The flag is set before the event
    // is passed on, so a blank number is accepted while the base classes handle OK.
    if (event.What == evCommand && event.Command == cmOK && FStationNumber)
        if (auto* v = dynamic_cast<TNumerStacjiValidator*>(FStationNumber->Validator))
            v->FPusty = true;
    TOknoNotatnikaOpisane::HandleEvent(event);
}

TOknoNotatnikaOdbiorcow::TOknoNotatnikaOdbiorcow(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(2), mode) {}
// Derives from the recipients' window but hands it description 1, so a type test for
// TOknoNotatnikaOdbiorcow also matches this window.
TOknoNotatnikaNadawcow::TOknoNotatnikaNadawcow(uint8_t mode) : TOknoNotatnikaOdbiorcow(NotatnikOpis(1), mode) {}
TOknoNotatnikaOswiadczen::TOknoNotatnikaOswiadczen(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(3), mode) {}
TOknoNotatnikaUwag::TOknoNotatnikaUwag(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(5), mode) {}
TOknoNotatnikaOplat::TOknoNotatnikaOplat(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(6), mode) {}
TOknoNotatnikaPrzyborow::TOknoNotatnikaPrzyborow(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(7), mode) {}
TOknoNotatnikaTowarow::TOknoNotatnikaTowarow(uint8_t mode) : TOknoNotatnikaOpisane(NotatnikOpis(8), mode) {}

TOknoNotatnika* OknoSzablonu(const QString& notepadId, uint8_t mode)
{
    const QString id = notepadId;
    // Ids match regardless of letter case. One that matches nothing, the empty id included, ends
    // in the exception below, so the caller never gets null.
    auto is = [&id](const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Not_Stacje"))
        return new TOknoNotatnikaStacji(mode);
    if (is("Not_Nadawcy"))
        return new TOknoNotatnikaNadawcow(mode);
    if (is("Not_Odbiorcy"))
        return new TOknoNotatnikaOdbiorcow(mode);
    if (is("Not_Oswiadczenia"))
        return new TOknoNotatnikaOswiadczen(mode);
    if (is("Not_Oplaty"))
        return new TOknoNotatnikaOplat(mode);
    if (is("Not_Przybory"))
        return new TOknoNotatnikaPrzyborow(mode);
    if (is("Not_Uwagi"))
        return new TOknoNotatnikaUwag(mode);
    if (is("Not_Towary"))
        return new TOknoNotatnikaTowarow(mode);
    throw Exception(QStringLiteral("Nie znaleziono okna do obsługi notatnika o identyfikatorze: %1").arg(notepadId));
}

QString SzablonRodzajId(uint8_t kind)
{
    // The position is the kind, as in Opisy. Kind 4 and numbers above 8 give an empty id, which
    // OknoSzablonu then refuses.
    static const char* const ids[] = {"Not_Stacje", "Not_Nadawcy", "Not_Odbiorcy", "Not_Oswiadczenia", "",
                                      "Not_Uwagi",  "Not_Oplaty",  "Not_Przybory", "Not_Towary"};
    return kind < std::size(ids) ? QString::fromLatin1(ids[kind]) : QString();
}

TOknoNotatnika* OknoSzablonu_2(uint8_t kind, uint8_t mode)
{
    // Only the low seven bits choose the notepad: 129 opens the same one as 1. RvNotatnikAktywny
    // masks the kind in the same way when it stores the id.
    return OknoSzablonu(SzablonRodzajId(uint8_t(kind & 127)), mode);
}

namespace {

// Runs the window modally on the desktop and frees it; the command it ended with.
uint32_t Uruchom(TOknoNotatnika* okno, const std::function<void(TOknoNotatnika*, uint32_t)>& after = nullptr)
{
    // In Turbo Vision, ValidView disposes of a view it rejects, so this path must not free the
    // window again. `after` is not called here.
    if (Application && !Application->ValidView(okno))
        return cmCancel;
    uint32_t result = cmCancel;
    try {
        result = DeskTop ? DeskTop->ExecView(okno) : cmCancel;
        // Runs while the window still exists, because the callers read the focused entry and the
        // current page from it.
        if (after)
            after(okno, result);
    } catch (...) {
        // A throw from the window or from `after` must not leave it allocated, so it is freed
        // before the exception goes on.
        okno->Free();
        throw;
    }
    okno->Free();
    return result;
}

}  // namespace

void RvNotatnikEdycja(uint8_t kind)
{
    Uruchom(OknoSzablonu_2(kind, 0));
}

void RvNotatnikAktywny(uint8_t kind)
{
    Uruchom(OknoSzablonu_2(kind, 2), [kind](TOknoNotatnika* okno, uint32_t result) {
        // The active entry changes on OK only; cancelling keeps the previous one.
        if (result == cmOK)
            ServiceLocator::GetService<ITemplatesActiveIds>()->SetId(SzablonRodzajId(uint8_t(kind & 127)),
                                                                     okno->FocusedEntryId());
    });
}

int RvNotatnikWybierz(const QString& notepadId, int page, int& shownPage)
{
    // 0 and a shownPage of -1 are what the caller gets unless the window ends with OK, also when
    // it could not be opened.
    int id = 0;
    shownPage = -1;
    TOknoNotatnika* okno = OknoSzablonu(notepadId, 1);
    // Set before the window runs, so it opens on the wanted page; a negative page leaves the one
    // it starts with.
    if (page >= 0 && okno->PageControl)
        okno->PageControl->SetCurrentPage(page);
    Uruchom(okno, [&](TOknoNotatnika* w, uint32_t result) {
        if (result != cmOK)
            return;
        shownPage = w->PageControl ? w->PageControl->GetCurrentPage() : -1;
        id = w->FocusedEntryId();
    });
    return id;
}

namespace {

// Wraps one notepad as a process, so that the command executor can open it by command number, for
// editing or for setting the active entry.
class TNotatnikKomenda : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TNotatnikKomenda, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TNotatnikKomenda(uint8_t kind, bool active) : FKind(kind), FActive(active) {}
    void Execute() override
    {
        if (FActive)
            RvNotatnikAktywny(FKind);
        else
            RvNotatnikEdycja(FKind);
    }

private:
    uint8_t FKind;
    bool FActive;
};

}  // namespace

void RegisterRvNotatnikiKomendy()
{
    IPtr<ITvCommandExecutor> ex =
        ServiceLocator::TryGetService<ITvCommandExecutor>(QStringLiteral("TV_MAIN_FORM_COMMAND_EXECUTOR"));
    // Without a main form executor there is nothing to attach the commands to, and the call does
    // nothing.
    if (!ex)
        return;
    static const struct {
        // The distance between the two commands varies (1142 and 1147, but 1145 and 1151), so both
        // are listed rather than computed. Command 1142 edits the stations, kind 0, and 1147 sets
        // the active one; kind 4 has no row because it has no window.
        int32_t Edit, Active;
        uint8_t Kind;
    } komendy[] = {{1142, 1147, 0}, {1143, 1148, 1}, {1144, 1149, 2}, {1145, 1151, 3},
                   {1153, 1155, 5}, {1154, 1156, 6}, {1157, 1158, 7}, {1159, 1160, 8}};
    for (const auto& k : komendy) {
        ex->Add(k.Edit, IPtr<IHbAsceticProcess>(new TNotatnikKomenda(k.Kind, false)));
        ex->Add(k.Active, IPtr<IHbAsceticProcess>(new TNotatnikKomenda(k.Kind, true)));
    }
}
