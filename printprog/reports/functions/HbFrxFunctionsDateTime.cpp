/*
 * Gives report scripts date and time functions and a class that collects time periods. Two modules
 * are registered: one fills the function list of its group, the other declares a script class with
 * its constructor, methods and properties. Enumeration values are handled as ordinals, so the name
 * lists given to AddEnum must keep the order and count of the C++ enumerations. Ordinals coming
 * from scripts are range-checked before the cast.
 */
#include "printprog/reports/functions/HbFrxFunctionsDateTime.h"

#include "platform/di/Container.h"
#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

namespace {
// The position of a name is its enumerator value, because HbTrimTimePart casts the index:
// "tpMinute" gives 3. The order must match TTrimTimeParts and the list passed to AddEnum.
const QStringList& TrimPartNames()
{
    static const QStringList names = {QStringLiteral("tpNone"), QStringLiteral("tpMillisecond"),
                                      QStringLiteral("tpSecond"), QStringLiteral("tpMinute"), QStringLiteral("tpHour")};
    return names;
}

// Turns a script value into an enumerator, refusing numbers that a bare cast would let through. It
// assumes values numbered from 0 without gaps, with count as their number: for 4, the value 3
// passes while 4 and -1 raise EConvertError. Null and Empty read as 0, the first enumerator. The
// type text serves the message alone.
template <class E>
E Ordinal(const Variant& v, int count, const char* type)
{
    const int i = Int(v);
    if (i < 0 || i >= count)
        throw EConvertError(QStringLiteral("Invalid %1 value: %2").arg(QLatin1String(type)).arg(i));
    return E(i);
}
} // namespace

TTrimTimeParts HbTrimTimePart(const Variant& AValue)
{
    // Names are tried before numbers: " TPHOUR " is trimmed, matched without regard to case and
    // gives 4. A text that matches no name goes on to Ordinal, where "2" means tpSecond and "abc"
    // fails in the conversion.
    if (AValue.IsString()) {
        const QString name = AValue.ToString().trimmed();
        for (int i = 0; i < TrimPartNames().size(); ++i)
            if (TrimPartNames()[i].compare(name, Qt::CaseInsensitive) == 0)
                return TTrimTimeParts(i);
    }
    return Ordinal<TTrimTimeParts>(AValue, int(TrimPartNames().size()), "TTrimTimeParts");
}

void THbFunctionsDateTime::FunctionsCreate()
{
    const QString cat = QStringLiteral("ctDate");
    // the enumerations before the functions whose defaults name them
    FScript->AddEnum(QStringLiteral("TTrimTimeParts"), QStringLiteral("tpNone, tpMillisecond, tpSecond, tpMinute, tpHour"));
    FFunctions.AddFunction(
        QStringLiteral("TrimTime"),
        QStringLiteral("function TrimTime(const ADateTime: TDateTime; const ATrim: TTrimTimeParts = tpMillisecond): "
                       "TDateTime;"),
        QStringLiteral("Usunięcie określonych składowych czasu"), cat, [](const Variant& p) {
            // The order is reversed on the way: scripts pass the time first, TrimTime takes the
            // part first.
            return Variant(TrimTime(HbTrimTimePart(Arg(p, 1)), Arg(p, 0).ToDateTime()));
        });
    FFunctions.AddFunction(
        QStringLiteral("ShiftsTeamSymbol"), QStringLiteral("function ShiftsTeamSymbol(const ADateTime: TDateTime): String;"),
        QStringLiteral("Funkcja zwraca symbol brygady roboczej pracującej w określonym czasie."), cat,
        [](const Variant& p) {
            // Without a team finder the symbol is "X", returned before the argument is converted.
            IPtr<IHbTeamFinder> finder = ServiceLocator::TryGetService<IHbTeamFinder>();
            if (!finder)
                return Variant(QStringLiteral("X"));
            return Variant(finder->FindTeamSymbol(Arg(p, 0).ToDateTime()));
        });
    // The number of names here is the 4 that the handlers below pass to Ordinal; a further unit
    // needs both changed.
    FScript->AddEnum(QStringLiteral("THbIntervalUnit"), QStringLiteral("iuSecond, iuMinute, iuHour, iuDay"));
    FFunctions.AddFunction(
        QStringLiteral("FormatInterval"),
        QStringLiteral("function FormatInterval(const AInterval: TDateTime; const AFormatMaxUnit: THbIntervalUnit = "
                       "iuHour; const AFormatMinUnit: THbIntervalUnit = iuMinute): String;"),
        QStringLiteral("Formatowanie wartości interwału czasu do łańcucha tekstowego."), cat, [](const Variant& p) {
            // Argument 1 is the largest unit and argument 2 the smallest. Unlike HbTrimTimePart,
            // Ordinal knows no names, so a text "iuHour" raises the conversion error.
            return Variant(FormatInterval(Arg(p, 0).ToDateTime(), Ordinal<THbIntervalUnit>(Arg(p, 1), 4, "THbIntervalUnit"),
                                          Ordinal<THbIntervalUnit>(Arg(p, 2), 4, "THbIntervalUnit")));
        });
    FFunctions.AddFunction(
        QStringLiteral("IntervalToDateTime"),
        QStringLiteral("function IntervalToDateTime(const AInterval: Integer; const AUnit: THbIntervalUnit = iuMinute): "
                       "TDateTime;"),
        QStringLiteral("Konwersja interwału podanego jako liczba jednostek czasu do formatu TDateTime."), cat,
        [](const Variant& p) {
            // The arguments change places here as well: a script's 90 and iuMinute arrive as
            // iuMinute, 90.
            return Variant(IntervalToDateTime(Ordinal<THbIntervalUnit>(Arg(p, 1), 4, "THbIntervalUnit"), Int(Arg(p, 0))));
        });
}

void TfsClass_THbTimePreriods::Initialize()
{
    FScript->AddEnum(QStringLiteral("THbTimePeriodGranularity"),
                     QStringLiteral("dtpMilliSecond, dtpSecond, dtpMinute, dtpHour, dtpDay"));
    // A null object or one of another class becomes a script error here, before a handler could
    // use the pointer. The lambda captures nothing, so the handlers can hold copies of it after
    // Initialize has returned.
    auto periods = [](const TfrxScriptInstance& i) -> THbTimePeriods* {
        auto* p = dynamic_cast<THbTimePeriods*>(i.Object);
        if (!p)
            throw EfrxReportError(QStringLiteral("Script error: no THbTimePeriods object"));
        return p;
    };
    auto call = [periods](const TfrxScriptInstance& i, const QString&, const QString& method,
                          const VariantArray& a) -> Variant {
        THbTimePeriods* p = periods(i);
        // One handler serves the three methods and picks the action by upper-case name. A method
        // added below without a branch here would quietly return Null.
        if (method == QLatin1String("ADDPERIOD")) {
            p->AddPeriod(Arg(a, 0).ToDateTime(), Arg(a, 1).ToDateTime());
            return Variant::Null();
        }
        if (method == QLatin1String("CLEAR")) {
            p->Clear();
            return Variant::Null();
        }
        // A Null argument reads as False.
        if (method == QLatin1String("LENGTH"))
            return Variant(p->Length(Bool(Arg(a, 0))));
        return Variant::Null();
    };
    TfrxScriptClass& c = FScript->AddClass(QStringLiteral("THbTimePeriods"), QStringLiteral("TObject"));
    c.AddConstructor(QStringLiteral("constructor Create"),
                     [](const QString&, const QString&, const VariantArray&) -> std::unique_ptr<TObject> {
                         // The object is returned as a unique_ptr, so its ownership passes to the
                         // caller.
                         return std::make_unique<THbTimePeriods>();
                     });
    c.AddMethod(QStringLiteral("procedure AddPeriod(const ADateTimeFrom, ADateTimeTo: TDateTime);"), call);
    c.AddMethod(QStringLiteral("procedure Clear;"), call);
    c.AddMethod(QStringLiteral("function Length(const AAbsoluteValue: Boolean): TDateTime"), call);
    c.AddProperty(
        QStringLiteral("Combined"), QStringLiteral("Boolean"),
        [periods](const TfrxScriptInstance& i, const QString&, const QString&) { return Variant(periods(i)->Combined()); },
        [periods](const TfrxScriptInstance& i, const QString&, const QString&, const Variant& v) {
            periods(i)->SetCombined(Bool(v));
        });
    // No setter is passed, since the count follows from the periods held.
    c.AddProperty(QStringLiteral("Count"), QStringLiteral("Integer"),
                  [periods](const TfrxScriptInstance& i, const QString&, const QString&) {
                      return Variant(periods(i)->Count());
                  });
    c.AddProperty(
        QStringLiteral("Granularity"), QStringLiteral("THbTimePeriodGranularity"),
        [periods](const TfrxScriptInstance& i, const QString&, const QString&) {
            return Variant(int(periods(i)->Granularity()));
        },
        [periods](const TfrxScriptInstance& i, const QString&, const QString&, const Variant& v) {
            // The 5 is the number of names in the AddEnum list above: 4, dtpDay, is the last
            // ordinal accepted, and 5 raises without changing the object.
            periods(i)->SetGranularity(Ordinal<THbTimePeriodGranularity>(v, 5, "THbTimePeriodGranularity"));
        });
}

void RegisterHbFrxFunctionsDateTime()
{
    frxRegisterFunctionsGroup<THbFunctionsDateTime>(QStringLiteral("THbFunctionsDateTime"));
    frxAddModuleClass(QStringLiteral("TfsClass_THbTimePreriods"), frxModuleFactory<TfsClass_THbTimePreriods>());
}

// Removes the modules in the reverse order of their registration; the names must match those used
// there.
void UnregisterHbFrxFunctionsDateTime()
{
    frxRemoveModuleClass(QStringLiteral("TfsClass_THbTimePreriods"));
    frxRemoveModuleClass(QStringLiteral("THbFunctionsDateTime"));
}
