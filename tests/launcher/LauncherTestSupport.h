/*
 * Gives each launcher test a current folder of its own, so relative names in a test resolve there.
 * The fixture enters a new temporary folder before the test and returns to the previous one
 * afterwards, with Put writing files inside it. The free helpers build a small carrier note and
 * write bytes to a path.
 */
#pragma once
// A throw-away current folder with the launcher's kinds of files.
#include "enote/recognition/CarrierXmlSettings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "[\"" << l.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}

inline QByteArray CarrierNote(const QString& kind)
{
    return QStringLiteral("<?xml version=\"1.0\"?><tns:shipment xmlns:tns=\"%1\"><shipmentBaseInfo><kind>%2</kind>"
                          "</shipmentBaseInfo></tns:shipment>")
        .arg(HbELPPKPCargo::ELPNamespaceURI(), kind)
        .toUtf8();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves this function but not its caller, which goes on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

class InTempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // The current folder belongs to the whole process, so it is restored before dir's destructor
    // removes the folder.
    void TearDown() override { QDir::setCurrent(saved); }
    void Put(const QString& name, const QByteArray& bytes) { WriteFile(dir.filePath(name), bytes); }

    QTemporaryDir dir;
    QString saved;
};
