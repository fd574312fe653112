#pragma once
#include <httplib.h>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

// A leaderboard of the test's own making on 127.0.0.1: routes set by the test
// (cpp-httplib), serving from a thread until it goes away.
class FakeBoard {
public:
    explicit FakeBoard(const std::function<void(httplib::Server&)>& routes)
    {
        routes(server);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            throw std::runtime_error("the fake board found no port");
        thread = std::thread([this] { server.listen_after_bind(); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~FakeBoard()
    {
        server.stop();
        thread.join();
    }
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

// The levels' answer with one best lap: `fingerprint` held by `holder`, lap `id`.
inline std::string boardWithBest(const std::string& fingerprint, const std::string& holder, int id, double seconds)
{
    return R"({"strecken": [{"name": "Inselrunde", "fingerabdruck": ")" + fingerprint + R"(", "bestzeit": )" +
           std::to_string(seconds) + R"(, "bestzeit_text": "00:37:28", "halter": ")" + holder + R"(", "id": )" +
           std::to_string(id) + "}]}";
}
