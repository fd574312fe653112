/*
 * Finds, reads and writes the small text file that holds the player's name and key. namePlayer
 * builds on the rest: it reads the file through readPlayerFile, keeps the key found there or draws
 * a fresh one, and writes both back. A missing file and a damaged one are kept apart throughout,
 * because the first may be created while the second must not be overwritten.
 */
#include "boardclient/PlayerIdentity.h"
#include <sys/random.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include "base/PlayerName.h"
#include "base/SafeWrite.h"

namespace {

constexpr size_t keyBytes = 32;
constexpr size_t largestPlayerFile = 4096;

// Only an absolute path counts; unset, empty and relative values make playerFilePath go on to its
// next choice.
bool usable(const char* value) { return value != nullptr && value[0] == '/'; }

bool isKeyHex(const std::string& text)
{
    // Two digits for each byte, so exactly 64. Upper-case digits are refused; freshKeyHex writes
    // lower-case ones.
    if (text.size() != 2 * keyBytes)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// 32 bytes from the kernel's random source, as hex digits; empty when it fails.
std::string freshKeyHex()
{
    unsigned char bytes[keyBytes];
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // carries on at filled until all 32 are there. Any other failure gives up the whole key rather
    // than return a short one.
    while (filled < keyBytes) {
        const ssize_t got = getrandom(bytes + filled, keyBytes - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return "";
        filled += size_t(got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        // The high half of the byte comes first: 0xa7 becomes "a7".
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string fileText(const PlayerIdentity& identity)
{
    return "name " + identity.name + "\nschluessel " + identity.keyHex + "\n";
}

}  // namespace

std::string playerFilePath(const std::function<const char*(const char*)>& lookup)
{
    if (const char* configHome = lookup("XDG_CONFIG_HOME"); usable(configHome))
        return std::string(configHome) + "/kriechrennen/spieler";
    if (const char* home = lookup("HOME"); usable(home))
        return std::string(home) + "/.config/kriechrennen/spieler";
    return "";
}

std::string playerFilePath()
{
    return playerFilePath([](const char* name) -> const char* { return std::getenv(name); });
}

PlayerFileRead readPlayerFile(const std::string& path)
{
    PlayerFileRead result;
    std::string bytes, error;
    bool tooLarge = false;
    std::error_code missing;
    // No file is not a problem: identity and problem both stay empty, which namePlayer takes as
    // the first use.
    if (path.empty() || !std::filesystem::exists(path, missing))
        return result;
    if (!readFileLimited(path, largestPlayerFile, bytes, tooLarge, error)) {
        // The literal is split after \xdf because a hex escape takes in every hex digit that
        // follows, and the "e" of "er" is one.
        result.problem = tooLarge ? "gr\xf6\xdf" "er als " + std::to_string(largestPlayerFile) + " Bytes" : error;
        return result;
    }
    PlayerIdentity identity;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        // The order of the two lines does not matter, and of a repeated one the last counts. A
        // missing line leaves its field empty; an empty key fails the check below, so an empty
        // file is reported as damaged.
        if (line.rfind("name ", 0) == 0)
            identity.name = line.substr(5);
        else if (line.rfind("schluessel ", 0) == 0)
            identity.keyHex = line.substr(11);
        else if (!line.empty()) {
            result.problem = "unbekannte Zeile";
            return result;
        }
    }
    if (!isPlayerName(identity.name))
        result.problem = "kein g\xfcltiger Name";
    else if (!isKeyHex(identity.keyHex))
        result.problem = "kein g\xfcltiger Schl\xfcssel";
    else
        result.identity = identity;
    return result;
}

std::optional<PlayerIdentity> namePlayer(const std::string& path, const std::string& name, std::string& error)
{
    if (!isPlayerName(name)) {
        error = "Der Name \"" + name + "\" geht nicht: 1 bis 20 Zeichen, Buchstaben, Ziffern, Leerzeichen, - und _.";
        return std::nullopt;
    }
    if (path.empty()) {
        error = "Kein Ordner f\xfcr die Spielerdatei (weder XDG_CONFIG_HOME noch HOME gesetzt).";
        return std::nullopt;
    }
    const PlayerFileRead existing = readPlayerFile(path);
    if (!existing.problem.empty()) {
        error = "Spielerdatei " + path + " ist unbrauchbar (" + existing.problem +
                "); sie bleibt, wie sie ist: ihr Schl\xfcssel kann einen Namen besitzen. Zum Neuanfang die Datei l\xf6schen.";
        return std::nullopt;
    }
    PlayerIdentity identity;
    identity.name = name;
    // A change of name keeps the old key. A key read from the file has passed isKeyHex, so an
    // empty one here can only come from freshKeyHex.
    identity.keyHex = existing.identity ? existing.identity->keyHex : freshKeyHex();
    if (identity.keyHex.empty()) {
        error = "Kein Zufall vom System f\xfcr den Schl\xfcssel.";
        return std::nullopt;
    }
    // Nothing would change, so the file is not written again.
    if (existing.identity && existing.identity->name == name)
        return identity;

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "Ordner " + folder.string() + " kann nicht angelegt werden: " + made.message();
        return std::nullopt;
    }
    // The key is the player's only proof of the name: nobody else reads it, not
    // even between the temporary file's creation and its rename.
    const mode_t previous = umask(0077);
    std::string reason;
    const bool written = writeFileSafely(path, fileText(identity), reason);
    // The mask belongs to the whole process, so it is put back at once, before success or failure
    // is looked at.
    umask(previous);
    // A mask can only take permission bits away; this sets exactly 0600, whatever mode the file
    // was created with.
    if (written)
        chmod(path.c_str(), 0600);
    if (!written) {
        error = "Spielerdatei kann nicht geschrieben werden: " + reason;
        return std::nullopt;
    }
    return identity;
}
