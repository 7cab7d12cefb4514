/*
 * Holds one constant row per command, written in enum order, and hands the rows out two ways:
 * commandTable gives the whole table to walk, and commandSpec gives one row by its id through
 * direct indexing. Two compile-time checks keep the table and the enum in step. One compares the
 * table's length with Count; the other compares each row's id with its position. A command added
 * to the enum without its row, or a row out of place, stops the build instead of handing out the
 * wrong row.
 */
#include "app/Commands.h"

namespace {

using K = QKeySequence;

// Rows are positional, so their fields must keep the CommandSpec order. A row may give both a
// standard key and an extra shortcut: Undo answers K::Undo and Alt+Backspace. K::UnknownKey stands
// for no standard key. Menu texts repeat across rows; four read "&Excel Format" and two read
// "&Messages", so only the id tells such rows apart. RecentFile and NavigationSpare carry empty
// tips, and NavigationSpare has an empty menu text too.
constexpr CommandSpec kCommands[] = {
    {Command::Open, "&Open...", "document-open", K::Open, nullptr, "Open a project or create a new one"},
    {Command::Save, "&Save", "document-save", K::Save, nullptr, "Save the project"},
    {Command::SaveAs, "Save &As...", "document-save-as", K::UnknownKey, nullptr,
        "Save the project under a new name"},
    {Command::SaveQ7t31, "Save in Q7T31 &Format", nullptr, K::UnknownKey, nullptr,
        "Write the project as Q7T31 .MES and .TOD files"},
    {Command::TransferToMaster, "&Transfer to QVR Master", "document-send", K::UnknownKey, nullptr,
        "Transfer the project to the master panel"},
    {Command::PrintMessages, "&Messages", "document-print", K::Print, nullptr, "Print the message database"},
    {Command::PrintNetwork, "&Network Design", "network-workgroup", K::UnknownKey, nullptr,
        "Print the network design"},
    {Command::PreviewMessages, "&Messages", nullptr, K::UnknownKey, nullptr, "Preview the message printout"},
    {Command::PreviewNetwork, "&Network Design", nullptr, K::UnknownKey, nullptr,
        "Preview the network printout"},
    {Command::PrintSetup, "P&rint Setup...", nullptr, K::UnknownKey, nullptr,
        "Choose the printer and the page"},
    {Command::RecentFile, "Recent File", nullptr, K::UnknownKey, nullptr, ""},
    {Command::Exit, "E&xit", "application-exit", K::UnknownKey, nullptr, "Save and quit QVRPro"},
    {Command::Undo, "&Undo", "edit-undo", K::Undo, "Alt+Backspace", "Undo the last change"},
    {Command::Redo, "&Redo", "edit-redo", K::Redo, "Ctrl+Y", "Redo the change last undone"},
    {Command::Cut, "Cu&t", "edit-cut", K::Cut, "Shift+Del", "Cut the selection"},
    {Command::Copy, "&Copy", "edit-copy", K::Copy, "Ctrl+Ins", "Copy the selection"},
    {Command::Paste, "&Paste", "edit-paste", K::Paste, "Shift+Ins", "Paste"},
    {Command::FindMessageString, "&Find Message String...", "edit-find", K::UnknownKey, nullptr,
        "Find a message by its text"},
    {Command::ProjectSummary, "Project &Information", "document-properties", K::UnknownKey, nullptr,
        "Master, PLC, messages and memory of the project"},
    {Command::StatusBar, "&Status Bar", nullptr, K::UnknownKey, nullptr, "Show or hide the status bar"},
    {Command::FrameMonitor, "&Frame Monitor", nullptr, K::UnknownKey, nullptr,
        "Every frame sent to and received from the panel"},
    {Command::WarmStart, "&Warm Start", "view-refresh", K::UnknownKey, nullptr,
        "Warm-start the master panel"},
    {Command::PanelInformation, "QVR/Marquee &Information", "dialog-information", K::UnknownKey, nullptr,
        "Read the identity of the master panel"},
    {Command::SetTimeMaster, "Set Time/Date on &Master", "preferences-system-time", K::UnknownKey, nullptr,
        "Set the clock of the master panel"},
    {Command::SetTimeSlave, "Set Time/Date on &Slave", nullptr, K::UnknownKey, nullptr,
        "Set the clock of a slave unit"},
    {Command::WriteDataSets, "Write &Data Sets to Master", "document-edit", K::UnknownKey, nullptr,
        "Write dataset values to the master"},
    {Command::DisplayMessage, "Dis&play Message", "video-display", K::UnknownKey, nullptr,
        "Show a message on the panel"},
    {Command::ClearMemory, "&Clear Memory", "edit-clear-all", K::UnknownKey, nullptr,
        "Clear the memory of the master panel"},
    {Command::CompareWithPanel, "C&ompare with Panel...", nullptr, K::UnknownKey, nullptr,
        "Read the master panel and list what differs from the project"},
    {Command::NetworkDesign, "Slave &Network Design", "network-workgroup", K::UnknownKey, nullptr,
        "Design the network of slave groups and units"},
    {Command::MessageDefaults, "&Message Defaults", "preferences-other", K::UnknownKey, nullptr,
        "Default properties of new messages"},
    {Command::TimeOfDay, "&Time of Day Messages", "alarm", K::UnknownKey, nullptr,
        "Messages shown at times of the year and the day"},
    {Command::SystemAttributes, "&System Attributes", "preferences-system", K::UnknownKey, nullptr,
        "Panel-wide settings of the master"},
    {Command::PlcAttributes, "&PLC Attributes", "application-x-addon", K::UnknownKey, nullptr,
        "Settings of the master's PLC interface"},
    {Command::CommunicationSetup, "&Communication Setup", "network-wired", K::UnknownKey, nullptr,
        "Port, line and address of the master panel"},
    {Command::ExportMessagesExcel, "&Excel Format", "x-office-spreadsheet", K::UnknownKey, nullptr,
        "Export the messages to a workbook"},
    {Command::ExportMessagesCsv, "&Comma Delimited", "text-x-generic", K::UnknownKey, nullptr,
        "Export the messages to a CSV file"},
    {Command::ImportMessagesExcel, "&Excel Format", "x-office-spreadsheet", K::UnknownKey, nullptr,
        "Import messages from a workbook"},
    {Command::ImportMessagesCsv, "&Comma Delimited", "text-x-generic", K::UnknownKey, nullptr,
        "Import messages from a CSV file"},
    {Command::ImportMessagesProject, "From Another &project file", nullptr, K::UnknownKey, nullptr,
        "Import the messages of another project file"},
    {Command::ExportNetworkExcel, "&Excel Format", "x-office-spreadsheet", K::UnknownKey, nullptr,
        "Export the network to a workbook"},
    {Command::ExportNetworkCsv, "&Comma Delimited", "text-x-generic", K::UnknownKey, nullptr,
        "Export the network to a CSV file"},
    {Command::ImportNetworkExcel, "&Excel Format", "x-office-spreadsheet", K::UnknownKey, nullptr,
        "Import the network from a workbook"},
    {Command::ImportNetworkCsv, "&Comma Delimited", "text-x-generic", K::UnknownKey, nullptr,
        "Import the network from a CSV file"},
    {Command::HelpTopics, "&Help Topics", "help-browser", K::HelpContents, nullptr, "The user manual"},
    {Command::ContextHelp, "What's &This?", "help-faq", K::WhatsThis, nullptr, "Help on a control"},
    {Command::About, "&About QVRPro...", "help-about", K::UnknownKey, nullptr, "Program version"},
    {Command::OnlineProgrammingHelp, "How to do &online programming?", nullptr, K::UnknownKey, nullptr,
        "Programming the panel while it runs"},
    {Command::AddEditMessage, "Add/Edit &Message", "accessories-text-editor", K::UnknownKey, nullptr,
        "Add or edit a message"},
    {Command::MessagePreview, "Msg Pre&view", "document-print-preview", K::UnknownKey, nullptr,
        "Preview the message on its display"},
    {Command::ColourRed, "Red", nullptr, K::UnknownKey, nullptr, "Red characters"},
    {Command::ColourGreen, "Green", nullptr, K::UnknownKey, nullptr, "Green characters"},
    {Command::ColourYellow, "Yellow", nullptr, K::UnknownKey, nullptr, "Yellow characters"},
    {Command::Size2, "2\"", nullptr, K::UnknownKey, nullptr, "2-inch characters"},
    {Command::Size4, "4\"", nullptr, K::UnknownKey, nullptr, "4-inch characters"},
    {Command::Size6, "6\"", nullptr, K::UnknownKey, nullptr, "6-inch characters"},
    {Command::Size8, "8\" High", nullptr, K::UnknownKey, nullptr, "8-inch high characters"},
    {Command::Size8Narrow, "8\" Narrow", nullptr, K::UnknownKey, nullptr, "8-inch narrow characters"},
    {Command::Blink, "Blink", nullptr, K::UnknownKey, nullptr, "Blinking characters"},
    {Command::InsertTime, "Time", nullptr, K::UnknownKey, nullptr, "Insert a clock field"},
    {Command::InsertDate, "Date", nullptr, K::UnknownKey, nullptr, "Insert a date field"},
    {Command::InsertAscii, "Ascii", nullptr, K::UnknownKey, nullptr, "Insert a control character"},
    {Command::Dataset1, "DS1", nullptr, K::UnknownKey, nullptr, "Dataset 1"},
    {Command::Dataset2, "DS2", nullptr, K::UnknownKey, nullptr, "Dataset 2"},
    {Command::Dataset3, "DS3", nullptr, K::UnknownKey, nullptr, "Dataset 3"},
    {Command::Dataset4, "DS4", nullptr, K::UnknownKey, nullptr, "Dataset 4"},
    {Command::NavigationSpare, "", "view-more", K::UnknownKey, nullptr, ""},
};

// Count follows the last command, so its value equals the number of commands. A missing or extra
// row fails the build here.
static_assert(std::size(kCommands) == static_cast<size_t>(Command::Count));

// Checks row by row that each id equals its position: the first row must be Open (0), the second
// Save (1), and so on. Being constexpr, it runs inside the static_assert below, at compile time.
constexpr bool tableInEnumOrder()
{
    for (size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<size_t>(kCommands[i].id) != i)
            return false;
    return true;
}
// Length alone is not enough: two swapped rows keep the count right but would send commandSpec to
// the wrong row.
static_assert(tableInEnumOrder(), "the command table follows the enum");

} // namespace

// The span covers the whole static array, which lives for the whole program, so the span stays
// valid; its rows come in enum order.
std::span<const CommandSpec> commandTable()
{
    return kCommands;
}

// Reads the row at the enum's value without any search; the two checks above make that row the
// right one. id must be a real command: Count lies past the last row and has none.
const CommandSpec& commandSpec(Command id)
{
    return kCommands[static_cast<size_t>(id)];
}
