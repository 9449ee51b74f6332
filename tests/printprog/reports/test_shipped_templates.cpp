// The templates shipped under data/raporty: each is named by a row of the
// dictionary "DokumentyKlasy" (whose every row names a template) and loads
// with the print program's view classes and functions.

#include "platform/report/ReportEngine.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/uBaseRptFR.h"

#include <QDir>
#include <QFile>
#include <QSet>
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
