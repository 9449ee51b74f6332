#pragma once
// The editor's command line, parsed once on the first question.
//
// Switches begin with "/" or "-" and their names compare without regard to
// case; the first switch whose name the argument begins with wins (/DZX is
// "DZ"). Values and file names keep their case. On Linux a word beginning
// with "/" is a file, not a switch, when it names an existing file or
// folder or when the text before its first ":" holds another "/"
// (/media/usb/a.sht). Any other "/" word that matches no switch is ignored
// but still counts as a non-switch argument; a "-" word that matches none is
// a file name. "UT:" (no "/") gives the session folder's suffix; "TEST" as
// the first argument and "/?" are skipped.

#include "editor/model/uRvAppIntf.h"
#include "framework/HbBoundObject.h"

class TRvAppCommandLineParams : public TInterfacedObject, public virtual IRvAppCommandLineParams {
    HB_CLASS(TRvAppCommandLineParams, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // The program's arguments, without the program itself.
    explicit TRvAppCommandLineParams(const QStringList& args) : FArgs(args) {}

    bool GetModeAdmin() override { Prepare(); return FModeAdmin; }
    QStringList GetOpenFileNames() override { Prepare(); return FOpenFileNames; }
    QString GetOpenFileNamesList() override { Prepare(); return FOpenFileNamesList; }
    QString GetPrintParamsFile() override { Prepare(); return FPrintParamsFile; }
    bool GetPrintParamsFileExclude() override { Prepare(); return FPrintParamsFileExclude; }
    bool GetPrintParamsOnlyFromDsk() override { Prepare(); return FPrintParamsOnlyFromDsk; }
    QString GetProfileName() override { Prepare(); return FProfileName; }
    bool GetSaveOnPrint() override { Prepare(); return FSaveOnPrint; }
    QString GetTempDirSuffix() override { Prepare(); return FTempDirSuffix; }
    bool HasNonSwitchParams() override { Prepare(); return FNonSwitchParams; }
    bool ParamIsFileList(const QString& param) override;
    bool ParamIsFileName(const QString& param) override;

    // A "/" word that is a path rather than a switch.
    static bool LooksLikePath(const QString& param);

private:
    void Prepare();

    QStringList FArgs;
    bool FParamsPrepared = false;
    bool FModeAdmin = false;
    QStringList FOpenFileNames;
    QString FOpenFileNamesList;
    QString FPrintParamsFile;
    bool FPrintParamsFileExclude = false;
    bool FPrintParamsOnlyFromDsk = false;
    QString FProfileName;
    bool FSaveOnPrint = false;
    QString FTempDirSuffix;
    bool FNonSwitchParams = false;
};
