#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Uncompressed PCM sound as OpenAL takes it: 8-bit unsigned or 16-bit signed
// little-endian samples, one or two channels interleaved.
struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<uint8_t> samples;

    size_t frameCount() const { return samples.size() / size_t(channels * bitsPerSample / 8); }
    double seconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }
};

// A decoded sound, or why the bytes are not one (a short German reason).
struct WavResult {
    WavSound sound;
    std::string error;
    bool missing = false;  // no file at all, rather than a damaged one

    bool ok() const { return error.empty(); }
};

// Largest sound file the game reads; anything longer is refused unread.
constexpr size_t largestWavBytes = 16u << 20;

// Decodes a RIFF/WAVE file held in memory. Every chunk size is checked
// against the bytes present before it is used; the RIFF size is not trusted.
WavResult decodeWav(const uint8_t* data, size_t size);

// Reads and decodes a file; a missing file gives the reason "fehlt".
WavResult readWavFile(const std::string& path);

// The sound as a WAV file: 16-byte fmt chunk, then the data chunk.
std::string encodeWav(const WavSound& sound);
