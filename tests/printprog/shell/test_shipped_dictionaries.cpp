// The dictionaries the print program ships (data/dictionaries, built into
// MetaDane): what the loaders, the import and the settings dialog rely on.

#include "LoaderFixtures.h"
#include "ToolRun.h"

#include "documents/contract/udmSlowniki.h"
#include "documents/import/uPlikiObsluga.h"
#include "printprog/shell/uDataSetCreator.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Registers the loading services once, before the first test runs, since the tests below resolve
// them from the global container.
class ShippedEnv : public ::testing::Environment {
public:
    void SetUp() override { RegisterLoadingForTests(); }
};
// Initialising this constant adds the environment before main runs the tests. GoogleTest owns the
// object and deletes it, so it must not be freed here.
const auto* const env = ::testing::AddGlobalTestEnvironment(new ShippedEnv);

// Reads from a clone, so moving the cursor does not disturb the shared dictionary. Values in a row
// follow the order of the requested fields, which is why callers index them by position; an empty
// dictionary gives an empty list.
QList<QStringList> Rows(const QString& dictionary, const QStringList& fields)
{
    std::unique_ptr<TMemTable> t = dmSlowniki().GetClone(dictionary);
    QList<QStringList> rows;
    for (t->First(); !t->Eof(); t->Next()) {
        QStringList r;
        for (const QString& f : fields)
            r << t->FieldByName(f)->AsString();
        rows << r;
    }
    return rows;
}

// Repeated values collapse into one, so a size taken from the result counts distinct values.
QSet<QString> Column(const QString& dictionary, const QString& field)
{
    QSet<QString> r;
    for (const QStringList& row : Rows(dictionary, {field}))
        r << row.first();
    return r;
}

TEST(ShippedDictionaries, EveryKindHasANameAClassAndAContainerShape)
{
    const QSet<QString> kinds = Column(QStringLiteral("DokumentyTypy"), QStringLiteral("Typ"));
    // the kinds of the old settings' copies, the R7 pair, the attachments, the carrier's
    for (const char* k : {"ltLp", "LtLpZalacz", "ltLpAdd2002", "ltLpAddUTI", "ltCIM", "ltCIMAdd", "ltCIM2006",
                          "ltCIM2006Add", "ltSMGS", "ltSMGSAdd", "ltR27", "ltR28", "ltR16", "ltR16Exp", "ltCTLLp",
                          "ltCTLZal", "ltR7", "ltR7KPH", "ltDokumZalacz", "ltELPCountry", "ltELPCIM", "ltELPSMGS",
                          "ltELPCountryArrival", "ltELPCIMArrival", "ltELPSMGSArrival"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(k))) << k;

    const QList<QStringList> classes =
        Rows(QStringLiteral("DokumentyKlasy"), {QStringLiteral("Typ"), QStringLiteral("NazwaKlasy")});
    QSet<QString> withClass;
    for (const QStringList& r : classes) {
        withClass << r[0];
        EXPECT_TRUE(kinds.contains(r[0])) << r[0].toStdString();
        // the class names a data-set container shape and, here, a registered module
        EXPECT_TRUE(GlobalContainer().HasServiceId(r[1])) << r[1].toStdString();
        EXPECT_NE(FindClass(r[1]), nullptr) << r[1].toStdString();
    }
    // The loop shows that each class row names a known kind; equality adds the other direction,
    // that no kind lacks a class.
    EXPECT_EQ(withClass, kinds);
    IPtr<IQDDokumentyInfo> info = ServiceLocator::GetService<IQDDokumentyInfo>();
    for (const QString& k : kinds)
        EXPECT_FALSE(info->Nazwa(k).isEmpty()) << k.toStdString();
}

TEST(ShippedDictionaries, EveryWorkbookIdMapsToAKnownKindAndARegisteredFilter)
{
    const QSet<QString> kinds = Column(QStringLiteral("DokumentyTypy"), QStringLiteral("Typ"));
    const QList<QStringList> rows = Rows(QStringLiteral("ShtTypyPlikow"), {QStringLiteral("IdDokumentu"),
                                                                           QStringLiteral("TypDokumentu"),
                                                                           QStringLiteral("FiltrNazwaKlasy")});
    QSet<QString> ids;
    for (const QStringList& r : rows) {
        // Upper case on both sides lets the ids be compared with form file names whatever their
        // spelling.
        ids << r[0].toUpper();
        EXPECT_TRUE(kinds.contains(r[1])) << r[0].toStdString();
        // e-document workbooks name a document reader, carrier notes no filter
        if (r[2].isEmpty() || r[2] == QLatin1String("ELP_DOCUMENT_DESERIALIZATION_READER"))
            continue;
        // The filter is looked up by its class name as the service id, and an unregistered name
        // raises.
        EXPECT_NO_THROW(ServiceLocator::GetService<IDocumentImportFilter>(r[2])) << r[2].toStdString();
    }
    // every form whose sheets the system writes
    const QStringList forms = QDir(QStringLiteral(CARV_SOURCE_DIR "/data/struktury")).entryList({QStringLiteral("*.wsp.txt")});
    // Without this, a wrong source path would give no forms and the loop below would pass unseen.
    ASSERT_FALSE(forms.isEmpty());
    // the ČD Cargo note prints from the editor on its pre-printed form only,
    // and the CIM 2000 note is read by the editor from older editors' DBF
    // files only: the print program has no kind for either
    const QSet<QString> tylkoEdytor{QStringLiteral("NLCDC"), QStringLiteral("CIM2000")};
    // Taken by value because remove changes the string: a file lp.wsp.txt becomes the id LP.
    for (QString f : forms) {
        const QString id = f.remove(QStringLiteral(".wsp.txt")).toUpper();
        // Exactly one of the two must hold. A form missing from the dictionary fails unless it is
        // listed as editor-only, and an editor-only form fails as soon as the dictionary gains its
        // id.
        EXPECT_NE(ids.contains(id), tylkoEdytor.contains(id)) << f.toStdString();
    }
}

TEST(ShippedDictionaries, EveryFieldTheMappingFillsIsDefinedForItsDataSet)
{
    const QList<QStringList> rows = Rows(
        QStringLiteral("FiltryPowiazaniaPol"), {QStringLiteral("Dokument"), QStringLiteral("Zbior"),
                                                QStringLiteral("PoleRaportu"), QStringLiteral("PolaNumOd"),
                                                QStringLiteral("PolaNumIlosc")});
    ASSERT_FALSE(rows.isEmpty());
    TDataSetCreator creator;
    int checked = 0;
    for (const QStringList& r : rows) {
        // A fresh table for each row, so a field defined for an earlier data set cannot hide one
        // missing here.
        TMemTable t;
        creator.CreateFieldsDef(&t, r[0], r[1]);
        // a flat record takes numbered report fields from a pattern; a table's column is the name itself
        QStringList targets;
        // An empty or unreadable count becomes 0, which leads to a single target below.
        const int count = r[4].toInt();
        // Numbering begins at 1 when no start is given.
        const int first = r[3].isEmpty() ? 1 : r[3].toInt();
        // In a detail table repeated values go to rows, so the column name is used without
        // numbering.
        const bool table = r[1].startsWith(QLatin1String("Detail"));
        // Expands only if there is more than one field and the number really changes the name.
        // With a start of 2 and a count of 3, the pattern is formatted with 2, 3 and 4; a name
        // without a place for a number is checked once as it stands.
        if (!table && count > 1 && FormatFieldName(r[2], first) != r[2])
            for (int i = 0; i < count; ++i)
                targets << FormatFieldName(r[2], first + i);
        else
            targets << r[2];
        for (const QString& target : targets) {
            // IndexOf is negative for an undefined field. A plain expectation lets the loop go on
            // and name each missing field.
            EXPECT_GE(t.FieldDefs().IndexOf(target), 0) << r[0].toStdString() << "/" << r[1].toStdString() << ": "
                                                        << target.toStdString();
            ++checked;
        }
    }
    // A lower bound on the work done, so a shortened dictionary or patterns that stopped expanding
    // do not pass quietly.
    EXPECT_GT(checked, 200);
    // the master-detail tables carry their link keys
    TMemTable detail;
    creator.CreateFieldsDef(&detail, QStringLiteral("ltR7"), QStringLiteral("Detail"));
    EXPECT_GE(detail.FieldDefs().IndexOf(QStringLiteral("MasterId")), 0);
    EXPECT_GE(detail.FieldDefs().IndexOf(QStringLiteral("Lp")), 0);
}

TEST(ShippedDictionaries, EveryKindsStructureOpensInItsModulesContainer)
{
    TDataSetCreator creator;
    for (const QStringList& r : Rows(QStringLiteral("DokumentyKlasy"), {QStringLiteral("Typ"), QStringLiteral("NazwaKlasy")})) {
        // The class name from the dictionary doubles as the service id of the container to fill.
        IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(r[1]);
        // Only exceptions are checked, and a failing kind does not keep the rest from being tried.
        EXPECT_NO_THROW(creator.PrepareDataSetContainer(data, r[0])) << r[0].toStdString();
    }
}

TEST(ShippedDictionaries, TheSettingsDialogsListsHoldTheOptionsValues)
{
    // Compared as whole sets, so a missing format and an unexpected one both fail.
    EXPECT_EQ(Column(QStringLiteral("EksportFormaty"), QStringLiteral("Id")),
              (QSet<QString>{"fePDF", "feHTML", "feXLS", "feRTF", "feODT", "feODS", "feXML", "feCSV", "feBMP", "feJPG",
                             "feTIF", "feGIF", "fePNG"}));
    for (const QStringList& r : Rows(QStringLiteral("EksportFormaty"), {QStringLiteral("Raport")}))
        EXPECT_EQ(r.first(), QStringLiteral("FR"));
    QSet<QString> first, second;
    for (const QStringList& r : Rows(QStringLiteral("KodowanieJezyki"), {QStringLiteral("Id"), QStringLiteral("Poziom")})) {
        // The level decides which choice lists a language enters: level 1 only the first, level 2
        // both, level 0 neither.
        if (r[1].toInt() > 0)
            first << r[0];
        if (r[1].toInt() > 1)
            second << r[0];
    }
    // the options' defaults are among the choices
    EXPECT_TRUE(first.contains(QStringLiteral("lgCirilic")));
    EXPECT_TRUE(second.contains(QStringLiteral("lgCzech")));
    // Counts distinct ids, as Column drops repeats.
    EXPECT_EQ(Column(QStringLiteral("KodowanieJezyki"), QStringLiteral("Id")).size(), 19);
    // Compared as text, the form in which Column returns values.
    EXPECT_TRUE(Column(QStringLiteral("EksportBMPRozdz"), QStringLiteral("Wartosc")).contains(QStringLiteral("300")));
}

// ---------------------------------------------------------------- qdload

TEST(QdLoad, TheLpWorkbookGivesItsFilledDocumentAndTheAttachmentDocument)
{
    const TToolResult r = RunTool(QStringLiteral(QDLOAD_PATH), {QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht")});
    // Stops here on failure, because the lines are indexed further down.
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // The last line break would otherwise add an empty fifth piece.
    const QStringList lines = r.output.split(u'\n', Qt::SkipEmptyParts);
    // Each of the two documents gives a heading line and one line for its data set.
    ASSERT_EQ(lines.size(), 4) << r.output.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ltLp\tList\tmaster"));
    // Start and end are checked apart, leaving the number of fields open while the row count is
    // fixed at 2.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  Dane\tfields "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\trows 2"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("ltDokumZalacz\tDokumenty załączone\tlinked"));
    // The attachment document is listed with its fields defined even though it has no rows.
    EXPECT_EQ(lines[3], QStringLiteral("  Dane\tfields 6\trows 0"));
}

TEST(QdLoad, AnR7WagonListEndsWithTheBrakeTestCard)
{
    // Runs once without options and once with --edit; the output must be the same both times.
    for (const QStringList& extra : {QStringList(), QStringList{QStringLiteral("--edit")}}) {
        const TToolResult r = RunTool(QStringLiteral(QDLOAD_PATH),
                                      QStringList{QStringLiteral(CARV_FIXTURES_DIR "/printprog/shell/r7-wykaz.sht")} + extra);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        // The linked card reports the same field and row counts as the wagon list it follows.
        EXPECT_EQ(r.output, QStringLiteral("ltR7\tWykaz wagonów R7\tmaster\n"
                                           "  Master\tfields 9\trows 1\n"
                                           "  Detail\tfields 10\trows 40\n"
                                           "ltR7KPH\tKarta próby hamulca\tlinked\n"
                                           "  Master\tfields 9\trows 1\n"
                                           "  Detail\tfields 10\trows 40\n"));
    }
}

TEST(QdLoad, FilesItCannotLoadFailWithTheSystemsMessage)
{
    QTemporaryDir dir;
    // Returns the path of the new file. The QFile closes when the lambda ends, so the bytes are on
    // disk before the tool reads them.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // The cases are a file that is no workbook, a workbook whose id is unknown, and a path that
    // was never written.
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {write("tekst.txt", "zwykły tekst"), QStringLiteral("Nie można rozpoznać typu dla pliku: ")},
        {write("obcy.sht", "<Skoroszyt Id=\"XYZ\"><Dokumenty/></Skoroszyt>"), QStringLiteral("Nie rozpoznano typu pliku: XYZ")},
        {dir.filePath(QStringLiteral("brak.sht")), QStringLiteral("brak.sht")},
    };
    for (const auto& c : cases) {
        const TToolResult r = RunTool(QStringLiteral(QDLOAD_PATH), {c.file});
        // Exit code 1 means a file could not be loaded; a call without any file gives 2, as
        // checked after the loop.
        EXPECT_EQ(r.exitCode, 1) << c.file.toStdString();
        // Searches within the output, because the message is only part of what is printed.
        EXPECT_TRUE(r.output.contains(c.message)) << r.output.toStdString();
    }
    EXPECT_EQ(RunTool(QStringLiteral(QDLOAD_PATH), {}).exitCode, 2);
}

} // namespace
