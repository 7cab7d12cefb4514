/*
 * Implements the project object's reset and small helpers. The constructor runs the same reset as
 * a new project, before any hook can be set. SetFolder keeps the trailing slash that GetFilePath
 * relies on when it joins folder and file name, and the sort context gives the message list
 * closures that read this object.
 */
#include "document/QVRProApp.h"

#include "message/MessageText.h"

CQVRProApp::CQVRProApp()
{
    NewProject();
}

void CQVRProApp::NewProject()
{
    m_fileName.clear();
    m_defaultAttributes.Reset();
    m_todMessages.Reset();
    m_messages.RemoveAll();
    // A clean group 0 too: a new project does not inherit the renamed group 0 or its units.
    m_network.Reset();
    m_systemAttributes.Reset();
    // The panel link hook runs after the system attributes are reset, as it takes its line
    // settings from them, and before the header reset.
    if (m_refreshPanelLink)
        m_refreshPanelLink(*this);
    m_header.Reset();
    m_lastError.clear();
    // The views are refreshed last so that they show the project after every record has been
    // reset.
    if (m_refreshViews)
        m_refreshViews();
}

void CQVRProApp::SetFolder(std::string folder)
{
    // "/home/p" becomes "/home/p/"; an empty folder stays empty, so GetFilePath then returns the
    // bare file name.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    m_folder = std::move(folder);
}

std::string CQVRProApp::GetFilePath() const
{
    return m_fileName.empty() ? std::string() : m_folder + m_fileName;
}

CMessage CQVRProApp::MakeNewMessage(uint16_t number) const
{
    CMessage message;
    message.SetNumber(number, true);
    message.SetAttributes(m_defaultAttributes);
    return message;
}

qvr::MessageSortContext CQVRProApp::GetSortContext() const
{
    qvr::MessageSortContext context;
    context.masterMainType = GetMasterMainType();
    context.plainText = [](const CMessage& m) { return qvr::storedTextToPlainForm(m.GetText()); };
    // The closure captures this, which is why the context must not outlive the object.
    context.groupName = [this](const CMessage& m) {
        const CGroup* group = m_network.FindGroup(m.GetAttributes().GetTargetGroup());
        return group != nullptr ? group->GetGroupName() : std::string();
    };
    return context;
}

bool CQVRProApp::SortMessages(int32_t key)
{
    return m_messages.Sort(key, GetSortContext());
}
