#include "interchange/CsvFileReader.h"

#include "interchange/CsvCodec.h"
#include "interchange/ImportLimits.h"

#include <cerrno>
#include <cstring>

namespace qvr::csv {

namespace {

constexpr size_t kPiece = 256 * 1024;

// Whether the whole stream is valid UTF-8, looked at a piece at a time: a sequence cut by the end
// of a piece is carried over to the next.
bool streamIsUtf8(std::ifstream& in, size_t skip)
{
    std::string piece(kPiece, '\0');
    std::string carried;
    in.seekg(static_cast<std::streamoff>(skip));
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0)
            break;
        std::string text = carried + piece.substr(0, got);
        // Up to three bytes at the end may start a sequence the next piece completes.
        size_t cut = text.size();
        for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto b = static_cast<unsigned char>(text[text.size() - back]);
            if ((b & 0xC0) == 0xC0) { // a lead byte
                cut = text.size() - back;
                break;
            }
            if ((b & 0xC0) != 0x80)
                break;
        }
        if (in && !isValidUtf8(std::string_view(text).substr(0, cut)))
            return false;
        if (!in)
            return isValidUtf8(text);
        carried = text.substr(cut);
    }
    return isValidUtf8(carried);
}

} // namespace

bool FileReader::open(const std::filesystem::path& path, std::string& reason)
{
    m_in.open(path, std::ios::binary);
    if (!m_in) {
        reason = std::strerror(errno);
        return false;
    }
    m_in.seekg(0, std::ios::end);
    m_size = static_cast<uint64_t>(m_in.tellg());
    m_in.seekg(0);
    char bom[3] = {};
    m_in.read(bom, 3);
    m_bomLength = m_in.gcount() == 3 && std::string_view(bom, 3) == kUtf8Bom ? 3 : 0;
    m_in.clear();
    m_utf8 = streamIsUtf8(m_in, m_bomLength);
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(m_bomLength));
    m_consumed = m_bomLength;
    if (!m_in) {
        reason = std::strerror(errno);
        return false;
    }
    fill();
    m_delimiter = sniffDelimiter(m_text);
    return true;
}

bool FileReader::fill()
{
    if (m_atEnd)
        return false;
    std::string piece(kPiece, '\0');
    m_in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<size_t>(m_in.gcount());
    if (got < piece.size()) {
        m_atEnd = true;
        if (m_in.bad())
            m_reason = std::strerror(errno);
    }
    m_consumed += got;
    piece.resize(got);
    // A UTF-8 file needs no decoding; Windows-1252 is decoded byte by byte, so a piece's end cuts
    // no character either way.
    m_text += m_utf8 ? piece : windows1252ToUtf8(piece);
    return got > 0;
}

size_t FileReader::recordEnd()
{
    // Only the unread part is kept: what earlier records took is dropped before the text grows.
    if (m_start > 0 && m_start >= m_text.size() / 2) {
        m_text.erase(0, m_start);
        m_scan -= m_start;
        m_start = 0;
    }
    while (true) {
        bool needMore = false;
        for (; m_scan < m_text.size(); ++m_scan) {
            const char c = m_text[m_scan];
            if (m_inQuotes) {
                if (c != '"')
                    continue;
                if (m_scan + 1 >= m_text.size() && !m_atEnd) {
                    needMore = true; // a doubled quote may follow
                    break;
                }
                if (m_scan + 1 < m_text.size() && m_text[m_scan + 1] == '"')
                    ++m_scan;
                else
                    m_inQuotes = false;
                continue;
            }
            if (c == '\r' || c == '\n')
                return m_scan;
            if (c == '"' && m_fieldStart)
                m_inQuotes = true;
            m_fieldStart = c == m_delimiter;
        }
        if (!needMore && m_atEnd)
            return m_text.size();
        if (m_text.size() - m_start > kMaxRecordBytes)
            return std::string::npos;
        fill();
    }
}

void FileReader::countLines(std::string_view record)
{
    for (size_t k = 0; k < record.size(); ++k) {
        if (record[k] == '\n' || (record[k] == '\r' && (k + 1 >= record.size() || record[k + 1] != '\n')))
            ++m_line;
    }
}

void FileReader::skipTooLong()
{
    // The rest of the record is looked through for its end and dropped as it goes.
    while (true) {
        countLines(std::string_view(m_text).substr(m_start, m_scan - m_start));
        m_text.erase(0, m_scan);
        m_start = 0;
        m_scan = 0;
        const size_t end = recordEnd();
        if (end != std::string::npos) {
            countLines(std::string_view(m_text).substr(0, end));
            m_start = end;
            return;
        }
        if (m_text.size() <= kMaxRecordBytes && m_atEnd)
            return;
    }
}

bool FileReader::next(std::vector<std::string>& fields)
{
    if (m_start >= m_text.size() && !fill())
        return false;
    if (m_start >= m_text.size())
        return false;
    m_recordLine = m_line;
    m_inQuotes = false;
    m_fieldStart = true;
    m_scan = m_start;
    size_t end = recordEnd();
    m_tooLong = end == std::string::npos;
    if (m_tooLong) {
        fields.clear();
        m_unterminated = false;
        skipTooLong();
        end = m_start;
    } else {
        const std::string_view record = std::string_view(m_text).substr(m_start, end - m_start);
        RecordReader reader(record, m_delimiter);
        if (!reader.next(fields))
            fields.assign(1, std::string());
        m_unterminated = reader.recordUnterminated();
        countLines(record);
        for (std::string& field : fields) {
            if (field.size() > importlimit::kMaxFieldBytes)
                field.resize(importlimit::kMaxFieldBytes + 1);
        }
    }
    // The line break that ends the record (CR LF as one).
    m_start = end;
    if (m_start < m_text.size() && m_text[m_start] == '\r') {
        ++m_start;
        if (m_start >= m_text.size())
            fill();
        if (m_start < m_text.size() && m_text[m_start] == '\n')
            ++m_start;
        ++m_line;
    } else if (m_start < m_text.size() && m_text[m_start] == '\n') {
        ++m_start;
        ++m_line;
    }
    return true;
}

} // namespace qvr::csv
