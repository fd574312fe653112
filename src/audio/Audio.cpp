/*
 * Cues turn each frame's snapshot into a mix, which plays only between start and stop.
 */
#include "audio/Audio.h"
#include <iostream>
#include "audio/SoundSystem.h"

Audio::Audio() = default;
// Defined here because unique_ptr can delete only a complete SoundSystem.
Audio::~Audio() = default;

void Audio::start(const std::string& folder)
{
    sounds = std::make_unique<SoundSystem>(folder, std::cerr);
    cues = SoundCues();
}

void Audio::update(const SoundSnapshot& now, double frameSeconds)
{
    const SoundMix mix = cues.next(now, frameSeconds);
    if (sounds)
        sounds->play(mix);
}

// Fresh cues start no thud or chime on their first frame.
void Audio::restart() { cues = SoundCues(); }

void Audio::stop() { sounds.reset(); }
