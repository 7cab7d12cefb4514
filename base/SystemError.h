#pragma once
// The system's text for an errno value. strerror() may hand back a buffer shared by the whole
// process; several links and backups run on threads of their own, so each call gets its own text.
// [any thread]
#include <string>

namespace qvr {

std::string systemErrorText(int error);

} // namespace qvr
