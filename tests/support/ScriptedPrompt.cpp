/*
 * Records each question's kind and text before answering it from the front of the scripted
 * answers, falling back to defaultAnswer once they run out; texts filters the record.
 */
#include "tests/support/ScriptedPrompt.h"

namespace qvr::test {

std::vector<std::string> ScriptedPrompt::texts(const std::string& kind) const
{
    std::vector<std::string> out;
    for (const auto& e : events)
        if (kind.empty() || e.kind == kind)
            out.push_back(e.text);
    return out;
}

PromptAnswer ScriptedPrompt::next(const char* kind, const std::string& text)
{
    events.push_back({kind, text});
    if (answers.empty())
        return defaultAnswer;
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace qvr::test
