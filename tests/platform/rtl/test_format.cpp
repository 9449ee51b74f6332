#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include <gtest/gtest.h>

TEST(Format, Basic)
{
    EXPECT_EQ(Format("%.2d", {5}), "05");
}
