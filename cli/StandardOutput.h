#pragma once
// qvrctl's standard output as one sink, so that a document cut short by a full disk, a closed
// pipe or /dev/full ends the run with exit 1 and the cause instead of a silent success.
// [UI thread]: the one command of a run.
#include "interchange/OutputSink.h"

#include <string>

namespace qvr::cli {

// The sink over stdout that every printed document goes through.
FileOutput& standardOutput();
// Called once at the end of a run: flushes stdout and gives the cause of the first write that
// failed during the run (through the sink or any other print to stdout), or an empty text.
std::string standardOutputFailure();
// Lets write errors reach the program as errors (EPIPE, EFBIG) instead of signals that end it
// without a word.
void reportOutputErrorsAsErrors();

} // namespace qvr::cli
