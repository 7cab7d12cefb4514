/*
 * Checks an S-record file line by line before an upload. checkSRecordFile reads bounded lines with
 * readLine, trims them, and passes each to one FileCheck. FileCheck validates each record's form
 * and checksum with recordBytes. For S1 to S3 data records it also tracks the image's start,
 * extent and declared length. After the last line, FileCheck::end judges the file as a whole.
 * setLine is called before line() for each line, so that a length problem can name the line of the
 * first data record. The first problem found stops the check.
 */
#include "linkcomm/SRecordCheck.h"

#include "linkcomm/SRecordReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

namespace {

// Zero-padded upper-case hex with a 0x prefix; e.g. hex(0x3C, 2) gives "0x3C" and hex(0x1000, 6)
// gives "0x001000".
std::string hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 for anything other than 0-9, A-F or a-f.
    return -1;
}

std::string_view trimmed(std::string_view line)
{
    // Only the end is trimmed. A leading space stays, and the line then fails as not being an
    // S-record.
    while (!line.empty()
        && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

// Address bytes of each record type; 0 for a type that does not exist.
std::size_t addressBytesOf(char type)
{
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 2;
    case '2':
    case '6':
    case '8':
        return 3;
    case '3':
    case '7':
        return 4;
    // S4 and any other character land here, and line() reports them as a type that does not exist.
    default:
        return 0;
    }
}

// One record line's bytes (count, address, data, checksum) after its type, checked for form and
// checksum; the problem text otherwise.
std::optional<std::string> recordBytes(std::string_view line, std::vector<uint8_t>& bytes)
{
    // Everything after "S" and the type digit; line() has already checked that the line has both.
    const std::string_view digits = line.substr(2);
    // Every character is checked before the length, so a stray letter is named even in an
    // odd-length line.
    for (char c : digits) {
        if (hexValue(c) < 0)
            return "'" + std::string(1, c) + "' is not a hexadecimal digit";
    }
    if (digits.size() < 2 || digits.size() % 2 != 0)
        return std::string("the record is cut short");
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(hexValue(digits[i]) << 4 | hexValue(digits[i + 1])));
    const std::size_t count = bytes[0];
    // The count covers every byte after itself: address, data and checksum.
    if (count != bytes.size() - 1)
        return "the byte count says " + std::to_string(count) + " bytes, the line holds "
            + std::to_string(bytes.size() - 1);
    // The count must at least cover the address and checksum, so the data length is never
    // negative; e.g. an S2 record needs a count of at least 4.
    if (count < addressBytesOf(line[1]) + 1)
        return "the byte count " + std::to_string(count) + " is too small for its address and checksum";
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        sum += bytes[i];
    // Worked: S1030000FC has the bytes 03 00 00 FC. Their sum, 3, has 0xFC as the low byte of its
    // one's complement, so the record passes.
    const uint8_t expected = static_cast<uint8_t>(~sum);
    if (bytes.back() != expected)
        return "the record's checksum is " + hex(bytes.back(), 2) + ", its bytes give " + hex(expected, 2);
    return std::nullopt;
}

class FileCheck {
public:
    explicit FileCheck(bool plc)
        : m_plc(plc)
    {
    }

    bool wrongStart() const { return m_wrongStart; }

    std::optional<std::string> line(std::string_view text)
    {
        // Tested on trimmed text, so a line holding only a CR or spaces counts as blank.
        if (text.empty() || text == "\x1A") // blank, or an old editor's end-of-file mark
            return std::nullopt;
        if (text.size() < 2 || (text[0] != 'S' && text[0] != 's'))
            return std::string("the line is not an S-record");
        if (addressBytesOf(text[1]) == 0)
            return "record type S" + std::string(1, text[1]) + " does not exist";
        std::vector<uint8_t> bytes;
        // A damaged line is reported as damaged even after the end record. Only a well-formed
        // record reaches the after-end check.
        if (auto problem = recordBytes(text, bytes))
            return problem;
        if (m_ended)
            return std::string("a record follows the end record");
        const char type = text[1];
        // S7, S8 and S9 end the file. S0, S5 and S6 are accepted without further checks.
        if (type == '7' || type == '8' || type == '9')
            m_ended = true;
        else if (type >= '1' && type <= '3')
            return data(bytes, addressBytesOf(type));
        return std::nullopt;
    }

    std::optional<SRecordProblem> end(std::size_t lines) const
    {
        // Checked before the end record, so an empty file reports missing data rather than a
        // missing end.
        if (!m_hasData)
            return SRecordProblem {0, "the file holds no data record"};
        // Reported at the line after the last one read.
        if (!m_ended)
            return SRecordProblem {lines + 1, "the file ends without its end record (S7, S8 or S9)"};
        // present spans from the start to the furthest record end, gaps included. E.g. a start of
        // 0x1000 and an extent of 0x10F0 give 240, so a declared length of 250 fails.
        const uint32_t present = m_extent - m_start;
        if (m_declared > present)
            return SRecordProblem {m_declaredLine,
                "the image declares " + std::to_string(m_declared) + " bytes, the file holds "
                    + std::to_string(present)};
        return std::nullopt;
    }

    void setLine(std::size_t line) { m_line = line; }

private:
    std::optional<std::string> data(const std::vector<uint8_t>& bytes, std::size_t addressBytes)
    {
        uint32_t address = 0;
        // The address bytes follow the count byte, high byte first.
        for (std::size_t i = 1; i <= addressBytes; ++i)
            address = address << 8 | bytes[i];
        // The count byte and the checksum are left out; e.g. an S1 line of 21 bytes holds 17 data
        // bytes.
        const std::size_t size = bytes.size() - addressBytes - 2;
        if (size > SRecordReader::kPacketCapacity)
            return "the record holds " + std::to_string(size) + " data bytes, more than a packet's "
                + std::to_string(SRecordReader::kPacketCapacity);
        const uint8_t* first = bytes.data() + 1 + addressBytes;
        if (!m_hasData) {
            // The first data record fixes the start. The PLC variant accepts its own start address
            // or 0; the other variant accepts only its own.
            const bool startOk = m_plc ? (address == SRecordReader::kPlcStart || address == 0)
                                       : address == SRecordReader::kPlainStart;
            if (!startOk) {
                // Kept so that the caller can give this problem its own status.
                m_wrongStart = true;
                return "the image starts at " + hex(address, 6) + ", not where a driver image starts";
            }
            m_hasData = true;
            m_start = address;
            m_extent = address;
            m_declaredLine = m_line;
            // The declared length is the image's first two data bytes, high byte first. A first
            // record with fewer than two data bytes declares 0, which never fails the length check
            // in end().
            m_declared = size >= 2 ? static_cast<uint16_t>(first[0] << 8 | first[1]) : 0;
        } else if (address < m_start) {
            return "its address " + hex(address, 6) + " lies before the start of the image "
                + hex(m_start, 6);
        }
        // The extent only grows, so records out of order still count up to their furthest end.
        m_extent = std::max<uint32_t>(m_extent, address + static_cast<uint32_t>(size));
        return std::nullopt;
    }

    bool m_plc;
    bool m_wrongStart = false;
    bool m_ended = false;
    bool m_hasData = false;
    uint32_t m_start = 0;
    uint32_t m_extent = 0;
    uint16_t m_declared = 0;
    // The line of the first data record, where a length problem is reported.
    std::size_t m_declaredLine = 0;
    std::size_t m_line = 0;
};

// The longest line a record can be: "S", type, 255 bytes in hex, and a CR.
constexpr std::size_t kLongestLine = 2 + 2 * 255 + 1;

// One line, read no further than a record can reach, so that a file that is not text (or a
// device that never ends a line) cannot make the check read without bound.
enum class LineRead { Line, TooLong, End };
// The newline is dropped and a CR is kept for trimmed to remove. A last line without a newline
// still counts as a line; End comes only when nothing was read.
LineRead readLine(std::istream& input, std::string& text)
{
    text.clear();
    for (int c; (c = input.get()) != std::char_traits<char>::eof();) {
        if (c == '\n')
            return LineRead::Line;
        // Up to 16 characters beyond kLongestLine are allowed, e.g. trailing spaces; one more
        // character makes the line TooLong.
        if (text.size() == kLongestLine + 16)
            return LineRead::TooLong;
        text += static_cast<char>(c);
    }
    return text.empty() ? LineRead::End : LineRead::Line;
}

} // namespace

std::optional<SRecordProblem> checkSRecordFile(std::istream& input, bool plcVariant)
{
    FileCheck check(plcVariant);
    std::string text;
    std::size_t number = 0;
    // Line numbers start at 1 and count every line read, blank ones included.
    for (LineRead read; (read = readLine(input, text)) != LineRead::End;) {
        check.setLine(++number);
        if (read == LineRead::TooLong)
            return SRecordProblem {number, "the line is longer than any S-record"};
        if (auto problem = check.line(trimmed(text)))
            return SRecordProblem {number, *problem, check.wrongStart()};
    }
    // A read failure also ends the loop, like an end of file. bad() tells the two apart, because a
    // normal end only sets eof and fail.
    if (input.bad())
        return SRecordProblem {0, "the file could not be read to its end"};
    return check.end(number);
}

std::string describeSRecordProblem(const SRecordProblem& problem)
{
    return (problem.line == 0 ? std::string() : "line " + std::to_string(problem.line) + ": ") + problem.what;
}

} // namespace qvr
