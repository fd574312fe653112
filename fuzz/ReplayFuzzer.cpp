#include <cstdlib>
#include "FuzzInput.h"
#include "game/Tick.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFormat.h"

// Any accepted replay must be exactly what the writer would write for it, so
// that reading never invents or drops a tick; a refused one must say why.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".krr");
    Replay replay;
    std::string message;
    if (!readReplayFile(path, replay, message)) {
        if (message.rfind("Fehler: ", 0) != 0 || !replay.ticks.empty() || !replay.checksums.empty())
            std::abort();
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (encodeReplay(replay) != bytes || replay.checksums.size() != replay.ticks.size() / ticksPerSecond)
        std::abort();
    return 0;
}
