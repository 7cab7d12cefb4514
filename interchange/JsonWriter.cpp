/*
 * Implements the out-of-line parts of JsonWriter. Every byte goes into a buffer of 65,536 bytes
 * that drain() hands to the sink when room() finds it full. m_levels holds, for each open object
 * or array, whether it is an array and whether it is still empty, which decides the separators and
 * the indentation. Strings are written by utf8 (runs of plain bytes copied whole, the rest
 * escaped), latin1 (bytes from 0x80 turned into two-byte UTF-8) and hex. After a refused write,
 * drain() drops the bytes and finish() reports the failure.
 */
#include "interchange/JsonWriter.h"

#include <array>
#include <charconv>
#include <cstring>

namespace qvr {

namespace {

// The buffer goes to the sink in pieces of this size: big writes, few system calls.
constexpr size_t kBufferSize = size_t(1) << 16;
constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// Bytes that a string can copy as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain {};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

} // namespace

JsonWriter::JsonWriter(OutputSink& sink)
    : m_sink(sink)
    , m_buffer(kBufferSize)
{
}

JsonWriter::JsonWriter(OutputSink& sink, size_t depth)
    : JsonWriter(sink)
{
    // The placeholder levels only set the indentation; they are not arrays, so beforeValue adds no
    // line break before the first value.
    m_levels.assign(depth, Level {false, false});
}

void JsonWriter::drain()
{
    // After the first failure nothing more goes to the sink, but m_used still resets, so the rest
    // of the document costs only buffer writes.
    if (!m_failed && m_used > 0 && !m_sink.write(std::string_view(m_buffer.data(), m_used)))
        m_failed = true;
    m_used = 0;
}

void JsonWriter::makeRoom(size_t count)
{
    drain();
    // m_used is 0 after drain(); a request larger than the buffer grows it so that one value
    // always fits in one piece.
    if (count > m_buffer.size())
        m_buffer.resize(count);
}

void JsonWriter::beginObject()
{
    beforeValue();
    put('{');
    m_levels.push_back({false, true});
}

void JsonWriter::beginArray()
{
    beforeValue();
    put('[');
    m_levels.push_back({true, true});
}

void JsonWriter::endObject()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    // The closing bracket goes on its own line at the parent's indentation only when the level
    // held something; an empty one stays "{}". Example: at depth 1 after the pop this writes "\n
    // ".
    if (!empty)
        put(kNewLine + 1, 1 + std::min(m_levels.size() * 2, kMaxIndent));
    put('}');
}

void JsonWriter::endArray()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        put(kNewLine + 1, 1 + std::min(m_levels.size() * 2, kMaxIndent));
    put(']');
}

void JsonWriter::value(int64_t number)
{
    beforeValue();
    // Any int64 fits in 24 chars (the longest is 20, with its sign), so to_chars cannot run out of
    // room.
    char* out = room(24);
    m_used += static_cast<size_t>(std::to_chars(out, out + 24, number).ptr - out);
}

void JsonWriter::escaped(unsigned char c)
{
    switch (c) {
    case '"':
        put("\\\"", 2);
        break;
    case '\\':
        put("\\\\", 2);
        break;
    case '\b':
        put("\\b", 2);
        break;
    case '\f':
        put("\\f", 2);
        break;
    case '\n':
        put("\\n", 2);
        break;
    case '\r':
        put("\\r", 2);
        break;
    case '\t':
        put("\\t", 2);
        break;
    default:
        const char code[] = {'\\', 'u', '0', '0', kHexLower[c >> 4], kHexLower[c & 0x0F]};
        put(code, sizeof code);
        break;
    }
}

void JsonWriter::utf8(std::string_view text)
{
    beforeValue();
    put('"');
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass through as they are (the text is already UTF-8), so only quotes,
        // backslashes and control bytes break a run.
        if (c >= 0x80 || kPlain[c])
            continue;
        put(text.data() + run, i - run);
        escaped(c);
        run = i + 1;
    }
    put(text.data() + run, text.size() - run);
    put('"');
}

void JsonWriter::latin1(std::string_view bytes)
{
    beforeValue();
    // At most six bytes out for one in, and the two quotes.
    char* out = room(bytes.size() * 6 + 2);
    *out++ = '"';
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (kPlain[c]) {
            *out++ = byte;
        } else if (c >= 0x80) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // escaped() appends at m_used through put(), so m_used must be brought up to `out`
            // first, and `out` is read back after it.
            m_used = static_cast<size_t>(out - m_buffer.data());
            escaped(c); // within the room taken above: no drain moves the buffer
            out = m_buffer.data() + m_used;
        }
    }
    *out++ = '"';
    m_used = static_cast<size_t>(out - m_buffer.data());
}

void JsonWriter::hex(std::span<const uint8_t> bytes)
{
    beforeValue();
    char* out = room(bytes.size() * 2 + 2);
    *out++ = '"';
    for (const uint8_t b : bytes) {
        *out++ = kHexUpper[b >> 4];
        *out++ = kHexUpper[b & 0x0F];
    }
    *out = '"';
    // m_used moves once for everything written above: 3 bytes give 6 digits and 2 quotes, 8 in
    // all.
    m_used += bytes.size() * 2 + 2;
}

void JsonWriter::hex(std::string_view bytes)
{
    hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool JsonWriter::finish()
{
    drain();
    // A flush that fails counts as a failure just like a refused write.
    if (!m_failed && !m_sink.flush())
        m_failed = true;
    return !m_failed;
}

} // namespace qvr
