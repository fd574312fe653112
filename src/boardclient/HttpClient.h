#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

// One HTTP exchange with the leaderboard, the only place that knows libcurl.
struct HttpRequest {
    std::string url;
    bool post = false;
    std::string body;                                         // POST only
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    size_t largestAnswer = 1 << 20;  // a longer body ends the exchange: a server can send anything
};

struct HttpAnswer {
    bool reached = false;  // an answer came back; otherwise `failure` says why not
    long status = 0;
    std::string body;
    std::string failure;   // German, for the console: refused, timed out, too large, ...
};

// Time limits of every exchange: a server that accepts the connection and then
// says nothing, or trickles, is given up on like one that is down.
struct HttpLimits {
    long connectSeconds = 5;
    long totalSeconds = 15;
};

// Runs one exchange on the calling thread. It returns early, unreached, as
// soon as `stop` becomes true (checked every few milliseconds), so a game that
// quits never waits for the network.
HttpAnswer exchange(const HttpRequest& request, const HttpLimits& limits, const std::atomic<bool>& stop);
