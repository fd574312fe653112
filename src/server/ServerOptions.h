#pragma once
#include <string>
#include <vector>

// The server's command line.
struct ServerOptions {
    int port = 8080;            // 0: any free port, named on the console
    std::string address = "127.0.0.1";
    std::string dataFolder;     // empty: $XDG_DATA_HOME/kriechrennen-server
    std::string databaseUrl;    // postgresql://…; empty: SQLite in dataFolder
    std::string gameFolder;     // empty: the folder the server starts in
    int verificationThreads = 0;  // 0: one per core
    int perMinute = 30;           // submissions per key and per address
    int queueCapacity = 32;       // records waiting for a verification thread
    int ticksPerMinute = 180000;  // ticks driven a minute per key and per address
    int connectionsPerAddress = 32;
    std::string trustedProxy;     // its X-Forwarded-For names the client; empty: nobody's
    std::string authorFolder = "Autoren";  // the author runs, <level>.krr; relative to the game folder
    std::string publicUrl;        // what players give the game (the pages' "Mitmachen"); empty: where it listens
};

struct ParsedServerOptions {
    ServerOptions options;
    bool help = false;  // --help or -h: print serverHelp() and exit 0
    std::string error;  // German, naming the option; empty when fine
};

ParsedServerOptions parseServerOptions(const std::vector<std::string>& arguments);

// What --help prints: the usage and every option, in German.
std::string serverHelp();

// $XDG_DATA_HOME/kriechrennen-server, or ~/.local/share/kriechrennen-server
// when XDG_DATA_HOME is unset, empty or relative.
std::string defaultDataFolder();
