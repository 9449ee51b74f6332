#pragma once
// The expression parser and evaluator of the data layer: filter-style
// expressions (comparisons, arithmetic, string concatenation, AND/OR/NOT,
// LIKE, IS NULL, IN, BETWEEN, functions) over named variables that an
// expression data source answers. One engine serves data-set filters,
// decorators, import mappings and report expressions. See docs/expressions.md.

#include "platform/rtti/Interfaces.h"
#include "platform/rtl/Variant.h"
#include <QString>
#include <functional>
#include <memory>

enum TADDataType {
    dtUnknown, dtBoolean,
    dtSByte, dtInt16, dtInt32, dtInt64, dtByte, dtUInt16, dtUInt32, dtUInt64,
    dtSingle, dtDouble, dtExtended, dtCurrency, dtBCD, dtFmtBCD,
    dtDateTime, dtTime, dtDate, dtDateTimeStamp,
    dtAnsiString, dtWideString, dtByteString,
    dtBlob, dtMemo, dtWideMemo, dtXML, dtHBlob, dtHMemo, dtWideHMemo, dtHBFile,
    dtRowSetRef, dtCursorRef, dtRowRef, dtArrayRef, dtParentRowRef,
    dtObject, dtGUID
};

enum TADExpressionScopeKind { ckUnknown, ckField, ckAgg, ckConst };

// Options of evaluation: ekNoCase compares texts without regard to case;
// ekPartial lets "=" match a text that starts with the other (a trailing
// "*" in a literal does the same).
enum TADExpressionOption { ekNoCase, ekPartial };
using TADExpressionOptions = TSet<TADExpressionOption>;

// poDefaultExpr: the expression is a value expression (not only a condition);
// poCheck: prepare only checks the syntax; poAggregate: aggregates allowed;
// poFieldNameGiven: the fixed column name is a field of the data source.
enum TADParserOption { poCheck, poAggregate, poDefaultExpr, poFieldNameGiven };
using TADParserOptions = TSet<TADParserOption>;

// What an expression asks of the world.
struct IADStanExpressionDataSource : virtual IInterface {
    HB_INTERFACE_NAMED(IADStanExpressionDataSource)
    // Index of a variable, -1 when unknown.
    virtual int GetVarIndex(const QString& name) = 0;
    virtual TADDataType GetVarType(int index) = 0;
    virtual TADExpressionScopeKind GetVarScope(int index) = 0;
    virtual Variant GetVarData(int index) = 0;
    // The value of a variable read in place, without a copy: valid only until
    // the data source moves or its record changes, so the evaluator uses it at
    // once. nullptr when the source has none to lend (GetVarData answers then).
    virtual const Variant* PeekVarData(int /*index*/) { return nullptr; }
    virtual void SetVarData(int index, const Variant& value) = 0;
    virtual Variant GetSubAggregateValue(int index) = 0;
    virtual void* GetPosition() = 0;
    virtual void SetPosition(void* value) = 0;
    virtual int GetRowNum() = 0;
    virtual QString GetDatabase() = 0;
    virtual QString GetUser() = 0;
};

struct IADStanExpressionEvaluator : virtual IInterface {
    HB_INTERFACE_NAMED(IADStanExpressionEvaluator)
    // The value of the prepared expression for the data source's current position.
    virtual Variant Evaluate() = 0;
    // The prepared expression as a condition: 1 true, 0 false, -1 unknown
    // (Null), as Evaluate() read by ToBool; conditions answer without a Variant.
    virtual int EvaluateCondition()
    {
        const Variant v = Evaluate();
        return v.IsClear() ? -1 : v.ToBool() ? 1 : 0;
    }
    virtual IPtr<IADStanExpressionDataSource> DataSource() = 0;
    // Type of the result as far as preparing could tell (dtUnknown when it varies).
    virtual TADDataType DataType() = 0;
};

// A prepared condition compiled to read a row's values in place, by slot,
// for filters that ask it of every row: it answers what the evaluator would
// for the same values (its EADExprEvalError included). It keeps nothing of
// the evaluator or its data source; its owner holds it by unique_ptr.
class TADRowCondition {
public:
    struct Impl;
    explicit TADRowCondition(std::unique_ptr<Impl> impl);
    ~TADRowCondition();
    TADRowCondition(const TADRowCondition&) = delete;
    TADRowCondition& operator=(const TADRowCondition&) = delete;
    // 1 true, 0 false, -1 unknown (Null), as EvaluateCondition, for the row
    // whose values by slot are values[0, count); a slot past count is Null.
    int Test(const Variant* values, qsizetype count) const;

private:
    std::unique_ptr<Impl> FImpl;
};

// Compiles the condition an evaluator of this engine prepared: slotOf gives
// the slot of a variable's value in a row, or -1 when the variable is not
// read from the row. nullptr when the condition has a form a compiled
// condition does not take (functions, arithmetic, a variable without a
// slot): the evaluator answers it then.
std::unique_ptr<TADRowCondition> CompileRowCondition(const IPtr<IADStanExpressionEvaluator>& evaluator,
                                                     const std::function<int(int)>& slotOf);

struct IADStanExpressionParser : virtual IInterface {
    HB_INTERFACE(IADStanExpressionParser, "{3E9B315B-F456-4175-A864-B2573C4A2009}")
    // Parses `expression` and binds its names through `dataSource`. Raises
    // EADExprSyntaxError on bad syntax, EADExprUnknownName for a name the
    // data source does not know (GetVarIndex -1 and not a function).
    virtual IPtr<IADStanExpressionEvaluator> Prepare(const IPtr<IADStanExpressionDataSource>& dataSource,
                                                     const QString& expression, TADExpressionOptions options,
                                                     TADParserOptions parserOptions,
                                                     const QString& fixedColumnName) = 0;
};

// A data source may also answer functions (a report's script functions):
// the parser asks it first for every name written as a call.
class IADStanExpressionFunctionSource {
public:
    virtual ~IADStanExpressionFunctionSource() = default;
    // Index of a function, -1 when the source has none of that name; the
    // smallest and largest number of arguments it takes.
    virtual int GetFuncIndex(const QString& name, int& minArgs, int& maxArgs) = 0;
    virtual Variant CallFunc(int index, const QList<Variant>& args) = 0;
};

// A function added to the global expression manager: it gets the argument
// values, the index of the last argument (count - 1) and sets the result.
using TADExpressionFunction = void (*)(const QList<Variant>& args, int lastIndex, Variant& result);

// The expression manager that holds functions added by the program for all
// expressions. Functions are added while the program starts (before
// expressions run) and stay; a name added again replaces the earlier one.
// argTypes has one letter per argument (s text, i integer, b Boolean,
// d date-time, n number, * any); resultArg -1 means resultType is fixed.
class TADExpressionManager {
public:
    void AddFunction(const QString& name, TADExpressionScopeKind scopeKind, TADExpressionFunction call,
                     const QString& argTypes, int maxArgs, int minArgs, int resultArg, TADDataType resultType,
                     int scopeArg);
    void RemoveFunction(const QString& name);
    bool HasFunction(const QString& name) const;
};
TADExpressionManager& ADExpressionManager();

HB_DECLARE_EXCEPTION(EADExpressionError, Exception)
HB_DECLARE_EXCEPTION(EADExprSyntaxError, EADExpressionError)
HB_DECLARE_EXCEPTION(EADExprUnknownName, EADExpressionError)
HB_DECLARE_EXCEPTION(EADExprEvalError, EADExpressionError)

IPtr<IADStanExpressionParser> CreateExpressionParser();

// Convenience: prepares and evaluates once.
Variant EvaluateExpression(const IPtr<IADStanExpressionDataSource>& dataSource, const QString& expression,
                           TADExpressionOptions options = {});

// A data source over a fixed set of named values (tests, mappings).
class TADNamedValuesDataSource;
IPtr<IADStanExpressionDataSource> CreateNamedValuesDataSource(const QStringList& names, const QList<Variant>& values,
                                                              const QList<TADDataType>& types = {});
