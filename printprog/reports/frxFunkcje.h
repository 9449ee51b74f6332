#pragma once
// The registry of the system's report-script functions: groups of functions,
// each function with its name, syntax line (which declares the defaults of
// omitted arguments), category, description and routine. Every group class
// is a script module: each report's script gets one instance of each.
//
// Ownership: a group owns its function list; the script owns the group.

#include "platform/report/ReportEngine.h"

#include <functional>
#include <memory>
#include <vector>

// A function's routine: the call's arguments as one array, index 0 first.
using TfrxFunctionExecute = std::function<Variant(const Variant& params)>;
// The same routine reading the call's arguments where they lie.
using TfrxFunctionArgsExecute = std::function<Variant(const VariantArray& params)>;

class TfrxFunction {
public:
    QString FunctionName;
    QString FunctionSyntax;
    QString FunctionHint;
    QString FunctionGroup;
    TfrxFunctionExecute OnExecute;
    // False for a routine that only computes its result (see TfrxScriptMethod).
    bool HasEffects = true;

    // Set beside OnExecute by a function that reads its arguments in place:
    // a script's call runs it without making an array value of them.
    TfrxFunctionArgsExecute OnExecuteArgs;

    // Runs the routine with a copy of the arguments; Null without a routine.
    Variant Execute(const Variant& params) const;
    // Runs the routine on a script call's arguments.
    Variant ExecuteArgs(const VariantArray& params) const;
};

class TfrxFunctions {
public:
    TfrxFunction& AddFunction(const QString& name, const QString& syntax, const QString& hint, const QString& group,
                              TfrxFunctionExecute execute);
    // The first function added with that name (ignoring case), or nullptr.
    const TfrxFunction* FindFunction(const QString& name) const;
    // Runs the function of that name; Null when there is none.
    Variant Execute(const QString& methodName, const Variant& params) const;
    int Count() const { return int(FItems.size()); }
    const TfrxFunction& Items(int index) const { return *FItems.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TfrxFunction>> FItems;
};

class TfrxFunctionsGroup : public TfrxScriptModule {
public:
    explicit TfrxFunctionsGroup(TfrxScript* script) : TfrxScriptModule(script) {}
    // Fills the function list and registers the functions with the script.
    void Initialize() override;
    // The call-back the script gets for every function of the group.
    virtual Variant CallFunction(const QString& methodName, const VariantArray& params);
    const TfrxFunctions& Functions() const { return FFunctions; }

protected:
    virtual void FunctionsCreate() {}
    void FunctionsRegister();
    TfrxFunctions FFunctions;
};

// Adds a group class to the module list under its name (idempotent).
template <class G>
void frxRegisterFunctionsGroup(const QString& id)
{
    frxAddModuleClass(id, frxModuleFactory<G>());
}
