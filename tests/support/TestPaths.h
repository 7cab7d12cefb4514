#pragma once
// Where tests find their fixtures and the built programs, and a scratch folder per test.
#include <filesystem>
#include <string>

namespace qvr::test {

std::filesystem::path dataDir(); // tests/data in the source tree
std::filesystem::path binDir(); // the build's bin/ (qvrctl, qvrpanel-sim)
// A fresh empty folder for the running test, removed by the next call with the same name.
std::filesystem::path scratchDir(const std::string& name);

} // namespace qvr::test
