/*
 * Reads and writes the text of a legacy .MES file. Reading walks one LineSource through the start
 * line, which fixes the master family, then the summary line and the two system-attribute records,
 * and then the messages. In the message part, MessageCollector gathers each header's records into
 * an image and decodes it into the output list. The family chosen at the start decides how the
 * attribute records are framed and how wide the summary's size field is, both when reading and
 * when writing. Only the start line and the attributes can fail a read; every later problem is
 * recorded as damage and reading goes on. Writing emits the same sections in the same order,
 * cutting each built image into records.
 */
#include "interchange/Q7t31MesFile.h"

#include "interchange/Q7t31Record.h"
#include "interchange/Q7t31Texts.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "message/PanelMemory.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"
#include "project/SystemAttributesLayout.h"

#include <optional>

namespace qvr::q7t31 {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFamily1Mark = "*0203";
constexpr std::string_view kFamily2Mark = "*0301";
constexpr std::string_view kAttributesMark = "#FFFF";
// The family-1 start line carries this many pad characters before its mark; the reader looks for
// the mark anywhere in the line, so the padding itself is never checked.
constexpr size_t kFamily1Padding = 20;
constexpr char kFamily1PadChar = '\x7F';
// The attributes block is split at this address: the first record carries bytes 0-31, and the
// second starts at address 32 and carries the rest.
constexpr uint16_t kSecondAttributesAddress = 0x0020;

// Only QVRA and QVRB masters use the family-1 layout; every other main type is read and written as
// family 2.
bool isFamily1(ENUM_UNITTYPE_MAIN mainType)
{
    return mainType == UNITTYPE_QVRA || mainType == UNITTYPE_QVRB;
}

// Hands out the lines of a text one at a time, without their line ends.
class LineSource {
public:
    explicit LineSource(std::string_view text)
        : m_text(text)
    {
    }
    // Returns nullopt once the text is used up. A text ending in a line end yields no extra empty
    // line, but blank lines inside it come back as empty views. A CR before the LF is dropped, so
    // LF and CR LF files read alike.
    std::optional<std::string_view> next()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        // Counted before returning, so number() refers to the line just handed out.
        ++m_number;
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end;
        std::string_view line = m_text.substr(m_pos, stop - m_pos);
        m_pos = stop + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    // The 1-based number of the line last handed out.
    size_t number() const { return m_number; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_number = 0;
};

std::string atLine(size_t line, std::optional<uint32_t> message = std::nullopt)
{
    return "line " + std::to_string(line) + (message ? " (message " + std::to_string(*message) + ")" : "")
        + ": ";
}

// Program numbering of the checksum kind from the file's: 0 -> 1, 1 -> 2, else 0.
uint8_t checksumKindFromFile(uint8_t fileValue)
{
    // The uint8_t cast makes 255 wrap to 0, so 255 also maps to 0; 2 becomes 3 and falls to 0 as
    // well.
    const uint8_t v = static_cast<uint8_t>(fileValue + 1);
    return v > 2 ? 0 : v;
}

// Accepts a line holding the family-1 mark anywhere, which is read as a QVRB master, or a line
// starting with '*' and holding the family-2 mark. A missing or blank first line fails without a
// message; any other line fails with the start-character error.
bool readStartLine(LineSource& lines, MesContent& out, MesReadResult& result)
{
    const auto first = lines.next();
    const std::string_view line = first ? trimmed(*first) : std::string_view {};
    if (line.empty())
        return false;
    if (line.find(kFamily1Mark) != std::string_view::npos) {
        out.masterMainType = UNITTYPE_QVRB;
    } else if (line.front() == '*' && line.find(kFamily2Mark) != std::string_view::npos) {
        out.masterMainType = UNITTYPE_QVRC;
    } else {
        result.messages.push_back(kErrStartCharacter);
        return false;
    }
    return true;
}

// One attribute record line; family 1 carries "#FFFF" in front of the record on the same line.
bool readAttributeRecord(
    std::optional<std::string_view> line, bool family1, std::vector<uint8_t>& block, MesReadResult& result)
{
    if (!line)
        return false;
    std::string_view record = *line;
    if (family1) {
        // Family 1 needs the mark on the record's own line; the mark's length is then cut from the
        // front so that the record's ';' comes first.
        if (record.find(kAttributesMark) == std::string_view::npos || record.size() < kAttributesMark.size())
            return false;
        record.remove_prefix(kAttributesMark.size());
    }
    const RecordParse parse = appendDataRecord(record, block);
    // A line that is not a record fails the block. A record with a bad pair still counts: it keeps
    // the bytes read before that pair and queues the hex-pair error.
    if (parse == RecordParse::NotARecord)
        return false;
    if (parse == RecordParse::BadHexPair)
        result.messages.push_back(kErrHexPair);
    return true;
}

bool readSystemAttributes(LineSource& lines, MesContent& out, MesReadResult& result)
{
    const bool family1 = isFamily1(out.masterMainType);
    // Family 2 puts the mark on its own line before the two records, whereas family 1 repeats it
    // in front of each record.
    if (!family1) {
        const auto mark = lines.next();
        if (!mark || trimmed(*mark) != kAttributesMark)
            return false;
    }
    std::vector<uint8_t> block;
    // Both records must be present. The first, at address 0, empties the block before appending,
    // and the second appends after it.
    if (!readAttributeRecord(lines.next(), family1, block, result)
        || !readAttributeRecord(lines.next(), family1, block, result))
        return false;
    // Records that carry fewer than 64 bytes leave the rest zero.
    block.resize(sysattr::kBlockSize, 0);
    // Translated before Deserialize, so the attributes object only ever sees the program's
    // numbering.
    block[sysattr::kCiChecksum] = checksumKindFromFile(block[sysattr::kCiChecksum]);
    out.systemAttributes.Reset();
    out.systemAttributes.Deserialize(std::span<const uint8_t>(block));
    return true;
}

// The messages: "#NNNN" headers, their data records, the end line. Every line that is skipped or
// damaged is named in the result.
class MessageCollector {
public:
    MessageCollector(MesContent& out, MesReadResult& result)
        : m_out(out)
        , m_result(result)
    {
    }

    // A new header first flushes the message gathered so far. The four characters after '#' are
    // its number in hex. When they do not read, the number is cleared, so the records that follow
    // are dropped until the next good header.
    void header(std::string_view line, size_t number)
    {
        flush();
        uint32_t value = 0;
        m_line = number;
        m_badHeader = !parseHex(line.substr(1), value);
        if (!m_badHeader) {
            m_number = value;
        } else {
            m_result.messages.push_back(kErrHexPair);
            damaged(number, std::nullopt,
                "the message header \"" + std::string(line) + "\" is not a number; its records are skipped");
            m_number.reset();
        }
    }

    void record(std::string_view line, size_t number)
    {
        // There is no current number either because no header has been seen yet or because the
        // last header was bad.
        if (!m_number) {
            if (!m_badHeader) // the header's own line already says its records are skipped
                damaged(number, std::nullopt, "a record outside any message is skipped");
            return;
        }
        // A record at address 0 restarts the buffer, so a message whose records repeat address 0
        // keeps only the last run.
        if (appendDataRecord(line, m_buffer) == RecordParse::BadHexPair) {
            m_result.messages.push_back(kErrHexPair);
            damaged(
                number, m_number, "a hex pair cannot be read; the message keeps only the bytes before it");
        }
        // Set even after a bad pair, so the partly read image is still kept at the next flush.
        m_pending = true;
    }

    void flush()
    {
        // A header with no records leaves m_pending false and produces no message.
        if (m_pending && m_number) {
            CMessage message;
            if (message.SetNumber(*m_number)) {
                // The image's first byte counts the whole image: fewer bytes mean a cut message.
                if (!m_buffer.empty() && m_buffer[0] > m_buffer.size())
                    damaged(m_line, m_number,
                        "the message's image holds " + std::to_string(m_buffer.size()) + " of its "
                            + std::to_string(m_buffer[0]) + " bytes");
                // A cut image is still decoded and added; only the damage entry marks it. For
                // example, a first byte of 48 with 40 bytes gathered gives "holds 40 of its 48
                // bytes".
                decodeMessageImage(m_buffer, message, m_out.masterMainType);
                m_out.messages.Add(message);
            } else {
                // SetNumber rejected the number, so its own error text is shown next to the damage
                // entry.
                m_result.messages.push_back(message.GetLastError());
                damaged(m_line, m_number, "the message number is out of range; the message is skipped");
            }
        }
        // Reset whether or not a message was added, so the next header starts from an empty image.
        m_pending = false;
        m_buffer.clear();
    }

private:
    void damaged(size_t line, std::optional<uint32_t> message, const std::string& what)
    {
        m_result.damaged.push_back(atLine(line, message) + what);
    }

    MesContent& m_out;
    MesReadResult& m_result;
    std::optional<uint32_t> m_number;
    size_t m_line = 0; // of the current message's header
    // True after a bad header, so its records are skipped without a damage entry for each one.
    bool m_badHeader = false;
    std::vector<uint8_t> m_buffer;
    // True once any record has been seen for the current number.
    bool m_pending = false;
};

void readMessages(LineSource& lines, MesContent& out, MesReadResult& result)
{
    MessageCollector collector(out, result);
    while (const auto raw = lines.next()) {
        // Lines are trimmed before classification, so blanks at either end do not change a line's
        // class.
        const std::string_view line = trimmed(*raw);
        switch (classifyLine(line)) {
        case LineClass::MessageHeader:
            collector.header(line, lines.number());
            break;
        case LineClass::DataRecord:
            collector.record(line, lines.number());
            break;
        // The end line's record total is not checked; reading stops here, and anything after this
        // line is ignored.
        case LineClass::EndLine:
            collector.flush();
            return;
        case LineClass::Other:
            // Blank lines are passed over silently.
            if (!line.empty())
                result.damaged.push_back(atLine(lines.number()) + "the line is not a record and is skipped");
            break;
        }
    }
    // A message still buffered is kept, but a file without its end line may have lost more.
    collector.flush();
    // Names the line after the last one, because that is where the end line was expected.
    result.damaged.push_back(
        atLine(lines.number() + 1) + "the file ends without its end line; it may be cut short");
}

// The message count the summary line announces (":" size, count, highest), when it reads.
std::optional<uint32_t> announcedCount(std::string_view summary, bool family1)
{
    summary = trimmed(summary);
    const size_t sizeDigits = family1 ? 4 : 8;
    uint32_t count = 0;
    // Example for family 1: ":0123000A0005" has the count "000A" at characters 5-8, which gives
    // 10. A line that is too short, does not start with ':' or has a non-hex count gives nullopt.
    if (summary.size() < 1 + sizeDigits + 4 || summary.front() != ':'
        || !parseHex(summary.substr(1 + sizeDigits, 4), count))
        return std::nullopt;
    return count;
}

void writeLine(std::string& out, std::string_view line)
{
    out += line;
    out += kLineEnd;
}

// Cuts an image into records of at most 32 bytes; returns how many it wrote.
uint32_t writeImageRecords(std::string& out, std::span<const uint8_t> image)
{
    uint32_t records = 0;
    // Offsets count from the start of the image, so the first record is at address 0 and the
    // reader begins a fresh buffer there. For example, a 70-byte image becomes records of 32, 32
    // and 6 bytes at 0, 32 and 64, and the function returns 3.
    for (size_t offset = 0; offset < image.size(); offset += kRecordDataBytes) {
        const size_t size = std::min(kRecordDataBytes, image.size() - offset);
        writeLine(out, formatDataRecord(static_cast<uint16_t>(offset), image.subspan(offset, size)));
        ++records;
    }
    return records;
}

} // namespace

MesReadResult readMesFile(std::string_view text, MesContent& out)
{
    MesReadResult result;
    LineSource lines(text);
    // A bad start line returns with ok still false and nothing else read.
    if (!readStartLine(lines, out, result))
        return result;
    // The summary's figures are derived; its count only tells whether messages went missing.
    const auto summary = lines.next();
    // Kept so that a count mismatch found later can name the summary's line.
    const size_t summaryLine = lines.number();
    if (!readSystemAttributes(lines, out, result)) {
        result.messages.push_back(kErrSystemAttributes);
        return result;
    }
    // Never fails: every problem in the messages becomes a damage entry.
    readMessages(lines, out, result);
    const auto announced = summary ? announcedCount(*summary, isFamily1(out.masterMainType)) : std::nullopt;
    // Only a shortfall is reported; reading more messages than announced is accepted.
    if (announced && *announced > out.messages.GetCount())
        result.damaged.push_back(atLine(summaryLine) + "the file announces " + std::to_string(*announced)
            + " messages, " + std::to_string(out.messages.GetCount()) + " were read");
    result.ok = true;
    return result;
}

std::string writeMesFile(const CProjectHeader& header, const CNetwork& network,
    const CSystemAttributes& systemAttributes, const CMessageList& messages)
{
    // One builder is reused for the size total and for each message image.
    MessageImageBuilder builder(header, network);
    const bool family1 = isFamily1(header.GetMasterMainType());
    std::string out;

    // Family 1's start line is the pad characters followed by its mark, while family 2's is the
    // bare mark; both match what readStartLine accepts.
    writeLine(out,
        family1 ? std::string(kFamily1Padding, kFamily1PadChar) + std::string(kFamily1Mark)
                : std::string(kFamily2Mark));

    // The size figure counts the memory of all messages; it is cast to 32 bits and then written as
    // 4 or 8 hex digits depending on the family.
    const uint64_t size
        = panelmemory::projectBytes(messages.GetCount(), builder.messageMemoryTotal(messages));
    // An empty list writes 0 as the highest number.
    const int32_t highest = messages.IsEmpty() ? 0 : messages.GetHighestNumber();
    writeLine(out,
        ":" + hexDigits(static_cast<uint32_t>(size), family1 ? 4 : 8)
            + hexDigits(static_cast<uint32_t>(messages.GetCount()), 4)
            + hexDigits(static_cast<uint32_t>(highest), 4));

    const SystemAttributesBlock block = systemAttributes.Serialize();
    const std::span<const uint8_t> bytes(block);
    // Split at address 32 into the two records readSystemAttributes expects, the first at address
    // 0 and the second at 32.
    const std::string first = formatDataRecord(0, bytes.first(kSecondAttributesAddress));
    const std::string second
        = formatDataRecord(kSecondAttributesAddress, bytes.subspan(kSecondAttributesAddress));
    if (family1) {
        writeLine(out, std::string(kAttributesMark) + first);
        writeLine(out, std::string(kAttributesMark) + second);
    } else {
        writeLine(out, kAttributesMark);
        writeLine(out, first);
        writeLine(out, second);
    }

    // Only message records are totalled; the start, summary and attribute lines are not counted.
    uint32_t records = 0;
    for (const CMessage& message : messages.Messages()) {
        // Four hex digits give the five-character header line that classifyLine requires.
        writeLine(out, "#" + hexDigits(message.GetNumber(), 4));
        records += writeImageRecords(out, builder.buildInPlace(message));
    }
    // Six digits give the seven-character line that classifyLine takes for the end line.
    writeLine(out, ";" + hexDigits(records, 6));
    return out;
}

} // namespace qvr::q7t31
