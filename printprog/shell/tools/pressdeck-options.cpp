// pressdeck-options: the print program's options files by hand.
//
//   pressdeck-options defaults                  a fresh options file on stdout
//   pressdeck-options convert <ini> <xml>       "Pressdeck.ini" of older versions into an options file
//   pressdeck-options show [--profile <xml>] [--user <xml>] <path>...
//                                               the options as the program reads them, one line per path
//   pressdeck-options structure                 the source of the dictionary "OpcjeStruktura"
//                                               (data/dictionaries/OpcjeStruktura.txt)
//   pressdeck-options files <id> <copy> [--profile <xml>] [--user <xml>]
//                                               the graphic file of a form's copy, macros expanded
//   pressdeck-options chain [--profile <xml>] [--user <xml>] [--handed-user <name>] [--handed-password]
//                                               the carrier credential sources built for those
//                                               options and that hand-over, outermost first
//                                               (--handed-password: a password was handed over;
//                                               the tool never takes one)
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
#include "printprog/shell/options/uQDOpcjeKlasy.h"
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
               "       pressdeck-options structure\n"
               "       pressdeck-options files <id> <copy> [--profile <xml>] [--user <xml>]\n"
               "       pressdeck-options chain [--profile <xml>] [--user <xml>] [--handed-user <name>] [--handed-password]\n",
               stderr);
    return 2;
}

bool IsSecret(const PropertyInfo* p)
{
    return p->Name.contains(QLatin1String("Password"), Qt::CaseInsensitive);
}

// Takes "--profile <xml>" and "--user <xml>" out of args into APliki; false
// for another switch.
bool TakeFiles(QStringList& args, TQDOpcjePliki& APliki, QStringList AOther = {})
{
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--profile") || a == QLatin1String("--user")) && i + 1 < args.size())
            (a == QLatin1String("--profile") ? APliki.Profil : APliki.Uzytkownik) = args[++i];
        else if (a.startsWith(QLatin1String("--")) && !AOther.contains(a))
            return false;
        else
            rest << a;
    }
    args = rest;
    return true;
}

void ReadOptions(TQDOpcje& AOpcje, const TQDOpcjePliki& APliki)
{
    QDOpcjeWczytajKopie(&AOpcje, APliki, [](const QString& line) { PrintError(line); });
}

int Show(QStringList args)
{
    TQDOpcjePliki pliki;
    if (!TakeFiles(args, pliki) || args.isEmpty())
        return Usage();
    TQDOpcje o;
    ReadOptions(o, pliki);
    for (const QString& path : args) {
        const TQDOpcjaSciezka s = QDOpcjaZnajdz(&o, path);
        QString value = IsSecret(s.Wlasciwosc) ? QStringLiteral("(hidden)") : QDOpcjaTekst(&o, path);
        value.replace(QLatin1Char('\n'), QStringLiteral(", "));
        Print(path + QStringLiteral(": ") + value);
    }
    return 0;
}

int Files(QStringList args)
{
    TQDOpcjePliki pliki;
    bool copyOk = false;
    if (!TakeFiles(args, pliki) || args.size() != 2)
        return Usage();
    const int copy = args[1].toInt(&copyOk);
    if (!copyOk)
        return Usage();
    TQDOpcje o;
    ReadOptions(o, pliki);
    IPtr<IQDDocumentsFileNames> registry(new TQDDocumentsFileNamesRegistry);
    QDPrepareFileNames(registry.get(), [&o] { return &o; });
    IPtr<IQDFileNamesOptions> names = registry->FileOptions(args[0]);
    if (!names) {
        PrintError(QStringLiteral("no file names for the document \"%1\"").arg(args[0]));
        return 1;
    }
    Print(names->FileName(copy));
    return 0;
}

int Chain(QStringList args)
{
    TQDOpcjePliki pliki;
    const QString user = QStringLiteral("--handed-user"), password = QStringLiteral("--handed-password");
    if (!TakeFiles(args, pliki, {user, password}))
        return Usage();
    QString handedUser;
    bool handedPassword = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == user && i + 1 < args.size())
            handedUser = args[++i];
        else if (args[i] == password)
            handedPassword = true;
        else
            return Usage();
    }
    TQDOpcje o;
    ReadOptions(o, pliki);
    IPtr<TQDCommandLineParams> params(new TQDCommandLineParams(QStringList{QStringLiteral("pressdeck")}));
    // a stand-in: only whether one was handed over decides the chain
    QByteArray secret = handedPassword ? QByteArray("*") : QByteArray();
    params->SetELPCredentials(handedUser, secret);
    TQDELPCredentialsSources sources;
    sources.Params = IPtr<IQDCommandLineParams>(params.get());
    sources.Options = o.ELPConnection();
    sources.ReadProcess = [] { return IPtr<IELPCredentialsReadProcess>(); };
    sources.Coder = [] { return IPtr<IQDPasswordCoder>(new TQDPasswordCoder); };
    sources.Store = [] {
        return IPtr<IELPCredentialsWithTime>(new TELPCredentialsWithTime(IPtr<IQDPasswordCoder>(new TQDPasswordCoder)));
    };
    Print(QDELPCredentialsChainText(QDELPCredentialsChain(sources).get()));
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
        } else if (command == QLatin1String("files")) {
            code = Files(args);
        } else if (command == QLatin1String("chain")) {
            code = Chain(args);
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
