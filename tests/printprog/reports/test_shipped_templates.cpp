// The templates shipped under data/raporty: each is named by a row of the
// dictionary "DokumentyKlasy" (whose every row names a template) and loads
// with the print program's view classes and functions.

#include "platform/report/ReportEngine.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/uBaseRptFR.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ShippedTemplates, EveryTemplateIsNamedByTheDictionaryAndLoads)
{
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/dictionaries/DokumentyKlasy.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> named;
    int rows = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QLatin1String("Typ:")))
            continue;
        const QStringList cols = line.split(u';');
        ASSERT_EQ(cols.size(), 4) << line.toStdString();
        EXPECT_TRUE(cols[3].startsWith(QLatin1String("Raporty\\"))) << line.toStdString();
        named << cols[3].mid(8);
        ++rows;
    }
    EXPECT_GT(rows, 30);

    RegisterPrintprogReportsTypes();
    RegisterBaseRptFRTypes();
    const QDir dir(QStringLiteral(CARV_SOURCE_DIR "/data/raporty"));
    const QStringList templates = dir.entryList({QStringLiteral("*.xml")}, QDir::Files);
    EXPECT_TRUE(templates.contains(QStringLiteral("Lp.xml")));
    for (const QString& t : templates) {
        EXPECT_TRUE(named.contains(t)) << t.toStdString();
        TfrxReportEngine e;
        EXPECT_NO_THROW(e.LoadFromFile(dir.filePath(t))) << t.toStdString();
    }
}

// A template loaded again from the same file is a copy of the first parse:
// it must store exactly what a fresh parse stores, and a file whose text
// changed is parsed anew.
TEST(ShippedTemplates, ATemplateLoadedAgainIsTheSameAsAFreshParse)
{
    RegisterPrintprogReportsTypes();
    RegisterBaseRptFRTypes();
    const QDir dir(QStringLiteral(CARV_SOURCE_DIR "/data/raporty"));
    for (const QString& t : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile f(dir.filePath(t));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TfrxReportTemplate fresh;
        fresh.LoadFromString(f.readAll());
        TfrxReportEngine first, again;
        first.LoadFromFile(dir.filePath(t));
        again.LoadFromFile(dir.filePath(t));
        EXPECT_EQ(again.Template().SaveToString(), fresh.SaveToString()) << t.toStdString();
        // the copy is the engine's own: changing it leaves the next load alone
        ASSERT_FALSE(again.Template().Pages.empty()) << t.toStdString();
        again.Template().Pages.front()->Objects.clear();
        again.Template().Pages.front()->Name = QStringLiteral("zmieniona");
        TfrxReportEngine third;
        third.LoadFromFile(dir.filePath(t));
        EXPECT_EQ(third.Template().SaveToString(), fresh.SaveToString()) << t.toStdString();
    }

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("szablon.xml"));
    auto write = [&](const char* AName) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("<report version=\"1\" Name=\"") + AName +
                  "\"><page><band type=\"PageHeader\" Height=\"20\"/></page></report>");
    };
    write("Pierwszy");
    TfrxReportEngine a;
    a.LoadFromFile(path);
    EXPECT_EQ(a.Template().Name, QStringLiteral("Pierwszy"));
    write("Drugiego");  // the same size, at once: only the text tells
    TfrxReportEngine b;
    b.LoadFromFile(path);
    EXPECT_EQ(b.Template().Name, QStringLiteral("Drugiego"));
}
