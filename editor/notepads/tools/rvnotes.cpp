// rvnotes: the editor's notepad database for developers.
//   rvnotes init [--v1] <db>      a new database at schema version 5 (or 1)
//   rvnotes convert <db>          brings it to version 5 (a copy made first)
//   rvnotes store --kind <id> --name <n> <file> <db>
//                                 stores the file's bytes as a new entry
//   rvnotes list --kind <id> <db> the entries of a kind: id and name
//   rvnotes watch <db>            prints each entry another program changes
// The database runs embedded (no server). With `--params <DbParams.ini>`
// before the command, the definition "LP" is that file's section instead
// (a database on a server, as a workstation reaches it) and the commands
// other than init take no <db>.
#include "editor/notepads/udmDane.h"
#include "editor/notepads/uDaneOdswiezanie.h"
#include "editor/notepads/uRvDbConvert.h"
#include "editor/notepads/uRvDbScript.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "framework/HbADIntf.h"
#include "platform/db/FirebirdEmbedded.h"
#include "platform/rtl/IniFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

void Out(const QString& s)
{
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int Usage()
{
    std::fputs("usage: rvnotes init [--v1] <db> | convert <db> | store --kind <id> --name <name> <file> <db> | "
               "list --kind <id> <db> | watch <db>\n"
               "       rvnotes --params <DbParams.ini> convert | store --kind <id> --name <name> <file> | "
               "list --kind <id> | watch\n",
               stderr);
    return 2;
}

// The parameters file of --params, when given.
QString GParams;

void Define(const QString& db, bool remote)
{
    if (!GParams.isEmpty()) {
        TStringList list;
        TMemIniFile(GParams).ReadSectionValues(QStringLiteral("LP"), list);
        THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
        THbConnectionDefs::Instance().Add(QStringLiteral("LP"), list.ToStringList());
        return;
    }
    QStringList params = {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + QFileInfo(db).absoluteFilePath(),
                          QStringLiteral("CharacterSet=UTF8")};
    if (remote)
        params << QStringLiteral("Protocol=TCPIP");
    if (THbConnectionDefs::Instance().Exists(QStringLiteral("LP")))
        THbConnectionDefs::Instance().Modify(QStringLiteral("LP"), params);
    else
        THbConnectionDefs::Instance().Add(QStringLiteral("LP"), params);
}

int Init(const QString& db, bool v1)
{
    if (QFileInfo::exists(db)) {
        std::fprintf(stderr, "rvnotes: %s exists\n", qPrintable(db));
        return 1;
    }
    FirebirdEmbedded::CreateDatabase(db);
    TSqlConnection c;
    c.DriverName = QStringLiteral("FB");
    c.Database = QFileInfo(db).absoluteFilePath();
    c.UserName = FirebirdEmbedded::UserName();
    c.CharacterSet = QStringLiteral("UTF8");
    c.Open();
    RvDbRunScript(&c, QStringLiteral(RVNOTES_SCRIPT_DIR) + (v1 ? QStringLiteral("/rv-v1.sql") : QStringLiteral("/rv-v5.sql")));
    c.Close();
    Out(QStringLiteral("Wersja bazy danych: %1").arg(v1 ? 1 : 5));
    return 0;
}

int Convert(const QString& db)
{
    Define(db, false);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    IPtr<IDane> d(dane.get());
    const int before = d->GetVersion();
    if (before >= 5) {
        Out(QStringLiteral("Wersja bazy danych: %1").arg(before));
        return 0;
    }
    IPtr<TRvDbConvertProcessFactory> factory(new TRvDbConvertProcessFactory(d));
    factory->Produce(nullptr)->Execute();
    const QString copy = QStringLiteral("%1.%2.kopia");
    Out(QStringLiteral("Wersja bazy danych: %1").arg(d->GetVersion()));
    // the copy the conversion made: the newest numbered one
    QString made;
    for (int n = 1; QFileInfo::exists(copy.arg(db).arg(n)); ++n)
        made = copy.arg(db).arg(n);
    if (!made.isEmpty())
        Out(QStringLiteral("Kopia: %1").arg(made));
    return 0;
}

int Store(const QString& kind, const QString& name, const QString& file, const QString& db)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rvnotes: %s: %s\n", qPrintable(file), qPrintable(f.errorString()));
        return 1;
    }
    Define(db, false);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    std::unique_ptr<TDataSet> ds(dane->GetDataSetCopy(QStringLiteral("adqNotatniki")));
    ds->Append();
    ds->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(name);
    ds->FieldByName(QStringLiteral("n_dane"))->SetAsBytes(f.readAll());
    ds->FieldByName(QStringLiteral("n_doc_id"))->SetAsString(kind);
    ds->Post();
    const qint64 id = ds->FieldByName(QStringLiteral("n_id"))->AsLargeInt();
    dane->SaveToDataBase(ds.get());
    Out(QString::number(id));
    return 0;
}

int List(const QString& kind, const QString& db)
{
    Define(db, false);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    TRvTemplatesData list(dane.get(), kind, false);
    for (int i = 0; i < list.GetCount(); ++i)
        Out(QStringLiteral("%1\t%2").arg(list.GetId(i)).arg(list.GetName(i)));
    return 0;
}

int Watch(const QString& db, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // refresh between workstations is what a shared database gets
    Define(db, true);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    std::unique_ptr<TDataSet> ds(dane->GetDataSetCopy(QStringLiteral("adqNotatniki")));
    auto* refresh = dynamic_cast<TDataRefreshRemote*>(dane->Dane()->DataRefresh());
    if (!refresh)
        return 1;
    refresh->OnDataChanged = [](const QString& table, qint64 id, QChar operation) {
        Out(QStringLiteral("%1 %2 %3").arg(operation).arg(table).arg(id));
    };
    Out(QStringLiteral("Nasłuchiwanie: %1").arg(db));
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] { dane->Idle(); });
    idle.start(100);
    static QCoreApplication* gApp = &app;
    std::signal(SIGTERM, [](int) { gApp->quit(); });
    std::signal(SIGINT, [](int) { gApp->quit(); });
    const int rc = app.exec();
    ds.reset();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // the driver's note on statements without a row count (DDL) is noise here
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (msg.startsWith(QLatin1String("numRowsAffected:")))
            return;
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        if (type == QtFatalMsg)
            std::abort();
    });
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return Usage();
    if (args.size() >= 2 && args[0] == QLatin1String("--params")) {
        GParams = args[1];
        args = args.mid(2);
        if (args.isEmpty())
            return Usage();
        if (!QFileInfo(GParams).isFile()) {
            std::fprintf(stderr, "rvnotes: %s: no such file\n", qPrintable(GParams));
            return 1;
        }
    }
    const QString cmd = args.takeFirst();
    QString kind, name;
    bool v1 = false;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--v1"))
            v1 = true;
        else if (args[i] == QLatin1String("--kind") && i + 1 < args.size())
            kind = args[++i];
        else if (args[i] == QLatin1String("--name") && i + 1 < args.size())
            name = args[++i];
        else
            rest << args[i];
    }
    // with a parameters file the database is the one it names
    if (!GParams.isEmpty() && cmd != QLatin1String("init"))
        rest << GParams;
    try {
        if (cmd == QLatin1String("init") && rest.size() == 1)
            return Init(rest[0], v1);
        if (cmd == QLatin1String("convert") && rest.size() == 1)
            return Convert(rest[0]);
        if (cmd == QLatin1String("store") && rest.size() == 2 && !kind.isEmpty() && !name.isEmpty())
            return Store(kind, name, rest[0], rest[1]);
        if (cmd == QLatin1String("list") && rest.size() == 1 && !kind.isEmpty())
            return List(kind, rest[0]);
        if (cmd == QLatin1String("watch") && rest.size() == 1)
            return Watch(rest[0], argc, argv);
    } catch (const Exception& e) {
        std::fprintf(stderr, "rvnotes: %s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return Usage();
}
