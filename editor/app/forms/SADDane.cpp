/*
 * Turns the documents of a form window into items for the SAD dialog. The three SADDane functions
 * share one path: store the window's edits, walk the document list, skip what has no seven digits
 * where the wagon number is expected, fill an item from numbered field groups and move it into the
 * dialog. Fields are read as text through Linia, while the net mass of the two notes comes from
 * the window's numeric readers.
 */
#include "editor/app/forms/SADDane.h"

#include "editor/app/forms/uListN.h"
#include "editor/model/uRvTekstUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero characters become spaces one for one, so fixed column positions still hold and trimmed()
// can strip the padding.
QString Linia(TListN& okno, const TRvDokDane& d, int group, int nr)
{
    QString t;
    okno.PobierzTekst(d, group, nr, t);
    t.replace(QChar(0), QLatin1Char(' '));
    return t;
}

// Positions count from 1 here and from 0 in mid(). A range past the end gives a shorter or empty
// string, which SADSiedemCyfr relies on.
QString Wytnij(const QString& text, int from, int count)
{
    return text.mid(from - 1, count);
}

// "12-34-5678901-2" of a 12-character wagon line.
QString NumerWagonu(const QString& line)
{
    return Wytnij(line, 1, 2) + u'-' + Wytnij(line, 3, 2) + u'-' + Wytnij(line, 5, 7) + u'-' + Wytnij(line, 12, 1);
}

void Adresy(TListN& okno, const TRvDokDane& d, int nadawca, int odbiorca, TDaneGenItem& item)
{
    item.Nadawca = Linia(okno, d, nadawca, 1).trimmed();
    item.Odbiorca = Linia(okno, d, odbiorca, 1).trimmed();
    for (int k = 1; k <= TSADGenerateRec::LiniiAdresu; ++k) {
        item.UstawNadawcaLinia(k, Linia(okno, d, nadawca, k + 1).trimmed());
        item.UstawOdbiorcaLinia(k, Linia(okno, d, odbiorca, k + 1).trimmed());
    }
}

}  // namespace

void AddToTowar(TListN& okno, const TRvDokDane& d, int group, TDaneGenItem& item,
                const std::function<bool(const QString&)>& obaZestawy)
{
    for (int k = 1; k <= okno.GroupElemCount(group); ++k) {
        const QString t = Linia(okno, d, group, k);
        // An empty function object tests false, so leaving out the argument selects the check with
        // table 0.
        if (obaZestawy ? obaZestawy(t) : ObaZestawyJezykowe(t, 0))
            break;
        item.DodajTowar(t);
    }
}

bool ObaZestawyJezykowe(const QString& t, int tablica)
{
    const QByteArray b = t.toLatin1();
    return HasLang1(b, tablica) && HasLang2(b, tablica);
}

bool SADSiedemCyfr(const QString& text, int from)
{
    const QString t = Wytnij(text, from, 7);
    // A line that ends early is refused here: with from = 5 it needs at least 11 characters.
    if (t.size() != 7)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void SADDaneSMGS(TListN& okno, TSADDial& dial)
{
    okno.StoreDocument();
    TAbstractDocumentsList* lista = okno.Documents();
    for (int i = 0; i < lista->GetCount(); ++i) {
        const TRvDokDane& d = *lista->GetItems(i);
        int wiersz = 0;
        // The loop ends at the first matching line. Its number also selects the tare line in group
        // 1324, so the two groups must stay parallel.
        for (int k = 1; k <= okno.GroupElemCount(1321) && !wiersz; ++k)
            if (SADSiedemCyfr(Linia(okno, d, 1321, k), 5))
                wiersz = k;
        if (!wiersz)
            continue;
        auto item = std::make_unique<TDaneGenItem>();
        item->NumerWagonu = NumerWagonu(Linia(okno, d, 1321, wiersz));
        item->Tara = Linia(okno, d, 1324, wiersz).trimmed().rightJustified(7);
        int64_t netto = 0;
        // Searching from the bottom takes the last numeric line: 100, 250 and an empty line give
        // 250. With no number at all the net mass stays 0.
        for (int k = okno.GroupElemCount(1347); k >= 1; --k) {
            // -1 and -2 stand for a line that is no number and an empty one
            const double v = okno.WartoscPolaEx(d, 1347, k, 0);
            if (v != -1 && v != -2) {
                // The clamp comes before the cast because converting a double outside the int64_t
                // range is undefined.
                netto = int64_t(std::nearbyint(std::clamp(v, -1e15, 1e15)));
                break;
            }
        }
        item->Netto = SADMasa(netto);
        item->MasaOpakowania = SADMasa(0);
        item->Brutto = SADMasa(netto + SADLiczba(item->Tara));
        item->Stacja = Linia(okno, d, 1308, 1).trimmed();
        Adresy(okno, d, 1302, 1303, *item);
        // The stop at a two-language line holds within one group; the next call starts afresh with
        // its own group.
        AddToTowar(okno, d, 1343, *item);
        AddToTowar(okno, d, 1344, *item);
        AddToTowar(okno, d, 1345, *item);
        dial.DodajPozycje(std::move(item));
    }
}

void SADDaneCIM2006(TListN& okno, TSADDial& dial)
{
    okno.StoreDocument();
    TAbstractDocumentsList* lista = okno.Documents();
    for (int i = 0; i < lista->GetCount(); ++i) {
        const TRvDokDane& d = *lista->GetItems(i);
        const QString wagon = Linia(okno, d, 3631, 1);
        if (!SADSiedemCyfr(wagon, 5))
            continue;
        auto item = std::make_unique<TDaneGenItem>();
        item->NumerWagonu = NumerWagonu(wagon);
        item->Tara = Linia(okno, d, 3656, 1).trimmed().rightJustified(7);
        int64_t netto = 0;
        for (int k = okno.GroupElemCount(3645); k >= 1; --k) {
            const int64_t v = okno.WartoscPolaZaokr(d, 3645, k);
            const double raw = okno.WartoscPolaEx(d, 3645, k, 0);
            if (raw != -1 && raw != -2 && v != 0) {
                netto = v;
                break;
            }
        }
        item->Netto = SADMasa(netto);
        item->MasaOpakowania = SADMasa(0);
        item->Brutto = SADMasa(netto + SADLiczba(item->Tara));
        item->Stacja = Linia(okno, d, 3694, 1).trimmed();
        item->Stacja2 = Linia(okno, d, 3614, 3).trimmed();
        item->Nadawca = Linia(okno, d, 3602, 1).trimmed();
        item->Odbiorca = Linia(okno, d, 3603, 1).trimmed();
        // the address from lines 3-4 joined, then lines 5 on
        auto adres = [&](int group, bool nadawca) {
            QString pierwsza = UsunZbedneSpacje(Linia(okno, d, group, 3) + u' ' + Linia(okno, d, group, 4)).left(60);
            int n = 1;
            auto ustaw = [&](const QString& t) {
                if (nadawca)
                    item->UstawNadawcaLinia(n, t);
                else
                    item->UstawOdbiorcaLinia(n, t);
                ++n;
            };
            ustaw(pierwsza);
            for (int k = 5; k <= okno.GroupElemCount(group) && n <= TSADGenerateRec::LiniiAdresu; ++k)
                ustaw(Linia(okno, d, group, k).trimmed());
        };
        adres(3602, true);
        adres(3603, false);
        AddToTowar(okno, d, 3643, *item);
        dial.DodajPozycje(std::move(item));
    }
}

void SADDaneZalSMGS(TListN& okno, TSADDial& dial)
{
    okno.StoreDocument();
    TAbstractDocumentsList* lista = okno.Documents();
    for (int i = 0; i < lista->GetCount(); ++i) {
        const TRvDokDane& d = *lista->GetItems(i);
        // Rows past 47 are not read, even if the group has more.
        for (int n = 1; n <= std::min(okno.GroupElemCount(2320), 47); ++n) {
            // The seven digits have a group of their own here, hence position 1. Row n of the four
            // groups 2318 to 2321 makes up one wagon number.
            if (!SADSiedemCyfr(Linia(okno, d, 2320, n), 1))
                continue;
            auto item = std::make_unique<TDaneGenItem>();
            item->NumerWagonu = Linia(okno, d, 2318, n) + u'-' + Linia(okno, d, 2319, n) + u'-' + Linia(okno, d, 2320, n) +
                                u'-' + Linia(okno, d, 2321, n);
            item->Tara = FormatLS(Linia(okno, d, 2312, n), 7, 0);
            item->Netto = FormatLS(Linia(okno, d, 2313, n), 7, 0);
            item->MasaOpakowania = SADMasa(0);
            item->Brutto = SADMasa(SADLiczba(Linia(okno, d, 2312, n)) + SADLiczba(Linia(okno, d, 2313, n)));
            item->Stacja = UsunZbedneSpacje(Linia(okno, d, 2302, 1) + u' ' + Linia(okno, d, 2302, 2)).trimmed();
            // The document's goods lines go whole into the item of each accepted row, without the
            // two-language stop of AddToTowar.
            for (int k = 1; k <= okno.GroupElemCount(2304); ++k)
                item->DodajTowar(Linia(okno, d, 2304, k));
            dial.DodajPozycje(std::move(item));
        }
    }
}
