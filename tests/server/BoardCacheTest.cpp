// The cache in front of the boards: what it keeps, for how long, and that a
// stored lap is never hidden behind an answer read before it.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include "server/BoardCache.h"

namespace {

struct Counted {
    int status = 200;
    int reads = 0;
};

bool succeeded(const Counted& answer) { return answer.status == 200; }

}  // namespace

TEST(BoardCacheTest, KeepsAnAnswerUntilItAgesOrALapIsStoredAndNeverARefusal)
{
    BoardCache<std::string, Counted> cache(std::chrono::hours(1));
    int reads = 0;
    const auto read = [&](int status) { return [&reads, status] { return Counted{status, ++reads}; }; };

    EXPECT_EQ(cache.get("board", read(200), succeeded).reads, 1);
    EXPECT_EQ(cache.get("board", read(200), succeeded).reads, 1) << "kept";
    EXPECT_EQ(cache.get("page", read(200), succeeded).reads, 2) << "each key its own";

    EXPECT_EQ(cache.get("silent", read(503), succeeded).reads, 3);
    EXPECT_EQ(cache.get("silent", read(503), succeeded).reads, 4) << "a refusal is read again";

    cache.forget();  // a lap stored
    EXPECT_EQ(cache.get("board", read(200), succeeded).reads, 5);

    BoardCache<std::string, Counted> aged(std::chrono::nanoseconds(0));
    EXPECT_EQ(aged.get("board", read(200)).reads, 6);
    EXPECT_EQ(aged.get("board", read(200)).reads, 7) << "older than its longest";
}

TEST(BoardCacheTest, AnAnswerReadWhileALapWasStoredIsNotKept)
{
    BoardCache<std::string, Counted> cache(std::chrono::hours(1));
    int reads = 0;
    // The lap is stored between the query and the answer: the answer may lack it.
    const Counted racing = cache.get("board", [&] {
        const Counted answer{200, ++reads};
        cache.forget();
        return answer;
    });
    EXPECT_EQ(racing.reads, 1);
    EXPECT_EQ(cache.get("board", [&] { return Counted{200, ++reads}; }).reads, 2) << "read again, with the lap";
}
