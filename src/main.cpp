#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include "base/ConsoleEncoding.h"
#include "base/LeakCheck.h"
#include "base/LoadError.h"
#include "base/StartBanner.h"
#include "base/TimeText.h"
#include "game/CommandLine.h"
#include "game/DataFolder.h"
#include "game/FramePacer.h"
#include "game/Game.h"
#include "game/GameShell.h"
#include "game/LeaderboardInPlay.h"
#include "game/Records.h"
#include "game/StartUpGuard.h"
#include "game/TrackChooserScreen.h"
#include "game/World.h"
#include "game/ReplaySession.h"
#include "replay/TrackRecords.h"
#include "scene/TrackList.h"
#include "replay/TrackOfRun.h"
#include "replay/VerifyRun.h"
#include "boardclient/LeaderboardStart.h"
#include "replay/GhostProof.h"
#include "replay/RecordFile.h"
#include "race/LoadRaceLevel.h"

namespace {

// Ctrl+C or a polite kill ends the game like Escape, so a recording is kept.
// Process-wide: a signal handler can reach nothing else, and may only set a
// flag of this type.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int) { stopSignal = 1; }

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --verify with a leaderboard: a record the run sets is sent before the
// game ends, and so is what an earlier run left in the outbox.
constexpr std::chrono::seconds longestVerifySend{20};

void printLeaderboardLines(LeaderboardLink& link)
{
    for (const std::string& line : link.takeNews().lines)
        std::cout << line << std::endl;
}

// A new record keeps the run that drove it as its proof: the run of this track since it began.
void recordRunsFor(World& world, ReplaySession& replay)
{
    world.records.runInputs = [&world, &replay] {
        const std::string bytes = replay.runSoFar(world);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
}

void playFrames(GameShell& shell, const CommandLineOptions& options, ReplaySession& replay)
{
    FramePacer pacer(options.fps);
    while (gRunning) {
        drawFrame(shell);
        stepFrame(shell);
        if (const std::optional<std::string> track = takeChosenTrack(shell.chooser);
            track && switchTrack(shell, *track)) {
            replay.restartRun(*gWorld);
            recordRunsFor(*gWorld, replay);
        }
        if (const std::optional<RankedLap> lap = takeChosenBoardLap(shell.chooser); lap && gWorld)
            raceBoardLap(*gWorld, *lap);
        if (stopSignal)
            gRunning = false;
        const double sleep = pacer.sleepAfterFrame(secondsNow());
        if (sleep > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
}

// Every data path of the game is relative to its data folder: the game works
// there. The files named on the command line stay where they were meant.
bool moveToDataFolder(CommandLineOptions& options)
{
    const std::filesystem::path here = std::filesystem::current_path();
    const DataFolderSearch data = findDataFolder(here, runningProgramFolder());
    if (!data.found) {
        std::cerr << missingDataLine(data) << std::endl;
        return false;
    }
    if (*data.found == here)
        return true;
    for (std::string* path : {&options.recordPath, &options.replayPath, &options.verifyPath, &options.ghostPath})
        if (!path->empty())
            *path = (here / *path).lexically_normal().string();
    std::filesystem::current_path(*data.found);
    return true;
}

// --geist: the file's lap, driven here before any window opens. Without a
// run to follow it goes to its own track, as a replay does.
bool proveGhostOfRun(CommandLineOptions& options, bool runGiven, std::optional<LapRecord>& ghost, std::string& message)
{
    if (options.ghostPath.empty())
        return true;
    if (!runGiven &&
        !chooseTrackOfRun(options.ghostPath, !options.trackName.empty(), options.scenePath, std::cout, message))
        return false;
    try {
        ghost = proveGhostFile(options.ghostPath, *loadRaceLevel(options.scenePath), message);
    } catch (const LoadError& problem) {
        message = problem.what();  // the level itself: the game could not start on it either
        return false;
    }
    if (ghost)
        std::cout << "Geist: " << formatTime(ghost->lapSeconds) << " aus " << options.ghostPath << std::endl;
    return ghost.has_value();
}

// A run from a file is not the player's driving: its records stay here
// unless --senden sends them.
constexpr const char* replayNotSent = "Bestenliste: Die Rekorde einer Aufzeichnung gehen nur mit --senden hinaus.";

}  // namespace

int main(int argc, char** argv)
{
    const ConsoleEncoding console;  // every line in the player's encoding
    CommandLineOptions options;
    std::string message;
    if (!parseCommandLine(argc, argv, options, message)) {
        std::cerr << "Fehler: " << message << std::endl << commandLineUsage() << std::endl;
        return 1;
    }
    if (options.showHelp) {
        std::cout << commandLineHelp() << std::flush;
        return 0;
    }
    if (!moveToDataFolder(options))
        return 1;
    if (options.listTracks) {
        const std::vector<TrackEntry> tracks = listTracks();
        if (tracks.empty()) {
            std::cerr << "Fehler: Keine Strecken in " << (std::filesystem::current_path() / "Scene").string()
                      << " (keine Datei *.scene)." << std::endl;
            return 1;
        }
        printTrackRecords(tracks, std::cout);
        return 0;
    }
    if (!options.trackName.empty()) {
        const std::vector<TrackEntry> tracks = listTracks();
        const std::optional<TrackEntry> track = findTrack(tracks, options.trackName);
        if (!track) {
            std::cerr << "Fehler: Unbekannte Strecke \"" << options.trackName << "\"; --strecken nennt alle." << std::endl;
            return 1;
        }
        options.scenePath = track->scenePath;
    }
    const std::string& run = !options.replayPath.empty() ? options.replayPath : options.verifyPath;
    if (!chooseTrackOfRun(run, !options.trackName.empty(), options.scenePath, std::cout, message)) {
        std::cerr << message << std::endl;
        return 1;
    }
    std::optional<LapRecord> ghost;
    if (!proveGhostOfRun(options, !run.empty(), ghost, message)) {
        std::cerr << message << std::endl;
        return 1;
    }
    LeaderboardStart leaderboard =
        prepareLeaderboard({options.leaderboardUrl, options.playerName, !options.noRecords});
    if (!leaderboard.error.empty()) {
        std::cerr << "Fehler: " << leaderboard.error << std::endl;
        return 1;
    }
    for (const std::string& warning : leaderboard.warnings)
        std::cerr << warning << std::endl;
    if (!options.verifyPath.empty()) {
        // Proving a run needs no window, no GL and no sound.
        std::unique_ptr<LeaderboardLink> link;
        if (leaderboard.settings && !options.sendReplayed)
            std::cout << replayNotSent << std::endl;
        else if (leaderboard.settings) {
            leaderboard.settings->fetchWorldRecord = false;
            link = std::make_unique<LeaderboardLink>(*leaderboard.settings);
        }
        std::function<void(const LapRecord&)> send;
        if (link)
            send = [&link](const LapRecord& record) { link->offer(encodeRecord(record)); };
        bool started = false;
        const int exitCode = verifyRun(
            {options.verifyPath, options.scenePath, !options.noRecords}, std::cout, std::cerr,
            [&started] {
                printStartBanner(std::cout);
                started = true;
            },
            send);
        if (link) {
            link->waitUntilTried(longestVerifySend);
            printLeaderboardLines(*link);
        }
        if (started)
            std::cout << "Spiel beendet!" << std::endl;
        return exitCode;
    }
    if (leaderboard.settings && !options.replayPath.empty() && !options.sendReplayed) {
        leaderboard.settings->send = false;
        std::cout << replayNotSent << std::endl;
    }
    ReplaySession replay(options, std::cout);
    if (!replay.prepare(message)) {
        std::cerr << message << std::endl;
        return 1;
    }
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    GameShell shell;
    if (const int failure =
            guardedStartUp([&] { return initGame(shell, options, leaderboard.settings); }, std::cout, std::cerr))
        return failure;
    printStartBanner(std::cout);
    if (ghost)
        raceChosenGhost(*gWorld, {std::move(*ghost), "Geist: Datei"});

    if (!replay.begin(*gWorld, message)) {
        std::cerr << message << std::endl;
        shutdownGame(shell);
        return 1;
    }
    recordRunsFor(*gWorld, replay);
    playFrames(shell, options, replay);

    if (!gWorld) {
        // A track chosen in the game could not be built; its reason is on standard error.
        shutdownGame(shell);
        return 1;
    }
    const int exitCode = replay.end(*gWorld, message);
    if (exitCode != 0 && !message.empty())
        std::cerr << message << std::endl;
    shutdownGame(shell);
    std::cout << "Spiel beendet!" << std::endl;
    checkLeaksNow();
    return exitCode;
}
