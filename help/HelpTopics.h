/*
 * Names the anchors that help pages are opened at, as plain C strings; the const char* overload of
 * attachHelp in HelpWindow.h turns one into the topic string. HelpWindow::showTopic returns false
 * and stays at the manual's start for a name it cannot find, so a constant that differs from its
 * anchor fails quietly.
 */
#pragma once
// The topics the program opens its manual at: each is an anchor (`<a id="...">`) in
// docs/user-manual.md. The driver plug-ins name theirs in their own table (drivers/common).

#include <array>

namespace qvr::help {

inline constexpr const char* kProjectInformation = "help-project-information";
inline constexpr const char* kMainWindow = "help-main-window";
inline constexpr const char* kMessageEditor = "help-message-editor";
inline constexpr const char* kNetworkDesign = "help-network-design";
inline constexpr const char* kTimeOfDay = "help-time-of-day";
inline constexpr const char* kSystemAttributes = "help-system-attributes";
inline constexpr const char* kCommunicationSetup = "help-communication-setup";
inline constexpr const char* kQ7t31Import = "help-q7t31-import";
inline constexpr const char* kTransfer = "help-transfer";
inline constexpr const char* kReadFromPanel = "help-read-from-panel";
inline constexpr const char* kPanelCommands = "help-panel-commands";
inline constexpr const char* kSpreadsheets = "help-spreadsheets";
inline constexpr const char* kOnlineProgramming = "help-online-programming";
inline constexpr const char* kTroubleshooting = "help-troubleshooting";
inline constexpr const char* kMessageList = "help-message-list";
inline constexpr const char* kPreview = "help-preview";
inline constexpr const char* kFrameMonitor = "help-frame-monitor";

// Holds all seventeen constants, with its element type and size deduced from the list; a topic
// added above is in this list only when it is named here too.
inline constexpr std::array kAllTopics {kProjectInformation, kMainWindow, kMessageEditor, kNetworkDesign,
    kTimeOfDay, kSystemAttributes, kCommunicationSetup, kQ7t31Import, kTransfer, kReadFromPanel,
    kPanelCommands, kSpreadsheets, kOnlineProgramming, kTroubleshooting, kMessageList, kPreview,
    kFrameMonitor};

} // namespace qvr::help
