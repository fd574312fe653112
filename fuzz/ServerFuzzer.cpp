// A submission as the server's handler meets it, without a socket: the
// player's name and key headers and the body, from one input. The first byte
// chooses whether the record's checksum is made right after the mutation, so
// that changed records reach the reader's later checks and the race itself.
// The handler must answer every input with a known status and a JSON body
// (a refusal with a German reason in valid UTF-8), and never store a lap it
// did not prove.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include "FuzzInput.h"
#include "server/BoardService.h"
#include "server/RaceVerifier.h"

namespace {

struct Server {
    Server()
    {
        // The level's data is read relative to the game folder, as the server does.
        std::filesystem::current_path(KR_SOURCE_DIR);
        verifier = std::make_unique<RaceVerifier>(std::cerr);
        if (verifier->levels().empty())
            abort();
        store = openSqliteBoard(":memory:", 1);  // one connection: one in-memory database
        SubmissionLimits limits;
        limits.perMinute = 1 << 30;  // every input comes from the same sender
        limits.verificationThreads = 1;
        board = std::make_unique<BoardService>(*store, *verifier, limits);
    }
    std::unique_ptr<RaceVerifier> verifier;
    std::unique_ptr<BoardStore> store;
    std::unique_ptr<BoardService> board;
};

// The bytes up to the next '\n' (all of them when there is none).
std::string field(const std::string& input, size_t& at)
{
    const size_t end = std::min(input.find('\n', at), input.size());
    std::string value = input.substr(at, end - at);
    at = std::min(end + 1, input.size());
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server server;
    if (size < 1)
        return 0;
    const bool reseal = data[0] & 1;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t at = 0;
    Submission submission;
    submission.name = field(input, at);
    submission.key = field(input, at);
    submission.address = "127.0.0.1";
    submission.body = input.substr(at);
    if (reseal)
        resealRecord(submission.body);

    const HttpAnswer answer = server.board->submit(submission);
    static const int known[] = {200, 201, 400, 403, 413, 422, 429, 503};
    if (std::find(std::begin(known), std::end(known), answer.status) == std::end(known))
        abort();
    // Throws, and so fails, on a body that is not JSON or not UTF-8.
    const nlohmann::json body = nlohmann::json::parse(answer.body);
    if (answer.status >= 400 && !body["fehler"].is_string())
        abort();
    if (answer.status == 201 && !body["id"].is_number_integer())
        abort();
    return 0;
}
