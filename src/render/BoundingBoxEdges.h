#pragma once
#include <array>
#include "Math.h"

// The cube of half side r around center as 12 lines: 24 points, each pair
// one edge.
std::array<Vec3, 24> boundingBoxEdgePoints(const Vec3& center, float r);
