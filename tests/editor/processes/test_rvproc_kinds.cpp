// The document-kinds catalogue and field-name maps that the build generates
// from the structure sources into the data folder's repository, seen through
// `rvproc kinds` (which loads every kind the way the editor does) and read
// back as plain XML.
#include <QDir>
#include <QFileInfo>
#include <QMultiHash>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Code stays at -1 until a process has finished, so a tool that never ran fails each comparison
// with a real exit code.
struct TRun {
    int Code = -1;
    QString Out, Err;
};

// A tool that cannot be started or runs longer than a minute gives the untouched default: -1 and
// no text.
TRun Rvproc(const QStringList& AArgs)
{
    QProcess p;
    p.start(QStringLiteral(RVPROC_EXE), AArgs);
    TRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

TEST(RvprocKinds, ListsEveryShippedKindWithItsFieldsFoundByItsCatalogueId)
{
    const TRun r = Rvproc({QStringLiteral("kinds")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    QHash<QString, QString> kindOfId;
    QSet<QString> kinds;
    // Each line has five columns split by tabs: the kind, its catalogue id, a number that must be
    // positive, one column not checked here, and one that must not be empty. The size is asserted
    // first because the columns are then read by position.
    for (const QString& line : r.Out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split(u'\t');
        ASSERT_EQ(c.size(), 5) << line.toStdString();
        EXPECT_GT(c[2].toInt(), 0) << line.toStdString();
        EXPECT_FALSE(c[4].isEmpty()) << line.toStdString();
        kinds.insert(c[0]);
        // An id that came twice would keep the kind of its later line, while the set of kinds
        // counts a repeated kind once.
        kindOfId.insert(c[1], c[0]);
    }
    // every built structure file is a kind of the catalogue, and no other
    QSet<QString> files;
    // Cutting four characters removes ".wsp", so "LP.wsp" stands for the kind "LP". Comparing sets
    // finds both a file without a kind and a kind without a file.
    for (QString f : QDir(QStringLiteral(CARV_STRUCT_DIR)).entryList({QStringLiteral("*.wsp")}, QDir::Files))
        files.insert(f.chopped(4));
    EXPECT_EQ(kinds, files);
    // each kind the DBF recognition yields reaches its kind
    const struct {
        const char* Id;
        const char* Kind;
    } dbf[] = {{"rjLp", "LP"},          {"rjZalacznik", "LP_ZAL"},        {"rjZal2002", "LP_ZAL2002"},
               {"rjZalaczKon", "LP_ZalUTI"}, {"rjCIM2006", "CIM2006"},  {"rjSMGS", "SMGS"},
               {"rjZalSMGS", "SMGS_ZAL"}, {"rjWykazCIM2k6", "WCIM_2006"}, {"rjR274", "R27"},
               {"rjR7", "R7"},            {"rjR16", "R16"},               {"rjR28", "R28"},
               {"rjDyspozycja", "Dyspozycja"}, {"rjZestDysp", "DyspozycjaZestaw"}, {"rjSAD", "SAD"},
               {"rjSADBis", "SADBis"},    {"rjCTLp", "CTL"},              {"rjCTZalLp", "CTL_ZAL"},
               {"rjCMR", "CMR"}};
    // An id missing from the catalogue gives an empty string here, which equals none of the
    // expected kinds.
    for (const auto& d : dbf)
        EXPECT_EQ(kindOfId.value(QString::fromLatin1(d.Id)), QString::fromLatin1(d.Kind)) << d.Id;
}

TEST(RvprocKinds, AFolderWithoutACatalogueIsAnError)
{
    // The first folder exists but is empty, the second does not exist at all. Both must end with
    // code 1, and the first must print no partial list.
    QTemporaryDir dir;
    const TRun r = Rvproc({QStringLiteral("kinds"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.startsWith(QStringLiteral("rvproc: "))) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    const TRun missing = Rvproc({QStringLiteral("kinds"), QStringLiteral("--data"), dir.filePath(QStringLiteral("none"))});
    EXPECT_EQ(missing.Code, 1);
}

TEST(RvprocKinds, EachKindHasAFieldNameMapOfItsGroups)
{
    // read as plain XML: the maps are files of class TRvPolaInfo, each item a
    // field name and the group it names
    const QDir dir(QStringLiteral(RVPROC_DATA_DIR "/Parametry"));
    int maps = 0;
    QMultiHash<QString, int> names;  // over all kinds: a name may serve several
    for (const QString& f : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&file);
        // These two carry state between elements: isMap tells whether the latest Object is a map,
        // and name holds the last Nazwa until its PoleId arrives. An item therefore has to give
        // its name before its group.
        bool isMap = false;
        QString name;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Each Object element sets the flag anew, so names inside an object of another class
            // are passed over.
            if (x.name() == u"Object")
                isMap = x.attributes().value(QLatin1String("ClassName")) == u"TRvPolaInfo";
            else if (isMap && x.name() == u"Nazwa")
                name = x.readElementText();
            else if (isMap && x.name() == u"PoleId")
                names.insert(name, x.readElementText().toInt());
        }
        // The reader also reports its end after a syntax error, so without this check a broken
        // file would pass as a short one.
        ASSERT_FALSE(x.hasError()) << f.toStdString();
        // A file adds at most one to the count, whatever the number of its items, which makes the
        // count comparable with the number of structure files.
        maps += isMap;
    }
    EXPECT_EQ(maps, QDir(QStringLiteral(CARV_STRUCT_DIR)).entryList({QStringLiteral("*.wsp")}, QDir::Files).size());
    // With two arguments contains asks for this very pair of name and group; with one, as in the
    // last check, it asks for the name in any group.
    EXPECT_TRUE(names.contains(QStringLiteral("NADAWCA____"), 1003));  // LP
    EXPECT_TRUE(names.contains(QStringLiteral("WAGON_LAD01"), 1322));  // SMGS 2015
    EXPECT_TRUE(names.contains(QStringLiteral("LINIE_PELNE"), 1349));  // old SMGS
    EXPECT_FALSE(names.contains(QStringLiteral("NADAWCA_02_")));       // one name per group
}

TEST(ShippedMacros, TheMacroListOffersExactlyTheDefinedMacros)
{
    // the definitions as the repository stores them (plain XML)
    const QDir dir(QStringLiteral(RVPROC_DATA_DIR "/Parametry"));
    QStringList defined;
    int objects = 0;
    for (const QString& f : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&file);
        bool isMacros = false;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The assignment is evaluated first and its truth value is then added, so objects
            // counts the THbMacroInfo objects over all files. Exactly one is expected below.
            if (x.name() == u"Object")
                objects += isMacros = x.attributes().value(QLatin1String("ClassName")) == u"THbMacroInfo";
            else if (isMacros && x.name() == u"MacroName")
                defined << x.readElementText();
            else if (isMacros && x.name() == u"MacroValueClassName") {
                // A new macro with another value class fails here, so the expectation has to be
                // widened together with the definitions.
                EXPECT_EQ(x.readElementText(), QStringLiteral("THbMacroValueCurrentDate"));
            }
        }
    }
    EXPECT_EQ(objects, 1);
    ASSERT_FALSE(defined.isEmpty());
    // the note file: title, two columns, widths, then name and description
    QFile list(QStringLiteral(RVPROC_DATA_DIR "/Maski/MAKRA.TXT"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QByteArray bytes = list.readAll();
    // The file has to start with the UTF-8 byte order mark; its three bytes are cut off before
    // decoding so that the title compares equal.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The last line also ends in CRLF, so the split leaves an empty part at the end. takeLast
    // checks it and removes it, which the reading in pairs below relies on.
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_GE(lines.size(), 6);
    // The heading takes six lines: the title, the column count 2, the captions "Makro" and "Opis",
    // and the widths 12 and 50.
    EXPECT_EQ(lines.mid(0, 6), QStringList({QStringLiteral("Makra"), QStringLiteral("2"), QStringLiteral("Makro"),
                                            QStringLiteral("Opis"), QStringLiteral("12"), QStringLiteral("50")}));
    QStringList offered;
    for (int i = 6; i < lines.size(); i += 2) {
        offered << lines[i];
        EXPECT_LE(lines[i].size(), 12);
        ASSERT_LT(i + 1, lines.size());
        EXPECT_FALSE(lines[i + 1].isEmpty());
    }
    // The order has to agree as well, so a macro must take the same place in the list as in the
    // definitions.
    EXPECT_EQ(offered, defined);
}

namespace {

// A data folder of its own: a copy of the built one's repository and
// structure files.
bool CopyRepository(const QString& ATo)
{
    // Only files lying directly in the two folders are copied. QFile::copy does not overwrite, so
    // ATo has to be a fresh folder; the first failure ends the copy with false.
    for (const char* sub : {"Parametry", "struktury"}) {
        const QDir from(QStringLiteral(RVPROC_DATA_DIR "/") + QLatin1String(sub));
        if (!QDir().mkpath(ATo + u'/' + QLatin1String(sub)))
            return false;
        for (const QString& f : from.entryList(QDir::Files))
            if (!QFile::copy(from.filePath(f), ATo + u'/' + QLatin1String(sub) + u'/' + f))
                return false;
    }
    return true;
}

// Creates the folders above the file and replaces its old content, so a test can write one tree
// file again and again.
bool WriteText(const QString& AFile, const QString& AText)
{
    QDir().mkpath(QFileInfo(AFile).path());
    QFile f(AFile);
    return f.open(QIODevice::WriteOnly) && f.write(AText.toUtf8()) >= 0;
}

// An LP tree summing group 1020 into the field at group AResult.
QString SumTree(const QString& AIterator, int AResult)
{
    // AIterator goes in as raw XML, the iterator's property elements, and an empty string leaves
    // the iterator at its defaults. It is filled in before AResult, so a "%2" within it would be
    // replaced too.
    return QStringLiteral(
               "<TRvDokEdycjaAuto type=\"TRvDokEdycjaAuto\"><DokumentId>LP</DokumentId>"
               "<Elementy type=\"TRvDokProcesyGrupaColl\"><Item type=\"TRvDokProcesyGrupaItem\"><Nazwa>Suma</Nazwa>"
               "<ProcesClassName>TRvDokSumatorInt</ProcesClassName><Proces type=\"TRvDokSumatorInt\">"
               "<Wartosci type=\"TRvDokProcesPoleIteracja\"><Id>1020</Id>"
               "<IteratorClassName>TRvDokIteratorGrupy</IteratorClassName>"
               "<Iterator type=\"TRvDokIteratorGrupy\">%1</Iterator></Wartosci>"
               "<Wynik type=\"TRvDokProcesPoleWynikLiczba\"><Id>%2</Id><Indeks>1</Indeks></Wynik>"
               "</Proces></Item></Elementy></TRvDokEdycjaAuto>")
        .arg(AIterator)
        .arg(AResult);
}

}  // namespace

TEST(RvprocTrees, EveryShippedTreeRunsOnAnEmptyDocumentForcedAndUnforced)
{
    const TRun r = Rvproc({QStringLiteral("check")});
    ASSERT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    // Asks for one known tree by its full path, since the loop below would also pass on an empty
    // list.
    EXPECT_TRUE(lines.contains(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\LP\\Edycja automatyczna\tok")))
        << r.Out.toStdString();
    for (const QString& l : lines)
        EXPECT_TRUE(l.endsWith(QStringLiteral("\tok"))) << l.toStdString();
}

TEST(RvprocTrees, StoreTakesTreesAtTheirPathsAndRefusesWhatNoPropertyReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(CopyRepository(dir.path()));
    const QString sources = dir.filePath(QStringLiteral("zrodla"));
    const QString tree = sources + QStringLiteral("/Aplikacja/Dokumenty/Ustawienia/LP/Edycja automatyczna.xml");
    // The place in the repository follows from the file's path below the sources:
    // Aplikacja/Dokumenty/Ustawienia/LP/Edycja automatyczna.xml becomes the LP tree. The same
    // arguments serve each store of this tree; only the file's content changes.
    const QStringList store = {QStringLiteral("store"), QStringLiteral("--data"), dir.path(), QStringLiteral("--sources"),
                               sources, tree};

    // a misspelt property is named, and the repository keeps its tree
    ASSERT_TRUE(WriteText(tree, SumTree(QStringLiteral("<PominNOstatnch>1</PominNOstatnch>"), 1020)));
    // The property lacks an "i". Refusing it matters because a silently dropped setting would let
    // the sum include its own result line.
    TRun bad = Rvproc(store);
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("PominNOstatnch"))) << bad.Err.toStdString();
    // a class the program does not know
    ASSERT_TRUE(WriteText(tree, QStringLiteral("<TNieMa type=\"TNieMa\"/>")));
    EXPECT_EQ(Rvproc(store).Code, 1);
    // a file outside the sources has no repository path
    const TRun outside = Rvproc({QStringLiteral("store"), QStringLiteral("--data"), dir.path(),
                                 QStringLiteral("--sources"), sources + QStringLiteral("/Aplikacja/Dokumenty"),
                                 dir.filePath(QStringLiteral("x.xml"))});
    EXPECT_EQ(outside.Code, 1);

    // a good tree lands at the path its file names and runs
    ASSERT_TRUE(WriteText(tree, SumTree(QStringLiteral("<PominNOstatnich>1</PominNOstatnich>"), 1020)));
    const TRun good = Rvproc(store);
    ASSERT_EQ(good.Code, 0) << good.Err.toStdString();
    const TRun check = Rvproc({QStringLiteral("check"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(check.Code, 0) << check.Out.toStdString() << check.Err.toStdString();
    EXPECT_TRUE(check.Out.contains(QStringLiteral("\\LP\\Edycja automatyczna\tok"))) << check.Out.toStdString();

    // a tree that fails on the kind's documents fails the check, naming it
    ASSERT_TRUE(WriteText(tree, SumTree(QString(), 9999)));
    ASSERT_EQ(Rvproc(store).Code, 0);
    const TRun failing = Rvproc({QStringLiteral("check"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(failing.Code, 1);
    // The tab after the path proves that the tree has its own result line; the next check makes
    // sure that this result is not "ok".
    EXPECT_TRUE(failing.Out.contains(QStringLiteral("\\LP\\Edycja automatyczna\t"))) << failing.Out.toStdString();
    EXPECT_FALSE(failing.Out.contains(QStringLiteral("\\LP\\Edycja automatyczna\tok"))) << failing.Out.toStdString();
}
