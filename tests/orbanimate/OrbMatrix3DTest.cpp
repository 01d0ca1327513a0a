/*
 * Checks that a matrix of sixteen numbers converts to and from the platform's six-number form, and
 * that a clone has numbers of its own.
 */
#include <gtest/gtest.h>

#include "orbanimate/geom/OrbMatrix3D.h"

TEST(OrbMatrix3DTest, ConvertsBetweenSixteenNumbersAndTheTwoDimensionalMatrix) {
    const auto identity = OrbMatrix3D().toMatrix();
    EXPECT_EQ(identity->a, 1);
    EXPECT_EQ(identity->d, 1);
    EXPECT_EQ(identity->b + identity->c + identity->tx + identity->ty, 0);
    EXPECT_EQ(OrbMatrix3D(std::vector<double>(15, 7)).toMatrix()->a, 1);  // only 16 numbers are taken

    const auto raised = OrbMatrix3D::fromMatrix(platform::Matrix{2, 0, 0, 3, 10, -4});
    // The scales 2 and 3 land at indices 0 and 5, the translation 10, -4 at 12 and 13.
    EXPECT_EQ(raised->toString(), "[2,0,0,0,0,3,0,0,0,0,1,0,10,-4,0,1]");
    const auto back = raised->toMatrix();
    EXPECT_EQ(back->a, 2);
    EXPECT_EQ(back->d, 3);
    EXPECT_EQ(back->tx, 10);
    EXPECT_EQ(back->ty, -4);

    const auto copy = raised->clone();
    copy->rawData->items[0] = rt::Value(5.0);
    EXPECT_EQ(raised->toMatrix()->a, 2);
    EXPECT_EQ(copy->toMatrix()->a, 5);
}
