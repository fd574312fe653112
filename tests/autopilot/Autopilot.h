#pragma once
#include <functional>
#include <string>
#include "Math.h"
#include "autopilot/CentreLine.h"
#include "game/PlayerTicks.h"
#include "game/World.h"

class World;
class FakeInput;

// Drives the snail along a centre line with the player's own keys: Up, Space
// and the cursor keys, chosen afresh before every update.
class Autopilot {
public:
    struct Limits {
        float topSpeed;     // km/h on straights
        float cornerSpeed;  // km/h where the line turns by a right angle ahead
    };

    Autopilot(const CentreLine& line, FakeInput& input, Limits limits);

    // Sets the keys for the next update.
    void chooseKeys(const World& world);

    // Aim this far left of the centre line (negative: right); used to leave the road.
    float aimOffset = 0.0f;
    // Index on the line the snail is nearest to.
    int progress = -1;
    // How far the snail has strayed from the centre line at most.
    float worstDeviation = 0.0f;

private:
    const CentreLine& line;
    FakeInput& input;
    Limits limits;
};

// The autopilot as the game's tick source: it chooses the keys afresh before
// every tick, whatever the frame rate.
class AutopilotTicks : public TickSource {
public:
    explicit AutopilotTicks(Autopilot& pilot_) : pilot(pilot_) { setTickSource(this); }
    ~AutopilotTicks() override { setTickSource(nullptr); }
    AutopilotTicks(const AutopilotTicks&) = delete;
    AutopilotTicks& operator=(const AutopilotTicks&) = delete;

    bool next(const Race& race, TickInput& in) override
    {
        const World& world = static_cast<const World&>(race);
        if (stopBefore && stopBefore(world))
            return false;
        pilot.chooseKeys(world);
        in = samplePlayerInput();
        return true;
    }

    // When set and true, the ticks stop (and the game would end) before the next one.
    std::function<bool(const World&)> stopBefore;

private:
    Autopilot& pilot;
};

// Collidable scene objects with a triangle within `radius` of p, nearest
// first, as "name (distance)": says what blocks a stuck snail.
std::string objectsNear(const World& world, const Vec3& p, float radius);

// The snail in scene coordinates, as the latest tick left it.
Vec3 snailPosition(const World& world);
Vec3 snailForward(const World& world);
float snailSpeed(const World& world);
