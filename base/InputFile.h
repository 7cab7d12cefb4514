#pragma once
// Reading a whole input file the user named, with the reason in plain words when it cannot be
// read: "no such file", "is a folder", "permission denied", "is not a regular file", "is larger
// than ... bytes". Only regular files are read, and never more than the caller's limit, so that a
// folder, a device or a huge file cannot make the program read or allocate without bound.
// [any thread]
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qvr {

// The file's bytes, or nullopt with `problem` set to the reason (without the path).
std::optional<std::string> readInputFile(
    const std::filesystem::path& path, std::size_t maxBytes, std::string& problem);

// Why a file could not be created or replaced at `path` ("no such folder", "permission denied",
// "is a folder", ...), or "" when nothing speaks against it.
std::string outputFileProblem(const std::filesystem::path& path);

// "<path>: <problem>", the line that follows the system's own message.
std::string fileProblemLine(const std::filesystem::path& path, const std::string& problem);

} // namespace qvr
