#pragma once
// The lines of a Q7T31 message file (.MES): data records in the MOS Technology hex form
// without a record type (";LLAAAA<data>CCCC", checksum = 16-bit sum of count, address and
// data bytes), message headers ("#NNNN") and the end line (";NNNNNN").
// [any thread]: pure functions.
#include "base/HexText.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::q7t31 {

// Most data bytes one record carries when the writer cuts an image into records.
inline constexpr size_t kRecordDataBytes = 32;

enum class LineClass { MessageHeader, EndLine, DataRecord, Other };

// Class of a line after trimming: "#" and length 5 is a message header, ";" and length 7 the end
// line, any other line starting with ";" a data record.
LineClass classifyLine(std::string_view trimmedLine);

std::string_view trimmed(std::string_view line);

// One data record in upper-case hex.
std::string formatDataRecord(uint16_t address, std::span<const uint8_t> data);
// The 16-bit sum of count, address and data bytes.
uint16_t recordChecksum(uint16_t address, std::span<const uint8_t> data);

enum class RecordParse {
    Ok,
    NotARecord, // empty or not starting with ';': nothing appended
    BadHexPair, // a pair could not be read: the bytes before it stay appended
};

// Appends the record's data bytes to buffer; a record at address 0 first empties it. The
// checksum is not examined (files from the earlier software do not always carry a good one).
RecordParse appendDataRecord(std::string_view line, std::vector<uint8_t>& buffer);

// Value of a hex field of a header or end line ("#002A" -> 0x2A); false when not hex.
bool parseHex(std::string_view digits, uint32_t& value);

} // namespace qvr::q7t31
