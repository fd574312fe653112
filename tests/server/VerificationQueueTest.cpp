#include <gtest/gtest.h>
#include <condition_variable>
#include <mutex>
#include "server/FakeRace.h"
#include "server/VerificationQueue.h"

namespace {
// Notes the order in which records are driven (by their lap number); the
// first one waits until let go, so that the others queue up behind it.
class OrderOfDriving : public LapVerifier {
public:
    const std::vector<ServedLevel>& levels() const override { return served; }
    LapProof prove(const LapRecord& record) const override
    {
        std::unique_lock<std::mutex> lock(mutex);
        driven.push_back(record.lapNumber);
        changed.notify_all();
        changed.wait(lock, [this] { return letGo; });
        return {true, "", -1, {}, {}};
    }
    void waitForDriving(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return driven.size() >= count; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        letGo = true;
        changed.notify_all();
    }
    std::vector<int64_t> order()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return driven;
    }

private:
    std::vector<ServedLevel> served;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable std::vector<int64_t> driven;
    bool letGo = false;
};

LapRecord numbered(int64_t lapNumber)
{
    LapRecord record = fakeRecord();
    record.lapNumber = lapNumber;
    return record;
}
}  // namespace

TEST(VerificationQueueTest, AFreeThreadTakesTheSenderWithTheSmallestPileFirst)
{
    OrderOfDriving race;
    std::vector<std::future<LapProof>> proofs;
    {
        VerificationQueue queue(race, 1, 10);
        proofs.push_back(*queue.submit(numbered(1), "viel"));
        race.waitForDriving(1);
        // While the one thread drives the first, the same sender queues three
        // more and two others one each, after them.
        for (int64_t lap : {2, 3, 4})
            proofs.push_back(*queue.submit(numbered(lap), "viel"));
        proofs.push_back(*queue.submit(numbered(5), "ehrlich"));
        proofs.push_back(*queue.submit(numbered(6), "auch"));
        race.release();
        for (auto& proof : proofs)
            EXPECT_TRUE(proof.get().proved);
    }
    // "viel" has the biggest pile when the thread comes free: the others first, in their order.
    EXPECT_EQ(race.order(), (std::vector<int64_t>{1, 5, 6, 2, 3, 4}));
}
