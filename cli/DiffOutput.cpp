/*
 * Turns a list of DiffItem into qvrctl's output, converting every text from Latin-1 to UTF-8 on
 * the way out.
 */
#include "cli/DiffOutput.h"

#include "base/Latin1.h"

#include <cstdio>

namespace qvr::cli {

nlohmann::ordered_json diffJson(const std::vector<DiffItem>& items)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DiffItem& item : items) {
        nlohmann::ordered_json entry = {{"area", diffAreaName(item.area)}};
        // "number" is present only when the item carries a message number.
        if (item.messageNumber)
            entry["number"] = *item.messageNumber;
        entry["subject"] = latin1ToUtf8(item.subject);
        entry["what"] = latin1ToUtf8(item.what);
        entry["before"] = latin1ToUtf8(item.before);
        entry["after"] = latin1ToUtf8(item.after);
        list.push_back(std::move(entry));
    }
    // "same" is true exactly when the list is empty: no items give {"same": true, "differences":
    // []}.
    return {{"same", items.empty()}, {"differences", std::move(list)}};
}

void printDiffLines(const std::vector<DiffItem>& items)
{
    // Each line's wording comes from diffLine.
    for (const DiffItem& item : items)
        std::printf("%s\n", latin1ToUtf8(diffLine(item)).c_str());
}

} // namespace qvr::cli
