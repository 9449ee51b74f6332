/*
 * Formats train times and wagon numbers for report scripts, guided by one settings object shared
 * by the whole program. A time function first turns its placement flag into a way of counting
 * hours, then picks the formatter or the hour offset to match. The wagon functions check and
 * default their arguments here and leave the number itself to the shared train utilities. The
 * routines are registered so that a script call passes its argument list straight to them.
 */
#include "printprog/reports/frxFunkcjeKolejowe.h"

#include "framework/HbDateUtils.h"
#include "platform/rtl/Format.h"

namespace {
// The argument in place (the list outlives the call); Unassigned when missing.
const Variant& Arg(const VariantArray& a, int i)
{
    // Static because a reference is returned; a local value would be gone before the caller reads
    // it.
    static const Variant missing;
    return i < a.size() ? a[i] : missing;
}

// Null and Unassigned become an empty text, so one isEmpty test covers missing, Null and blank
// arguments.
QString Text(const Variant& v)
{
    return v.IsClear() ? QString() : VarToStr(v);
}

// The position of a name is cast to TTruckNumKind, so the order must match that enumeration, and
// the limits 4 and 3 in KolFormatNrWagonu must follow the number of names.
const char* const kKindNames[] = {"nkPKP", "nkCIM1", "nkCIM2", "nkUser"};

THbTrainTimeKind Counting(const Variant& placement)
{
    // An omitted or clear flag counts as True and selects CzasPodstawienia; only a false value
    // selects CzasZdania.
    const THbFunkcjeKolejoweParametry& s = HbFunkcjeKolejoweParametry();
    return placement.IsClear() || placement.ToBool() ? s.CzasPodstawienia : s.CzasZdania;
}

Variant TrainTime(const VariantArray& p)
{
    const THbTrainTimeKind kind = Counting(Arg(p, 1));
    // A format given in the call wins over the one in the settings.
    QString format = Text(Arg(p, 2));
    if (format.isEmpty())
        format = HbFunkcjeKolejoweParametry().EffectiveFormatCzasu();
    const Variant v = Arg(p, 0);
    const TDateTime t = v.IsClear() ? TDateTime() : v.ToDateTime();
    // A missing time and the value 0 print as blank. A bare 00:00 without a date is 0 and so is
    // blank too, while 00:30, about 0.02, is formatted.
    if (t.Value <= 0)
        return Variant(QString());
    return Variant(kind == rc1do24 ? FormatDateTime24(format, t) : FormatDateTime(format, t));
}
} // namespace

QString THbFunkcjeKolejoweParametry::EffectiveFormatCzasu() const
{
    if (!FormatCzasu.isEmpty())
        return FormatCzasu;
    // Put together at each call, so a later change of the format settings takes effect at once.
    // For example, dd.mm.yyyy and hh:nn give "dd.mm.yyyy hh:nn".
    return FormatSettings().ShortDateFormat + u' ' + FormatSettings().ShortTimeFormat;
}

void THbFunkcjeKolejoweParametry::Assign(IFRxFunkcjeKolejoweParametry* source)
{
    // Without a source the present settings stay. Otherwise all three values are copied and the
    // source is not kept.
    if (!source)
        return;
    CzasPodstawienia = source->CzasPodstawienia();
    CzasZdania = source->CzasZdania();
    FormatCzasu = source->FormatCzasu();
}

THbFunkcjeKolejoweParametry& HbFunkcjeKolejoweParametry()
{
    // Created at the first call and handed out by reference, so a change made through it applies
    // to the functions of every report.
    static THbFunkcjeKolejoweParametry p;
    return p;
}

void THbFunkcjeKolejowe::FunctionsCreate()
{
    // the enumeration comes before the function that takes it
    if (FScript)
        FScript->AddEnum(QStringLiteral("TTruckNumKind"), QStringLiteral("nkPKP, nkCIM1, nkCIM2, nkUser"));
    const QString cat = QStringLiteral("Kolejowe");
    // each of these only formats or tests its arguments by the settings
    // (they read their arguments in place; a call with one array value reads its items)
    auto add = [&](const char* name, const char* syntax, const QString& hint, TfrxFunctionArgsExecute f) {
        // The reference stays good while more functions are added, because the list holds each
        // function by pointer.
        TfrxFunction& added = FFunctions.AddFunction(
            QLatin1String(name), QString::fromUtf8(syntax), hint, cat, [f](const Variant& p) {
                static const VariantArray none;
                return f(p.IsArray() ? p.ToArray() : none);
            });
        // The wrapper above already holds its own copy of f, so moving f here does not empty it.
        added.OnExecuteArgs = std::move(f);
        added.HasEffects = false;
    };
    add("KolTimeToStr",
        "function KolTimeToStr(const ACzas: TDateTime; const APodstawienie: Boolean = True; const AFormat: String = ''): String;",
        QStringLiteral("Funkcja formatuje czas zgodnie z ustawieniami systemu dla podstawienia lub zdania"), TrainTime);
    add("KolDateTimeToString",
        "function KolDateTimeToString(const ACzas: TDateTime; const APodstawienie: Boolean = True; const AFormat: String = ''): String;",
        QStringLiteral("Funkcja formatuje czas zgodnie z ustawieniami systemu z rozróżnieniem czasu podawanego z "
                       "dokładnością do minuty lub godziny."),
        TrainTime);
    add("KolHourOf", "function KolHourOf(const ACzas: TDateTime; const APodstawienie: Boolean = True): Word;",
        QStringLiteral("Funkcja zwraca wartość godziny zgodnie z ustawieniami systemu dla podstawienia lub zdania"),
        [](const VariantArray& p) {
            const Variant v = Arg(p, 0);
            const TDateTime t = v.IsClear() ? TDateTime() : v.ToDateTime();
            int y, m, d, hh, nn, ss, ms;
            DecodeDateTime(t, y, m, d, hh, nn, ss, ms);
            // Hours run from 0 to 23, or from 1 to 24 under rc1do24: 14:30 then gives 15 and 23:10
            // gives 24.
            return Variant(hh + (Counting(Arg(p, 1)) == rc1do24 ? 1 : 0));
        });
    add("KolNumberFormat",
        "function KolNumberFormat(const ANumber: String; const AMinLenght: Integer = 6; const ASepatator: String = '-'): String;",
        QStringLiteral("Funkcja zwraca sformatowany numer z oddzieloną cyfrą samokontroli"), [](const VariantArray& p) {
            QString s = Text(Arg(p, 0));
            const Variant min = Arg(p, 1);
            const int minLen = min.IsClear() ? 6 : min.ToInt();
            // Splits off the last character as the check digit: "123456" with "-" becomes
            // "12345-6", while "12345" is shorter than 6 and stays whole. The empty test matters
            // when the minimum is 0, as the insert position would be -1.
            if (s.size() >= minLen && !s.isEmpty())
                s.insert(s.size() - 1, Text(Arg(p, 2)));
            return Variant(s);
        });
    add("KolFormatNrWagonu",
        "function KolFormatNrWagonu(const ATruckNum: String; const AKind: TTruckNumKind = nkPKP; const AUserFormat: String = ''; "
        "const AClearText: Boolean = True): String",
        QStringLiteral("Funkcja zwraca sformatowany numer wagonu wg parametrów funkcje"), [](const VariantArray& p) {
            const Variant& k = Arg(p, 1);
            int kind = 0;
            bool named = false;
            // The kind may come as a name or as a number. Names are trimmed and compared without
            // case, so " nkcim1 " gives 1; a text such as "2" matches no name and is read as a
            // number below.
            if (k.IsString()) {
                const QString name = k.ToString().trimmed();
                for (int i = 0; i < 4 && !named; ++i)
                    if (name.compare(QLatin1String(kKindNames[i]), Qt::CaseInsensitive) == 0) {
                        kind = i;
                        named = true;
                    }
            }
            if (!named)
                kind = k.IsClear() ? 0 : k.ToInt();   // a text that is no number raises the conversion error
            // Tested before the cast to TTruckNumKind; the message shows the script's own text
            // where it passed one.
            if (kind < 0 || kind > 3)
                throw EfrxReportError(QStringLiteral("Funkcja nie obsługuje formatu wagonu oznaczonego symbolem: %1")
                                          .arg(k.IsString() ? k.ToString() : QString::number(kind)));
            // An omitted flag counts as True, as the syntax line declares.
            const Variant& clear = Arg(p, 3);
            return Variant(FormatTruckNum(Text(Arg(p, 0)), TTruckNumKind(kind), Text(Arg(p, 2)),
                                          clear.IsClear() || clear.ToBool()));
        });
    add("NrWagonuIstnieje", "function NrWagonuIstnieje(const ANrWagonu: String): Boolean",
        QStringLiteral("Funkcja zwraca wartość True, gdy w łańcuchu przekazanym jako parametr znajduje się numer wagonu.\n"
                       "Sprawdzenie polega na określeniu czy w polu C numeru UIC znajduje się 7 cyfr."),
        [](const VariantArray& p) { return Variant(TruckExist(Text(Arg(p, 0)))); });
}
