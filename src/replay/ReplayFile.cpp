/*
 * Connects replay files on disk with the in-memory Replay: ReplayFormat turns bytes into runs and
 * back, and this code adds the file access and the German error texts. Reading goes through a size
 * limit before any decoding, and writing hands over the complete encoded run in one call. Failures
 * come back as false plus a message, which is left alone on success.
 */
#include "replay/ReplayFile.h"
#include <cstdio>
#include "replay/ReplayFormat.h"
#include "base/SafeWrite.h"

namespace {

std::string named(const std::string& path) { return "Die Aufzeichnung \"" + path + "\""; }

}  // namespace

bool readReplayFile(const std::string& path, Replay& replay, std::string& message)
{
    std::string bytes, reason;
    bool tooLarge = false;
    if (!readFileLimited(path, replayformat::maxFileBytes, bytes, tooLarge, reason)) {
        message = "Fehler: " + named(path) + " l\xe4" "sst sich nicht lesen: " + reason + ".";
        return false;
    }
    int version = 0;
    // An oversized file skips decoding, so replay then keeps what the caller had in it, whereas a
    // failed decode empties it.
    const ReplayReadError error =
        tooLarge ? ReplayReadError::TooLarge : decodeReplay(bytes, replay, version);
    switch (error) {
    case ReplayReadError::None:
        return true;
    case ReplayReadError::NotAReplay:
        message = "Fehler: \"" + path + "\" ist keine Kriechrennen-Aufzeichnung.";
        break;
    case ReplayReadError::OtherVersion:
        message = "Fehler: " + named(path) + " hat Version " + std::to_string(version) +
                  "; dieses Spiel liest nur Version " + std::to_string(replayformat::version) + ".";
        break;
    case ReplayReadError::CutShort:
        message = "Fehler: " + named(path) + " ist abgeschnitten.";
        break;
    case ReplayReadError::Damaged:
        // The literal is split because d is a hexadecimal digit and would otherwise be read as
        // part of the \xe4 escape.
        message = "Fehler: " + named(path) + " ist besch\xe4" "digt.";
        break;
    case ReplayReadError::TooLarge:
        message = "Fehler: " + named(path) + " ist zu gro\xdf.";
        break;
    }
    return false;
}

bool writeReplayFile(const std::string& path, const Replay& replay, std::string& message)
{
    std::string reason;
    if (writeFileSafely(path, encodeReplay(replay), reason))
        return true;
    message = "Fehler: " + named(path) + " konnte nicht geschrieben werden: " + reason + ".";
    return false;
}

bool replayPathWritable(const std::string& path, std::string& message)
{
    // An empty replay, written and removed, proves the folder takes files.
    std::string reason;
    // The probe has its own name, so a replay already stored at path stays untouched.
    const std::string probe = path + ".probe";
    if (writeFileSafely(probe, "", reason) && std::remove(probe.c_str()) == 0)
        return true;
    message = "Fehler: " + named(path) + " kann nicht geschrieben werden: " + reason + ".";
    return false;
}
