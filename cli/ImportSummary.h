#pragma once
// How the import commands end: whether the project was saved, how many rows (or messages) were
// imported and rejected, and the report. Exit 1 covers both "nothing saved" and "some rows
// rejected, the rest saved"; the summary tells them apart - as the last line of the text output
// ("saved" or "nothing saved"), or with --json as the one document on stdout:
//   {"saved": bool, "imported": N, "rejected": N, "report": ["Error # 1: ...", ...]}
// (with "ok": false and "errors": [every message shown] when the import failed and nothing was
// saved).
// [UI thread]
#include "cli/CliContext.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qvr::cli {

struct ImportSummary {
    bool saved = false;
    size_t imported = 0;
    size_t rejected = 0;
    std::vector<std::string> report; // UTF-8
};

// Prints the summary (above) and returns `exitCode`.
int finishImportCommand(CliContext& context, const ImportSummary& summary, bool json, int exitCode);

} // namespace qvr::cli
