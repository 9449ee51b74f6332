/*
 * Supplies extra query conditions and holds named parameter values for a data set. Executors add
 * their condition to a clause passed by reference, and the decorator forwards to the inner
 * executor only while its switch is on. A setter of THbValueParam goes through Write, which raises
 * the changed event on a real change; for parameters made from a name list that event leads to
 * ValueChanged, which closes the data set. Names are stored and searched in the form
 * HbValueParamName gives them.
 */
#include "framework/ui/notepad/HbDbQueryUtils.h"
#include "framework/data/HbSQLUtils.h"
#include "platform/rtl/Format.h"
#include <QLocale>
#include <cmath>

namespace {
const char* const SParamNotFound = "Nie znaleziono parametru o nazwie: %s";
} // namespace

// Stored keys and searched names must both pass through here; a key kept with capitals would not
// match any lookup.
QString HbValueParamName(const QString& name)
{
    return QLocale().toLower(name);
}

// ---------------------------------------------------------------- executors

void THbDataSetConditionExecutorStatic::GetWhereClause(QString& clause)
{
    clause = AddWhereClause(clause, FWhereClause);
}

// The decorator holds a counted reference to this executor, so the executor must live on the heap
// under reference counting.
IPtr<IHbQueryConditionExecutor> THbDataSetConditionExecutorStatic::DecorateSwitchOnOff(const IPtr<IHbGetBoolean>& aSwitch)
{
    return IPtr<IHbQueryConditionExecutor>(
        new THbDataSetConditionExecutorSwitchOnOffDecorator(IPtr<IHbQueryConditionExecutor>(this), aSwitch));
}

void THbDataSetConditionExecutorSwitchOnOffDecorator::GetWhereClause(QString& clause)
{
    // The switch is asked anew on each call. It has to keep its value between GetWhereClause and
    // SetQueryParams, or the clause and its parameters would not match.
    if (On())
        FInternalCondition->GetWhereClause(clause);
}

void THbDataSetConditionExecutorSwitchOnOffDecorator::SetQueryParams(TDataSet* dataSet)
{
    if (On())
        FInternalCondition->SetQueryParams(dataSet);
}

// ---------------------------------------------------------------- one value

template <class T, class Read>
void THbValueParam::Write(const Variant& stored, const T& value, Read read)
{
    // a value held that reads as the written type and equals it: no change
    if (!FValue.IsEmpty()) {
        // Comparison happens in the written type: with integer 5 held, SetAsString("5") reads "5",
        // finds it equal and leaves the integer in place. A first write skips this test, so even 0
        // or "" counts as a change then.
        try {
            if (read(FValue) == value)
                return;
        } catch (const Exception&) {
            // not readable as that type: a change
        }
    }
    // Value and null mark are set before the event, so a handler that reads the parameter sees the
    // new state.
    FValue = stored;
    FValueNull = false;
    if (FChangedEvent)
        FChangedEvent(this);
}

TDateTime THbValueParam::GetAsDate()
{
    // The whole part is the day and the fraction the time: 45000.75 gives 45000.
    return TDateTime(std::trunc(FValue.ToDouble()));
}

TDateTime THbValueParam::GetAsDateTime()
{
    return TDateTime(FValue.ToDouble());
}

double THbValueParam::GetAsFloat()
{
    return FValue.ToDouble();
}

int64_t THbValueParam::GetAsID()
{
    return FValue.ToInt64();
}

int64_t THbValueParam::GetAsID(int64_t nullValue)
{
    return FValueNull ? nullValue : FValue.ToInt64();
}

int THbValueParam::GetAsInteger()
{
    return FValue.ToInt();
}

QString THbValueParam::GetAsString()
{
    return FValue.ToString();
}

Variant THbValueParam::GetValue()
{
    if (FValue.IsEmpty())
        return Variant();
    return FValueNull ? Variant::Null() : FValue;
}

void THbValueParam::SetAsDate(TDateTime value)
{
    Write(Variant(value), value.Value, [](const Variant& v) { return v.ToDateTime().Value; });
}

void THbValueParam::SetAsDateTime(TDateTime value)
{
    Write(Variant(value), value.Value, [](const Variant& v) { return v.ToDateTime().Value; });
}

void THbValueParam::SetAsFloat(double value)
{
    Write(Variant(value), value, [](const Variant& v) { return v.ToDouble(); });
}

void THbValueParam::SetAsID(int64_t value)
{
    Write(Variant::FromInteger(value, varInt64), value, [](const Variant& v) { return v.ToInt64(); });
}

void THbValueParam::SetAsInteger(int value)
{
    Write(Variant(value), value, [](const Variant& v) { return v.ToInt(); });
}

void THbValueParam::SetAsKeyInteger(int value)
{
    SetAsInteger(value);
    if (value == 0)
        FValueNull = true;
}

void THbValueParam::SetAsString(const QString& value)
{
    Write(Variant(value), value, [](const Variant& v) { return v.ToString(); });
}

void THbValueParam::SetValue(const Variant& value)
{
    Write(value, value, [](const Variant& v) { return v; });
}

// ---------------------------------------------------------------- parameter set

THbValueParameterizable::THbValueParameterizable(TDataSet* dataSet, const THbDataSetParamDictionary& values)
    : THbInstanceReferenceBase<TDataSet>(dataSet), FValues(values)
{
    for (auto& entry : FValues)
        entry.first = HbValueParamName(entry.first);
}

THbValueParameterizable::THbValueParameterizable(TDataSet* dataSet, const QStringList& paramNames)
    : THbInstanceReferenceBase<TDataSet>(dataSet)
{
    FValues.reserve(paramNames.size());
    AddNames(paramNames);
}

THbValueParameterizable::THbValueParameterizable(TDataSet* dataSet, std::initializer_list<QString> paramNames)
    : THbValueParameterizable(dataSet, QStringList(paramNames))
{
}

THbValueParameterizable::~THbValueParameterizable()
{
    // a parameter kept by someone else must not call back into a dead set
    for (auto& entry : FValues)
        if (auto* p = dynamic_cast<THbValueParam*>(entry.second.get()))
            p->SetChangedEvent(nullptr);
}

void THbValueParameterizable::AddNames(const QStringList& names)
{
    for (const QString& name : names) {
        IPtr<IHbDataSetParam> existing;
        // Names that differ only in case share one parameter: "Id" and "ID" yield a single entry.
        if (FindParam(name, existing))
            continue;
        auto* p = new THbValueParam([this](IHbDataSetParam* param) { ValueChanged(param); });
        FValues.append({HbValueParamName(name), IPtr<IHbDataSetParam>(p)});
    }
}

bool THbValueParameterizable::FindParam(const QString& name, IPtr<IHbDataSetParam>& param)
{
    const QString key = HbValueParamName(name);
    for (const auto& entry : FValues)
        if (entry.first == key) {
            param = entry.second;
            return true;
        }
    // Clears whatever the caller's pointer held before, so a failed search cannot leave an old
    // parameter in it.
    param.reset();
    return false;
}

IPtr<IHbDataSetParam> THbValueParameterizable::ParamByName(const QString& name)
{
    IPtr<IHbDataSetParam> p;
    if (!FindParam(name, p))
        throw EItemNotFound(QString::fromUtf8(SParamNotFound), {name});
    return p;
}

void THbValueParameterizable::ValueChanged(IHbDataSetParam*)
{
    // reopened with the new values by whoever opens it next
    TDataSet* ds = nullptr;
    // Fails once the data set has been freed; the parameters can still be written then, with
    // nothing to close.
    if (TryGetInstance(ds))
        ds->Close();
}
