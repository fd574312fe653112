/*
 * Checks the driving rules as plain functions, without physics or a window. Keys and speed give an
 * engine force or a brake value, steeringDamping scales each change of the wheel angle, and
 * steerStep returns the next angle from the last one. The turbo differs in that turboStep changes
 * a TurboState kept between calls, so those tests depend on the order of their steps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "race/Driving.h"

namespace {

constexpr float maxForce = 2000.0f;
constexpr float brake = 100.0f;

// A negative engineForce drives backwards. No row expects force and brake together: a command does
// one or the other, or neither when no key is held.
struct DriveCase {
    const char* what;
    DriveKeys keys;
    float speed;
    float engineForce;
    float brakeValue;
};

const DriveCase driveCases[] = {
    {"no key rolls freely", {}, 20.0f, 0.0f, 0.0f},
    {"up drives forward", {true, false, false}, 0.0f, maxForce, 0.0f},
    {"up while slowly rolling back still drives", {true, false, false}, -0.9f, maxForce, 0.0f},
    {"up while rolling back brakes", {true, false, false}, -1.0f, 0.0f, brake},
    {"down while driving forward brakes", {false, true, false}, 1.0f, 0.0f, brake},
    {"down while nearly standing reverses", {false, true, false}, 0.9f, -maxForce, 0.0f},
    {"down while reversing keeps reversing", {false, true, false}, -10.0f, -maxForce, 0.0f},
    {"up wins over down", {true, true, false}, 10.0f, maxForce, 0.0f},
    {"space brakes over up", {true, false, true}, 10.0f, 0.0f, brake},
    {"space brakes over down", {false, true, true}, 0.0f, 0.0f, brake},
};

TEST(DriveCommand, FollowsTheKeysAndTheSpeed)
{
    for (const DriveCase& c : driveCases) {
        const DriveCommand command = driveCommand(c.keys, c.speed, maxForce, brake);
        EXPECT_EQ(command.engineForce, c.engineForce) << c.what;
        EXPECT_EQ(command.brakeValue, c.brakeValue) << c.what;
    }
}

TEST(Steering, DampingShrinksTheStepWithSpeed)
{
    // Full steps when standing; ever smaller ones the faster the snail goes,
    // reversing like driving forward, yet never none at all.
    EXPECT_FLOAT_EQ(steeringDamping(0.0f), 1.0f);
    // Must stay in ascending order, because each damping is compared with the one before it.
    const float speeds[] = {0.5f, 5.0f, 20.0f, 50.0f, 100.0f, 200.0f};
    float slower = steeringDamping(0.0f);
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        const float damping = steeringDamping(speed);
        EXPECT_LT(damping, slower);
        EXPECT_GT(damping, 0.0f);
        EXPECT_FLOAT_EQ(steeringDamping(-speed), damping);
        slower = damping;
    }
    // At 100 km/h a key press turns the wheels by less than a tenth of a standing one.
    EXPECT_LT(steeringDamping(100.0f), 0.1f);
}

// Positive angles are to the left, negative ones to the right.
struct SteerCase {
    const char* what;
    float steering;
    bool left, right;
    float speed;
    float expected;
};

constexpr float clamp = 0.6f;
constexpr float inc = 0.1f;
// Has to be defined above steerCases: the globals of one file are initialised in order, and the
// table computes with this value.
const float fast = steeringDamping(100.0f);

// Snapping needs both keys up: 0.15 without a key becomes 0, while the 0.1 of a first key press
// stays. With a key held at 100 km/h the net change is inc * fast less half of it, so 0.05 * fast.
// In the last row the keys cancel and centring is nil at speed 0, which leaves 0.3.
const SteerCase steerCases[] = {
    // Standing: a key steers by the full increment and nothing centres.
    {"left from straight, standing", 0.0f, true, false, 0.0f, 0.1f},
    {"right from straight, standing", 0.0f, false, true, 0.0f, -0.1f},
    {"no key keeps the angle while standing", 0.4f, false, false, 0.0f, 0.4f},
    {"no key keeps the angle while reversing", -0.4f, false, false, -5.0f, -0.4f},
    // Rolling forward: keys steer against half-rate centring, no key centres fully.
    {"left at 100 km/h is damped and half centred", 0.2f, true, false, 100.0f, 0.2f + inc * fast - inc * 0.5f * fast},
    {"right at 100 km/h is damped and half centred", -0.2f, false, true, 100.0f, -0.2f - inc * fast + inc * 0.5f * fast},
    {"no key centres a left turn", 0.4f, false, false, 1.0f, 0.4f - inc * steeringDamping(1.0f)},
    {"no key centres a right turn", -0.4f, false, false, 1.0f, -0.4f + inc * steeringDamping(1.0f)},
    {"small angles snap straight", 0.15f, false, false, 1.0f, 0.0f},
    {"small angles snap straight even standing", -0.05f, false, false, 0.0f, 0.0f},
    // The clamp stops further steering; it can be passed by one step at most.
    {"left at the clamp only centres", 0.6f, true, false, 0.0f, 0.6f},
    {"right at the clamp only centres", -0.6f, false, true, 0.0f, -0.6f},
    {"left just below the clamp overshoots by one step", 0.55f, true, false, 0.0f, 0.65f},
    {"both keys cancel, then half-centre", 0.3f, true, true, 0.0f, 0.3f},
};

TEST(Steering, StepsCentresAndClamps)
{
    for (const SteerCase& c : steerCases)
        EXPECT_NEAR(steerStep(c.steering, c.left, c.right, c.speed, clamp, inc), c.expected, 1e-6f) << c.what;
}

TEST(Steering, HeldKeyStaysWithinOneStepOfTheClamp)
{
    // Standing still, nothing centres, so the angle only grows, by 0.1 a step. Rounding may leave
    // the sixth step just under 0.6 and allow a seventh, hence the accepted range from 0.6 to 0.7.
    float steering = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
        steering = steerStep(steering, true, false, 0.0f, clamp, inc);
    EXPECT_GE(steering, clamp);
    EXPECT_LE(steering, clamp + inc + 1e-6f);
}

TEST(Turbo, DrainsInTwoSecondsLocksAndRecharges)
{
    TurboState turbo;
    const double dt = 0.01;
    int burningFrames = 0;
    // With the key held, turboStep returns true while the turbo burns; the call that returns false
    // is the one that locks it, so the state checked after the loop comes from that call.
    while (turboStep(turbo, true, dt)) {
        ASSERT_TRUE(turbo.active);
        ASSERT_EQ(turbo.maxEngineForce, turboEngineForce);
        ++burningFrames;
        // Ends the loop after 10 simulated seconds if the reserve does not drain.
        ASSERT_LT(burningFrames, 1000) << "the reserve never runs out";
    }
    // 200 frames of 0.01 s are expected; the tolerance lets rounding cost or add one frame, but
    // not two.
    EXPECT_NEAR(burningFrames * dt, 2.0, 0.015);
    EXPECT_TRUE(turbo.locked);
    EXPECT_FALSE(turbo.active);
    EXPECT_EQ(turbo.maxEngineForce, normalEngineForce) << "a drained turbo must not keep boosting";

    // Released: recharges at 0.1 per second; held again while the reserve is
    // still 0.1 or less, it stays locked.
    EXPECT_TRUE(turboStep(turbo, false, 0.5));
    // Half a second has brought back only about 0.05, so holding the key again must not start the
    // turbo.
    EXPECT_FALSE(turboStep(turbo, true, dt));
    EXPECT_TRUE(turbo.locked);
    // Another 0.06 lifts the reserve to about 0.11, just over the 0.1 needed to unlock.
    EXPECT_TRUE(turboStep(turbo, false, 0.6));
    EXPECT_GT(turbo.reserve, 0.1);
    EXPECT_TRUE(turboStep(turbo, true, dt)) << "above 0.1 the turbo unlocks";
    EXPECT_FALSE(turbo.locked);
    EXPECT_TRUE(turbo.active);
}

TEST(Turbo, RechargeStopsAtFull)
{
    TurboState turbo;
    // 0.2 s at 0.1 per second adds 0.02, giving 1.01. The limit is checked before adding, so the
    // second step finds the reserve full, returns false and leaves it alone.
    turbo.reserve = 0.99;
    EXPECT_TRUE(turboStep(turbo, false, 0.2));
    EXPECT_NEAR(turbo.reserve, 1.01, 1e-12) << "one step may pass 1.0";
    EXPECT_FALSE(turboStep(turbo, false, 0.2));
    EXPECT_NEAR(turbo.reserve, 1.01, 1e-12);
    EXPECT_EQ(turbo.maxEngineForce, normalEngineForce);
}

}  // namespace
