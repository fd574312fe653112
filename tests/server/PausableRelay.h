/*
 * Forwards TCP bytes both ways between clients and a target port on loopback, and can stall them
 * without closing a connection. A single background thread does the forwarding: each round it
 * polls the listener and both ends of each pair, accepts at most one client, then passes on what
 * has arrived. Other threads steer it through two atomic flags, which it reads again at least
 * about every 20 ms. When either end of a pair closes, both sockets are closed.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// A TCP relay on 127.0.0.1 in front of another port that can be paused: it
// then takes connections and bytes and passes none on, as a database that
// was stopped (SIGSTOP) looks to its clients, without stopping the database
// the other tests use.
class PausableRelay {
public:
    explicit PausableRelay(int targetPort) : target(targetPort)
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        sockaddr_in address = loopback(0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0)
            throw std::runtime_error("relay cannot listen");
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, when the listener is ready and the members the thread uses are
        // initialised.
        relaying = std::thread([this] { run(); });
    }
    ~PausableRelay()
    {
        stopping = true;
        // Joining comes before the closes, because the thread still polls and reads these
        // descriptors until it ends.
        relaying.join();
        close(listener);
        for (auto& [client, server] : pairs) {
            close(client);
            close(server);
        }
    }
    PausableRelay(const PausableRelay&) = delete;
    PausableRelay& operator=(const PausableRelay&) = delete;

    // Returns at once; a round already past its check of the flag may still pass bytes on.
    void pause() { paused = true; }
    void resume() { paused = false; }

    int port = 0;

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void run()
    {
        while (!stopping) {
            std::vector<pollfd> watched;
            // An unwatched listener still lets clients connect, as the kernel queues them in the
            // backlog.
            if (!paused)
                watched.push_back({listener, POLLIN, 0});
            for (auto& [client, server] : pairs) {
                watched.push_back({client, short(paused ? 0 : POLLIN), 0});
                watched.push_back({server, short(paused ? 0 : POLLIN), 0});
            }
            if (poll(watched.data(), watched.size(), 20) <= 0 || paused)
                continue;
            // Counted before accept(), which may append a pair that has no entry in watched yet.
            const size_t watchedPairs = pairs.size();
            if (watched[0].revents & POLLIN)
                accept();
            std::vector<size_t> finished;
            // The listener has entry 0, so pair 1 has its client at entry 3 and its server at 4.
            for (size_t p = 0, i = 1; p < watchedPairs; ++p, i += 2) {
                if (!pass(watched[i], pairs[p].second) || !pass(watched[i + 1], pairs[p].first))
                    finished.push_back(p);
            }
            // Erased from the back so that the remaining indexes stay right: with 1 and 3
            // finished, erasing 1 first would move pair 3 to 2.
            for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
                close(pairs[*it].first);
                close(pairs[*it].second);
                pairs.erase(pairs.begin() + long(*it));
            }
        }
    }

    void accept()
    {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(target);
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(client);
            close(server);
            return;
        }
        pairs.emplace_back(client, server);
    }

    // Passes what `from` has to `to`; false when the connection ended.
    static bool pass(const pollfd& from, int to)
    {
        // A hang-up or error counts as readable too, so that recv reports the end.
        if (!(from.revents & (POLLIN | POLLHUP | POLLERR)))
            return true;
        char buffer[65536];
        const ssize_t got = recv(from.fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and could end the
        // whole test program.
        return send(to, buffer, size_t(got), MSG_NOSIGNAL) == got;
    }

    const int target;
    int listener = -1;
    // Touched by the relay thread alone until the destructor has joined it, so it needs no lock.
    std::vector<std::pair<int, int>> pairs;  // client side, database side
    std::atomic<bool> paused{false};
    std::atomic<bool> stopping{false};
    std::thread relaying;
};
