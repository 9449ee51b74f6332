/*
 * Reads weighings from a dBase table and gives their fields as texts, dates and numbers for the
 * weighing list. The constructor looks up the columns used most and the getters fetch the others
 * by name. Columns that a table may lack are sought with FindField and tested for null before use.
 * Whether DATA_2 exists decides which pair of date and time columns the getters prefer.
 */
#include "editor/printing/forms/ShnckDbf.h"

#include "editor/model/uRvTekstUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"

// The base opens the table before the members look up their columns. It is opened for reading and
// denies nothing to others, so another program can go on writing to it.
TSchenck::TSchenck(const QString& AFileName, TStandardyZnakow APlChars)
    : TDbfBuf(AFileName, uint16_t(fmOpenRead | fmShareDenyNone), APlChars, false),
      Data1(FieldByName(QStringLiteral("DATA_1"))),
      Data2(FindField(QStringLiteral("DATA_2"))),
      FPoleSklad(FindField(QStringLiteral("SKLAD"))),
      FPoleOdbSymb(FieldByName(QStringLiteral("NR_ODBIOR"))),
      FPoleOdbNazwa(FieldByName(QStringLiteral("NAZ_ODBIOR"))),
      FPoleTowSymb(FieldByName(QStringLiteral("NR_TOWARU"))),
      FPoleTowNazwa(FieldByName(QStringLiteral("NAZ_TOWARU")))
{
}

// A null field gives an empty text. Blanks at the ends are kept, so callers that need a bare value
// trim it themselves.
QString TSchenck::Text(THbField* AField) const
{
    // Writers that pad with 00 in place of blanks keep the columns too.
    return AField ? AnsiToString(AField->AsString()).replace(QChar(0), u' ') : QString();
}

QString TSchenck::Text(const QString& AName)
{
    return Text(FieldByName(AName));
}

// Needs a field that exists; GetDataICzasWazenia tests Data2 before calling it.
bool TSchenck::IsBlank(const THbField* AField)
{
    return AField->AsString().trimmed().isEmpty();
}

// Expects eight digits, year first: "20240229" is a date, while "20240230", a blank field or a
// null one gives the empty date, which GetDataWaz takes as no date.
TDateTime TSchenck::DateOf(const THbField* AField)
{
    if (!AField)
        return TDateTime();
    const QByteArray t = AField->AsString().trimmed();
    if (t.size() != 8)
        return TDateTime();
    bool okY = false, okM = false, okD = false;
    const int y = t.left(4).toInt(&okY), m = t.mid(4, 2).toInt(&okM), d = t.mid(6, 2).toInt(&okD);
    TDateTime r;
    if (!okY || !okM || !okD || !TryEncodeDate(y, m, d, r))
        return TDateTime();
    return r;
}

double TSchenck::PointNumber(THbField* AField) const
{
    if (!AField)
        return 0;
    // The numbers are read with a point whatever the regional settings say. The settings are built
    // once and shared by later calls.
    static const TFormatSettings fs = [] {
        TFormatSettings s = TFormatSettings::Invariant();
        s.DecimalSeparator = u'.';
        return s;
    }();
    double v = 0;
    return TryStrToFloat(QString::fromLatin1(AField->AsString()).trimmed(), v, fs) ? v : 0;
}

QString TSchenck::GetCzasWazenia()
{
    // The layout of the table decides here, not the content of the row.
    return Data2 ? GetCzasWazenia2() : GetCzasWazenia1();
}

QString TSchenck::GetCzasWazenia1()
{
    return Text(QStringLiteral("CZAS_1"));
}

QString TSchenck::GetCzasWazenia2()
{
    return Text(FindField(QStringLiteral("CZAS_2")));
}

TDateTime TSchenck::GetDataWaz()
{
    // The second weighing's date wins when it is valid; a blank or broken one falls back to the
    // first.
    if (Data2) {
        const TDateTime d2 = DateOf(Data2);
        if (d2 != TDateTime())
            return d2;
    }
    return DateOf(Data1);
}

QString TSchenck::GetDataICzasWazenia()
{
    // A filled second date goes with the second time, a blank one with the first date and time. A
    // table without DATA_2 gives the text of DATA_1 as stored, not through AsDateStr.
    if (Data2 && !IsBlank(Data2))
        return Data2->AsDateStr() + GetCzasWazenia2();
    if (Data2)
        return Data1->AsDateStr() + GetCzasWazenia1();
    return QString::fromLatin1(Data1->AsString()) + GetCzasWazenia1();
}

QString TSchenck::GetGrObc()
{
    return Text(QStringLiteral("NOSNOSC"));
}

QString TSchenck::GetLOsi()
{
    return u' ' + Text(QStringLiteral("OSIE"));
}

QString TSchenck::GetNazwaOdb()
{
    return Text(FPoleOdbNazwa);
}

QString TSchenck::GetNazwaTow()
{
    return Text(FPoleTowNazwa);
}

QString TSchenck::GetNrOdbiorcy()
{
    return Text(FPoleOdbSymb);
}

QString TSchenck::GetSymbTow()
{
    return Text(FPoleTowSymb);
}

QString TSchenck::GetNetto()
{
    // Width and decimals come from the column itself, so the text fits it; an unreadable number is
    // shown as 0.
    THbField* f = FieldByName(QStringLiteral("NETTO"));
    return FormatL(f->Dlugosc(), f->Precyzja(), PointNumber(f));
}

QString TSchenck::GetNumWag()
{
    // Other characters are removed first because the mask brings its own dashes. It has 12 digit
    // places and is 15 characters long, the width to which shorter results are padded.
    QString digits;
    for (QChar c : Text(QStringLiteral("NR_REJ")))
        if (c >= u'0' && c <= u'9')
            digits += c;
    return FormatTruckNumber(digits, QStringLiteral("##-##-#######-#")).leftJustified(15, u' ');
}

QString TSchenck::GetSklad()
{
    return FPoleSklad ? Text(FPoleSklad).left(5) : QString();
}

QString TSchenck::GetTaraSprawdzona()
{
    THbField* tara = FindField(QStringLiteral("TARA"));
    double v = 0;
    // The weighing type picks the source column of the tare. A column absent from the table counts
    // as 0 through PointNumber.
    switch (GetTypWazenia()) {
    case 2: v = PointNumber(FindField(QStringLiteral("WAZENIE_1"))); break;
    case 5: v = PointNumber(FindField(QStringLiteral("TARA_D"))); break;
    default: v = PointNumber(tara); break;
    }
    // A value from another column is still written in the width and decimals of TARA; without that
    // column 6 places and 2 decimals are used.
    return tara ? FormatL(tara->Dlugosc(), tara->Precyzja(), v) : FormatL(6, 2, v);
}

QString TSchenck::GetTaraZBelki()
{
    return FormatL(6, 2, PointNumber(FieldByName(QStringLiteral("TARA_D"))));
}

int TSchenck::GetTypWazenia()
{
    return FieldByName(QStringLiteral("TYPWAZENIA"))->AsInteger();
}
