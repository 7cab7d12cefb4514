#pragma once
// Small text rules shared by the records that hold user-typed names and notes: trimming of
// leading and trailing blanks, comparison without regard to letter case (Latin-1), and the cut
// at the first zero byte that keeps a name storable as a zero-terminated string.
// [any thread]: pure functions.
#include <string>
#include <string_view>

namespace qvr {

// The text without leading and trailing blanks (space, tab, CR, LF, VT, FF).
std::string trimBlanks(std::string_view text);
// True when both texts are equal ignoring the case of ASCII and Latin-1 letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// The text up to (not including) its first zero byte: every stored form of a name or a note
// ends it with a zero byte, so a zero inside would cut it there on reading anyway.
std::string cutAtZero(std::string_view text);

} // namespace qvr
