// kriechrennen-pruefen: proves replay and record files as `kriechrennen
// --verify` does, with the same lines and exit codes, and links nothing but
// the race: a server or a machine without a screen proves laps with it.
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#include "base/ConsoleEncoding.h"
#include "base/StartBanner.h"
#include "replay/TrackOfRun.h"
#include "replay/VerifyRun.h"
#include "scene/TrackList.h"

namespace {

const char* const usage =
    "Aufruf: kriechrennen-pruefen [--strecke NAME] [--no-records] [--zustand N] DATEI...";

// Printed line by line for --help. The umlauts are single Latin-1 bytes, not UTF-8, and text added
// here has to keep to that.
const char* const help[] = {
    usage,
    "Pr\xfc" "ft Aufzeichnungen (.krr) und Rekorddateien, indem es die Fahrt noch einmal f\xe4hrt.",
    "  --strecke NAME  die Strecke, auf der gefahren wurde (sonst die der Datei)",
    "  --no-records    keine Rekorddateien schreiben",
    "  --zustand N     alle N Ticks den Zustand des Rennens als Pr\xfc" "fsumme zeigen",
    "  --help          diese Hilfe",
    "Ende 0: alle Dateien halten; 1: eine Datei h\xe4lt nicht oder ist unlesbar.",
};

struct VerifierOptions {
    std::string scenePath = "Scene/track1.scene";
    bool trackNamed = false;  // --strecke: every file must be of that track
    bool useRecordFiles = true;
    // 0 stands for "not asked for": parseOptions accepts only values above 0.
    int hashEvery = 0;
    std::vector<std::string> files;
};

// Returns an error line, or nothing when the options hold.
std::optional<std::string> parseOptions(int argc, char** argv, VerifierOptions& options, bool& wantsHelp)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a mistake in a later argument is still reported as
            // an error and no help appears.
            wantsHelp = true;
        } else if (arg == "--no-records") {
            options.useRecordFiles = false;
        } else if (arg == "--strecke" || arg == "--zustand") {
            if (i + 1 >= argc)
                return "Nach " + arg + " fehlt der Wert.";
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with "--".
            const std::string value = argv[++i];
            if (arg == "--zustand") {
                const int every = std::atoi(value.c_str());
                // Turning the number back into text catches what atoi lets through: "5x" gives 5
                // and "007" gives 7, and neither matches its input. "abc" gives 0 and fails the
                // first test.
                if (every <= 0 || std::to_string(every) != value)
                    return "Die Option --zustand braucht eine ganze Zahl \xfc" "ber 0, nicht \"" + value + "\".";
                options.hashEvery = every;
                continue;
            }
            const std::vector<TrackEntry> tracks = listTracks();
            const std::optional<TrackEntry> track = findTrack(tracks, value);
            if (!track)
                return "Unbekannte Strecke \"" + value + "\"; kriechrennen --strecken nennt alle.";
            options.scenePath = track->scenePath;
            options.trackNamed = true;
        } else if (arg.rfind("--", 0) == 0) {
            // Only two dashes mark an option; "-x" is taken as a file name below.
            return "Unbekannte Option \"" + arg + "\".";
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty() && !wantsHelp)
        return "Keine Datei zum Pr\xfc" "fen genannt.";
    return std::nullopt;
}

}  // namespace

// Bad options end with 1 before a file is touched, and help ends with 0. Otherwise the files are
// worked through in order, and one that fails does not keep the later ones from being checked.
int main(int argc, char** argv)
{
    // Stays alive until main returns, and so outlasts all output below.
    const ConsoleEncoding console;
    VerifierOptions options;
    bool wantsHelp = false;
    if (const std::optional<std::string> error = parseOptions(argc, argv, options, wantsHelp)) {
        std::cerr << "Fehler: " << *error << std::endl << usage << std::endl;
        return 1;
    }
    if (wantsHelp) {
        for (const char* line : help)
            std::cout << line << std::endl;
        return 0;
    }
    int exitCode = 0;
    for (const std::string& file : options.files) {
        // Each file on its own track, as the game's --verify plays it.
        std::string scenePath = options.scenePath;
        std::string message;
        if (!chooseTrackOfRun(file, options.trackNamed, scenePath, std::cout, message)) {
            std::cerr << message << std::endl;
            // The first code other than 0 is kept: results of 0, 1, 0 make the program return 1.
            exitCode = exitCode == 0 ? 1 : exitCode;
            continue;
        }
        // Set from inside the callback given to verifyRun, so the closing line appears only for a
        // file whose start banner was printed.
        bool started = false;
        const int code = verifyRun({file, scenePath, options.useRecordFiles, options.hashEvery}, std::cout,
                                   std::cerr, [&started] {
                                       printStartBanner(std::cout);
                                       started = true;
                                   });
        if (started)
            std::cout << "Spiel beendet!" << std::endl;
        if (code != 0 && exitCode == 0)
            exitCode = code;
    }
    return exitCode;
}
