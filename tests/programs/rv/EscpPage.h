#pragma once
// A reader of ESC/P byte streams of its own, to check what a printer would
// do with the bytes rv writes: it knows the printer's commands (not the
// driver definitions of druk.xml) and lays every printed byte on its page,
// its line (1/216 inch from the top of the page) and its column (pica
// condensed columns, 1/120 inch × 7, from the left margin, as the forms
// count them). National letters are read through the code page the printer
// was told to use (ESC ( t), or code page 852 when the stream assumes it,
// through iconv. A command it does not know is an error of the stream.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <iconv.h>
#include <map>
#include <vector>

struct TEscpZnak {
    int Strona = 0;     // from 0
    int Y = 0;          // 1/216 inch from the top of the page
    int X = 0;          // 1/120 inch from the left margin
    int Kolumna = 0;    // X in pica condensed columns
    uint8_t Bajt = 0;
    int Tablica = 0;    // ESC t
    int KodTablicy = -1;  // the code page assigned to that table (852, 437, ...), -1 unknown
    QChar Znak;
    int Szerokosc = 7;  // of the pitch, 1/120 inch
    bool Pogrubienie = false;
    size_t Pozycja = 0;  // of the byte in the stream
};

struct TEscpPage {
    std::vector<TEscpZnak> Znaki;
    QStringList Bledy;
    // ESC ( t seen: offset of its first byte, -1 when none
    long long PierwszePrzypisanie = -1;
    // per page, the lowest line printed on and the feeds below it
    std::map<int, int> DolStrony;
    int Strony = 1;
    int NajwiekszyWsteczny = 0;  // the largest ESC j of the stream

    // The lines of a page that hold printed characters, top to bottom.
    std::vector<int> Wiersze(int strona) const
    {
        std::vector<int> y;
        for (const TEscpZnak& z : Znaki)
            if (z.Strona == strona && z.Znak != u' ' && std::find(y.begin(), y.end(), z.Y) == y.end())
                y.push_back(z.Y);
        std::sort(y.begin(), y.end());
        return y;
    }
    // The runs of a line: characters printed one right after another (each
    // where the one before it ended), left to right. Where the head passed
    // again with blanks (a CR and a run of blanks to a later column), the
    // paper shows what was printed first: a blank over a printed character
    // or over an earlier blank is no character of the line, and neither is
    // a blank a character was printed over.
    using TCiag = std::vector<const TEscpZnak*>;
    std::vector<TCiag> Ciagi(int strona, int y) const
    {
        TCiag wszystkie;
        for (const TEscpZnak& c : Znaki)
            if (c.Strona == strona && c.Y == y)
                wszystkie.push_back(&c);
        auto zachodza = [](const TEscpZnak* a, const TEscpZnak* b) {
            return a->X < b->X + b->Szerokosc && b->X < a->X + a->Szerokosc;
        };
        TCiag z;
        for (const TEscpZnak* a : wszystkie) {
            bool widac = true;
            if (a->Znak == u' ')
                for (const TEscpZnak* b : wszystkie)
                    if (b != a && zachodza(a, b) && (b->Znak != u' ' || b->Pozycja < a->Pozycja)) {
                        widac = false;
                        break;
                    }
            if (widac)
                z.push_back(a);
        }
        std::stable_sort(z.begin(), z.end(), [](const TEscpZnak* a, const TEscpZnak* b) { return a->X < b->X; });
        std::vector<TCiag> ciagi;
        int koniec = -1;
        for (const TEscpZnak* c : z) {
            if (ciagi.empty() || c->X != koniec)
                ciagi.emplace_back();
            ciagi.back().push_back(c);
            koniec = c->X + c->Szerokosc;
        }
        return ciagi;
    }
    static QString TekstCiagu(const TCiag& c)
    {
        QString t;
        for (const TEscpZnak* z : c)
            t += z->Znak;
        return t;
    }
    struct TMiejsce {
        int Strona = -1, Y = -1, Kolumna = -1;
    };
    // Where the text stands: the first place of its characters printed one
    // after another on one line, {-1, -1, -1} when nowhere. The column is
    // that of its first character.
    TMiejsce Znajdz(const QString& tekst) const
    {
        for (int s = 0; s < Strony; ++s)
            for (int y : Wiersze(s))
                for (const TCiag& c : Ciagi(s, y))
                    if (const qsizetype i = TekstCiagu(c).indexOf(tekst); i >= 0)
                        return {s, y, c[size_t(i)]->Kolumna};
        return {};
    }
    // The n characters printed one after another from the one at that
    // column of the line.
    QString TekstOd(int strona, int y, int kolumna, int n) const
    {
        for (const TCiag& c : Ciagi(strona, y))
            for (size_t i = 0; i < c.size(); ++i)
                if (c[i]->Kolumna == kolumna)
                    return TekstCiagu(c).mid(qsizetype(i), n);
        return QString();
    }
    // The bytes the printer got for those characters (the table switches
    // between them left out).
    QByteArray BajtyOd(int strona, int y, int kolumna, int n) const
    {
        for (const TCiag& c : Ciagi(strona, y))
            for (size_t i = 0; i < c.size(); ++i)
                if (c[i]->Kolumna == kolumna) {
                    QByteArray b;
                    for (size_t k = i; k < c.size() && b.size() < n; ++k)
                        b += char(c[k]->Bajt);
                    return b;
                }
        return QByteArray();
    }
    // The whole page as text: one row per printed line.
    QString Tekst(int strona) const
    {
        QString t;
        for (int y : Wiersze(strona))
        {
            t += QStringLiteral("%1 |").arg(y, 5);
            for (const TCiag& c : Ciagi(strona, y))
                if (const QString ciag = TekstCiagu(c); !ciag.trimmed().isEmpty())
                    t += QStringLiteral(" @%1 ").arg(c.front()->Kolumna) + ciag;
            t += u'\n';
        }
        return t;
    }
};

inline QChar EscpZnakKodu(uint8_t b, int kod)
{
    if (b < 128)
        return QChar(b);
    // the printer's factory table 1 is 437; 0 is italic (the ASCII
    // letters slanted, above 127 the same as 437 on most printers)
    const QByteArray nazwa = kod == 852 ? "CP852" : kod == 850 ? "CP850" : "CP437";
    iconv_t cd = iconv_open("UTF-16LE", nazwa.constData());
    if (cd == iconv_t(-1))
        return QChar(0xFFFD);
    char in = char(b);
    char16_t out[2] = {0, 0};
    char* pin = &in;
    size_t nin = 1, nout = sizeof out;
    char* pout = reinterpret_cast<char*>(out);
    const size_t r = iconv(cd, &pin, &nin, &pout, &nout);
    iconv_close(cd);
    return r == size_t(-1) ? QChar(0xFFFD) : QChar(out[0]);
}

// AZalozonyKod: the code page the printer's table 1 is set to on its panel
// (852 for the 9-pin printers the documentation asks to set so; 437 at
// factory settings).
inline TEscpPage CzytajEscp(const QByteArray& s, int AZalozonyKod = 437)
{
    TEscpPage p;
    int strona = 0, y = 0, x = 0, odstep = 36, tablica = 0;
    bool pogr = false, kondens = false, elita = false, podwojna = false;
    std::map<int, int> kody;
    auto reset = [&] {
        odstep = 36;
        elita = kondens = pogr = podwojna = false;
        tablica = 0;
        x = 0;
        kody = {{0, 0}, {1, AZalozonyKod}};
    };
    auto szerokosc = [&] {
        const int w = elita ? (kondens ? 6 : 10) : (kondens ? 7 : 12);
        return podwojna ? 2 * w : w;
    };
    auto dol = [&] {
        int& d = p.DolStrony[strona];
        d = std::max(d, y);
    };
    reset();
    const qsizetype n = s.size();
    auto bajt = [&](qsizetype i) -> int { return i < n ? uint8_t(s[i]) : -1; };
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(s[i]);
        switch (b) {
        case 8: x = std::max(0, x - szerokosc()); continue;
        case 10: y += odstep; dol(); continue;
        case 12: ++strona; p.Strony = strona + 1; y = 0; x = 0; continue;
        case 13: x = 0; continue;
        case 15: kondens = true; continue;
        case 18: kondens = false; continue;
        case 27: break;
        default: {
            if (b < 32) {
                p.Bledy << QStringLiteral("kod %1 w bajcie %2").arg(b).arg(i);
                continue;
            }
            TEscpZnak z;
            z.Strona = strona;
            z.Y = y;
            z.X = x;
            z.Kolumna = (x + 3) / 7;
            z.Bajt = b;
            z.Tablica = tablica;
            z.KodTablicy = kody.count(tablica) ? kody[tablica] : -1;
            z.Znak = EscpZnakKodu(b, z.KodTablicy);
            z.Szerokosc = szerokosc();
            z.Pogrubienie = pogr;
            z.Pozycja = size_t(i);
            p.Znaki.push_back(z);
            x += szerokosc();
            dol();
            continue;
        }
        }
        // ESC and its command
        const int c = bajt(i + 1);
        auto arg = [&](int k) { return bajt(i + 1 + k); };
        int zjedz = 1;  // bytes after ESC
        switch (c) {
        case '@': reset(); break;
        case 'U': case 'w': case 'x': case 'k': zjedz = 2; break;
        case 'W': podwojna = (arg(1) & 1) != 0; zjedz = 2; break;
        case 'E': pogr = true; break;
        case 'F': pogr = false; break;
        case '-': zjedz = 2; break;
        case 'P': elita = false; break;
        case 'M': elita = true; break;
        case 'g': elita = true; kondens = true; break;
        case 'C':
            zjedz = arg(1) == 0 ? 3 : 2;
            break;
        case '3': odstep = arg(1); zjedz = 2; break;
        case '0': odstep = 27; break;
        case '2': odstep = 36; break;
        case 'J': y += arg(1); dol(); zjedz = 2; break;
        case 'j':
            y -= arg(1);
            p.NajwiekszyWsteczny = std::max(p.NajwiekszyWsteczny, arg(1));
            zjedz = 2;
            break;
        case 'l': zjedz = 2; break;  // columns count from the margin
        case 'Q': zjedz = 2; break;
        case '$': x = (arg(1) + 256 * arg(2)) * 2; zjedz = 3; break;
        case 't': tablica = arg(1) >= '0' ? arg(1) - '0' : arg(1); zjedz = 2; break;
        case '(': {
            const int len = arg(2) + 256 * arg(3);
            if (arg(1) == 't' && len == 3) {
                if (p.PierwszePrzypisanie < 0)
                    p.PierwszePrzypisanie = i;
                const int d1 = arg(4) >= '0' ? arg(4) - '0' : arg(4);
                static const std::map<int, int> tablice = {{0, 0}, {1, 437}, {3, 850}, {10, 852}};
                auto it = tablice.find(arg(5));
                kody[d1] = it != tablice.end() ? it->second : -1;
            }
            zjedz = 4 + len;
            break;
        }
        default:
            p.Bledy << QStringLiteral("ESC %1 w bajcie %2").arg(c).arg(i);
            break;
        }
        if (i + zjedz >= n)
            p.Bledy << QStringLiteral("rozkaz urwany w bajcie %1").arg(i);
        i += zjedz;
    }
    return p;
}
