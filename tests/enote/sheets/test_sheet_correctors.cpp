// The correctors of older LP, LP_ZAL2002 and R27/R28 sheets, applied as the
// workbook reader applies them: through the global corrector, after both
// programs' registrations.

#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "platform/di/Container.h"

#include <QMap>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Sends small hand-built sheets of older layouts through the global corrector and compares the
// attributes that come out. Each test states the old attributes as a map; Corrected turns them
// into a one-sheet workbook, asks the service to correct it, and reads the attributes back into a
// map. Comparing whole maps also shows that a replaced old attribute is gone and that nothing else
// was added. SetUp makes both registrations before a test runs. TearDown takes the four correctors
// out of the registry first and clears the container last.
class SheetCorrectors : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGlobalXmlSheetCorrector();
        RegisterSheetServices();
    }
    void TearDown() override
    {
        // The registry is itself found through the registered services, so this look-up has to
        // come before the container is cleared.
        IPtr<IGlobalXMLSheetCorrectorRegistry> registry = ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>();
        for (const char* id : {"LP", "LP_ZAL2002", "R27", "R28"})
            registry->CorrectorUnRegister(QString::fromLatin1(id));
        GlobalContainer().Clear();
    }

    // The sheet's attributes after correction, in a workbook of ASize
    // (none: no "Size" attribute).
    QMap<QString, QString> Corrected(const char* ADocId, const QMap<QString, QString>& ASections,
                                     const char* ASize = nullptr)
    {
        // The node handles below are valid only as long as this document lives, which is why the
        // result is copied out into strings before returning.
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Skoroszyt");
        // A null size leaves the attribute out altogether; an empty string would write an empty
        // one, which is a different case.
        if (ASize)
            root.append_attribute("Size") = ASize;
        pugi::xml_node sheet = root.append_child("Dokumenty").append_child("Dokument");
        // QMap goes through its keys in sorted order, so the attributes are written by name and
        // not in the order a test lists them.
        for (auto it = ASections.cbegin(); it != ASections.cend(); ++it)
            sheet.append_attribute(it.key().toUtf8().constData()) = it.value().toUtf8().constData();
        ServiceLocator::GetService<IGlobalXMLSheetCorrector>()->Correct(QString::fromLatin1(ADocId), sheet);
        QMap<QString, QString> out;
        for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute())
            out.insert(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        return out;
    }
};

QString Text(int ALength, char AFirst = 'a')
{
    // The letters run in a cycle of 26, so a piece cut at the wrong place shows up in a
    // comparison: in Text(160) the pieces starting at 0, 75 and 150 begin with a, x and u.
    QString s;
    for (int i = 0; i < ALength; ++i)
        s += QChar(u'a' + (AFirst - 'a' + i) % 26);
    return s;
}

TEST_F(SheetCorrectors, TheLetterSplitsItsOldStatementsAndListBox)
{
    // 200 characters fill two fields of 75, and the last 50 appear in no attribute. The second
    // statement further down does run on into a third field: 160 gives 75, 75 and 10.
    const QString statements = Text(200);
    QMap<QString, QString> r = Corrected("LP", {{QStringLiteral("OSWIADCZEN1"), statements}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("OSW_NAD_01_"), statements.left(75)},
                                         {QStringLiteral("OSW_NAD_02_"), statements.mid(75, 75)}}));

    r = Corrected("LP", {{QStringLiteral("OSWIADCZE4_"), QStringLiteral("czwarte")}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("OSW_NAD_07_"), QStringLiteral("czwarte")}}));

    r = Corrected("LP", {{QStringLiteral("OSWIADCZEN2"), Text(160)}, {QStringLiteral("OSWIADCZE5_"), QStringLiteral("5")}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("OSW_NAD_03_"), Text(160).left(75)},
                                         {QStringLiteral("OSW_NAD_04_"), Text(160).mid(75, 75)},
                                         {QStringLiteral("OSW_NAD_05_"), Text(160).mid(150)},
                                         {QStringLiteral("OSW_NAD_08_"), QStringLiteral("5")}}));

    // 25 characters divide into a first field of 20 and a rest of 5.
    const QString list = Text(25);
    r = Corrected("LP", {{QStringLiteral("LIST_______"), list}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("LIST_01____"), list.left(20)},
                                         {QStringLiteral("LIST_02____"), list.mid(20)}}));

    // a current sheet is left as it is
    const QMap<QString, QString> current{{QStringLiteral("OSW_NAD_01_"), QStringLiteral("x")}};
    EXPECT_EQ(Corrected("LP", current), current);
}

TEST_F(SheetCorrectors, TheWagonEnclosureWidensItsSecondLinesByTheWorkbooksSize)
{
    // 160 characters reach past both places where blanks go in, 132 and 149.
    const QString line = Text(160);
    const QString name = QStringLiteral("LINIA2_01__");
    const QString flag = QStringLiteral("PRZYB_2_LN_");
    // 34 blanks go in after the 149th character, so 160 characters become 194.
    const QString numbers = line.left(149) + QString(34, u' ') + line.mid(149);
    // 11 blanks after the 132nd character give 171. The second insertion counts in this widened
    // text, so its place, 149, lies 6 characters past the new blanks, which was position 138 of
    // the original line. The final length is 205; the opposite order would give another text.
    QString both = line.left(132) + QString(11, u' ') + line.mid(132);
    both = both.left(149) + QString(34, u' ') + both.mid(149);
    // The outcome depends on the size and the flag together: with any flag value here other than 1
    // the line stays, and so it does for size 30000 or a workbook without a size.
    const struct {
        const char* size;
        QString flagValue;
        QString expected;
    } cases[] = {
        {"23000", QStringLiteral("1"), numbers},
        {"23221", QStringLiteral("1"), numbers},
        {"20629", QStringLiteral("1"), both},  // the name corrector first, then the numbers on the widened text
        {"abc", QStringLiteral("1"), both},    // not a number: an old workbook
        {"23000", QStringLiteral("0"), line},
        {"23000", QString(), line},
        {"30000", QStringLiteral("1"), line},
        {nullptr, QStringLiteral("1"), line},
    };
    for (const auto& c : cases) {
        const QMap<QString, QString> r = Corrected("LP_ZAL2002", {{flag, c.flagValue}, {name, line}}, c.size);
        EXPECT_EQ(r.value(name), c.expected) << (c.size ? c.size : "no size") << " " << c.flagValue.toStdString();
    }
    // a short line is not widened
    EXPECT_EQ(Corrected("LP_ZAL2002", {{flag, QStringLiteral("1")}, {name, Text(149)}}, "23000").value(name), Text(149));
}

TEST_F(SheetCorrectors, TheR2xListsMovePositionsAndSplitSignatures)
{
    // 40 characters split into 31 that stay and 9 that move to the signature field.
    const QString position = Text(40);
    QMap<QString, QString> r = Corrected("R27", {{QStringLiteral("STANOWISK3"), position}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("STANOWISK3"), position.left(31)},
                                         {QStringLiteral("PODPIS_3__"), position.mid(31)}}));
    // Exactly 31 characters is the longest text that stays whole, and then no signature attribute
    // is made.
    const QMap<QString, QString> fits{{QStringLiteral("STANOWISK3"), Text(31)}};
    EXPECT_EQ(Corrected("R27", fits), fits);

    // With both names present, the value under the longer name overwrites the other one, and the
    // longer name stays in the sheet as well.
    r = Corrected("R28", {{QStringLiteral("STANOWISKO2"), QStringLiteral("nowe")}, {QStringLiteral("STANOWISK2"), QStringLiteral("stare")}});
    EXPECT_EQ(r, (QMap<QString, QString>{{QStringLiteral("STANOWISKO2"), QStringLiteral("nowe")},
                                         {QStringLiteral("STANOWISK2"), QStringLiteral("nowe")}}));
}

} // namespace
