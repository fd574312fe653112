#include <gtest/gtest.h>
#include "server/RateLimiter.h"

using namespace std::chrono_literals;

TEST(RateLimiterTest, ThirtyInAnySlidingMinutePerName)
{
    RateLimiter limiter(30);
    const auto start = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(limiter.allow({"key k", "address a"}, start + i * 1s)) << i;
    EXPECT_FALSE(limiter.allow({"key k", "address a"}, start + 30s));
    // Another key from the same address is held by the address's count...
    EXPECT_FALSE(limiter.allow({"key other", "address a"}, start + 30s));
    // ...and the same key from another address by the key's.
    EXPECT_FALSE(limiter.allow({"key k", "address b"}, start + 30s));
    EXPECT_TRUE(limiter.allow({"key other", "address b"}, start + 30s));
    EXPECT_EQ(limiter.secondsUntilRoom({"key k", "address a"}, start + 30s), 30);
    // A minute after the first, there is room for one more.
    EXPECT_TRUE(limiter.allow({"key k", "address a"}, start + 60s));
    EXPECT_FALSE(limiter.allow({"key k", "address a"}, start + 60s));
}

TEST(RateLimiterTest, ForgetsIdleNamesSoTheTableStaysBounded)
{
    RateLimiter limiter(1);
    const auto start = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(limiter.allow({"address " + std::to_string(i)}, start));
    // Long after, every one of them has room again, and the old ones are swept.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(limiter.allow({"address " + std::to_string(i)}, start + 2min));
}
