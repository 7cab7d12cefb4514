#pragma once
// What an import reads at most, whatever the file holds: an import keeps only what a project can
// hold, so its memory stays bounded by that, not by the size of the file.
#include <cstddef>

namespace qvr::importlimit {

// The longest cell (CSV field, worksheet cell) an import reads. A longer one is cut to one byte
// more than this, so that the row's checks still find it too long: no text of a project (a
// message in its code form, a name, a note) comes near it.
inline constexpr size_t kMaxFieldBytes = 8192;
// A worksheet's shared strings: how many, and their text together.
inline constexpr size_t kMaxSharedStrings = size_t {1} << 20;
inline constexpr size_t kMaxSharedStringBytes = size_t {32} << 20;
// The report keeps this many rejected and this many warned rows in full, and counts the rest.
inline constexpr size_t kMaxReportEntries = 1000;

} // namespace qvr::importlimit
