/*
 * Parses a request head and decodes its target. readRequestHead() splits the text at CRLF, checks
 * the request line, collects the fields, and only then judges those that decide how the body is
 * framed and whether the connection stays open. It returns at the first problem, leaving the head
 * partly filled, so the head is of use only when the status is 0. targetPath() and queryValue()
 * work later on the raw target and share one percent decoder.
 */
#include "server/HttpRequestHead.h"
#include <algorithm>
#include <cctype>

namespace {
bool isTokenCharacter(unsigned char c)
{
    static const std::string others = "!#$%&'*+-.^_`|~";
    return std::isalnum(c) || others.find(char(c)) != std::string::npos;
}

// Visible ASCII, space, tab and bytes from 0x80 (UTF-8 names in X-Spieler).
bool isValueCharacter(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7f); }

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Looks for one entry of a comma-separated list, ignoring case and surrounding blanks; token
// itself must be lower case. In "keep-alive, Close" the second entry is trimmed and lowered to
// "close" and matches, while "closed" would not.
bool hasToken(const std::string& list, const std::string& token)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (lowered(trimmed(list.substr(start, end - start))) == token)
            return true;
        start = end + 1;
    }
    return false;
}

HeadProblem badRequest(const std::string& reason) { return {400, reason}; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gives nullopt when a '%' lacks two hex digits, also at the end of the text: "%4" leaves low at
// -1. "%2F" gives 2 * 16 + 15 = 47, a slash. The result may hold any byte, zero included.
std::optional<std::string> percentDecoded(const std::string& text, bool plusIsSpace)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            decoded += char(high * 16 + low);
            // Skips the two digits; the loop's own step passes the '%'. What was decoded is not
            // decoded again, so "%2541" yields "%41".
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            decoded += ' ';
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
}  // namespace

const std::string* HttpRequestHead::field(const std::string& name) const
{
    for (const auto& [fieldName, value] : fields)
        if (fieldName == name)
            return &value;
    return nullptr;
}

// Expects a fresh head: fields are appended, and a contentLength left from an earlier request
// would be taken for a second one.
HeadProblem readRequestHead(const std::string& text, HttpRequestHead& head)
{
    // Only the pair CRLF splits, so a lone CR or LF stays inside its line and fails the character
    // checks below. At least one line is pushed, even for empty text, so lines[0] exists.
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }

    // The request line: METHOD SP target SP HTTP/1.x, single spaces.
    const std::string& requestLine = lines[0];
    // Exactly two spaces are allowed. In "GET /x HTTP/1.1" they stand at 3 and 6, which makes the
    // target the two characters from 4.
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = firstSpace == std::string::npos ? std::string::npos : requestLine.find(' ', firstSpace + 1);
    if (secondSpace == std::string::npos || requestLine.find(' ', secondSpace + 1) != std::string::npos)
        return badRequest("Anfragezeile nicht verstanden");
    head.method = requestLine.substr(0, firstSpace);
    head.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string version = requestLine.substr(secondSpace + 1);
    if (head.method.empty() || !std::all_of(head.method.begin(), head.method.end(), [](unsigned char c) { return isTokenCharacter(c); }))
        return badRequest("Anfragezeile nicht verstanden");
    if (head.target.empty() ||
        !std::all_of(head.target.begin(), head.target.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; }))
        return badRequest("Anfragezeile nicht verstanden");
    // Something that is not HTTP at all gets 400; a well-formed but other version such as HTTP/2.0
    // gets 505 below.
    if (version.rfind("HTTP/", 0) != 0)
        return badRequest("Anfragezeile nicht verstanden");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return {505, "Nur HTTP/1.0 und HTTP/1.1"};
    head.http10 = version == "HTTP/1.0";

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            return badRequest("Leere Kopfzeile");
        if (line[0] == ' ' || line[0] == '\t')
            return badRequest("Gefaltete Kopfzeile");
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return badRequest("Kopfzeile ohne Namen");
        // The name is checked untrimmed, so a blank before the colon, as in "Host :", is refused.
        const std::string name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return isTokenCharacter(c); }))
            return badRequest("Kopfzeile nicht verstanden");
        const std::string rawValue = line.substr(colon + 1);
        if (!std::all_of(rawValue.begin(), rawValue.end(), [](unsigned char c) { return isValueCharacter(c); }))
            return badRequest("Steuerzeichen in einer Kopfzeile");
        // Lowering the names here lets field() and the loop below compare them exactly. The value
        // is checked before it is trimmed, and the order of arrival is kept.
        head.fields.emplace_back(lowered(name), trimmed(rawValue));
    }

    int hosts = 0;
    bool transferEncoding = false;
    for (const auto& [name, value] : head.fields) {
        if (name == "host") {
            ++hosts;
        } else if (name == "content-length") {
            if (head.contentLength)
                return badRequest("Content-Length doppelt");
            // At most 18 digits: the largest, 999999999999999999, fits 64 bits, so stoull cannot
            // overflow or throw. A sign, a blank or a list like "5, 5" fails the digit check.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
                return badRequest("Content-Length ist keine Zahl");
            head.contentLength = std::stoull(value);
        } else if (name == "transfer-encoding") {
            transferEncoding = true;
        } else if (name == "expect") {
            if (lowered(value) != "100-continue")
                return {417, "Nur Expect: 100-continue"};
            head.expectsContinue = true;
        }
    }
    // HTTP/1.1 keeps the connection unless told otherwise, HTTP/1.0 only when asked.
    const std::string* connection = head.field("connection");
    const bool close = connection && hasToken(*connection, "close");
    const bool keep = connection && hasToken(*connection, "keep-alive");
    // A "close" wins over a "keep-alive" in the same field.
    head.keepAlive = !close && (!head.http10 || keep);
    // Decided after the loop because the two fields may come in either order. The pair must be
    // tested before Transfer-Encoding alone, or it would get 501 instead of 400.
    if (transferEncoding && head.contentLength)
        return badRequest("Content-Length und Transfer-Encoding zugleich");
    if (transferEncoding)
        return {501, "Transfer-Encoding nicht unterst\xc3\xbctzt: Content-Length angeben"};
    if (hosts > 1 || (hosts == 0 && !head.http10))
        return badRequest(hosts > 1 ? "Host doppelt" : "Host fehlt");
    return {};
}

std::string targetPath(const std::string& target)
{
    if (target.empty() || target[0] != '/')
        return {};
    // The query is cut off before decoding, so an escaped question mark ("%3F") stays part of the
    // path. A '+' stays a plus here, unlike in a query.
    const std::string raw = target.substr(0, target.find('?'));
    return percentDecoded(raw, false).value_or(std::string());
}

// The first parameter of that name wins. For "/x?a=1&b=2%2B3" the name "b" gives "2+3".
std::optional<std::string> queryValue(const std::string& target, const std::string& name)
{
    const size_t question = target.find('?');
    if (question == std::string::npos)
        return std::nullopt;
    const std::string query = target.substr(question + 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Without '=' the whole pair is the key, and its value is empty. A key with broken escapes
        // matches nothing and is passed over.
        const auto key = percentDecoded(pair.substr(0, equals), true);
        if (key && *key == name) {
            const auto value = percentDecoded(equals == std::string::npos ? "" : pair.substr(equals + 1), true);
            // Broken escapes in the value give an empty string, not nullopt: the parameter was
            // there, and a caller can tell that from its absence.
            return value.value_or(std::string());
        }
        start = end + 1;
    }
    return std::nullopt;
}
