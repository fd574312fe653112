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
