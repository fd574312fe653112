// The game's WAV reader: what it takes, and the reason it gives for what it refuses.
#include <gtest/gtest.h>
#include <functional>
#include "audio/WavFile.h"
#include "support/TempDir.h"

namespace {

// Makes a byte pattern rather than a real tone. Multiplying by 37 and wrapping at 256 gives 256
// different bytes before it repeats, so a shifted or lost byte shows up in a comparison. Two
// channels of 16 bits and 33 frames make 132 bytes.
WavSound tone(int channels, int bits, size_t frames)
{
    WavSound sound;
    sound.sampleRate = 22050;
    sound.channels = channels;
    sound.bitsPerSample = bits;
    for (size_t i = 0; i < frames * size_t(channels * bits / 8); ++i)
        sound.samples.push_back(uint8_t(i * 37));
    return sound;
}

WavResult decode(const std::string& bytes)
{
    return decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Overwrites four bytes in place, lowest byte first as WAV stores them: 199 becomes C7 00 00 00.
// The string must already reach beyond at + 3.
void put32(std::string& bytes, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char(value >> (8 * k) & 0xFF);
}

void put16(std::string& bytes, size_t at, uint32_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

// A plain 16-bit mono file of 100 frames: header 44 bytes, then 200 data bytes.
std::string plain() { return encodeWav(tone(1, 16, 100)); }

// The same file with its fmt chunk in the extensible form recorders write.
std::string extensible()
{
    std::string bytes = plain();
    // In plain() the body of the fmt chunk takes up bytes 20 to 35, and the data chunk starts at
    // 36.
    std::string format = bytes.substr(20, 16);
    put16(format, 0, 0xFFFE);
    // The explicit lengths keep the zero bytes, at which a plain literal would end. 16 + 8 + 16
    // bytes make 40, the 0x28 written below as the chunk size.
    format += std::string("\x16\x00\x10\x00\x04\x00\x00\x00", 8);
    format += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    std::string out = bytes.substr(0, 16);
    // Leaves the RIFF size at 0 although the file has grown. The reader is expected to take the
    // file all the same.
    put32(out, 4, 0);
    // The first 16 bytes end with the fmt chunk's name, so the new size and body follow, then the
    // unchanged data chunk.
    out += std::string("\x28\x00\x00\x00", 4) + format + bytes.substr(36);
    return out;
}

}  // namespace

TEST(WavFile, ReadsWhatItWritesInEveryPlayableFormat)
{
    for (int channels : {1, 2})
        for (int bits : {8, 16}) {
            SCOPED_TRACE(std::to_string(channels) + " channel(s), " + std::to_string(bits) + " bits");
            // An odd number of frames gives an odd number of data bytes for 8-bit mono, so padding
            // is covered as well.
            const WavSound sound = tone(channels, bits, 33);
            const WavResult result = decode(encodeWav(sound));
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.sound.sampleRate, 22050);
            EXPECT_EQ(result.sound.channels, channels);
            EXPECT_EQ(result.sound.bitsPerSample, bits);
            EXPECT_EQ(result.sound.samples, sound.samples);
            EXPECT_EQ(result.sound.frameCount(), 33u);
        }
}

TEST(WavFile, TakesExtensiblePcmAndSkipsOtherChunksWithTheirPadding)
{
    const WavResult recorded = decode(extensible());
    ASSERT_TRUE(recorded.ok()) << recorded.error;
    EXPECT_EQ(recorded.sound.samples.size(), 200u);

    // An odd-sized LIST chunk before the data, padded to an even length.
    std::string bytes = plain();
    // The chunk is 8 bytes of header, 3 of content and 1 of padding, but its size field says 3. A
    // reader that skipped only 3 would look for the next chunk name one byte too early and miss
    // the data.
    bytes.insert(36, std::string("LIST\x03\x00\x00\x00" "abc\x00", 12));
    const WavResult listed = decode(bytes);
    ASSERT_TRUE(listed.ok()) << listed.error;
    EXPECT_EQ(listed.sound.samples, decode(plain()).sound.samples);
}

TEST(WavFile, RefusesDamagedFilesWithAReason)
{
    // The offsets refer to the 44-byte header of plain(): chunk name at 12, its size at 16, format
    // tag at 20, channels at 22, rate at 24, block align at 32, bits at 34, data size at 40. In
    // extensible(), byte 44 is the first of the last 16 appended. Cutting at 122 of 244 bytes
    // leaves 78 of the 200 data bytes, and a data size of 199 ends in the middle of a 2-byte
    // frame. The sizes of 0xFFFFFFFF check that a huge length is not taken at its word.
    const struct {
        const char* what;
        std::function<std::string()> bytes;
        const char* reason;
    } cases[] = {
        {"empty", [] { return std::string(); }, "keine RIFF/WAVE-Datei"},
        {"not RIFF", [] { std::string b = plain(); b[0] = 'X'; return b; }, "keine RIFF/WAVE-Datei"},
        {"not WAVE", [] { std::string b = plain(); b[8] = 'A'; return b; }, "keine RIFF/WAVE-Datei"},
        {"cut in half", [] { return plain().substr(0, 122); }, "Daten abgeschnitten"},
        {"cut inside fmt", [] { return plain().substr(0, 30); }, "Formatblock abgeschnitten"},
        {"header only", [] { return plain().substr(0, 12); }, "Formatblock fehlt"},
        {"no data chunk", [] { return plain().substr(0, 36); }, "Datenblock fehlt"},
        {"data before fmt", [] { std::string b = plain(); b[12] = 'x'; return b; }, "Datenblock vor dem Formatblock"},
        {"short fmt", [] { std::string b = plain(); put32(b, 16, 12); return b; }, "Formatblock zu kurz"},
        {"compressed", [] { std::string b = plain(); put16(b, 20, 2); return b; }, "kein unkomprimiertes PCM"},
        {"extensible float",
         [] { std::string b = extensible(); b[44] = 3; return b; }, "kein unkomprimiertes PCM"},
        {"six channels", [] { std::string b = plain(); put16(b, 22, 6); return b; }, "nur Mono oder Stereo"},
        {"no channels", [] { std::string b = plain(); put16(b, 22, 0); return b; }, "nur Mono oder Stereo"},
        {"24 bits", [] { std::string b = plain(); put16(b, 34, 24); return b; }, "nur 8 oder 16 Bit"},
        {"rate 0", [] { std::string b = plain(); put32(b, 24, 0); return b; },
         "Abtastrate au\xdf" "erhalb 1000 bis 192000 Hz"},
        {"rate 4 GHz", [] { std::string b = plain(); put32(b, 24, 0xFFFFFFFF); return b; },
         "Abtastrate au\xdf" "erhalb 1000 bis 192000 Hz"},
        {"block align", [] { std::string b = plain(); put16(b, 32, 3); return b; },
         "Blockgr\xf6\xdf" "e passt nicht zum Format"},
        {"half a frame", [] { std::string b = plain(); put32(b, 40, 199); return b; },
         "Datenblock leer oder unvollst\xe4ndig"},
        {"empty data", [] { std::string b = plain(); put32(b, 40, 0); return b; },
         "Datenblock leer oder unvollst\xe4ndig"},
        {"data size 4 GB", [] { std::string b = plain(); put32(b, 40, 0xFFFFFFFF); return b; }, "Daten abgeschnitten"},
        {"chunk size 4 GB before data",
         [] { std::string b = plain(); b.insert(36, std::string("junk\xFF\xFF\xFF\xFF", 8)); return b; },
         "Datenblock fehlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are built afresh for every row, so one row's damage cannot reach the next.
        const WavResult result = decode(c.bytes());
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, c.reason);
        // Damage must not be reported as a missing file, and no samples may be left over from a
        // partial read.
        EXPECT_FALSE(result.missing);
        EXPECT_TRUE(result.sound.samples.empty());
    }
}

TEST(WavFile, ReadsFilesAndTellsAMissingOneFromADamagedOne)
{
    TempDir dir;
    // dir.write hands back what readWavFile needs to open the file it has just written.
    const WavResult good = readWavFile(dir.write("good.wav", plain()));
    EXPECT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.sound.samples.size(), 200u);

    const WavResult cut = readWavFile(dir.write("cut.wav", plain().substr(0, 122)));
    EXPECT_EQ(cut.error, "Daten abgeschnitten");
    EXPECT_FALSE(cut.missing);

    // This name was never written, so the directory is there but the file is not.
    const WavResult none = readWavFile((dir.path / "none.wav").string());
    EXPECT_TRUE(none.missing);
    EXPECT_FALSE(none.ok());

    // Only the refusal matters here; neither the reason nor the missing flag is checked.
    const WavResult folder = readWavFile(dir.path.string());
    EXPECT_FALSE(folder.ok()) << "a folder is no sound";
}
