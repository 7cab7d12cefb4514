#pragma once
// The whole S-record file checked before the first byte of an upload is sent, so that a damaged
// driver image is never uploaded as good and a refusal leaves the panel untouched: every line a
// record of a known type, its byte count matching its digits, its checksum right, every data
// record at or after the start of the image and small enough for a packet, an end record with
// no data after it, and the image at least as long as the length its first two bytes declare.
// An image whose first data record is not where the variant's image starts is reported as such
// (it has a status of its own, 25).
// [any thread]: pure function over the caller's stream.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace qvr {

struct SRecordProblem {
    std::size_t line = 0; // 1-based; 0 for the file as a whole
    std::string what;
    bool wrongStart = false; // the first data record is not at the variant's start address
};

// The first problem of the file, or nullopt when it can be uploaded as it is.
std::optional<SRecordProblem> checkSRecordFile(std::istream& input, bool plcVariant);

// "line 12: the record's checksum is 0x3C, its bytes give 0x3D" or "the file ...".
std::string describeSRecordProblem(const SRecordProblem& problem);

} // namespace qvr
