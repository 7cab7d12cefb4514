#pragma once
// How the link tells the operator something or asks: the library never shows a window.
// The program adapts its own prompt to this; without one, notices are dropped and questions
// are answered Cancel.
// [UI thread]: called on the thread that runs the tape transfer or the driver upload.
#include "linkcomm/LinkcommApi.h"
#include <string>

namespace qvr {

class LINKCOMM_API ILinkPrompt {
public:
    virtual ~ILinkPrompt() = default;
    // A message the link would show in a box ("Unable to write to Ethernet Socket", ...).
    virtual void linkNotice(const std::string& text) = 0;
    // A question with OK and Cancel; true for OK. Blocks until the operator answers.
    virtual bool linkAskOkCancel(const std::string& text) = 0;
};

} // namespace qvr
