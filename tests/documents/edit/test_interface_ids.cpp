// Every interface the suite declares has an identifier no other interface
// shares: the declarations in the source tree are read and compared, so an
// interface no test ever asks for is checked too.
#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One place where an identifier is declared: the interface's name and the file's path relative to
// the source root.
struct TDeclared {
    QString Name;
    QString Where;
};

// HB_INTERFACE(Name, "{GUID}"), GuidFor<...>("{GUID}") and HB_INTERFACE_NAMED(Name).
QHash<QString, QList<TDeclared>> DeclaredIds(const QString& root)
{
    // Groups 1 and 2 hold name and identifier of an HB_INTERFACE, group 3 the identifier of a
    // GuidFor, so which groups are filled tells the two forms apart. The raw string needs the
    // delimiter "re" because the pattern itself contains a parenthesis followed by a quote.
    static const QRegularExpression guid(
        QStringLiteral(R"re(HB_INTERFACE\(\s*(\w+)\s*,\s*"(\{[0-9A-Fa-f-]+\})"|GuidFor<[^>]*>\(\s*"(\{[0-9A-Fa-f-]+\})")re"));
    static const QRegularExpression named(QStringLiteral(R"re(HB_INTERFACE_NAMED\(\s*(\w+)\s*\))re"));
    QHash<QString, QList<TDeclared>> ids;
    // Only these folders below the root are searched, with their subfolders. Interfaces in a new
    // top-level folder are compared once it is added here.
    const QStringList folders = {QStringLiteral("platform"), QStringLiteral("framework"), QStringLiteral("documents"),
                                 QStringLiteral("textui"),   QStringLiteral("editor"),    QStringLiteral("printprog"),
                                 QStringLiteral("enote"),    QStringLiteral("launcher"),  QStringLiteral("programs")};
    for (const QString& folder : folders) {
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            // Cuts off the root and the slash after it.
            const QString where = path.mid(root.size() + 1);
            for (auto m = guid.globalMatch(text); m.hasNext();) {
                const auto g = m.next();
                if (g.captured(0).contains(QLatin1String("GUID_TEXT")))
                    continue;
                // Identifiers are compared in upper case, so two spellings of the same hexadecimal
                // digits meet under one key.
                const QString id = (g.captured(2).isEmpty() ? g.captured(3) : g.captured(2)).toUpper();
                // A GuidFor declaration captures no name and is listed as "(generic)". Sharing an
                // identifier with a named interface, it still gives that key two different names.
                ids[id].append({g.captured(1).isEmpty() ? QStringLiteral("(generic)") : g.captured(1), where});
            }
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const auto n = m.next();
                // The bare word NAME is passed over and not counted as an interface.
                if (n.captured(1) == QLatin1String("NAME"))
                    continue;
                // These interfaces have no written identifier: it is computed from the name.
                // Turned into the same text form, it becomes a key in the same map, so computed
                // and written identifiers are checked against each other.
                ids[GUIDToString(TGUID::FromName(n.captured(1).toLatin1().constData()))].append({n.captured(1), where});
            }
        }
    }
    return ids;
}

} // namespace

TEST(InterfaceIds, NoTwoDeclaredInterfacesShareAnIdentifier)
{
    const QHash<QString, QList<TDeclared>> ids = DeclaredIds(QStringLiteral(CARV_SOURCE_DIR));
    // Guards against an empty success: with a wrong root the map would be empty and no clash could
    // be found. The assertion ends the test before that can pass.
    ASSERT_GT(ids.size(), 300) << "the declarations were not found";
    QStringList clashes;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        // The set reduces repeated declarations to their different names. The same name found in
        // two files is no clash; two names under one identifier are.
        QSet<QString> names;
        for (const TDeclared& d : it.value())
            names.insert(d.Name);
        if (names.size() > 1) {
            QStringList where;
            // All places are listed, so the failure message shows each interface involved together
            // with its file.
            for (const TDeclared& d : it.value())
                where << d.Name + QStringLiteral(" (") + d.Where + u')';
            clashes << it.key() + QStringLiteral(": ") + where.join(QStringLiteral(", "));
        }
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

TEST(InterfaceIds, TheEditorInterfacesCarryTheirIdentifiers)
{
    // Pairs the identifier compiled into an interface with the text it must have.
    struct Case {
        TGUID Id;
        const char* Expected;
    };
    // The test above accepts any identifier that is unique. These literals also catch one that was
    // changed to another unique value.
    const Case cases[] = {
        {IHbDataClipboard::IID, "{AB02D070-964A-4681-A4B7-2559DA1972AB}"},
        {IHbRvDataSections::IID, "{B3E3B895-4AC4-4908-B57F-D01165879ECB}"},
        {IHbRvDataSectionsFactory::IID, "{BF6438E6-9AE7-4B78-8F72-0350EE2545FC}"},
        {IDocumentSection::IID, "{8198CC17-FCB3-4891-A7CE-77FF972F6961}"},
        {IDocumentSectionData::IID, "{9D6C4261-19A6-4340-B74E-AD27FCCF6B30}"},
        {IDocumentEditCurrentSection::IID, "{6864B02D-454A-446B-8251-85113B63E0B9}"},
        {IDocumentEditVM::IID, "{786EAA8C-6456-44CC-9096-BB80EBBE27C4}"},
        {IDocumentCopyItemsDownProcess::IID, "{0A862D64-0003-41E0-9E9F-9C928024AE2F}"},
        {IWeightDataImportViewProcess::IID, "{BBFD021C-9F34-40B4-B187-F64DBA80D41D}"},
        {IDocumentSectionBooleanResultFactory::IID, "{249DD947-6FC1-4F1D-9154-9ECB7DEB9414}"},
        {IDocumentWorkbookView::IID, "{F749EFD1-892E-40DF-8F4E-C054D4763F7F}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUIDToString(c.Id), QString::fromLatin1(c.Expected));
    // the ones of their own differ from the reader factories they once shared with
    EXPECT_FALSE(IDocumentWorkBookViewFactory::IID == IDocumentReaderFactory::IID);
    EXPECT_FALSE(IDocumentWorkBookFactoriesRepo::IID == IDocumentReaderFactoriesRepo::IID);
}
