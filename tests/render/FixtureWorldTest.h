#pragma once
#include <memory>
#include "game/FakeInput.h"
#include "game/World.h"
#include "support/CaptureStreams.h"
#include "support/FixtureLevel.h"
#include "support/GlContext.h"

// The fixture level, plus one object far behind the camera that culling drops,
// built into a World on a real GL context.
class FixtureWorldTest : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        FixtureLevel level;
        level.objects.push_back({"farbox", "plain", "0 -200 0"});
        level.write(dir);
        ScopedChdir inLevel(dir.path);
        CaptureStreams quiet;
        world = std::make_unique<World>("Scene/track1.scene", 4.0f / 3.0f);
        world->controls.input = &keys;
    }

    void TearDown() override
    {
        world.reset();
        GlContextTest::TearDown();
    }

    TempDir dir;
    FakeInput keys;
    std::unique_ptr<World> world;
};
