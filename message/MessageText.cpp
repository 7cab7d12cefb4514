/*
 * Converts stored message bytes to and from their code form and plain form. Export runs
 * StoredTextScanner over the bytes into TextItems and then writes each item's token. The items are
 * collected first so that a caret can look ahead at the items after it. Import walks the code form
 * once, left to right: matchCodeFormSequence turns each recognised sequence into bytes, any other
 * character is copied as it is, and a final line end is appended. Chain lists use decimal numbers,
 * each followed by a comma.
 */
#include "message/MessageText.h"

#include "message/CodeFormSyntax.h"
#include "message/StoredTextScanner.h"
#include "message/TextTokens.h"
#include "project/TextCodes.h"

#include <charconv>

namespace qvr {
namespace {

using namespace textcode;

bool isCharacter(const std::vector<TextItem>& items, size_t i, char c)
{
    // Bounds-checked, so a look-ahead past the last item simply reads as no match.
    return i < items.size() && items[i].kind == TextItemKind::Character
        && items[i].value == static_cast<uint8_t>(c);
}

bool isCharacterIn(const std::vector<TextItem>& items, size_t i, char low, char high)
{
    return i < items.size() && items[i].kind == TextItemKind::Character
        && items[i].value >= static_cast<uint8_t>(low) && items[i].value <= static_cast<uint8_t>(high);
}

// Whether the caret character at items[i] starts characters that the parse would read as a code.
bool caretStartsCode(const std::vector<TextItem>& items, size_t i)
{
    // Mirrors the size and colour branches of matchCodeFormSequence: "^[2" and "^[C1" need
    // escaping, while "^[9", "^[C4" or "^x" do not.
    if (!isCharacter(items, i + 1, '['))
        return false;
    return isCharacterIn(items, i + 2, '0', '4')
        || (isCharacter(items, i + 2, 'C') && isCharacterIn(items, i + 3, '1', '3'));
}

void appendCodeFormItem(std::string& out, const std::vector<TextItem>& items, size_t i)
{
    const TextItem& item = items[i];
    switch (item.kind) {
    case TextItemKind::Size:
        out += codeform::kSizePrefix;
        out += static_cast<char>(kSizeDigitBase + item.value - 1);
        break;
    case TextItemKind::Colour:
        out += codeform::kColourPrefix;
        out += static_cast<char>(kColourDigitBase + item.value);
        break;
    case TextItemKind::Clock:
        out += clockFieldInfo(item.clockField).token;
        break;
    case TextItemKind::Control:
        out += controlToken(item.value);
        break;
    case TextItemKind::Dataset:
        out += datasetToken(item.value);
        break;
    case TextItemKind::LineEnd:
        // The line end that ends the text is dropped because parseCodeForm always appends one;
        // writing it would double it on import.
        if (!item.lastByte)
            out += codeform::kLineEnd;
        break;
    case TextItemKind::Character:
        // Only carets that would be misread get "<^>", so other carets stay readable as plain
        // characters.
        if (item.value == '^' && caretStartsCode(items, i))
            out += codeform::kLiteralCaret;
        else
            out += static_cast<char>(item.value);
        break;
    }
}

bool isBlank(char c)
{
    // Only space and tab count as blanks; other whitespace stays in a piece and makes the number
    // fail to parse.
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

constexpr unsigned kHighestMessageNumber = 65534;

} // namespace

size_t matchCodeFormSequence(std::string_view code, size_t pos, std::string& bytes)
{
    // Tokens are tried before every other sequence, so a token match wins at any position where
    // both could start.
    if (const std::optional<TokenMatch> token = matchToken(code, pos)) {
        bytes = token->storedBytes();
        return token->length;
    }
    const std::string_view rest = code.substr(pos);
    if (rest.starts_with(codeform::kLineEnd)) {
        bytes.assign(1, static_cast<char>(kLineEnd));
        return codeform::kLineEnd.size();
    }
    if (rest.starts_with(codeform::kLiteralCaret)) {
        bytes = "^";
        return codeform::kLiteralCaret.size();
    }
    const size_t prefix = codeform::kSizePrefix.size();
    // A size code becomes the escape byte plus its digit character, copied as written; "^[3" spans
    // 3 characters and yields 2 bytes.
    if (rest.starts_with(codeform::kSizePrefix) && rest.size() > prefix && rest[prefix] >= '0'
        && rest[prefix] <= '4') {
        bytes = {static_cast<char>(kEscape), rest[prefix]};
        return prefix + 1;
    }
    const size_t colourPrefix = codeform::kColourPrefix.size();
    // A colour code yields three bytes (escape, colour letter, digit) for prefix length + 1
    // characters.
    if (rest.starts_with(codeform::kColourPrefix) && rest.size() > colourPrefix && rest[colourPrefix] >= '1'
        && rest[colourPrefix] <= '3') {
        bytes = {static_cast<char>(kEscape), static_cast<char>(kColourLetter), rest[colourPrefix]};
        return colourPrefix + 1;
    }
    // Returning 0 tells parseCodeForm to copy the one character at pos as it is.
    return 0;
}

std::string storedTextToCodeForm(std::string_view stored)
{
    std::string out;
    std::vector<TextItem> items;
    storedTextToCodeForm(stored, out, items);
    return out;
}

void storedTextToCodeForm(std::string_view stored, std::string& out, std::vector<TextItem>& items)
{
    // Both outputs are cleared but keep their capacity, which is what lets a caller reuse them
    // across many texts.
    items.clear();
    StoredTextScanner scanner(stored);
    TextItem item;
    while (scanner.next(item))
        items.push_back(item);
    out.clear();
    // Twice the stored size is only a starting guess; longer tokens simply make the string grow.
    out.reserve(stored.size() * 2);
    for (size_t i = 0; i < items.size(); ++i)
        appendCodeFormItem(out, items, i);
}

std::string storedTextToPlainForm(std::string_view stored)
{
    std::string out;
    storedTextToPlainForm(stored, out);
    return out;
}

void storedTextToPlainForm(std::string_view stored, std::string& out)
{
    out.clear();
    out.reserve(stored.size());
    StoredTextScanner scanner(stored);
    TextItem item;
    while (scanner.next(item)) {
        // Size, colour, control and line-end items are dropped here; only clock fields, dataset
        // fields and characters reach the plain form.
        if (item.kind == TextItemKind::Clock)
            out += clockFieldInfo(item.clockField).token;
        else if (item.kind == TextItemKind::Dataset)
            out += datasetToken(item.value);
        else if (item.kind == TextItemKind::Character)
            out += static_cast<char>(item.value);
    }
}

// One left-to-right pass gives the same result as replacing each kind of sequence over the whole
// string in turn (clock tokens, control and dataset tokens, codes, line ends, then the caret
// escape): the sequences never overlap, and no replacement's bytes take part in a later one.
std::string parseCodeForm(std::string_view code)
{
    std::string stored;
    stored.reserve(code.size() + 1);
    std::string bytes;
    for (size_t pos = 0; pos < code.size();) {
        const size_t span = matchCodeFormSequence(code, pos, bytes);
        if (span == 0) {
            // An unmatched character is copied literally, so a '<' that starts no token stays part
            // of the text.
            stored += code[pos++];
            continue;
        }
        stored += bytes;
        pos += span;
    }
    // The line end is always appended, so an empty code form gives a single line-end byte.
    stored += static_cast<char>(kLineEnd);
    return stored;
}

std::string chainToCodeForm(std::span<const uint16_t> chain)
{
    std::string out;
    for (uint16_t number : chain) {
        // Every number is followed by a comma, including the last; an empty chain gives an empty
        // string.
        out += std::to_string(number);
        out += ',';
    }
    return out;
}

std::vector<uint16_t> parseChainCodeForm(std::string_view code)
{
    std::vector<uint16_t> chain;
    size_t comma;
    // Only pieces that end in a comma are read, so any text after the last comma is never parsed.
    while ((comma = code.find(',')) != std::string_view::npos) {
        const std::string_view piece = trimBlanks(code.substr(0, comma));
        code.remove_prefix(comma + 1);
        unsigned number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // For "12, x,70000,7a,5" only 12 is kept: "x" fails, 70000 is above 65534, "7a" stops
        // before its end, and "5" has no comma after it.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()
            || number > kHighestMessageNumber)
            continue;
        chain.push_back(static_cast<uint16_t>(number));
    }
    return chain;
}

} // namespace qvr
