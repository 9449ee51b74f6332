/*
 * Sorts the program's arguments into switch settings, files to open and one list file. The getters
 * call Prepare, which walks the arguments once and fills the fields they return.
 */
#include "editor/app/uRvAppCommandLineParams.h"

#include <QFileInfo>

bool TRvAppCommandLineParams::LooksLikePath(const QString& param)
{
    if (!param.startsWith(QLatin1Char('/')))
        return false;
    if (QFileInfo::exists(param))
        return true;
    const qsizetype colon = param.indexOf(QLatin1Char(':'));
    // The search starts at 1 to pass over the leading slash. /PDE:/home/a.dsk has no other slash
    // before the colon and stays a switch; /media/usb/a.sht has one and is a path.
    return param.left(colon < 0 ? param.size() : colon).indexOf(QLatin1Char('/'), 1) > 0;
}

bool TRvAppCommandLineParams::ParamIsFileList(const QString& param)
{
    return QFileInfo(param).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

bool TRvAppCommandLineParams::ParamIsFileName(const QString& param)
{
    return !param.startsWith(QLatin1Char('/')) || LooksLikePath(param);
}

void TRvAppCommandLineParams::Prepare()
{
    if (FParamsPrepared)
        return;
    FParamsPrepared = true;
    FNonSwitchParams = false;
    FOpenFileNamesList.clear();
    FOpenFileNames.clear();
    enum TSwitch { swDZ, swPDN, swPDE, swPDA, swPU, swProfil, swModeAdmin };
    // A name ending in a colon takes a value, and without the colon it does not match. A name that
    // begins another would have to stand after it, as the first match wins.
    static const struct {
        const char* Name;
        TSwitch Kind;
    } switches[] = {
        {"DZ", swDZ},   {"PDN", swPDN},         {"PDE:", swPDE},           {"PDA:", swPDA},
        {"PU:", swPU},  {"profil:", swProfil},  {"Mode:Admin", swModeAdmin},
    };
    for (qsizetype i = 0; i < FArgs.size(); ++i) {
        const QString& arg = FArgs.at(i);
        if (arg == QLatin1String("/?") || (i == 0 && arg.compare(QLatin1String("TEST"), Qt::CaseInsensitive) == 0))
            continue;
        if (arg.startsWith(QLatin1String("UT:"), Qt::CaseInsensitive)) {
            FTempDirSuffix = arg.mid(3);
            continue;
        }
        bool matched = false;
        const bool switchLike = (arg.startsWith(QLatin1Char('/')) && !LooksLikePath(arg)) || arg.startsWith(QLatin1Char('-'));
        if (switchLike) {
            for (const auto& sw : switches) {
                const QString name = QString::fromLatin1(sw.Name);
                if (arg.mid(1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                // For /profil:Jan the name has 7 characters, so the value starts at 8 and is
                // "Jan".
                const QString value = arg.mid(1 + name.size());
                switch (sw.Kind) {
                case swDZ: FSaveOnPrint = true; break;
                case swPDN: FPrintParamsOnlyFromDsk = true; break;
                case swPDE:
                case swPDA:
                    // Both switches fill the same two fields, so the later one on the line
                    // replaces the earlier.
                    FPrintParamsFile = value;
                    FPrintParamsFileExclude = sw.Kind == swPDE;
                    break;
                case swPU:
                case swProfil: FProfileName = value; break;
                case swModeAdmin: FModeAdmin = true; break;
                }
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        FNonSwitchParams = true;
        if (!ParamIsFileName(arg))
            continue;
        if (ParamIsFileList(arg)) {
            // The first list file is kept and later ones are dropped, while plain names add up in
            // order.
            if (FOpenFileNamesList.isEmpty())
                FOpenFileNamesList = arg;
        } else {
            FOpenFileNames.append(arg);
        }
    }
}
