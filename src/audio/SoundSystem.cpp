/*
 * Loads a fixed table of WAV files into OpenAL, one buffer and one source per sound, and applies a
 * mix to them each frame. The loops run from construction on at zero gain, and later mixes only
 * change their gain and pitch; one-shots are restarted on demand. A sound that fails to load
 * leaves its source empty, and every later step skips it. Without a context the files are still
 * checked, but play does nothing.
 */
#include "audio/SoundSystem.h"
#include <ostream>
#include "audio/WavFile.h"

namespace {

struct SoundFile {
    const char* name;
    bool loops;
    float volume;  // the sound's own level under the mix's gain
};

// Indexed by Sound, so the rows must stay in the order of that enum's values.
const SoundFile soundFiles[SoundSystem::soundCount] = {
    {"motor.wav", true, 0.55f},
    {"turbo.wav", true, 0.6f},
    {"reifen.wav", true, 0.5f},
    {"aufprall.wav", false, 1.0f},
    {"runde.wav", false, 0.8f},
    {"bestzeit.wav", false, 0.8f},
};

// Any channel count but one is taken as stereo, and any depth but 8 as 16 bits.
ALenum alFormat(const WavSound& sound)
{
    if (sound.channels == 1)
        return sound.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return sound.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

bool isPlaying(ALuint source)
{
    // Preset so that a failed query counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

const char* SoundSystem::fileName(Sound sound) { return soundFiles[sound].name; }

SoundSystem::SoundSystem(const std::string& folder, std::ostream& log)
{
    device.reset(alcOpenDevice(nullptr));
    if (device)
        context.reset(alcCreateContext(device.get(), nullptr));
    if (!context || !alcMakeContextCurrent(context.get())) {
        // The context goes before the device it was created on. An empty context is what load and
        // play later test for silence.
        context.reset();
        device.reset();
        log << "Kein Tonger\xe4t gefunden: das Spiel l\xe4uft ohne Ton weiter." << std::endl;
    }
    // The files are checked even without a device, so that a damaged one is reported.
    for (int sound = 0; sound < soundCount; ++sound)
        load(Sound(sound), folder, log);
    for (Sound loop : {Engine, Turbo, Skid})
        if (sources[loop])
            alSourcePlay(sources[loop].get());
}

// Silences the sources while the context still exists; the owners then free the names.
SoundSystem::~SoundSystem()
{
    for (AlSource& source : sources)
        if (source)
            alSourceStop(source.get());
}

void SoundSystem::load(Sound sound, const std::string& folder, std::ostream& log)
{
    const std::string path = folder + "/" + soundFiles[sound].name;
    const WavResult wav = readWavFile(path);
    // In the message below the literal is split after \xe4, because the d that follows would be
    // read as another hex digit of the escape.
    if (!wav.ok()) {
        if (wav.missing)
            log << "Tondatei " << path << " fehlt: dieser Ton bleibt stumm." << std::endl;
        else
            log << "Tondatei " << path << " ist besch\xe4" "digt (" << wav.error << "): dieser Ton bleibt stumm."
                << std::endl;
        return;
    }
    if (!context)
        return;

    // Local owners free both names on an early return. The source is declared last and so goes
    // first: OpenAL won't delete a buffer still attached to a source.
    AlBuffer buffer;
    AlSource source;
    if (!buffer.create() || !source.create()) {
        log << "Tondatei " << path << " konnte nicht geladen werden: dieser Ton bleibt stumm." << std::endl;
        return;
    }
    // Clears any older error, so that the check below speaks only for the calls in between.
    alGetError();
    alBufferData(buffer.get(), alFormat(wav.sound), wav.sound.samples.data(), ALsizei(wav.sound.samples.size()),
                 wav.sound.sampleRate);
    alSourcei(source.get(), AL_BUFFER, ALint(buffer.get()));
    // Every sound is the snail's own: played at the listener, not placed in the scene.
    alSourcei(source.get(), AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source.get(), AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source.get(), AL_LOOPING, soundFiles[sound].loops ? AL_TRUE : AL_FALSE);
    // Silent until the first mix sets a level, since loops start playing before one arrives.
    alSourcef(source.get(), AL_GAIN, 0.0f);
    if (alGetError() != AL_NO_ERROR) {
        log << "Tondatei " << path << " konnte nicht geladen werden: dieser Ton bleibt stumm." << std::endl;
        return;
    }
    // Stored only once everything succeeded, so a non-empty source always has its buffer attached.
    buffers[sound] = std::move(buffer);
    sources[sound] = std::move(source);
}

void SoundSystem::play(const SoundMix& mix)
{
    if (!context)
        return;
    if (!mix.audible) {
        pauseAll();
        return;
    }
    // Loops must run again before their levels matter; one-shots are started afterwards.
    if (paused)
        resumeLoops();
    setLoop(Engine, mix.engineGain, mix.enginePitch);
    setLoop(Turbo, mix.turboGain, 1.0f);
    setLoop(Skid, mix.skidGain, 1.0f);
    if (mix.thudGain > 0.0f)
        start(Thud, mix.thudGain);
    if (mix.chime == Chime::Lap)
        start(LapChime, 1.0f);
    if (mix.chime == Chime::BestLap)
        start(BestLapChime, 1.0f);
}

void SoundSystem::setLoop(Sound sound, float gain, float pitch)
{
    if (!sources[sound])
        return;
    // The mix's gain is scaled by the file's own volume: 0.5 on the engine gives 0.5 * 0.55 =
    // 0.275.
    alSourcef(sources[sound].get(), AL_GAIN, gain * soundFiles[sound].volume);
    alSourcef(sources[sound].get(), AL_PITCH, pitch);
}

void SoundSystem::start(Sound sound, float gain)
{
    if (!sources[sound])
        return;
    alSourcef(sources[sound].get(), AL_GAIN, gain * soundFiles[sound].volume);
    // A one-shot still sounding starts over from its beginning instead of overlapping itself.
    alSourceRewind(sources[sound].get());
    alSourcePlay(sources[sound].get());
}

void SoundSystem::pauseAll()
{
    // Inaudible frames keep coming here, but only the first has work to do.
    if (paused)
        return;
    for (AlSource& source : sources)
        if (source && isPlaying(source.get()))
            alSourcePause(source.get());
    // A chime that was cut short is not worth finishing later.
    for (Sound shot : {Thud, LapChime, BestLapChime})
        if (sources[shot])
            alSourceStop(sources[shot].get());
    paused = true;
}

// Playing a paused source continues from where it stopped, so the loops pick up without a jump.
void SoundSystem::resumeLoops()
{
    for (Sound loop : {Engine, Turbo, Skid})
        if (sources[loop])
            alSourcePlay(sources[loop].get());
    paused = false;
}
