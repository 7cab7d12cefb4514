#pragma once
// The core never opens a window. Where the program tells the user something or asks a
// question, the core calls this interface; the GUI answers with message boxes, the command
// line with stderr and --yes, tests with a scripted fake that records every text.
// [UI thread]: called on the thread that runs the operation.
#include <string>

namespace qvr {

enum class PromptAnswer { Yes, No, Cancel };

class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    virtual void Info(const std::string& text) = 0;
    virtual void Warn(const std::string& text) = 0;
    virtual void Error(const std::string& text) = 0;

    // true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual PromptAnswer AskYesNoCancel(const std::string& text) = 0;
    // true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
};

} // namespace qvr
