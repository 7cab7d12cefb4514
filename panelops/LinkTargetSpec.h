#pragma once
// A panel's link as one word: "tcp:HOST:PORT" or "serial:DEVICE[,baud=N][,parity=P][,stop=S]",
// with the checksum kind ("none", "crc", "xor") and the address ("GROUP:UNIT") as their own
// words. qvrctl's --link, --checksum and --address and the lines of a targets file read them
// here, and a parsed link is set on a panel link here, so both read and apply them alike.
// [any thread]: pure functions, except applyLinkTarget (on the link's own thread).
#include "linkcomm/Checksum.h"
#include "panelops/PanelLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace qvr {

// A link target as typed.
struct LinkTarget {
    bool tcp = false;
    std::string host; // tcp
    uint16_t port = 0; // tcp
    std::string device; // serial
    std::optional<int32_t> baud; // BAUD_ENUM_QVR index
    std::optional<int32_t> parity; // PARITY_ENUM_QVR index
    std::optional<int32_t> stop; // STOP_ENUM_QVR index
    bool operator==(const LinkTarget&) const = default;
};

// nullopt with `error` set when the text is not of the form above; `what` names the text in
// the error ("--link": "--link tcp:HOST:PORT needs a host and a port 1-65535").
std::optional<LinkTarget> parseLinkTarget(
    const std::string& text, std::string& error, const std::string& what = "--link");
// The text parseLinkTarget reads back to the same target.
std::string linkTargetText(const LinkTarget& target);
std::optional<CHECKSUM_TYPE> parseChecksumKind(const std::string& text);
const char* checksumKindWord(CHECKSUM_TYPE kind); // "none", "crc", "xor"
// "GROUP:UNIT", group 0-15, unit 0-4095.
std::optional<std::pair<uint8_t, uint16_t>> parseGroupUnit(const std::string& text);

// Points the link's Computer Interface (and Tape) port at the target: TCP, or the serial device
// as COM1 with the line values given (the others stay as they are).
void applyLinkTarget(const LinkTarget& target, PanelLink& link);

} // namespace qvr
