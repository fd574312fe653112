/*
 * Listens on a loopback port from construction to destruction, and url() gives clients the address
 * to connect to.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>
#include <string>

// A socket that takes connections into its backlog and never answers: the
// kernel completes the handshake, nobody reads.
class SilentServer {
public:
    SilentServer() : fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in address is still zero, so bind lets the kernel pick a free one; getsockname
        // then writes that choice back into address.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no silent socket");
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    // A copy would close the same descriptor a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int fd;
    int port = 0;
};
