/*
 * Turns WAV bytes into a WavSound and back. readWavFile loads a file and hands its bytes to
 * decodeWav, which walks the RIFF chunks once from front to back: a fmt chunk fills the format
 * fields, and the data chunk after it supplies the samples and ends the walk. The format has to
 * come first, because the data's length is checked against the frame size. A refusal travels as a
 * German reason in WavResult::error, and an empty error means success. encodeWav writes the plain
 * PCM layout, without an extensible header.
 */
#include "audio/WavFile.h"
#include "base/FileBytes.h"
#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t chunkHeaderSize = 8;
constexpr size_t pcmFormatSize = 16;
constexpr int pcmFormat = 1;
constexpr int extensibleFormat = 0xFFFE;
constexpr size_t extensibleFormatSize = 40;
// The tail of the sub-format GUID that marks extensible PCM (after its first two bytes).
const uint8_t pcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int lowestSampleRate = 1000;
constexpr int highestSampleRate = 192000;

// Put together from single bytes, so neither alignment nor the machine's byte order matters: 0x44
// 0xAC gives 0xAC44, which is 44100.
uint32_t little16(const uint8_t* bytes) { return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8; }

uint32_t little32(const uint8_t* bytes) { return little16(bytes) | little16(bytes + 2) << 16; }

// Reads four bytes without a length check; the caller makes sure they are there.
bool tagIs(const uint8_t* bytes, const char* tag)
{
    return bytes[0] == tag[0] && bytes[1] == tag[1] && bytes[2] == tag[2] && bytes[3] == tag[3];
}

WavResult failure(const char* reason)
{
    WavResult result;
    result.error = reason;
    return result;
}

// Fills the format fields from a fmt chunk's body; empty when they describe PCM we can play.
std::string readFormat(const uint8_t* body, size_t size, WavSound& sound)
{
    // Offsets up to 15 are read below. The caller has already checked size against the bytes
    // present.
    if (size < pcmFormatSize)
        return "Formatblock zu kurz";
    // Extensible headers (what many recorders write) carry the real format in a GUID.
    const uint32_t tag = little16(body);
    // The size test must stay ahead of the other two: the GUID fills bytes 24 to 39, which a
    // 16-byte fmt body does not have.
    const bool extensiblePcm = tag == extensibleFormat && size >= extensibleFormatSize &&
                               little16(body + 24) == pcmFormat &&
                               std::equal(std::begin(pcmGuidTail), std::end(pcmGuidTail), body + 26);
    if (tag != pcmFormat && !extensiblePcm)
        return "kein unkomprimiertes PCM";
    sound.channels = int(little16(body + 2));
    // A rate too large for int turns negative here and is then refused by the lower limit.
    sound.sampleRate = int(little32(body + 4));
    const uint32_t blockAlign = little16(body + 12);
    sound.bitsPerSample = int(little16(body + 14));
    if (sound.channels != 1 && sound.channels != 2)
        return "nur Mono oder Stereo";
    if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16)
        return "nur 8 oder 16 Bit";
    if (sound.sampleRate < lowestSampleRate || sound.sampleRate > highestSampleRate)
        return "Abtastrate au\xdf" "erhalb 1000 bis 192000 Hz";
    // 16-bit stereo needs 2 * 16 / 8 = 4. Past this point a frame is 1, 2 or 4 bytes, so decodeWav
    // can divide by it.
    if (blockAlign != uint32_t(sound.channels * sound.bitsPerSample / 8))
        return "Blockgr\xf6\xdf" "e passt nicht zum Format";
    return "";
}

}  // namespace

WavResult decodeWav(const uint8_t* data, size_t size)
{
    if (size > largestWavBytes)
        return failure("gr\xf6\xdf" "er als 16 MB");
    // The size comes first, so that a short or empty input is refused before its tags are read.
    if (size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE"))
        return failure("keine RIFF/WAVE-Datei");

    WavResult result;
    bool haveFormat = false;
    size_t position = 12;
    // position never passes size, so the subtraction cannot wrap: it starts at 12, and the step at
    // the loop's end is taken only when it stays inside the data.
    while (size - position >= chunkHeaderSize) {
        const uint8_t* header = data + position;
        const size_t chunkSize = little32(header + 4);
        const size_t bodyStart = position + chunkHeaderSize;
        const size_t available = size - bodyStart;
        if (tagIs(header, "fmt ")) {
            if (chunkSize > available)
                return failure("Formatblock abgeschnitten");
            // Fills result.sound directly, so after a refusal the fields may hold the refused
            // values; error alone tells whether they count. A second fmt chunk before the data
            // replaces the first.
            const std::string problem = readFormat(data + bodyStart, chunkSize, result.sound);
            if (!problem.empty()) {
                result.error = problem;
                return result;
            }
            haveFormat = true;
        } else if (tagIs(header, "data")) {
            if (!haveFormat)
                return failure("Datenblock vor dem Formatblock");
            if (chunkSize > available)
                return failure("Daten abgeschnitten");
            const size_t frameBytes = size_t(result.sound.channels * result.sound.bitsPerSample / 8);
            // Only whole frames pass: 10 bytes of 16-bit stereo leave 10 % 4 = 2 and are refused.
            if (chunkSize == 0 || chunkSize % frameBytes != 0)
                return failure("Datenblock leer oder unvollst\xe4ndig");
            // Copies the samples without a pad byte. Chunks after the data are not looked at.
            result.sound.samples.assign(data + bodyStart, data + bodyStart + chunkSize);
            return result;
        }
        // Chunks are padded to an even length.
        const size_t padded = chunkSize + (chunkSize & 1);
        // A chunk that reaches or overruns the end leaves no further header to read. A 3-byte
        // chunk takes up 4 bytes here.
        if (padded >= available)
            break;
        position = bodyStart + padded;
    }
    return failure(haveFormat ? "Datenblock fehlt" : "Formatblock fehlt");
}

WavResult readWavFile(const std::string& path)
{
    std::string bytes;
    // Missing is the one outcome that also sets the missing flag, so a caller can tell an absent
    // file from a damaged one.
    switch (readFileBytes(path, largestWavBytes, bytes)) {
    case FileRead::Ok:
        return decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    case FileRead::Missing: {
        WavResult result = failure("fehlt");
        result.missing = true;
        return result;
    }
    case FileRead::TooLarge:
        return failure("gr\xf6\xdf" "er als 16 MB");
    case FileRead::Unreadable:
        break;
    }
    return failure("nicht lesbar");
}

std::string encodeWav(const WavSound& sound)
{
    std::string out;
    auto put16 = [&out](uint32_t value) {
        out += char(value & 0xFF);
        out += char(value >> 8 & 0xFF);
    };
    auto put32 = [&put16](uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    const uint32_t frameBytes = uint32_t(sound.channels * sound.bitsPerSample / 8);
    const uint32_t dataSize = uint32_t(sound.samples.size());
    out += "RIFF";
    // Counts everything after this field: 4 + 8 + 16 + 8 = 36 bytes plus the padded data. Five
    // sample bytes give 36 + 5 + 1 = 42.
    put32(4 + chunkHeaderSize + pcmFormatSize + chunkHeaderSize + dataSize + (dataSize & 1));
    out += "WAVEfmt ";
    put32(pcmFormatSize);
    put16(pcmFormat);
    put16(uint32_t(sound.channels));
    put32(uint32_t(sound.sampleRate));
    put32(uint32_t(sound.sampleRate) * frameBytes);
    put16(frameBytes);
    put16(uint32_t(sound.bitsPerSample));
    out += "data";
    // The chunk's own size leaves out the pad byte, which only the RIFF size includes.
    put32(dataSize);
    out.append(sound.samples.begin(), sound.samples.end());
    if (dataSize & 1)
        out += '\0';
    return out;
}
