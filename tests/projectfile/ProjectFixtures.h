#pragma once
// Projects and file images shared by the project-file tests.
#include "document/ProjectFileContents.h"
#include "document/ProjectFileWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr::test {

inline const SaveTime kFixedSaveTime {2024, 5, 6, 7, 8, 9};

// A project that exercises every section: a QVRF master with an address, a description,
// changed system attributes, three groups with named units (group 0 included), changed default
// options, two time-of-day entries with a default message, and plain, scrolling, chained,
// printed and slave-addressed messages.
ProjectFileContents richProject();

// The file image of a project, saved at kFixedSaveTime.
std::vector<uint8_t> encodeProject(const ProjectFileContents& project);

// Where each of the eight sections starts in a file image, and where the file ends.
struct SectionOffsets {
    size_t start[8];
    size_t end;
};
SectionOffsets sectionOffsets(const std::vector<uint8_t>& file);

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace qvr::test
