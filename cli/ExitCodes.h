#pragma once
// Exit codes of qvrctl; scripts depend on them.
// [any thread]: constants only.

namespace qvr::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the operation failed; the system's message is on stderr
inline constexpr int kExitUsage = 2; // the command line was wrong

} // namespace qvr::cli
