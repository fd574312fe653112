#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "server/SqlConnection.h"

// Up to `size` connections shared by the request threads; a thread borrows
// one for a whole request or transaction. A broken connection is dropped on
// return and a fresh one opened on the next borrow.
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    ConnectionPool(Opener opener, size_t size);

    // Gives the connection back when it goes away.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection* operator->() const { return connection.get(); }
        SqlConnection& operator*() const { return *connection; }

    private:
        ConnectionPool& pool;
        std::unique_ptr<SqlConnection> connection;
    };

    // Waits while every connection is lent; throws StoreError when a new one
    // cannot be opened.
    Lease borrow();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection);

    Opener opener;
    size_t size;
    size_t open = 0;  // idle + lent
    std::vector<std::unique_ptr<SqlConnection>> idle;
    std::mutex mutex;
    std::condition_variable returned;
};
