// What counts as a lap on the shipped level: only a lap through every gate in
// order, driven through the input seam tick by tick.
#include <gtest/gtest.h>
#include "autopilot/Autopilot.h"
#include "autopilot/ShippedLevelWorld.h"
#include "game/FakeInput.h"
#include "game/Tick.h"
#include "game/PlayerTicks.h"
#include "race/RaceLevel.h"
#include "race/RaceRescue.h"

namespace {

class GateRules : public ShippedLevelTest {
protected:
    void setUpWithContext() override
    {
        ShippedLevelTest::setUpWithContext();
        tick(TickInput{});  // the start-up restart puts the snail on its mark
        line = std::make_unique<CentreLine>(world->drawable(world->trackIndex), snailPosition(*world),
                                            snailForward(*world));
    }

    // One tick; remembers every lap and gate it reported.
    void tick(const TickInput& in)
    {
        const TickReport report = tickWorld(*world, in);
        if (report.lap)
            laps.push_back(*report.lap);
        if (report.gate)
            gates.push_back(*report.gate);
    }

    void hold(int ticks, TickInput in)
    {
        for (int i = 0; i < ticks; ++i)
            tick(in);
    }

    // The autopilot's keys, chosen before every tick, until done says so.
    void pilotUntil(const std::function<bool()>& done, int mostTicks = 60 * ticksPerSecond)
    {
        Autopilot pilot(*line, input, {70.0f, 35.0f});
        for (int i = 0; i < mostTicks && !done(); ++i) {
            pilot.chooseKeys(*world);
            tick(samplePlayerInput());
            ASSERT_FALSE(world->restartPending) << "the autopilot fell";
        }
        ASSERT_TRUE(done()) << "not reached in " << mostTicks << " ticks";
    }

    const std::vector<GateLine>& levelGates() const { return world->level->facts.gates; }

    FakeInput input;
    std::unique_ptr<CentreLine> line;
    std::vector<FinishedLap> laps;
    std::vector<PassedGate> gates;
};

TEST_F(GateRules, AFullLapPassesEveryGateInOrderAndCounts)
{
    ASSERT_GE(levelGates().size(), 4u);
    pilotUntil([&] { return !laps.empty(); }, 90 * ticksPerSecond);
    ASSERT_EQ(gates.size(), levelGates().size());
    for (size_t k = 0; k < gates.size(); ++k) {
        EXPECT_EQ(gates[k].gate, int(k) + 1);
        EXPECT_EQ(gates[k].lap, 1);
        if (k > 0) {
            EXPECT_GT(gates[k].split, gates[k - 1].split);
        }
    }
    EXPECT_EQ(laps[0].number, 1);
    EXPECT_GT(laps[0].seconds, 30.0) << "a real lap takes more than half a minute";
    EXPECT_GT(laps[0].seconds, gates.back().split);
    ASSERT_EQ(laps[0].gateSplits.size(), gates.size());
    EXPECT_EQ(laps[0].gateSplits[2], gates[2].split);
    EXPECT_EQ(world->lapCount, 2);
}

TEST_F(GateRules, BackOverTheLineAndForwardAgainIsNoLap)
{
    TickInput up, down;
    up.up = true;
    down.down = true;
    hold(2 * ticksPerSecond, up);
    ASSERT_EQ(world->lapCount, 1) << "over the line: lap 1 runs";
    const double lapStart = world->lapStartTime;
    hold(int(3.5 * ticksPerSecond), down);
    ASSERT_GT(snailPosition(*world).x, 0.0f) << "rolled back behind the line";
    for (int i = 0; i < 10 * ticksPerSecond && snailPosition(*world).x > -5.0f; ++i)
        tick(up);
    ASSERT_LT(snailPosition(*world).x, -5.0f) << "over the line again";
    EXPECT_TRUE(laps.empty());
    EXPECT_EQ(world->lapCount, 1);
    EXPECT_EQ(world->lapStartTime, lapStart) << "the running lap keeps its clock";
}

TEST_F(GateRules, ARescuePastAGateNeverCountsIt)
{
    // Through the first gate, then put back onto the road behind the second
    // one, as a rescue would after a short cut across the island.
    pilotUntil([&] { return gates.size() == 1; });
    const GateLine& second = levelGates()[1];
    const Vec2 middle = 0.5f * (second.a + second.b);
    const Vec2 across = glm::normalize(second.b - second.a);
    const Vec2 forward(-across.y, across.x);  // the gate's left: the way the road runs
    const Vec2 beyond = middle + 8.0f * forward;
    rescueSnail(*world, RescuePlace{Vec3(beyond, second.z), Vec3(forward, 0.0f)});
    pilotUntil([&] { return world->lastPlayerPosition.x < 0.0f && world->lastPlayerPosition.y < -40.0f; },
               90 * ticksPerSecond);
    hold(ticksPerSecond, TickInput{});
    EXPECT_TRUE(laps.empty()) << "over the line without the second gate";
    EXPECT_EQ(gates.size(), 1u) << "no later gate counts before the second";
    EXPECT_EQ(world->lapCount, 1);
}

}  // namespace
