// kriechrennen-server: the leaderboard that believes only laps it drives again.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <thread>
#include "server/HttpRoutes.h"
#include "server/Leaderboard.h"
#include "server/RaceVerifier.h"
#include "server/ServerOptions.h"

namespace {
constexpr int httpThreads = 96;
constexpr size_t storeConnections = 16;
// Connections the kernel completes before the server accepts them. Debian's
// cpp-httplib listens with room for 5, built into the library: 64 readers
// connecting at once while the accepting thread waited for a core lost
// their handshakes and waited a second or three for the kernel to try again.
constexpr int listenBacklog = 512;

int fail(const std::string& message)
{
    std::cerr << "Fehler: " << message << std::endl;
    return 1;
}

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

// SIGINT and SIGTERM stop the server between requests; they are taken on a
// thread of their own, so no handler runs inside a request.
std::thread stopOnSignal(httplib::Server& server)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // inherited by every thread started after this
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
}
}  // namespace

int main(int argc, char** argv)
{
    const ParsedServerOptions parsed = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return fail(parsed.error);
    const ServerOptions& options = parsed.options;

    // Paths given relative to where the server starts, before it moves into the game folder.
    const std::string dataFolder =
        std::filesystem::absolute(options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder).string();
    if (!options.gameFolder.empty() && chdir(options.gameFolder.c_str()) != 0)
        return fail("Spielordner " + options.gameFolder + " nicht gefunden");

    RaceVerifier verifier(std::cerr);
    if (verifier.levels().empty())
        return fail("Keine Strecke ladbar unter " + std::filesystem::current_path().string() + "/Scene");
    for (const ServedLevel& level : verifier.levels())
        std::cout << "Strecke " << level.name << " (Fingerabdruck " << level.fingerprint << ")\n";

    std::unique_ptr<BoardStore> store;
    try {
        store = openStore(options, dataFolder);
    } catch (const StoreError& error) {
        return fail(error.what());
    }
    std::cout << "Speicher: " << store->description() << "\n";

    SubmissionLimits limits;
    limits.perMinute = options.perMinute;
    limits.queueCapacity = size_t(options.queueCapacity);
    limits.verificationThreads =
        options.verificationThreads > 0 ? options.verificationThreads : int(std::max(1u, std::thread::hardware_concurrency()));
    httplib::Server server;
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    std::thread signalWatcher = stopOnSignal(server);
    Leaderboard board(*store, verifier, limits);
    installRoutes(server, board, limits.largestBody, httpThreads);

    int port = options.port;
    if (port == 0)
        port = server.bind_to_any_port(options.address);
    else if (!server.bind_to_port(options.address, port))
        port = -1;
    if (port <= 0) {
        pthread_kill(signalWatcher.native_handle(), SIGTERM);
        signalWatcher.join();
        return fail("Kann nicht auf " + options.address + ":" + std::to_string(options.port) + " lauschen");
    }
    // Listening again on a listening socket only sets its backlog (Linux).
    if (listening != INVALID_SOCKET)
        ::listen(listening, listenBacklog);
    std::cout << "Pr\xc3\xbc" "fung mit " << limits.verificationThreads << " Arbeitern\n";
    const bool ipv6 = options.address.find(':') != std::string::npos;
    std::cout << "Bestenliste lauscht auf http://" << (ipv6 ? "[" + options.address + "]" : options.address) << ":"
              << port << "/" << std::endl;
    server.listen_after_bind();
    if (signalWatcher.joinable()) {
        pthread_kill(signalWatcher.native_handle(), SIGTERM);  // harmless when it already stopped us
        signalWatcher.join();
    }
    std::cout << "Server beendet." << std::endl;
    return 0;
}
