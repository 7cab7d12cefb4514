#include "base/SystemError.h"

#include <cstring>

namespace qvr {

namespace {

// strerror_r comes in two forms; overloads pick whichever the C library declares.
[[maybe_unused]] std::string fromResult(int result, const char* buffer, int error)
{
    return result == 0 ? std::string(buffer) : "error " + std::to_string(error);
}

[[maybe_unused]] std::string fromResult(const char* text, const char*, int)
{
    return std::string(text);
}

} // namespace

std::string systemErrorText(int error)
{
    char buffer[256] = {};
    return fromResult(strerror_r(error, buffer, sizeof buffer), buffer, error);
}

} // namespace qvr
