#include "editor/model/uRvLiczbaSlownie.h"

#include <array>

namespace {

struct TJezyk {
    std::array<const char16_t*, 20> Jednosci;
    std::array<const char16_t*, 8> Dziesiatki;
    std::array<const char16_t*, 10> Setki;
    std::array<const char16_t*, 12> Grupy;  // groups 1 to 4, forms one, few, many
    std::array<const char16_t*, 2> Zenskie;  // 1 and 2 before the thousands word
};

const TJezyk kJezyki[3] = {
    {{u"", u"jeden", u"dwa", u"trzy", u"cztery", u"pięć", u"sześć", u"siedem", u"osiem", u"dziewięć", u"dziesięć",
      u"jedenaście", u"dwanaście", u"trzynaście", u"czternaście", u"piętnaście", u"szesnaście", u"siedemnaście",
      u"osiemnaście", u"dziewiętnaście"},
     {u"dwadzieścia", u"trzydzieści", u"czterdzieści", u"pięćdziesiąt", u"sześćdziesiąt", u"siedemdziesiąt",
      u"osiemdziesiąt", u"dziewięćdziesiąt"},
     {u"", u"sto", u"dwieście", u"trzysta", u"czterysta", u"pięćset", u"sześćset", u"siedemset", u"osiemset",
      u"dziewięćset"},
     {u"", u"", u"", u" tysiąc ", u" tysiące ", u" tysięcy ", u" milion ", u" miliony ", u" milionów ", u" miliard ",
      u" miliardy ", u" miliardów "},
     {nullptr, nullptr}},
    {{u"", u"ein", u"zwei", u"drei", u"vier", u"fünf", u"sechs", u"sieben", u"acht", u"neun", u"zehn", u"elf",
      u"zwölf", u"dreizehn", u"vierzehn", u"fünfzehn", u"sechzehn", u"siebzehn", u"achtzehn", u"neunzehn"},
     {u"zwanzig", u"dreißig", u"vierzig", u"fünfzig", u"sechzig", u"siebzig", u"achtzig", u"neunzig"},
     {u"", u"einhundert", u"zweihundert", u"dreihundert", u"vierhundert", u"fünfhundert", u"sechshundert",
      u"siebenhundert", u"achthundert", u"neunhundert"},
     {u"", u"", u"", u"tausend", u"tausend", u"tausend", u" Million ", u" Millionen ", u" Millionen ", u" Milliarde ",
      u" Milliarden ", u" Milliarden "},
     {nullptr, nullptr}},
    {{u"", u"один", u"два", u"три", u"четыре", u"пять", u"шесть", u"семь", u"восемь", u"девять", u"десять",
      u"одиннадцать", u"двенадцать", u"тринадцать", u"четырнадцать", u"пятнадцать", u"шестнадцать", u"семнадцать",
      u"восемнадцать", u"девятнадцать"},
     {u"двадцать", u"тридцать", u"сорок", u"пятьдесят", u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"},
     {u"", u"сто", u"двести", u"триста", u"четыреста", u"пятьсот", u"шестьсот", u"семьсот", u"восемьсот",
      u"девятьсот"},
     {u"", u"", u"", u" тысяча ", u" тысячи ", u" тысяч ", u" миллион ", u" миллиона ", u" миллионов ",
      u" миллиард ", u" миллиарда ", u" миллиардов "},
     {u"одна", u"две"}},
};

QString W(const char16_t* s) { return QString::fromUtf16(s); }

QString Grupa(const QString& cyfry, int g, int language)
{
    const TJezyk& j = kJezyki[language];
    int a = cyfry.toInt();
    const int c = a % 100;
    const QString setki = W(j.Setki[size_t(a / 100)]);
    QString dziesiatki, jednosci;
    int n = -1;  // the number whose units word is used
    if (c > 19) {
        dziesiatki = W(j.Dziesiatki[size_t(c / 10 - 2)]);
        a = c % 10;
        if (a != 0)
            n = a;
        if (a == 1)
            a = 5;
    } else if (c != 0 || a < 100) {
        n = c;
    }
    if (n >= 0)
        jednosci = (language == 2 && g == 2 && (n == 1 || n == 2)) ? W(j.Zenskie[size_t(n - 1)]) : W(j.Jednosci[size_t(n)]);

    QString t;
    switch (language) {
    case 0: t = setki + dziesiatki + jednosci; break;
    case 1:
        t = setki + jednosci;
        if (!dziesiatki.isEmpty() && !jednosci.isEmpty())
            t += QStringLiteral("und");
        t += dziesiatki;
        if (cyfry == u"001" && g > 2)
            t += u'e';
        break;
    default:
        for (const QString& w : {setki, dziesiatki, jednosci})
            if (!w.isEmpty())
                t += w + u' ';
        t = t.trimmed();
    }
    if (!t.isEmpty() && g <= 4) {
        const int forma = a == 1 ? 0 : (a >= 2 && a <= 4) ? 1 : 2;
        t += W(j.Grupy[size_t((g - 1) * 3 + forma)]);
    }
    return t;
}

}  // namespace

QString LiczbaSlownie(int32_t value, int language)
{
    if (value <= 0 || language < 0 || language > 2)
        return QString();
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
