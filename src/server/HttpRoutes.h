#pragma once
#include <chrono>

namespace httplib {
class Server;
}
class Leaderboard;

// How long a client may take to send a submission's body, all of it.
constexpr std::chrono::seconds bodyDeadline{10};

// The server's routes and socket limits on an httplib server.
void installRoutes(httplib::Server& server, Leaderboard& board, size_t largestBody, int httpThreads);
