// Rescues on the shipped level: on its side, on its back, stuck against a rail
// with Up held, or at Backspace, the snail ends on the centre line, facing
// along it, at rest, and the lap clock runs on. A rescue never counts a lap.
#include <cstdio>
#include <functional>
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/LapTiming.h"
#include "race/RaceLevel.h"
#include "rescue/ShippedLevel.h"

namespace {

// Track 1's finish line: the plane x = 0, crossed toward -x.
constexpr float finishLineX = 0.0f;

// Rails stand 10 units from the middle of the road, their invisible wall 0.3 in front.
constexpr float wallFace = 9.7f;
constexpr float bodyHalfWidth = 0.5f, bodyHalfHeight = 0.6f, bodyHalfLength = 1.5f;
// The snail's body lies one unit up its own axis from the chassis origin.
constexpr float bodyLift = 1.0f;
// Lying or stuck, the watch gives it two seconds.
constexpr double rescueWithin = 3.0;
constexpr double settleSeconds = 1.0;
// The start straight, before the finish line: level and wide open.
constexpr int onTheStraight = 10;
// The straight after the first bend climbs; its rails are plain walls.
constexpr int besideARail = 142;

class RescueOnTheLevel : public BarrierLevelTest {
protected:
    void setUpWithContext() override
    {
        BarrierLevelTest::setUpWithContext();
        if (!HasFatalFailure())
            startALap();
    }

    // Rolls the snail across the finish line: lap 1 starts, each time afresh
    // (a later crossing without the gates would count nothing).
    void startALap()
    {
        world->lapCount = 0;
        put(Vec2(4.0f, -48.5f), Vec2(-1.0f, 0.0f), 30.0f);
        for (int i = 0; i < 60 && world->lapCount == 0; ++i)
            frame();
        ASSERT_EQ(world->lapCount, 1) << "the snail did not cross the line";
        // Some time into the lap, so that a clock set back would show.
        for (int i = 0; i < 60; ++i)
            frame();
    }

    // Puts the snail as the fixture does, and where the lap timing last saw
    // it: the move is no drive across the finish line.
    void put(const Vec2& p, const Vec2& heading, float kmh = 0.0f)
    {
        place(p, heading, kmh);
        world->lastPlayerPosition = middle();
    }

    // The pose with the nose along heading, rolled about the snail's length
    // by rollDegrees.
    static btTransform rolled(const Vec2& heading, float rollDegrees)
    {
        const Vec2 d = glm::normalize(heading);
        const btQuaternion yaw(btVector3(0, 1, 0), std::atan2(d.x, -d.y));
        const btQuaternion roll(btVector3(0, 0, 1), glm::radians(rollDegrees));
        btTransform pose;
        pose.setIdentity();
        pose.setRotation(yaw * roll);
        return pose;
    }
    static Vec3 upOf(const btTransform& pose)
    {
        const btVector3 u = pose.getBasis().getColumn(1);
        return Vec3(u.x(), -u.z(), u.y());
    }

    // Puts the snail's body at p, just above the ground, in pose's turn.
    void putTurned(const Vec2& p, btTransform pose)
    {
        put(p, Vec2(0.0f, 1.0f));
        // The body's middle over p, its lowest point a little above the ground.
        const btVector3 up = pose.getBasis().getColumn(1);
        const float reach = std::fabs(up.y()) * bodyHalfHeight + std::sqrt(1.0f - up.y() * up.y()) * bodyHalfWidth;
        const float road = line().at(project(line(), Vec3(p, 0.0f)).segment).z;
        const btVector3 middle(p.x, groundBelow(p.x, p.y, road + 3.0f) + reach + 0.05f, -p.y);
        pose.setOrigin(middle - up * bodyLift);
        world->vehicle->placeChassis(pose);
        world->lastPlayerPosition = this->middle();
    }

    // A point beside centre-line point i: `side` units to its left.
    Vec2 besideTheLine(int i, float side) const
    {
        const Vec2 along = Vec2(line().direction(i));
        return Vec2(line().at(i)) + side * Vec2(-along.y, along.x);
    }

    // What the snail was doing in the tick before a rescue.
    struct BeforeRescue {
        float lowestUp = 1.0f;  // its up axis' lowest scene z: 1 upright, 0 on its side, -1 on its back
        int lastOnRoad = -1;    // the segment it was last on the road beside, or last beside at all
    };

    // Runs frames until the snail is rescued or `seconds` pass; true when it was.
    bool framesUntilRescued(double seconds, BeforeRescue& before)
    {
        const int rescues = world->rescue.count;
        for (double t = 0.0; t < seconds; t += tick) {
            before.lowestUp = std::min(before.lowestUp, up().z);
            const LinePosition at = project(line(), middle());
            if (at.distance <= line().halfWidth || !world->rescue.road.known)
                before.lastOnRoad = at.segment;
            frame();
            if (world->rescue.count != rescues)
                return true;
        }
        return false;
    }
    bool framesUntilRescued(double seconds)
    {
        BeforeRescue ignored;
        return framesUntilRescued(seconds, ignored);
    }

    // The segment of the centre line nearest to p.
    int segmentOf(const Vec3& p) const { return project(line(), p).segment; }
};

TEST_F(RescueOnTheLevel, LyingStuckOrAtBackspaceTheSnailIsPutBackOnTheCentreLine)
{
    const Vec2 railOutward = besideTheLine(besideARail, 1.0f) - Vec2(line().at(besideARail));
    // How the snail lay in the tick before the rescue.
    enum Lying { Upright, OnItsSide, OnItsBack };
    const struct {
        const char* what;
        std::function<void()> setUp;
        Lying lying;
    } cases[] = {
        // With its weight low, at the wheels, the snail rights itself from
        // its side anywhere on this level (on open ground, against a rail,
        // rolled 80 to 120 degrees, beside the road); here it is kept from
        // turning, as if wedged.
        {"on its side, wedged",
         [&] {
             putTurned(besideTheLine(onTheStraight, 2.0f), rolled(Vec2(line().direction(onTheStraight)), 90.0f));
             chassis().setAngularFactor(0.0f);
         },
         OnItsSide},
        {"on its back",
         [&] { putTurned(besideTheLine(onTheStraight, -2.0f), rolled(Vec2(line().direction(onTheStraight)), 180.0f)); },
         OnItsBack},
        {"against a rail with Up held",
         [&] {
             // Nose to the invisible wall in front of the rail, pushing.
             put(besideTheLine(besideARail, wallFace - bodyHalfLength - 0.5f), railOutward);
             input.hold(GLFW_KEY_UP);
         },
         Upright},
        {"Backspace, driving across the road",
         [&] {
             put(besideTheLine(onTheStraight + 20, -4.0f), Vec2(line().direction(onTheStraight + 20)) + Vec2(0, -1),
                 40.0f);
             for (int i = 0; i < 10; ++i)
                 frame();
             input.hold(GLFW_KEY_BACKSPACE);
         },
         Upright},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(world->lapCount, 1);
        const double lapStart = world->lapStartTime;
        const double clockBefore = world->lapTime;
        c.setUp();

        BeforeRescue before;
        const bool rescued = framesUntilRescued(rescueWithin, before);
        input.held.clear();
        chassis().setAngularFactor(1.0f);
        if (!rescued) {
            ADD_FAILURE() << "not rescued within " << rescueWithin << " s; up " << up().z;
            continue;
        }
        const Lying lay = before.lowestUp < -0.7f ? OnItsBack : before.lowestUp < 0.5f ? OnItsSide : Upright;
        EXPECT_EQ(lay, c.lying) << "up axis down to z = " << before.lowestUp;
        const int putAt = segmentOf(middle());
        EXPECT_EQ(velocity(), Vec3(0.0f)) << "not at rest when put down";
        EXPECT_EQ(world->message, "Rettung!");
        for (double t = 0.0; t < settleSeconds; t += tick)
            frame();

        const LinePosition on = project(line(), middle());
        const Vec3 along = line().direction(on.segment);
        const Vec3 level = glm::normalize(Vec3(forward().x, forward().y, 0.0f));
        std::printf("%-44s last on the road at point %d: put at point %d, %.2f from the line, heading off by "
                    "%.1f deg, %.2f km/h after %.0f s\n",
                    c.what, before.lastOnRoad, putAt, on.distance,
                    glm::degrees(std::acos(std::min(1.0f, glm::dot(level, along)))), glm::length(velocity()) * 3.6f,
                    settleSeconds);
        EXPECT_LT(on.distance, 0.2f) << "not on the centre line";
        EXPECT_GT(glm::dot(level, along), std::cos(glm::radians(5.0f))) << "not facing along the track";
        EXPECT_GT(up().z, 0.95f) << "not upright";
        // Put down on a climb it starts to roll back, slowly; it is not thrown.
        EXPECT_LT(glm::length(velocity()), 1.0f) << "not at rest";
        const int behind = line().wrap(before.lastOnRoad - putAt);
        EXPECT_LE(behind, 2) << "put at point " << putAt << ", not at or just behind point " << before.lastOnRoad
                             << " where it was last on the road";

        EXPECT_EQ(world->lapCount, 1) << "the lap count changed";
        EXPECT_EQ(world->lapStartTime, lapStart) << "the lap clock was set back";
        EXPECT_GT(world->lapTime, clockBefore + settleSeconds) << "the lap clock stopped";
        EXPECT_EQ(world->text(TimeText).text, "Zeit: " + formatTime(world->lapTime));
    }
}

// Right before the finish line a rescue keeps the snail before it, so the
// crossing that follows ends the lap (its gates taken as passed), once; right
// after the line it keeps it after it, so driving on counts nothing.
TEST_F(RescueOnTheLevel, ARescueAtTheFinishLineNeverCountsALap)
{
    const struct {
        const char* what;
        float x;            // where the rescue finds it, just east or west of the line
        int lapsAfterwards; // laps completed once it has driven on for three seconds
    } cases[] = {
        {"a hair before the line", finishLineX + 0.1f, 1},
        {"two units before the line", finishLineX + 2.0f, 1},
        {"a hair after the line", finishLineX - 0.1f, 0},
        {"one unit after the line", finishLineX - 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startALap());  // once more: each case begins on lap 1
        world->gatesPassed = int(world->level->facts.gates.size());  // as if driven round
        const int lapsBefore = world->lapCount;
        const double lapStart = world->lapStartTime;
        put(Vec2(c.x, -48.5f), Vec2(-1.0f, 0.0f));
        input.hold(GLFW_KEY_BACKSPACE);
        ASSERT_TRUE(framesUntilRescued(tick));
        input.held.clear();
        const float rescuedX = middle().x;
        EXPECT_EQ(world->lapCount, lapsBefore) << "the rescue itself counted";
        EXPECT_EQ(world->lapStartTime, lapStart);
        EXPECT_EQ(rescuedX > finishLineX, c.x > finishLineX) << "put on the other side of the line, at " << rescuedX;

        input.hold(GLFW_KEY_UP);
        for (int i = 0; i < 180; ++i)
            frame();
        input.held.clear();
        EXPECT_LT(middle().x, finishLineX - 5.0f) << "did not drive on over the line";
        EXPECT_EQ(world->lapCount - lapsBefore, c.lapsAfterwards);
    }
}

}  // namespace
