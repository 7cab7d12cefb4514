#pragma once
// Runs the built qvrctl as a user's script would, with no terminal: stdin from /dev/null,
// stdout and stderr captured.
#include <string>
#include <vector>

namespace qvr::test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CommandResult runQvrctl(const std::vector<std::string>& arguments);

} // namespace qvr::test
