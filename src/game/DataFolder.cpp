/*
 * Looks for the game's data by testing a short list of folders in order and stopping at the first
 * that fits, keeping the list of those tested for the error message.
 */
#include "game/DataFolder.h"
#include <system_error>

namespace fs = std::filesystem;

bool holdsGameData(const fs::path& folder)
{
    std::error_code error;
    // With an error_code, is_directory answers false for a folder it cannot examine instead of
    // throwing.
    return fs::is_directory(folder / "Scene", error) && fs::is_directory(folder / "Shader", error);
}

DataFolderSearch findDataFolder(const fs::path& workingDirectory, const fs::path& programFolder)
{
    DataFolderSearch search;
    std::vector<fs::path> candidates = {workingDirectory};
    // An empty folder would turn the next two candidates into paths relative to the working
    // directory. From /usr/bin the second one becomes /usr/share/kriechrennen.
    if (!programFolder.empty()) {
        candidates.push_back(programFolder);
        candidates.push_back((programFolder / ".." / "share" / "kriechrennen").lexically_normal());
    }
    for (const fs::path& candidate : candidates) {
        // The same folder twice (started from beside the program) is looked at once.
        bool seen = false;
        for (const fs::path& earlier : search.tried)
            seen = seen || earlier == candidate;
        if (seen)
            continue;
        search.tried.push_back(candidate);
        if (holdsGameData(candidate)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

std::string missingDataLine(const DataFolderSearch& search)
{
    std::string places;
    for (size_t i = 0; i < search.tried.size(); ++i) {
        if (i > 0)
            places += i + 1 == search.tried.size() ? " und " : ", ";
        places += search.tried[i].string();
    }
    return "Fehler: Die Spieldaten (Scene/ und Shader/) fehlen in " + places +
           ". Starte das Spiel in seinem Ordner mit ./play.sh oder build/kriechrennen.";
}

fs::path runningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // The empty path tells findDataFolder to try the working directory alone.
    return error ? fs::path() : program.parent_path();
}
