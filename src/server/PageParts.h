#pragma once
#include <string>
#include "scene/Medals.h"
#include "server/HttpAnswer.h"

// What every page of the board shares: head and style, its foot, dates,
// medals and the error page. Every text from elsewhere goes through
// htmlEscaped before it reaches a page.
std::string pageStart(const std::string& title);
extern const char* const pageEnd;
HttpAnswer htmlAnswer(int status, std::string body);
// A page that says what went wrong, with a way back; 503s say when to come back.
HttpAnswer errorPage(int status, const std::string& title, const std::string& text);
// "2026-12-16T14:05:09Z" as "16.12.2026 14:05 UTC".
std::string germanDate(const std::string& iso);
// A medal as a small badge beside a lap; empty for none.
std::string medalBadge(Medal medal);
// A URL path part for a player's name: every byte but letters and digits as %XX.
std::string pathPart(const std::string& text);
// A lap's gap to another: "+1,23" (or "−0,05"), in seconds.
std::string gapText(double seconds);
