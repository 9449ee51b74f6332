/*
 * Gives the path-editor kinds their value names, listed in the enum's declaration order.
 */
#include "framework/HbAFObjRepoStdUtils.h"

void RegisterHbAFObjRepoStdUtilsTypes()
{
    RegisterEnumType<THbObjRepoPathEditorKind>(
        QStringLiteral("THbObjRepoPathEditorKind"),
        {QStringLiteral("pekDialogTree"), QStringLiteral("pekDialogList"), QStringLiteral("pekList")});
}
