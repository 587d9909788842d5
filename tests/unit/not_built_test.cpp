// Catalogue entries whose example is not written yet.
#include "common/not_built.h"

#include <gtest/gtest.h>

TEST(NotBuiltDeathTest, SaysSoOnStandardErrorWithStatusTwo) {
  EXPECT_EXIT(exampleNotBuilt(17), testing::ExitedWithCode(2), "^example 17 is not built yet\n$");
}
