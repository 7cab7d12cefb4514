#pragma once
// Runs one of the built programs (qvrctl, qvrpanel-sim) as a script would: stdin from
// /dev/null (no terminal to answer questions), stdout and stderr captured.
#include <string>
#include <vector>

namespace qvr::test {

struct ProgramResult {
    int exitCode = -1; // -1 when the program could not be started or was killed
    std::string out;
    std::string err;
};

// `program` is a name in the build's bin/ folder ("qvrctl") or a path.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace qvr::test
