/*
 * Limits events by keeping the times of the last minute for each name, oldest first. allow() drops
 * expired times, checks the names, then records the event; secondsUntilRoom() reads the same
 * table, under the same mutex.
 */
#include "server/RateLimiter.h"
#include <algorithm>

namespace {
constexpr auto window = std::chrono::minutes(1);
}

// At least 1, so a name at its limit has a front() to read.
RateLimiter::RateLimiter(int limit) : perMinute(size_t(std::max(1, limit))) {}

void RateLimiter::forgetIdle(Clock::time_point now)
{
    for (auto it = events.begin(); it != events.end();) {
        if (it->second.empty() || now - it->second.back() >= window)
            it = events.erase(it);
        else
            ++it;
    }
    // With 3000 names left the next sweep waits for 6000, which keeps sweeps rare.
    nextSweepAt = std::max<size_t>(1024, events.size() * 2);
}

bool RateLimiter::allow(const std::initializer_list<std::string>& names, Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (events.size() >= nextSweepAt)
        forgetIdle(now);
    for (const std::string& name : names) {
        auto& times = events[name];
        while (!times.empty() && now - times.front() >= window)
            times.pop_front();
        if (times.size() >= perMinute)
            return false;
    }
    for (const std::string& name : names)
        events[name].push_back(now);
    return true;
}

int RateLimiter::secondsUntilRoom(const std::initializer_list<std::string>& names, Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mutex);
    Clock::duration longest{0};
    for (const std::string& name : names) {
        auto found = events.find(name);
        if (found == events.end() || found->second.size() < perMinute)
            continue;
        // An oldest event 45.2 s ago leaves 14.8 s, rounded up to 15. The longest wait counts,
        // since allow() needs room under every name.
        longest = std::max(longest, window - (now - found->second.front()));
    }
    return std::max(1, int(std::chrono::ceil<std::chrono::seconds>(longest).count()));
}
