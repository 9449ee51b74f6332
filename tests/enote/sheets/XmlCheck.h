#pragma once
// An independent reader for the workbooks the tests write: xmllint.

#include <QByteArray>
#include <QProcess>
#include <QString>

// Runs xmllint with AArgs over AXml on its standard input; its output, or an
// error text starting with "!" when it failed.
inline QByteArray XmlLint(const QByteArray& AXml, const QStringList& AArgs)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), AArgs + QStringList{QStringLiteral("-")});
    if (!p.waitForStarted(10000))
        return "!xmllint did not start";
    p.write(AXml);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "!" + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// The value of an XPath expression over AXml, as xmllint prints it.
inline QString XPathOf(const QByteArray& AXml, const QString& AExpr)
{
    return QString::fromUtf8(XmlLint(AXml, {QStringLiteral("--xpath"), AExpr})).trimmed();
}
