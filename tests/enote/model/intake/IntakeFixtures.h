#pragma once
// Shared pieces of the intake tests: the registrations a program makes, a
// domestic note with every part filled, and small helpers.

#include "documents/contract/udmSlowniki.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uQDFileRecognizerCore.h"
#include "enote/model/uELPCountry.Model.h"
#include "documents/contract/HbCheckSum.h"
#include "platform/di/Container.h"

#include <QFile>
#include <gtest/gtest.h>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace intaketest {

inline QString Fixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/enote/model/intake/") + QString::fromUtf8(name);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}


QString MessageOf(const std::function<void()>& f);

// What a program registers (RegisterELPIntakeServices), with the
// dictionaries the build ships ($HB_APPDIR is the build folder).
void RegisterProgram();

// A domestic note with every section and detail kind filled.
void FillCountryNote(TELPCountryData& note, int variant = 0);

uint32_t CheckSumOf(TELPCountryData& note);

} // namespace intaketest
