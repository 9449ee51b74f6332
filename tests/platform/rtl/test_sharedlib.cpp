// A library loaded on first use: its functions found by name, a missing
// library or function raising Exception with both names, and a table whose
// first filling failed filled at the next call.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SharedLib.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(SharedLib, FindsTheFunctionsOfALoadedLibrary)
{
    const TSharedLib libc("libc.so.6");
    decltype(&::strlen) len = nullptr;
    libc.Resolve("strlen", len);
    ASSERT_NE(len, nullptr);
    EXPECT_EQ(len("Iława"), std::strlen("Iława"));
}

TEST(SharedLib, AMissingLibraryOrFunctionIsAnExceptionNamingIt)
{
    try {
        TSharedLib missing("libcarvantis-nonexistent.so.9");
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("libcarvantis-nonexistent.so.9"))) << e.Message().toStdString();
    }
    const TSharedLib libc("libc.so.6");
    void (*f)() = nullptr;
    try {
        libc.Resolve("carvantis_no_such_function", f);
        FAIL() << "resolved";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("libc.so.6"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("carvantis_no_such_function"))) << e.Message().toStdString();
    }
    EXPECT_EQ(f, nullptr);
}

// The pattern of SharedLib.h: a static table filled by a lambda.
int GAttempts = 0;
const char* GLibrary = "libcarvantis-nonexistent.so.9";

struct TTable {
    decltype(&::strlen) len;
};

const TTable& Table()
{
    static const TTable table = [] {
        ++GAttempts;
        const TSharedLib so(GLibrary);
        TTable t{};
        so.Resolve("strlen", t.len);
        return t;
    }();
    return table;
}

TEST(SharedLib, ATableThatFailedIsFilledAgainAtTheNextCall)
{
    EXPECT_THROW(Table(), Exception);
    EXPECT_THROW(Table(), Exception);
    EXPECT_EQ(GAttempts, 2);
    GLibrary = "libc.so.6";
    EXPECT_EQ(Table().len("abc"), 3u);
    EXPECT_EQ(Table().len("abcd"), 4u);
    EXPECT_EQ(GAttempts, 3) << "filled once it worked";
}

}  // namespace
