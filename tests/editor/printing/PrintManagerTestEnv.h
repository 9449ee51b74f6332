#pragma once
// The print manager's tests: the drivers' environment plus the manager's
// services and the installation's druk.xml stored in the repository.

#include "editor/printing/PrintTestEnv.h"
#include "editor/printing/uRvAppRawport.h"
#include "editor/printing/uRvPrintDane.h"
#include "editor/printing/uRvPrintManager.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFile>

class TPrintManagerEnvironment : public TPrintEnvironment {
public:
    void SetUp() override
    {
        TPrintEnvironment::SetUp();
        RegisterRvPrintManagerTypes();
        RegisterRvAppRawportTypes();
        RvPrintDaneZainstaluj(DataFile());
    }
    static QString DataFile() { return QStringLiteral(CARV_SOURCE_DIR "/data/druk/druk.xml"); }
    static QString Fixture(const QString& AName)
    {
        return QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/") + AName;
    }
};

inline QByteArray ReadBytes(const QString& AFile)
{
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
