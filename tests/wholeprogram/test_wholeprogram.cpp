// Every library linked whole into one program (a second definition of any
// name fails the link before this runs), every folder's registrations run in
// the programs' order, and no class name or interface id taken twice.

#include "Registrations.h"

#include "platform/rtti/Interfaces.h"
#include "platform/rtti/Rtti.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(WholeProgram, RegistrationsOfEveryFolderRunWithoutClashes)
{
    const auto& rows = FolderRegistrations();
    ASSERT_FALSE(rows.empty());
    bool framework = false;
    for (const TFolderRegistration& r : rows) {
        framework = framework || QByteArray(r.Folder) == "framework";
        SCOPED_TRACE(std::string(r.Folder) + ": " + r.Name);
        try {
            r.Run();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.ClassName() << ": " << e.Message().toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_TRUE(framework) << "the framework's registrations were not found";
    EXPECT_EQ(TClassRegistry::Instance().NameClashes().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(InterfaceTable::IdClashes().join(QLatin1Char('\n')).toStdString(), "");
}

// The two checks above see a clash when there is one.
namespace probe_a {
class TWholeProgramProbe : public TObject {
    HB_CLASS(TWholeProgramProbe, TObject)
};
struct IWholeProgramProbe : virtual IInterface {
    HB_INTERFACE(IWholeProgramProbe, "{6A0C1E7B-9C41-4D2E-8F3A-1B2C3D4E5F60}")
};
}  // namespace probe_a
namespace probe_b {
class TWholeProgramProbe : public TObject {
    HB_CLASS(TWholeProgramProbe, TObject)
};
struct IOtherProbe : virtual IInterface {
    HB_INTERFACE(IOtherProbe, "{6A0C1E7B-9C41-4D2E-8F3A-1B2C3D4E5F60}")
};
}  // namespace probe_b

TEST(WholeProgram, ClashesAreSeen)
{
    RegisterClass(probe_a::TWholeProgramProbe::StaticClass());
    RegisterClass(probe_a::TWholeProgramProbe::StaticClass());  // the same class again is fine
    EXPECT_TRUE(TClassRegistry::Instance().NameClashes().isEmpty());
    RegisterClass(probe_b::TWholeProgramProbe::StaticClass());
    EXPECT_EQ(TClassRegistry::Instance().NameClashes().size(), 1);

    InterfaceTable::Ensure<probe_a::IWholeProgramProbe>();
    EXPECT_TRUE(InterfaceTable::IdClashes().isEmpty());
    InterfaceTable::Ensure<probe_b::IOtherProbe>();
    ASSERT_EQ(InterfaceTable::IdClashes().size(), 1);
    EXPECT_TRUE(InterfaceTable::IdClashes().first().contains(QLatin1String("IWholeProgramProbe / IOtherProbe")));
}

// --- classes defined in the global namespace by two source files ---
//
// The linker only sees names with a strong definition. A class whose members
// are all inline, its vtable and type information are merged silently, so two
// libraries that define one global class name would mix two classes. This
// reads the libraries' sources: every class, struct, union, enum and declared
// exception defined at global scope (outside every namespace, anonymous ones
// included) must be defined by one file only.

// Comments, literals and preprocessor lines removed; identifiers and single
// punctuation characters left.
QStringList Tokens(const QString& text)
{
    QStringList tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == QLatin1Char('#')) {  // to the end of the line, continuations included
            while (i < n && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char('R') && i + 2 < n && text[i + 1] == QLatin1Char('"')) {  // raw string
            qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            if (open > 0) {
                QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
                qsizetype end = text.indexOf(close, open);
                i = end < 0 ? n : end + close.size();
                tokens << QStringLiteral("\"\"");
                continue;
            }
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++i;
            while (i < n && text[i] != c) {
                if (text[i] == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            ++i;
            tokens << QStringLiteral("\"\"");
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            qsizetype start = i;
            while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')))
                ++i;
            tokens << text.mid(start, i - start);
            continue;
        }
        tokens << QString(c);
        ++i;
    }
    return tokens;
}

bool IsIdentifier(const QString& t)
{
    return !t.isEmpty() && (t[0].isLetter() || t[0] == QLatin1Char('_'));
}

// The global class names a file defines.
QStringList GlobalTypeNames(const QString& text)
{
    static const QSet<QString> kinds = {QStringLiteral("class"), QStringLiteral("struct"), QStringLiteral("union"),
                                        QStringLiteral("enum")};
    const QStringList t = Tokens(text);
    QStringList names;
    // What each open brace belongs to: true for a scope that keeps the global
    // namespace (extern "C"), false for anything else.
    std::vector<bool> scopes;
    auto atGlobal = [&] { return std::all_of(scopes.begin(), scopes.end(), [](bool g) { return g; }); };
    qsizetype stmt = 0;  // first token of the current statement
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& tok = t[i];
        if (tok == QLatin1String(";")) {
            stmt = i + 1;
        } else if (tok == QLatin1String("}")) {
            if (!scopes.empty())
                scopes.pop_back();
            stmt = i + 1;
        } else if (tok == QLatin1String("{")) {
            bool global = atGlobal();
            bool keepsGlobal = i >= 2 && t[i - 2] == QLatin1String("extern") && t[i - 1] == QLatin1String("\"\"");
            if (global && !keepsGlobal) {
                qsizetype k = stmt;
                if (k < i && t[k] == QLatin1String("template") && k + 1 < i && t[k + 1] == QLatin1String("<")) {
                    int depth = 0;
                    for (++k; k < i; ++k) {
                        if (t[k] == QLatin1String("<"))
                            ++depth;
                        else if (t[k] == QLatin1String(">") && --depth == 0)
                            break;
                    }
                    ++k;
                }
                if (k < i && kinds.contains(t[k])) {
                    ++k;
                    if (k < i && (t[k] == QLatin1String("class") || t[k] == QLatin1String("struct")))
                        ++k;
                    // a definition: the name, then ':', 'final' or the brace (not a
                    // specialisation, nor a nested class defined out of its class)
                    bool qualified = k + 2 < i && t[k + 1] == QLatin1String(":") && t[k + 2] == QLatin1String(":");
                    if (k < i && IsIdentifier(t[k]) && !qualified
                        && (k + 1 == i || t[k + 1] == QLatin1String(":") || t[k + 1] == QLatin1String("final")))
                        names << t[k];
                }
            }
            scopes.push_back(global && keepsGlobal);
            stmt = i + 1;
        } else if (tok == QLatin1String("HB_DECLARE_EXCEPTION") && atGlobal() && i + 2 < t.size()
                   && t[i + 1] == QLatin1String("(")) {
            names << t[i + 2];
        }
    }
    return names;
}

TEST(WholeProgram, NoGlobalClassDefinedByTwoFiles)
{
    const QString root = QStringLiteral(CARV_SOURCE_DIR);
    const QStringList folders = QString::fromUtf8(CARV_LIBRARY_DIRS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_FALSE(folders.isEmpty());
    QMap<QString, QStringList> definedIn;  // name -> files
    for (const QString& folder : folders) {
        // only the folder's own files: a sub-folder is a library of its own
        QDir dir(root + QLatin1Char('/') + folder);
        const QStringList files = dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (const QString& name : GlobalTypeNames(text)) {
                QString where = folder + QLatin1Char('/') + file;
                if (!definedIn[name].contains(where))
                    definedIn[name] << where;
            }
        }
    }
    EXPECT_GT(definedIn.size(), 100);  // the reader found the libraries' classes
    for (auto it = definedIn.cbegin(); it != definedIn.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " is defined in "
                                        << it.value().join(QStringLiteral(", ")).toStdString();
}

TEST(WholeProgram, SourceReaderFindsGlobalDefinitionsOnly)
{
    const QString text = QStringLiteral(R"(
#define X(a) struct Hidden##a {};
// class InComment {};
/* struct InBlock {}; */
class TFwd;
class TGlobal : public Base {};
template <class T, class U> struct TTemplate final { struct TNested {}; };
template <> struct TTemplate<int, int> {};
struct TGlobal::TNestedOutside : TBase {};
enum class TKind : int { a, b };
enum TPlain { c };
struct TFoo* MakeFoo() { return nullptr; }
extern "C" { struct TInC { int x; }; }
HB_DECLARE_EXCEPTION(EGlobalError, Exception)
namespace { struct TAnon {}; }
namespace tv { class TInNs {}; HB_DECLARE_EXCEPTION(ENsError, Exception) }
const char* s = "class TInString {};";
)");
    EXPECT_EQ(GlobalTypeNames(text).join(QLatin1Char(' ')).toStdString(),
              "TGlobal TTemplate TKind TPlain TInC EGlobalError");
}

// --- every registration function on some program's start-up path ---
//
// The function definitions of the sources (free functions and members
// defined outside their class, as "X::Y"), each with the names its body
// refers to; from the programs' own files every definition such a name
// reaches is followed. A library's registration function (a `void
// Register…()` or `void Register…(TContainer&…)` declared in one of its
// headers) that none reaches is one no program calls: what it registers is
// missing from every program.

using TReferences = QHash<QString, QSet<QString>>;

// The names a stretch of tokens refers to: identifiers, and "X::Y" for a
// qualified one.
void AddReferences(const QStringList& t, qsizetype from, qsizetype to, QSet<QString>& out)
{
    for (qsizetype i = from; i < to; ++i) {
        if (!IsIdentifier(t[i]))
            continue;
        out.insert(t[i]);
        if (i >= 3 && t[i - 1] == QLatin1String(":") && t[i - 2] == QLatin1String(":") && IsIdentifier(t[i - 3]))
            out.insert(t[i - 3] + QLatin1String("::") + t[i]);
    }
}

// The functions a file defines at namespace scope, with what their bodies
// refer to.
void AddDefinitions(const QStringList& t, TReferences& defs)
{
    std::vector<bool> scopes;  // per open brace: a namespace (true) or not
    auto atNamespace = [&] { return std::all_of(scopes.begin(), scopes.end(), [](bool ns) { return ns; }); };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& tok = t[i];
        if (tok == QLatin1String("{")) {
            const bool ns = (i >= 1 && t[i - 1] == QLatin1String("namespace"))
                            || (i >= 2 && t[i - 2] == QLatin1String("namespace"))
                            || (i >= 2 && t[i - 2] == QLatin1String("extern"));
            scopes.push_back(ns);
            continue;
        }
        if (tok == QLatin1String("}")) {
            if (!scopes.empty())
                scopes.pop_back();
            continue;
        }
        if (!atNamespace() || !IsIdentifier(tok) || i + 1 >= t.size() || t[i + 1] != QLatin1String("("))
            continue;
        QString name = tok;
        if (i >= 3 && t[i - 1] == QLatin1String(":") && t[i - 2] == QLatin1String(":") && IsIdentifier(t[i - 3]))
            name = t[i - 3] + QLatin1String("::") + tok;
        // the parameter list, then qualifiers or a constructor's initialisers
        qsizetype k = i + 1;
        for (int depth = 0; k < t.size(); ++k) {
            if (t[k] == QLatin1String("("))
                ++depth;
            else if (t[k] == QLatin1String(")") && --depth == 0)
                break;
        }
        ++k;
        while (k < t.size() && (t[k] == QLatin1String("const") || t[k] == QLatin1String("override")
                                || t[k] == QLatin1String("noexcept") || t[k] == QLatin1String("final")))
            ++k;
        if (k < t.size() && t[k] == QLatin1String(":") && !(k + 1 < t.size() && t[k + 1] == QLatin1String(":")))
            while (k < t.size() && t[k] != QLatin1String("{") && t[k] != QLatin1String(";"))
                ++k;
        if (k >= t.size() || t[k] != QLatin1String("{"))
            continue;
        const qsizetype body = k;
        for (int depth = 0; k < t.size(); ++k) {
            if (t[k] == QLatin1String("{"))
                ++depth;
            else if (t[k] == QLatin1String("}") && --depth == 0)
                break;
        }
        AddReferences(t, body, k, defs[name]);
        i = k;
    }
}

// Every definition reached from the root names.
QSet<QString> Reached(const TReferences& defs, const QSet<QString>& roots)
{
    QSet<QString> seen;
    QStringList todo(roots.begin(), roots.end());
    while (!todo.isEmpty()) {
        const QString name = todo.takeLast();
        auto it = defs.constFind(name);
        if (it == defs.constEnd() || seen.contains(name))
            continue;
        seen.insert(name);
        for (const QString& n : it.value())
            if (!seen.contains(n))
                todo << n;
    }
    return seen;
}

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The registration functions no program calls yet, each with the reason.
// Any other one not reached fails the test, and so does an entry here that
// a program now reaches.
const QMap<QString, QString>& NotYetCalled()
{
    static const QMap<QString, QString> list = {
        {QStringLiteral("RegisterHbDbGridEhProcessesTypes"),
         QStringLiteral("the editor model's grid processes (editor/model/widgets): no program links the folder yet")},
    };
    return list;
}

// The libraries' definitions and registration functions, and the programs'
// own files (by path relative to the source root) as text.
struct TStartUp {
    TReferences Definitions;
    QMap<QString, QString> Registrations;  // name -> header
    QMap<QString, QString> Roots;          // file -> text

    static const TStartUp& Sources()
    {
        static const TStartUp s = [] {
            TStartUp r;
            const QString root = QStringLiteral(CARV_SOURCE_DIR);
            // a registration takes nothing or the container; helpers that
            // register what they are given, and templates, are not
            static const QRegularExpression declaration(
                QStringLiteral(R"((^template[^\n]*\n)?^void\s+(Register\w*)\s*\(\s*(?:\)|TContainer\s*&))"),
                QRegularExpression::MultilineOption);
            for (const QString& folder :
                 QString::fromUtf8(CARV_LIBRARY_DIRS).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                QDir dir(root + QLatin1Char('/') + folder);
                for (const QString& file :
                     dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
                    const QString text = ReadText(dir.filePath(file));
                    AddDefinitions(Tokens(text), r.Definitions);
                    if (file.endsWith(QLatin1String(".h")))
                        for (auto m = declaration.globalMatch(text); m.hasNext();)
                            if (const QRegularExpressionMatch d = m.next(); d.captured(1).isEmpty())
                                r.Registrations.insert(d.captured(2), folder + QLatin1Char('/') + file);
                }
            }
            for (const char* program : {"programs/rv", "programs/pressdeck", "programs/rvstart"}) {
                QDir dir(root + QLatin1Char('/') + QLatin1String(program));
                for (const QString& file : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files))
                    r.Roots.insert(QLatin1String(program) + QLatin1Char('/') + file, ReadText(dir.filePath(file)));
            }
            // what the programs' own headers define, the roots' shared part
            for (const char* folder : {"programs", "programs/rv", "programs/pressdeck", "programs/rvstart"}) {
                QDir dir(root + QLatin1Char('/') + QLatin1String(folder));
                for (const QString& file : dir.entryList({QStringLiteral("*.h")}, QDir::Files))
                    AddDefinitions(Tokens(ReadText(dir.filePath(file))), r.Definitions);
            }
            return r;
        }();
        return s;
    }

    // What the roots, as given, reach.
    QSet<QString> Reach(const QMap<QString, QString>& roots) const
    {
        QSet<QString> names;
        for (const QString& text : roots) {
            const QStringList t = Tokens(text);
            AddReferences(t, 0, t.size(), names);
        }
        return Reached(Definitions, names);
    }
};

TEST(WholeProgram, EveryRegistrationFunctionIsCalledOnSomeProgramsStartUp)
{
    const TStartUp& s = TStartUp::Sources();
    ASSERT_GT(s.Registrations.size(), 100);
    // each program's main source, and pressdeck's list of its registrations
    for (const char* file : {"programs/rv/rv.cpp", "programs/pressdeck/pressdeck.cpp",
                             "programs/pressdeck/uQdFactories.cpp", "programs/rvstart/main.cpp"})
        ASSERT_TRUE(s.Roots.contains(QLatin1String(file))) << file;
    const QSet<QString> reached = s.Reach(s.Roots);
    // a function of a namespace may be defined by its qualified name
    QSet<QString> names;
    for (const QString& r : reached)
        names.insert(r.mid(r.lastIndexOf(QLatin1Char(':')) + 1));
    QStringList missing, nowCalled;
    for (auto it = s.Registrations.cbegin(); it != s.Registrations.cend(); ++it) {
        const bool listed = NotYetCalled().contains(it.key());
        if (!names.contains(it.key()) && !listed)
            missing << it.key() + QLatin1String(" (") + it.value() + QLatin1Char(')');
        else if (names.contains(it.key()) && listed)
            nowCalled << it.key();
    }
    EXPECT_TRUE(missing.isEmpty()) << "called on no program's start-up:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(nowCalled.isEmpty()) << "called now, take them off the list: "
                                     << nowCalled.join(QStringLiteral(", ")).toStdString();
}

// A registration call deleted from a root is seen: the function is no
// longer reached.
TEST(WholeProgram, ARegistrationCallDeletedFromARootIsSeen)
{
    const TStartUp& s = TStartUp::Sources();
    const QString rv = QStringLiteral("programs/rv/rv.cpp");
    const QString pressdeck = QStringLiteral("programs/pressdeck/pressdeck.cpp");
    const QString qdFactories = QStringLiteral("programs/pressdeck/uQdFactories.cpp");
    // the call, and the roots it is deleted from (both programs register
    // the sheet correctors)
    const struct {
        const char* Call;
        QStringList From;
    } cases[] = {
        {"RegisterRvAppTablicaZnakow();", {rv}},
        {"RegisterXmlCim2006Corrector();", {rv, pressdeck}},
        {"RegisterQDServerTypes();", {qdFactories}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        const QString name = QString::fromLatin1(c.Call).chopped(3);
        ASSERT_TRUE(s.Reach(s.Roots).contains(name));
        QMap<QString, QString> without = s.Roots;
        for (const QString& file : c.From) {
            ASSERT_TRUE(without.contains(file));
            QString& text = without[file];
            ASSERT_TRUE(text.contains(QLatin1String(c.Call))) << file.toStdString();
            text.remove(QLatin1String(c.Call));
        }
        EXPECT_FALSE(s.Reach(without).contains(name));
    }
}

TEST(WholeProgram, TheStartUpReaderFollowsCallsFromTheRoots)
{
    TReferences defs;
    AddDefinitions(Tokens(QStringLiteral(R"(
namespace { void Helper() { RegisterB(); } }
void RegisterA() { Helper(); }
void RegisterB() {}
void RegisterC() {}
struct TX { void Member() { RegisterC(); } };
void TX::Prepare() { RegisterD(); }
void RegisterD() {}
const int table[] = {1, 2};
)")),
                   defs);
    QSet<QString> roots;
    const QStringList root = Tokens(QStringLiteral("int main() { RegisterA(); TX::Prepare(); }"));
    AddReferences(root, 0, root.size(), roots);
    const QSet<QString> reached = Reached(defs, roots);
    EXPECT_TRUE(reached.contains(QStringLiteral("RegisterA")));
    EXPECT_TRUE(reached.contains(QStringLiteral("RegisterB")));
    EXPECT_TRUE(reached.contains(QStringLiteral("RegisterD")));
    // a call inside a class body is not a definition the reader follows
    EXPECT_FALSE(reached.contains(QStringLiteral("RegisterC")));
}

}  // namespace
