// The weighbridge readers for developers and the tests:
//   weigh-read --kind N --from YYYY-MM-DD --to YYYY-MM-DD <location>
// reads the weighings of the period from the scale of kind N (0 Pivotex,
// 2 Schenck Terra, ... as the program parameters list them) whose data
// location (folder or connection text) is <location>, through the editor's
// registry of readers, and prints each row text on a line (UTF-8).
// Exit code 0 when read, 1 on a read error (its message on stderr), 2 for
// a wrong command line.

#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "platform/di/Container.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

namespace {

// The one data location the command line names, for both scales.
class TToolFolders : public TInterfacedObject, public virtual IRvOpcjeSciezki {
    HB_CLASS(TToolFolders, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TToolFolders(const QString& ALocation) : FLocation(ALocation) {}
    QString FolderBazaDanych1() override { return FLocation; }
    QString FolderBazaDanych2() override { return FLocation; }
    QString FolderDokumenty() override { return QString(); }
    QString FolderEksporty() override { return QString(); }
    QString FolderWydruki() override { return QString(); }

private:
    QString FLocation;
};

int Usage()
{
    std::fputs("usage: weigh-read --kind N --from YYYY-MM-DD --to YYYY-MM-DD <location>\n", stderr);
    return 2;
}

bool ToDate(const QString& AText, TDateTime& ADate)
{
    const QDate d = QDate::fromString(AText, Qt::ISODate);
    return d.isValid() && TryEncodeDate(d.year(), d.month(), d.day(), ADate);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int kind = -1;
    TDateTime od, doo;
    bool haveOd = false, haveDo = false, kindOk = false;
    QString location;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--kind" || a == u"--from" || a == u"--to") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (a == u"--kind")
                kind = v.toInt(&kindOk);
            else if (a == u"--from")
                haveOd = ToDate(v, od);
            else
                haveDo = ToDate(v, doo);
        } else if (location.isEmpty() && !a.startsWith(u"--")) {
            location = a;
        } else {
            return Usage();
        }
    }
    if (!kindOk || kind < 0 || !haveOd || !haveDo || location.isEmpty())
        return Usage();

    RegisterRvWeightDataReaders();
    GlobalContainer().RegisterInstance<IRvOpcjeSciezki>(IPtr<IRvOpcjeSciezki>(new TToolFolders(location)));
    TSchenckCol rows;
    try {
        RvReadWeightData(&rows, IPtr<IRvWeightDataReadOptions>(new TRvWeightDataReadOptions(false, 0, doo, od)), kind);
    } catch (const Exception& e) {
        QString m = e.Message();
        m.remove(QChar(3));
        std::fprintf(stderr, "%s\n", m.toUtf8().constData());
        return 1;
    }
    for (int i = 0; i < rows.GetCount(); ++i)
        std::printf("%s\n", rows.Row(i)->Napis.toUtf8().constData());
    return 0;
}
