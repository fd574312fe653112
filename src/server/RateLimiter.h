#pragma once
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// At most `perMinute` events per name (a key, an address) in any sliding
// minute. Memory stays bounded: names whose last event is a minute old are
// forgotten as the table grows.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimiter(int perMinute);

    // Counts an event for every name and answers whether all are still within
    // the limit; an event over the limit of any name is not counted anywhere.
    bool allow(const std::initializer_list<std::string>& names, Clock::time_point now = Clock::now());
    // Seconds until the first of the names has room again (at least 1).
    int secondsUntilRoom(const std::initializer_list<std::string>& names, Clock::time_point now = Clock::now());

private:
    void forgetIdle(Clock::time_point now);

    const size_t perMinute;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events;
    size_t nextSweepAt = 1024;
    std::mutex mutex;
};
