#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "race/RaceLevel.h"
#include "server/GoldenRecord.h"
#include "server/RawClient.h"
#include "server/ServerProcess.h"
#include "server/ThrowawayStore.h"

using nlohmann::json;

namespace {
const char* const nginxProgram = "/usr/sbin/nginx";

int freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// deploy/nginx-bestenliste.conf as shipped, with its ports, paths and the
// cap per address changed for a test: the servers' ports, a free one for
// nginx, everything it writes in a temporary folder.
class ExampleNginx {
public:
    ExampleNginx(int firstServer, int secondServer, int connectionsPerAddress) : port(freePort())
    {
        std::ifstream example(std::filesystem::path(sourceFolder()) / "deploy" / "nginx-bestenliste.conf");
        std::stringstream text;
        text << example.rdbuf();
        std::string config = text.str();
        const std::string folder = work.path.string() + "/";
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"/run/nginx-bestenliste.pid", folder + "nginx.pid"},
                 {"/var/log/nginx/", folder},
                 {"/var/lib/nginx/", folder},
                 {"127.0.0.1:8081", "127.0.0.1:" + std::to_string(firstServer)},
                 {"127.0.0.1:8082", "127.0.0.1:" + std::to_string(secondServer)},
                 {"listen 127.0.0.1:8080", "listen 127.0.0.1:" + std::to_string(port)},
                 {"limit_conn bestenliste_per_address 32", "limit_conn bestenliste_per_address " +
                                                               std::to_string(connectionsPerAddress)}})
            config = replaced(config, from, to);
        std::ofstream(work.path / "nginx.conf") << config;
        // As root, nginx's workers would take the user "nobody", who may not write the folder.
        const std::string global = geteuid() == 0 ? "daemon off; user root;" : "daemon off;";
        program = std::make_unique<Program>(std::vector<std::string>{nginxProgram, "-e", folder + "start-error.log", "-c",
                                                                     folder + "nginx.conf", "-g", global},
                                            work.path);
        for (int i = 0; i < 500; ++i) {
            RawClient probe(port);
            if (probe.connected)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("nginx did not start:\n" + program->errorConsole() + config);
    }

    TempDir work;
    int port;
    std::unique_ptr<Program> program;
};

json boardOf(int port, const std::string& level)
{
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/api/v1/strecken/" + level + "/bestenliste");
    return answer && answer->status == 200 ? json::parse(answer->body)["bestenliste"] : json();
}

std::string submission(const std::string& name, char key, const std::string& body, const std::string& extraHeaders = "")
{
    return "POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: " + name + "\r\nX-Spieler-Schluessel: " +
           std::string(64, key) + "\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
}  // namespace

TEST(NginxProxyTest, TwoServersBehindTheExampleConfigurationServeOneBoardAndKeepTheirLimits)
{
    SKIP_WITHOUT_STORE(StoreKind::Postgres);
    if (!std::filesystem::exists(nginxProgram))
        GTEST_SKIP() << "no nginx";
    ThrowawayStore store(StoreKind::Postgres);
    // One submission a minute per address and server, so that the third of
    // one client's, whichever server it reaches, is over the limit.
    const std::vector<std::string> options =
        concat(store.serverOptions(), {"--proxy", "127.0.0.1", "--einsendungen", "1"});
    ServerProcess first(options);
    ServerProcess second(options);
    ExampleNginx nginx(first.port, second.port, 4);
    const std::string level = fingerprintText(goldenRecord().levelFingerprint);

    RawClient golden(nginx.port);
    golden.send(submission("Schnecke", 'a', goldenRecordFile()));
    const std::string accepted = golden.receive(60);
    ASSERT_EQ(statusOf(accepted), 201) << accepted;
    // Both servers, and the proxy, show the same board.
    const json board = boardOf(nginx.port, level);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["name"], "Schnecke");
    EXPECT_EQ(boardOf(first.port, level), board);
    EXPECT_EQ(boardOf(second.port, level), board);

    // The client's address as nginx saw it, whatever the client claims.
    {
        RawClient client(nginx.port, "127.0.0.2");
        client.send(submission("Zweite", 'b', "kaputt", "X-Forwarded-For: 203.0.113.7\r\n"));
        EXPECT_EQ(statusOf(client.receive(10)), 422);
    }
    // The rate per client address holds through the proxy: of three
    // submissions over two servers one reaches a server a second time,
    // whichever way nginx's workers share them out.
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i) {
        RawClient client(nginx.port, "127.0.0.3");
        client.send(submission("Dritte", 'c', "kaputt " + std::to_string(i)));
        statuses.push_back(statusOf(client.receive(10)));
    }
    EXPECT_GE(std::count(statuses.begin(), statuses.end(), 429), 1)
        << statuses[0] << " " << statuses[1] << " " << statuses[2];
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 422) + std::count(statuses.begin(), statuses.end(), 429), 3)
        << statuses[0] << " " << statuses[1] << " " << statuses[2];
    const std::string logs = first.program.console() + second.program.console();
    EXPECT_NE(logs.find(" 127.0.0.2 \"Zweite\" "), std::string::npos) << logs;
    EXPECT_EQ(logs.find("203.0.113.7"), std::string::npos) << logs;

    // A body over 1 MiB is refused at the door.
    RawClient large(nginx.port, "127.0.0.4");
    large.send(submission("Riese", 'd', std::string(2'000'000, 'x')));
    EXPECT_EQ(statusOf(large.receive(10)), 413);

    // Requests in progress per address (nginx counts those, not idle
    // connections, which cost it nothing): four bodies still coming in hold
    // the address's places; the fifth request is refused, another address served.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(nginx.port, "127.0.0.5"));
        held.back()->send(submission("Langsam", 'e', std::string(100, 'x')).substr(0, 200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawClient fifth(nginx.port, "127.0.0.5");
    fifth.send("GET /api/v1/strecken HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusOf(fifth.receive(5, true)), 503);
    RawClient other(nginx.port, "127.0.0.6");
    other.send("GET /gesund HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusOf(other.receive(5, true)), 200);
}
