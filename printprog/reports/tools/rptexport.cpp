// rptexport: builds a report template over data sets read from JSON and
// exports it through the print program's export dispatch.
//
//   rptexport TEMPLATE DATA.json OUT [--pages 2,5] [--user-password U]
//
// The format is OUT's extension (".pdf", ".xls", ".odt", ".html", ".png" ...). The
// names written are printed on one line, separated by blanks. The export
// options are the options' defaults. Exit codes: 0 written, 1 failed
// (message on stderr), 2 usage.

#include "platform/report/ExportFilter.h"
#include "platform/report/JsonDataSet.h"
#include "platform/report/ReportEngine.h"
#include "documents/reports/HbFrxClass.h"
#include "documents/reports/HbFrxExportPDF.h"
#include "printprog/reports/udmFRKomponenty.h"
#include "printprog/reports/ufrxFunkcje.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: rptexport TEMPLATE DATA.json OUT [--pages 2,5] [--user-password U]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // With no display and no platform chosen, Qt gets its offscreen platform, so the tool also
    // runs on a machine without a screen. The variable must be set before QGuiApplication is
    // constructed, because the constructor reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList positional;
    QString pages, userPassword;
    bool hasPages = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // An option counts only with a value after it: a "--pages" in last place fails this test,
        // reaches the "--" branch below and ends in the usage text.
        if (args[i] == QLatin1String("--pages") && i + 1 < args.size()) {
            pages = args[++i];
            hasPages = true;
        } else if (args[i] == QLatin1String("--user-password") && i + 1 < args.size()) {
            userPassword = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Usage();
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 3)
        return Usage();
    try {
        // Registration comes before LoadFromFile, so that the classes and functions a template
        // names are known when it is read.
        frxRegisterStandardViews();
        RegisterHbFrxClasses();
        RegisterFrxFunkcje();
        RegisterPrintprogReportsFunctionsTypes();
        RegisterPrintprogReportsComponentsTypes();
        QFile data(positional[1]);
        if (!data.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można otworzyć pliku danych: %1").arg(positional[1]));
        // The list owns the data sets and the engine gets bare pointers. It is declared before the
        // engine and so destroyed after it.
        auto dataSets = frxReadJSONDataSets(data.readAll());
        TfrxReportEngine engine;
        engine.LoadFromFile(positional[0]);
        for (auto& ds : dataSets)
            engine.AddDataSet(ds.get());
        engine.PrepareReport(true);

        // Page numbers are 1-based: "2, 5" gives 2 and 5, "2,,5" gives the same because empty
        // parts are skipped, and "0" or "x" ends the run with an error.
        QList<int> numbers;
        for (const QString& p : pages.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = p.trimmed().toInt(&ok);
            if (!ok || n < 1)
                throw Exception(QStringLiteral("Niepoprawny numer strony: %1").arg(p));
            numbers << n;
        }
        TdmFRKomponenty& dm = dmFRKomponenty();
        // The password belongs to the module's PDF exporter, so it is set before Eksportuj runs.
        dm.frxPDFExport().UserPassword = userPassword;
        QStringList names;
        // Without --pages a null pointer is passed, not an empty list, to say that no pages were
        // selected.
        dm.Eksportuj(engine.PreparedPages(), positional[2], dm.FormatFromFileName(positional[2]), false, false, 1,
                     &names, hasPages ? &numbers : nullptr);
        std::printf("%s\n", qPrintable(names.join(QLatin1Char(' '))));
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "rptexport: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
