/*
 * Runs the race one fixed tick at a time: it steps the physics, reads speed and pose back from the
 * chassis, then applies turbo, driving, restart, rescue, fall check and lap rules in that order.
 * The rules themselves sit in free functions, and this code carries their state in Race. Because
 * physics comes first, the forces and steering set in a tick act in the next tick's step. Game
 * time is derived from the tick count, so it gathers no rounding error.
 */
#include "race/Race.h"
#include "race/FloatEnvironment.h"
#include "BulletVehicle/BulletVehicle.h"
#include "race/Driving.h"
#include "race/Laps.h"
#include "race/RaceLevel.h"
#include "race/RaceRescue.h"
#include "race/SceneAxes.h"
#include "race/TickRate.h"

namespace {

constexpr float fallLimit = -3.0f;
// What gravity and the engine can change of the chassis' speed in a second;
// a change beyond it came from the level.
constexpr float drivingAcceleration = 9.81f + 8.0f;

// Exactly one fixed step: the step equals the fixed step, so Bullet's own
// accumulator always runs one sub-step and returns to zero.
void stepPhysics(Race& race)
{
    const float step = float(tickSeconds);
    race.vehicle->getDynamicsWorld()->stepSimulation(step, 1, step);
}

void runTurbo(Race& race, bool controlHeld, TickReport& report)
{
    // The rules work on a copy, so the old race.turboActive is still there to compare with;
    // writing back before the two report lines would lose every start and stop.
    TurboState turbo{race.turboReserve, race.turboActive, race.turboLocked, race.maxEngineForce};
    turboStep(turbo, controlHeld, tickSeconds);
    report.turboStarted = turbo.active && !race.turboActive;
    report.turboStopped = !turbo.active && race.turboActive;
    race.turboReserve = turbo.reserve;
    race.turboActive = turbo.active;
    race.turboLocked = turbo.locked;
    race.maxEngineForce = turbo.maxEngineForce;
}

void driveVehicle(Race& race, const TickInput& in)
{
    const DriveKeys keys{in.up, in.down, in.brake};
    const DriveCommand command = driveCommand(keys, race.speed, race.maxEngineForce, race.brakeForce);
    race.engineForce = command.engineForce;
    race.brakeValue = command.brakeValue;
    const float deflection = quantisedSteer(in.steer);
    // A held steering key wins over the analog stick; a centred stick also takes the key path,
    // which brings the wheels back to straight.
    if (deflection != 0.0f && !in.left && !in.right)
        race.steering =
            analogSteerStep(race.steering, deflection, race.speed, race.steeringClamp, race.steeringIncrement);
    else
        race.steering =
            steerStep(race.steering, in.left, in.right, race.speed, race.steeringClamp, race.steeringIncrement);

    btRaycastVehicle& vehicle = *race.vehicle->getRaycastVehicle();
    for (int frontWheel : {0, 1}) {
        // Force and brake are both written every tick, zeros included, so a released key clears
        // what the last tick set.
        vehicle.applyEngineForce(race.engineForce, frontWheel);
        vehicle.setBrake(race.brakeValue, frontWheel);
    }
    for (int frontWheel : {0, 1})
        vehicle.setSteeringValue(race.steering, frontWheel);
}

btVector3 chassisVelocity(const Race& race)
{
    return race.vehicle->getRaycastVehicle()->getRigidBody()->getLinearVelocity();
}

}  // namespace

Race::Race() = default;

Race::Race(std::shared_ptr<const RaceLevel> level_) { buildRace(std::move(level_)); }

Race::~Race() = default;

void Race::buildRace(std::shared_ptr<const RaceLevel> level_)
{
    level = std::move(level_);
    // Uses the level's ready collision if it has one, otherwise builds it from the triangles for
    // this race alone.
    auto collision = level->collision ? level->collision
                                      : std::make_shared<const TrackCollision>(level->collisionTriangles);
    vehicle = std::make_unique<BulletVehicle>(std::move(collision), physicsFromScene(level->start));
    vehicle->buildWorld();
    rescue.line = level->centreLine;
    lastPlayerPosition = level->start;
}

void restartRace(Race& race)
{
    race.vehicle->resetVehicle();
    // Lap 0 makes the next finish crossing start lap 1 and set a new lapStartTime, so game time
    // can run on through a restart.
    race.lapCount = 0;
    race.gatesPassed = 0;
    race.gateSplits.clear();
    // The tick took its pose before the reset, so it is read again here.
    race.pose = chassisPose(race.vehicle->getRaycastVehicle()->getChassisWorldTransform());
}

TickReport raceTick(Race& race, const TickInput& in)
{
    TickReport report;
    // Checked every tick, not only at the start: a driver may change it at any frame.
    if (std::string changed = restoreExactFloatEnvironment(); !changed.empty() && !race.floatEnvironmentRestored) {
        // Only the report is limited to once a race; the call in the condition still restores the
        // environment on every tick.
        race.floatEnvironmentRestored = true;
        report.floatEnvironmentRestored = std::move(changed);
    }
    const btVector3 velocityBefore = chassisVelocity(race);
    stepPhysics(race);
    race.tickCount += 1;
    race.gameTime = double(race.tickCount) * tickSeconds;
    // At 1/60 s the allowance is 17.81 / 60 = 0.297, so a velocity change of 1.0 leaves a hit of
    // 0.703, and ordinary driving comes out at or below zero.
    const float hit = (chassisVelocity(race) - velocityBefore).length() - drivingAcceleration * float(tickSeconds);

    const btRaycastVehicle& vehicle = *race.vehicle->getRaycastVehicle();
    race.speed = vehicle.getCurrentSpeedKmHour();
    race.pose = chassisPose(vehicle.getChassisWorldTransform());
    Vec3 position = race.pose.modelPosition;
    // The turbo first: the engine force of a tick is that tick's.
    runTurbo(race, in.turbo, report);
    driveVehicle(race, in);

    if (in.restart)
        race.restartPending = true;
    if (race.restartPending) {
        restartRace(race);
        race.restartPending = false;
        report.restarted = true;
        // The snail model stands where the level puts it, not where the chassis' wheels rest.
        position = race.level->start;
        // With both ends of the tick's movement at the start, lapStep sees no motion and the jump
        // back cannot cross a gate or the finish line. A rescue gets the same effect below.
        race.lastPlayerPosition = position;
    }
    if (rescueStep(race, (in.up || in.down) && !in.brake, in.rescue, tickSeconds)) {
        report.rescued = true;
        position = race.lastPlayerPosition;
    }
    if (!report.restarted && !report.rescued && hit > 0.0f)
        report.hit = hit;

    // The restart check is already past, so a fall puts the snail back in the next tick.
    if (position.z < fallLimit) {
        race.restartPending = true;
        report.fell = true;
    }
    // lapStep needs the position of the tick before, so lastPlayerPosition may move on only after
    // it.
    lapStep(race, race.lastPlayerPosition, position, report);
    race.lastPlayerPosition = position;
    return report;
}
