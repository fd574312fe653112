#include "server/VerificationQueue.h"
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstdint>

namespace {
// A verification drives a race for as long as the cores let it; a board
// read needs a millisecond now. Behind the readers (Linux nices threads one
// by one), the drives take what the reads leave, and a crowd of readers
// never waits for a core behind them.
constexpr int verificationNice = 5;

void yieldToReaders() { setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), verificationNice); }
}  // namespace

VerificationQueue::VerificationQueue(const LapVerifier& lapVerifier, int threads, size_t queueCapacity)
    : verifier(lapVerifier), capacity(queueCapacity)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        workers.emplace_back([this] { work(); });
}

VerificationQueue::~VerificationQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

std::optional<std::future<LapProof>> VerificationQueue::submit(LapRecord record, const std::string& sender)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (waiting.size() >= capacity)
        return std::nullopt;
    waiting.push_back({std::move(record), sender, {}});
    auto proof = waiting.back().proof.get_future();
    wake.notify_one();
    return proof;
}

void VerificationQueue::work()
{
    yieldToReaders();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            const auto chosen = next();
            job = std::move(*chosen);
            waiting.erase(chosen);
            ++driving[job.sender];
        }
        LapProof proof;
        try {
            proof = verifier.prove(job.record);
        } catch (...) {
            proof = {false, "Pr\xc3\xbc" "fung gescheitert", -1, {}, {}};
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (--driving[job.sender] <= 0)
                driving.erase(job.sender);
        }
        job.proof.set_value(std::move(proof));
    }
}

std::deque<VerificationQueue::Job>::iterator VerificationQueue::next()
{
    // The first in line among the senders with the fewest records in the
    // queue and being driven: a small pile goes before a big one.
    std::map<std::string, int> pile = driving;
    for (const Job& job : waiting)
        ++pile[job.sender];
    auto chosen = waiting.begin();
    int smallest = INT32_MAX;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        const int size = pile[it->sender];
        if (size < smallest) {
            smallest = size;
            chosen = it;
        }
    }
    return chosen;
}
