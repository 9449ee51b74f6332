#include "printprog/reports/frxFunkcje.h"

Variant TfrxFunction::Execute(const Variant& params) const
{
    if (!OnExecute)
        return Variant::Null();
    const Variant copy = params;
    return OnExecute(copy);
}

Variant TfrxFunction::ExecuteArgs(const VariantArray& params) const
{
    if (OnExecuteArgs)
        return OnExecuteArgs(params);
    return Execute(Variant(params));
}

TfrxFunction& TfrxFunctions::AddFunction(const QString& name, const QString& syntax, const QString& hint,
                                         const QString& group, TfrxFunctionExecute execute)
{
    auto f = std::make_unique<TfrxFunction>();
    f->FunctionName = name;
    f->FunctionSyntax = syntax;
    f->FunctionHint = hint;
    f->FunctionGroup = group;
    f->OnExecute = std::move(execute);
    FItems.push_back(std::move(f));
    return *FItems.back();
}

const TfrxFunction* TfrxFunctions::FindFunction(const QString& name) const
{
    // a case-blind compare folds unit by unit: names of another length differ
    for (const auto& f : FItems)
        if (f->FunctionName.size() == name.size() && f->FunctionName.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Variant TfrxFunctions::Execute(const QString& methodName, const Variant& params) const
{
    const TfrxFunction* f = FindFunction(methodName);
    return f ? f->Execute(params) : Variant::Null();
}

void TfrxFunctionsGroup::Initialize()
{
    FunctionsCreate();
    FunctionsRegister();
}

void TfrxFunctionsGroup::FunctionsRegister()
{
    if (!FScript)
        return;
    // from the last added to the first: of two functions with one name the
    // script's latest registration (the first added) answers
    // Each registration runs its own function: the one the script finds
    // for a name is the first added, the one FindFunction finds too, so no
    // call looks the name up again.
    for (int i = FFunctions.Count() - 1; i >= 0; --i) {
        const TfrxFunction& f = FFunctions.Items(i);
        FScript
            ->AddMethod(
                f.FunctionSyntax, [&f](const QString&, const VariantArray& params) { return f.ExecuteArgs(params); },
                f.FunctionGroup, f.FunctionHint)
            .HasEffects = f.HasEffects;
    }
}

Variant TfrxFunctionsGroup::CallFunction(const QString& methodName, const VariantArray& params)
{
    return FFunctions.Execute(methodName, Variant(params));
}
