#pragma once
// CQVRProApp: the one open project of the program run - default message options, the message
// database, the import buffer, the time-of-day list, the system attributes, the slave network,
// the header, the project's file name and folder and the last error of reading or writing the
// project file. It is a plain core object: the GUI and the command line each own one and pass
// it by reference; nothing here opens a window.
//
// The panel link (which takes its line settings from the project) and the views live above the
// core; they hook in with SetPanelLinkRefresh and SetViewsRefresh, which the new-project reset
// calls at their places in its order. Without a hook that step does nothing.
// [UI thread]: every record is read and changed on the thread that owns the object.
#include "project/Message.h"
#include "project/MessageAttributes.h"
#include "project/MessageList.h"
#include "project/MessageSortKeys.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"
#include "project/SystemAttributes.h"
#include "project/TodMessageList.h"

#include <cstdint>
#include <functional>
#include <string>

class CQVRProApp {
public:
    // Builds every record and resets it to a new project (no hooks are set yet).
    CQVRProApp();
    virtual ~CQVRProApp() = default;
    CQVRProApp(const CQVRProApp&) = delete;
    CQVRProApp& operator=(const CQVRProApp&) = delete;

    // The new-project reset, in this order: empties the file name; resets the default message
    // options; empties the time-of-day list; empties the message list; resets the network to
    // group 0 "DEFAULT GROUP" alone; resets the system attributes; refreshes the panel link
    // (hook); resets the header; empties the last error; refreshes the views (hook). The
    // folder and the import buffer stay.
    void NewProject();

    // Hooks of the new-project reset; an empty function removes the hook.
    void SetPanelLinkRefresh(std::function<void(CQVRProApp&)> refresh)
    {
        m_refreshPanelLink = std::move(refresh);
    }
    void SetViewsRefresh(std::function<void()> refresh) { m_refreshViews = std::move(refresh); }

    CMessageAttributes& GetDefaultAttributes() { return m_defaultAttributes; }
    const CMessageAttributes& GetDefaultAttributes() const { return m_defaultAttributes; }
    CMessageList& GetMessages() { return m_messages; }
    const CMessageList& GetMessages() const { return m_messages; }
    // Messages waiting to be pasted; not part of the project file.
    CMessageList& GetImportBuffer() { return m_importBuffer; }
    const CMessageList& GetImportBuffer() const { return m_importBuffer; }
    CTodMessageList& GetTodMessages() { return m_todMessages; }
    const CTodMessageList& GetTodMessages() const { return m_todMessages; }
    CSystemAttributes& GetSystemAttributes() { return m_systemAttributes; }
    const CSystemAttributes& GetSystemAttributes() const { return m_systemAttributes; }
    CNetwork& GetNetwork() { return m_network; }
    const CNetwork& GetNetwork() const { return m_network; }
    CProjectHeader& GetHeader() { return m_header; }
    const CProjectHeader& GetHeader() const { return m_header; }

    // The master's main type: the value every model rule asks the catalogue about.
    ENUM_UNITTYPE_MAIN GetMasterMainType() const { return m_header.GetMasterMainType(); }

    // File name without folder ("plant.qvr"); empty for a project never saved.
    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(std::string name) { m_fileName = std::move(name); }
    // Folder of the project file, always ending in "/" unless empty.
    const std::string& GetFolder() const { return m_folder; }
    void SetFolder(std::string folder);
    // Folder + file name; empty while the project has no file name.
    std::string GetFilePath() const;

    // Text of the last failure of reading or writing the project file.
    const std::string& GetLastError() const { return m_lastError; }
    void SetLastError(std::string text) { m_lastError = std::move(text); }

    // A new message with this number (unchecked) and the project's default options.
    CMessage MakeNewMessage(uint16_t number) const;

    // What the message list's sort keys need from the project: the master's main type, the
    // plain form of a text and the name of a message's target group ("" when the group does
    // not exist). The context refers to this object and must not outlive it.
    qvr::MessageSortContext GetSortContext() const;
    // Sorts the message database by a key (same key: the direction flips); false for a bad key.
    bool SortMessages(int32_t key);

private:
    CMessageAttributes m_defaultAttributes;
    CMessageList m_messages;
    CMessageList m_importBuffer;
    CTodMessageList m_todMessages;
    std::function<void(CQVRProApp&)> m_refreshPanelLink;
    CSystemAttributes m_systemAttributes;
    CNetwork m_network;
    CProjectHeader m_header;
    std::string m_fileName;
    std::string m_folder;
    std::string m_lastError;
    std::function<void()> m_refreshViews;
};
