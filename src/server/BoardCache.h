#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include "server/BoardStore.h"

// The boards as last read from the store, so that a crowd reading one board
// costs one query a second instead of one per request. A lap this process
// stores drops them at once; one stored by another process on the same
// database shows when they are older than `longest`.
class BoardCache {
public:
    using Clock = std::chrono::steady_clock;
    explicit BoardCache(Clock::duration longest = std::chrono::seconds(1)) : longest(longest) {}

    // The board from the cache, or read through load and kept.
    template <typename Load>
    std::vector<BoardLap> board(const std::string& level, int limit, Load&& load)
    {
        const auto key = std::make_pair(level, limit);
        uint64_t generationRead = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = boards.find(key);
            if (found != boards.end() && Clock::now() - found->second.readAt < longest)
                return found->second.laps;
            generationRead = generation;
        }
        const auto readAt = Clock::now();
        std::vector<BoardLap> laps = load();
        std::lock_guard<std::mutex> lock(mutex);
        // A lap stored while this was read may be missing from it: not kept.
        if (generation == generationRead)
            boards[key] = {laps, readAt};
        return laps;
    }

    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++generation;
        boards.clear();
    }

private:
    struct Kept {
        std::vector<BoardLap> laps;
        Clock::time_point readAt;
    };
    const Clock::duration longest;
    std::map<std::pair<std::string, int>, Kept> boards;  // bounded: levels x limits 1..100
    uint64_t generation = 0;
    std::mutex mutex;
};
