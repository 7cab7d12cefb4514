#pragma once
// For the length of one panel operation: the link holds the operation (its target locked, a
// serial port kept open between requests), the panel link tells the operation's own prompt, and
// its progress bar attachment is cleared; both are restored afterwards. While a request runs
// without an attached bar, a cancel-only sink stands in, so the operation's Cancel still
// aborts the running request but the link's periodic stepping leaves the operation's own bar
// alone.
// [UI thread]
#include "panelops/PanelLink.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

namespace qvr {

// Passes only cancelRequested() on; the bar and status line stay the operation's.
class CancelOnlySink final : public IProgressSink {
public:
    explicit CancelOnlySink(IProgressSink& target)
        : m_target(target)
    {
    }
    void setRange(int, int) override { }
    void setValue(int) override { }
    void setText(const std::string&) override { }
    bool cancelRequested() override { return m_target.cancelRequested(); }

private:
    IProgressSink& m_target;
};

class PanelLinkScope {
public:
    PanelLinkScope(PanelLink& link, IUserPrompt& prompt, IProgressSink& progress)
        : m_link(link)
        , m_operation(link)
        , m_previousPrompt(link.prompt())
        , m_previousProgress(link.attachedProgress())
        , m_cancelOnly(progress)
    {
        m_link.setPrompt(&prompt);
        m_link.attachProgress(&m_cancelOnly);
    }
    ~PanelLinkScope()
    {
        m_link.attachProgress(m_previousProgress);
        m_link.setPrompt(m_previousPrompt);
    }
    PanelLinkScope(const PanelLinkScope&) = delete;
    PanelLinkScope& operator=(const PanelLinkScope&) = delete;

    // Back to the cancel-only stand-in after a step that attached a real bar.
    void attachCancelOnly() { m_link.attachProgress(&m_cancelOnly); }

private:
    PanelLink& m_link;
    PanelOperation m_operation;
    IUserPrompt* m_previousPrompt;
    IProgressSink* m_previousProgress;
    CancelOnlySink m_cancelOnly;
};

} // namespace qvr
