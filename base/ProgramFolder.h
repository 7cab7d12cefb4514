#pragma once
// Where the running program lies, for what it ships beside itself (plug-ins, modules): found
// from the program's own file, never from the current directory or PATH, so that the build
// tree, an installed package and an unpacked one each find their own files.
// [any thread]
#include <filesystem>

namespace qvr {

// The folder holding the running program's executable (its bin/), symbolic links resolved;
// empty when the system does not say.
std::filesystem::path programFolder();

} // namespace qvr
