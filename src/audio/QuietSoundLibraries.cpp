#include "audio/QuietSoundLibraries.h"
#include <dlfcn.h>
#include <cstdlib>

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietSoundLibraries::QuietSoundLibraries()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // No ALSA on the machine: then it has nothing to say either.
    alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    setAlsaErrorHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setAlsaErrorHandler)
        setAlsaErrorHandler(ignoreAlsaError);
}

QuietSoundLibraries::~QuietSoundLibraries()
{
    if (setAlsaErrorHandler)
        setAlsaErrorHandler(nullptr);  // ALSA's own handler again
    if (alsa)
        dlclose(alsa);
}
