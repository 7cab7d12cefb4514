/*
 * Parses and formats the single lines of a .MES file. classifyLine sorts a trimmed line by its
 * first character and its length. appendDataRecord reads a record's count, address and data pairs
 * into a growing buffer, while formatDataRecord and recordChecksum build the same form for
 * writing. parseHex reads the number fields of header and end lines.
 */
#include "interchange/Q7t31Record.h"

#include "base/HexText.h"

namespace qvr::q7t31 {

namespace {

// The byte at characters [pos, pos+2) of line, or -1 when they are not two hex digits.
int hexByteAt(std::string_view line, size_t pos)
{
    // Guards reads past the end, so a record shorter than its count claims reports a bad pair
    // instead of overrunning.
    if (pos + 2 > line.size())
        return -1;
    const int high = hexDigitValue(line[pos]);
    const int low = hexDigitValue(line[pos + 1]);
    return (high < 0 || low < 0) ? -1 : high * 16 + low;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

LineClass classifyLine(std::string_view line)
{
    // A data record is never 7 characters long: even with no data it holds a count, an address and
    // a checksum, 11 characters in all, so length alone separates it from the end line.
    if (line.size() == 5 && line.front() == '#')
        return LineClass::MessageHeader;
    if (!line.empty() && line.front() == ';')
        return line.size() == 7 ? LineClass::EndLine : LineClass::DataRecord;
    return LineClass::Other;
}

uint16_t recordChecksum(uint16_t address, std::span<const uint8_t> data)
{
    // Example: address 0x0020 with bytes 01 02 sums 2 + 0x00 + 0x20 + 1 + 2 = 0x27; larger sums
    // keep only their low 16 bits.
    uint32_t sum = static_cast<uint8_t>(data.size()) + (address >> 8) + (address & 0xFF);
    for (const uint8_t b : data)
        sum += b;
    return static_cast<uint16_t>(sum);
}

std::string formatDataRecord(uint16_t address, std::span<const uint8_t> data)
{
    std::string line;
    // The 11 is 1 for ';', 2 for the count, 4 for the address and 4 for the checksum, plus two
    // characters per byte; the example above formats as ";02002001020027".
    line.reserve(11 + 2 * data.size());
    line += ';';
    line += hexDigits(static_cast<uint8_t>(data.size()), 2);
    line += hexDigits(address, 4);
    for (const uint8_t b : data)
        line += hexDigits(b, 2);
    line += hexDigits(recordChecksum(address, data), 4);
    return line;
}

RecordParse appendDataRecord(std::string_view line, std::vector<uint8_t>& buffer)
{
    line = trimmed(line);
    if (line.empty() || line.front() != ';')
        return RecordParse::NotARecord;
    const int count = hexByteAt(line, 1);
    const int addressHigh = hexByteAt(line, 3);
    const int addressLow = hexByteAt(line, 5);
    if (count < 0 || addressHigh < 0 || addressLow < 0)
        return RecordParse::BadHexPair;
    // Only an all-zero address clears the buffer; no other address is used to place bytes, which
    // are always appended at the end.
    if (addressHigh == 0 && addressLow == 0)
        buffer.clear();
    for (int i = 0; i < count; ++i) {
        // Data pairs start at character 7, and the count byte (0-255) decides how many are read;
        // the characters after them, the checksum included, are ignored.
        const int value = hexByteAt(line, 7 + 2 * static_cast<size_t>(i));
        if (value < 0)
            return RecordParse::BadHexPair;
        buffer.push_back(static_cast<uint8_t>(value));
    }
    return RecordParse::Ok;
}

bool parseHex(std::string_view digits, uint32_t& value)
{
    // More than 8 digits could overflow 32 bits, so they are refused; on failure `value` is left
    // as it was.
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t result = 0;
    for (const char c : digits) {
        const int v = hexDigitValue(c);
        if (v < 0)
            return false;
        result = result * 16 + static_cast<uint32_t>(v);
    }
    value = result;
    return true;
}

} // namespace qvr::q7t31
