#pragma once
#include <memory>
#include <string>
#include "audio/SoundCues.h"

class SoundSystem;

// The game's sound, kept at the edge of the frame: opened once at start-up,
// fed once per frame from the world's state, closed at shutdown. Without a
// device or with a bad file it prints one line and the game plays on silently.
class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Reads the sounds from folder and opens the default device; problems go to std::cerr.
    void start(const std::string& folder = "Sounds");
    // Derives this frame's sound from what the ticks reported and the world shows now.
    // Never waits: it only sets levels and starts sounds; the mixing runs elsewhere.
    void update(const SoundSnapshot& now, double frameSeconds);
    // A new race in place of the last one: no chime or turbo start from the jump between them.
    void restart();
    // Stops every sound and closes the device.
    void stop();

private:
    std::unique_ptr<SoundSystem> sounds;
    SoundCues cues;
};
