// Fuzz target of the project JSON reader: any text must be read or refused without fault, and
// a project that reads must write as a project file.
#include "document/ProjectFileWriter.h"
#include "interchange/ProjectJson.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto contents = std::make_unique<qvr::ProjectFileContents>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (qvr::projectFromJson(text, *contents).ok) {
        qvr::ProjectFileWriter writer;
        std::vector<uint8_t> bytes;
        // The reader refuses whatever the file cannot hold, so the write must succeed.
        if (!writer.encode(contents->view(), bytes))
            __builtin_trap();
        qvr::projectToJson(contents->view());
    }
    return 0;
}
