#pragma once
// One qvrctl command's panel session: the panel link set up from the global link options
// (and the desktop program's saved settings), the terminal's bar with Ctrl-C as Cancel, and
// the core's panel commands over them.
// [UI thread]
#include "cli/CliContext.h"
#include "cli/LinkOptions.h"
#include "panelops/PanelCommands.h"
#include "panelops/PanelLink.h"

#include <memory>

namespace qvr::cli {

class PanelSession {
public:
    explicit PanelSession(CliContext& context)
        : m_context(context)
        , m_progress(context.progress())
        , m_commands(m_link, context.prompt(), m_progress)
    {
    }

    // False after a usage message when a link option is malformed. `project` (may be null)
    // gives the checksum kind when --checksum is not given.
    bool configure(const CSystemAttributes* project)
    {
        m_store = openDesktopSettings();
        return configurePanelLink(
            linkOptionsFor(m_context), m_link, m_store.get(), project, m_context.prompt());
    }

    PanelLink& link() { return m_link; }
    PanelCommands& commands() { return m_commands; }
    IProgressSink& progress() { return m_progress; }

private:
    CliContext& m_context;
    PanelLink m_link;
    std::unique_ptr<ISettingsStore> m_store;
    InterruptibleProgress m_progress;
    PanelCommands m_commands;
};

} // namespace qvr::cli
