/*
 * Sends the core's messages to stderr through TerminalOutput and keeps each one in m_messages,
 * even in quiet mode. Questions go through ask: --yes answers yes at once, without a terminal the
 * default No or Cancel is taken with an explanation printed as errors, and otherwise lines are
 * read from stdin until one starts with an answer's first letter.
 */
#include "cli/TerminalPrompt.h"

#include "cli/TerminalOutput.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>

namespace qvr::cli {

namespace {

bool interactive()
{
    // The question is written to stderr and the answer read from stdin, so both must be terminals.
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

} // namespace

TerminalPrompt::TerminalPrompt(const bool& assumeYes, const bool& quiet)
    : m_assumeYes(assumeYes)
    , m_quiet(quiet)
{
}

void TerminalPrompt::show(const std::string& text, bool isError)
{
    // Kept before the quiet check, so the kept list holds messages that were not printed.
    m_messages.push_back(text);
    if (m_quiet && !isError)
        return;
    TerminalOutput::stderrOutput().line(text);
}

void TerminalPrompt::note(const std::string& text)
{
    show(text);
}

void TerminalPrompt::Info(const std::string& text)
{
    show(text);
}

void TerminalPrompt::Warn(const std::string& text)
{
    show(text);
}

void TerminalPrompt::Error(const std::string& text)
{
    show(text, true);
}

TerminalPrompt::Choice TerminalPrompt::ask(
    const std::string& text, bool withCancel, const char* yes, const char* no)
{
    if (m_assumeYes)
        return Choice::Yes;
    if (!interactive()) {
        // Printed as errors so the question and the default taken still appear under --quiet.
        show(text, true);
        show(std::string("(no terminal to answer: taken as ") + (withCancel ? "Cancel" : no)
                + "; --yes answers " + yes + ")",
            true);
        return withCancel ? Choice::Cancel : Choice::No;
    }
    // The answer is typed on the line the bar would take.
    TerminalOutput::stderrOutput().clearBar();
    for (;;) {
        std::fprintf(stderr, "%s\n[%s/%s%s] ", text.c_str(), yes, no, withCancel ? "/Cancel" : "");
        std::fflush(stderr);
        std::string line;
        // End of input (closed or empty stdin) takes the same default as having no terminal.
        if (!std::getline(std::cin, line))
            return withCancel ? Choice::Cancel : Choice::No;
        // Only the first character counts, ignoring case: "y", "YES" and "yep" all answer Yes; an
        // empty line asks again.
        const char c
            = line.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (c == std::tolower(static_cast<unsigned char>(yes[0])))
            return Choice::Yes;
        if (c == std::tolower(static_cast<unsigned char>(no[0])))
            return Choice::No;
        if (withCancel && c == 'c')
            return Choice::Cancel;
    }
}

bool TerminalPrompt::AskYesNo(const std::string& text)
{
    return ask(text, false, "Yes", "No") == Choice::Yes;
}

PromptAnswer TerminalPrompt::AskYesNoCancel(const std::string& text)
{
    switch (ask(text, true, "Yes", "No")) {
    case Choice::Yes:
        return PromptAnswer::Yes;
    case Choice::No:
        return PromptAnswer::No;
    case Choice::Cancel:
        break;
    }
    return PromptAnswer::Cancel;
}

bool TerminalPrompt::AskOkCancel(const std::string& text)
{
    // "Cancel" is passed as the no answer, so typing c gives No and the result is false;
    // withCancel stays false.
    return ask(text, false, "OK", "Cancel") == Choice::Yes;
}

} // namespace qvr::cli
