#pragma once
#include <vector>

#include "TrackDesign.h"

// Walking a layout piece by piece, as a turtle does.
struct Turtle {
    V2 position;
    double heading;  // radians, counter-clockwise from +x
};

constexpr double pi = 3.14159265358979323846;

Turtle walk(const std::vector<Piece>& pieces, Turtle t);

// A layout's end point moves linearly with the lengths of its straights.
// Sets the straights at indices a and b (not parallel) so that the walk from
// `start` heading west ends where it began; throws when either would come out
// shorter than `shortest`.
void closeWithStraights(std::vector<Piece>& pieces, size_t a, size_t b, const V2& start, double shortest);
