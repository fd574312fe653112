/*
 * Lends connections to threads and opens a new one only when none is idle and the limit leaves
 * room. borrow() hands out a Lease, whose destructor passes the connection to giveBack(), which
 * keeps or drops it and wakes one waiter. The mutex guards the count, the idle list and both
 * flags, and leases must end before the pool does.
 */
#include "server/ConnectionPool.h"

ConnectionPool::ConnectionPool(Opener openConnection, size_t poolSize, std::chrono::milliseconds wait)
    : opener(std::move(openConnection)), size(poolSize == 0 ? 1 : poolSize), longestWait(wait)
{
}

ConnectionPool::Lease::Lease(ConnectionPool& owner, std::unique_ptr<SqlConnection> lent, bool probing)
    : pool(owner), connection(std::move(lent)), probe(probing)
{
}

ConnectionPool::Lease::~Lease() { pool.giveBack(std::move(connection), probe); }

ConnectionPool::Lease ConnectionPool::borrow()
{
    std::unique_lock<std::mutex> lock(mutex);
    bool probe = false;
    // The single probe must clear probing on each way out: here on a timeout, after a failed open,
    // or in giveBack().
    if (silent) {
        if (probing)
            throw StoreError("Speicher antwortet nicht");
        probing = true;
        probe = true;
    }
    if (!returned.wait_for(lock, longestWait, [this] { return !idle.empty() || open < size; })) {
        if (probe)
            probing = false;
        throw StoreError("Speicher ausgelastet: keine Verbindung frei");
    }
    if (!idle.empty()) {
        auto connection = std::move(idle.back());
        idle.pop_back();
        return Lease(*this, std::move(connection), probe);
    }
    ++open;
    // The slot is already counted, so the opener runs without the lock and cannot push the pool
    // past its size.
    lock.unlock();
    try {
        return Lease(*this, opener(), probe);
    } catch (...) {
        std::lock_guard<std::mutex> relock(mutex);
        --open;
        silent = true;
        if (probe)
            probing = false;
        returned.notify_one();
        throw;
    }
}

bool ConnectionPool::answering()
{
    std::lock_guard<std::mutex> lock(mutex);
    return !silent;
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection, bool probe)
{
    std::lock_guard<std::mutex> lock(mutex);
    const bool usable = connection && connection->usable();
    if (usable) {
        idle.push_back(std::move(connection));
    } else {
        --open;
        silent = true;
    }
    // Only a probe's usable connection ends the silence; other leases may date from before the
    // break.
    if (probe) {
        probing = false;
        if (usable)
            silent = false;
    }
    returned.notify_one();
}
