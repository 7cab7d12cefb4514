#pragma once
// The bracketed tokens through which the editor and the code form show what the stored text keeps
// as codes: clock fields ("<HH:MM>"), control characters ("<0x07>") and dataset digits ("<2.3>").
// Every token begins with '<', ends with '>' and holds neither inside, so two tokens never overlap.
// [any thread]: pure functions.
#include "message/ClockFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr size_t kLongestTokenLength = 11; // "<DD:MMM:YY>"

// A token found in a text: how many characters it spans and the stored bytes it stands for
// (`runLength` copies of `code`: a clock field's run, or the single control or dataset byte).
struct TokenMatch {
    size_t length = 0;
    uint8_t code = 0;
    int runLength = 0;
    std::optional<ClockField> clockField; // set for clock-field tokens

    std::string storedBytes() const
    {
        return std::string(static_cast<size_t>(runLength), static_cast<char>(code));
    }
};

// The token that starts at `pos` in `text`, if one does; nullopt otherwise (also when pos is out of range).
std::optional<TokenMatch> matchToken(std::string_view text, size_t pos);

// "<0x01>" .. "<0x1F>" (upper-case hex) for a control byte 0x01..0x1F; empty for any other byte.
std::string controlToken(uint8_t code);

// "<1.1>" .. "<4.5>" for a dataset byte 0x85..0x98; empty for any other byte.
std::string datasetToken(uint8_t code);

// The byte of dataset 1..4, digit 1..5; nullopt outside those ranges.
std::optional<uint8_t> datasetCodeOf(int dataset, int digit);

// Tokens of the insert commands by their index: time 0..2, date 0..2, control 0..30 (0x01..0x1F),
// dataset 0..19 ("<1.1>" .. "<4.5>"). An empty string for an index out of range.
std::string timeTokenByIndex(int index);
std::string dateTokenByIndex(int index);
std::string controlTokenByIndex(int index);
std::string datasetTokenByIndex(int index);

} // namespace qvr
