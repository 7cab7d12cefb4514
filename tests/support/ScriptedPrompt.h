#pragma once
// A fake user for headless tests of the core's flows: it records every text the core shows
// and answers questions from a script (default: Yes / OK).
#include "project/UserPrompt.h"

#include <deque>
#include <string>
#include <vector>

namespace qvr::test {

struct PromptEvent {
    std::string kind; // "info", "warn", "error", "yesno", "yesnocancel", "okcancel"
    std::string text;
};

class ScriptedPrompt : public IUserPrompt {
public:
    // Answers for the next questions, in order; when the script runs out, defaultAnswer.
    std::deque<PromptAnswer> answers;
    PromptAnswer defaultAnswer = PromptAnswer::Yes;
    std::vector<PromptEvent> events;

    void Info(const std::string& text) override { events.push_back({"info", text}); }
    void Warn(const std::string& text) override { events.push_back({"warn", text}); }
    void Error(const std::string& text) override { events.push_back({"error", text}); }
    bool AskYesNo(const std::string& text) override { return next("yesno", text) == PromptAnswer::Yes; }
    PromptAnswer AskYesNoCancel(const std::string& text) override { return next("yesnocancel", text); }
    bool AskOkCancel(const std::string& text) override { return next("okcancel", text) == PromptAnswer::Yes; }

    // Texts of one kind, in order ("" = all kinds).
    std::vector<std::string> texts(const std::string& kind = "") const;

private:
    PromptAnswer next(const char* kind, const std::string& text);
};

} // namespace qvr::test
