#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include "Math.h"

// Matrices computed in two places may differ in the last bits (the compiler
// may fuse multiply-adds differently in each), so compare them with a tolerance.
inline ::testing::AssertionResult matricesNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (std::abs(actual[column][row] - expected[column][row]) > tolerance)
                return ::testing::AssertionFailure() << "element [" << column << "][" << row << "] is "
                                                     << actual[column][row] << ", expected "
                                                     << expected[column][row];
    return ::testing::AssertionSuccess();
}
