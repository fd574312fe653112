#include "server/HttpServer.h"
#include <sys/resource.h>
#include <sys/socket.h>
#include <boost/asio.hpp>
#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <unordered_map>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {
// After a last answer the server stops sending and reads what the client
// still sends for this long, so that closing with unread bytes does not
// reset the connection before the client has read its answer.
constexpr std::chrono::milliseconds lingerLimit{2000};
// Connections the kernel completes before they are accepted: a crowd
// connecting at once must not lose its handshakes.
constexpr int listenBacklog = 1024;
// How long a stopping server waits for the requests it is answering.
constexpr std::chrono::seconds drainLimit{10};
// Descriptors kept free of connections for the store, the levels and the logs.
constexpr rlim_t reservedDescriptors = 128;

const char* const tooLarge = "Datei zu gro\xc3\x9f (h\xc3\xb6" "chstens 1 MiB)";

int descriptorRoom()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    return limit.rlim_cur > reservedDescriptors ? int(limit.rlim_cur - reservedDescriptors) : 16;
}

// The last address in X-Forwarded-For: the one the trusted proxy added.
std::string forwardedClient(const std::string& list)
{
    const size_t comma = list.rfind(',');
    std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
    const size_t first = last.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    last = last.substr(first);
    boost::system::error_code error;
    const auto address = asio::ip::make_address(last.substr(0, last.find(' ')), error);
    return error ? std::string() : address.to_string();
}
}  // namespace

struct HttpServer::Core : std::enable_shared_from_this<HttpServer::Core> {
    Core(const HttpServerLimits& serverLimits, LaneOf lane, Handler handle, AtOnce quick)
        : limits(serverLimits),
          laneOf(std::move(lane)),
          handler(std::move(handle)),
          atOnce(std::move(quick)),
          serial(asio::make_strand(events)),
          acceptor(serial),
          signals(serial, SIGINT, SIGTERM),
          retryAccept(serial),
          readLane(size_t(std::max(1, serverLimits.readThreads))),
          submissionLane(size_t(std::max(1, serverLimits.submissionThreads))),
          connectionRoom(std::min(serverLimits.connections, descriptorRoom()))
    {
    }

    // Counts an accepted connection of the address; false when it is one too many.
    bool admit(const std::string& address)
    {
        std::lock_guard<std::mutex> lock(countMutex);
        if (open >= connectionRoom)
            return false;
        int& ofAddress = perAddress[address];
        if (address != limits.trustedProxy && ofAddress >= limits.connectionsPerAddress) {
            if (ofAddress == 0)
                perAddress.erase(address);
            return false;
        }
        ++ofAddress;
        ++open;
        return true;
    }
    void release(const std::string& address)
    {
        std::lock_guard<std::mutex> lock(countMutex);
        --open;
        auto found = perAddress.find(address);
        if (found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
    }

    void accept();
    void refuseAtOnce(tcp::socket socket);
    // Stops once no request is being answered, or at the deadline.
    void drain(std::chrono::steady_clock::time_point deadline);

    const HttpServerLimits limits;
    const LaneOf laneOf;
    const Handler handler;
    const AtOnce atOnce;
    asio::io_context events;
    // The acceptor, the signals and the stop take turns on this strand,
    // whichever loop thread runs them.
    asio::strand<asio::io_context::executor_type> serial;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    asio::steady_timer retryAccept;
    asio::thread_pool readLane;
    asio::thread_pool submissionLane;
    const int connectionRoom;
    asio::steady_timer drainTimer{serial};
    // Requests taken and not yet answered; once stopping, no new one is taken.
    std::atomic<int> answering{0};
    std::atomic<bool> stopping{false};
    std::mutex countMutex;
    int open = 0;
    std::unordered_map<std::string, int> perAddress;
};

namespace {
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::shared_ptr<HttpServer::Core> core, tcp::socket socket, std::string peer)
        : core(std::move(core)), socket(std::move(socket)), timer(this->socket.get_executor()), peer(std::move(peer))
    {
    }
    ~Connection()
    {
        if (counted)
            --core->answering;
        core->release(peer);
    }

    void start() { awaitRequest(); }

private:
    enum class Phase { Idle, Head, Body, Handling, Writing, Lingering, Closed };

    // Waits for the next request on a kept connection, or for the first.
    void awaitRequest()
    {
        phase = Phase::Idle;
        request = HttpRequest();
        if (core->stopping)
            return close();
        if (!incoming.empty()) {
            startRequest();
            return;
        }
        arm(core->limits.idleLimit);
        readMore();
    }

    void startRequest()
    {
        phase = Phase::Head;
        arm(core->limits.requestDeadline);  // the whole request, head and body, from its first byte
        proceed();
    }

    void readMore()
    {
        if (reading)
            return;
        reading = true;
        socket.async_read_some(asio::buffer(chunk), [self = shared_from_this()](boost::system::error_code error, size_t length) {
            self->reading = false;
            self->received(error, length);
        });
    }

    void received(boost::system::error_code error, size_t length)
    {
        if (phase == Phase::Closed)
            return;
        if (phase == Phase::Lingering) {
            if (error)
                close();
            else
                readMore();
            return;
        }
        if (error) {
            close();
            return;
        }
        incoming.append(chunk.data(), length);
        if (phase == Phase::Idle)
            startRequest();
        else
            proceed();
    }

    // Takes what has arrived as far as it goes: the head, then the body.
    void proceed()
    {
        if (phase == Phase::Head) {
            const size_t end = incoming.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (incoming.size() > core->limits.largestHead)
                    return refuse(431, "Kopfzeilen zu lang");
                return readMore();
            }
            if (end > core->limits.largestHead)
                return refuse(431, "Kopfzeilen zu lang");
            const std::string headText = incoming.substr(0, end);
            incoming.erase(0, end + 4);
            const HeadProblem problem = readRequestHead(headText, request.head);
            if (problem.status != 0)
                return refuse(problem.status, problem.reason);
            const HttpRequestHead& head = request.head;
            if (head.method == "POST" && !head.contentLength)
                return refuse(411, "Content-Length fehlt");
            bodyLength = head.contentLength.value_or(0);
            // Refused on the declared size alone: not a byte of such a body is read.
            if (bodyLength > core->limits.largestBody)
                return refuse(413, tooLarge);
            request.address = peer;
            if (peer == core->limits.trustedProxy) {
                const std::string* forwarded = head.field("x-forwarded-for");
                const std::string client = forwarded ? forwardedClient(*forwarded) : std::string();
                if (!client.empty())
                    request.address = client;
            }
            phase = Phase::Body;
            if (head.expectsContinue && bodyLength > 0 && incoming.empty()) {
                sendContinue();
                return;
            }
        }
        if (phase == Phase::Body) {
            if (incoming.size() < bodyLength)
                return readMore();
            request.body = incoming.substr(0, size_t(bodyLength));
            incoming.erase(0, size_t(bodyLength));
            dispatch();
        }
    }

    void sendContinue()
    {
        continueLine = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(socket, asio::buffer(continueLine),
                          [self = shared_from_this()](boost::system::error_code error, size_t) {
                              if (error)
                                  return self->close();
                              if (self->phase == Phase::Body)
                                  self->proceed();
                          });
    }

    void dispatch()
    {
        if (core->stopping)
            return close();
        phase = Phase::Handling;
        counted = true;
        ++core->answering;
        disarm();  // the routes bound their own time (the store's and the queue's limits)
        if (core->atOnce) {
            std::optional<HttpAnswer> kept;
            try {
                kept = core->atOnce(request);
            } catch (...) {
            }
            if (kept)
                return answer(*kept, request.head.keepAlive, request.head.method != "HEAD");
        }
        auto& lane = core->laneOf(request.head) == HttpLane::Submission ? core->submissionLane : core->readLane;
        asio::post(lane, [self = shared_from_this()] {
            HttpAnswer answer;
            try {
                answer = self->core->handler(self->request);
            } catch (...) {
                answer = refusal(500, "Interner Fehler");
            }
            asio::post(self->socket.get_executor(), [self, answer = std::move(answer)] {
                self->answer(answer, self->request.head.keepAlive, self->request.head.method != "HEAD");
            });
        });
    }

    // An answer the connection gives itself; the connection closes after it.
    void refuse(int status, const std::string& reason) { answer(refusal(status, reason), false, true); }

    void answer(const HttpAnswer& reply, bool keepAlive, bool withBody)
    {
        if (phase == Phase::Closed)
            return;
        phase = Phase::Writing;
        // A stopping server closes every connection after its answer, and says so.
        keepAfter = keepAlive && !core->stopping;
        outgoing = wireText(reply, keepAfter, withBody);
        arm(core->limits.writeDeadline);
        asio::async_write(socket, asio::buffer(outgoing), [self = shared_from_this()](boost::system::error_code error, size_t) {
            if (self->phase == Phase::Closed)
                return;
            if (self->counted) {
                self->counted = false;
                --self->core->answering;
            }
            if (error)
                return self->close();
            if (self->keepAfter)
                return self->awaitRequest();
            self->linger();
        });
    }

    // Stops sending and reads until the client closes, for a short while.
    void linger()
    {
        phase = Phase::Lingering;
        boost::system::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        incoming.clear();
        arm(lingerLimit);
        readMore();
    }

    void arm(std::chrono::milliseconds limit)
    {
        const uint64_t armed = ++timerGeneration;
        timer.expires_after(limit);
        timer.async_wait([self = shared_from_this(), armed](boost::system::error_code error) {
            if (!error && armed == self->timerGeneration)
                self->timedOut();
        });
    }
    void disarm()
    {
        ++timerGeneration;
        timer.cancel();
    }

    void timedOut()
    {
        switch (phase) {
        case Phase::Head:
        case Phase::Body: return refuse(408, "Anfrage nicht rechtzeitig angekommen");
        case Phase::Handling: return;
        default: return close();
        }
    }

    void close()
    {
        if (phase == Phase::Closed)
            return;
        phase = Phase::Closed;
        disarm();
        boost::system::error_code ignored;
        socket.close(ignored);
    }

    std::shared_ptr<HttpServer::Core> core;
    tcp::socket socket;
    asio::steady_timer timer;
    const std::string peer;
    Phase phase = Phase::Idle;
    bool reading = false;
    bool keepAfter = false;
    bool counted = false;  // in the server's count of requests being answered
    uint64_t timerGeneration = 0;
    uint64_t bodyLength = 0;
    std::array<char, 16384> chunk{};
    std::string incoming;
    std::string outgoing;
    std::string continueLine;
    HttpRequest request;
};
}  // namespace

void HttpServer::Core::refuseAtOnce(tcp::socket socket)
{
    // One attempt without waiting: a client over its limit gets no more of the server's time.
    const std::string text = wireText(refusal(503, "Zu viele Verbindungen"), false);
    boost::system::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(text), ignored);
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

void HttpServer::Core::accept()
{
    // Each connection on a strand of its own: its handlers never run at once,
    // whichever loop thread takes them.
    acceptor.async_accept(asio::make_strand(events), [self = shared_from_this()](boost::system::error_code error, tcp::socket socket) {
        if (!self->acceptor.is_open())
            return;
        if (error) {
            // Out of descriptors, say: try again shortly instead of spinning.
            self->retryAccept.expires_after(std::chrono::milliseconds(50));
            self->retryAccept.async_wait([self](boost::system::error_code waitError) {
                if (!waitError)
                    self->accept();
            });
            return;
        }
        boost::system::error_code peerError;
        const auto endpoint = socket.remote_endpoint(peerError);
        const std::string peer = peerError ? std::string() : endpoint.address().to_string();
        if (peerError || !self->admit(peer)) {
            self->refuseAtOnce(std::move(socket));
        } else {
            socket.set_option(tcp::no_delay(true), peerError);
            std::make_shared<Connection>(self, std::move(socket), peer)->start();
        }
        self->accept();
    });
}

HttpServer::HttpServer(const HttpServerLimits& limits, LaneOf laneOf, Handler handler, AtOnce atOnce)
    : core(std::make_shared<Core>(limits, std::move(laneOf), std::move(handler), std::move(atOnce)))
{
}

HttpServer::~HttpServer()
{
    stop();
    core->readLane.join();
    core->submissionLane.join();
}

int HttpServer::listen(const std::string& address, int port)
{
    boost::system::error_code error;
    // Boost's codes of the system's errors are errno values: passed on as the standard's.
    auto check = [&error] {
        if (error)
            throw std::system_error(error.value(), std::generic_category(), error.message());
    };
    const auto ip = asio::ip::make_address(address, error);
    if (error)
        throw std::system_error(EINVAL, std::generic_category(), "keine Adresse");
    const tcp::endpoint endpoint(ip, uint16_t(port));
    core->acceptor.open(endpoint.protocol(), error);
    check();
    // Lets a restarted server take its port while old connections wait out
    // TIME_WAIT; on Linux it never lets two servers listen on one port.
    core->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    check();
    core->acceptor.bind(endpoint, error);
    check();
    core->acceptor.listen(listenBacklog, error);
    check();
    return core->acceptor.local_endpoint().port();
}

void HttpServer::run()
{
    core->signals.async_wait([this](boost::system::error_code error, int) {
        if (!error)
            stop();
    });
    core->accept();
    std::vector<std::thread> more;
    for (int i = 1; i < core->limits.eventThreads; ++i)
        more.emplace_back([this] { core->events.run(); });
    core->events.run();
    for (std::thread& thread : more)
        thread.join();
}

void HttpServer::Core::drain(std::chrono::steady_clock::time_point deadline)
{
    if (answering == 0 || std::chrono::steady_clock::now() >= deadline) {
        events.stop();
        return;
    }
    drainTimer.expires_after(std::chrono::milliseconds(20));
    drainTimer.async_wait([self = shared_from_this(), deadline](boost::system::error_code) { self->drain(deadline); });
}

void HttpServer::stop()
{
    // No new connection and no new request; what is being answered is
    // answered (a lap being driven, say, is stored and its sender told), then
    // the loop ends.
    asio::post(core->serial, [core = core] {
        if (core->stopping.exchange(true))
            return;
        boost::system::error_code ignored;
        core->acceptor.close(ignored);
        core->signals.cancel(ignored);
        core->drain(std::chrono::steady_clock::now() + drainLimit);
    });
}
