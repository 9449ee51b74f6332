#pragma once
// Runs a program to its end (at most two minutes) and gives its exit code
// (-1 when it crashed or timed out) and its output, stdout and stderr merged.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TToolResult {
    int exitCode = -1;
    QString output;
};

inline TToolResult RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env = {},
                           const QString& workingDir = {})
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    TToolResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}
