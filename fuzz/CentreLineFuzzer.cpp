#include <cmath>
#include <cstdlib>
#include "FuzzInput.h"
#include "rescue/RescueRules.h"
#include "rescue/TrackLineFile.h"

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Every file gives a line or the reason why there is none, never both and
// never a throw. An accepted line is one a rescue can use: finite points, a
// direction at each of them, and a place to put the snail from anywhere.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".centre");
    const TrackLineRead read = readTrackLine(path);
    if (!read.line) {
        if (read.missing || read.problem.rfind("Mittellinie ", 0) != 0)
            std::abort();
        return 0;
    }
    const TrackLine& line = *read.line;
    if (!read.problem.empty() || line.size() < 3 || !(line.halfWidth > 0.0f) || !std::isfinite(line.halfWidth))
        std::abort();
    for (int i = 0; i < line.size(); ++i) {
        const Vec3 along = line.direction(i);
        if (!finite(line.at(i)) || !finite(along) || std::fabs(glm::length(along) - 1.0f) > 1e-3f)
            std::abort();
    }
    const GateLine finish{Vec2(0.0f, -56.0f), Vec2(0.0f, -41.0f), 0.0f};
    const Vec3 from[] = {line.at(0), glm::mix(line.at(1), line.at(2), 0.5f), Vec3(0.0f), Vec3(1e4f, -1e4f, 0.0f)};
    for (const Vec3& p : from) {
        RoadMemory memory;
        noteRoad(memory, line, p);
        const RescuePlace place = rescuePlace(line, memory, p, finish);
        const LinePosition on = project(line, place.position);
        if (!finite(place.position) || !finite(place.forward) || on.distance > 1e-3f)
            std::abort();
    }
    return 0;
}
