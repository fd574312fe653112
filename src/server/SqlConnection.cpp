/*
 * Converts an SqlValue to the type the caller wants, whichever alternative the database delivered,
 * so that callers need not know how a column came back. Each function tries its own type first,
 * then those it can convert; null ends as 0, 0.0 or empty.
 */
#include "server/SqlConnection.h"

int64_t asInteger(const SqlValue& value)
{
    if (auto v = std::get_if<int64_t>(&value))
        return *v;
    if (auto v = std::get_if<double>(&value))
        return int64_t(*v);
    // Text that does not begin with a number makes std::stoll throw rather than yield 0.
    if (auto v = std::get_if<std::string>(&value))
        return std::stoll(*v);
    return 0;
}

double asReal(const SqlValue& value)
{
    if (auto v = std::get_if<double>(&value))
        return *v;
    if (auto v = std::get_if<int64_t>(&value))
        return double(*v);
    if (auto v = std::get_if<std::string>(&value))
        return std::stod(*v);
    return 0.0;
}

std::string asText(const SqlValue& value)
{
    if (auto v = std::get_if<std::string>(&value))
        return *v;
    if (auto v = std::get_if<int64_t>(&value))
        return std::to_string(*v);
    if (auto v = std::get_if<std::vector<uint8_t>>(&value))
        return std::string(v->begin(), v->end());
    return {};
}

std::vector<uint8_t> asBytes(const SqlValue& value)
{
    if (auto v = std::get_if<std::vector<uint8_t>>(&value))
        return *v;
    if (auto v = std::get_if<std::string>(&value))
        return std::vector<uint8_t>(v->begin(), v->end());
    return {};
}
