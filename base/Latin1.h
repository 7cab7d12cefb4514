#pragma once
// Project strings are bytes shown as Latin-1; JSON and terminals speak UTF-8.
// [any thread]: pure functions.
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

// Every byte as the Latin-1 character of that code.
std::string latin1ToUtf8(std::string_view bytes);
// The Latin-1 bytes of a UTF-8 text; nullopt when the text is not valid UTF-8 or holds a
// character above U+00FF.
std::optional<std::string> utf8ToLatin1(std::string_view text);

} // namespace qvr
