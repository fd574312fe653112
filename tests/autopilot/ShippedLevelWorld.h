#pragma once
#include "base/LoadError.h"
#include <memory>
#include <string>
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/World.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The shipped level built for real in a hidden GL context; fresh() builds a
// new one for another run from the start.
class ShippedLevelTest : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        chdir = std::make_unique<ScopedChdir>(sourceFolder());
        fresh();
    }

    void TearDown() override
    {
        world.reset();
        chdir.reset();
        resetRenderOptions();
        gRunning = true;
        GlContextTest::TearDown();
    }

    void fresh()
    {
        world.reset();
        resetRenderOptions();  // the first tick restarts the race, as at start-up
        gRunning = true;
        CaptureStreams quiet;
        try {
            world = asLoadError([&] { return std::make_unique<World>(scenePath, 4.0f / 3.0f); });
        } catch (const LoadError& message) {
            FAIL() << message.what();
        }
    }

    std::string scenePath = "Scene/track1.scene";  // set before fresh() for another track
    std::unique_ptr<ScopedChdir> chdir;
    std::unique_ptr<World> world;
};
