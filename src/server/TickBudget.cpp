/*
 * Keeps a list of timed charges and their running total per name, and admits new work only while
 * the total of the last minute leaves room. Both public methods take the mutex and let spentBy
 * drop expired charges before they look at a total.
 */
#include "server/TickBudget.h"
#include <algorithm>

namespace {
constexpr auto window = std::chrono::minutes(1);
}

TickBudget::TickBudget(int64_t limit) : perMinute(std::max<int64_t>(1, limit)) {}

// Expects the mutex to be held, and creates an empty entry for an unknown name.
TickBudget::Spent& TickBudget::spentBy(const std::string& name, Clock::time_point now)
{
    Spent& of = spent[name];
    while (!of.charges.empty() && now - of.charges.front().first >= window) {
        of.total -= of.charges.front().second;
        of.charges.pop_front();
    }
    return of;
}

bool TickBudget::charge(const std::initializer_list<std::string>& names, int64_t ticks, Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (spent.size() >= nextSweepAt) {
        for (auto it = spent.begin(); it != spent.end();) {
            if (it->second.charges.empty() || now - it->second.charges.back().first >= window)
                it = spent.erase(it);
            else
                ++it;
        }
        // Doubling spreads the cost of sweeps: 3000 names left means the next one at 6000.
        nextSweepAt = std::max<size_t>(1024, spent.size() * 2);
    }
    // A run longer than a whole minute's budget is charged against an empty
    // budget only, so that it is never refused for good.
    for (const std::string& name : names) {
        const Spent& of = spentBy(name, now);
        if (of.total > 0 && of.total + ticks > perMinute)
            return false;
    }
    // Charged in a second pass, so that a refusal by a later name leaves the earlier ones
    // untouched.
    for (const std::string& name : names) {
        Spent& of = spentBy(name, now);
        of.charges.emplace_back(now, ticks);
        of.total += ticks;
    }
    return true;
}

int TickBudget::secondsUntilRoom(const std::initializer_list<std::string>& names, int64_t ticks, Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mutex);
    Clock::duration longest{0};
    for (const std::string& name : names) {
        Spent& of = spentBy(name, now);
        // Charges run out oldest first: wait until enough of them have.
        int64_t left = of.total;
        // With perMinute 100, charges of 60 (50 s old) and 30 (10 s old) and 50 ticks wanted, 90 +
        // 50 is too much; without the 60 it is 80, so the wait is 10 s.
        for (const auto& [at, amount] : of.charges) {
            if (left == 0 || left + ticks <= perMinute)
                break;
            left -= amount;
            longest = std::max(longest, window - (now - at));
        }
    }
    return std::max(1, int(std::chrono::ceil<std::chrono::seconds>(longest).count()));
}
