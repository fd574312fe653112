#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A request's line and header fields as read strictly: whatever two
// programs on the way (a proxy, a cache, this server) might read in two
// ways is refused, so that no request hides inside another.
struct HttpRequestHead {
    std::string method;
    std::string target;  // as sent: path and query
    bool http10 = false;
    std::vector<std::pair<std::string, std::string>> fields;  // names in lower case, values trimmed
    std::optional<uint64_t> contentLength;
    bool expectsContinue = false;  // "Expect: 100-continue"
    bool keepAlive = true;          // false after "Connection: close", or HTTP/1.0 without keep-alive

    // The first field of that name (lower case), or nullptr.
    const std::string* field(const std::string& name) const;
};

// Why a head is refused: the status and the German reason; status 0 when fine.
struct HeadProblem {
    int status = 0;
    std::string reason;
};

// Reads the head up to and without its empty line (text holds the lines
// separated by CRLF, the last one without). Refused with 400: a line not
// ending in CRLF, a bare CR or LF, a field name with spaces or odd
// characters, a line folded onto the one before, a missing or second Host, a
// Content-Length that is not digits alone or sent twice, Content-Length and
// Transfer-Encoding together. 501 for any other Transfer-Encoding (bodies
// here have a length), 417 for an Expect other than 100-continue, 505 for a
// version other than HTTP/1.0 and 1.1.
HeadProblem readRequestHead(const std::string& text, HttpRequestHead& head);

// The target's path, percent-decoded; empty when the target is no path or
// its escapes are broken.
std::string targetPath(const std::string& target);
// The value of one query parameter, percent-decoded ('+' as a space);
// nullopt when it is absent.
std::optional<std::string> queryValue(const std::string& target, const std::string& name);
