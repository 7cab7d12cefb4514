/*
 * Turns the raw bytes of trace events into text. summarizeFrame() reads the fixed header and, for
 * record codes and received refusals, the first data bytes; frameFields(), traceLine() and
 * exchangeLine() all build on that summary, so bytes too short or without the start byte are
 * described only by their count. frameFields() further splits what follows the header into
 * record-type or refusal fields, data and a trailing checksum, each with the byte range it covers.
 */
#include "panelops/FrameTrace.h"

#include "linkcomm/ProtocolCodes.h"

#include <cstdio>
#include <utility>

namespace qvr {

namespace {

// Searched in order by codeName(); two alarm-history codes share one name.
constexpr std::pair<uint8_t, const char*> kCodeNames[] = {
    {frame::kRefusalCode, "Refusal"},
    {code::kDisplayMessage, "Display message"},
    {code::kRawFrame02, "Message to slave (raw)"},
    {code::kStoreMessage, "Store message"},
    {code::kWarmBoot, "Warm boot"},
    {code::kWriteRecord, "Write record"},
    {code::kReadRecord, "Read record"},
    {code::kClearMemory, "Clear memory"},
    {code::kReadClock, "Read clock"},
    {code::kSetClock, "Set clock"},
    {code::kWriteDatasets, "Write datasets"},
    {code::kSendToSlave, "Send to slave"},
    {code::kStatusId, "Status ID"},
    {code::kAlarmHistory20, "Alarm history"},
    {code::kReadTimeOfDay, "Read time of day"},
    {code::kWriteTimeOfDay, "Write time of day"},
    {code::kReadDatasets, "Read datasets"},
    {code::kScreenId, "Screen ID"},
    {code::kUploadDriver, "Upload driver"},
    {code::kAlarmHistory4, "Alarm history"},
    {code::kLineGraph, "Line graph"},
    {code::kUploadPlcDriver, "Upload PLC driver"},
    {code::kFifoTable, "FIFO table"},
};

// The fixed fields of a frame: start byte, LEN, two address bytes and the code.
constexpr std::size_t kHeaderBytes = frame::kOffsetData;

bool isFrame(std::span<const uint8_t> bytes)
{
    // Anything shorter than the header or not opening with the start byte is noise, which keeps
    // every later header read in range.
    return bytes.size() >= kHeaderBytes && bytes[frame::kOffsetStart] == frame::kStartByte;
}

uint16_t addressOf(std::span<const uint8_t> bytes)
{
    return static_cast<uint16_t>(bytes[frame::kOffsetAddressHigh] << 8 | bytes[frame::kOffsetAddressLow]);
}

bool carriesRecordType(uint8_t code)
{
    return code == code::kWriteRecord || code == code::kReadRecord;
}

std::string recordTypeText(uint8_t type)
{
    switch (type) {
    case 0x00:
        return "0x00 (system attributes)";
    case 0x01:
        return "0x01 (message)";
    case 0xFF:
        return "0xFF (end)";
    default:
        return codeText(type);
    }
}

std::string decimal(std::size_t value)
{
    return std::to_string(value);
}

} // namespace

FrameSummary summarizeFrame(std::span<const uint8_t> bytes, TraceDirection direction)
{
    FrameSummary s;
    if (!isFrame(bytes))
        return s;
    s.valid = true;
    s.code = bytes[frame::kOffsetCode];
    s.address = addressOf(bytes);
    // The record type is read only when a data byte follows the header.
    if (carriesRecordType(s.code) && bytes.size() > kHeaderBytes)
        s.recordType = bytes[frame::kOffsetData];
    // Sent frames with the refusal code are never refusals; a received one needs two data bytes,
    // the refused code and the panel error, or it stays a plain valid frame.
    if (s.code == frame::kRefusalCode && direction == TraceDirection::Received && bytes.size() >= 7) {
        s.refusal = true;
        s.refusedCode = bytes[frame::kOffsetData];
        s.panelError = bytes[frame::kOffsetData + 1];
    }
    return s;
}

std::vector<FrameField> frameFields(
    std::span<const uint8_t> bytes, TraceDirection direction, CHECKSUM_TYPE checksum)
{
    if (!isFrame(bytes))
        return {{"Bytes", decimal(bytes.size()) + " bytes outside any frame", 0, bytes.size()}};
    const FrameSummary s = summarizeFrame(bytes, direction);
    std::vector<FrameField> fields;
    fields.push_back({"Start", codeText(bytes[0]), 0, 1});
    // The total is shown as LEN + 1: a LEN of 6 reads "frame of 7 bytes".
    fields.push_back({"LEN", decimal(bytes[1]) + " (frame of " + decimal(bytes[1] + 1u) + " bytes)", 1, 1});
    char address[48];
    std::snprintf(address, sizeof address, "%s (0x%04X)", addressText(s.address).c_str(), s.address);
    fields.push_back({"Address", address, frame::kOffsetAddressHigh, 2});
    const char* name = codeName(s.code);
    fields.push_back(
        {"Code", codeText(s.code) + (*name ? std::string(" ") + name : ""), frame::kOffsetCode, 1});
    // Trailing bytes count as a checksum only when the link's kind has checksum bytes and the
    // frame holds them after the header; otherwise they stay data.
    const std::size_t checksumBytes
        = hasChecksumBytes(checksum) && bytes.size() >= kHeaderBytes + frame::kChecksumBytes
        ? frame::kChecksumBytes
        : 0;
    const std::size_t dataEnd = bytes.size() - checksumBytes;
    std::size_t offset = kHeaderBytes;
    if (s.refusal) {
        fields.push_back({"Refused code", codeText(s.refusedCode), offset, 1});
        fields.push_back({"Panel error", decimal(s.panelError), offset + 1, 1});
        offset += 2;
    } else if (s.recordType && offset < dataEnd) {
        fields.push_back({"Record type", recordTypeText(*s.recordType), offset, 1});
        ++offset;
    }
    // A data field appears only when bytes remain between the decoded fields and the checksum.
    if (offset < dataEnd)
        fields.push_back({"Data", decimal(dataEnd - offset) + " bytes", offset, dataEnd - offset});
    if (checksumBytes > 0) {
        // Stored low byte first: trailing bytes 0x15 0xEA read as 0xEA15.
        const unsigned value = bytes[dataEnd] | bytes[dataEnd + 1] << 8;
        char text[24];
        std::snprintf(text, sizeof text, "0x%04X (low byte first)", value);
        fields.push_back({"Checksum", text, dataEnd, checksumBytes});
    }
    return fields;
}

std::string hexBytes(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Three characters a byte at most: two digits and a separating blank, none before the first.
    text.reserve(bytes.size() * 3);
    for (const uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string codeText(unsigned code)
{
    char text[8];
    // Only the low byte is printed, so 0x112 shows as "0x12".
    std::snprintf(text, sizeof text, "0x%02X", code & 0xFFu);
    return text;
}

const char* codeName(uint8_t code)
{
    for (const auto& [value, name] : kCodeNames)
        if (value == code)
            return name;
    return "";
}

std::string addressText(uint16_t address)
{
    // The top four bits are the group and the low twelve the unit: 0x1001 gives "1:1", 0x0001
    // "0:1".
    return std::to_string(address >> 12) + ":" + std::to_string(address & 0x0FFF);
}

std::string attemptFailure(uint32_t statusCode)
{
    switch (statusCode) {
    case status::kTimeOut:
        return "no reply";
    case status::kChecksumError:
        return "reply with a bad checksum";
    case status::kEchoed:
        return "the request came back (echo)";
    case status::kTransmissionError:
        return "transmission error";
    case status::kWrongCode:
        return "reply with another code";
    default:
        // Statuses without wording fall back to their number, e.g. "status 23".
        return "status " + std::to_string(statusCode);
    }
}

std::string traceLine(const TraceEvent& e, std::chrono::steady_clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(e.time - start).count();
    char head[48];
    // Seconds with three decimals and the direction padded to nine columns keep the hex bytes of
    // successive lines aligned.
    std::snprintf(head, sizeof head, "[%8.3f] %-9s", seconds, traceDirectionName(e.direction));
    std::string line = head;
    if (!e.bytes.empty())
        line += " " + hexBytes(e.bytes);
    char tail[96];
    // Retry and GiveUp events are reported by code, status and attempt counts rather than decoded
    // as a frame.
    if (e.direction == TraceDirection::Retry || e.direction == TraceDirection::GiveUp) {
        std::snprintf(tail, sizeof tail, "  code 0x%02X  status %u  attempt %u/%u", e.code, e.status,
            e.attempt, e.attempts);
        return line + tail;
    }
    const FrameSummary s = summarizeFrame(e.bytes, e.direction);
    if (s.valid) {
        line += "  code " + codeText(s.code) + "  address " + addressText(s.address);
        if (s.refusal) {
            std::snprintf(
                tail, sizeof tail, "  (refusal of 0x%02X, panel error %u)", s.refusedCode, s.panelError);
            line += tail;
        }
    }
    return line;
}

std::string retryLine(const TraceEvent& e)
{
    // The attempt starting next is one past the failed one: a failure at attempt 1 of 3 reads "try
    // 2 of 3".
    return attemptFailure(e.status) + ", try " + std::to_string(e.attempt + 1) + " of "
        + std::to_string(e.attempts);
}

std::string exchangeLine(const TraceEvent& e)
{
    const FrameSummary s = summarizeFrame(e.bytes, e.direction);
    const std::string size = " (" + std::to_string(e.bytes.size()) + " bytes)";
    switch (e.direction) {
    case TraceDirection::Sent:
        return s.valid ? "sent " + codeText(s.code) + " to " + addressText(s.address) + size : "sent" + size;
    case TraceDirection::Received:
        if (s.refusal)
            return "received a refusal of " + codeText(s.refusedCode) + " from " + addressText(s.address)
                + ": panel error " + std::to_string(s.panelError);
        return s.valid ? "received " + codeText(s.code) + " from " + addressText(s.address) + size
                       : "received" + size;
    case TraceDirection::Discarded:
        return "discarded " + std::to_string(e.bytes.size()) + " bytes outside any frame";
    case TraceDirection::Retry:
        return retryLine(e);
    case TraceDirection::GiveUp:
        // Unlike a retry, the attempt count is shown as made: "no further try after 3 of 3".
        return attemptFailure(e.status) + ", no further try after " + std::to_string(e.attempt) + " of "
            + std::to_string(e.attempts);
    }
    // Reached only for a direction the switch does not list.
    return {};
}

} // namespace qvr
