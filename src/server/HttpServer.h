#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "server/HttpAnswer.h"
#include "server/HttpRequestHead.h"

// A request as the routes see it: the head, the whole body, and the
// client's address (the proxy's, unless the proxy is trusted to name it).
struct HttpRequest {
    HttpRequestHead head;
    std::string body;
    std::string address;
};

// Where a request is answered: board reads and health checks on threads of
// their own, submissions (which wait for their proof) on others, so that a
// crowd of submissions never holds up a read.
enum class HttpLane { Read, Submission };

struct HttpServerLimits {
    std::chrono::milliseconds requestDeadline{10000};  // from a request's first byte to its body's last
    std::chrono::milliseconds idleLimit{5000};         // a kept connection waiting for its next request
    std::chrono::milliseconds writeDeadline{10000};    // for the client to take an answer
    size_t largestHead = 16 * 1024;
    size_t largestBody = size_t(1) << 20;
    int connectionsPerAddress = 32;
    int connections = 10000;  // all addresses together (capped by the descriptors the process may open)
    // Threads running the event loop: with two, a loop thread the kernel
    // puts aside for a moment holds up only its half of the connections.
    int eventThreads = 2;
    int readThreads = 16;
    int submissionThreads = 48;
    // The reverse proxy in front: its connections are not capped per address
    // and its X-Forwarded-For names the client. Empty: nobody is believed.
    std::string trustedProxy;
};

// An HTTP/1.1 server on one event loop: a connection costs a buffer and a
// timer, never a thread, whatever its client does or fails to do; each
// connection's work runs in order on a strand of its own. Requests
// are read strictly (HttpRequestHead), one at a time per connection, and
// answered in order; the routes run on the lanes' threads.
class HttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;
    using LaneOf = std::function<HttpLane(const HttpRequestHead&)>;
    // An answer the event loop may give at once, without a lane's thread;
    // it must never wait (a lookup of kept answers). nullopt: the lane answers.
    using AtOnce = std::function<std::optional<HttpAnswer>(const HttpRequest&)>;
    HttpServer(const HttpServerLimits& limits, LaneOf laneOf, Handler handler, AtOnce atOnce = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on address:port (0: any free port) and returns the port. Throws
    // std::system_error: its code is std::errc::address_in_use for a taken port.
    int listen(const std::string& address, int port);
    // Serves until SIGINT or SIGTERM, or until stop().
    void run();
    // From any thread.
    void stop();

    // The event loop, its lanes and its counts (in HttpServer.cpp), shared
    // with the connections that outlive a call.
    struct Core;

private:
    std::shared_ptr<Core> core;
};
