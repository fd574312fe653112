// Every sound the game asks for is shipped, reads with the game's reader, and
// plays without clicks: loops join up, one-shots end in silence.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "audio/SoundSystem.h"
#include "level/LevelData.h"
#include "support/SoundAnalysis.h"

using namespace level;

TEST(LevelSounds, EverySoundReadsAndLoopsJoinWithoutAClick)
{
    // The cast relies on the sounds being numbered from 0 without gaps.
    for (int k = 0; k < SoundSystem::soundCount; ++k) {
        const auto id = SoundSystem::Sound(k);
        const std::string name = SoundSystem::fileName(id);
        SCOPED_TRACE(name);
        const WavResult wav = readWavFile((sourceDir() / "Sounds" / name).string());
        ASSERT_TRUE(wav.ok()) << wav.error;
        EXPECT_EQ(wav.sound.channels, 1);
        EXPECT_EQ(wav.sound.bitsPerSample, 16);
        EXPECT_GE(wav.sound.seconds(), 0.3);
        EXPECT_LE(wav.sound.seconds(), 2.0);

        const std::vector<float> s = sound::monoSamples(wav.sound);
        float largestStep = 0.0f;
        // The largest step between neighbouring samples measures how much the sound jumps anyway.
        // For samples 0, 0.2, 0.1, 0.05 it is 0.2, and the jump from the last back to the first,
        // 0.05, passes as a loop.
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // A new looping sound has to be added here, otherwise it is held to the one-shot rule and
        // must end near zero.
        const bool loops = id == SoundSystem::Engine || id == SoundSystem::Turbo || id == SoundSystem::Skid;
        if (loops)
            EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << "the loop's end does not lead into its start";
        else
            EXPECT_LT(std::fabs(s.back()), 0.001f) << "the sound stops short";
    }
}

// Looks for the strongest frequency over the whole length of each file, but only between the
// case's two bounds, so a stronger tone outside them does not count. With the tolerance of 3 Hz
// the engine passes from 87 to 93 Hz.
TEST(LevelSounds, TheEngineHumsAtItsBaseAndTheChimesRingHigh)
{
    const struct {
        const char* file;
        double lowHz, highHz, expectedHz;
    } cases[] = {
        {"motor.wav", 30.0, 400.0, 90.0},
        {"runde.wav", 500.0, 4000.0, 1760.0},
        {"bestzeit.wav", 500.0, 4000.0, 2093.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const WavResult wav = readWavFile((sourceDir() / "Sounds" / c.file).string());
        ASSERT_TRUE(wav.ok()) << wav.error;
        const std::vector<float> s = sound::monoSamples(wav.sound);
        const sound::Window whole{s, wav.sound.sampleRate, 0, s.size()};
        EXPECT_NEAR(sound::dominantFrequency(whole, c.lowHz, c.highHz), c.expectedHz, 3.0);
    }
}
