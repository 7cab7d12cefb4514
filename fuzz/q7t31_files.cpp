// Feeds arbitrary bytes to the legacy .MES and .TOD readers: neither may crash, hang or read
// outside its input, whatever a file from another system holds.
#include "interchange/Q7t31MesFile.h"
#include "interchange/Q7t31TodFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvr::q7t31::MesContent mes;
    qvr::q7t31::readMesFile(std::string_view(reinterpret_cast<const char*>(data), size), mes);
    CTodMessageList tod;
    qvr::q7t31::readTodFile(std::span<const uint8_t>(data, size), tod);
    return 0;
}
