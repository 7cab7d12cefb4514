#pragma once
// How qvrctl shows a list of differences (diff and compare): a line per difference on stdout,
// or the JSON document {"same": bool, "differences": [{"area", "number", "subject", "what",
// "before", "after"}]} ("number" only for a message). Texts are the projects' Latin-1 bytes.
// [UI thread]
#include "document/ProjectDiff.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace qvr::cli {

nlohmann::ordered_json diffJson(const std::vector<DiffItem>& items);
void printDiffLines(const std::vector<DiffItem>& items);

} // namespace qvr::cli
