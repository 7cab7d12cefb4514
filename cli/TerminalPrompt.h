#pragma once
// The command line's answer to the core's questions and messages: messages go to stderr (and
// are kept for the JSON error list); questions are answered Yes/OK with --yes, asked on the
// terminal when stdin and stderr are terminals, and otherwise answered No/Cancel (the command
// then fails).
// [UI thread]: the thread that runs the command.
#include "project/UserPrompt.h"

#include <string>
#include <vector>

namespace qvr::cli {

class TerminalPrompt final : public IUserPrompt {
public:
    // `assumeYes` and `quiet` are read when they matter, so option parsing may set them later.
    // Quiet: only errors (and questions) are printed; every message is still kept.
    TerminalPrompt(const bool& assumeYes, const bool& quiet);

    void Info(const std::string& text) override;
    void Warn(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    PromptAnswer AskYesNoCancel(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;

    // Every message shown (not the questions), in order.
    const std::vector<std::string>& messages() const { return m_messages; }
    // Prints a message of the command line's own (not one of the system's texts).
    void note(const std::string& text);

private:
    enum class Choice { Yes, No, Cancel };
    Choice ask(const std::string& text, bool withCancel, const char* yes, const char* no);
    void show(const std::string& text, bool isError = false);

    const bool& m_assumeYes;
    const bool& m_quiet;
    std::vector<std::string> m_messages;
};

} // namespace qvr::cli
