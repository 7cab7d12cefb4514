#pragma once
// Whether a file is a complete ELF shared object for this computer, checked before it is handed
// to the dynamic loader: the loader maps a library's segments straight from the file, so a file
// cut short ends the program with SIGBUS inside dlopen instead of an error.
// [any thread]: reads the file only.
#include <filesystem>
#include <string>

namespace qvr {

// "" when the file is a shared object of this computer's architecture whose headers, program
// headers, segments and section headers all lie within it; otherwise what is wrong, in words
// ("it is cut short: ...", "it is not a shared object", "it is built for another processor").
std::string sharedObjectProblem(const std::filesystem::path& path);

} // namespace qvr
