// Fuzz target of the project-file reader: any bytes must read without touching memory outside
// the buffer, and a project that reads must write again.
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The highest version, so the version check lets every input through to the later sections.
    qvr::ProjectFileReader reader(nullptr, qvr::ProgramVersion {255, 255});
    auto contents = std::make_unique<qvr::ProjectFileContents>();
    const auto result = reader.decode(std::span<const uint8_t>(data, size), *contents);
    if (result.ok) {
        qvr::ProjectFileWriter writer;
        writer.setSaveTime({2000, 1, 1, 0, 0, 0});
        std::vector<uint8_t> bytes;
        if (writer.encode(contents->view(), bytes)) {
            // What was written reads again.
            auto again = std::make_unique<qvr::ProjectFileContents>();
            if (!reader.decode(bytes, *again).ok)
                __builtin_trap();
        }
    }
    return 0;
}
