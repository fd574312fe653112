#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "server/SqlConnection.h"

// Up to `size` connections shared by the request threads; a thread borrows
// one for a whole request or transaction. A broken connection is dropped on
// return and a fresh one opened on the next borrow.
//
// A request never waits long for the store: a borrow waits at most
// `longestWait` for a connection to come back. Once a connection broke or
// could not be opened the store counts as silent: one borrower at a time
// tries it again (the others are refused at once), and the first that gets
// an answer makes it count as well again, so the server recovers by itself.
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds defaultLongestWait{500};
    ConnectionPool(Opener opener, size_t size, std::chrono::milliseconds longestWait = defaultLongestWait);

    // Gives the connection back when it goes away.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection, bool probe);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection* operator->() const { return connection.get(); }
        SqlConnection& operator*() const { return *connection; }

    private:
        ConnectionPool& pool;
        std::unique_ptr<SqlConnection> connection;
        bool probe;
    };

    // Throws StoreError when no connection comes back in time, when the store
    // is silent and another borrower is trying it, or when a new connection
    // cannot be opened.
    Lease borrow();
    // False while the store counts as silent.
    bool answering();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection, bool probe);

    Opener opener;
    size_t size;
    std::chrono::milliseconds longestWait;
    size_t open = 0;  // idle + lent
    std::vector<std::unique_ptr<SqlConnection>> idle;
    bool silent = false;
    bool probing = false;
    std::mutex mutex;
    std::condition_variable returned;
};
