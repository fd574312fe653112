#pragma once
#include <string>
#include <utility>
#include <vector>

// What the server answers, built without a socket so that tests and the
// fuzz harness see exactly what a client would.
struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// {"fehler": message} with the status.
HttpAnswer refusal(int status, const std::string& message);

// The answer as sent on the connection: status line, Content-Type,
// Content-Length, nosniff, its own headers, and "Connection: close" when the
// server closes after it. A HEAD request gets the head alone.
std::string wireText(const HttpAnswer& answer, bool keepAlive, bool withBody = true);
