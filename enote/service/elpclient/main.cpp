// elpclient: a small command-line client of the carrier's web API for
// developers. Talks to any server address (the test fake included). The
// passwords are read from standard input, never from the command line.
#include "enote/service/HbELPPKPCargo.Api.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Factories.h"
#include "platform/di/Container.h"
#include <pugixml.hpp>
#include <sstream>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// This text is kept in step by hand with ParseArgs, Run and Correct: a new option or command needs
// its branch there and its line here.
const char* const Usage = R"(Usage: elpclient --server URL [options] COMMAND [arguments]

Talks to the carrier's B2B web API at URL (https://host[:port][/path]).
With --user the password is read from the first line of standard input
(without echo on a terminal); with --proxy-user the proxy password from the
next line. Passwords are never taken from the command line.

Options:
  --server URL             address of the carrier's API
  --user NAME              user name (a token is obtained before the command)
  --domain CLT|LOC         the user's domain (default CLT)
  --behalf-of CC,REGON,N   act on behalf of this party (CLT domain)
  --timeout MS             time without data moving before a transfer fails
                           (default 60000)
  --proxy HOST:PORT        HTTP proxy
  --proxy-user NAME        proxy user name
  --ca-file FILE           PEM file of authorities trusted besides the system's
  --help                   this text

Commands:
  version                              the server's version
  upload XML [ATTACHMENT...] [--id ID] send a note with its attachments
  status ID                            the note's status at the carrier
  pdf ID FILE [--print WP|W|WB|O|D]    write the note's PDF to FILE
  delete ID                            delete the note at the carrier
  dictionary CODE [FILE] [--from DATE] a dictionary's items as JSON
  changed [--from DATE]                codes of the dictionaries changed since DATE
  update CODE... --profile DIR         fetch the dictionaries whole into DIR/ELP/CODE.json,
                                       dated today (a refused one stays as it was)
  correct country|cim|smgs FILE        print the note's XML with its characters corrected
                                       for the carrier (needs no --server)

Exit status: 0 done (also with warnings), 1 refused by the carrier,
2 wrong command line, 3 connection or other failure.
)";

// Filled by ParseArgs and read by Run. An option is stored without regard to the command, so
// --print given with version is accepted and has no effect.
struct TOptions {
    QString Server, User, Domain = QStringLiteral("CLT"), BehalfOf, Proxy, ProxyUser, CAFile;
    uint32_t TimeOut = 60000;
    QStringList Words;  // the command and its arguments
    // An empty From stands for the dictionaries' base date (see ParseDate); an empty Profile is
    // refused by the update command alone.
    QString Id, Print = QStringLiteral("O"), From, Profile;
};

// Results and the carrier's messages go to standard output, wrong usage and local failures to
// standard error, so the two can be redirected apart.
void Out(const QString& text) { std::cout << text.toStdString() << std::endl; }
void Err(const QString& text) { std::cerr << text.toStdString() << std::endl; }

// One line of standard input, without echo when it is a terminal.
QString ReadSecretLine(const char* prompt)
{
    // With piped input there is no prompt and the terminal settings are not touched, so scripts
    // can feed the passwords line by line.
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        // The prompt goes to standard error, to keep it out of redirected results.
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        // The saved settings must go back before returning, or the user's shell would stay without
        // echo. The line end printed next replaces the Enter that was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << std::endl;
    }
    // getline removes only the \n, so a line ending in \r\n would otherwise leave \r as the last
    // character of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString secret = QString::fromUtf8(line.data(), qsizetype(line.size()));
    std::memset(line.data(), 0, line.size());
    return secret;
}

// Goes through the arguments once and stops at the first fault with its text in error; o may then
// be partly filled. Options and words may be mixed, and a repeated option keeps its last value.
bool ParseArgs(const QStringList& args, TOptions& o, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument as the option's value, whatever it looks like, and moves i past
        // it so that the loop does not read it again as a word or option.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("missing value of %1").arg(a);
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == QLatin1String("--server")) {
            if (!value(o.Server)) return false;
        } else if (a == QLatin1String("--user")) {
            if (!value(o.User)) return false;
        } else if (a == QLatin1String("--domain")) {
            if (!value(o.Domain)) return false;
        } else if (a == QLatin1String("--behalf-of")) {
            if (!value(o.BehalfOf)) return false;
        } else if (a == QLatin1String("--proxy")) {
            if (!value(o.Proxy)) return false;
        } else if (a == QLatin1String("--proxy-user")) {
            if (!value(o.ProxyUser)) return false;
        } else if (a == QLatin1String("--ca-file")) {
            if (!value(o.CAFile)) return false;
        } else if (a == QLatin1String("--id")) {
            if (!value(o.Id)) return false;
        } else if (a == QLatin1String("--print")) {
            if (!value(o.Print)) return false;
        } else if (a == QLatin1String("--from")) {
            if (!value(o.From)) return false;
        } else if (a == QLatin1String("--profile")) {
            if (!value(o.Profile)) return false;
        } else if (a == QLatin1String("--timeout")) {
            QString t;
            if (!value(t)) return false;
            bool ok = false;
            // The whole text must be an unsigned number: "500" passes, while "5s", "-1" and an
            // empty value are refused.
            o.TimeOut = t.toUInt(&ok);
            if (!ok) {
                error = QStringLiteral("--timeout wants milliseconds");
                return false;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            // Order is kept, since Run takes the first word as the command and the rest as its
            // arguments. A word with a single dash lands here too.
            o.Words << a;
        }
    }
    // These checks wait for the end of the loop because the options may come in any order, also
    // after the command.
    if (o.Server.isEmpty()) {
        error = QStringLiteral("--server is required");
        return false;
    }
    if (o.Words.isEmpty()) {
        error = QStringLiteral("no command");
        return false;
    }
    // Case is ignored here and again in Run, so "loc" is accepted and means LOC in both places.
    if (o.Domain.compare(QLatin1String("CLT"), Qt::CaseInsensitive) != 0 &&
        o.Domain.compare(QLatin1String("LOC"), Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("--domain is CLT or LOC");
        return false;
    }
    return true;
}

// Empty text gives the base date. The value -1 marks text that could not be read, so a date equal
// to -1 counts as a failure too.
bool ParseDate(const QString& text, TDateTime& date)
{
    if (text.isEmpty()) {
        date = ELPDictionaryBaseDate();
        return true;
    }
    date = ELPStrToDateDef(text, TDateTime(-1));
    return date.Value != -1;
}

// Prints the messages of the connection's last call and turns the status into the exit code, 1 for
// an error and 0 otherwise. It has to run before another call on the connection, whose result
// would take the place of this one.
int Report(const IPtr<IELPB2BConnection>& conn, TELPCallResultStatus status)
{
    const TELPCallResult r = conn->LastCallResult();
    for (const TELPInfoRec& w : r.warnings)
        Out(QStringLiteral("warning: %1").arg(QString::fromUtf8(w.message)));
    for (const TELPInfoRec& e : r.errors)
        Out(QStringLiteral("error: %1").arg(QString::fromUtf8(e.message)));
    // Indexed by the status, so the order must follow the values of TELPCallResultStatus.
    static const char* const names[] = {"ok", "ok with warnings", "error"};
    Out(QStringLiteral("result: %1").arg(QString::fromLatin1(names[status])));
    return status == crsError ? 1 : 0;
}

bool WriteFile(const QString& fileName, const QByteArray& data)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier file of that name as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        Err(QStringLiteral("cannot write %1: %2").arg(fileName, f.errorString()));
        return false;
    }
    return true;
}

// The items of one dictionary as a JSON array.
template <class T>
QByteArray ItemsJSON(const QList<T>& items)
{
    ELPJson::Json a = ELPJson::ToJson(items);
    // Indents by one space and leaves non-ASCII letters as UTF-8. Bytes that are not valid UTF-8
    // become the replacement character instead of making dump throw.
    return QByteArray::fromStdString(a.dump(1, ' ', false, ELPJson::Json::error_handler_t::replace));
}

// Returns the call's status, or -1 for a code found neither among the general dictionaries nor in
// the special list. The result is an int for the sake of that -1. On crsError json is still
// filled, and the caller must not use it.
int Dictionary(const IPtr<IELPB2BConnection>& conn, const QString& code, TDateTime from, QByteArray& json)
{
    IPtr<IELPB2BDictionaries> d = conn->Dictionaries();
    TELPCallResultStatus s = crsError;
    // Each branch passes an empty list of its own item type; call fills it and the JSON is made
    // here, where that type is still known. Both s and json are set through the captured
    // references.
    auto take = [&](auto list, auto call) {
        s = call(list);
        json = ItemsJSON(list);
    };
    // The index is cast to the enum, so its values must run from 0 to the count less one without
    // gaps.
    for (int i = 0; i < ELPDictionaryGeneralCount; ++i) {
        if (ELPDictionaryGeneralCode(TELPDictionaryGeneral(i)) == code.toUtf8()) {
            take(QList<TELPDictionaryGeneralItem>(),
                 [&](auto& l) { return d->DictionaryData(from, TELPDictionaryGeneral(i), l); });
            return s;
        }
    }
// Expands to a test that returns from Dictionary itself. T must be the item type that the method
// OP fills, or the call does not compile.
#define ELP_SPECIAL(CODE, T, OP)                                                                     \
    if (code == QLatin1String(CODE)) {                                                              \
        take(QList<T>(), [&](auto& l) { return d->OP(from, l); });                                   \
        return s;                                                                                    \
    }
    ELP_SPECIAL("24", TELPDictionaryUTILengthCodeItem, DictionaryDataUTILengthCodes)
    ELP_SPECIAL("100", TELPDictionaryRIDCommodityItem, DictionaryDataRIDCommodity)
    ELP_SPECIAL("101", TELPDictionarySidingItem, DictionaryDataSidings)
    ELP_SPECIAL("102", TELPDictionaryBorderPointItem, DictionaryDataBorderPoints)
    ELP_SPECIAL("103", TELPDictionaryAdditionalChargeItem, DictionaryDataAdditionalCharges)
    ELP_SPECIAL("104", TELPDictionaryTariffItem, DictionaryDataTariffs)
    ELP_SPECIAL("105", TELPDictionaryFrighterItem, DictionaryDataFrighters)
    ELP_SPECIAL("106", TELPDictionarySMGSBorderPointItem, DictionaryDataSMGSBorderPoints)
    ELP_SPECIAL("107", TELPDictionaryWagonOwnerItem, DictionaryDataWagonOwners)
    ELP_SPECIAL("108", TELPDictionaryWagonAdministrationItem, DictionaryDataWagonAdministrations)
    ELP_SPECIAL("109", TELPDictionarySMGSCommodityItem, DictionaryDataSMGSCommodities)
    ELP_SPECIAL("116", TELPDictionaryCIMSMGSBorderStationItem, DictionaryDataCIMSMGSBorderStations)
#undef ELP_SPECIAL
    return -1;
}

// Connects, checks the login, sets the represented party, then runs one command and returns the
// exit status. The passwords come by non-const reference so that they can be wiped here.
int Run(const TOptions& o, QString& password, QString& proxyPassword)
{
    QString proxyHost, proxyPort;
    if (!o.Proxy.isEmpty()) {
        // "proxy:8080" splits into "proxy" and "8080"; without a colon the whole text is the host
        // and the port stays empty. Searching from the end leaves earlier colons in the host part.
        const qsizetype colon = o.Proxy.lastIndexOf(u':');
        proxyHost = colon < 0 ? o.Proxy : o.Proxy.left(colon);
        proxyPort = colon < 0 ? QString() : o.Proxy.mid(colon + 1);
    }
    // Anything but LOC becomes CLT, which is enough because ParseArgs has refused other names.
    const TELPDomain domain =
        o.Domain.compare(QLatin1String("LOC"), Qt::CaseInsensitive) == 0 ? edLOC : edCLT;
    TELPB2BConnectionFactory factory(o.CAFile);
    IPtr<IELPB2BConnection> conn = factory.Produce(o.Server, o.User, password, domain, o.TimeOut, proxyHost,
                                                   proxyPort, o.ProxyUser, proxyPassword);
    // The factory is the last user of both passwords here, so they are wiped before any command
    // runs. If Produce throws, main does the wiping.
    ELPWipe(password);
    ELPWipe(proxyPassword);
    // With a user name given, an empty token means the login failed, and Report adds the messages
    // and yields 1. Without a user the command goes on with no token.
    if (!o.User.isEmpty() && conn->CurrentToken().isEmpty()) {
        Out(QStringLiteral("login refused"));
        return Report(conn, crsError);
    }
    if (!o.BehalfOf.isEmpty()) {
        const QStringList p = o.BehalfOf.split(u',');
        // value() gives an empty string for a missing part and toInt gives 0 for one that is no
        // number: "PL,123" passes "PL", "123" and 0.
        conn->SetBehalfOf(p.value(0), p.value(1), p.value(2).toInt());
    }

    const QString command = o.Words[0];
    const QStringList args = o.Words.mid(1);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    // The number of arguments is part of each match, so a known command with a wrong count falls
    // through to the message at the end.
    if (command == QLatin1String("version") && args.isEmpty()) {
        Out(QStringLiteral("version: %1").arg(QString::fromUtf8(conn->Version())));
        return 0;
    }
    if (command == QLatin1String("upload") && !args.isEmpty()) {
        QFile xmlFile(args[0]);
        if (!xmlFile.open(QIODevice::ReadOnly)) {
            Err(QStringLiteral("cannot read %1").arg(args[0]));
            return 3;
        }
        TMemoryStream xml(xmlFile.readAll());
        // Holds the --id text, or nothing, on the way in; the same variable is printed after the
        // call, hence no const.
        RawUTF8 id = o.Id.toUtf8();
        const TELPCallResultStatus s = shipment->Upload(id, xml, args.mid(1));
        if (s != crsError)
            Out(QStringLiteral("shipmentId: %1").arg(QString::fromUtf8(id)));
        return Report(conn, s);
    }
    if (command == QLatin1String("status") && args.size() == 1) {
        TELPShipmentStatus status;
        const TELPCallResultStatus s = shipment->Status(args[0].toUtf8(), status);
        if (s != crsError)
            Out(QString::fromUtf8(ELPRecordSaveJSON(status)));
        return Report(conn, s);
    }
    if (command == QLatin1String("pdf") && args.size() == 2) {
        // The position becomes the TELPPrintType value, so the order must follow that enum: "WB"
        // gives 2. Case matters, unlike in --domain.
        static const char* const kinds[] = {"WP", "W", "WB", "O", "D"};
        int kind = -1;
        for (int i = 0; i < 5; ++i)
            if (o.Print == QLatin1String(kinds[i]))
                kind = i;
        // Checked before the request, so a wrong print type costs no call to the carrier.
        if (kind < 0) {
            Err(QStringLiteral("--print is one of WP, W, WB, O, D"));
            return 2;
        }
        RawUTF8 pdf;
        const TELPCallResultStatus s = shipment->PDF(args[0].toUtf8(), pdf, TELPPrintType(kind));
        // A refused call leaves an existing file alone. When the write fails, 3 is returned at
        // once and the call's warnings are not printed.
        if (s != crsError) {
            if (!WriteFile(args[1], pdf))
                return 3;
            Out(QStringLiteral("written: %1 (%2 bytes)").arg(args[1]).arg(pdf.size()));
        }
        return Report(conn, s);
    }
    if (command == QLatin1String("delete") && args.size() == 1)
        return Report(conn, shipment->Delete(args[0].toUtf8()));
    if (command == QLatin1String("dictionary") && (args.size() == 1 || args.size() == 2)) {
        TDateTime from;
        if (!ParseDate(o.From, from)) {
            Err(QStringLiteral("--from wants a date yyyy-mm-dd"));
            return 2;
        }
        QByteArray json;
        const int s = Dictionary(conn, args[0], from, json);
        // The unknown code has to be caught before the comparison with crsError, and before the
        // cast to a status below, where -1 has no meaning.
        if (s < 0) {
            Err(QStringLiteral("unknown dictionary %1").arg(args[0]));
            return 2;
        }
        if (s != crsError) {
            if (args.size() == 2) {
                if (!WriteFile(args[1], json))
                    return 3;
                Out(QStringLiteral("written: %1").arg(args[1]));
            } else {
                // Report prints its result line to the same stream after the array, so only the
                // form with FILE yields JSON and nothing else.
                Out(QString::fromUtf8(json));
            }
        }
        return Report(conn, TELPCallResultStatus(s));
    }
    if (command == QLatin1String("changed") && args.isEmpty()) {
        TDateTime from;
        if (!ParseDate(o.From, from)) {
            Err(QStringLiteral("--from wants a date yyyy-mm-dd"));
            return 2;
        }
        QStringList codes;
        const TELPCallResultStatus s = conn->Dictionaries()->DictionariesChanged(from, codes);
        if (s != crsError)
            Out(QStringLiteral("codes: %1").arg(codes.join(u' ')));
        return Report(conn, s);
    }
    if (command == QLatin1String("update") && !args.isEmpty()) {
        if (o.Profile.isEmpty()) {
            Err(QStringLiteral("update wants --profile DIR"));
            return 2;
        }
        // One store serves all the codes of the command.
        IPtr<IELPDictionariesDataUpdate> store(
            new THbELPDictionariesFolderData(o.Profile, IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs)));
        TELPDictionaryUpdateProcesses processes(store);
        IPtr<IELPB2BDictionaries> d = conn->Dictionaries();
        // Keeps the worst outcome while the loop goes on: a refused code (1) and an unknown one
        // (2) end in 2, whatever their order. An exception does end the loop, and main turns it
        // into 3.
        int result = 0;
        for (const QString& code : args) {
            IPtr<IELPDictionaryUpdateProcess> process;
            if (!processes.TryGetProcess(code.toUtf8(), process)) {
                Out(QStringLiteral("%1: no such dictionary").arg(code));
                result = qMax(result, 2);
                continue;
            }
            // Starts from the base date because whole dictionaries are wanted; --from plays no
            // part here. Date() supplies today's date for the stored copy.
            const TELPCallResultStatus s = process->Execute(d, ELPDictionaryBaseDate(), Date());
            static const char* const names[] = {"ok", "ok with warnings", "refused"};
            Out(QStringLiteral("%1: %2").arg(code, QString::fromLatin1(names[s])));
            // Read from the dictionaries object straight after Execute, before the next code's
            // call brings a new result.
            const TELPCallResult r = d->LastCallResult();
            for (const TELPInfoRec& w : r.warnings)
                Out(QStringLiteral("  warning: %1").arg(QString::fromUtf8(w.message)));
            for (const TELPInfoRec& e : r.errors)
                Out(QStringLiteral("  error: %1").arg(QString::fromUtf8(e.message)));
            if (s == crsError)
                result = qMax(result, 1);
        }
        return result;
    }
    Err(QStringLiteral("unknown command or wrong arguments: %1 (see --help)").arg(o.Words.join(u' ')));
    return 2;
}

// The note's XML with its text corrected by the program's corrector of the kind.
int Correct(const QStringList& args)
{
    // Maps the word on the command line to the name under which the corrector is resolved. The
    // service names are held by reference, so they must outlive this static table.
    static const struct {
        const char* kind;
        const QString& service;
    } kinds[] = {{"country", SELPDocumentCorrectorCountry},
                 {"cim", SELPDocumentCorrectorCIM},
                 {"smgs", SELPDocumentCorrectorSMGS}};
    const QString* service = nullptr;
    for (const auto& k : kinds)
        if (args.value(0) == QLatin1String(k.kind))
            service = &k.service;
    // value(0) is empty when there are no arguments and matches no kind, so a bare "correct" ends
    // here too.
    if (!service || args.size() != 2) {
        Err(QStringLiteral("correct wants country, cim or smgs and a file (see --help)"));
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        Err(QStringLiteral("cannot read %1").arg(args[1]));
        return 3;
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    // By default pugixml drops the declaration, comments, processing instructions and text made
    // only of white space. The added flags keep them, so they reach the output, and the encoding
    // check below needs the declaration.
    const unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                           pugi::parse_ws_pcdata;
    // The bytes are read as UTF-8 whatever the declaration says, which is why another declared
    // encoding is refused further down.
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags,
                                                          pugi::encoding_utf8);
    if (!parsed) {
        Err(QStringLiteral("%1: not XML (%2 at byte %3)")
                .arg(args[1], QString::fromUtf8(parsed.description()))
                .arg(qlonglong(parsed.offset)));
        return 3;
    }
    const QString encoding =
        QString::fromUtf8(doc.child("xml").attribute("encoding").value()).trimmed();
    // The type test makes sure that a real declaration was found and not an element named xml. A
    // note with no declaration or no encoding in it passes, as XML then defaults to UTF-8.
    if (doc.first_child().type() == pugi::node_declaration && !encoding.isEmpty() &&
        encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        Err(QStringLiteral("%1: only UTF-8 notes are corrected (this one is %2)").arg(args[1], encoding));
        return 3;
    }
    // The correctors must be prepared before the container is asked for one by name.
    TELPPKPCargoFactoriesPreparator::PrepareCorrectors();
    GlobalContainer().Resolve<IHbXMLDocumentProcess>(*service)->Execute(doc);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. format_no_declaration stops pugixml from
    // adding a declaration of its own; one parsed from the note is a node and is still written.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::cout << out.str() << std::flush;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Looked for among all the arguments before anything else, so help works without --server and
    // wins over any command.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::cout << Usage;
        return 0;
    }
    TOptions o;
    QString error;
    // Handled ahead of ParseArgs, which would insist on --server. It is recognised only as the
    // first argument, and what follows is taken as kind and file, not as options.
    if (!args.isEmpty() && args[0] == QLatin1String("correct")) {
        try {
            return Correct(args.mid(1));
        } catch (const Exception& e) {
            Err(QStringLiteral("elpclient: %1").arg(e.Message()));
            return 3;
        }
    }
    if (!ParseArgs(args, o, error)) {
        Err(QStringLiteral("elpclient: %1 (see --help)").arg(error));
        return 2;
    }
    // Read only once the command line has passed, the user's password first. With --proxy-user
    // alone, the first input line is the proxy password.
    QString password, proxyPassword;
    if (!o.User.isEmpty())
        password = ReadSecretLine("Password: ");
    if (!o.ProxyUser.isEmpty())
        proxyPassword = ReadSecretLine("Proxy password: ");
    try {
        return Run(o, password, proxyPassword);
    } catch (const Exception& e) {
        // Needed for an exception thrown before Run reached its own wiping, such as a failed
        // connection.
        ELPWipe(password);
        ELPWipe(proxyPassword);
        Err(QStringLiteral("elpclient: %1").arg(e.Message()));
        return 3;
    }
}
