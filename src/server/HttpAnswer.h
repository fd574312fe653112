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
