#pragma once
// Reads the records of a CSV file as a stream, by the rules of csv::RecordReader (encoding,
// delimiter, quoting), holding only the record being read: a file of any size costs a buffer.
//   - The encoding is chosen as for the whole text (UTF-8 when all of it is valid UTF-8, else
//     Windows-1252) by a first pass over the file that keeps nothing.
//   - A field longer than importlimit::kMaxFieldBytes is cut to one byte more, so that the row's
//     checks still find it too long.
//   - A record longer than kMaxRecordBytes is not split at all: it is skipped to its end and
//     reported as too long (recordTooLong()), with no fields.
// [UI thread]: one reader per import.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qvr::csv {

class FileReader {
public:
    // The longest record split into fields; no row of a table comes near it.
    static constexpr size_t kMaxRecordBytes = 512 * 1024;

    // Opens the file, decides its encoding and reads the start; false with `reason` (the
    // system's words) when it cannot be read.
    bool open(const std::filesystem::path& path, std::string& reason);
    // True when the file holds nothing but perhaps a byte-order mark.
    bool empty() const { return m_size <= m_bomLength; }
    // ',' ';' or '\t', sniffed from the first record (csv::sniffDelimiter).
    char delimiter() const { return m_delimiter; }

    // The next record's fields (the vector is reused); false at the end of the file, or when it
    // could not be read further (failed() then says so).
    bool next(std::vector<std::string>& fields);
    bool failed() const { return !m_reason.empty(); }
    const std::string& reason() const { return m_reason; }
    size_t recordLine() const { return m_recordLine; }
    bool recordUnterminated() const { return m_unterminated; }
    bool recordTooLong() const { return m_tooLong; }
    // Bytes of the file read so far, and its size, for progress.
    uint64_t position() const { return m_consumed; }
    uint64_t size() const { return m_size; }

private:
    // Where the record that starts at m_start ends in the buffer (the index of its line break, or
    // the buffer's end at the end of the file); npos when more text is needed.
    size_t recordEnd();
    // Reads and decodes the next piece into the buffer; false at the end of the file.
    bool fill();
    void skipTooLong();
    void countLines(std::string_view record);

    std::ifstream m_in;
    uint64_t m_size = 0;
    uint64_t m_consumed = 0;
    size_t m_bomLength = 0;
    bool m_utf8 = true;
    bool m_atEnd = false;
    char m_delimiter = ',';
    std::string m_text; // decoded text not yet read
    size_t m_start = 0; // where the next record starts in m_text
    size_t m_scan = 0; // how far the search for its end has got
    bool m_inQuotes = false; // state of that search
    bool m_fieldStart = true;
    size_t m_line = 1;
    size_t m_recordLine = 0;
    bool m_unterminated = false;
    bool m_tooLong = false;
    std::string m_reason;
};

} // namespace qvr::csv
