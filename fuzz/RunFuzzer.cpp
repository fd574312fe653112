// A run file (a replay, or a record carrying one) as --replay meets it: read
// from disk by the replay session, played tick by tick through the recorder
// into a world built without GL, with the records in play: the same file
// offered as the level's record, the ghost placed after every tick, the sound
// mixed from the world. Nothing may crash, hang or make a pose or a level that
// is not a number; a refused file always says why.
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <sstream>
#include "FuzzInput.h"
#include "audio/SoundCues.h"
#include "game/WorldSound.h"
#include "drawables/Ghost.h"
#include "game/CommandLine.h"
#include "game/Tick.h"
#include "game/PlayerTicks.h"
#include "game/TestWorld.h"
#include "replay/LapRecord.h"
#include "replay/RecordReplay.h"
#include "replay/RecordStore.h"
#include "game/Records.h"
#include "replay/RecordsFolder.h"
#include "game/RecordsInPlay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "race/RaceLevel.h"
#include "game/ReplaySession.h"

namespace fs = std::filesystem;

namespace {

// A minute of game time: enough for every kind of input, short enough per run.
constexpr int mostTicks = 60 * ticksPerSecond;

const fs::path& dataHome()
{
    static const fs::path folder = fs::temp_directory_path() / ("kr-fuzz-run-" + std::to_string(getpid()));
    return folder;
}

// The records folder for an XDG_DATA_HOME made of the input's first bytes:
// used when absolute, else the home's, never anything else; and the record
// file for a scene path of those bytes: a plain name inside that folder.
void checkRecordsFolder(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), std::min<size_t>(size, 24));
    const std::string xdg = raw.c_str();  // what an environment variable can hold
    const std::string folder = recordsFolder([&](const char* name) -> const char* {
        return std::string(name) == "XDG_DATA_HOME" ? xdg.c_str() : "/home/fuzz";
    });
    const std::string expected = !xdg.empty() && xdg[0] == '/' ? xdg + "/kriechrennen"
                                                               : "/home/fuzz/.local/share/kriechrennen";
    if (folder != expected)
        abort();
    const std::string name = recordFileName(raw, 0x0123456789abcdefull);
    if (name.find('/') != std::string::npos || name.size() < 24 || name.compare(name.size() - 24, 24, "-0123456789abcdef.rekord") != 0)
        abort();
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkRecordsFolder(data, size);
    TestWorld world;
    // A replay names its level: this world's, so that the ticks get to run.
    std::vector<uint8_t> bytes(data, data + size);
    constexpr size_t fingerprintAt = 12;
    if (bytes.size() >= fingerprintAt + 8 && std::memcmp(bytes.data(), "KRREPLAY", 8) == 0)
        for (int i = 0; i < 8; ++i)
            bytes[fingerprintAt + i] = uint8_t(world.level->fingerprint >> (8 * i));
    const std::string& path = writeFuzzInput(bytes.data(), bytes.size(), ".krr");
    CommandLineOptions options;
    options.replayPath = path;
    std::ostringstream out;
    ReplaySession session(options, out);
    std::string message;
    if (!session.prepare(message)) {
        if (message.empty())
            abort();  // refused without a word
        return 0;
    }

    RecordsInPlay& records = world.records;
    records.active = true;
    records.ghost = std::make_unique<Ghost>(world.drawable(world.playerIndex));
    if (isRecordFile(path)) {
        // The same bytes as this level's record: the ghost races it.
        fs::create_directories(dataHome());
        const std::string name = recordFileName("Scene/track1.scene", 0);
        fs::copy_file(path, dataHome() / name, fs::copy_options::overwrite_existing);
        records.store = openRecordStore(dataHome().string(), name, 0);
        records.ghostLap = records.store.record;
        records.ghostOn = records.ghostLap.has_value();
    }

    if (!session.begin(world, message)) {
        if (message.empty())
            abort();
        return 0;
    }
    SoundCues cues;
    TickInput in;
    for (int tick = 0; tick < mostTicks && tickSource().next(world, in); ++tick) {
        tickSource().ticked(world, tickWorld(world, in));
        placeGhost(world);
        if (!finite(Vec3(records.ghost->modelMatrix[3])))
            abort();
        const SoundMix mix = cues.next(soundSnapshot(world), tickSeconds);
        if (!std::isfinite(mix.enginePitch) || !std::isfinite(mix.engineGain))
            abort();
    }
    saveRecordsAfterTicks(world);
    if (session.runSoFar(world).empty())
        abort();  // every run is recorded
    session.end(world, message);
    return 0;
}
