#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include "server/LapVerifier.h"

// A bounded queue in front of a fixed number of verification threads. A
// record waits here while others are driven; when the queue is full the
// submission is turned away at once instead of piling up.
class VerificationQueue {
public:
    VerificationQueue(const LapVerifier& verifier, int threads, size_t capacity);
    ~VerificationQueue();  // finishes what is queued, then joins
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    // The proof to come, or nothing when the queue is full.
    std::optional<std::future<LapProof>> submit(LapRecord record);

private:
    struct Job {
        LapRecord record;
        std::promise<LapProof> proof;
    };
    void work();

    const LapVerifier& verifier;
    const size_t capacity;
    std::deque<Job> waiting;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::thread> workers;
};
