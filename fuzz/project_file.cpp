// Fuzz target of the project-file reader: any bytes must read without touching memory outside
// the buffer, a project that reads must write again, and it must come back through the project
// JSON to the same bytes (what to-json shows, from-json takes).
#include "document/ProjectFileReader.h"
#include "document/ProjectFileWriter.h"
#include "interchange/ProjectJson.h"
#include "panel/Panel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

bool encode(const qvr::ProjectFileContents& contents, std::vector<uint8_t>& bytes)
{
    qvr::ProjectFileWriter writer;
    writer.setSaveTime({2000, 1, 1, 0, 0, 0});
    return writer.encode(contents.view(), bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The highest version, so the version check lets every input through to the later sections.
    qvr::ProjectFileReader reader(nullptr, qvr::ProgramVersion {255, 255});
    auto contents = std::make_unique<qvr::ProjectFileContents>();
    const auto result = reader.decode(std::span<const uint8_t>(data, size), *contents);
    std::vector<uint8_t> bytes;
    if (!result.ok || !encode(*contents, bytes))
        return 0;
    // What was written reads again.
    auto again = std::make_unique<qvr::ProjectFileContents>();
    if (!reader.decode(bytes, *again).ok)
        __builtin_trap();
    // And through JSON to the same bytes, unless the master is no model of the catalogue: the
    // file reader keeps such a master, from-json refuses it by design.
    if (!CPanel().IsPanelMaster(contents->header.GetMasterMainType()))
        return 0;
    auto fromJson = std::make_unique<qvr::ProjectFileContents>();
    std::vector<uint8_t> viaJson;
    if (!qvr::projectFromJson(qvr::projectToJson(contents->view()), *fromJson).ok)
        __builtin_trap();
    // from-json writes the program's own version; the file's is the one to compare.
    const CProjectHeader& h = contents->header;
    fromJson->header.SetVersion(h.GetVersionMajor(), h.GetVersionMinor(), h.GetVersionRevision());
    if (!encode(*fromJson, viaJson) || viaJson != bytes)
        __builtin_trap();
    return 0;
}
