#include "document/ProjectFingerprint.h"

#include "document/ProjectFileWriter.h"
#include "document/ProjectFlows.h"

namespace qvr {

std::optional<uint64_t> projectFingerprint(const CQVRProApp& app)
{
    ProjectFileWriter writer;
    // The save time is written into the file: a fixed one leaves only the project's own bytes.
    writer.setSaveTime(SaveTime {});
    std::vector<uint8_t> bytes;
    if (!writer.encode(projectView(app), bytes))
        return std::nullopt;
    // FNV-1a: enough to tell an edited project from the saved one, and cheap.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace qvr
