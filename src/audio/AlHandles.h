#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#include <memory>

// Owners of OpenAL handles; each is released once, by its owner's destructor.
// Buffers and sources need the context current when they are made and freed,
// so an owner of all of them declares the device first, then the context,
// then the buffers, then the sources.

struct AlDeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
using AlDevice = std::unique_ptr<ALCdevice, AlDeviceCloser>;

struct AlContextDestroyer {
    void operator()(ALCcontext* context) const
    {
        if (alcGetCurrentContext() == context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};
using AlContext = std::unique_ptr<ALCcontext, AlContextDestroyer>;

// One AL name (buffer or source) with its matching delete call.
template <void (*Generate)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)>
class AlName {
public:
    AlName() = default;
    ~AlName() { release(); }
    AlName(AlName&& other) noexcept : name(other.name) { other.name = 0; }
    AlName& operator=(AlName&& other) noexcept
    {
        if (this != &other) {
            release();
            name = other.name;
            other.name = 0;
        }
        return *this;
    }
    AlName(const AlName&) = delete;
    AlName& operator=(const AlName&) = delete;

    // Makes a name; false when the context cannot (the owner stays empty).
    bool create()
    {
        release();
        alGetError();
        Generate(1, &name);
        if (alGetError() != AL_NO_ERROR)
            name = 0;
        return name != 0;
    }
    ALuint get() const { return name; }
    explicit operator bool() const { return name != 0; }

private:
    void release()
    {
        if (name)
            Delete(1, &name);
        name = 0;
    }
    ALuint name = 0;
};

using AlBuffer = AlName<alGenBuffers, alDeleteBuffers>;
using AlSource = AlName<alGenSources, alDeleteSources>;
