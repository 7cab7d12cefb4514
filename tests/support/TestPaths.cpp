#include "tests/support/TestPaths.h"

#include <unistd.h>

namespace qvr::test {

std::filesystem::path dataDir()
{
    return QVR_TEST_DATA;
}
std::filesystem::path binDir()
{
    return QVR_BIN_DIR;
}

std::filesystem::path scratchDir(const std::string& name)
{
    // One folder per process and name, so tests run in parallel by ctest never share one.
    const auto dir
        = std::filesystem::temp_directory_path() / ("qvr-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace qvr::test
