// The project as JSON: the writing half of ProjectJson.h.
#include "interchange/HexText.h"
#include "interchange/Latin1.h"
#include "interchange/ProjectJson.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "message/MessageText.h"

#include <nlohmann/json.hpp>

namespace qvr {

using json = nlohmann::ordered_json;

namespace {

json attributesJson(const CMessageAttributes& a, ENUM_UNITTYPE_MAIN master)
{
    const ModelOptions model = modelOptions(a, master);
    return {
        {"dataset_keys_disabled", model.datasetKeyDisabled},
        {"scrolling", a.GetScrollingEnabled()},
        {"scroll_left", a.GetScrollLeft()},
        {"bottom_line", a.GetBottomLine()},
        {"top_line", a.GetTopLine()},
        {"scroll_line", a.GetScrollLine()},
        {"repeat_scrolling", a.GetRepeatScrolling()},
        {"scroll_rate", a.GetScrollRate()},
        {"send_to_printer", a.GetSendToPrinter()},
        {"print_one_line", a.GetPrintOnOneLine()},
        {"print_crlf", a.GetPrintCrLf()},
        {"chained", a.GetChained()},
        {"chain_repeat", a.GetChainRepeat()},
        {"clear_display", a.GetClearDisplay()},
        {"center", a.GetCenter()},
        {"blink", a.GetBlink()},
        {"energize_alarm_relay", model.energizeAlarmRelay},
        {"suppress_on_master", model.suppressOnMaster},
        {"log_message", model.logMessage},
        {"display_on_slaves", model.displayOnSlaves},
        {"target_group", a.GetTargetGroup()},
        {"target_unit", a.GetTargetUnit()},
        {"frame_rows", model.frameRowsEnabled},
        {"upper_row", a.GetUpperRow()},
        {"lower_row", a.GetLowerRow()},
    };
}

json headerJson(const CProjectHeader& h)
{
    return {
        {"description", latin1ToUtf8(h.GetDescription())},
        {"master_main", static_cast<int>(h.GetMasterMainType())},
        {"master_sub", h.GetMasterSubType()},
        {"memory_option", h.GetMemoryOption()},
        {"master_group", h.GetMasterGroup()},
        {"master_unit", h.GetMasterUnit()},
        {"version", {h.GetVersionMajor(), h.GetVersionMinor(), h.GetVersionRevision()}},
    };
}

json networkJson(const CNetwork& network)
{
    json groups = json::array();
    for (const CGroup& group : network.GetGroups()) {
        json units = json::array();
        for (const CUnit& unit : group.GetUnits()) {
            units.push_back({{"number", unit.GetUnitNumber()}, {"name", latin1ToUtf8(unit.GetUnitName())},
                {"notes", latin1ToUtf8(unit.GetNotes())}, {"main", static_cast<int>(unit.GetMainType())},
                {"sub", unit.GetSubType()}});
        }
        groups.push_back({{"number", group.GetGroupNumber()}, {"name", latin1ToUtf8(group.GetGroupName())},
            {"notes", latin1ToUtf8(group.GetNotes())}, {"units", units}});
    }
    return groups;
}

json timeOfDayJson(const CTodMessageList& list)
{
    json entries = json::array();
    for (const CTodMessage& e : list.GetEntries()) {
        entries.push_back({{"number", e.GetMessageNumber()}, {"start_month", e.GetStartMonth()},
            {"start_day", e.GetStartDay()}, {"start_hour", e.GetStartHour()},
            {"start_minute", e.GetStartMinute()}, {"end_month", e.GetEndMonth()}, {"end_day", e.GetEndDay()},
            {"end_hour", e.GetEndHour()}, {"end_minute", e.GetEndMinute()}});
    }
    return {{"default_enabled", list.IsDefaultMessageEnabled()},
        {"default_number", list.GetDefaultMessageNumber()}, {"entries", entries}};
}

json messagesJson(const ProjectView& project)
{
    MessageImageBuilder builder(project.header, project.network);
    const ENUM_UNITTYPE_MAIN master = project.header.GetMasterMainType();
    json messages = json::array();
    for (const CMessage& m : project.messages.Messages()) {
        messages.push_back({
            {"number", m.GetNumber()},
            {"text", latin1ToUtf8(storedTextToCodeForm(m.GetText()))},
            {"text_hex", bytesToHex(m.GetText())},
            {"plain", latin1ToUtf8(storedTextToPlainForm(m.GetText()))},
            {"data_log", m.GetDataLogCommand()},
            {"chain", m.GetChainList()},
            {"attributes", attributesJson(m.GetAttributes(), master)},
            {"image", bytesToHex(builder.buildInPlace(m))},
        });
    }
    return messages;
}

} // namespace

std::string projectToJson(const ProjectView& project)
{
    const ENUM_UNITTYPE_MAIN master = project.header.GetMasterMainType();
    const json document = {
        {"format", "qvrpro-project"},
        {"version", 1},
        {"header", headerJson(project.header)},
        {"default_attributes", attributesJson(project.defaultAttributes, master)},
        {"system_attributes", bytesToHex(project.systemAttributes.Serialize())},
        {"network", networkJson(project.network)},
        {"time_of_day", timeOfDayJson(project.timeOfDay)},
        {"messages", messagesJson(project)},
    };
    return document.dump(2);
}

} // namespace qvr
