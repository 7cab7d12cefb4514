#pragma once
// Progress of long work (transfers, imports, saves of big projects). The GUI shows it as a
// progress bar with a status line and a Cancel button; the command line as a bar on a
// terminal; tests record it. Cancel is polled: long work asks cancelRequested() between steps.
// [UI thread]: called on the thread that runs the operation.
#include <string>

namespace qvr {

class IProgressSink {
public:
    virtual ~IProgressSink() = default;

    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    // The status line shown above the bar ("Sending Message ...3 of 10").
    virtual void setText(const std::string& text) = 0;
    // Also the moment to keep a user interface responsive while waiting.
    virtual bool cancelRequested() = 0;
};

// A sink that shows nothing and never cancels.
class NullProgressSink final : public IProgressSink {
public:
    void setRange(int, int) override { }
    void setValue(int) override { }
    void setText(const std::string&) override { }
    bool cancelRequested() override { return false; }
};

} // namespace qvr
