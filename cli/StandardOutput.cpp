/*
 * Keeps one lazily built sink over stdout, flushes it at the end to report the first failed write,
 * and ignores SIGPIPE and SIGXFSZ.
 */
#include "cli/StandardOutput.h"

#include <csignal>

namespace qvr::cli {

FileOutput& standardOutput()
{
    static FileOutput output(stdout);
    return output;
}

std::string standardOutputFailure()
{
    FileOutput& output = standardOutput();
    output.flush();
    return output.failureText();
}

void reportOutputErrorsAsErrors()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qvr::cli
