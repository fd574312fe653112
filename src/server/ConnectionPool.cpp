#include "server/ConnectionPool.h"

ConnectionPool::ConnectionPool(Opener openConnection, size_t poolSize)
    : opener(std::move(openConnection)), size(poolSize == 0 ? 1 : poolSize)
{
}

ConnectionPool::Lease::Lease(ConnectionPool& owner, std::unique_ptr<SqlConnection> lent)
    : pool(owner), connection(std::move(lent))
{
}

ConnectionPool::Lease::~Lease() { pool.giveBack(std::move(connection)); }

ConnectionPool::Lease ConnectionPool::borrow()
{
    std::unique_lock<std::mutex> lock(mutex);
    returned.wait(lock, [this] { return !idle.empty() || open < size; });
    if (!idle.empty()) {
        auto connection = std::move(idle.back());
        idle.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++open;
    lock.unlock();
    try {
        return Lease(*this, opener());
    } catch (...) {
        std::lock_guard<std::mutex> relock(mutex);
        --open;
        returned.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (connection && connection->usable())
        idle.push_back(std::move(connection));
    else
        --open;
    returned.notify_one();
}
