#pragma once

// Without a sound card OpenAL Soft and ALSA each write their own error lines
// to standard error (ten on a machine without one), before the game says in
// one line that it plays on without sound. While this lives they keep quiet:
// OpenAL Soft's log level is none (read from ALSOFT_LOGLEVEL when the first
// device opens; a level the player set is kept), and ALSA's error handler is
// replaced in the library OpenAL loads, reached through dlopen so that the
// game links no ALSA of its own. Make it before the first device opens.
class QuietSoundLibraries {
public:
    QuietSoundLibraries();
    ~QuietSoundLibraries();
    QuietSoundLibraries(const QuietSoundLibraries&) = delete;
    QuietSoundLibraries& operator=(const QuietSoundLibraries&) = delete;

private:
    using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                      const char* format, ...);
    using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

    void* alsa = nullptr;  // libasound, kept loaded while its handler is ours
    SetAlsaErrorHandler setAlsaErrorHandler = nullptr;
};
