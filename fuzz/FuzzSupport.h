#pragma once
// What every harness shares. A harness hands its input to one reader of
// outside data, the way the program does. A refusal through the system's own
// exceptions (Exception and its kin) is a clean run; anything else is a
// finding: a sanitizer report, an escaping standard exception (it ends the
// process), a hang or a huge allocation (libFuzzer's -timeout and
// -malloc_limit_mb), or a saved form that does not read back (FUZZ_CHECK).
//
// Under libFuzzer (make fuzz) the harness is linked with -fsanitize=fuzzer;
// otherwise with ReplayDriver.cpp, which runs the files and folders named on
// its command line once each (the corpus test of every build).

#include "platform/rtl/Exceptions.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// The application object some readers need (Qt's text codecs, timers).
inline void EnsureApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "carv-fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// A folder of the harness's own for the files it reads and writes, removed
// when the process ends (one per process: the first name given counts).
inline QString TempFolder(const char* AName)
{
    struct TFolder {
        QString Path;
        ~TFolder() { QDir(Path).removeRecursively(); }
    };
    static const TFolder folder{[AName] {
        const QString f =
            QDir::tempPath() + QStringLiteral("/carv-fuzz-%1-%2").arg(QLatin1String(AName)).arg(QCoreApplication::applicationPid());
        QDir().mkpath(f);
        return f;
    }()};
    return folder.Path;
}

// The input without a copy; valid during the call.
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void Finding(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "FUZZ FINDING at %s:%d: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

// A condition every accepted input must meet (a save reads back as itself).
#define FUZZ_CHECK(cond)                                   \
    do {                                                   \
        if (!(cond))                                       \
            ::fuzz::Finding(#cond, __FILE__, __LINE__);    \
    } while (0)

// The harness's body runs with `bytes` (the input); the system's own
// exceptions are refusals.
#define CARV_FUZZ_TARGET(init)                                                  \
    static void FuzzOne(const QByteArray& bytes);                               \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                          \
    {                                                                           \
        ::fuzz::EnsureApp();                                                    \
        init;                                                                   \
        return 0;                                                               \
    }                                                                           \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)     \
    {                                                                           \
        try {                                                                   \
            FuzzOne(::fuzz::Bytes(data, size));                                 \
        } catch (const Exception&) {                                            \
        }                                                                       \
        return 0;                                                               \
    }                                                                           \
    static void FuzzOne(const QByteArray& bytes)
