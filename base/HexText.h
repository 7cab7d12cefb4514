#pragma once
// Bytes as hexadecimal text and back, as the project JSON carries stored texts, images and the
// system attributes block.
// [any thread]: pure functions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// Value of one hexadecimal digit in either case; -1 for any other character.
int hexDigitValue(char c);
// Upper-case hex of value with exactly `width` digits (the low bits that fit).
std::string hexDigits(uint32_t value, int width);

// Two upper-case digits per byte.
std::string bytesToHex(std::span<const uint8_t> bytes);
std::string bytesToHex(std::string_view bytes);
// Two upper-case digits per byte with a blank between bytes ("0A FF"), as the user reads bytes.
std::string bytesToSpacedHex(std::span<const uint8_t> bytes);
// Digits in upper or lower case, two per byte; nullopt for an odd count or a non-digit.
std::optional<std::vector<uint8_t>> hexToBytes(std::string_view hex);
// The same into `out` (replaced, its capacity kept); false, `out` undefined, on a bad digit.
bool hexToBytes(std::string_view hex, std::string& out);

} // namespace qvr
