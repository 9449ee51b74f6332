/*
 * Extends the script classes of the report engine with a memo subclass and an extra report method.
 * Registration stores a module factory under a class name; Initialize then declares the members on
 * the script the module belongs to. The handlers capture that script's raw pointer and ask it for
 * the engine at each call, so they must not outlive it.
 */
#include "printprog/reports/functions/HbFrxClassRTTI.h"

#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

void THbFunctions::Initialize()
{
    TfrxScript* script = FScript;
    TfrxScriptClass& memo = FScript->AddClass(QStringLiteral("THbFrxMemoView"), QStringLiteral("TfrxCustomMemoView"));
    memo.AddMethod(QStringLiteral("procedure ResetSuppress"),
                   [script](const TfrxScriptInstance& i, const QString&, const QString& method,
                            const VariantArray&) -> Variant {
                       // The name is compared in upper case, unlike the declaration above; another
                       // name yields Null.
                       if (method != QLatin1String("RESETSUPPRESS"))
                           return Variant::Null();
                       TfrxView* v = script->Engine() ? script->Engine()->FindScriptView(Variant(i.ComponentName)) : nullptr;
                       // A missing engine, a null lookup result and a view of another class all
                       // give a null cast and end in this one error.
                       if (!dynamic_cast<TfrxMemoView*>(v))
                           throw EfrxReportError(QStringLiteral("Script error: \"%1\" is no memo").arg(i.ComponentName));
                       // the engine's memos keep no repeated-value state between rows: nothing to reset
                       return Variant::Null();
                   });
    TfrxScriptClass* report = FScript->FindClass(QStringLiteral("TfrxReport"));
    if (!report)
        throw EfrxReportError(QStringLiteral("Nie znaleziono klasy: %1").arg(QStringLiteral("TfrxReport")));
    report->AddMethod(QStringLiteral("function VariableExists(const AVariableName: String): Boolean"),
                      [script](const TfrxScriptInstance&, const QString&, const QString& method,
                               const VariantArray& p) -> Variant {
                          if (method != QLatin1String("VARIABLEEXISTS"))
                              return Variant::Null();
                          // Without an engine the && stops before the lookup and the answer is
                          // False.
                          return Variant(script->Engine() && script->Engine()->VariableExists(Text(Arg(p, 0))));
                      });
}

void RegisterHbFrxClassRTTI()
{
    frxAddModuleClass(QStringLiteral("THbFunctions"), frxModuleFactory<THbFunctions>());
}

void UnregisterHbFrxClassRTTI()
{
    frxRemoveModuleClass(QStringLiteral("THbFunctions"));
}
