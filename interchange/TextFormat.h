#pragma once
// printf-style formatting into a std::string, for the system's texts that carry "%s" and "%d".
// [any thread]: pure function.
#include <string>

namespace qvr {

// The text of `format` with its arguments, as std::snprintf would print it, of any length.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace qvr
