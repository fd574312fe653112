// The sound system on a real OpenAL Soft: without a device, with missing and
// damaged files, and recording what it plays into a wave file.
#include <gtest/gtest.h>
#include <chrono>
#include <sstream>
#include <thread>
#include "audio/SoundSystem.h"
#include "level/LevelData.h"
#include "support/OpenAlConfig.h"
#include "support/SoundAnalysis.h"
#include "support/TempDir.h"

namespace {

// A newline at the very end adds no empty line, so a log of one finished line compares equal to a
// list of one string.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A copy of the shipped sounds that a test may damage.
void copySounds(const TempDir& dir)
{
    std::filesystem::copy(level::sourceDir() / "Sounds", dir.path / "Sounds");
}

// The umlauts are single Latin-1 bytes written as escapes, so the comparison does not depend on
// the encoding of the source file.
const char* const noDeviceLine = "Kein Tonger\xe4t gefunden: das Spiel l\xe4uft ohne Ton weiter.";

}  // namespace

TEST(SoundSystem, WithoutADeviceSaysSoOnceAndStaysSilent)
{
    TempDir dir;
    // Has to come before the SoundSystem is constructed, because the constructor already looks for
    // the device and logs the result.
    openal::use(dir.path / "alsoft.conf", openal::noDevice());
    std::ostringstream log;
    SoundSystem sounds((level::sourceDir() / "Sounds").string(), log);
    EXPECT_EQ(linesOf(log.str()), std::vector<std::string>{noDeviceLine});
    EXPECT_FALSE(sounds.hasDevice());
    // Asks for a loop and both kinds of one-shot, then for silence; without a device each call
    // must simply return.
    SoundMix mix;
    mix.engineGain = 1.0f;
    mix.thudGain = 1.0f;
    mix.chime = Chime::BestLap;
    sounds.play(mix);  // a no-op
    mix.audible = false;
    sounds.play(mix);
}

TEST(SoundSystem, EachMissingOrDamagedFileIsOneLineAndOnlyThatSoundIsSilent)
{
    TempDir dir;
    openal::use(dir.path / "alsoft.conf", openal::waveRecorder(dir.path / "recording.wav"));
    copySounds(dir);
    const auto motor = dir.path / "Sounds" / "motor.wav";
    // Read before the write below replaces the file. The first half keeps the header intact but
    // holds fewer data bytes than it announces.
    const std::string bytes = level::readBytes(motor);
    dir.write("Sounds/motor.wav", bytes.substr(0, bytes.size() / 2));
    std::filesystem::remove(dir.path / "Sounds" / "runde.wav");

    std::ostringstream log;
    SoundSystem sounds((dir.path / "Sounds").string(), log);
    const std::string folder = (dir.path / "Sounds").string();
    // The whole log is compared, so any further line or another order fails too. The literal is
    // split after \xe4 because the d that follows is a hex digit and would be taken into the
    // escape.
    EXPECT_EQ(linesOf(log.str()),
              (std::vector<std::string>{
                  "Tondatei " + folder + "/motor.wav ist besch\xe4" "digt (Daten abgeschnitten): dieser Ton bleibt stumm.",
                  "Tondatei " + folder + "/runde.wav fehlt: dieser Ton bleibt stumm."}));
    // Two bad files must not cost the device; the checks after this one rely on it.
    ASSERT_TRUE(sounds.hasDevice());
    EXPECT_FALSE(sounds.loaded(SoundSystem::Engine));
    EXPECT_FALSE(sounds.loaded(SoundSystem::LapChime));
    for (auto id : {SoundSystem::Turbo, SoundSystem::Skid, SoundSystem::Thud, SoundSystem::BestLapChime})
        EXPECT_TRUE(sounds.loaded(id)) << SoundSystem::fileName(id);
    SoundMix mix;
    mix.engineGain = 1.0f;
    mix.chime = Chime::Lap;
    sounds.play(mix);  // the silent sounds are skipped
}

TEST(SoundSystem, PlaysTheLoopsAtTheMixedPitchAndFallsSilentWhenNotAudible)
{
    TempDir dir;
    const auto recording = dir.path / "recording.wav";
    openal::use(dir.path / "alsoft.conf", openal::waveRecorder(recording));
    {
        // The inner scope destroys the SoundSystem before the recording is read back.
        std::ostringstream log;
        SoundSystem sounds((level::sourceDir() / "Sounds").string(), log);
        ASSERT_TRUE(sounds.hasDevice()) << log.str();
        EXPECT_EQ(log.str(), "");
        SoundMix mix;
        mix.engineGain = 1.0f;
        // Captures mix by reference, so each call plays the values set just before it. The sleep
        // lets the device record for that long in real time.
        const auto playFor = [&](double seconds) {
            sounds.play(mix);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
        mix.enginePitch = 1.0f;
        playFor(1.0);
        mix.enginePitch = 2.0f;
        playFor(1.0);
        mix.audible = false;
        playFor(1.0);
    }
    const WavResult wav = readWavFile(recording.string());
    ASSERT_TRUE(wav.ok()) << wav.error;
    const std::vector<float> s = sound::monoSamples(wav.sound);
    // Cuts out the samples between two times, given in seconds from the start of the recording.
    const auto window = [&](double from, double to) {
        return sound::Window::seconds(s, wav.sound.sampleRate, from, to);
    };
    // The middle of each second: the recording starts a little before the first sound.
    const double atPitch1 = sound::dominantFrequency(window(0.3, 0.9), 30.0, 400.0);
    // The search band of 30 to 400 Hz has room for both expected tones, 90 and 180 Hz.
    const double atPitch2 = sound::dominantFrequency(window(1.3, 1.9), 30.0, 400.0);
    std::printf("engine at pitch 1: %.0f Hz, at pitch 2: %.0f Hz; rms %.3f, then %.5f muted\n", atPitch1, atPitch2,
                sound::rms(window(0.3, 1.9)), sound::rms(window(2.3, 2.9)));
    // Doubling the pitch has to double the frequency: 90 Hz becomes 180 Hz. The tolerances allow
    // for the limits of measuring a short window.
    EXPECT_NEAR(atPitch1, 90.0, 3.0);
    EXPECT_NEAR(atPitch2, 180.0, 4.0);
    EXPECT_GT(sound::rms(window(0.3, 1.9)), 0.05);
    // The last second was played with audible false while engineGain was still 1, so the flag
    // alone must silence the loop.
    EXPECT_LT(sound::rms(window(2.3, 2.9)), 0.001);
}
