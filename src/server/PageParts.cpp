#include "server/PageParts.h"
#include <cmath>
#include <cstdio>
#include "server/HtmlText.h"

namespace {
const char* const pageStyle =
    "body{font-family:sans-serif;margin:0 auto;max-width:60em;padding:0.5em 1em;background:#f4f1e8;color:#222}"
    "h1{font-size:1.6em;margin:0.4em 0}h2{font-size:1.2em;margin:1.2em 0 0.3em}"
    "table{border-collapse:collapse;width:100%}th,td{padding:0.35em 0.5em;text-align:left;border-bottom:1px solid #ccc}"
    "td.zeit,th.zeit{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}td.rang{width:2.5em}"
    "tr:nth-child(even) td{background:#ebe6d6}tr.autor td{background:#e4ecf4;font-style:italic}"
    "a{color:#1d5b8f}.leer{color:#666;font-style:italic}small{color:#555}"
    ".strecken{display:grid;grid-template-columns:repeat(auto-fill,minmax(18em,1fr));gap:1em}"
    ".karte{background:#fff;border:1px solid #d8d2c0;border-radius:6px;padding:0.5em 0.8em}"
    ".karte svg{width:100%;height:auto;max-height:12em}.karte h2{margin:0.2em 0}"
    ".gross svg{width:100%;height:auto}.bild{background:#fff;border:1px solid #d8d2c0;border-radius:6px;padding:0.3em}"
    ".mitmachen{background:#fff8dc;border:1px solid #e0c96b;border-radius:6px;padding:0.3em 1em;margin:1em 0}"
    "code{background:#eee;padding:0.1em 0.3em;border-radius:3px;word-break:break-all}"
    ".medaille{display:inline-block;font-size:0.75em;padding:0 0.4em;border-radius:0.8em;margin-left:0.3em;"
    "border:1px solid #999;white-space:nowrap}.m-autor{background:#cfe3ff}.m-gold{background:#f5d76e}"
    ".m-silber{background:#ddd}.m-bronze{background:#e3b58c}.plus{color:#a33}.minus{color:#276b2a}"
    ".breit{overflow-x:auto}.zeichen span{display:inline-block;margin-right:1em}"
    "@media (max-width:36em){td.datum,th.datum,.schmal-weg{display:none}body{padding:0.3em}th,td{padding:0.3em 0.25em}}";
}  // namespace

std::string pageStart(const std::string& title)
{
    return "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + htmlEscaped(title) + "</title><style>" + pageStyle + "</style></head><body>\n";
}

const char* const pageEnd =
    "<p><small>Nur Runden, die der Server selbst nachgefahren hat, stehen hier; Karten, Linien und Kurven zeigen, "
    "wie er sie gefahren ist. Zeiten in UTC.</small></p>\n</body></html>\n";

HttpAnswer htmlAnswer(int status, std::string body)
{
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = std::move(body);
    return answer;
}

HttpAnswer errorPage(int status, const std::string& title, const std::string& text)
{
    HttpAnswer answer = htmlAnswer(status, pageStart(title) + "<h1>" + htmlEscaped(title) + "</h1><p>" + htmlEscaped(text) +
                                               "</p><p><a href=\"/\">Zur \xc3\x9c" "bersicht</a></p>\n" + pageEnd);
    if (status == 503)
        answer.headers.emplace_back("Retry-After", "5");
    return answer;
}

std::string germanDate(const std::string& iso)
{
    if (iso.size() < 16)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4) + " " + iso.substr(11, 5) + " UTC";
}

std::string medalBadge(Medal medal)
{
    if (medal == Medal::None)
        return "";
    std::string name = medalName(medal);
    std::string css = name;
    for (char& c : css)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return "<span class=\"medaille m-" + css + "\" title=\"Medaille: " + name + "\">" + name + "</span>";
}

std::string pathPart(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string part;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            part += char(c);
        else
            part += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return part;
}

std::string gapText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%.2f", seconds < 0 ? "\xe2\x88\x92" : "+", std::fabs(seconds));
    std::string gap = text;
    const size_t point = gap.find('.');
    if (point != std::string::npos)
        gap[point] = ',';
    return gap;
}
