#pragma once
// The options repository of a benchmark binary: file stores in a throw-away
// program folder (HB_APPDIR) that lives as long as the binary, set up once.
// The registrations run after the options are initialised and before the
// stores are configured under the given root id.

#include "tests/framework/HbTestRepository.h"
#include "framework/HbAppOptions.h"
#include <QTemporaryDir>
#include <utility>

template <class TRegister>
void BenchPrepareRepositoryOnce(const QString& rootId, TRegister&& registerTypes)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static QTemporaryDir dir;
    qputenv("HB_APPDIR", dir.path().toUtf8());
    HbAppOptionsInitialize();
    std::forward<TRegister>(registerTypes)();
    HbTestConfigureFileStores(rootId);
}
