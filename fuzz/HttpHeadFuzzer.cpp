#include <cstdlib>
#include <string>
#include "server/HttpRequestHead.h"

// A request's head as the server reads it from a stranger: the request line,
// the fields, the length rules, the path and the query. Nothing may crash or
// hang, and a head that is taken holds nothing a second reader could take
// for another request's start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    HttpRequestHead head;
    const HeadProblem problem = readRequestHead(text, head);
    if (problem.status != 0) {
        if (problem.status < 400 || problem.status > 505 || problem.reason.empty())
            abort();
        return 0;
    }
    for (const auto& [name, value] : head.fields) {
        if (name.empty() || value.find_first_of("\r\n") != std::string::npos)
            abort();  // a line break in a value would be a field of its own to someone else
        for (const char c : name)
            if (c >= 'A' && c <= 'Z')
                abort();  // names are kept in lower case
    }
    if (head.field("transfer-encoding"))
        abort();  // never taken: bodies here have a length
    if (head.contentLength && *head.contentLength > 999999999999999999ull)
        abort();
    const std::string path = targetPath(head.target);
    if (!path.empty() && path[0] != '/')
        abort();
    queryValue(head.target, "anzahl");
    return 0;
}
