#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "server/ConnectionPool.h"

namespace {
using Clock = std::chrono::steady_clock;

// A connection whose usability the test sets: a broken one stands for a
// statement that ran out of patience.
class FakeConnection : public SqlConnection {
public:
    explicit FakeConnection(std::atomic<bool>& broken) : broken(broken) {}
    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    void execute(const std::string&) override {}
    std::vector<SqlRow> query(const std::string&, const std::vector<SqlValue>&) override { return {}; }
    bool usable() const override { return !broken; }
    std::string integrityCheck() override { return "ok"; }

private:
    std::atomic<bool>& broken;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}  // namespace

TEST(ConnectionPoolTest, ABorrowWaitsBoundedlyForAConnection)
{
    std::atomic<bool> broken{false};
    ConnectionPool pool([&] { return std::make_unique<FakeConnection>(broken); }, 1, std::chrono::milliseconds(200));
    auto held = pool.borrow();
    const auto start = Clock::now();
    EXPECT_THROW(pool.borrow(), StoreError);
    EXPECT_GE(secondsSince(start), 0.15);
    EXPECT_LT(secondsSince(start), 2.0);  // bounded, not forever
}

TEST(ConnectionPoolTest, ASilentStoreIsTriedByOneBorrowerAtATimeAndCountsAgainOnceItAnswers)
{
    std::atomic<bool> broken{false};
    std::atomic<bool> unreachable{false};
    std::atomic<int> opened{0};
    ConnectionPool pool(
        [&]() -> std::unique_ptr<SqlConnection> {
            ++opened;
            if (unreachable)
                throw StoreError("nicht erreichbar");
            return std::make_unique<FakeConnection>(broken);
        },
        4);
    { auto lease = pool.borrow(); }
    EXPECT_TRUE(pool.answering());

    // A statement gives up: the connection is dropped and the store is silent.
    broken = true;
    { auto lease = pool.borrow(); }
    EXPECT_FALSE(pool.answering());
    unreachable = true;
    broken = false;
    EXPECT_THROW(pool.borrow(), StoreError);  // tried: cannot connect
    unreachable = false;
    {
        // The next borrower tries again and connects; meanwhile every other is refused at once.
        const auto start = Clock::now();
        auto probe = pool.borrow();
        EXPECT_THROW(pool.borrow(), StoreError) << "a second borrower while the first tries";
        EXPECT_LT(secondsSince(start), 1.0);
        EXPECT_FALSE(pool.answering());
    }
    // The probe came back usable: the store counts again and lends as before.
    EXPECT_TRUE(pool.answering());
    auto a = pool.borrow();
    auto b = pool.borrow();
    EXPECT_TRUE(pool.answering());
}
