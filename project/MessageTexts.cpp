#include "project/MessageTexts.h"

#include <cstdio>

namespace qvr::msgtext {

std::string formatMessageText(const char* format, int a, int b, int c)
{
    // Every text of this header is well below this size with three numbers filled in.
    char buffer[320];
    const int n = std::snprintf(buffer, sizeof buffer, format, a, b, c);
    if (n < 0)
        return format;
    return std::string(
        buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

} // namespace qvr::msgtext
