#pragma once
// How the table imports read a cell: YES/NO values, numbers, and text for the project.
// [any thread]: pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

// Blanks (spaces, tabs, line breaks) removed from both ends.
std::string_view trimCell(std::string_view cell);

// After trimming: "YES" in any letter case is true, "NO" false; anything else (the empty cell
// included) is not valid.
std::optional<bool> parseYesNo(std::string_view cell);

// After trimming: a decimal integer with an optional sign and nothing else; nullopt otherwise
// (also when it does not fit 64 bits).
std::optional<int64_t> parseInteger(std::string_view cell);
// The same, where a text that is not a number reads as 0.
int64_t numberOrZero(std::string_view cell);

// The Latin-1 bytes of a UTF-8 cell, as the project stores its texts. A character Latin-1
// cannot hold (and a byte that is not UTF-8) becomes '?' and sets `lossy`.
std::string toProjectText(std::string_view utf8, bool& lossy);

} // namespace qvr
