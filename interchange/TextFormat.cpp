/*
 * Formats printf-style arguments into a std::string: the length is measured on a copy of the
 * argument list, then the text is printed at that size.
 */
#include "interchange/TextFormat.h"

#include <cstdarg>
#include <cstdio>

namespace qvr {

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The size plus one leaves room for the terminator that vsnprintf writes; a length of zero
        // or an error leaves the string empty.
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

} // namespace qvr
