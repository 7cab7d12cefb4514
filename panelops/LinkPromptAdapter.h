#pragma once
// The communication library's notices and questions (tape transfers, driver upload) shown
// through the program's user prompt. Without a prompt, notices are dropped and questions are
// answered Cancel.
// [UI thread]
#include "linkcomm/LinkPrompt.h"
#include "project/UserPrompt.h"

namespace qvr {

class LinkPromptAdapter final : public ILinkPrompt {
public:
    void setPrompt(IUserPrompt* prompt) { m_prompt = prompt; }

    void linkNotice(const std::string& text) override
    {
        if (m_prompt != nullptr)
            m_prompt->Error(text);
    }
    bool linkAskOkCancel(const std::string& text) override
    {
        return m_prompt != nullptr && m_prompt->AskOkCancel(text);
    }

private:
    IUserPrompt* m_prompt = nullptr;
};

} // namespace qvr
