#pragma once
// The code form and the plain form of a stored message text, and the parse of a code form back
// into a stored text; the same for the number list of a chained message.
//
// Code form: one line in which size codes are "^[" and '0'..'4', colour codes "^[C" and '1'..'3',
// clock fields, control characters and dataset digits their tokens ("<HH:MM>", "<0x07>", "<2.3>"),
// line ends "<EOL>" (none after the last line); blinking is not carried. It is what the CSV and
// spreadsheet exchange writes and reads. Plain form: the same without codes, control characters and
// line ends; it is what lists, printouts and searches show.
//
// A literal caret that the parse would otherwise read as the start of a code (a text holding the
// characters ^[1) is written "<^>" in the code form, and "<^>" parses back to a caret, so export and
// import give back exactly the stored text.
// [any thread]: pure functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

struct TextItem;

// The code form of a stored text. Never fails; bytes that mean nothing special come out as
// characters without their blink bit. The final 0xFF is not written.
std::string storedTextToCodeForm(std::string_view stored);

// The plain form of a stored text: characters (without blink bit), clock and dataset tokens.
std::string storedTextToPlainForm(std::string_view stored);

// The same two into `out` (replaced), keeping its capacity and that of `items` (scratch space),
// so that a writer of many texts allocates nothing per text.
void storedTextToCodeForm(std::string_view stored, std::string& out, std::vector<TextItem>& items);
void storedTextToPlainForm(std::string_view stored, std::string& out);

// The stored text of a code form: tokens, "^[" codes, "<EOL>" and "<^>" replaced by their bytes,
// everything else copied unchanged, and a final 0xFF added (an empty code form gives 0xFF alone).
// For every stored text the editor writes, parseCodeForm(storedTextToCodeForm(s)) is s without its
// blink bits. (Texts from elsewhere holding '<' or '>' may read back changed: "<HH>" typed as
// characters in an imported cell becomes a clock field.)
std::string parseCodeForm(std::string_view code);

// The bytes a code-form sequence (a token, a size or colour code, a line end or the caret escape)
// at `pos` stands for, and how many characters it spans; 0 when none starts there.
size_t matchCodeFormSequence(std::string_view code, size_t pos, std::string& bytes);

// The code form of a chain list: each number in decimal followed by a comma ("12,15,").
std::string chainToCodeForm(std::span<const uint16_t> chain);

// The numbers of a chain code form: every number that is followed by a comma, in order. Blanks
// around a number are ignored; text after the last comma, and pieces that are not a message number
// 0..65534, are skipped.
std::vector<uint16_t> parseChainCodeForm(std::string_view code);

} // namespace qvr
