// What the player reads when one frame runs several ticks: the lap texts, the
// status message, the record, the needle and the turbo gauge after each frame
// of five ticks, over two laps with a rescue in the second, on the shipped
// level with records on. The lines are pinned in tests/data/hud/.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include "autopilot/Autopilot.h"
#include "autopilot/ShippedLevelWorld.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/Records.h"
#include "game/Update.h"
#include "support/TempDir.h"

namespace {

const std::string pinnedLines = std::string(sourceFolder()) + "/tests/data/hud/frames-of-five-ticks.txt";
constexpr int ticksPerFrame = 5;
constexpr int64_t rescueTick = 3000;  // in the second lap, on the road

// The autopilot's ticks, with Backspace held for one of them.
class RescueOnce : public TickSource {
public:
    explicit RescueOnce(TickSource& pilot_) : pilot(pilot_) {}
    bool next(const Race& race, TickInput& in) override
    {
        if (!pilot.next(race, in))
            return false;
        in.rescue = race.tickCount == rescueTick;
        return true;
    }

private:
    TickSource& pilot;
};

class FramePresentation : public ShippedLevelTest {
protected:
    void setUpWithContext() override
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            oldDataHome = old;
        setenv("XDG_DATA_HOME", data.path.c_str(), 1);
        ShippedLevelTest::setUpWithContext();
    }
    void TearDown() override
    {
        ShippedLevelTest::TearDown();
        if (oldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    }

    // The texts as the frame left them, but the running lap time.
    std::string texts() const
    {
        const World& w = *world;
        return w.text(LapText).text + " | " + w.text(BestLapText).text + " | " + w.text(MessageText).text + " | " +
               w.records.recordText->text;
    }
    // With the running time, the message's seconds, the needle and the turbo gauge.
    std::string shown() const
    {
        const World& w = *world;
        std::ostringstream line;
        line << w.text(TimeText).text << " | " << texts() << " | message " << std::fixed << std::setprecision(4)
             << w.messageTime << " | needle " << w.needleValue << " | turbo "
             << w.drawable(w.turboGaugeIndex).modelMatrix[1][1];
        return line.str();
    }

    TempDir data;
    std::string oldDataHome;
    FakeInput input;
};

TEST_F(FramePresentation, FramesOfSeveralTicksShowWhatTheirLastTickLeft)
{
    {
        CaptureStreams quiet;
        startRecords(*world, scenePath, true);
    }
    world->controls.input = &input;
    updateWorld(*world, Vec3(0.0f), Vec3(0.0f), 1.0 / 60.0);  // the start-up restart
    const CentreLine line(world->drawable(world->trackIndex), snailPosition(*world), snailForward(*world));
    Autopilot pilot(line, input, {70.0f, 35.0f});
    AutopilotTicks pilotTicks(*world, pilot);
    RescueOnce ticks(pilotTicks);
    world->setTickSource(&ticks);

    CaptureStreams quiet;
    std::string lines;
    std::string last;
    const double dt = ticksPerFrame / 60.0;
    for (int frame = 0; world->lapCount < 3 && frame < 20000; ++frame) {
        input.now += dt;
        ASSERT_TRUE(updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt));
        // Every change of a text, and every five seconds.
        if (texts() != last || frame % 60 == 0)
            lines += std::to_string(world->tickCount) + ": " + shown() + "\n";
        last = texts();
    }
    world->setTickSource(nullptr);
    EXPECT_EQ(world->rescue.count, 1) << "the rescue did not happen";
    ASSERT_EQ(world->lapCount, 3);

    std::ifstream file(pinnedLines, std::ios::binary);
    std::stringstream pinned;
    pinned << file.rdbuf();
    if (!file) {
        ADD_FAILURE() << "no " << pinnedLines << "; these are the lines now:\n" << lines;
        return;
    }
    EXPECT_EQ(lines, pinned.str());
}

}  // namespace
