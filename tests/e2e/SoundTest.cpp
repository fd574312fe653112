// What the game plays, recorded by OpenAL Soft's wave writer: the real binary
// driven with xdotool, and the real world driven a lap by the autopilot.
#include <gtest/gtest.h>
#include <cfloat>
#include <cstdio>
#include "audio/Audio.h"
#include "game/WorldSound.h"
#include "autopilot/Autopilot.h"
#include "e2e/GameProcess.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/Update.h"
#include "game/WorldParts.h"
#include "level/LevelData.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/OpenAlConfig.h"
#include "support/SoundAnalysis.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// Passed to startPlaying in each test that starts the real game; quitSeconds likewise goes to the
// wait for the game's exit.
const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;
// One byte, 0xE4, for each a-umlaut, and the newline included, because the tests compare this with
// the whole of standard error.
const char* const noDeviceLine = "Kein Tonger\xe4t gefunden: das Spiel l\xe4uft ohne Ton weiter.\n";

// The game's data folders as links, with a copy of the sounds that a test may damage.
class LevelWithOwnSounds {
public:
    LevelWithOwnSounds()
    {
        // A link keeps its target as written, so sourceDir has to be absolute; a relative path
        // would be resolved from the temporary folder.
        for (const char* folder : {"Scene", "Objects", "Materials", "Textures", "Shader"})
            fs::create_directory_symlink(level::sourceDir() / folder, dir.path / folder);
        // Without the recursive option only the files directly inside Sounds are copied, so a
        // sound kept in a subfolder would be absent here.
        fs::copy(level::sourceDir() / "Sounds", dir.path / "Sounds");
    }
    void cutInHalf(const std::string& sound) const
    {
        const std::string bytes = level::readBytes(dir.path / "Sounds" / sound);
        // Keeps the front of the file, so the header still announces more data than follows; a
        // file of 1001 bytes keeps 500. The write lands in the copied folder, which is why Sounds
        // must not become a link like the others.
        dir.write("Sounds/" + sound, bytes.substr(0, bytes.size() / 2));
    }
    // Public because its path is the game's working folder. This object has to outlive the session
    // that runs in it.
    TempDir dir;
};

// OpenAL's configuration for the game about to start (the child inherits ALSOFT_CONF).
struct OpenAlConfigured {
    explicit OpenAlConfigured(const std::string& alsoftConfig) { openal::use(dir.path / "alsoft.conf", alsoftConfig); }
    TempDir dir;
};

// The game on its own X server, with OpenAL configured by the test.
class SoundSession : private OpenAlConfigured, public GameSession {
public:
    // Bases are built in the order the class lists them, so the configuration is written before
    // GameSession's constructor runs and deleted only after its destructor. Swapping the two bases
    // would break that.
    SoundSession(const fs::path& levelDir, const std::string& alsoftConfig)
        : OpenAlConfigured(alsoftConfig), GameSession(levelDir)
    {
    }

    // Static, so that the lap test can wait without having a session.
    static void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

// Hands the sample rate back through rate. The check inside is an EXPECT because ASSERT needs a
// function returning void; after a failed read the caller still goes on with whatever was loaded.
std::vector<float> readRecording(const fs::path& path, int& rate)
{
    const WavResult wav = readWavFile(path.string());
    EXPECT_TRUE(wav.ok()) << path << ": " << wav.error;
    rate = wav.sound.sampleRate;
    return sound::monoSamples(wav.sound);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(SoundOfTheGame, DrivingRaisesTheEnginePitchAndTSilencesIt)
{
    TempDir recordingDir;
    const fs::path recording = recordingDir.path / "recording.wav";
    SoundSession session(level::sourceDir(), openal::waveRecorder(recording));
    ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
    session.wait(1.0);

    // The length of the recording so far serves as the clock. Marks taken this way are positions
    // in the file, so the windows below fit the samples however long the start took.
    const double upPressed = openal::recordedSeconds(recording);
    session.send("keydown Up");
    session.wait(5.0);
    const double upReleased = openal::recordedSeconds(recording);
    session.send("keyup Up");
    session.send("key t");
    // Leaves half a second between the key and the silent window, so that sound already on its way
    // into the file is not measured as sound after T.
    session.wait(0.5);
    const double muted = openal::recordedSeconds(recording);
    session.wait(2.0);
    const double quit = openal::recordedSeconds(recording);
    session.send("key Escape");
    // The game has to be gone before the recording is read, or the file might still be incomplete.
    ASSERT_EQ(session.game.wait(quitSeconds), 0) << session.err();
    EXPECT_EQ(session.err(), "");

    int rate = 0;
    const std::vector<float> s = readRecording(recording, rate);
    const auto window = [&](double from, double to) { return sound::Window::seconds(s, rate, from, to); };
    // The pitch is compared between the first and the last second of the five that Up is held,
    // searching only from 30 to 400 Hz. A first value of 60 Hz would require more than 78 Hz at
    // the end.
    const double firstHz = sound::dominantFrequency(window(upPressed, upPressed + 1.0), 30.0, 400.0);
    const double lastHz = sound::dominantFrequency(window(upReleased - 1.0, upReleased), 30.0, 400.0);
    const double drivingRms = sound::rms(window(upPressed, upReleased));
    const double mutedRms = sound::rms(window(muted, quit));
    std::printf("engine: %.0f Hz in the first second of Up, %.0f Hz in the last; rms %.3f driving, %.5f after T\n",
                firstHz, lastHz, drivingRms, mutedRms);
    EXPECT_GT(drivingRms, 0.02) << "the recording is silent";
    EXPECT_GT(lastHz, 1.3 * firstHz);
    EXPECT_LT(mutedRms, 0.002) << "T did not silence the game";
}

TEST(SoundOfTheGame, WithoutADeviceOrWithADamagedFileSaysSoOnceAndPlaysOn)
{
    const struct {
        const char* what;
        std::string config;
        // Null leaves all sounds whole.
        const char* cutSound;
        // The whole expected standard error. In the damaged-sound case the literal is split after
        // \xe4 because the d of the next syllable is a hex digit and would be read as part of the
        // escape.
        std::string line;
    } cases[] = {
        {"no device", openal::noDevice(), nullptr, noDeviceLine},
        {"engine sound cut in half", openal::waveRecorder("/dev/null"), "motor.wav",
         "Tondatei Sounds/motor.wav ist besch\xe4" "digt (Daten abgeschnitten): dieser Ton bleibt stumm.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the session, so the folder is removed only after the session has been
        // destroyed.
        LevelWithOwnSounds level;
        if (c.cutSound)
            level.cutInHalf(c.cutSound);
        SoundSession session(level.dir.path, c.config);
        ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
        session.send("keydown Up");
        session.wait(1.0);
        session.send("keyup Up");
        session.send("key t");
        session.send("key Escape");
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        // Equality rather than a search: a repeated line or an extra message from a library fails
        // as well.
        EXPECT_EQ(session.err(), c.line);
        const std::string out = session.out();
        // On failure shows at most the last 300 characters; the size test keeps the unsigned
        // subtraction from wrapping on shorter output.
        EXPECT_EQ(countOf(out, "Spiel beendet!\n"), 1u) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    }
}

// Without a sound card OpenAL Soft and ALSA each have their say; the player
// reads only the game's own line, in the encoding of the locale. The last case
// makes ALSA look for a card that no machine has.
TEST(SoundOfTheGame, WithoutASoundCardOnlyTheGameSpeaksInThePlayersEncoding)
{
    TempDir configDir;
    const fs::path missingCard = configDir.path / "alsoft.conf";
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // game reads it.
    std::ofstream(missingCard) << "[general]\ndrivers=alsa\n[alsa]\ndevice=hw:KeineKarte\n";
    // With a card present the default cases expect no line at all, so what they check depends on
    // the machine; the ALSA case expects its line on either kind.
    const bool machineHasACard = fs::exists("/proc/asound/card0");
    const std::string utf8Line = "Kein Tonger\xc3\xa4t gefunden: das Spiel l\xc3\xa4uft ohne Ton weiter.\n";
    const struct {
        const char* what;
        Environment environment;
        std::string line;
    } cases[] = {
        {"OpenAL's defaults, no locale", {{"ALSOFT_CONF", ""}}, machineHasACard ? "" : noDeviceLine},
        {"OpenAL's defaults, C.UTF-8", {{"ALSOFT_CONF", ""}, {"LANG", "C.UTF-8"}}, machineHasACard ? "" : utf8Line},
        {"ALSA without its card, C.UTF-8", {{"ALSOFT_CONF", missingCard.string()}, {"LANG", "C.UTF-8"}}, utf8Line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain GameSession, since each case brings its own ALSOFT_CONF instead of the one
        // SoundSession would set.
        GameSession session(level::sourceDir(), {}, c.environment);
        ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
        session.send("key Escape");
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        EXPECT_EQ(session.err(), c.line);
        EXPECT_EQ(countOf(session.out(), "Spiel beendet!\n"), 1u) << session.out();
    }
}

namespace {

// The shipped level driven by the autopilot through the input seam, with the
// game's sound recorded; nothing is drawn.
class SoundOfALap : public GlContextTest {
protected:
    // The order matters: OpenAL is configured before startAudio, and the working folder changes
    // before the world is loaded by its relative path.
    void setUpWithContext() override
    {
        openal::use(recordingDir.path / "alsoft.conf", openal::waveRecorder(recording));
        chdir = std::make_unique<ScopedChdir>(sourceFolder());
        {
            // Swallows what loading prints; the inner block ends this capture before the one for
            // the audio begins.
            CaptureStreams quiet;
            world = std::make_unique<World>("Scene/track1.scene", 4.0f / 3.0f);
        }
        // A best lap no lap beats: the first lap end is a plain one.
        world->bestLapTime = 1.0;
        CaptureStreams audioLines;
        startAudio();
        // A message while the audio starts, such as a missing device, stops the test here instead
        // of failing later as a silent recording.
        ASSERT_EQ(audioLines.stderrText(), "");
        frame();
        line = std::make_unique<CentreLine>(world->drawable(world->trackIndex), snailPosition(*world),
                                            snailForward(*world));
    }

    // Audio stops before the world goes, and the GL context is left until last. The lap test has
    // already called stopAudio by then, so it must tolerate a second call.
    void TearDown() override
    {
        stopAudio();
        world.reset();
        chdir.reset();
        GlContextTest::TearDown();
    }

    // Advances the fake clock and the world by a fixed sixtieth of a second without waiting, so
    // game time and the recording's time need not agree.
    void frame()
    {
        const double dt = 1.0 / 60.0;
        input.now += dt;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
        updateAudio(soundSnapshot(*world), dt);
    }

    // Drives until the lap count reaches `lap`; returns the recording's length then.
    double driveUntilLap(Autopilot& pilot, int lap)
    {
        // The limit is game time since the fixture began, not per call: all laps of a test share
        // the 600 seconds.
        while (world->lapCount < lap && input.now < 600.0) {
            pilot.chooseKeys(*world);
            frame();
        }
        EXPECT_EQ(world->lapCount, lap) << "the autopilot did not get round";
        return openal::recordedSeconds(recording);
    }

    // Drives in real time, as the game would, for a stretch of plain engine sound.
    void driveInRealTime(Autopilot& pilot, double seconds)
    {
        // One second makes 60 frames, each followed by a wait, so at least that much real time
        // passes for the recorder.
        for (int k = 0; k < int(seconds * 60.0); ++k) {
            pilot.chooseKeys(*world);
            frame();
            SoundSession::wait(1.0 / 60.0);
        }
    }

    TempDir recordingDir;
    // Initialised from recordingDir, which therefore has to be declared first.
    fs::path recording = recordingDir.path / "recording.wav";
    std::unique_ptr<ScopedChdir> chdir;
    FakeInput input;
    std::unique_ptr<World> world;
    std::unique_ptr<CentreLine> line;
};

}  // namespace

TEST_F(SoundOfALap, ALapEndRingsTheChimeAndANewBestLapTheBrighterOne)
{
    Autopilot pilot(*line, input, {70.0f, 35.0f});
    driveUntilLap(pilot, 1);
    const double engineFrom = openal::recordedSeconds(recording);
    driveInRealTime(pilot, 1.0);
    const double engineTo = openal::recordedSeconds(recording);
    const double lapEnd = driveUntilLap(pilot, 2);
    SoundSession::wait(1.5);  // the chime rings while the game would go on
    // Any finished lap time is below this, so the next lap end counts as a new best.
    world->bestLapTime = DBL_MAX;
    const double bestLapEnd = driveUntilLap(pilot, 3);
    SoundSession::wait(1.5);
    // Ends the recording before it is read back.
    stopAudio();

    int rate = 0;
    const std::vector<float> s = readRecording(recording, rate);
    // Hides the namespace level for the rest of this test.
    const auto level = [&](double from, double to, double hz) {
        return sound::toneLevel(sound::Window::seconds(s, rate, from, to), hz);
    };
    // The higher tone is about 1.19 times the lower, so neither is a multiple of the other and
    // each can be measured separately.
    const double lap = 1760.0, best = 2093.0;
    // The chimes against a second of plain driving.
    const double lapBefore = level(engineFrom, engineTo, lap), lapAfter = level(lapEnd - 0.2, lapEnd + 0.8, lap);
    const double bestBefore = level(engineFrom, engineTo, best);
    const double bestAfter = level(bestLapEnd - 0.2, bestLapEnd + 0.8, best);
    const double bestAtLapEnd = level(lapEnd - 0.2, lapEnd + 0.8, best);
    std::printf("driving %.2f to %.2f s (rms %.3f); lap chime (%.0f Hz): %.4f while driving, %.4f after the lap end "
                "at %.2f s; best-lap chime (%.0f Hz): %.4f while driving, %.4f after the best lap at %.2f s, %.4f at "
                "the plain lap end\n",
                engineFrom, engineTo, sound::rms(sound::Window::seconds(s, rate, engineFrom, engineTo)), lap, lapBefore,
                lapAfter, lapEnd, best, bestBefore, bestAfter, bestLapEnd, bestAtLapEnd);
    EXPECT_GT(sound::rms(sound::Window::seconds(s, rate, engineFrom, engineTo)), 0.02) << "the engine is silent";
    EXPECT_GT(lapAfter, 0.02);
    // Relative as well as absolute: with 0.001 while driving the fixed 0.02 decides, with 0.003
    // the chime must exceed 0.03.
    EXPECT_GT(lapAfter, 10.0 * lapBefore);
    EXPECT_GT(bestAfter, 0.02);
    EXPECT_GT(bestAfter, 10.0 * bestBefore);
    EXPECT_LT(bestAtLapEnd, 0.2 * bestAfter) << "a plain lap end rang the best-lap chime";
}
