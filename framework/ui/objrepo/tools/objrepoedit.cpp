// The repository editor window over the options repository kept in one
// folder (one XML file per node, the root as "qd_root_config.xml"): the
// tree on the left, the selected node's editor on the right; "Zapisz"
// writes the changes back into the folder.
//
//     objrepoedit <repository folder>

#include "framework/HbAppOptions.h"
#include "framework/HbObjectFactory.h"
#include "framework/uCommonObjRepoParams.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbAFdxStandardEditors.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    THbApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("objrepoedit"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: objrepoedit <repository folder>\n");
        return 2;
    }
    const QFileInfo folder(args[1]);
    if (!folder.isDir()) {
        std::fprintf(stderr, "objrepoedit: %s is not a folder\n", qPrintable(args[1]));
        return 2;
    }
    int rc = 0;
    try {
        FMInitialize();
        InitHbActnList();
        HbAppOptionsInitialize();
        PrepareObjRepoFileOptions(QDir::toNativeSeparators(folder.absoluteFilePath()), QStringLiteral("qd_root_config"));
        HbAFObjRepoEditorFactoriesInitialize();
        HbAFObjRepoEditorFormInitialize();
        HbAFdxStandardEditorsInitialize();
        ShowObjRepoEditor(QStringLiteral("\\"), QString());
        rc = app.exec();
    } catch (const Exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Błąd"), e.Message());
        rc = 1;
    }
    HbAFdxStandardEditorsFinalize();
    HbAFObjRepoEditorFormFinalize();
    HbAFObjRepoEditorFactoriesFinalize();
    HbAppOptionsFinalize();
    FinalizeHbActnList();
    return rc;
}
