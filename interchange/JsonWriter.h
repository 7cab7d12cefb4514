#pragma once
// A JSON document written as it is produced, indented by two blanks with one member or element
// per line, so a document of any size costs a buffer, not a tree. The layout, escapes and
// number forms are those our documents have always had: "\"", "\\", "\b", "\f", "\n", "\r",
// "\t", other control characters as "\u00xx" (lower-case digits), everything else as UTF-8.
// The caller keeps the nesting right; the writer does not check it.
// [any thread]: one writer per document.
#include "interchange/OutputSink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class JsonWriter {
public:
    explicit JsonWriter(OutputSink& sink);
    // A writer of a value that another writer will place as it is (raw()) at `depth`: the
    // value's lines are indented as they would be there.
    JsonWriter(OutputSink& sink, size_t depth);

    // How deep the next value is nested.
    size_t depth() const { return m_levels.size(); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member's name (plain ASCII without characters to escape).
    JsonWriter& key(std::string_view name)
    {
        newLine();
        char* out = room(name.size() + 4);
        *out++ = '"';
        std::memcpy(out, name.data(), name.size());
        std::memcpy(out + name.size(), "\": ", 3);
        m_used += name.size() + 4;
        return *this;
    }

    void value(int64_t number);
    void value(bool flag)
    {
        beforeValue();
        if (flag)
            put("true", 4);
        else
            put("false", 5);
    }
    // A string given as UTF-8.
    void utf8(std::string_view text);
    // A string of project bytes, each read as the Latin-1 character of its code.
    void latin1(std::string_view bytes);
    // Two upper-case hexadecimal digits per byte.
    void hex(std::span<const uint8_t> bytes);
    void hex(std::string_view bytes);

    // Appends text as it stands: a line end after the document, or after a key a value made by a
    // writer of the depth the key is at.
    void raw(std::string_view text) { put(text.data(), text.size()); }

    // Hands the rest to the sink and flushes it; false when any write failed.
    bool finish();
    // True once the sink refused a write: the rest of the document need not be produced.
    bool failed() const { return m_failed; }

private:
    // A separator and the indentation of any depth our documents reach.
    static constexpr char kNewLine[] = ",\n                                                                ";
    static constexpr size_t kMaxIndent = sizeof kNewLine - 3;

    struct Level {
        bool array;
        bool empty;
    };

    // The small steps are here, inline: a document is made of millions of them.
    void beforeValue()
    {
        if (!m_levels.empty() && m_levels.back().array)
            newLine();
    }
    void newLine()
    {
        Level& level = m_levels.back();
        const size_t indent = std::min(m_levels.size() * 2, kMaxIndent);
        if (level.empty)
            put(kNewLine + 1, 1 + indent);
        else
            put(kNewLine, 2 + indent);
        level.empty = false;
    }
    void escaped(unsigned char c);
    // Room for `count` more bytes in the buffer, handing what it holds to the sink first when
    // needed; every single value the documents hold fits.
    char* room(size_t count)
    {
        if (m_used + count > m_buffer.size()) [[unlikely]]
            makeRoom(count);
        return m_buffer.data() + m_used;
    }
    void makeRoom(size_t count);
    void put(const char* bytes, size_t count)
    {
        std::memcpy(room(count), bytes, count);
        m_used += count;
    }
    void put(char c) { *room(1) = c, ++m_used; }
    void drain();

    OutputSink& m_sink;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    std::vector<Level> m_levels;
    bool m_failed = false;
};

} // namespace qvr
