#pragma once
// Frames of the panel protocol in words, for whoever watches the link: one line per frame or
// retry as qvrctl --trace prints it and the frame monitor saves it, the shorter per-exchange
// lines of --verbose, and the decoded fields of one frame (start byte, LEN, address, code,
// record type, data, checksum) with the bytes each one covers.
// Pure functions over the bytes of a trace event. [any thread]
#include "linkcomm/Checksum.h"
#include "linkcomm/LinkTrace.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

// What the fixed fields of a frame say; `valid` is false for bytes that are not a frame
// (noise, a tape block, a frame cut short).
struct FrameSummary {
    bool valid = false;
    uint8_t code = 0;
    uint16_t address = 0;
    // Writing and reading records (0x08, 0x09): the record type, the first data byte.
    std::optional<uint8_t> recordType;
    // A refusal by the panel (code 0x00 received): the refused code and the panel's error.
    bool refusal = false;
    uint8_t refusedCode = 0;
    uint8_t panelError = 0;
};
FrameSummary summarizeFrame(std::span<const uint8_t> bytes, TraceDirection direction);

// One decoded field: its name, its value in words and the bytes of the frame it covers.
struct FrameField {
    std::string name;
    std::string value;
    std::size_t offset = 0;
    std::size_t length = 0;
};
// The fields of a frame sent or received with checksum kind `checksum`; bytes that are not a
// frame give one field covering them all.
std::vector<FrameField> frameFields(
    std::span<const uint8_t> bytes, TraceDirection direction, CHECKSUM_TYPE checksum);

// "AA 06 00 01 12 15 EA"
std::string hexBytes(std::span<const uint8_t> bytes);
// "0x12"
std::string codeText(unsigned code);
// What a request code asks for ("Status ID", "Write record"); "" for a code without a name.
const char* codeName(uint8_t code);
// "1:1" (group:unit) of a panel address.
std::string addressText(uint16_t address);
// The failed attempt in a few words: "no reply", "reply with a bad checksum", "status 23".
std::string attemptFailure(uint32_t status);
// "[   0.012] Sent      AA 06 00 01 12 ..  code 0x12  address 0:1" - one line per frame or
// retry, the time counted from `start`.
std::string traceLine(const TraceEvent& event, std::chrono::steady_clock::time_point start);
// "sent 0x12 to 0:1 (7 bytes)", "received 0x12 from 0:1 (22 bytes)", the retry line; "" for
// nothing to say.
std::string exchangeLine(const TraceEvent& event);
// "no reply, try 2 of 3": an attempt failed and the next one starts.
std::string retryLine(const TraceEvent& event);

} // namespace qvr
