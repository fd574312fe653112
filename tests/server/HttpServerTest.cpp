/*
 * Drives a real HttpServer over loopback sockets and checks what comes back on the wire. A test
 * calls start(), which builds the server, binds a port and runs the server loop on a second
 * thread; raw clients then connect to that port and send hand-written bytes. The handler echoes
 * what it was given, so an answer shows how the server parsed the request and whom it took for the
 * client. The short limits set in the fixture are the basis of the time bounds in the tests, so
 * the two have to change together.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "server/HttpServer.h"
#include "server/RawClient.h"

namespace {
using Clock = std::chrono::steady_clock;

// A server with short limits on a free port, answering every request with
// its method, target and body length, on a thread of its own.
class HttpServerTest : public ::testing::Test {
protected:
    // Must run before a client is built, because port is 0 until then. Binding happens on the
    // test's own thread and only the loop moves to the new one, so port is set before anybody
    // reads it.
    void start(HttpServerLimits limits = shortLimits())
    {
        server = std::make_unique<HttpServer>(
            limits, [](const HttpRequestHead&) { return HttpLane::Read; },
            [](const HttpRequest& request) {
                // Half a second inside the handler gives the stop test a moment at which an answer
                // is certainly still being made.
                if (request.head.target == "/langsam")
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                HttpAnswer answer;
                answer.contentType = "text/plain";
                answer.body = request.head.method + " " + request.head.target + " " + std::to_string(request.body.size()) +
                              " " + request.address;
                return answer;
            });
        // Port 0 lets the system choose; the clients need the number that listen returns.
        port = server->listen("127.0.0.1", 0);
        running = std::thread([this] { server->run(); });
    }
    // The stop test joins the thread and drops the server itself, hence both checks. Otherwise
    // stop has to come before join, or run() would not return; a thread still joinable at its
    // destruction would end the whole test process.
    void TearDown() override
    {
        if (server && running.joinable()) {
            server->stop();
            running.join();
        }
    }
    static HttpServerLimits shortLimits()
    {
        HttpServerLimits limits;
        // Well above the idle limit, so that a test can tell a request that takes too long from a
        // connection that merely says nothing.
        limits.requestDeadline = std::chrono::milliseconds(1000);
        limits.idleLimit = std::chrono::milliseconds(300);
        limits.largestBody = 1000;
        limits.connectionsPerAddress = 4;
        return limits;
    }

    std::unique_ptr<HttpServer> server;
    std::thread running;
    int port = 0;
};

// Ends its own line only; a request still needs one more CRLF to close the head.
const std::string host = "Host: x\r\n";
}  // namespace

// Each row is one request on a fresh connection. The plain request comes first as a control: it
// shares the Host line with most of the others, so their refusals come from what the row names.
TEST_F(HttpServerTest, AmbiguousOrOversizedRequestsAreRefusedAndTheConnectionClosed)
{
    start();
    const struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"a plain request", "GET /a HTTP/1.1\r\n" + host + "\r\n", 200},
        {"Content-Length twice, the same", "POST /a HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nx", 400},
        {"Content-Length as a list", "POST /a HTTP/1.1\r\n" + host + "Content-Length: 1, 1\r\n\r\nx", 400},
        {"Content-Length not a number", "POST /a HTTP/1.1\r\n" + host + "Content-Length: abc\r\n\r\n", 400},
        {"Content-Length negative", "POST /a HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n", 400},
        {"Content-Length with a sign", "POST /a HTTP/1.1\r\n" + host + "Content-Length: +1\r\n\r\nx", 400},
        {"Content-Length and Transfer-Encoding",
         "POST /a HTTP/1.1\r\n" + host + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"Transfer-Encoding alone", "POST /a HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"a folded header line", "GET /a HTTP/1.1\r\n" + host + "X-Spieler: An\r\n na\r\n\r\n", 400},
        {"lines ending in LF alone", "GET /a HTTP/1.1\n" + std::string("Host: x\n\r\n\r\n"), 400},
        {"a space before the colon", "GET /a HTTP/1.1\r\n" + host + "X-Spieler : Anna\r\n\r\n", 400},
        {"a control character in a value", "GET /a HTTP/1.1\r\n" + host + "X-Spieler: An\x01na\r\n\r\n", 400},
        {"no Host", "GET /a HTTP/1.1\r\n\r\n", 400},
        {"Host twice", "GET /a HTTP/1.1\r\n" + host + host + "\r\n", 400},
        {"HTTP/2.0", "GET /a HTTP/2.0\r\n" + host + "\r\n", 505},
        {"a request line of two words", "GET /a\r\n" + host + "\r\n", 400},
        {"a POST without a length", "POST /a HTTP/1.1\r\n" + host + "\r\n", 411},
        {"a body declared too large, none sent", "POST /a HTTP/1.1\r\n" + host + "Content-Length: 5000000\r\n\r\n", 413},
        {"a body of 10^12 declared", "POST /a HTTP/1.1\r\n" + host + "Content-Length: 1000000000000\r\n\r\nx", 413},
        {"an Expect other than 100-continue", "POST /a HTTP/1.1\r\n" + host + "Expect: 200-ok\r\nContent-Length: 1\r\n\r\n", 417},
        {"a head of 20 kB", "GET /a HTTP/1.1\r\n" + host + "X-Lang: " + std::string(20000, 'a') + "\r\n\r\n", 431},
    };
    for (const auto& c : cases) {
        RawClient client(port);
        ASSERT_TRUE(client.connected) << c.what;
        const auto sent = Clock::now();
        client.send(c.request);
        // An accepted connection stays open, so it is read for 0.2 s, less than the 300 ms idle
        // limit. A refused one ends the read by closing, and 3 s is only the upper bound.
        const std::string answer = client.receive(c.status == 200 ? 0.2 : 3.0);
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        EXPECT_EQ(statusOf(answer), c.status) << c.what << ": " << answer;
        if (c.status != 200) {
            // After a refusal nobody can say where the next request begins: the x behind a doubled
            // Content-Length might be taken for the start of one. Closing is the only clear end.
            EXPECT_TRUE(client.closedByServer) << c.what;
            // At once: no deadline waited for, no byte of a refused body read.
            EXPECT_LT(seconds, 0.9) << c.what;
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
        }
    }
}

TEST_F(HttpServerTest, ExpectContinueIsAnsweredBeforeTheBody)
{
    start();
    {
        RawClient client(port);
        // The declared 2000000 bytes exceed largestBody, which is 1000, so the final 413 has to
        // come instead of the invitation to send them.
        client.send("POST /a HTTP/1.1\r\n" + host + "Expect: 100-continue\r\nContent-Length: 2000000\r\n\r\n");
        const std::string answer = client.receive(1.0);
        EXPECT_EQ(statusOf(answer), 413) << answer;
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << answer;
    }
    RawClient client(port);
    client.send("POST /a HTTP/1.1\r\n" + host + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    const std::string interim = client.receive(0.3);
    // Compared whole: with the body still unsent, nothing may follow the interim answer yet.
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    client.send("hallo");
    const std::string answer = client.receive(0.3);
    EXPECT_EQ(statusOf(answer), 200) << answer;
    EXPECT_NE(answer.find("POST /a 5"), std::string::npos) << answer;
}

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInOrder)
{
    start();
    RawClient client(port);
    // All three go out in one send. The body abc runs straight into the next GET, so only its
    // Content-Length of 3 separates them; the last one asks for the close that ends the read.
    client.send("GET /eins HTTP/1.1\r\n" + host + "\r\nPOST /zwei HTTP/1.1\r\n" + host +
                "Content-Length: 3\r\n\r\nabcGET /drei HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    const std::string answers = client.receive(2.0);
    const size_t one = answers.find("GET /eins 0");
    const size_t two = answers.find("POST /zwei 3");
    const size_t three = answers.find("GET /drei 0");
    // npos is the largest size_t, so a missing third answer would pass the order check below.
    // Presence is therefore asserted first.
    ASSERT_NE(one, std::string::npos) << answers;
    ASSERT_NE(two, std::string::npos) << answers;
    ASSERT_NE(three, std::string::npos) << answers;
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    EXPECT_TRUE(client.closedByServer);
}

TEST_F(HttpServerTest, SlowAndSilentClientsAreCutOffAndHoldNobodyElseUp)
{
    HttpServerLimits limits = shortLimits();
    limits.connectionsPerAddress = 1000;
    start(limits);
    // Connections that never send, from many addresses: far more than any thread pool.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 300; ++i)
        silent.push_back(std::make_unique<RawClient>(port, ("127.0.3." + std::to_string(1 + i % 250)).c_str()));
    RawClient trickling(port);
    trickling.send("GET /a HTTP/1.1\r\n");
    {
        RawClient reader(port);
        const auto sent = Clock::now();
        reader.send("GET /lesen HTTP/1.1\r\n" + host + "\r\n");
        const std::string answer = reader.receive(0.5, true);
        EXPECT_EQ(statusOf(answer), 200) << answer;
        // Not parked behind the silent ones (the bound is loose: the machine is shared).
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 1.0);
    }
    // A head sent a byte at a time never ends: cut off at the request's deadline.
    const auto start = Clock::now();
    std::string answer;
    // An X adds to a header line without ending it, so the head stays open. The 408 may arrive in
    // any round, which is why the answer is gathered across them.
    for (int i = 0; i < 30 && !trickling.closedByServer; ++i) {
        trickling.send("X");
        answer += trickling.receive(0.1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(statusOf(answer), 408) << answer;
    // The head was begun before start was taken, so its 1000 ms run out less than a second after
    // it. A deadline renewed by each byte would let the loop go its 30 rounds, about 3 s.
    EXPECT_LT(seconds, 1.5);
    // The silent ones are let go after the idle limit.
    for (auto& client : silent) {
        client->receive(1.0);
        EXPECT_TRUE(client->closedByServer);
    }
}

TEST_F(HttpServerTest, ConnectionsPerAddressAreCapped)
{
    start();
    std::vector<std::unique_ptr<RawClient>> held;
    // These four send nothing: open connections count against the cap, not requests. The steps up
    // to the use of held[0] must fit into the 300 ms idle limit, or the server lets it go first.
    for (int i = 0; i < 4; ++i)
        held.push_back(std::make_unique<RawClient>(port, "127.0.4.1"));
    // The fifth is refused at once; another address is not.
    RawClient fifth(port, "127.0.4.1");
    fifth.send("GET /a HTTP/1.1\r\n" + host + "\r\n");
    const std::string refused = fifth.receive(0.5);
    EXPECT_EQ(statusOf(refused), 503) << refused;
    EXPECT_TRUE(fifth.closedByServer);
    RawClient other(port, "127.0.4.2");
    other.send("GET /a HTTP/1.1\r\n" + host + "\r\n");
    EXPECT_EQ(statusOf(other.receive(0.2)), 200);
    // A kept connection answers, then closes when idle: its place is free again.
    held[0]->send("GET /a HTTP/1.1\r\n" + host + "\r\n");
    EXPECT_EQ(statusOf(held[0]->receive(0.2)), 200);
    // Lets all four go at once. The pause gives the server time to notice, or the next client
    // could still be counted as the fifth.
    held.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawClient again(port, "127.0.4.1");
    again.send("GET /a HTTP/1.1\r\n" + host + "\r\n");
    EXPECT_EQ(statusOf(again.receive(0.2)), 200);
}

TEST_F(HttpServerTest, OnlyTheNamedProxyMayNameTheClient)
{
    HttpServerLimits limits = shortLimits();
    limits.trustedProxy = "127.0.5.1";
    start(limits);
    // The connection comes from the first address, sends the second as X-Forwarded-For, and the
    // handler must see the third. Earlier entries of a list are whatever the client wrote, and
    // text that is no address falls back to the peer.
    const struct {
        const char* from;
        const char* forwarded;
        const char* address;
    } cases[] = {
        {"127.0.5.1", "203.0.113.9", "203.0.113.9"},
        {"127.0.5.1", "10.1.1.1, 203.0.113.9", "203.0.113.9"},  // the proxy's own entry is the last
        {"127.0.5.1", "kein-ort", "127.0.5.1"},
        {"127.0.5.2", "203.0.113.9", "127.0.5.2"},  // anyone else only names themselves
    };
    for (const auto& c : cases) {
        RawClient client(port, c.from);
        client.send("GET /a HTTP/1.1\r\n" + host + "X-Forwarded-For: " + c.forwarded + "\r\n\r\n");
        const std::string answer = client.receive(0.2);
        EXPECT_NE(answer.find(std::string("GET /a 0 ") + c.address), std::string::npos) << c.from << " " << c.forwarded
                                                                                         << ": " << answer;
    }
}

TEST_F(HttpServerTest, StoppingAnswersWhatItIsAnsweringAndTakesNothingNew)
{
    start();
    RawClient slow(port);
    slow.send("GET /langsam HTTP/1.1\r\n" + host + "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // taken, being answered
    // About 400 ms of the handler's 500 are still to run, so the stop meets an unfinished answer.
    server->stop();
    const std::string answer = slow.receive(5.0, true);
    EXPECT_EQ(statusOf(answer), 200) << answer;
    // The request did not ask for this; the server announces it because it is stopping.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    // Returns only if run() ends by itself once the last answer is out. Dropping the server
    // afterwards makes TearDown skip it, while port keeps the old number for the late client.
    running.join();
    server.reset();
    RawClient late(port);
    EXPECT_FALSE(late.connected) << "still listening after the stop";
}
