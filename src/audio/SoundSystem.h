#pragma once
#include <array>
#include <iosfwd>
#include <string>
#include "audio/AlHandles.h"
#include "audio/QuietSoundLibraries.h"
#include "audio/SoundCues.h"

// The game's sounds on the default OpenAL device: three loops (engine, turbo,
// tyres) that always run and follow the mix, and three one-shots (thud, lap
// chime, best-lap chime). Without a device, or for a sound whose file is
// missing or damaged, it stays silent: every call is then a cheap no-op.
class SoundSystem {
public:
    enum Sound { Engine, Turbo, Skid, Thud, LapChime, BestLapChime, soundCount };

    // Reads the sounds from folder and opens the device; prints one line per
    // problem to log. Never throws for a missing device or file.
    SoundSystem(const std::string& folder, std::ostream& log);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Sets the loops' levels and starts the one-shots the mix asks for.
    // Only parameter changes and play calls: the mixer runs on its own thread.
    void play(const SoundMix& mix);

    bool hasDevice() const { return context != nullptr; }
    // Whether a sound's file was read and handed to the device.
    bool loaded(Sound sound) const { return sources[sound].operator bool(); }

    static const char* fileName(Sound sound);

private:
    void load(Sound sound, const std::string& folder, std::ostream& log);
    void setLoop(Sound sound, float gain, float pitch);
    void start(Sound sound, float gain);
    void pauseAll();
    void resumeLoops();

    QuietSoundLibraries quiet;  // outlives the device: ALSA may complain when it closes too
    AlDevice device;
    AlContext context;
    std::array<AlBuffer, soundCount> buffers;
    std::array<AlSource, soundCount> sources;
    bool paused = false;
};
