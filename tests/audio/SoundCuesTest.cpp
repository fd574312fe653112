// The rules that turn the world's frames into the sound's levels and one-shots.
#include <gtest/gtest.h>
#include <algorithm>
#include <cfloat>
#include <vector>
#include "audio/SoundCues.h"

namespace {

// Seconds per frame at 60 frames per second, the default step of these tests.
constexpr double frame = 1.0 / 60.0;

// A snail rolling at 36 km/h, throttle open.
SoundSnapshot rolling()
{
    SoundSnapshot s;
    s.speedKmh = 36.0f;
    s.throttle = 1.0f;
    return s;
}

// The same frame with a hit of the given strength among its ticks.
SoundSnapshot hitBy(float hit)
{
    SoundSnapshot s = rolling();
    s.hit = hit;
    return s;
}

// The mix of the second of two frames.
SoundMix secondFrame(const SoundSnapshot& first, const SoundSnapshot& second, double dt = frame)
{
    // The first frame of a new SoundCues gives no one-shots, so it only serves as the lead-in. A
    // thud or chime can show up in the second frame at the earliest.
    SoundCues cues;
    cues.next(first, dt);
    return cues.next(second, dt);
}

}  // namespace

TEST(SoundLevels, EngineSingsHigherAndLouderWithSpeedAndThrottle)
{
    EXPECT_FLOAT_EQ(enginePitch(0.0f, 0.0f), 0.6f) << "idle";
    EXPECT_FLOAT_EQ(enginePitch(-50.0f, 0.0f), enginePitch(50.0f, 0.0f)) << "reversing sings like driving";
    EXPECT_FLOAT_EQ(enginePitch(1000.0f, 1.0f), 3.0f) << "capped";
    // Starting from 0 also demands a pitch above 0 at standstill. The speeds must stay in
    // ascending order, since each pass compares with the one before.
    float lastPitch = 0.0f, lastGain = 0.0f;
    for (float speed : {0.0f, 10.0f, 40.0f, 80.0f, 120.0f}) {
        SCOPED_TRACE(speed);
        EXPECT_GT(enginePitch(speed, 0.0f), lastPitch);
        EXPECT_GT(enginePitch(speed, 1.0f), enginePitch(speed, 0.0f)) << "throttle lifts the pitch";
        // The gain may stay level between two speeds, whereas the pitch has to rise strictly.
        EXPECT_GE(engineGain(speed, 0.0f), lastGain);
        EXPECT_GT(engineGain(speed, 1.0f), engineGain(speed, 0.0f));
        EXPECT_LE(engineGain(speed, 1.0f), 1.0f);
        lastPitch = enginePitch(speed, 0.0f);
        lastGain = engineGain(speed, 0.0f);
    }
}

TEST(SoundLevels, TyresSquealOnlyWhenSlidingHardAtSpeed)
{
    // The sign of the speed makes no difference, and the gain stops growing at 0.7: grip 0.2 and
    // grip 0 give the same value. At 5 km/h even a complete loss of grip stays silent.
    const struct {
        float speed, grip, gain;
    } cases[] = {
        {50.0f, 1.0f, 0.0f},   // holding
        {50.0f, 0.75f, 0.0f},  // a little slip is no squeal
        {5.0f, 0.0f, 0.0f},    // spinning up from a standstill
        {50.0f, 0.45f, 0.35f},
        {-50.0f, 0.45f, 0.35f},
        {50.0f, 0.2f, 0.7f},
        {50.0f, 0.0f, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h, grip " << c.grip);
        EXPECT_NEAR(skidGain(c.speed, c.grip), c.gain, 1e-5f);
    }
}

TEST(SoundLevels, ThudGrowsWithTheImpact)
{
    EXPECT_EQ(thudGain(0.0f), 0.0f);
    // The gain jumps at the threshold: 0 just below hardHit, 0.25 exactly on it. From there it
    // grows until it reaches its cap of 1 at a strength of 12 or less.
    EXPECT_EQ(thudGain(SoundCues::hardHit - 0.01f), 0.0f);
    EXPECT_FLOAT_EQ(thudGain(SoundCues::hardHit), 0.25f);
    EXPECT_GT(thudGain(8.0f), thudGain(5.0f));
    EXPECT_FLOAT_EQ(thudGain(12.0f), 1.0f);
    EXPECT_FLOAT_EQ(thudGain(100.0f), 1.0f);
}

TEST(SoundCues, LoopsFollowTheFrame)
{
    SoundSnapshot turbo = rolling();
    turbo.turbo = true;
    turbo.grip = 0.2f;
    // A fresh SoundCues is enough here, because the loops depend on the current frame alone and
    // sound from the first one on.
    const SoundMix mix = SoundCues().next(turbo, frame);
    EXPECT_FLOAT_EQ(mix.enginePitch, enginePitch(36.0f, 1.0f));
    EXPECT_FLOAT_EQ(mix.engineGain, engineGain(36.0f, 1.0f));
    EXPECT_GT(mix.turboGain, 0.0f);
    EXPECT_FLOAT_EQ(mix.skidGain, skidGain(36.0f, 0.2f));
    EXPECT_EQ(SoundCues().next(rolling(), frame).turboGain, 0.0f);
}

TEST(SoundCues, OneShotsComeFromWhatTheTicksReported)
{
    // Each row is the second frame after one of steady driving. The lap rows build their snapshot
    // in a lambda that is called on the spot, as only lapEnd differs from rolling().
    const struct {
        const char* what;
        SoundSnapshot frame;
        bool thud;
        Chime chime;
    } cases[] = {
        {"steady driving", rolling(), false, Chime::None},
        {"a wall stops the snail", hitBy(10.0f), true, Chime::None},
        {"a graze below a hard hit", hitBy(SoundCues::hardHit - 0.1f), false, Chime::None},
        {"a lap ends, slower than the best",
         [] { SoundSnapshot s = rolling(); s.lapEnd = SoundSnapshot::LapEnd::Lap; return s; }(), false, Chime::Lap},
        {"a lap beats the run's best",
         [] { SoundSnapshot s = rolling(); s.lapEnd = SoundSnapshot::LapEnd::BestLap; return s; }(), false,
         Chime::BestLap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SoundMix mix = secondFrame(rolling(), c.frame);
        // Only whether there is a thud is compared; its actual gain is printed if the check fails.
        EXPECT_EQ(mix.thudGain > 0.0f, c.thud) << mix.thudGain;
        EXPECT_EQ(mix.chime, c.chime);
    }
}

TEST(SoundCues, AHarderHitThudsLouderAndOneCrashThudsOnce)
{
    EXPECT_GT(secondFrame(rolling(), hitBy(10.0f)).thudGain, secondFrame(rolling(), hitBy(5.0f)).thudGain);

    // Bouncing off the wall in the next frames: one thud, then quiet for a moment.
    SoundCues cues;
    // Uses up the first frame, which would swallow the thud expected in thuds[0].
    cues.next(rolling(), frame);
    std::vector<float> thuds;
    // Half a second of frames, every one reporting the same hard hit, so that any silence among
    // them comes from SoundCues and not from the input.
    for (int k = 0; k < 30; ++k)
        thuds.push_back(cues.next(hitBy(20.0f), frame).thudGain);
    EXPECT_GT(thuds[0], 0.0f);
    // Frames 1 to 16 reach 16/60, about 0.27 s, after the first thud and must be quiet. The next
    // thud may fall anywhere in frames 17 to 29, so the exact length of the pause is left open.
    for (int k = 1; k < 17; ++k)
        EXPECT_EQ(thuds[k], 0.0f) << "frame " << k;
    EXPECT_GT(*std::max_element(thuds.begin() + 17, thuds.end()), 0.0f) << "a later hit thuds again";
}

TEST(SoundCues, SilentWhileNotAudibleAndNoEventCarriedOver)
{
    SoundCues cues;
    // With the first frame out of the way, the silence below can only come from audible being
    // false.
    cues.next(rolling(), frame);
    // Everything that could make a sound is switched on at once: engine, turbo, skid, crash and
    // chime.
    SoundSnapshot muted = rolling();
    muted.audible = false;
    muted.turbo = true;
    muted.grip = 0.0f;
    muted.hit = 10.0f;  // a crash
    muted.lapEnd = SoundSnapshot::LapEnd::BestLap;  // and a best lap
    const SoundMix silent = cues.next(muted, frame);
    EXPECT_FALSE(silent.audible);
    EXPECT_EQ(silent.engineGain, 0.0f);
    EXPECT_EQ(silent.turboGain, 0.0f);
    EXPECT_EQ(silent.skidGain, 0.0f);
    EXPECT_EQ(silent.thudGain, 0.0f);
    EXPECT_EQ(silent.chime, Chime::None);

    // This frame reports no event itself, so a thud or chime in its mix could only have been kept
    // from the muted frame.
    SoundSnapshot back = rolling();
    const SoundMix resumed = cues.next(back, frame);
    EXPECT_TRUE(resumed.audible);
    EXPECT_GT(resumed.engineGain, 0.0f);
    EXPECT_EQ(resumed.chime, Chime::None) << "what happened while muted is not played later";
    EXPECT_EQ(resumed.thudGain, 0.0f);
}

TEST(SoundCues, TheFirstFrameHasNoOneShots)
{
    // Both kinds of one-shot are asked for at once, and neither may come through without a frame
    // before it.
    SoundSnapshot crash = hitBy(10.0f);
    crash.lapEnd = SoundSnapshot::LapEnd::BestLap;
    const SoundMix mix = SoundCues().next(crash, frame);
    EXPECT_EQ(mix.thudGain, 0.0f);
    EXPECT_EQ(mix.chime, Chime::None);
}
