/*
 * Turns a positive whole number into words by cutting its decimal text into groups of three digits
 * from the right and putting each group's words in front of the result so far. The conversion
 * reads only gJezyki, one table per language, filled on first use. Polish and German come from the
 * constants here, Russian from a resource that may leave its table empty.
 */
#include "editor/model/uRvLiczbaSlownie.h"

#include "framework/MsgLayer.h"

#include <QFile>
#include <array>
#include <cstring>

namespace {

// The built-in words of one language; Russian has none built in.
struct TStale {
    // Indexed by the number itself, 0 to 19; the word for 0 is empty.
    std::array<const char16_t*, 20> Jednosci;
    // Starts at twenty, so 20 to 99 use index tens - 2: 45 reads entry 2.
    std::array<const char16_t*, 8> Dziesiatki;
    std::array<const char16_t*, 10> Setki;
    std::array<const char16_t*, 12> Grupy;  // groups 1 to 4, forms one, few, many
};

// The row is the language number, 0 Polish and 1 German.
const TStale kStale[2] = {
    {{u"", u"jeden", u"dwa", u"trzy", u"cztery", u"pięć", u"sześć", u"siedem", u"osiem", u"dziewięć", u"dziesięć",
      u"jedenaście", u"dwanaście", u"trzynaście", u"czternaście", u"piętnaście", u"szesnaście", u"siedemnaście",
      u"osiemnaście", u"dziewiętnaście"},
     {u"dwadzieścia", u"trzydzieści", u"czterdzieści", u"pięćdziesiąt", u"sześćdziesiąt", u"siedemdziesiąt",
      u"osiemdziesiąt", u"dziewięćdziesiąt"},
     {u"", u"sto", u"dwieście", u"trzysta", u"czterysta", u"pięćset", u"sześćset", u"siedemset", u"osiemset",
      u"dziewięćset"},
     {u"", u"", u"", u" tysiąc ", u" tysiące ", u" tysięcy ", u" milion ", u" miliony ", u" milionów ", u" miliard ",
      u" miliardy ", u" miliardów "}},
    {{u"", u"ein", u"zwei", u"drei", u"vier", u"fünf", u"sechs", u"sieben", u"acht", u"neun", u"zehn", u"elf",
      u"zwölf", u"dreizehn", u"vierzehn", u"fünfzehn", u"sechzehn", u"siebzehn", u"achtzehn", u"neunzehn"},
     {u"zwanzig", u"dreißig", u"vierzig", u"fünfzig", u"sechzig", u"siebzig", u"achtzig", u"neunzig"},
     {u"", u"einhundert", u"zweihundert", u"dreihundert", u"vierhundert", u"fünfhundert", u"sechshundert",
      u"siebenhundert", u"achthundert", u"neunhundert"},
     {u"", u"", u"", u"tausend", u"tausend", u"tausend", u" Million ", u" Millionen ", u" Millionen ", u" Milliarde ",
      u" Milliarden ", u" Milliarden "}},
};

// The word tables the conversion reads, per language.
struct TJezyk {
    std::array<QString, 20> Jednosci;
    std::array<QString, 8> Dziesiatki;
    std::array<QString, 10> Setki;
    std::array<QString, 12> Grupy;
    std::array<QString, 2> Zenskie;  // 1 and 2 before the thousands word
};

std::array<TJezyk, 3> gJezyki;

template <size_t N>
void Kopiuj(std::array<QString, N>& ADo, const std::array<const char16_t*, N>& AZ)
{
    for (size_t i = 0; i < N; ++i)
        ADo[i] = QString::fromUtf16(AZ[i]);
}

// Set when the tables were first filled (the editor runs on one thread).
bool gGotowe = false;

void ZapewnijStale()
{
    if (!gGotowe)
        PrzygotujStale();
}

void Ostrzez(const QString& AText)
{
    TSynLog::Family().Log(sllWarning, AText.toUtf8());
}

// The words of one group: cyfry holds exactly three digits, g counts groups from 1 at the right.
// From here on a chooses the form of the group word and n the units word.
QString Grupa(const QString& cyfry, int g, int language)
{
    const TJezyk& j = gJezyki[size_t(language)];
    int a = cyfry.toInt();
    const int c = a % 100;
    const QString setki = j.Setki[size_t(a / 100)];
    QString dziesiatki, jednosci;
    int n = -1;  // the number whose units word is used
    if (c > 19) {
        dziesiatki = j.Dziesiatki[size_t(c / 10 - 2)];
        a = c % 10;
        if (a != 0)
            n = a;
        // One after a ten takes the "many" form: for "021" and g 2 the units word is still
        // "jeden", but 5 selects " tysięcy ".
        if (a == 1)
            a = 5;
    } else if (c != 0 || a < 100) {
        n = c;
    }
    if (n >= 0)
        jednosci = (language == 2 && g == 2 && (n == 1 || n == 2)) ? j.Zenskie[size_t(n - 1)] : j.Jednosci[size_t(n)];

    QString t;
    switch (language) {
    case 0: t = setki + dziesiatki + jednosci; break;
    // German puts the units before the tens: 123 gives "einhundert", "drei", "und", "zwanzig".
    case 1:
        t = setki + jednosci;
        if (!dziesiatki.isEmpty() && !jednosci.isEmpty())
            t += QStringLiteral("und");
        t += dziesiatki;
        // A lone one before Million or Milliarde becomes "eine"; the thousands keep "ein", as in
        // "eintausend".
        if (cyfry == u"001" && g > 2)
            t += u'e';
        break;
    default:
        for (const QString& w : {setki, dziesiatki, jednosci})
            if (!w.isEmpty())
                t += w + u' ';
        t = t.trimmed();
    }
    // A "000" group has no words and so gets no group word: 2000000 never mentions thousands. The
    // largest int32_t has ten digits, hence four groups at most.
    if (!t.isEmpty() && g <= 4) {
        const int forma = a == 1 ? 0 : (a >= 2 && a <= 4) ? 1 : 2;
        t += j.Grupy[size_t((g - 1) * 3 + forma)];
    }
    return t;
}

}  // namespace

QString LiczbaSlownie(int32_t value, int language)
{
    ZapewnijStale();
    if (value <= 0 || language < 0 || language > 2)
        return QString();
    // Leading zeros make whole groups: 21000 becomes "021000", read as "000" and then "021",
    // giving "dwadzieściajeden tysięcy".
    QString s = QString::number(value);
    while (s.size() % 3)
        s.prepend(u'0');
    QString r;
    for (int g = 1; g * 3 <= s.size(); ++g)
        r = Grupa(s.mid(s.size() - g * 3, 3), g, language) + r;
    if (language == 1 && value == 1)
        r += u's';
    return r.trimmed();
}

bool PrzygotujRosyjski(const QString& AZasob)
{
    ZapewnijStale();
    TJezyk& ru = gJezyki[2];
    // Cleared first, so a failed read leaves no words of an earlier one.
    ru = TJezyk();
    QFile f(AZasob);
    if (!f.open(QIODevice::ReadOnly)) {
        Ostrzez(QStringLiteral("Brak zasobu %1: liczebniki rosyjskie pozostają puste").arg(AZasob));
        return false;
    }
    const QByteArray dane = f.readAll();
    qsizetype p = 0;
    while (p < dane.size()) {
        const uint8_t id = uint8_t(dane[p++]);
        if (id == 0)
            break;
        int32_t n = 0;
        // The order matters: four bytes must remain before the count is copied, and halving the
        // remaining bytes instead of doubling n avoids an overflow.
        if (dane.size() - p < 4 || (std::memcpy(&n, dane.constData() + p, 4), p += 4, n < 0) ||
            (dane.size() - p) / 2 < n) {
            ru = TJezyk();
            Ostrzez(QStringLiteral("Uszkodzony zasób %1: liczebniki rosyjskie pozostają puste").arg(AZasob));
            return false;
        }
        QString slowo(n, Qt::Uninitialized);
        for (int32_t i = 0; i < n; ++i)
            slowo[i] = QChar(uint16_t(uint8_t(dane[p + 2 * i]) | uint8_t(dane[p + 2 * i + 1]) << 8));
        p += qsizetype(n) * 2;
        // Identifiers map to table indexes by an offset: 11 is index 1 of the units, 42 is index 0
        // of the tens. Records with other identifiers are skipped.
        if (id >= 1 && id <= 9)
            ru.Setki[id] = slowo;
        else if (id >= 11 && id <= 29)
            ru.Jednosci[id - 10] = slowo;
        else if (id >= 42 && id <= 49)
            ru.Dziesiatki[id - 42] = slowo;
        else if (id >= 51 && id <= 62)
            ru.Grupy[id - 51] = u' ' + slowo + u' ';
        else if (id == 98 || id == 99)
            ru.Zenskie[id - 98] = slowo;
    }
    return true;
}

void PrzygotujStale()
{
    // Set before the tables are filled, because PrzygotujRosyjski calls ZapewnijStale, which would
    // otherwise call back here without end.
    gGotowe = true;
    for (size_t l = 0; l < 2; ++l) {
        Kopiuj(gJezyki[l].Jednosci, kStale[l].Jednosci);
        Kopiuj(gJezyki[l].Dziesiatki, kStale[l].Dziesiatki);
        Kopiuj(gJezyki[l].Setki, kStale[l].Setki);
        Kopiuj(gJezyki[l].Grupy, kStale[l].Grupy);
    }
    PrzygotujRosyjski();
}
