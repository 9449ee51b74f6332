// The global macros: names found in any case, in the set's order, values
// never searched again; the account's full name read once from the local
// user database; qdmacros prints a text as documents show it.

#include "ToolRun.h"

#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DateTime.h"
#include "documents/services/uCommonMacros.h"
#include "documents/services/uCommonMacrosUser.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A macro value set by the test; counts how often it was asked for.
class TFixedValue : public THbAbstractMacroValueGenerator {
    HB_CLASS(TFixedValue, THbAbstractMacroValueGenerator)
public:
    QString PrepareValue() override
    {
        ++Asked;
        return Value;
    }
    // Static because the macro set is given the class and not an object: the test has no instance
    // through which to set the value or read the count.
    static inline QString Value;
    static inline int Asked = 0;
};

// Adds the items in list order, which is the set's order. The result is a plain pointer: a caller
// passes it to TGlobalMacros or must own it itself.
THbMacroInfo* MacrosOf(const QList<QPair<QString, TClass>>& AMacros)
{
    auto* info = new THbMacroInfo;
    for (const auto& [name, cls] : AMacros) {
        THbMacroInfoItem* item = info->Macros()->Add();
        item->SetMacroName(name);
        item->SetMacroValueClass(cls);
    }
    return info;
}

TEST(GlobalMacros, NamesInAnyCaseAreReplacedAndValuesAreNeverSearchedAgain)
{
    const QString today = DateToStr(Date());
    // The case with the value "%DATE_SYS% %FIXED%" depends on the set's order. %FIXED% comes
    // first, so replacing one macro after another over the growing result would turn the inserted
    // %DATE_SYS% into today's date. The expected text keeps both names as they stand.
    const struct {
        const char* value;  // of "%FIXED%", the first macro of the set
        const char* text;
        QString expected;
    } cases[] = {
        {"Jan", "bez makr", QStringLiteral("bez makr")},
        {"Jan", "", QString()},
        {"Jan", "%fixed% i %FIXED%: %Fixed%", QStringLiteral("Jan i Jan: Jan")},
        {"Jan", "%DATE_SYS%|%date_sys%", today + u'|' + today},
        {"Jan", "%FIXED%%DATE_SYS%", QStringLiteral("Jan") + today},
        // a value holding macro names comes out as it stands, its own name included
        {"%DATE_SYS% %FIXED%", "<%FIXED%>", QStringLiteral("<%DATE_SYS% %FIXED%>")},
        {"", "Wystawił: %FIXED%.", QStringLiteral("Wystawił: .")},
        // half a name is text
        {"Jan", "%FIXED %DATE_SYS", QStringLiteral("%FIXED %DATE_SYS")},
    };
    for (const auto& c : cases) {
        TFixedValue::Value = QString::fromUtf8(c.value);
        // A new object for each case, since the set is read once and nothing from the previous
        // case's value may carry over.
        IPtr<IGlobalMacros> macros(new TGlobalMacros(MacrosOf(
            {{QStringLiteral("%FIXED%"), TFixedValue::StaticClass()},
             {GlobalMacroDateSys, THbMacroValueCurrentDate::StaticClass()}})));
        EXPECT_EQ(macros->Evaluate(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(GlobalMacros, AValueIsAskedForOnlyWhenItsNameOccursAndTheSetIsReadOnce)
{
    TFixedValue::Asked = 0;
    // The pointer is kept after the set is handed over, so that the test can add a macro behind
    // the evaluator's back further down.
    auto* info = MacrosOf({{QStringLiteral("%FIXED%"), TFixedValue::StaticClass()}});
    IPtr<IGlobalMacros> macros(new TGlobalMacros(info));
    EXPECT_EQ(macros->Evaluate(QStringLiteral("nic")), QStringLiteral("nic"));
    EXPECT_EQ(TFixedValue::Asked, 0);
    macros->Evaluate(QStringLiteral("%FIXED% %FIXED%"));
    // Two occurrences in one text cost a single request, and the text without macros before it
    // cost none.
    EXPECT_EQ(TFixedValue::Asked, 1);
    // the macros in force are those of the first evaluation
    info->Macros()->Add()->SetMacroName(QStringLiteral("%LATER%"));
    EXPECT_EQ(macros->Evaluate(QStringLiteral("%LATER%")), QStringLiteral("%LATER%"));
}

TEST(GlobalMacros, TheProgramsSetIsTheDateThenTheUsersFullName)
{
    // This set is never handed to a TGlobalMacros, so the test has to free it.
    std::unique_ptr<THbMacroInfo> info(CreateGlobalMacroInfo());
    ASSERT_EQ(info->Macros()->Count(), 2);
    EXPECT_EQ(info->Macros()->GetItems(0)->MacroName(), QStringLiteral("%DATE_SYS%"));
    EXPECT_EQ(info->Macros()->GetItems(0)->MacroValueClass(), THbMacroValueCurrentDate::StaticClass());
    EXPECT_EQ(info->Macros()->GetItems(1)->MacroName(), QStringLiteral("%USER_NAME_FULL%"));
    EXPECT_EQ(info->Macros()->GetItems(1)->MacroValueClass(), TRvWindowsFullUserNameValueGenerator::StaticClass());

    // Registration must come before the lookup. Both lookups must then return the same object, so
    // the set is shared throughout the program.
    RegisterGlobalMacros();
    IPtr<IGlobalMacros> one = ServiceLocator::GetService<IGlobalMacros>();
    EXPECT_EQ(one, ServiceLocator::GetService<IGlobalMacros>());
    EXPECT_EQ(one->Evaluate(QStringLiteral("%date_sys%")), DateToStr(Date()));
    // Empties the shared container so that the registration does not reach tests that run later in
    // the same process.
    GlobalContainer().Clear();
}

// ---------------------------------------------------------------- the user's full name

TEST(FullUserName, TheFirstCommentFieldOfTheAccount)
{
    QTemporaryDir dir;
    const QString passwd = dir.filePath(QStringLiteral("passwd"));
    QFile f(passwd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Besides plain entries the file holds lines the reader must pass over or survive: a comment,
    // a line with no colons, and an entry that ends after its id. Ids 1001 and 1002 differ in that
    // the first has an empty comment field, while the second has only its first part empty:
    // ",Biuro" must give an empty name, not "Biuro".
    f.write("root:x:0:0:root:/root:/bin/bash\n"
            "# a comment line\n"
            "broken line without fields\n"
            "jan:x:1000:1000:Jan Kowalski,Pok. 12,,:/home/jan:/bin/bash\n"
            "anna:x:1001:1001::/home/anna:/bin/sh\n"
            "ewa:x:1002:1002:,Biuro:/home/ewa:/bin/sh\n"
            "zofia:x:1003:1003:Zofia Żółć:/home/zofia:/bin/sh\n"
            "jan2:x:1000:1000:Drugi Wpis:/home/jan2:/bin/sh\n"
            "short:x:1004\n");
    // Closing writes out the buffered text before FullNameOf opens the file by its path.
    f.close();
    const struct {
        uint32_t uid;
        QString expected;
    } cases[] = {
        {1000, QStringLiteral("Jan Kowalski")},  // the first entry of the id counts
        {1001, QString()},
        {1002, QString()},
        {1003, QStringLiteral("Zofia Żółć")},
        {1004, QString()},
        {4242, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRvWindowsFullUserNameValueGenerator::FullNameOf(passwd, c.uid), c.expected) << c.uid;
    // A database that cannot be found gives an empty name and no exception.
    EXPECT_EQ(TRvWindowsFullUserNameValueGenerator::FullNameOf(dir.filePath(QStringLiteral("brak")), 1000), QString());
}

// Replaces only the reading step, so PrepareValue's own keeping of the result is what gets tested,
// without a user database.
class TCountingFullName : public TRvWindowsFullUserNameValueGenerator {
public:
    int Reads = 0;
    QString Name;
    bool Fail = false;

protected:
    QString ReadFullName() override
    {
        ++Reads;
        if (Fail)
            throw Exception(QStringLiteral("no database"));
        return Name;
    }
};

TEST(FullUserName, ReadOnceAndKeptAlsoWhenEmptyOrFailed)
{
    for (const bool fail : {false, true}) {
        TCountingFullName g;
        g.Fail = fail;
        EXPECT_EQ(g.PrepareValue(), QString());
        // From here a second read would succeed and return another name. An empty answer with
        // Reads still at 1 shows that the first outcome was kept, even when it was an exception,
        // which PrepareValue does not let out.
        g.Name = QStringLiteral("Później");
        g.Fail = false;
        EXPECT_EQ(g.PrepareValue(), QString());
        EXPECT_EQ(g.Reads, 1);
    }
}

// ---------------------------------------------------------------- qdmacros

// The full name as the system's own tools see it.
QString GetentFullName()
{
    QProcess p;
    // the local database only, as the program reads it
    p.start(QStringLiteral("getent"), {QStringLiteral("-s"), QStringLiteral("files"), QStringLiteral("passwd"), QString::number(getuid())});
    p.waitForFinished();
    // The comment is the fifth field, index 4: "jan:x:1000:1000:Jan Kowalski,Pok.
    // 12,,:/home/jan:/bin/bash" gives "Jan Kowalski". If getent prints nothing, the split leaves
    // one empty field and the name is empty.
    const QStringList fields = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u':');
    return fields.size() > 4 ? fields.at(4).section(u',', 0, 0).trimmed() : QString();
}

TEST(QdMacros, PrintsTheTextWithTheAccountsFullNameAndTodaysDate)
{
    const TToolResult r =
        RunTool(QStringLiteral(QDMACROS_PATH), {QStringLiteral("Wystawił: %user_name_full%, %DATE_SYS%")});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // Both values go into one arg call, which fills the places in a single pass, so a "%2" inside
    // the name would stay as text.
    EXPECT_EQ(r.output, QStringLiteral("Wystawił: %1, %2\n").arg(GetentFullName(), DateToStr(Date())));
    // Without a text to print the tool must end with exit code 2.
    EXPECT_EQ(RunTool(QStringLiteral(QDMACROS_PATH), {}).exitCode, 2);
}

} // namespace
