#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Mesh.h"

// One piece of a circuit's layout: a straight (radius 0) or an arc.
struct Piece {
    double length;     // straight length; 0 for an arc
    double radius;     // arc radius
    double turn;       // arc angle in degrees, positive left
    double endHeight;  // road height at its end; NaN: no height key there
};

// A round hill on the island: height at the centre, falling off like a bell.
struct Hill {
    V2 centre;
    double radius, height;
};

// Everything that makes one track its own: the layout of the road, the lie of
// the land, the scenery's seeds and the facts the game reads from the track's
// .strecke file. The generator builds every track from one of these.
struct TrackDesign {
    std::string stem;    // file names: Scene/<stem>.scene, .centre, .strecke
    std::string name;    // shown to the player
    std::string title;   // in the files' first comment
    std::string suffix;  // appended to the names of the track's own objects
    std::string summary; // one line for the generator's log

    // The first centre-line point; the road leaves it heading west (-x), the
    // way the game puts the snail down at the start.
    V2 start{0.0};
    // The closed layout from that point, with the free straights solved.
    std::vector<Piece> (*layout)(const V2& start) = nullptr;
    // Arc length from the start point to the finish line, and how far before
    // the line the snail waits.
    double finishDistance = 40.0;
    double startBeforeFinish = 8.0;

    // The land: gently rolling meadows of this height and noise seed, hills on
    // them, and a coast this far beyond the outer road edge.
    double rolling = 5.0;
    uint32_t rollingSeed = 3;
    std::vector<Hill> hills;
    double coastWidth = 36.0;
    uint32_t coastSeed = 7;

    // Scenery: how many trees and rocks are tried for, their seeds, and the
    // share of conifers among the trees.
    int trees = 110;
    uint64_t treeSeed = 20240611;
    double treeSpacing = 5.5;
    double coniferShare = 0.45;
    int rocks = 18;
    uint64_t rockSeed = 777;
    uint32_t rockShapeSeed = 500;

    // Checkpoint gates spread evenly along the lap.
    int gates = 5;

    // The sun's shadow frustum and the snail model's heading offset.
    double sunFieldOfView = 75.0, sunNear = 70.0, sunFar = 288.0;
    double headingOffset = 88.0;
    // The medals' reach over the author time, in percent: gold, silver, bronze.
    double goldPercent = 5.0, silverPercent = 15.0, bronzePercent = 35.0;
};

// All tracks the generator writes, track 1 first.
const std::vector<TrackDesign>& trackDesigns();
