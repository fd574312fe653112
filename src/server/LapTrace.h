#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "replay/LapProof.h"
#include "rescue/TrackLine.h"

// A lap as the server drove it, downsampled for its pages: where the snail
// was, how fast, and when. Stored with the lap at acceptance (a few KB), so
// that no page ever draws from what a client claims.
struct TracePoint {
    float lapTime = 0.0f;  // seconds since the lap began
    float x = 0.0f, y = 0.0f;  // scene ground plane
    float speed = 0.0f;    // km/h
};

struct LapTrace {
    std::vector<TracePoint> points;  // in lap order; the first at the line, the last at the line again
};

// One point every this many ticks (and the lap's last): 10 a second.
constexpr int ticksPerTracePoint = 6;

LapTrace traceOf(const std::vector<DrivenSample>& driven);

// "SPUR", version, count, then four f32 a point, little-endian.
std::vector<uint8_t> encodeTrace(const LapTrace& trace);
// nullopt for anything that is not a whole trace of this version.
std::optional<LapTrace> decodeTrace(const std::vector<uint8_t>& bytes);

// How far along the track each point is, in units of the centre line from
// the finish line, increasing through the lap (a snail that drives
// backwards a little stays where it was furthest).
std::vector<float> distancesAlong(const LapTrace& trace, const TrackLine& line, float finishX, float finishY);

// The length of the centre line, closed.
float lineLength(const TrackLine& line);

// The lap time at each of the distances, read off a lap whose points are
// at alongOther (increasing): what the other lap's clock said there.
std::vector<float> timesAt(const std::vector<float>& distances, const LapTrace& other, const std::vector<float>& alongOther);
