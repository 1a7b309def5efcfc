#include <gtest/gtest.h>

#include "curve/CubicBspline.h"

TEST(CubicBspline, StartsEmpty) {
    CubicBspline curve(2, false);
    EXPECT_EQ(curve.Num_Controls(), 0);
}
