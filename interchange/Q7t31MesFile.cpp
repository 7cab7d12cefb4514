#include "interchange/Q7t31MesFile.h"

#include "interchange/Q7t31Record.h"
#include "interchange/Q7t31Texts.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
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
constexpr size_t kFamily1Padding = 20;
constexpr char kFamily1PadChar = '\x7F';
constexpr uint16_t kSecondAttributesAddress = 0x0020;
// Bytes the summary line adds to the images for each message and for the project.
constexpr uint32_t kSizePerMessage = 6;
constexpr uint32_t kSizeOfProject = 70;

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
    std::optional<std::string_view> next()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end;
        std::string_view line = m_text.substr(m_pos, stop - m_pos);
        m_pos = stop + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Program numbering of the checksum kind from the file's: 0 -> 1, 1 -> 2, else 0.
uint8_t checksumKindFromFile(uint8_t fileValue)
{
    const uint8_t v = static_cast<uint8_t>(fileValue + 1);
    return v > 2 ? 0 : v;
}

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
        if (record.find(kAttributesMark) == std::string_view::npos || record.size() < kAttributesMark.size())
            return false;
        record.remove_prefix(kAttributesMark.size());
    }
    const RecordParse parse = appendDataRecord(record, block);
    if (parse == RecordParse::NotARecord)
        return false;
    if (parse == RecordParse::BadHexPair)
        result.messages.push_back(kErrHexPair);
    return true;
}

bool readSystemAttributes(LineSource& lines, MesContent& out, MesReadResult& result)
{
    const bool family1 = isFamily1(out.masterMainType);
    if (!family1) {
        const auto mark = lines.next();
        if (!mark || trimmed(*mark) != kAttributesMark)
            return false;
    }
    std::vector<uint8_t> block;
    if (!readAttributeRecord(lines.next(), family1, block, result)
        || !readAttributeRecord(lines.next(), family1, block, result))
        return false;
    // Records that carry fewer than 64 bytes leave the rest zero.
    block.resize(sysattr::kBlockSize, 0);
    block[sysattr::kCiChecksum] = checksumKindFromFile(block[sysattr::kCiChecksum]);
    out.systemAttributes.Reset();
    out.systemAttributes.Deserialize(std::span<const uint8_t>(block));
    return true;
}

// The messages: "#NNNN" headers, their data records, the end line.
class MessageCollector {
public:
    MessageCollector(MesContent& out, MesReadResult& result)
        : m_out(out)
        , m_result(result)
    {
    }

    void header(std::string_view line)
    {
        flush();
        uint32_t number = 0;
        if (parseHex(line.substr(1), number)) {
            m_number = number;
        } else {
            m_result.messages.push_back(kErrHexPair);
            m_number.reset();
        }
    }
    void record(std::string_view line)
    {
        if (appendDataRecord(line, m_buffer) == RecordParse::BadHexPair)
            m_result.messages.push_back(kErrHexPair);
        m_pending = true;
    }
    void flush()
    {
        if (m_pending && m_number) {
            CMessage message;
            if (message.SetNumber(*m_number)) {
                decodeMessageImage(m_buffer, message, m_out.masterMainType);
                m_out.messages.Add(message);
            } else {
                m_result.messages.push_back(message.GetLastError());
            }
        }
        m_pending = false;
        m_buffer.clear();
    }

private:
    MesContent& m_out;
    MesReadResult& m_result;
    std::optional<uint32_t> m_number;
    std::vector<uint8_t> m_buffer;
    bool m_pending = false;
};

void readMessages(LineSource& lines, MesContent& out, MesReadResult& result)
{
    MessageCollector collector(out, result);
    while (const auto raw = lines.next()) {
        const std::string_view line = trimmed(*raw);
        switch (classifyLine(line)) {
        case LineClass::MessageHeader:
            collector.header(line);
            break;
        case LineClass::DataRecord:
            collector.record(line);
            break;
        case LineClass::EndLine:
            collector.flush();
            return;
        case LineClass::Other:
            break;
        }
    }
    collector.flush();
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
    if (!readStartLine(lines, out, result))
        return result;
    lines.next(); // the summary line: its figures are derived and not needed
    if (!readSystemAttributes(lines, out, result)) {
        result.messages.push_back(kErrSystemAttributes);
        return result;
    }
    readMessages(lines, out, result);
    result.ok = true;
    return result;
}

std::string writeMesFile(const CProjectHeader& header, const CNetwork& network,
    const CSystemAttributes& systemAttributes, const CMessageList& messages)
{
    MessageImageBuilder builder(header, network);
    const bool family1 = isFamily1(header.GetMasterMainType());
    std::string out;

    writeLine(out,
        family1 ? std::string(kFamily1Padding, kFamily1PadChar) + std::string(kFamily1Mark)
                : std::string(kFamily2Mark));

    const uint64_t size
        = builder.messageMemoryTotal(messages) + kSizePerMessage * messages.GetCount() + kSizeOfProject;
    const int32_t highest = messages.IsEmpty() ? 0 : messages.GetHighestNumber();
    writeLine(out,
        ":" + hexDigits(static_cast<uint32_t>(size), family1 ? 4 : 8)
            + hexDigits(static_cast<uint32_t>(messages.GetCount()), 4)
            + hexDigits(static_cast<uint32_t>(highest), 4));

    const SystemAttributesBlock block = systemAttributes.Serialize();
    const std::span<const uint8_t> bytes(block);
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

    uint32_t records = 0;
    for (const CMessage& message : messages.Messages()) {
        writeLine(out, "#" + hexDigits(message.GetNumber(), 4));
        records += writeImageRecords(out, builder.buildInPlace(message));
    }
    writeLine(out, ";" + hexDigits(records, 6));
    return out;
}

} // namespace qvr::q7t31
