/*
 * Ends an import in one of two ways and returns the caller's exit code either way. Without --json
 * it writes only "saved" or "nothing saved" on stderr, skipped under --quiet. With --json it
 * prints one document, adding "ok": false and the errors only for a failed exit with nothing
 * saved.
 */
#include "cli/ImportSummary.h"

#include "base/Latin1.h"

#include <cstdio>

namespace qvr::cli {

int finishImportCommand(CliContext& context, const ImportSummary& summary, bool json, int exitCode)
{
    if (!json) {
        // On stderr with the command's other messages, as their last line.
        if (!context.options().quiet)
            std::fprintf(stderr, "%s\n", summary.saved ? "saved" : "nothing saved");
        return exitCode;
    }
    nlohmann::ordered_json document {{"saved", summary.saved}, {"imported", summary.imported},
        {"rejected", summary.rejected}, {"report", summary.report}};
    if (exitCode != kExitOk && !summary.saved) {
        nlohmann::ordered_json errors = nlohmann::ordered_json::array();
        for (const std::string& message : context.prompt().messages())
            errors.push_back(latin1ToUtf8(message));
        document["ok"] = false;
        document["errors"] = errors;
    }
    CliContext::printJson(document);
    return exitCode;
}

} // namespace qvr::cli
