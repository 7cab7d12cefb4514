/*
 * Turns project records into table rows and walks the project to hand every row to a writer.
 * messageRow and unitRow fill one reusable vector in column order. writeTableRows drives them over
 * all messages, or over every unit of each group, reporting progress and checking Cancel as it
 * goes. templateRow builds a sample row from a throwaway message or unit, and the blinking helpers
 * find the messages whose blinking the exported text cannot keep.
 */
#include "interchange/TableExport.h"

#include "base/Latin1.h"
#include "document/QVRProApp.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"
#include "message/MessageText.h"
#include "message/StoredTextScanner.h"
#include "project/Group.h"
#include "project/Message.h"
#include "project/Network.h"
#include "project/Unit.h"

namespace qvr {

namespace {

const std::string kYes = "YES";
const std::string kNo = "NO";

// Returns a reference to one of two constants; assigning it copies the text into the row.
const std::string& yesNo(bool on)
{
    return on ? kYes : kNo;
}

// The target group and unit names of a message shown on slaves; empty when absent.
void targetNames(const CMessageAttributes& attributes, const CNetwork& network, std::string& groupName,
    std::string& unitName)
{
    // Both names are cleared first so that a reused row never keeps the names of an earlier
    // message.
    groupName.clear();
    unitName.clear();
    const CGroup* group = network.FindGroup(attributes.GetTargetGroup());
    if (!group)
        return;
    groupName = latin1ToUtf8(group->GetGroupName());
    // A group found without the target unit still gives its group name, and the unit name stays
    // empty.
    if (const CUnit* unit = group->FindUnit(attributes.GetTargetUnit()))
        unitName = latin1ToUtf8(unit->GetUnitName());
}

} // namespace

void messageRow(const CMessage& message, const CNetwork& network, ENUM_UNITTYPE_MAIN master,
    std::vector<std::string>& row)
{
    // Every cell is assigned below, so a vector reused from an earlier row needs no clearing.
    row.resize(kMessageColumnCount);
    // The master's rules write forced values back: read them from a copy, the project stays as it is.
    CMessageAttributes a = message.GetAttributes();
    a.ApplyMasterRules(master);
    row[kMsgNumber] = std::to_string(message.GetNumber());
    row[kMsgText]
        = a.GetChained() ? chainToCodeForm(message.GetChainList()) : storedTextToCodeForm(message.GetText());
    row[kMsgDisplayOnMaster] = yesNo(!a.GetSuppressOnMaster(master));
    const bool onSlaves = a.GetDisplayOnSlaves(master);
    row[kMsgDisplayOnSlave] = yesNo(onSlaves);
    // Target names are written only when the message goes to slaves; otherwise both cells are
    // emptied, whatever targets are stored.
    if (onSlaves) {
        targetNames(a, network, row[kMsgGroupName], row[kMsgUnitName]);
    } else {
        row[kMsgGroupName].clear();
        row[kMsgUnitName].clear();
    }
    row[kMsgFrameUpper] = std::to_string(a.GetUpperRow());
    row[kMsgFrameLower] = std::to_string(a.GetLowerRow());
    row[kMsgClearDisplay] = yesNo(a.GetClearDisplay());
    row[kMsgCenter] = yesNo(a.GetCenter());
    row[kMsgEnableScroll] = yesNo(a.GetScrollingEnabled());
    // The direction columns are YES only while scrolling is on: with scrolling off both are NO,
    // and with it on exactly one is YES.
    row[kMsgScrollUpwards] = yesNo(a.GetScrollingEnabled() && !a.GetScrollLeft());
    row[kMsgScrollBottomLine] = std::to_string(a.GetBottomLine());
    row[kMsgScrollTopLine] = std::to_string(a.GetTopLine());
    row[kMsgScrollLeft] = yesNo(a.GetScrollingEnabled() && a.GetScrollLeft());
    row[kMsgScrollLine] = std::to_string(a.GetScrollLine());
    row[kMsgScrollRepeat] = yesNo(a.GetRepeatScrolling());
    row[kMsgScrollRate] = std::to_string(a.GetScrollRate());
    row[kMsgChained] = yesNo(a.GetChained());
    row[kMsgChainRepeat] = yesNo(a.GetChainRepeat());
    row[kMsgBlink] = yesNo(a.GetBlink());
    row[kMsgLog] = yesNo(a.GetLogMessage(master));
    row[kMsgEnergizeAlarm] = yesNo(a.GetEnergizeAlarmRelay(master));
    row[kMsgSendToPrinter] = yesNo(a.GetSendToPrinter());
    row[kMsgPrintOneLine] = yesNo(a.GetPrintOnOneLine());
    row[kMsgPrintCrLf] = yesNo(a.GetPrintCrLf());
    // Dataset numbers start at 1, so dataset n goes to column kMsgDataset1 + n - 1; for example,
    // dataset 3 goes to DATASET3.
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        row[kMsgDataset1 + static_cast<size_t>(dataset - 1)]
            = yesNo(a.GetDatasetKeyDisabled(dataset, master));
    row[kMsgFrame] = yesNo(a.GetFrameRowsEnabled(master));
    row[kMsgFunctionalCommand] = std::to_string(message.GetDataLogCommand());
}

void unitRow(const CGroup& group, const CUnit& unit, std::vector<std::string>& row)
{
    row.resize(kNetworkColumnCount);
    row[kNetGroupNumber] = std::to_string(group.GetGroupNumber());
    row[kNetGroupName] = latin1ToUtf8(group.GetGroupName());
    row[kNetGroupNotes] = latin1ToUtf8(group.GetNotes());
    row[kNetUnitNumber] = std::to_string(unit.GetUnitNumber());
    row[kNetUnitName] = latin1ToUtf8(unit.GetUnitName());
    row[kNetUnitType] = latin1ToUtf8(unit.GetTypeDescription());
    row[kNetUnitNotes] = latin1ToUtf8(unit.GetNotes());
}

bool writeTableRows(const CQVRProApp& app, TableKind kind, IProgressSink& progress, const char* messageStatus,
    const std::function<bool(std::span<const std::string>)>& write, bool& cancelled)
{
    // Progress and Cancel every so many rows: often enough for a smooth bar, rarely enough to
    // cost nothing next to the rows.
    constexpr int kRowsPerStep = 256;
    const char* word = tableKindWord(kind);
    std::vector<std::string> row;
    // Sets the status text and the bar, then reads the Cancel request; the return value says
    // whether to go on.
    const auto step = [&](const char* status, int number, int total) {
        progress.setText(formatText(status, word, number, total));
        progress.setValue(number);
        cancelled = progress.cancelRequested();
        return !cancelled;
    };
    cancelled = false;
    if (kind == TableKind::Messages) {
        const int total = static_cast<int>(app.GetMessages().GetCount());
        progress.setRange(0, total);
        int number = 0;
        for (const CMessage& message : app.GetMessages().Messages()) {
            messageRow(message, app.GetNetwork(), app.GetMasterMainType(), row);
            // A failed write returns false while `cancelled` stays false, which lets the caller
            // tell a failure from a Cancel.
            if (!write(row))
                return false;
            // With 600 messages, progress is shown after rows 256, 512 and 600; the last row
            // always gets a step, so the bar ends full.
            if ((++number % kRowsPerStep == 0 || number == total) && !step(messageStatus, number, total))
                return false;
        }
        return true;
    }
    // The network bar counts groups, not units. It moves once per group, including groups without
    // units, and always uses the Excel status text.
    const auto& groups = app.GetNetwork().GetGroups();
    const int total = static_cast<int>(groups.size());
    progress.setRange(0, total);
    int number = 0;
    for (const CGroup& group : groups) {
        for (const CUnit& unit : group.GetUnits()) {
            unitRow(group, unit, row);
            if (!write(row))
                return false;
        }
        if (!step(tabletext::kWritingExcelRow, ++number, total))
            return false;
    }
    return true;
}

size_t tableRowCount(const CQVRProApp& app, TableKind kind)
{
    return kind == TableKind::Messages ? app.GetMessages().GetCount() : app.GetNetwork().CountUnits();
}

std::vector<std::string> templateRow(TableKind kind)
{
    std::vector<std::string> row;
    if (kind == TableKind::Messages) {
        CMessage example;
        example.SetNumber(1);
        example.SetText(parseCodeForm("LINE ONE<EOL>LINE TWO"));
        // An empty network supplies no target names, and UNITTYPE_QVRD is the master whose rules
        // shape the sample's options.
        messageRow(example, CNetwork(), UNITTYPE_QVRD, row);
        return row;
    }
    CGroup group(1, "LINE A", "Notes of the group");
    CUnit unit(1, 1);
    unit.SetUnitName("PRESS 1");
    unit.SetNotes("Notes of the unit");
    unitRow(group, unit, row);
    return row;
}

bool hasBlinkingCharacters(const CMessage& message)
{
    // A chained message's text is its number list, so it has no characters that could blink.
    if (message.GetAttributes().GetChained())
        return false;
    StoredTextScanner scanner(message.GetText());
    TextItem item;
    // Returns at the first blinking character found.
    while (scanner.next(item)) {
        if (item.kind == TextItemKind::Character && item.blink)
            return true;
    }
    return false;
}

std::vector<uint16_t> messagesWithBlinking(const CQVRProApp& app)
{
    std::vector<uint16_t> numbers;
    for (const CMessage& message : app.GetMessages().Messages()) {
        if (hasBlinkingCharacters(message))
            numbers.push_back(message.GetNumber());
    }
    return numbers;
}

} // namespace qvr
