/*
 * Recognises and writes the bracketed tokens of the editor's code form. matchToken looks for the
 * closing bracket within kLongestTokenLength characters. It then tries the clock-field table, then
 * the control shape "<0xHH>", then the dataset shape "<d.g>", and reports which stored bytes the
 * token stands for. controlToken and datasetToken write exactly the shapes the matchers accept,
 * upper-case hex included, so a written token reads back to the same byte. The ...ByIndex
 * functions map insert-menu indices onto those writers.
 */
#include "message/TextTokens.h"

#include "base/HexText.h"
#include "project/TextCodes.h"

#include <algorithm>
#include <cstdio>

namespace qvr {
namespace {

using namespace textcode;

constexpr size_t kControlTokenLength = 6; // "<0x1F>"
constexpr size_t kDatasetTokenLength = 5; // "<4.5>"

// Lower case is not a token: the editor always writes upper case.
int upperHexDigitValue(char c)
{
    // Lower-case a..f is refused before hexDigitValue is asked, so "<0x1f>" matches nothing.
    return c >= 'a' && c <= 'f' ? -1 : hexDigitValue(c);
}

std::optional<TokenMatch> matchControl(std::string_view token)
{
    // matchToken has already found the brackets at both ends, so only the "0x" and the length are
    // checked here.
    if (token.size() != kControlTokenLength || token[1] != '0' || token[2] != 'x')
        return std::nullopt;
    const int high = upperHexDigitValue(token[3]);
    const int low = upperHexDigitValue(token[4]);
    if (high < 0 || low < 0)
        return std::nullopt;
    // For example, "<0x1B>" gives 1*16+11 = 27. A well-formed value outside the control range,
    // such as "<0x20>", is refused.
    const int value = high * 16 + low;
    if (value < kFirstControl || value > kLastControl)
        return std::nullopt;
    return TokenMatch {kControlTokenLength, static_cast<uint8_t>(value), 1, std::nullopt};
}

std::optional<TokenMatch> matchDataset(std::string_view token)
{
    if (token.size() != kDatasetTokenLength || token[2] != '.')
        return std::nullopt;
    // A non-digit character minus '0' falls outside the dataset and digit ranges, so datasetCodeOf
    // refuses it.
    const std::optional<uint8_t> code = datasetCodeOf(token[1] - '0', token[3] - '0');
    if (!code)
        return std::nullopt;
    return TokenMatch {kDatasetTokenLength, *code, 1, std::nullopt};
}

} // namespace

std::optional<TokenMatch> matchToken(std::string_view text, size_t pos)
{
    if (pos >= text.size() || text[pos] != static_cast<char>(kTokenOpen))
        return std::nullopt;
    // Counting the '<', the '>' must fall within kLongestTokenLength characters of pos. A second
    // '<' before it means the first one starts no token, which keeps tokens from nesting or
    // overlapping.
    const size_t limit = std::min(text.size(), pos + kLongestTokenLength);
    size_t close = pos + 1;
    while (close < limit && text[close] != static_cast<char>(kTokenClose)) {
        if (text[close] == static_cast<char>(kTokenOpen))
            return std::nullopt;
        ++close;
    }
    // No '>' within reach, or the text ended first.
    if (close >= limit)
        return std::nullopt;
    const std::string_view token = text.substr(pos, close - pos + 1);
    // Clock tokens are tried first. Their stored form is a run of info.length copies of the
    // field's code, not a single byte.
    if (const std::optional<ClockField> field = clockFieldByToken(token)) {
        const ClockFieldInfo& info = clockFieldInfo(*field);
        return TokenMatch {token.size(), info.code, info.length, field};
    }
    if (auto control = matchControl(token))
        return control;
    // Any other bracketed text that is not a dataset token ends as nullopt here.
    return matchDataset(token);
}

std::string controlToken(uint8_t code)
{
    if (code < kFirstControl || code > kLastControl)
        return {};
    char buffer[8];
    // %02X gives two upper-case hex digits, for example 7 gives "<0x07>". The 8-byte buffer holds
    // the six characters and the terminator.
    std::snprintf(buffer, sizeof buffer, "<0x%02X>", code);
    return buffer;
}

std::string datasetToken(uint8_t code)
{
    if (code < kFirstDataset || code > kLastDataset)
        return {};
    // The offset splits into dataset and digit by kDigitsPerDataset. For example, with 5 digits,
    // offset 7 gives 7/5+1 = 2 and 7%5+1 = 3, which is "<2.3>".
    const int offset = code - kFirstDataset;
    char buffer[8];
    std::snprintf(
        buffer, sizeof buffer, "<%d.%d>", offset / kDigitsPerDataset + 1, offset % kDigitsPerDataset + 1);
    return buffer;
}

std::optional<uint8_t> datasetCodeOf(int dataset, int digit)
{
    if (dataset < 1 || dataset > kDatasetCount || digit < 1 || digit > kDigitsPerDataset)
        return std::nullopt;
    // datasetCode is reached only after the range check.
    return datasetCode(dataset, digit);
}

std::string timeTokenByIndex(int index)
{
    const std::optional<ClockField> field = timeFieldByIndex(index);
    return field ? std::string(clockFieldInfo(*field).token) : std::string();
}

std::string dateTokenByIndex(int index)
{
    const std::optional<ClockField> field = dateFieldByIndex(index);
    return field ? std::string(clockFieldInfo(*field).token) : std::string();
}

std::string controlTokenByIndex(int index)
{
    // Index 0 is the first control byte, so the indices follow the control bytes in order.
    if (index < 0 || index >= kControlCount)
        return {};
    return controlToken(static_cast<uint8_t>(kFirstControl + index));
}

std::string datasetTokenByIndex(int index)
{
    // Indices run dataset by dataset, so index 7 is the same byte as offset 7 in datasetToken,
    // "<2.3>".
    if (index < 0 || index >= kDatasetCount * kDigitsPerDataset)
        return {};
    return datasetToken(static_cast<uint8_t>(kFirstDataset + index));
}

} // namespace qvr
