#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

// What the boards were when last read, so that a crowd reading one board
// costs one query a second instead of one per request. A lap this process
// stores drops everything at once; one stored by another process on the
// same database shows when the entries are older than `longest`.
// Keys come from checked request values only (a served level, a count from
// 1 to 100), so the map stays small.
template <typename Key, typename Value>
class BoardCache {
public:
    using Clock = std::chrono::steady_clock;
    explicit BoardCache(Clock::duration longest = std::chrono::seconds(1)) : longest(longest) {}

    // The value from the cache, or read through load and kept when keep(value) says so.
    template <typename Load, typename Keep>
    Value get(const Key& key, Load&& load, Keep&& keep)
    {
        uint64_t generationRead = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = kept.find(key);
            if (found != kept.end() && Clock::now() - found->second.readAt < longest)
                return found->second.value;
            generationRead = generation;
        }
        const auto readAt = Clock::now();
        Value value = load();
        if (!keep(value))
            return value;
        std::lock_guard<std::mutex> lock(mutex);
        // A lap stored while this was read may be missing from it: not kept.
        if (generation == generationRead)
            kept[key] = {value, readAt};
        return value;
    }

    template <typename Load>
    Value get(const Key& key, Load&& load)
    {
        return get(key, std::forward<Load>(load), [](const Value&) { return true; });
    }

    // The kept value when it is fresh; never loads, never waits for a load.
    std::optional<Value> peek(const Key& key)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = kept.find(key);
        if (found != kept.end() && Clock::now() - found->second.readAt < longest)
            return found->second.value;
        return std::nullopt;
    }

    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++generation;
        kept.clear();
    }

private:
    struct Kept {
        Value value;
        Clock::time_point readAt;
    };
    const Clock::duration longest;
    std::map<Key, Kept> kept;
    uint64_t generation = 0;
    std::mutex mutex;
};
