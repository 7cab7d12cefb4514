#pragma once
// The option texts of qvrpanel-sim turned into values. Each returns nullopt for a text that
// is not of its form, so that the program can report a usage error.
// [any thread]
#include "linkcomm/Checksum.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace qvr::sim {

// "3" or "1,4,7": request or reply numbers counted from 1.
std::optional<std::set<uint64_t>> parseNumberList(const std::string& text);
// "CODE:ERR", each decimal or 0x-hexadecimal, 0-255: e.g. "0x0B:6".
std::optional<std::pair<uint8_t, uint8_t>> parseRefusal(const std::string& text);
// "HOST:PORT", port 0-65535.
std::optional<std::pair<std::string, uint16_t>> parseHostPort(const std::string& text);
// "GROUP:UNIT" (group 0-15, unit 0-4095) as the 16-bit panel address.
std::optional<uint16_t> parseGroupUnit(const std::string& text);
// "none", "crc", "xor", "or" or "sum".
std::optional<CHECKSUM_TYPE> parseChecksumName(const std::string& text);

// Why the --state file could not be written later (its folder is missing or not writable, or it
// names a folder), or "" when it can. Checked at start, so that a run whose state would be lost
// is refused before it begins instead of after.
std::string stateFileProblem(const std::string& path);

} // namespace qvr::sim
