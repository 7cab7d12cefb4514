#pragma once
// Comma-separated text as spreadsheet programs write and read it.
//
// Writing: a field that holds the delimiter, a double quote, a carriage return or a line feed is
// put in double quotes with its quotes doubled; every record ends with CR LF.
//
// Reading is lenient, so that files of the old unquoted form and files saved by spreadsheet
// programs in other locales all read: the text is taken as UTF-8 (a byte-order mark skipped) when
// it is valid UTF-8 and as Windows-1252 otherwise; the delimiter is a comma, a semicolon or a tab,
// whichever splits the first record into the most fields; a record ends with CR LF, LF or a lone
// CR; a quote inside an unquoted field is an ordinary character, and characters after a closing
// quote are kept.
// [any thread]: pure functions; a reader is used by one thread at a time.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::csv {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kRecordEnd = "\r\n";

// Appends one field, quoted when it must be.
void appendField(std::string& out, std::string_view field, char delimiter = ',');
// Appends one record: the fields joined by the delimiter, then CR LF.
void appendRecord(std::string& out, std::span<const std::string> fields, char delimiter = ',');

enum class TextEncoding { Utf8, Windows1252 };

bool isValidUtf8(std::string_view bytes);
// Every byte as the character Windows-1252 gives it (the five bytes it leaves undefined as the
// control characters of the same code), in UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

// The file's bytes as UTF-8 text without a byte-order mark; `encoding` says how they were read.
std::string decodeText(std::string_view bytes, TextEncoding* encoding = nullptr);

// ',' ';' or '\t': the one that splits the first record of `text` into the most fields (quoted
// parts do not count); ',' when none occurs.
char sniffDelimiter(std::string_view text);

// Reads the records of a decoded text one after another.
class RecordReader {
public:
    // `text` must outlive the reader.
    RecordReader(std::string_view text, char delimiter);

    // The next record's fields (the vector is reused); false at the end of the text. An empty
    // line is a record of one empty field.
    bool next(std::vector<std::string>& fields);
    // Line of the text (from 1) on which the record last read starts.
    size_t recordLine() const { return m_recordLine; }
    // True when the record last read ended inside an open quote at the end of the text.
    bool recordUnterminated() const { return m_unterminated; }
    // Bytes of the text read so far.
    size_t position() const { return m_pos; }

private:
    void readQuoted(std::string& field);
    void readUnquoted(std::string& field);
    bool atRecordEnd() const;
    void skipRecordEnd();

    std::string_view m_text;
    char m_delimiter;
    size_t m_pos = 0;
    size_t m_line = 1;
    size_t m_recordLine = 0;
    bool m_unterminated = false;
};

} // namespace qvr::csv
