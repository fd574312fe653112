#include <cmath>
#include <cstdlib>
#include "FuzzInput.h"
#include "scene/GateLine.h"
#include "scene/LevelFacts.h"

namespace {

bool usable(const GateLine& gate)
{
    return std::isfinite(gate.a.x) && std::isfinite(gate.a.y) && std::isfinite(gate.b.x) &&
           std::isfinite(gate.b.y) && std::isfinite(gate.z) && glm::distance(gate.a, gate.b) > 0.0f;
}

}  // namespace

// Every file gives the level's facts or the reason why there are none, never
// both and never a throw. Accepted facts are ones the race can use: a named
// level, finite lines with a width, a sun frustum with near before far.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".strecke");
    const LevelFactsRead read = readLevelFacts(path);
    if (!read.facts) {
        if (read.problem.rfind("Streckendaten " + path + " ", 0) != 0)
            std::abort();
        return 0;
    }
    const LevelFacts& facts = *read.facts;
    if (!read.problem.empty() || facts.name.empty() || facts.name.size() > 20 || facts.gates.size() < 2 ||
        facts.gates.size() > 16 || !usable(facts.finish) || !(facts.sunFar > facts.sunNear))
        std::abort();
    for (const GateLine& gate : facts.gates) {
        if (!usable(gate))
            std::abort();
        // A passage through the gate's middle counts, whatever the numbers.
        const Vec2 middle = 0.5f * (gate.a + gate.b);
        const Vec2 left = glm::normalize(Vec2(-(gate.b - gate.a).y, (gate.b - gate.a).x));
        if (!std::isfinite(left.x))
            continue;
        const Vec3 before(middle - 0.01f * left, gate.z), after(middle + 0.01f * left, gate.z);
        const auto crossing = gateCrossing(gate, before, after);
        if (crossing && !(*crossing >= 0.0 && *crossing <= 1.0))
            std::abort();
    }
    return 0;
}
