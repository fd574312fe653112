/*
 * Holds the process's one sound output and the cue state that turns snapshots into mixes.
 */
#include "audio/Audio.h"
#include <iostream>
#include <memory>
#include "audio/SoundCues.h"
#include "audio/SoundSystem.h"

namespace {

std::unique_ptr<SoundSystem> sounds;
SoundCues cues;

}  // namespace

void startAudio(const std::string& folder)
{
    sounds = std::make_unique<SoundSystem>(folder, std::cerr);
    cues = SoundCues();
}

void updateAudio(const SoundSnapshot& now, double frameSeconds)
{
    // Cues advance even with no sound system, so their timing doesn't depend on one.
    const SoundMix mix = cues.next(now, frameSeconds);
    if (sounds)
        sounds->play(mix);
}

void restartAudio() { cues = SoundCues(); }

void stopAudio() { sounds.reset(); }
