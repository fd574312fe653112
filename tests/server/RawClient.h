/*
 * Opens one blocking TCP connection to a loopback port in the constructor, then sends raw text and
 * collects the reply as raw text. A failed connect does not throw but leaves connected false, so a
 * caller can probe whether a server is up. Reading ends at a deadline, at the end of the
 * connection or, on request, after one complete HTTP answer, and returns whatever has arrived by
 * then.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <string>

// A client that sends exactly the bytes it is given, from an address of
// 127.0.0.0/8 of its choosing.
class RawClient {
public:
    explicit RawClient(int port, const char* from = "127.0.0.1")
    {
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        // Binding before connect fixes the source address the server sees; the port stays 0, so
        // the kernel picks one.
        bind(socketFd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(uint16_t(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(socketFd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawClient() { close(socketFd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(const std::string& bytes) { ::send(socketFd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // What arrives until the connection closes or `seconds` pass, or, with
    // oneAnswer, until a whole answer is there.
    std::string receive(double seconds, bool oneAnswer = false)
    {
        std::string received;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            pollfd watched{socketFd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            // At least 1 ms: a remainder under a millisecond rounds to 0 and would spin, and a
            // negative timeout would wait without end.
            if (poll(&watched, 1, int(std::max<long>(1, left))) <= 0)
                continue;
            char buffer[65536];
            const ssize_t got = recv(socketFd, buffer, sizeof buffer, 0);
            // Set for a receive error as well as for an orderly close.
            if (got <= 0) {
                closedByServer = true;
                break;
            }
            received.append(buffer, size_t(got));
            if (oneAnswer && isWhole(received))
                break;
        }
        return received;
    }

    static bool isWhole(const std::string& answer)
    {
        const size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return false;
        const size_t length = answer.find("Content-Length: ");
        // With no length in the head, the answer counts as whole once the head ends; a match after
        // headEnd is body text.
        if (length == std::string::npos || length > headEnd)
            return true;
        // 4 skips the blank line, 16 the header's name: a head ending at 34 with length 5 needs 43
        // bytes.
        return answer.size() >= headEnd + 4 + std::stoul(answer.substr(length + 16));
    }

    int socketFd = -1;
    bool connected = false;
    bool closedByServer = false;
};

// The status of an answer's first line, 0 when there is none.
inline int statusOf(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }
