// kriechrennen-server: the leaderboard that believes only laps it drives again.
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>
#include "server/HttpRoutes.h"
#include "server/HttpServer.h"
#include "server/Leaderboard.h"
#include "server/RaceVerifier.h"
#include "server/ServerOptions.h"

namespace {
constexpr size_t storeConnections = 16;

int fail(const std::string& message)
{
    std::cerr << "Fehler: " << message << std::endl;
    return 1;
}

// With a database URL the data folder is neither created nor used. Failing to create the folder is
// thrown as StoreError, which main turns into a message and exit code 1.
std::unique_ptr<BoardStore> openStore(const ServerOptions& options, const std::string& dataFolder)
{
    if (!options.databaseUrl.empty())
        return openPostgresBoard(options.databaseUrl, storeConnections);
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error)
        throw StoreError("Datenordner " + dataFolder + " l\xc3\xa4sst sich nicht anlegen: " + error.message());
    return openSqliteBoard(dataFolder + "/bestenliste.sqlite", storeConnections);
}

}  // namespace

// The order of the steps matters: options, working folder, port, levels, store, board, and only
// then run(). Each step that fails ends the program with a message before the later ones begin.
int main(int argc, char** argv)
{
    const ParsedServerOptions parsed = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << serverHelp();
        return 0;
    }
    if (!parsed.error.empty())
        return fail(parsed.error);
    const ServerOptions& options = parsed.options;

    // Paths given relative to where the server starts, before it moves into the game folder.
    const std::string dataFolder =
        std::filesystem::absolute(options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder).string();
    // From here on relative paths mean the game folder: Scene, and the author folder unless it was
    // given as an absolute path.
    if (!options.gameFolder.empty() && chdir(options.gameFolder.c_str()) != 0)
        return fail("Spielordner " + options.gameFolder + " nicht gefunden");

    SubmissionLimits limits;
    limits.perMinute = options.perMinute;
    limits.queueCapacity = size_t(options.queueCapacity);
    // The default of 180000 ticks, at 60 a second, is 3000 seconds or 50 minutes of driving per
    // minute.
    limits.ticksPerMinute = options.ticksPerMinute;
    // hardware_concurrency() may return 0 when the number of cores is unknown; one thread is then
    // used.
    limits.verificationThreads =
        options.verificationThreads > 0 ? options.verificationThreads : int(std::max(1u, std::thread::hardware_concurrency()));
    // Derived from the submission limits so that the two agree. With 8 verification threads and
    // the default queue of 32, the submission threads come to 8 + 32 + 8 = 48.
    HttpServerLimits httpLimits;
    httpLimits.largestBody = limits.largestBody;
    httpLimits.connectionsPerAddress = options.connectionsPerAddress;
    httpLimits.trustedProxy = options.trustedProxy;
    // Submissions wait for their proof: one thread each for every record
    // that may be driven or queued, and a few for the cheap refusals.
    httpLimits.submissionThreads = limits.verificationThreads + int(limits.queueCapacity) + 8;

    // Declared before the server, so that they outlive its threads.
    std::unique_ptr<RaceVerifier> verifier;
    std::unique_ptr<BoardStore> store;
    // The board is given references to the verifier and the store, so it is declared after them
    // and destroyed before them.
    std::unique_ptr<Leaderboard> board;
    // The handlers hold a reference to the board pointer, which is still null here. No request may
    // be answered until the board is made below, so run() has to come after that.
    HttpServer server(
        httpLimits, laneOf, [&board](const HttpRequest& request) { return answerRequest(*board, request); },
        [&board](const HttpRequest& request) { return keptAnswer(*board, request); });
    // The port first: a second server on a taken port says so before it loads anything.
    int port = 0;
    try {
        // With port 0 the system picks one; the returned number, not options.port, goes into the
        // address printed below.
        port = server.listen(options.address, options.port);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::address_in_use)
            return fail("Port " + std::to_string(options.port) + " ist belegt");
        return fail("Kann nicht auf " + options.address + ":" + std::to_string(options.port) + " lauschen: " +
                    error.code().message());
    }

    verifier = std::make_unique<RaceVerifier>(std::cerr, options.authorFolder);
    // Single levels may fail to load, but with none left there is nothing to serve.
    if (verifier->levels().empty())
        return fail("Keine Strecke ladbar unter " + std::filesystem::current_path().string() + "/Scene");
    for (const ServedLevel& level : verifier->levels()) {
        std::cout << "Strecke " << level.name << " (Fingerabdruck " << level.fingerprint << ")\n";
        if (level.author)
            std::cout << "Autorenzeit " << level.shownName() << ": " << lapTimeText(level.author->seconds) << "\n";
    }

    try {
        store = openStore(options, dataFolder);
    } catch (const StoreError& error) {
        return fail(error.what());
    }
    std::cout << "Speicher: " << store->description() << "\n";

    board = std::make_unique<Leaderboard>(*store, *verifier, limits);
    board->log = &std::cout;
    const bool ipv6 = options.address.find(':') != std::string::npos;
    const std::string listening =
        "http://" + (ipv6 ? "[" + options.address + "]" : options.address) + ":" + std::to_string(port);
    // Set, like the log, before run(), while no request can be reading it.
    board->publicUrl = options.publicUrl.empty() ? listening : options.publicUrl;
    board->fillMissingTraces();
    // The literal is split because a hex escape takes in every hex digit that follows: the f of
    // "fung" would become part of it.
    std::cout << "Pr\xc3\xbc" "fung mit " << limits.verificationThreads << " Arbeitern\n";
    // std::endl flushes, so the lines so far are visible while run() holds the main thread.
    std::cout << "Bestenliste lauscht auf " << listening << "/" << std::endl;
    server.run();
    std::cout << "Server beendet." << std::endl;
    return 0;
}
