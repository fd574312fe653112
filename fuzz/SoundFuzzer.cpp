// The sound system as the game starts it: one of the level's sound files
// replaced by the input, the others present and sound, OpenAL on its null
// device; then a few frames of play mixed from the input. A damaged file stays
// silent with its one line; nothing crashes, hangs or plays what was refused.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "audio/QuietSoundLibraries.h"
#include "audio/SoundCues.h"
#include "audio/SoundSystem.h"
#include "audio/WavFile.h"

namespace fs = std::filesystem;

namespace {

// A short, sound mono 16-bit file for the sounds the input does not replace.
std::string soundWav()
{
    const uint32_t rate = 22050, samples = 64, dataBytes = samples * 2;
    std::string bytes;
    const auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes += "RIFF";
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    bytes += "data";
    u32(dataBytes);
    bytes.append(dataBytes, '\0');
    return bytes;
}

fs::path levelSounds()
{
    static const fs::path folder = fs::temp_directory_path() / ("kr-fuzz-sound-" + std::to_string(getpid()));
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // OpenAL Soft's null device mixes without a sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    fs::create_directories(levelSounds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    {
        // The player's own OpenAL log level, from the input, is kept; none set is quietened.
        const std::string level(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 8));
        const std::string wanted = level.c_str();  // what an environment variable can hold
        if (data[0] & 0x80 && !wanted.empty())
            setenv("ALSOFT_LOGLEVEL", wanted.c_str(), 1);
        else
            unsetenv("ALSOFT_LOGLEVEL");
        const QuietSoundLibraries quiet;
        const char* now = std::getenv("ALSOFT_LOGLEVEL");
        if (!now || std::string(now) != (data[0] & 0x80 && !wanted.empty() ? wanted : std::string("0")))
            abort();
        unsetenv("ALSOFT_LOGLEVEL");
    }
    const auto replaced = SoundSystem::Sound(data[0] % SoundSystem::soundCount);
    for (int s = 0; s < SoundSystem::soundCount; ++s) {
        std::ofstream file(levelSounds() / SoundSystem::fileName(SoundSystem::Sound(s)), std::ios::binary | std::ios::trunc);
        if (s == replaced)
            file.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
        else
            file << soundWav();
    }
    std::ostringstream log;
    SoundSystem sound(levelSounds().string(), log);
    const bool soundOk = readWavFile((levelSounds() / SoundSystem::fileName(replaced)).string()).ok();
    if (sound.hasDevice() && sound.loaded(replaced) != soundOk)
        abort();  // a refused file is never played, a sound one always loaded

    // Frames of play from the same bytes: speed, throttle, turbo, grip and a hit.
    SoundCues cues;
    for (size_t at = 1; at + 4 <= size && at < 64; at += 4) {
        SoundSnapshot now;
        now.speedKmh = float(int8_t(data[at])) * 2.0f;
        now.throttle = float(data[at + 1]) / 255.0f;
        now.turbo = data[at + 2] & 1;
        now.grip = float(data[at + 3]) / 255.0f;
        now.hit = float((data[at + 2] >> 2) & 3) * 5.0f;  // none, a graze, a crash, a hard crash
        now.lapEnd = SoundSnapshot::LapEnd((data[at + 2] >> 4) % 3);
        now.audible = !(data[at + 2] & 2);
        const SoundMix mix = cues.next(now, 1.0 / 60.0);
        if (!std::isfinite(mix.enginePitch) || !std::isfinite(mix.engineGain) || mix.engineGain < 0.0f)
            abort();
        sound.play(mix);
    }
    return 0;
}
