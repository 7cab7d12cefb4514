#pragma once
// Projects and files for the table exchange tests.
#include "document/QVRProApp.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::test {

// A project that uses every column of both tables: named groups and units (commas, quotes, a
// line break and Latin-1 letters in names and notes), and plain, multi-line, scrolling (up and
// left), chained, slave-addressed, printed, logged, framed and functional-command messages.
// Options the master cannot hold are already forced to what it allows.
void fillRichProject(CQVRProApp& app, ENUM_UNITTYPE_MAIN master);

// The message table's column names joined by commas: the first row of a message CSV file.
std::string messageHeader();
// A message row of the defaults, with the given cells changed (column index -> text).
std::string messageLine(const std::vector<std::pair<size_t, std::string>>& cells);

// Every record of a decoded CSV text.
std::vector<std::vector<std::string>> readAll(std::string_view text, char delimiter = ',');

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

} // namespace qvr::test
