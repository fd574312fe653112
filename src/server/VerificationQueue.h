#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "server/LapVerifier.h"

// A bounded queue in front of a fixed number of verification threads. A
// record waits here while others are driven; when the queue is full the
// submission is turned away at once instead of piling up. The queue is fair
// between senders: a free thread takes the first waiting record of the
// sender with the fewest records waiting and being driven, so that one
// sender's pile of costly runs does not stand in front of everybody else's lap.
class VerificationQueue {
public:
    VerificationQueue(const LapVerifier& verifier, int threads, size_t capacity);
    ~VerificationQueue();  // finishes what is queued, then joins
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    // The proof to come, or nothing when the queue is full. sender: whom
    // the record is counted against (an address).
    std::optional<std::future<LapProof>> submit(LapRecord record, const std::string& sender = {});

private:
    struct Job {
        LapRecord record;
        std::string sender;
        std::promise<LapProof> proof;
    };
    // The waiting job to drive next (the lock held, waiting not empty).
    std::deque<Job>::iterator next();
    void work();

    const LapVerifier& verifier;
    const size_t capacity;
    std::deque<Job> waiting;
    std::map<std::string, int> driving;  // per sender
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::thread> workers;
};
