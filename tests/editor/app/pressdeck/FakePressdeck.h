#pragma once
// A stand-in for the print program: a shell script named "pressdeck" that
// records, per start, its arguments (one per line), its environment, its
// working folder, its open descriptors below 10 and what descriptor 3 holds.
// It exits with the number in the file "exit" beside it (0 without one) and,
// when the file "sleep" is there, first sleeps that many seconds.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

class TFakePressdeck {
public:
    explicit TFakePressdeck(const QString& subFolder = QStringLiteral("prog"))
    {
        FFolder = Dir.filePath(subFolder);
        QDir().mkpath(FFolder);
        QFile f(Program());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")\n"
                "i=0; while [ -e \"$d/call$i\" ] || [ -e \"$d/call$i.tmp\" ]; do i=$((i+1)); done\n"
                "c=\"$d/call$i.tmp\"; mkdir \"$c\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$c/args\"\n"
                "env > \"$c/env\"\n"
                "pwd > \"$c/cwd\"\n"
                "for n in 3 4 5 6 7 8 9; do [ -e /proc/$$/fd/$n ] && printf '%s ' \"$n\"; done > \"$c/fds\"\n"
                "if [ -e /proc/$$/fd/3 ]; then cat <&3 > \"$c/fd3\"; fi\n"
                "mv \"$c\" \"$d/call$i\"\n"
                // the sleep shares nothing with the test's output, and a
                // quit request (SIGTERM) ends it together with the program
                "if [ -e \"$d/sleep\" ]; then\n"
                "  sleep $(cat \"$d/sleep\") </dev/null >/dev/null 2>&1 & s=$!\n"
                "  trap 'kill $s; trap - TERM; kill -TERM $$' TERM\n"
                "  wait $s && touch \"$d/woke$i\"\n"
                "fi\n"
                "[ -e \"$d/exit\" ] && exit $(cat \"$d/exit\")\n"
                "exit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Folder() const { return FFolder; }
    QString Program() const { return FFolder + QStringLiteral("/pressdeck"); }
    QString Call(int n) const { return FFolder + QStringLiteral("/call%1").arg(n); }
    bool HasCall(int n) const { return QFileInfo::exists(Call(n)); }
    // Waits (up to 20 s) for the n-th start to have recorded itself.
    bool WaitForCall(int n) const
    {
        for (int i = 0; i < 2000 && !HasCall(n); ++i)
            QThread::msleep(10);
        return HasCall(n);
    }
    QByteArray Read(int n, const char* what) const
    {
        QFile f(Call(n) + u'/' + QLatin1String(what));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Args(int n) const
    {
        QStringList a = QString::fromUtf8(Read(n, "args")).split(u'\n');
        a.removeLast();
        return a;
    }
    void SetFile(const char* name, const QByteArray& text) const
    {
        QFile f(FFolder + u'/' + QLatin1String(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    QTemporaryDir Dir;

private:
    QString FFolder;
};
