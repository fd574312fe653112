#pragma once
#include <vector>
#include "replay/LapRecord.h"

// A pose at a moment of the lap (seconds since the lap started; negative
// before the line).
struct TimedPose {
    double lapSeconds = 0.0;
    GhostPose pose;
};

// The poses of a record from the ticks of a lap: pose k at lap time k / 60 s,
// posesForLap(lapSeconds) of them, each blended between the two samples
// around it. samples run in increasing time; times outside them take the
// nearest sample.
std::vector<GhostPose> resampleLap(const std::vector<TimedPose>& samples, double lapSeconds);

// Where the ghost is at a lap time: between the record's poses, standing at
// the start before the lap and at the finish after it. poses must not be empty.
GhostPose ghostPoseAt(const std::vector<GhostPose>& poses, double lapSeconds);

// a at 0, b at 1; the orientation turns the short way round.
GhostPose blendGhostPoses(const GhostPose& a, const GhostPose& b, float t);
