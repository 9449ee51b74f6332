/*
 * Extends the existing script class of the report outline, so that class must be known to the
 * script before FunctionsCreate runs; otherwise nothing is added. Both handlers reach the outline
 * through the script's engine at the moment of the call.
 */
#include "printprog/reports/functions/HbfrxFunctionsExtensions.h"

#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

void THbFrxFunctionsExtensions::FunctionsCreate()
{
    TfrxScriptClass* outline = FScript->FindClass(QStringLiteral("TfrxCustomOutline"));
    if (!outline)
        return;
    // Copied into the handlers, which are kept after this method returns and so must not refer to
    // its locals.
    TfrxScript* script = FScript;
    outline->AddMethod(QStringLiteral("procedure LevelDown(const AIndex: Integer)"),
                       [script](const TfrxScriptInstance&, const QString&, const QString& method,
                                const VariantArray& p) -> Variant {
                           Variant result(0);
                           // Without an engine the call does nothing and still returns 0.
                           if (method == QLatin1String("LEVELDOWN") && script->Engine())
                               script->Engine()->Outline().LevelDown(Int(Arg(p, 0)));
                           return result;
                       });
    outline->AddProperty(QStringLiteral("Count"), QStringLiteral("Integer"),
                         [script](const TfrxScriptInstance&, const QString&, const QString&) {
                             // A script without an engine reports an empty outline.
                             return Variant(script->Engine() ? script->Engine()->Outline().Count() : 0);
                         });
}

void RegisterHbFrxFunctionsExtensions()
{
    frxRegisterFunctionsGroup<THbFrxFunctionsExtensions>(QStringLiteral("THbFrxFunctionsExtensions"));
}

void UnregisterHbFrxFunctionsExtensions()
{
    frxRemoveModuleClass(QStringLiteral("THbFrxFunctionsExtensions"));
}
