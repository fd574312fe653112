/*
 * Builds the JSON refusals and turns an answer into the bytes of an HTTP/1.1 response. wireText()
 * works on a finished HttpAnswer and derives the length and the reason phrase itself, so callers
 * set neither.
 */
#include "server/HttpAnswer.h"
#include <nlohmann/json.hpp>

HttpAnswer refusal(int status, const std::string& message)
{
    HttpAnswer answer;
    answer.status = status;
    // Replaces rather than throws on bytes that are not UTF-8: a message may
    // quote something a client sent.
    answer.body = nlohmann::json{{"fehler", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer;
}

namespace {
const char* reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // A status without an entry still needs some phrase; clients go by the number.
    default: return "Status";
    }
}
}  // namespace

std::string wireText(const HttpAnswer& answer, bool keepAlive, bool withBody)
{
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
    text += "Content-Type: " + answer.contentType + "\r\n";
    // Counts the body even when withBody is false, so a HEAD request learns the length a GET would
    // have. It is bytes, not characters: a UTF-8 umlaut counts as two.
    text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    text += "X-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : answer.headers)
        text += name + ": " + value + "\r\n";
    if (!keepAlive)
        text += "Connection: close\r\n";
    // The empty line ends the head, so every header has to be appended before it.
    text += "\r\n";
    if (withBody)
        text += answer.body;
    return text;
}
