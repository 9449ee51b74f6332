/*
 * Checks that an exception carries the call stack of its throw and that the stack resolves to
 * function, file and line. File and line come from debug information, so the test build needs it.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StackTrace.h"
#include <gtest/gtest.h>

namespace {

HB_DECLARE_EXCEPTION(ETraceTestError, Exception)

[[gnu::noinline]] void RaiseTraced()
{
    throw ETraceTestError(QStringLiteral("traced"));
}

} // namespace

TEST(StackTrace, AnExceptionKeepsTheStackOfItsThrowNamedFromTheDebugInformation)
{
    try {
        RaiseTraced();
        FAIL();
    } catch (const Exception& e) {
        ASSERT_TRUE(e.StackTrace());
        const QList<TStackTrace::TFrame> frames = e.StackTrace()->Resolve();
        ASSERT_FALSE(frames.isEmpty());
        bool found = false;
        for (const auto& f : frames)
            if (f.Function.contains(QLatin1String("RaiseTraced"))) {
                found = true;
                EXPECT_TRUE(f.File.endsWith(QLatin1String("test_stacktrace.cpp"))) << f.File.toStdString();
                // The line of the throw in RaiseTraced, counted in this file: adding or removing
                // lines above it means changing this number.
                EXPECT_EQ(f.Line, 11);
            }
        EXPECT_TRUE(found);
        // the capture itself is not part of it (constructor frames may be,
        // as the optimiser leaves them: a report passes over them)
        for (const auto& f : frames)
            EXPECT_FALSE(f.Function.contains(QLatin1String("TStackTrace::Capture")));
        // copies share the stack
        const ETraceTestError copy(static_cast<const ETraceTestError&>(e));
        EXPECT_EQ(copy.StackTrace(), e.StackTrace());
    }
}

TEST(StackTrace, AnAddressNoSymbolCoversStaysUnnamed)
{
    const QList<TStackTrace::TFrame> f = TStackTrace::ResolveAddress(0);
    ASSERT_EQ(f.size(), 1);
    EXPECT_TRUE(f[0].Function.isEmpty());
    EXPECT_EQ(f[0].Line, 0);
    EXPECT_EQ(TStackTrace::Capture()->Addresses().size() <= size_t(TStackTrace::MaxFrames), true);
}
