/*
 * Writes fields and records in quoted comma-separated form and reads such text back. Reading has
 * two stages. First, decodeText checks the bytes with isValidUtf8, which walks each sequence
 * through utf8SequenceLength, and when the check fails it rebuilds the text as UTF-8 through the
 * Windows-1252 table and appendUtf8. Second, sniffDelimiter picks the delimiter from the first
 * record. A RecordReader keeps a byte position and a line count over the decoded view; next()
 * hands each field to readQuoted or readUnquoted, then skipRecordEnd moves past the line break.
 */
#include "interchange/CsvCodec.h"

#include <array>
#include <cstdint>

namespace qvr::csv {

namespace {

// Only these four characters force quotes; leading or trailing spaces and an empty field are
// written bare.
bool needsQuotes(std::string_view field, char delimiter)
{
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// Encodes at most three bytes, which covers every code passed to it here, since table entries are
// 16-bit and other bytes are below 0x100. For 0xE9: 0xC0|(0xE9>>6) gives 0xC3, then
// 0x80|(0xE9&0x3F) gives 0xA9.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Windows-1252 characters of the bytes 0x80..0x9F; the five undefined bytes keep their code.
constexpr std::array<uint16_t, 32> kWindows1252High {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the UTF-8 sequence at `text[i]` (overlong forms, surrogates and codes above
// U+10FFFF refused), or 0 when it is not one.
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    if (b < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out as lead bytes because they could only start overlong two-byte
    // forms; 0xF5 and above are refused because they would exceed U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused, never read past the end.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 decodes to 0x110000, above the
    // limit; E0 80 80 decodes to 0, below the minimum of 0x800. All three give 0.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// A field reading say "hi" is written as "say ""hi"""; a field that needs no quotes is copied as
// it is.
void appendField(std::string& out, std::string_view field, char delimiter)
{
    if (!needsQuotes(field, delimiter)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// An empty span writes only CR LF, which reads back as a record of one empty field.
void appendRecord(std::string& out, std::span<const std::string> fields, char delimiter)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += delimiter;
        appendField(out, fields[i], delimiter);
    }
    out += kRecordEnd;
}

bool isValidUtf8(std::string_view bytes)
{
    // Empty input counts as valid.
    size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII are the common case: skip them without decoding.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Reserves an eighth more than the input, for bytes at 0x80 and above, which take two or three
    // bytes in UTF-8.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            appendUtf8(out, kWindows1252High[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string decodeText(std::string_view bytes, TextEncoding* encoding)
{
    // The mark is dropped before the check, so the result never starts with it, whichever encoding
    // is chosen.
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    const bool utf8 = isValidUtf8(bytes);
    if (encoding)
        *encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return utf8 ? std::string(bytes) : windows1252ToUtf8(bytes);
}

char sniffDelimiter(std::string_view text)
{
    constexpr std::array<char, 3> kCandidates {',', ';', '\t'};
    std::array<size_t, 3> counts {};
    bool quoted = false;
    for (const char c : text) {
        // Each quote toggles the state, so a doubled quote inside a field toggles twice and leaves
        // the state quoted.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '\r' || c == '\n')
            break;
        for (size_t k = 0; k < kCandidates.size(); ++k) {
            if (c == kCandidates[k])
                ++counts[k];
        }
    }
    size_t best = 0;
    for (size_t k = 1; k < kCandidates.size(); ++k) {
        // Only a strictly greater count wins, so ties go to the earlier candidate: "a,b;c" counts
        // one of each and gives ',', while "a;b;c,d" gives ';'.
        if (counts[k] > counts[best])
            best = k;
    }
    return kCandidates[best];
}

RecordReader::RecordReader(std::string_view text, char delimiter)
    : m_text(text)
    , m_delimiter(delimiter)
{
}

bool RecordReader::atRecordEnd() const
{
    // The end of the text counts as a record end, so the last record needs no line break.
    return m_pos >= m_text.size() || m_text[m_pos] == '\r' || m_text[m_pos] == '\n';
}

void RecordReader::skipRecordEnd()
{
    if (m_pos >= m_text.size())
        return;
    // CR LF is stepped over as one break and counts as one line; a lone CR or a lone LF also
    // counts as one.
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

void RecordReader::readQuoted(std::string& field)
{
    ++m_pos; // the opening quote
    while (m_pos < m_text.size()) {
        // Copies each run between quotes at once rather than one character at a time.
        const size_t quote = m_text.find('"', m_pos);
        const size_t end = quote == std::string_view::npos ? m_text.size() : quote;
        const std::string_view part = m_text.substr(m_pos, end - m_pos);
        for (size_t k = 0; k < part.size(); ++k) {
            // A line break inside quotes belongs to the field; count it for the line numbers.
            if (part[k] == '\n' || (part[k] == '\r' && (k + 1 >= part.size() || part[k + 1] != '\n')))
                ++m_line;
        }
        field += part;
        m_pos = end;
        if (quote == std::string_view::npos) {
            // With no closing quote, the field takes the rest of the text, line breaks included,
            // and the record ends there.
            m_unterminated = true;
            return;
        }
        // A doubled quote stands for one quote in the field and reading goes on, so "a""b" gives
        // a"b.
        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
            field += '"';
            m_pos += 2;
            continue;
        }
        ++m_pos; // the closing quote
        break;
    }
    // Characters between the closing quote and the delimiter are kept, as spreadsheet programs do.
    readUnquoted(field);
}

void RecordReader::readUnquoted(std::string& field)
{
    const size_t start = m_pos;
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == m_delimiter || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    // Appends to the field rather than replacing it, so "ab"cd followed by a delimiter reads as
    // abcd.
    field.append(m_text.data() + start, m_pos - start);
}

bool RecordReader::next(std::vector<std::string>& fields)
{
    // Text that ends right after a line break yields no further record, so a final CR LF adds no
    // empty record.
    if (m_pos >= m_text.size())
        return false;
    m_recordLine = m_line;
    m_unterminated = false;
    size_t count = 0;
    while (true) {
        // Strings already in the vector are cleared and reused with their capacity; a new one is
        // added only when a record has more fields than any record before it.
        if (count == fields.size())
            fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            readQuoted(field);
        else
            readUnquoted(field);
        if (atRecordEnd())
            break;
        // Steps over the delimiter; a delimiter at the very end of the text leaves one more,
        // empty, field to read, so "a," gives two fields.
        ++m_pos; // the delimiter
    }
    skipRecordEnd();
    // Drops any fields left over from a longer earlier record.
    fields.resize(count);
    return true;
}

} // namespace qvr::csv
