#pragma once
#include "Math.h"
#include "rescue/TrackLine.h"
#include "scene/GateLine.h"

// The rules that decide when the snail is put back on the road and where.
// Pure: they see only what a tick hands them.

// What one tick shows of the snail.
struct SnailSense {
    Vec3 position{0.0f};       // scene coordinates
    Vec3 up{0.0f, 0.0f, 1.0f}; // its own up axis, unit length
    bool driving = false;      // Up or Down held, not braking
    bool rescueKey = false;    // Backspace
};

enum class RescueReason { None, Key, Tilted, Stuck };

// Memory of the watch between ticks.
struct RescueWatch {
    double tiltedFor = 0.0;    // game seconds on its side or back
    bool lying = false;        // tipped over and not yet upright again
    double stuckFor = 0.0;     // game seconds driving without getting anywhere
    Vec3 stuckFrom{0.0f};      // where the present stuck spell began
};

// Lying more than tiltLimitDegrees from upright, or driving without
// progress, for rescuePatience seconds of game time calls for a rescue; the
// key at once. A snail that has tipped over counts as lying until it is
// back within uprightDegrees: sliding on its side it bobs across the limit.
constexpr float tiltLimitDegrees = 60.0f;
constexpr float uprightDegrees = 30.0f;
constexpr double rescuePatience = 2.0;
// Moving this far from where a stuck spell began counts as progress.
constexpr float progressDistance = 1.0f;

// Advances the watch by one tick of dt seconds and says whether, and why,
// the snail is to be rescued now. A rescue starts the watch afresh.
RescueReason watchRescue(RescueWatch& watch, const SnailSense& snail, double dt);

// Memory of where the snail was last on the road.
struct RoadMemory {
    bool known = false;
    LinePosition lastOnRoad;
};

// Remembers the snail's place on the line while it is on the road.
void noteRoad(RoadMemory& memory, const TrackLine& line, const Vec3& position);

struct RescuePlace {
    Vec3 position{0.0f};  // on the centre line, at road height
    Vec3 forward{1.0f, 0.0f, 0.0f};  // along the track, level
};

// The centre-line point at or just behind where the snail left the road (or
// behind where it is, if it never did), facing the way the track runs. Never
// a point before the finish line when it left the road after it, so that
// driving on does not count a second crossing.
RescuePlace rescuePlace(const TrackLine& line, const RoadMemory& memory, const Vec3& position,
                        const GateLine& finish);
