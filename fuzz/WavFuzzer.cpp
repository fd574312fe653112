#include <cstdint>
#include <cstdlib>
#include "audio/WavFile.h"

// The WAV reader takes bytes; every input either decodes to whole frames that
// lie within the input, or is refused with a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const WavResult result = decodeWav(data, size);
    if (result.ok()) {
        const WavSound& sound = result.sound;
        const size_t frameBytes = size_t(sound.channels * sound.bitsPerSample / 8);
        if (frameBytes == 0 || sound.samples.empty() || sound.samples.size() % frameBytes != 0 ||
            sound.samples.size() > size || sound.sampleRate <= 0)
            abort();
    } else if (result.error.empty() || !result.sound.samples.empty()) {
        abort();
    }
    return 0;
}
