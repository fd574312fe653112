/*
 * Keeps records as files in one folder until the leaderboard has answered. putInOutbox writes a
 * file, waitingRecords lists what is there, and a listed path can then go to removeFromOutbox or
 * moveToRefused. The folder itself is the only state, so waiting records outlast the program.
 */
#include "boardclient/Outbox.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include "base/Fnv1a.h"
#include "base/SafeWrite.h"

namespace fs = std::filesystem;

namespace {

std::string hashName(const std::string& bytes)
{
    // Sixteen zero-padded digits and the closing null fill the 17 chars: a hash of 0x2a gives
    // 000000000000002a.rekord.
    Fnv1a hash;
    hash.addBytes(bytes.data(), bytes.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.hash));
    return std::string(hex) + ".rekord";
}

}  // namespace

Outbox outboxIn(const std::string& recordsFolder)
{
    return {recordsFolder.empty() ? "" : recordsFolder + "/ausgang"};
}

bool putInOutbox(const Outbox& outbox, const std::string& recordBytes, std::string& error)
{
    if (outbox.folder.empty()) {
        error = "kein Ordner f\xfcr den Ausgang";
        return false;
    }
    std::error_code made;
    // A folder that already exists is no error here.
    fs::create_directories(outbox.folder, made);
    if (made) {
        error = outbox.folder + ": " + made.message();
        return false;
    }
    return writeFileSafely(outbox.folder + "/" + hashName(recordBytes), recordBytes, error);
}

std::vector<std::string> waitingRecords(const Outbox& outbox)
{
    // The time stands first in the pair, so the sort goes by time, and by path where times are
    // equal.
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    if (outbox.folder.empty())
        return {};
    // Not recursive, so records in abgelehnt/ are not listed again. increment overwrites an error
    // left by the queries on one entry, so such an entry does not end the listing.
    for (fs::directory_iterator entry(outbox.folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().extension() == ".rekord" && entry->is_regular_file(error))
            found.emplace_back(entry->last_write_time(error), entry->path().string());
    // In the order they were set, so that the board sees a player's laps as they came.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [time, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

void removeFromOutbox(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::string moveToRefused(const Outbox& outbox, const std::string& path, const std::string& reason)
{
    const fs::path refused = fs::path(outbox.folder) / "abgelehnt";
    const fs::path target = refused / fs::path(path).filename();
    std::error_code error;
    fs::create_directories(refused, error);
    std::string notWritten;
    // The reason first: a file in abgelehnt/ always has its reason beside it.
    if (error || !writeFileSafely(fs::path(target).replace_extension(".grund").string(), reason + "\n", notWritten))
        return "";
    // When this fails the record still waits in the outbox, though its reason already lies in
    // abgelehnt/.
    fs::rename(path, target, error);
    return error ? "" : target.string();
}
