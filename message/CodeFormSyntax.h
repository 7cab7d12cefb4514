#pragma once
// The spellings of the code form that are not tokens: size and colour prefixes, the line end, and
// the escape for a literal caret that would otherwise read as the start of a code.
// [any thread]: constants only.
#include <string_view>

namespace qvr::codeform {

inline constexpr std::string_view kSizePrefix = "^["; // followed by '0'..'4'
inline constexpr std::string_view kColourPrefix = "^[C"; // followed by '1'..'3'
inline constexpr std::string_view kLineEnd = "<EOL>";
inline constexpr std::string_view kLiteralCaret = "<^>";

} // namespace qvr::codeform
