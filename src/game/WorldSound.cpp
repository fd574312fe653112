/*
 * Condenses the World's state after a frame's ticks into the values the sound works from, without
 * changing the World. The lap end and the hit were collected by runDueTicks, so the snapshot
 * belongs after updateWorld.
 */
#include "game/WorldSound.h"
#include <algorithm>
#include <cmath>
#include "BulletVehicle/BulletVehicle.h"
#include "audio/SoundCues.h"
#include "game/World.h"

namespace {

// Bullet keeps each wheel's friction use: 1 while it holds, less while it slides.
float weakestGrip(const btRaycastVehicle& vehicle)
{
    // Wheels in the air are skipped, so a car with no contact reports full grip; contacts of 1,
    // 0.4 and 0.7 give 0.4.
    float grip = 1.0f;
    for (int wheel = 0; wheel < vehicle.getNumWheels(); ++wheel) {
        const btWheelInfo& info = vehicle.getWheelInfo(wheel);
        if (info.m_raycastInfo.m_isInContact)
            grip = std::min(grip, float(info.m_skidInfo));
    }
    return grip;
}

}  // namespace

SoundSnapshot soundSnapshot(const World& world)
{
    SoundSnapshot snapshot;
    if (world.frameLapEnd)
        snapshot.lapEnd = world.frameLapEnd->bestOfRun ? SoundSnapshot::LapEnd::BestLap : SoundSnapshot::LapEnd::Lap;
    snapshot.turbo = world.turboActive;
    snapshot.audible = world.soundOn && !world.paused;  // a pause is quiet
    if (world.maxEngineForce > 0.0f)
        snapshot.throttle = std::min(std::fabs(world.engineForce) / world.maxEngineForce, 1.0f);
    // Without a vehicle, speed, grip and hit keep the snapshot's defaults.
    if (!world.vehicle || !world.vehicle->getRaycastVehicle())
        return snapshot;
    const btRaycastVehicle& vehicle = *world.vehicle->getRaycastVehicle();
    snapshot.speedKmh = vehicle.getCurrentSpeedKmHour();
    snapshot.grip = weakestGrip(vehicle);
    snapshot.hit = world.frameHit;
    return snapshot;
}
