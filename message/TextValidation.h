#pragma once
// Whether a message text holds only what the panel can show, so that nothing typed or imported is
// silently turned into something else. In the stored text a byte of 0x80 or more is a blinking
// character (or a clock or dataset code), and '<' and '>' only ever delimit tokens: a Latin-1
// letter such as 'É' would come back as a blinking 'I', and a mistyped token such as "<HH:MM:S>"
// would be stored as bytes the stored text never holds. Names and notes are not checked: they
// never reach the panel's text.
// [any thread]: pure functions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

// The first character of a text that cannot be kept: its 1-based position in the text as given
// (code form: characters, which are Latin-1 bytes; stored text: bytes) and the byte itself.
struct TextProblem {
    size_t position = 0;
    uint8_t character = 0;
    bool tokenBracket = false; // a '<' or '>' that starts or ends no known token

    bool operator==(const TextProblem&) const = default;
};

// A code form (as typed in the editor, written in a project JSON or read from a spreadsheet)
// whose stored text would not come back as written: a character outside 0x20..0x7E, or a '<' or
// '>' outside a known token. nullopt when every character is kept.
std::optional<TextProblem> findCodeFormProblem(std::string_view codeForm);

// A stored text holding a byte the panel cannot show: a character (blinking or not) outside
// 0x20..0x7E, or a '<' or '>'. Codes, clock fields, dataset digits, control characters and line
// ends are what they are. nullopt for a text the panel shows as stored.
std::optional<TextProblem> findStoredTextProblem(std::string_view stored);

// "position 4: 'É' (0xC9) is not a character the panel can show" or "position 7: '<' is not part
// of a known token" (Latin-1, like every text of the project); the caller names the message.
std::string describeTextProblem(const TextProblem& problem);

} // namespace qvr
