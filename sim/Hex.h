#pragma once
// Bytes as hexadecimal text for the frame log and the state dump, and back.
// [any thread]
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::sim {

// Upper-case digits, two per byte, no separators.
std::string toHex(std::span<const uint8_t> bytes);
// Two digits per byte, either case; nullopt for an odd count or a non-digit.
std::optional<std::vector<uint8_t>> fromHex(std::string_view text);

} // namespace qvr::sim
