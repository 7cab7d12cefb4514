/*
 * Runs the Panel menu's commands. Most of them first ask for confirmation through a throwaway
 * PanelCommands with a null progress sink. The request then runs in a new Communication Progress
 * window, and the value it read is copied out through a by-reference lambda capture. Only when
 * that window reports success does the follow-up window open, through showWindow, which lets a
 * hook take the place of exec().
 */
#include "app/PanelMenu.h"

#include "app/CommunicationProgressDialog.h"
#include "app/DatasetsDialog.h"
#include "app/DisplayMessageDialog.h"
#include "app/StatusIdDialog.h"
#include "app/TimeDateDialog.h"

using namespace qvr;

PanelMenu::PanelMenu(const CQVRProApp& app, PanelLink& link, IUserPrompt& prompt, QWidget* parent)
    : m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_parent(parent)
{
}

bool PanelMenu::runInProgress(const std::function<bool(PanelCommands&)>& command)
{
    // A new progress window is made for each command and gets the current start delay.
    CommunicationProgressDialog progress(m_link, m_prompt, m_parent);
    progress.setStartDelay(m_startDelay);
    return progress.run(command);
}

void PanelMenu::showWindow(QDialog& window)
{
    if (m_windowHook)
        m_windowHook(window);
    else
        window.exec();
}

bool PanelMenu::confirmDisplayMode()
{
    // Asking the question needs no bar, so the commands get m_noProgress.
    return PanelCommands(m_link, m_prompt, m_noProgress).confirmDisplayMode();
}

void PanelMenu::warmStart()
{
    if (confirmDisplayMode())
        runInProgress([](PanelCommands& commands) { return commands.warmStart().ok(); });
}

void PanelMenu::statusId()
{
    if (!confirmDisplayMode())
        return;
    StatusId id;
    // id is assigned even when the read fails, but the Status ID window opens only when the run
    // returns true.
    if (!runInProgress([&](PanelCommands& commands) {
            const auto result = commands.readStatusId();
            id = result.value;
            return result.ok();
        }))
        return;
    StatusIdDialog window(id, m_parent);
    showWindow(window);
}

void PanelMenu::setTimeOnMaster()
{
    if (!confirmDisplayMode())
        return;
    PanelClockReading clock;
    if (!runInProgress([&](PanelCommands& commands) {
            const auto result = commands.readClock();
            clock = result.value;
            return result.ok();
        }))
        return;
    TimeDateDialog window(m_link, m_prompt, true, clock, m_parent);
    showWindow(window);
}

void PanelMenu::setTimeOnSlave()
{
    // Setting the slave's time neither asks for confirmation nor reads a clock; the window gets
    // std::nullopt and false where the master gets its reading.
    TimeDateDialog window(m_link, m_prompt, false, std::nullopt, m_parent);
    showWindow(window);
}

void PanelMenu::writeDatasets()
{
    if (!confirmDisplayMode())
        return;
    // The braces value-initialise the datasets, so they hold defined values if the read fails
    // before assigning them.
    Datasets values {};
    if (!runInProgress([&](PanelCommands& commands) {
            const auto result = commands.readDatasets();
            values = result.value;
            return result.ok();
        }))
        return;
    DatasetsDialog window(m_link, m_prompt, values, m_parent);
    showWindow(window);
}

void PanelMenu::displayMessage()
{
    DisplayMessageDialog window(m_app, m_link, m_prompt, m_parent);
    showWindow(window);
}

void PanelMenu::clearMemory()
{
    // Clear Memory has its own confirmation in place of confirmDisplayMode, and the clear runs
    // only when that confirmation is accepted.
    PanelCommands questions(m_link, m_prompt, m_noProgress);
    if (questions.confirmClearMemory())
        runInProgress([](PanelCommands& commands) { return commands.clearMemory().ok(); });
}
