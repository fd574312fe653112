/*
 * Connects the HTTP library to the Leaderboard: sets the server's limits, then registers one
 * handler per route. Handlers take what they need from the request, let the board build an
 * HttpAnswer and pass it to send(), the one place where it is copied into the library's response.
 * A submission's body is read piece by piece under a size and a time limit before the board sees
 * it. The handlers keep a reference to the board, so it must outlive the server.
 */
#include "server/HttpRoutes.h"
#include <httplib.h>
#include "server/Leaderboard.h"

namespace {
void send(httplib::Response& response, const HttpAnswer& answer)
{
    response.status = answer.status;
    // set_header adds and does not replace, so two headers of one name both go out.
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(answer.body, answer.contentType);
}
}  // namespace

void installRoutes(httplib::Server& server, Leaderboard& board, size_t largestBody, int httpThreads)
{
    // Every connection holds a thread while it is open, a submission also
    // while its lap is driven; reads must still find one free.
    server.new_task_queue = [httpThreads] { return new httplib::ThreadPool(size_t(httpThreads)); };
    // The library refuses larger bodies by itself with a bare 413; the submission route and the
    // error handler give that status its message.
    server.set_payload_max_length(largestBody);
    server.set_read_timeout(bodyDeadline.count(), 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_timeout(5);
    // A client reading the boards keeps its connection: a new one per few
    // requests costs more than the request.
    server.set_keep_alive_max_count(10000);
    server.set_tcp_nodelay(true);

    server.Post("/api/v1/runden", [&board, largestBody](const httplib::Request& request, httplib::Response& response,
                                                        const httplib::ContentReader& reader) {
        Submission submission;
        submission.name = request.get_header_value("X-Spieler");
        submission.key = request.get_header_value("X-Spieler-Schluessel");
        submission.address = request.remote_addr;
        // The socket's timeout bounds each read; this bounds them all together,
        // so that a body trickled in byte by byte cannot hold a thread for long.
        const auto deadline = std::chrono::steady_clock::now() + bodyDeadline;
        bool tooLarge = false;
        bool tooSlow = false;
        // The reader calls this for each piece that arrives; returning false stops the reading and
        // makes complete false. The flags keep the reason, which complete alone does not tell. A
        // client that sends nothing does not get here and is ended by the socket's timeout.
        const bool complete = reader([&](const char* data, size_t length) {
            if (std::chrono::steady_clock::now() > deadline) {
                tooSlow = true;
                return false;
            }
            // Tested before appending, so the body never grows past the limit; one of exactly
            // largestBody bytes is accepted.
            if (submission.body.size() + length > largestBody) {
                tooLarge = true;
                return false;
            }
            submission.body.append(data, length);
            return true;
        });
        // 413 is set by the library when it refused the body itself. This test must come before
        // the next one, since a body that is too large also leaves complete false and would be
        // answered with 408.
        if (tooLarge || response.status == 413) {
            send(response, refusal(413, "Datei zu gro\xc3\x9f (h\xc3\xb6" "chstens 1 MiB)"));
            return;
        }
        if (tooSlow || !complete) {
            send(response, refusal(408, "Datei nicht rechtzeitig angekommen"));
            // Part of the body may still be on its way, so the client is told not to use this
            // connection for another request.
            response.set_header("Connection", "close");
            return;
        }
        send(response, board.submit(submission));
    });
    server.Get("/api/v1/physik", [&board](const httplib::Request&, httplib::Response& response) {
        send(response, board.physicsJson());
    });
    server.Get("/api/v1/strecken", [&board](const httplib::Request&, httplib::Response& response) {
        send(response, board.levelsJson());
    });
    // The pattern admits just 16 lower-case hex digits; other spellings match no route and end in
    // the error handler as 404.
    server.Get(R"(/api/v1/strecken/([0-9a-f]{16})/bestenliste)",
               [&board](const httplib::Request& request, httplib::Response& response) {
                   const std::string count =
                       request.has_param("anzahl") ? request.get_param_value("anzahl") : std::string();
                   // Without the parameter count stays empty and goes on to the board like that.
                   // "?anzahl=" would look the same there, so it is refused here.
                   if (request.has_param("anzahl") && count.empty()) {
                       send(response, refusal(400, "anzahl muss eine Zahl von 1 bis 100 sein"));
                       return;
                   }
                   send(response, board.boardJson(request.matches[1], count));
               });
    // 18 digits at most keep the number within a signed 64-bit id, whose largest value has 19.
    server.Get(R"(/api/v1/runden/([0-9]{1,18}))", [&board](const httplib::Request& request, httplib::Response& response) {
        send(response, board.lapFile(request.matches[1]));
    });
    server.Get("/", [&board](const httplib::Request&, httplib::Response& response) { send(response, board.frontPage()); });
    server.Get(R"(/strecke/([0-9a-f]{16}))", [&board](const httplib::Request& request, httplib::Response& response) {
        send(response, board.levelPage(request.matches[1]));
    });
    server.Get("/gesund", [&board](const httplib::Request&, httplib::Response& response) { send(response, board.health()); });
    // Runs for error statuses, those set by the routes included. Only the library's own refusals
    // arrive without a body and get the usual JSON form here, with their status unchanged.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return;  // a route answered already
        const char* message = response.status == 404   ? "Nicht gefunden"
                              : response.status == 413 ? "Datei zu gro\xc3\x9f (h\xc3\xb6" "chstens 1 MiB)"
                                                       : "Anfrage nicht verstanden";
        send(response, refusal(response.status, message));
    });
}
