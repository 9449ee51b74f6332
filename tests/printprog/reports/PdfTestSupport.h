#pragma once
// Helpers of the PDF writer tests: export a report built in code, run the
// command-line checkers on the result.

#include "platform/report/DrawText.h"
#include "platform/report/PreparedReport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "documents/reports/HbFrxClass.h"
#include "documents/reports/HbFrxExportPDF.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>

namespace pdftest {

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolResult RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    p.waitForFinished(60000);
    ToolResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A filter with a fixed clock and document id, for repeatable output.
inline void FixIdentity(THbfrxPDFExport& f)
{
    f.Clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); };
    f.GuidSource = [] { return QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"); };
}

inline QByteArray Export(TfrxReport& report, const std::function<void(THbfrxPDFExport&)>& setup = {})
{
    THbfrxPDFExport f;
    FixIdentity(f);
    if (setup)
        setup(f);
    TMemoryStream ms;
    f.Stream = &ms;
    frxExport(report, f);
    return ms.Data();
}

// Writes the bytes into the folder and gives the file's path.
inline QString Save(const QTemporaryDir& dir, const QByteArray& pdf, const QString& name = QStringLiteral("t.pdf"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    return path;
}

// qpdf --check on the bytes: empty when clean, else the complaint.
inline QString QpdfCheck(const QByteArray& pdf, const QStringList& extra = {})
{
    QTemporaryDir dir;
    const QString path = Save(dir, pdf);
    ToolResult r = RunTool(QStringLiteral("qpdf"), extra + QStringList{QStringLiteral("--check"), path});
    if (r.exitCode == 0 && !r.out.contains(QLatin1String("WARNING")) && r.err.isEmpty())
        return {};
    return QStringLiteral("exit %1\n%2\n%3").arg(r.exitCode).arg(r.out, r.err);
}

inline TfrxMemoView* AddMemo(TfrxReportPage& page, double x, double y, double w, double h, const QString& text,
                             const QString& font = QStringLiteral("DejaVu Sans"), int size = 10)
{
    auto* m = page.Add<TfrxMemoView>();
    m->AbsLeft = x;
    m->AbsTop = y;
    m->Width = w;
    m->Height = h;
    m->Text = text;
    m->Font.Name = font;
    m->Font.Size = size;
    return m;
}

// The content stream of an uncompressed, unprotected file's first page.
inline QByteArray FirstContent(const QByteArray& pdf)
{
    const qsizetype dict = pdf.indexOf("obj\r\n<< /");
    const qsizetype s = pdf.indexOf("stream\r\n", dict);
    const qsizetype e = pdf.indexOf("endstream", s);
    if (s < 0 || e < 0)
        return {};
    return pdf.mid(s + 8, e - s - 8);
}

} // namespace pdftest
