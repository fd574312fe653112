#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include "server/HttpAnswer.h"

// Files whose proof failed, by their SHA-256, with the refusal they got: the
// same file sent again is answered at once instead of driven again. Kept
// `longest` each, at most `capacity` of them (the oldest forgotten first).
class RefusedFiles {
public:
    using Clock = std::chrono::steady_clock;
    explicit RefusedFiles(Clock::duration longest = std::chrono::minutes(10), size_t capacity = 10000)
        : longest(longest), capacity(capacity)
    {
    }

    std::optional<HttpAnswer> refusalOf(const std::string& digest, Clock::time_point now = Clock::now())
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = refused.find(digest);
        if (found == refused.end())
            return std::nullopt;
        if (now - found->second.at >= longest) {
            refused.erase(found);
            return std::nullopt;
        }
        return found->second.answer;
    }

    void remember(const std::string& digest, const HttpAnswer& answer, Clock::time_point now = Clock::now())
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (refused.size() >= capacity) {
            auto oldest = refused.begin();
            for (auto it = refused.begin(); it != refused.end(); ++it)
                if (it->second.at < oldest->second.at)
                    oldest = it;
            refused.erase(oldest);
        }
        refused[digest] = {answer, now};
    }

private:
    struct Refused {
        HttpAnswer answer;
        Clock::time_point at;
    };
    const Clock::duration longest;
    const size_t capacity;
    std::map<std::string, Refused> refused;
    std::mutex mutex;
};
