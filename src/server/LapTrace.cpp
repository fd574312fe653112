/*
 * Thins a driven lap to a short list of points, packs it into bytes and back, and compares two
 * laps by place instead of by time. traceOf makes the points, encodeTrace and decodeTrace share
 * one byte layout, distancesAlong projects the points onto the centre line, and timesAt reads
 * another lap's clock at those distances. No state is kept between calls, and distances of two
 * laps compare only when both were measured with the same line and finish point.
 */
#include "server/LapTrace.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/LittleEndian.h"

namespace {
const char traceMagic[4] = {'S', 'P', 'U', 'R'};
constexpr uint32_t traceVersion = 1;
constexpr size_t traceHeader = 4 + 4 + 4;
constexpr size_t bytesPerPoint = 16;
constexpr uint32_t mostPoints = 60 * 60 * 10;  // an hour's lap

void putFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    putLittle(out, bits, 4);
}

float floatAt(const uint8_t* at)
{
    const uint32_t bits = uint32_t(getLittle(at, 4));
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Distance of p's projection along the line from its first point.
float alongLine(const TrackLine& line, const std::vector<float>& cumulative, float x, float y)
{
    const LinePosition at = project(line, Vec3(x, y, 0.0f));
    const Vec3 a = line.at(at.segment), b = line.at(at.segment + 1);
    const float segment = std::hypot(b.x - a.x, b.y - a.y);
    return cumulative[size_t(at.segment)] + at.along * segment;
}
}  // namespace

// Keeps samples 0, 6, 12 and so on, plus the last: 14 samples give indices 0, 6, 12 and 13. A last
// sample that falls on the step is taken once.
LapTrace traceOf(const std::vector<DrivenSample>& driven)
{
    LapTrace trace;
    for (size_t i = 0; i < driven.size(); ++i)
        if (i % ticksPerTracePoint == 0 || i + 1 == driven.size())
            trace.points.push_back({float(driven[i].lapTime), driven[i].position.x, driven[i].position.y, driven[i].speed});
    return trace;
}

std::vector<uint8_t> encodeTrace(const LapTrace& trace)
{
    std::vector<uint8_t> out(traceMagic, traceMagic + 4);
    putLittle(out, traceVersion, 4);
    putLittle(out, trace.points.size(), 4);
    for (const TracePoint& point : trace.points) {
        putFloat(out, point.lapTime);
        putFloat(out, point.x);
        putFloat(out, point.y);
        putFloat(out, point.speed);
    }
    return out;
}

std::optional<LapTrace> decodeTrace(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < traceHeader || std::memcmp(bytes.data(), traceMagic, 4) != 0 ||
        getLittle(bytes.data() + 4, 4) != traceVersion)
        return std::nullopt;
    const uint64_t count = getLittle(bytes.data() + 8, 4);
    // The count is bounded before it is multiplied or memory is taken for it. The size must then
    // match exactly: two points mean 12 + 2 * 16 = 44 bytes, nothing cut off and nothing behind.
    if (count < 2 || count > mostPoints || bytes.size() != traceHeader + count * bytesPerPoint)
        return std::nullopt;
    LapTrace trace;
    trace.points.resize(size_t(count));
    for (size_t i = 0; i < trace.points.size(); ++i) {
        const uint8_t* at = bytes.data() + traceHeader + i * bytesPerPoint;
        TracePoint& point = trace.points[i];
        point = {floatAt(at), floatAt(at + 4), floatAt(at + 8), floatAt(at + 12)};
        // Any four bytes make a float, NaN and infinity included; one such value would spread
        // through distances and times, so it refuses the whole trace.
        if (!std::isfinite(point.lapTime) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.speed))
            return std::nullopt;
    }
    return trace;
}

float lineLength(const TrackLine& line)
{
    float length = 0.0f;
    for (int i = 0; i < line.size(); ++i)
        length += std::hypot(line.at(i + 1).x - line.at(i).x, line.at(i + 1).y - line.at(i).y);
    return length;
}

std::vector<float> distancesAlong(const LapTrace& trace, const TrackLine& line, float finishX, float finishY)
{
    // Entry i is the length up to point i; the extra last entry takes in the closing segment and
    // so is the whole length.
    std::vector<float> cumulative(size_t(line.size()) + 1, 0.0f);
    for (int i = 0; i < line.size(); ++i)
        cumulative[size_t(i) + 1] =
            cumulative[size_t(i)] + std::hypot(line.at(i + 1).x - line.at(i).x, line.at(i + 1).y - line.at(i).y);
    const float length = cumulative.back();
    const float finish = alongLine(line, cumulative, finishX, finishY);

    std::vector<float> distances;
    float furthest = 0.0f;
    float previous = 0.0f;
    float laps = 0.0f;  // whole lengths added where the line's end is passed
    for (size_t i = 0; i < trace.points.size(); ++i) {
        // With length 100 and the finish at 30, a projection at 20 gives (20 - 30 + 100) mod 100 =
        // 90, and one at 32 gives 2.
        float d = std::fmod(alongLine(line, cumulative, trace.points[i].x, trace.points[i].y) - finish + length, length);
        if (i == 0 && d > length / 2)
            d -= length;  // the lap begins just before the line
        // A fall of more than half the length is the wrap, not driving backwards: after 95, a raw
        // 1 becomes 101.
        if (i > 0 && d + laps < previous - length / 2)
            laps += length;
        d += laps;
        previous = d;
        if (i + 1 == trace.points.size())
            d = std::max(d, length);  // at the line again
        furthest = i == 0 ? std::max(d, 0.0f) : std::max(furthest, d);
        distances.push_back(std::min(furthest, length));
    }
    return distances;
}

std::vector<float> timesAt(const std::vector<float>& distances, const LapTrace& other, const std::vector<float>& alongOther)
{
    std::vector<float> times;
    times.reserve(distances.size());
    for (float d : distances) {
        // Needs alongOther sorted and matching other.points one to one, with at least one point.
        // Where several points share a distance, the earliest is found.
        const auto next = std::lower_bound(alongOther.begin(), alongOther.end(), d);
        if (next == alongOther.begin()) {
            times.push_back(other.points.front().lapTime);
            continue;
        }
        if (next == alongOther.end()) {
            times.push_back(other.points.back().lapTime);
            continue;
        }
        const size_t j = size_t(next - alongOther.begin());
        const float d0 = alongOther[j - 1], d1 = alongOther[j];
        const float t0 = other.points[j - 1].lapTime, t1 = other.points[j].lapTime;
        // With d0 = 10, d1 = 14, t0 = 2.0 and t1 = 2.4, a d of 11 gives 2.1.
        times.push_back(d1 > d0 ? t0 + (t1 - t0) * (d - d0) / (d1 - d0) : t1);
    }
    return times;
}
