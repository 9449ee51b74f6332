// pressdeck-options: the print program's options files by hand.
//
//   pressdeck-options defaults                  a fresh options file on stdout
//   pressdeck-options convert <ini> <xml>       "Pressdeck.ini" of older versions into an options file
//   pressdeck-options show [--profile <xml>] [--user <xml>] <path>...
//                                               the options as the program reads them, one line per path
//   pressdeck-options structure                 the source of the dictionary "OpcjeStruktura"
//                                               (data/dictionaries/OpcjeStruktura.txt)
//
// Paths name an option as "Object.Property" or a flat option by its name,
// letter case ignored. Passwords are never shown. Exit codes: 0 done,
// 1 failed, 2 wrong use.

#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/shell/options/uConfigConvert.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "printprog/shell/options/udmOpcje.h"
#include "printprog/shell/uQDUtils.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void Print(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void PrintError(const QString& line)
{
    std::fputs((QStringLiteral("pressdeck-options: ") + line + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int Usage()
{
    std::fputs("usage: pressdeck-options defaults\n"
               "       pressdeck-options convert <ini> <xml>\n"
               "       pressdeck-options show [--profile <xml>] [--user <xml>] <path>...\n"
               "       pressdeck-options structure\n",
               stderr);
    return 2;
}

bool IsSecret(const PropertyInfo* p)
{
    return p->Name.contains(QLatin1String("Password"), Qt::CaseInsensitive);
}

int Show(const QStringList& args)
{
    TQDOpcjePliki pliki;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--profile") || a == QLatin1String("--user")) && i + 1 < args.size())
            (a == QLatin1String("--profile") ? pliki.Profil : pliki.Uzytkownik) = args[++i];
        else if (a.startsWith(QLatin1String("--")))
            return Usage();
        else
            paths << a;
    }
    if (paths.isEmpty())
        return Usage();
    TQDOpcje o;
    QDOpcjeWczytajKopie(&o, pliki, [](const QString& line) { PrintError(line); });
    for (const QString& path : paths) {
        const TQDOpcjaSciezka s = QDOpcjaZnajdz(&o, path);
        QString value = IsSecret(s.Wlasciwosc) ? QStringLiteral("(hidden)") : QDOpcjaTekst(&o, path);
        value.replace(QLatin1Char('\n'), QStringLiteral(", "));
        Print(path + QStringLiteral(": ") + value);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.takeFirst();
    RegisterPrintprogReportsMailTypes();
    RegisterQDOpcjeTypes();
    GlobalContainer().RegisterType<IQDPasswordCoder, TQDPasswordCoder>().AsSingleton();
    int code = 0;
    try {
        if (command == QLatin1String("defaults") && args.isEmpty()) {
            TQDOpcje o;
            std::fputs(QDOpcjeXmlTekst(&o).constData(), stdout);
        } else if (command == QLatin1String("convert") && args.size() == 2) {
            ConfigIniToXml(args[0], args[1], [](const QString& line) { PrintError(line); });
        } else if (command == QLatin1String("structure") && args.isEmpty()) {
            std::fputs(QDOpcjeStrukturaZrodlo().toUtf8().constData(), stdout);
        } else if (command == QLatin1String("show")) {
            code = Show(args);
        } else {
            code = Usage();
        }
    } catch (const Exception& e) {
        PrintError(e.Message());
        code = 1;
    }
    GlobalContainer().Clear();
    return code;
}
