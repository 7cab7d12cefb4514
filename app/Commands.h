#pragma once
// Every command of the main frame's menus and toolbars, and the table that describes it: its
// menu text, icon, shortcut and status tip. The frame builds one QAction per command; the
// application connects the ones it handles. A command nobody handles yet stays disabled.
// [UI thread]
#include <QKeySequence>
#include <QString>

#include <span>

enum class Command {
    // File
    Open,
    Save,
    SaveAs,
    SaveQ7t31,
    TransferToMaster,
    PrintMessages,
    PrintNetwork,
    PreviewMessages,
    PreviewNetwork,
    PrintSetup,
    RecentFile,
    Exit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    FindMessageString,
    ProjectSummary,
    // View
    StatusBar,
    FrameMonitor,
    // Panel
    WarmStart,
    PanelInformation,
    SetTimeMaster,
    SetTimeSlave,
    WriteDataSets,
    DisplayMessage,
    ClearMemory,
    CompareWithPanel,
    // Setup
    NetworkDesign,
    MessageDefaults,
    TimeOfDay,
    SystemAttributes,
    PlcAttributes,
    CommunicationSetup,
    // Utilities
    ExportMessagesExcel,
    ExportMessagesCsv,
    ImportMessagesExcel,
    ImportMessagesCsv,
    ImportMessagesProject,
    ExportNetworkExcel,
    ExportNetworkCsv,
    ImportNetworkExcel,
    ImportNetworkCsv,
    // Help
    HelpTopics,
    ContextHelp,
    About,
    OnlineProgrammingHelp,
    // Message editor (its window comes with the message editor)
    AddEditMessage,
    MessagePreview,
    ColourRed,
    ColourGreen,
    ColourYellow,
    Size2,
    Size4,
    Size6,
    Size8,
    Size8Narrow,
    Blink,
    InsertTime,
    InsertDate,
    InsertAscii,
    Dataset1,
    Dataset2,
    Dataset3,
    Dataset4,
    NavigationSpare,
    Count
};

struct CommandSpec {
    Command id;
    const char* text; // menu text with its & mnemonic
    const char* icon; // resource name under :/icons/, or nullptr for a text button
    QKeySequence::StandardKey standardKey;
    const char* shortcut; // extra shortcut, or nullptr
    const char* tip; // status-bar tip
};

// One entry per command, indexed by the enum.
std::span<const CommandSpec> commandTable();
const CommandSpec& commandSpec(Command id);
