#pragma once
// A program folder of the tests' own for report modules: dictionaries
// ("DokumentyKlasy" with the tests' rows), templates under "Raporty", the
// options object the modules read, and the checks of what was printed
// (pdftotext, page by page).

#include "documents/contract/DictionaryFixtures.h"
#include "documents/contract/udmSlowniki.h"
#include "platform/di/Container.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace rptest {

inline void EnsureApp()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "report-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);   // never destroyed: Qt's statics may be gone by then
    }
}

// The pages' texts of a PDF file (pdftotext), empty pages at the end dropped.
inline QStringList PdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A template of one data band over "Dane" whose memo shows the text.
inline QByteArray OneMemo(const QString& text, const QString& extraViews = QString())
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page Name="Page1">
    <band type="Data" Name="Wiersz" DataSet="Dane" Height="24">
      <view class="TfrxMemoView" Name="Tekst" Width="700" Height="20">%1</view>%2
    </band>
  </page>
</report>)")
        .arg(text.toHtmlEscaped(), extraViews)
        .toUtf8();
}

class TModuleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        GlobalContainer().Clear();
        static const bool once = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)once;
        RegisterBaseRptFRTypes();
        TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
        FOldAppDir = qgetenv("HB_APPDIR");
        qputenv("HB_APPDIR", QFile::encodeName(FDir.Path()));
        SetQDReportOptionsSource([this] { return &FOpcje; });
    }
    void TearDown() override
    {
        FModules.clear();
        SetQDReportOptionsSource(nullptr);
        GlobalContainer().Clear();
        if (FOldAppDir.isEmpty())
            qunsetenv("HB_APPDIR");
        else
            qputenv("HB_APPDIR", FOldAppDir);
    }

    // "DokumentyKlasy" rows: kind, condition, template (relative, with backslashes).
    void Classes(const QList<std::tuple<QString, QString, QString>>& rows)
    {
        QList<QList<Variant>> r;
        for (const auto& [kind, condition, file] : rows)
            r << QList<Variant>{Variant(kind), Variant(condition), Variant(QStringLiteral("TdmReportDataSetFR")), Variant(file)};
        FDir.Write(QStringLiteral("DokumentyKlasy"),
                   {QStringLiteral("Typ:ftString:30"), QStringLiteral("Opcje:ftString:250"),
                    QStringLiteral("NazwaKlasy:ftString:60"), QStringLiteral("PlikRaportu:ftString:250")},
                   r);
        FSlowniki = std::make_unique<TdmSlowniki>(FDir.Path());
    }
    void Template(const QString& relative, const QByteArray& xml) { WriteFile(FDir.Path() + u'/' + relative, xml); }

    // A module of the kind over a "Dane" of one text field "Tekst" with the rows.
    TdmBaseRptFR* Module(const QString& kind, const QStringList& rows, const QString& fileName = QStringLiteral("/dane/doc.sht"))
    {
        auto* m = new TdmReportDataSetFR();
        FModules.emplace_back(m);
        m->SetSlowniki(FSlowniki.get());
        m->SetKind(kind);
        m->SetFileName(fileName);
        IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(QStringLiteral("TdmReportDataSetFR"));
        auto* dane = static_cast<TMemTable*>(data->GetItems(0));
        dane->FieldDefs().Add(QStringLiteral("Tekst"), ftWideString, 80);
        dane->CreateDataSet();
        for (const QString& r : rows)
            dane->AppendRecord({Variant(r)});
        m->SetDataContainer(data);
        return m;
    }

    // The memo texts of the module's prepared pages, page by page.
    static QStringList Texts(TdmBaseRptFR* m)
    {
        QStringList out;
        for (const auto& p : m->frxReport().PreparedPages().Pages) {
            QStringList page;
            for (const auto& v : p->Objects)
                if (auto* memo = dynamic_cast<TfrxMemoView*>(v.get()))
                    page << memo->Text;
            out << page.join(u'|');
        }
        return out;
    }

    TDictionaryFolder FDir;
    std::unique_ptr<TdmSlowniki> FSlowniki;
    TQDOpcje FOpcje;
    std::vector<std::unique_ptr<TdmBaseRptFR>> FModules;
    QByteArray FOldAppDir;
};

} // namespace rptest
