#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// An OpenAL Soft configuration file for one test: either a wave-file "device"
// that records what is played, in real time, as 16-bit mono at 22050 Hz, or a
// driver list that finds no device. OpenAL reads it once per process, at its
// first use; ctest runs every test in its own process.
namespace openal {

inline std::string waveRecorder(const std::filesystem::path& recording)
{
    return "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=22050\n"
           "[wave]\nfile=" + recording.string() + "\n";
}

inline std::string noDevice() { return "[general]\ndrivers=keines\n"; }

// Writes the configuration and names it in ALSOFT_CONF for this process and its children.
inline void use(const std::filesystem::path& configFile, const std::string& config)
{
    std::ofstream(configFile) << config;
    setenv("ALSOFT_CONF", configFile.c_str(), 1);
}

// The OpenAL wave writer's header (extensible format) before the samples.
constexpr size_t recordingHeaderBytes = 68;
constexpr double recordingBytesPerSecond = 22050.0 * 2.0;

// Seconds recorded so far, from the file's size (the writer buffers a little).
inline double recordedSeconds(const std::filesystem::path& recording)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(recording, error);
    if (error || size < recordingHeaderBytes)
        return 0.0;
    return double(size - recordingHeaderBytes) / recordingBytesPerSecond;
}

}  // namespace openal
