// The developer tool on the LP automatic edit kept as a repository export
// (tests/fixtures/editor/processes/lp-autoedit.xml). The export holds the
// tree built below (a test reads it back and compares);
// CARV_UPDATE_FIXTURES=1 writes it anew.
#include "RvProcessTestEnv.h"
#include "framework/HbXMLSerializerOXml.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The path serves twice: as the place the export is saved from and as the --tree argument of the
// runs. Its last element, "Edycja automatyczna", is the name the import recreates under another
// parent.
const QString kTree = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\LP\\Edycja automatyczna");

QString Fixture(const char* AName)
{
    return QStringLiteral(CARV_FIXTURES_DIR) + QLatin1Char('/') + QLatin1String(AName);
}

QString LpSht()
{
    return Fixture("documents/workbook/lp.sht");
}

// The sender's masses of the first lines summed into the last line of
// their group; the wagon numbers of twelve digits counted into the number
// of wagons.
void BuildLpTree(TRvDokEdycjaAuto& ATree)
{
    ATree.SetDokumentId(QStringLiteral("LP"));
    TRvDokProcesyGrupaItem* masa = ATree.Elementy()->Add();
    masa->SetNazwa(QStringLiteral("Masa nadawcy - suma"));
    // The class name has to be set before Proces() is used: it decides which object the item
    // holds, and the static_cast below takes that class for granted without a check. The iterators
    // further down follow the same order.
    masa->SetProcesClassName(QStringLiteral("TRvDokSumatorInt"));
    auto* s = static_cast<TRvDokSumatorInt*>(masa->Proces());
    // The active fields decide which edits start this process. Editing 1020 does, while editing
    // 1018 leaves it alone unless the run is forced.
    s->PolaAktywne()->Add()->SetId(1020);
    s->Wartosci()->SetId(1020);
    s->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    // The result lies in the same group as the values, so the last line has to be left out.
    // Otherwise the old total would be added to the new one at each recomputation.
    static_cast<TRvDokIteratorGrupy*>(s->Wartosci()->Iterator())->SetPominNOstatnich(1);
    s->Wynik()->SetId(1020);
    s->Wynik()->SetCzyscPole(true);
    TRvDokProcesyGrupaItem* wagony = ATree.Elementy()->Add();
    wagony->SetNazwa(QStringLiteral("Liczba wagonów"));
    wagony->SetProcesClassName(QStringLiteral("TRvDokSumatorMinIloscCyfr"));
    auto* n = static_cast<TRvDokSumatorMinIloscCyfr*>(wagony->Proces());
    n->SetIloscCyfr(12);
    n->PolaAktywne()->Add()->SetId(1014);
    n->Wartosci()->SetId(1014);
    // No line is skipped here: the count goes to group 1002, outside the group being read, so it
    // cannot count itself.
    n->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    n->Wynik()->SetId(1002);
    n->Wynik()->SetIndeks(1);
    n->Wynik()->SetCzyscPole(true);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TRun {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the tool to its end and collects both output streams. A crash gives -1, which differs from
// the exit codes 0, 1 and 2 the tests expect.
TRun Rvproc(const QStringList& AArgs)
{
    QProcess p;
    p.start(QStringLiteral(RVPROC_EXE), AArgs);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Gives one entry for each dumped field, written as "group:index=value", such as "1020:1=56000".
// EXPECT is used because ASSERT cannot return from a function that has a result.
QStringList DumpLines(const QString& AFile)
{
    TRun r = Rvproc({QStringLiteral("dump"), AFile});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    return r.Out.split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(RvprocFixture, ExportHoldsTheTreeBuiltHere)
{
    const QString fixture = Fixture("editor/processes/lp-autoedit.xml");
    TRvDokEdycjaAuto built;
    BuildLpTree(built);
    // The update does not end the test: the newly written export goes through the same reading and
    // comparison as a kept one.
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        // Only objects in the repository can be exported, so the tree is placed at kTree first,
        // and stored has to live until the save is done.
        TRvRepoPath stored(kTree, &built);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lp-autoedit.xml"));
        TRvModelEnvironment::Repo()->ObjectTreeSaveToFile(file, kTree);
        // the object is kept as Base64 in the export: a comment shows it
        QByteArray made = ReadAll(file);
        const QByteArray shown = THbXMLSerializerCore::ObjectSerializeToString(&built, QString(),
                                                                              THbXMLSerializerCore::SerializerIndent)
                                     .toUtf8();
        // XML allows no "--" inside a comment, so the inserted text relies on the serialized tree
        // having none.
        made.insert(made.indexOf("<ObjRepoTree"), "<!-- the tree held below:\n" + shown + "\n-->\n");
        QFile out(fixture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made);
    }
    // Loading under LPX keeps the import apart from anything at the LP path. The parent path has
    // to exist before the load.
    const QString path = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\LPX");
    TRvModelEnvironment::Repo()->PreparePath(path);
    TRvModelEnvironment::Repo()->ObjectTreeLoadFromFile(fixture, path, {});
    auto* back = dynamic_cast<TRvDokEdycjaAuto*>(
        TRvModelEnvironment::Repo()->FindObject(path + QStringLiteral("\\Edycja automatyczna")));
    ASSERT_NE(back, nullptr);
    // The trees are compared as serialized text, which covers the nested processes, fields and
    // iterators at once.
    EXPECT_EQ(THbXMLSerializerCore::ObjectSerializeToString(back), THbXMLSerializerCore::ObjectSerializeToString(&built))
        << "run with CARV_UPDATE_FIXTURES=1 to write the export anew";
    // The repository is shared between tests, so the branch is removed. The pointer back comes
    // from it and must not be used after this.
    TRvModelEnvironment::Repo()->DeleteElement(path);
}

TEST(Rvproc, RunRecomputesTheMassSum)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    // Field 1020:1 stands for the edited field. It is active for the mass sum only, so the wagon
    // count must not run.
    TRun r = Rvproc({QStringLiteral("run"), QStringLiteral("--repo"), Fixture("editor/processes/lp-autoedit.xml"),
                     QStringLiteral("--tree"), kTree, QStringLiteral("--in"), LpSht(), QStringLiteral("--field"),
                     QStringLiteral("1020:1"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.trimmed(), QStringLiteral("changed"));
    const QStringList before = DumpLines(LpSht());
    const QStringList after = DumpLines(out);
    EXPECT_TRUE(before.contains(QStringLiteral("1020:1=56000")));
    EXPECT_FALSE(before.contains(QStringLiteral("1020:4= 112150")));
    EXPECT_TRUE(after.contains(QStringLiteral("1020:4= 112150")));
    // the written workbook and the export are well-formed for another reader
    for (const QString& file : {out, Fixture("editor/processes/lp-autoedit.xml")}) {
        QProcess lint;
        // Needs xmllint on the search path; if it cannot be started, the wait returns false and
        // the test stops.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << file.toStdString() << lint.readAllStandardError().toStdString();
    }
    // only the sum changed: the wagon count was not asked for
    QStringList rest = after;
    // Taking away the one new line has to give the old dump exactly, so the input had no entry at
    // all for 1020:4.
    rest.removeAll(QStringLiteral("1020:4= 112150"));
    EXPECT_EQ(rest, before);
}

TEST(Rvproc, UnforcedRunOutsideTheActiveGroupsKeepsTheFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    // Group 1018 is active for neither process. That is no error: the exit code is 0 and the
    // output file is still written.
    TRun r = Rvproc({QStringLiteral("run"), QStringLiteral("--repo"), Fixture("editor/processes/lp-autoedit.xml"),
                     QStringLiteral("--tree"), kTree, QStringLiteral("--in"), LpSht(), QStringLiteral("--field"),
                     QStringLiteral("1018:1"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.trimmed(), QStringLiteral("unchanged"));
    // Comparing bytes is stricter than comparing dumps: an unchanged workbook must not differ even
    // in how it is written.
    EXPECT_EQ(ReadAll(out), ReadAll(LpSht()));
    // forced, both modifiers recompute
    TRun f = Rvproc({QStringLiteral("run"), QStringLiteral("--repo"), Fixture("editor/processes/lp-autoedit.xml"),
                     QStringLiteral("--tree"), kTree, QStringLiteral("--in"), LpSht(), QStringLiteral("--field"),
                     QStringLiteral("1018:1"), QStringLiteral("--force"), QStringLiteral("--out"), out});
    ASSERT_EQ(f.Code, 0) << f.Err.toStdString();
    const QStringList after = DumpLines(out);
    EXPECT_TRUE(after.contains(QStringLiteral("1020:4= 112150")));
    EXPECT_TRUE(after.contains(QStringLiteral("1002:1= 2")));
}

TEST(Rvproc, ErrorsAreReported)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.sht"));
    TRun noTree = Rvproc({QStringLiteral("run"), QStringLiteral("--repo"), Fixture("editor/processes/lp-autoedit.xml"),
                          QStringLiteral("--tree"), QStringLiteral("\\Aplikacja\\Brak"), QStringLiteral("--in"), LpSht(),
                          QStringLiteral("--field"), QStringLiteral("1020:1"), QStringLiteral("--out"), out});
    // Exit code 1 means the work failed, and 2 that a command lacks its file argument, as with the
    // bare dump and csv calls. A --field without an index, "1020", counts as the former.
    EXPECT_EQ(noTree.Code, 1);
    EXPECT_TRUE(noTree.Err.contains(QStringLiteral("no automatic-edit process"))) << noTree.Err.toStdString();
    // A failed run must leave no output file behind that could be taken for a result.
    EXPECT_FALSE(QFile::exists(out));
    TRun badField = Rvproc({QStringLiteral("run"), QStringLiteral("--repo"), Fixture("editor/processes/lp-autoedit.xml"),
                            QStringLiteral("--tree"), kTree, QStringLiteral("--in"), LpSht(), QStringLiteral("--field"),
                            QStringLiteral("1020"), QStringLiteral("--out"), out});
    EXPECT_EQ(badField.Code, 1);
    EXPECT_EQ(Rvproc({QStringLiteral("dump")}).Code, 2);
    TRun notSht = Rvproc({QStringLiteral("dump"), Fixture("editor/processes/lp-autoedit.xml")});
    EXPECT_EQ(notSht.Code, 1);
    EXPECT_TRUE(notSht.Err.contains(QStringLiteral("not a workbook file"))) << notSht.Err.toStdString();
}

TEST(Rvproc, CsvShowsTheRecordsAsTheParserSplitsThem)
{
    const QString rows = Fixture("editor/model/rows.csv");
    TRun r = Rvproc({QStringLiteral("csv"), QStringLiteral("--sep"), QStringLiteral(";"), rows});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // Record 1 keeps "b;c" as one field although it holds the separator, and record 2 keeps the
    // quotes in its second field. The first row supplies the names and is not counted.
    EXPECT_EQ(r.Out, QStringLiteral("RecordCount 2\n"
                                    "fields: [Kol1] [Kol2] [Kol3]\n"
                                    "1: [a] [b;c] [d]\n"
                                    "2: [1] [\"x\"y] [z]\n"));
    // With --no-header the first row becomes record 1, so the count rises from 2 to 3.
    TRun plain = Rvproc({QStringLiteral("csv"), QStringLiteral("--no-header"), rows});
    EXPECT_TRUE(plain.Out.startsWith(QStringLiteral("RecordCount 3\n1: [Kol1] [Kol2] [Kol3]\n"))) << plain.Out.toStdString();
    TRun missing = Rvproc({QStringLiteral("csv"), QStringLiteral("/nonexistent/rows.csv")});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("/nonexistent/rows.csv"))) << missing.Err.toStdString();
    EXPECT_EQ(Rvproc({QStringLiteral("csv")}).Code, 2);
}
