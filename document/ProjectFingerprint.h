#pragma once
// A fingerprint of everything the project file stores, so that the program can tell whether
// the open project still equals what was last loaded or saved (and not ask to save a project
// nobody changed). Two projects with the same fingerprint write the same file, save time aside.
// [UI thread]
#include "document/QVRProApp.h"

#include <cstdint>
#include <optional>

namespace qvr {

// nullopt when the project cannot be encoded (a part too long for its file): such a project
// always counts as changed.
std::optional<uint64_t> projectFingerprint(const CQVRProApp& app);

} // namespace qvr
