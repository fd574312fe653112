#pragma once
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>
#include "Math.h"
#include "race/ChassisPose.h"
#include "race/TickInput.h"
#include "race/TickReport.h"
#include "rescue/RescueState.h"

class BulletVehicle;
struct RaceLevel;

// Everything a tick needs and nothing else: the physics of one level, the
// snail's driving, steering and turbo, laps and gates, rescue, the fall check
// and game time. No window, no GL, no sound: the game, the tests, --verify and
// the leaderboard server all drive it.
class Race {
public:
    Race();
    // Builds the physics of level and puts the snail at its start. The level
    // must outlive the race.
    explicit Race(std::shared_ptr<const RaceLevel> level);
    virtual ~Race();
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // For a race made empty: builds the physics of level.
    void buildRace(std::shared_ptr<const RaceLevel> level);

    std::shared_ptr<const RaceLevel> level;
    std::unique_ptr<BulletVehicle> vehicle;
    float engineForce = 0.0f;
    float maxEngineForce = 5000.0f;
    float brakeValue = 0.0f;
    float brakeForce = 100.0f;
    float steering = 0.0f;
    float steeringClamp = 0.6f;
    float steeringIncrement = 0.1f;
    double turboReserve = 1.0;
    bool turboActive = false;
    bool turboLocked = false;
    float speed = 0.0f;  // km/h of the latest tick, negative backwards
    ChassisPose pose;    // of the latest tick

    int32_t lapCount = 0;      // the lap being driven; 0 before the first crossing
    double lapStartTime = 0.0;
    double lapTime = 0.0;
    double bestLapTime = DBL_MAX;  // no lap completed yet; kept over restarts
    double lastLapTime = 0.0;      // the lap completed last, in game time
    int32_t gatesPassed = 0;       // gates of the running lap passed in order
    std::vector<double> gateSplits;  // their times since the lap began
    Vec3 lastPlayerPosition{0.0f};   // the snail model's origin after the latest tick

    RescueState rescue;  // putting the snail back on the road
    // Starts true: the first tick puts the snail at the start.
    bool restartPending = true;

    // Game time: only ticks advance it (gameTime = tickCount / 60 s), so
    // stopping the ticks stops the race clock.
    int64_t tickCount = 0;
    double gameTime = 0.0;
    bool floatEnvironmentRestored = false;  // said once a race, in the tick's report
};

// One tick: physics step, turbo, driving, restart, rescue, fall check, laps
// and gates. Advances tickCount and gameTime and says what happened.
TickReport raceTick(Race& race, const TickInput& in);

// Back at the start, at rest: lap count, lap clock and gates cleared (the
// best lap stays).
void restartRace(Race& race);
