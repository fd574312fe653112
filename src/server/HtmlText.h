#pragma once
#include <string>

// Text made safe to stand between tags and inside quoted attributes.
std::string htmlEscaped(const std::string& text);
