// The follow camera on the shipped level, moved by the real frame update while
// the autopilot drives: behind the snail, above it, looking along its heading.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "autopilot/Autopilot.h"
#include "autopilot/ShippedLevelWorld.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Update.h"
#include "game/WorldParts.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

namespace {

constexpr float followDistance = 5.0f;
// The view may miss the heading by a few degrees (the model's zero heading is
// not exactly the camera's); a camera turned the wrong way misses by 180.
constexpr float headingToleranceDegrees = 4.0f;

float degreesBetween(const Vec2& a, const Vec2& b)
{
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class FollowCameraOnTheShippedLevel : public ShippedLevelTest {
protected:
    void frame(double dt = 1.0 / 60.0)
    {
        input.now += dt;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    // Where the eye is and where it looks, in scene coordinates, against the
    // snail's place and heading.
    void expectBehindAboveAndAlongTheHeading(const std::string& when)
    {
        SCOPED_TRACE(when);
        const Mat4 eyeToScene = glm::inverse(world->camera->view);
        const Vec3 eye(eyeToScene * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        const Vec3 looking = glm::normalize(Vec3(eyeToScene * Vec4(0.0f, 0.0f, -1.0f, 0.0f)));
        // The camera follows the snail as drawn, between the last two ticks.
        const Vec3 snail(world->drawable(world->playerIndex).modelMatrix[3]);
        const Vec3 heading = glm::normalize(snailForward(*world));

        EXPECT_NEAR(glm::distance(eye, snail), followDistance, 1e-2f);
        const Vec3 eyeToSnail = snail - eye;
        EXPECT_GT(glm::dot(Vec2(eyeToSnail), glm::normalize(Vec2(heading))), 0.8f * followDistance)
            << "the eye is not behind the snail";
        EXPECT_GT(eye.z, snail.z + 1.0f) << "the eye is not above the snail";
        EXPECT_LT(degreesBetween(Vec2(looking), Vec2(heading)), headingToleranceDegrees)
            << "the view does not follow the heading";
        // Down at the snail and the road ahead: steeper than the snail's own
        // slope by 10 to 30 degrees.
        const float lookingDown = glm::degrees(std::asin(heading.z) - std::asin(looking.z));
        EXPECT_GT(lookingDown, 10.0f) << "looks too flat to see over the snail";
        EXPECT_LT(lookingDown, 30.0f) << "looks too steeply down to see the road ahead";
    }

    FakeInput input;
};

TEST_F(FollowCameraOnTheShippedLevel, StaysBehindAndAboveTheSnailLookingAlongItsHeading)
{
    frame();  // the start-up restart puts the snail on its mark
    expectBehindAboveAndAlongTheHeading("on the start mark");
    ASSERT_FALSE(HasFailure());

    // Round the first bends and up the climb: every few seconds of driving.
    const CentreLine line(world->drawable(world->trackIndex), snailPosition(*world), snailForward(*world));
    Autopilot pilot(line, input, {70.0f, 35.0f});
    float turned = 0.0f;
    Vec2 lastHeading(snailForward(*world));
    for (int update = 1; update <= 60 * 40; ++update) {
        pilot.chooseKeys(*world);
        frame();
        ASSERT_FALSE(world->restartPending) << "the snail fell off";
        const Vec2 heading(snailForward(*world));
        turned += degreesBetween(lastHeading, heading);
        lastHeading = heading;
        if (update % (60 * 4) == 0) {
            expectBehindAboveAndAlongTheHeading("after " + std::to_string(update / 60) + " s, " +
                                                std::to_string(int(turned)) + " degrees turned");
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(turned, 90.0f) << "the drive should have turned the snail";
}

}  // namespace
