#pragma once
// Shared set-up of the options tests: the option classes registered and a
// password coder in the container, and a throw-away folder.

#include "platform/di/Container.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uQDUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)registered;
        GlobalContainer().RegisterType<IQDPasswordCoder, TQDPasswordCoder>().AsSingleton();
    }
    void TearDown() override { GlobalContainer().Clear(); }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The permission bits, -1 when there is no such file.
    static int Mode(const QString& file)
    {
        struct stat st;
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir FDir;
};
