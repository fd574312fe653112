#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "base/SafeWrite.h"
#include "boardclient/Outbox.h"

// The outbox is a folder the game lists and reads at every start: whatever
// lies in it (files of any name and size, folders and links named like
// records, a write that never finished, a file named abgelehnt) must neither
// crash the sender nor send anything but a regular .rekord file of the folder;
// every file it gives up goes to abgelehnt/ with its reason beside it, or
// stays where it was when that cannot be.
//
// Input: entries of [kind byte][name length][name][content length][content];
// the rest of the input is a record put into the outbox as the game does.

namespace fs = std::filesystem;

namespace {

constexpr size_t largestSent = 64;  // small, so that "too large" happens often

const fs::path& scratch()
{
    static const fs::path path = "/tmp/kr-fuzz-outbox-" + std::to_string(getpid());
    return path;
}

// A file name from the input: no path separators, never empty, "." or "..".
std::string safeName(const std::string& raw)
{
    std::string name;
    for (const char c : raw)
        if (c != '/' && c != '\0')
            name += c;
    if (name.empty() || name == "." || name == "..")
        name = "x" + name;
    return name.substr(0, 60);
}

bool inside(const fs::path& file, const fs::path& folder)
{
    return file.parent_path() == folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ignored;
    fs::remove_all(scratch(), ignored);
    const Outbox outbox = outboxIn(scratch().string());
    const fs::path folder = outbox.folder;
    fs::create_directories(folder, ignored);

    size_t at = 0;
    auto take = [&](size_t n) {
        n = std::min(n, size - at);
        std::string bytes(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return bytes;
    };
    for (int entry = 0; entry < 8 && at + 3 <= size; ++entry) {
        const uint8_t kind = data[at++];
        std::string name = safeName(take(data[at++]));
        if (kind & 4)
            name += ".rekord";
        const std::string content = at < size ? take(data[at++]) : "";
        const fs::path path = folder / name;
        switch (kind % 4) {
        case 0:
            std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
            break;
        case 1:
            fs::create_directories(path, ignored);  // a folder named like a record
            break;
        case 2:
            fs::create_symlink(scratch() / "nowhere", path, ignored);  // a link to nothing
            break;
        default:
            std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
            chmod(path.c_str(), 0);  // a file the game may not read (root reads it all the same)
            break;
        }
    }
    const std::string record = take(size - at);
    std::string error;
    if (!putInOutbox(outbox, record, error))
        abort();  // a writable folder takes every record

    bool recordWaits = false;
    for (const std::string& waiting : waitingRecords(outbox)) {
        const fs::path path = waiting;
        if (!inside(path, folder) || path.extension() != ".rekord" || !fs::is_regular_file(path))
            abort();  // only the folder's own record files are ever sent
        std::string bytes;
        bool tooLarge = false;
        if (!readFileLimited(waiting, largestSent, bytes, tooLarge, error)) {
            if (!tooLarge)
                continue;  // unreadable: it waits
            const std::string refused = moveToRefused(outbox, waiting, "zu gro\xdf");
            if (refused.empty()) {
                if (!fs::exists(path))
                    abort();  // not moved means kept, never lost
            } else if (fs::exists(path) || !fs::exists(refused) ||
                       !fs::exists(fs::path(refused).replace_extension(".grund"))) {
                abort();  // given up means moved, with its reason beside it
            }
            continue;
        }
        if (bytes == record)
            recordWaits = true;
        removeFromOutbox(waiting);
        if (fs::exists(path))
            abort();  // a record the board took leaves the outbox
    }
    if (record.size() <= largestSent && !recordWaits)
        abort();  // the record put in was found and read back as it was
    fs::remove_all(scratch(), ignored);
    return 0;
}
