/*
 * Resolves the /proc/self/exe link to the executable's path and returns its folder, or empty on
 * any error.
 */
#include "base/ProgramFolder.h"

#include <system_error>

namespace qvr {

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return {};
    return program.parent_path();
}

} // namespace qvr
