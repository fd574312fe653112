#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <unordered_map>

// At most `perMinute` ticks of driving per name (a key, an address) in any
// sliding minute: what the submission limit counts in records, this counts
// in the work they cost, so that a sender of 15-minute runs gets the cores
// for about as long as one of short laps. Memory stays bounded as in RateLimiter.
class TickBudget {
public:
    using Clock = std::chrono::steady_clock;
    explicit TickBudget(int64_t perMinute);

    // Charges the ticks to every name when all of them still have room for
    // them; charges nothing and answers false otherwise.
    bool charge(const std::initializer_list<std::string>& names, int64_t ticks, Clock::time_point now = Clock::now());
    // Seconds until the names have room for ticks again (at least 1).
    int secondsUntilRoom(const std::initializer_list<std::string>& names, int64_t ticks,
                         Clock::time_point now = Clock::now());

private:
    struct Spent {
        std::deque<std::pair<Clock::time_point, int64_t>> charges;
        int64_t total = 0;
    };
    Spent& spentBy(const std::string& name, Clock::time_point now);

    const int64_t perMinute;
    std::unordered_map<std::string, Spent> spent;
    size_t nextSweepAt = 1024;
    std::mutex mutex;
};
