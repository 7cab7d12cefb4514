/*
 * Compares two projects area by area and appends one DiffItem per difference, in a fixed order:
 * messages, network, time of day, system attributes, then the master model. Messages, groups and
 * units are first indexed into std::map by their number, so they come out sorted by number
 * whatever order the project stores them in. Time-of-day entries are instead paired by position.
 * Every item built here goes through add(), which takes the item's kind from its `what` label, and
 * diffLine later renders an item from that kind and its before and after values.
 */
#include "document/ProjectDiff.h"

#include "message/MessageText.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace qvr {

namespace {

// Uses the same wording as the attributes comparison, so ticked boxes read alike in every area.
std::string yesNo(bool on)
{
    return on ? "ticked" : "not ticked";
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The kind follows the label: exactly "added" gives Added, exactly "removed" gives Removed, and
// any other label (a field name such as "Text") gives Changed.
void add(std::vector<DiffItem>& out, DiffArea area, std::optional<int> number, std::string subject,
    std::string what, std::string before, std::string after)
{
    const DiffKind kind = what == "added" ? DiffKind::Added
        : what == "removed"               ? DiffKind::Removed
                                          : DiffKind::Changed;
    out.push_back(
        {area, kind, number, std::move(subject), std::move(what), std::move(before), std::move(after)});
}

// The options of a message as the three pages of Message Details label them, read under its
// master's rules.
std::vector<std::pair<std::string, std::string>> messageOptions(
    const CMessage& message, ENUM_UNITTYPE_MAIN master)
{
    CMessageAttributes a = message.GetAttributes();
    std::vector<std::pair<std::string, std::string>> o = {
        {"Chain Message", yesNo(a.GetChained())},
        {"Repeat", yesNo(a.GetChainRepeat())},
        {"Enable Scrolling", yesNo(a.GetScrollingEnabled())},
        {"Scrolling", a.GetScrollLeft() ? "Scrolls Left" : "Scrolls Upwards"},
        {"Top Line", std::to_string(a.GetTopLine())},
        {"Bottom Line", std::to_string(a.GetBottomLine())},
        {"Scroll Line", std::to_string(a.GetScrollLine())},
        {"Repeat Message", yesNo(a.GetRepeatScrolling())},
        {"Scroll Rate", std::to_string(a.GetScrollRate())},
        {"Clear Display", yesNo(a.GetClearDisplay())},
        {"Center Message", yesNo(a.GetCenter())},
        {"Blink Message", yesNo(a.GetBlink())},
        {"Log Message", yesNo(a.GetLogMessage(master))},
        {"Send to Printer", yesNo(a.GetSendToPrinter())},
        {"On 1 Line", yesNo(a.GetPrintOnOneLine())},
        {"<CR> <LF>", yesNo(a.GetPrintCrLf())},
        {"Energize Alarm Relay", yesNo(a.GetEnergizeAlarmRelay(master))},
        {"Functional Commands", std::to_string(message.GetDataLogCommand())},
        {"Display this message on Master", yesNo(a.GetDisplayOnMaster(master))},
        {"Display this message on Slave(s)", yesNo(a.GetDisplayOnSlaves(master))},
        {"Group", std::to_string(a.GetTargetGroup())},
        {"Unit", std::to_string(a.GetTargetUnit())},
        {"QVRF Frame Info", yesNo(a.GetFrameRowsEnabled(master))},
        {"Upper Row", std::to_string(a.GetUpperRow())},
        {"Lower Row", std::to_string(a.GetLowerRow())},
    };
    // Data sets are numbered from 1 to kDatasetCount, one row each, so the list always has 25 +
    // kDatasetCount entries.
    for (int d = 1; d <= CMessageAttributes::kDatasetCount; ++d)
        o.emplace_back("Disable Dataset keys on QVR: Data Set " + std::to_string(d),
            yesNo(a.GetDatasetKeyDisabled(d, master)));
    return o;
}

// Joins the numbers with ", ", e.g. {3, 7, 12} gives "3, 7, 12"; an empty chain gives "".
std::string chainText(const std::vector<uint16_t>& chain)
{
    std::string text;
    for (uint16_t n : chain)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

} // namespace

// Each line is cut off before its line end and then converted with that line end appended back, so
// storedTextToPlainForm always sees a complete line. For example, "AB", line end, "CD" becomes "AB
// / CD". A trailing line end adds no empty last line, because the loop stops once `start` reaches
// the end, and an empty text gives "".
std::string diffPlainText(const std::string& stored)
{
    std::string text;
    size_t start = 0;
    while (start < stored.size()) {
        // When no further line end exists, find returns npos and std::min turns it into the text's
        // size, so the last line runs to the end.
        const size_t end = std::min(stored.find(CMessage::kLineEnd, start), stored.size());
        const std::string line
            = storedTextToPlainForm(stored.substr(start, end - start) + CMessage::kLineEnd);
        text += (start == 0 ? "" : " / ") + line;
        // Steps one character past the line end to the start of the next line.
        start = end + 1;
    }
    return text;
}

namespace {

std::string messageSubject(int number)
{
    return "Message " + std::to_string(number);
}

// Shows month/day hour:minute, e.g. month 3, day 5, hour 9, minute 7 gives "03/05 09:07".
std::string stampText(const TodStamp& s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", s.month, s.day, s.hour, s.minute);
    return text;
}

// Units are matched by unit number within one group. A duplicate number on one side keeps only the
// last unit with that number. A unit present only in `a` is reported removed with its name, and
// one present only in `b` is reported added. The model is compared by main and sub type but shown
// by its type description.
void diffUnits(const CGroup& a, const CGroup& b, std::vector<DiffItem>& out)
{
    std::map<uint16_t, const CUnit*> unitsA, unitsB;
    for (const CUnit& u : a.GetUnits())
        unitsA[u.GetUnitNumber()] = &u;
    for (const CUnit& u : b.GetUnits())
        unitsB[u.GetUnitNumber()] = &u;
    const std::string group = std::to_string(a.GetGroupNumber());
    // Removals and changes come first, in `a`'s number order; additions follow in `b`'s number
    // order.
    for (const auto& [number, ua] : unitsA) {
        const std::string subject = "Unit " + group + ":" + std::to_string(number);
        const auto found = unitsB.find(number);
        if (found == unitsB.end()) {
            add(out, DiffArea::Network, {}, subject, "removed", ua->GetUnitName(), {});
            continue;
        }
        const CUnit* ub = found->second;
        if (ua->GetUnitName() != ub->GetUnitName())
            add(out, DiffArea::Network, {}, subject, "Unit Name", ua->GetUnitName(), ub->GetUnitName());
        if (ua->GetNotes() != ub->GetNotes())
            add(out, DiffArea::Network, {}, subject, "Notes", ua->GetNotes(), ub->GetNotes());
        if (ua->GetMainType() != ub->GetMainType() || ua->GetSubType() != ub->GetSubType())
            add(out, DiffArea::Network, {}, subject, "Model", ua->GetTypeDescription(),
                ub->GetTypeDescription());
    }
    for (const auto& [number, ub] : unitsB)
        if (!unitsA.count(number))
            add(out, DiffArea::Network, {}, "Unit " + group + ":" + std::to_string(number), "added", {},
                ub->GetUnitName());
}

// Names the master model from the panel details, or falls back to "model main:sub", e.g. "model
// 4:2", when the panel is not known.
std::string masterText(const CProjectHeader& header)
{
    PANELDETAILS details;
    if (!CPanel().GetPanelDetails(header.GetMasterMainType(), header.GetMasterSubType(), details))
        return "model " + std::to_string(header.GetMasterMainType()) + ":"
            + std::to_string(header.GetMasterSubType());
    return details.mainName + " " + details.subName;
}

} // namespace

const char* diffAreaName(DiffArea area)
{
    switch (area) {
    case DiffArea::Message:
        return "message";
    case DiffArea::Network:
        return "network";
    case DiffArea::TimeOfDay:
        return "time_of_day";
    case DiffArea::SystemAttributes:
        return "system_attributes";
    case DiffArea::PlcAttributes:
        return "plc_attributes";
    case DiffArea::Master:
        return "master";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

// The caller pairs the messages by number, so the number and subject are taken from `a`. The text
// yields at most one item. Different plain forms give a "Text" item, while identical plain forms
// over different stored texts mean only the codes differ, and those are shown in code form.
void diffMessages(const CMessage& a, ENUM_UNITTYPE_MAIN masterA, const CMessage& b,
    ENUM_UNITTYPE_MAIN masterB, std::vector<DiffItem>& out)
{
    const int number = a.GetNumber();
    const std::string subject = messageSubject(number);
    const std::string plainA = diffPlainText(a.GetText());
    const std::string plainB = diffPlainText(b.GetText());
    if (plainA != plainB)
        add(out, DiffArea::Message, number, subject, "Text", plainA, plainB);
    else if (a.GetText() != b.GetText())
        // The same characters in another colour, size or blinking: the code form shows which.
        add(out, DiffArea::Message, number, subject, "Text colour, size or blinking",
            storedTextToCodeForm(a.GetText()), storedTextToCodeForm(b.GetText()));
    // The chain lists are compared as whole sequences, so the same numbers in another order also
    // count as a change.
    if (a.GetChainList() != b.GetChainList())
        add(out, DiffArea::Message, number, subject, "Message No's", chainText(a.GetChainList()),
            chainText(b.GetChainList()));
    const auto optionsA = messageOptions(a, masterA);
    const auto optionsB = messageOptions(b, masterB);
    // Relies on both option lists having equal length and order (see messageOptions); the items
    // follow the order of the Message Details labels.
    for (size_t i = 0; i < optionsA.size(); ++i)
        if (optionsA[i].second != optionsB[i].second)
            add(out, DiffArea::Message, number, subject, optionsA[i].first, optionsA[i].second,
                optionsB[i].second);
}

// Walks both number-sorted maps together like a merge. For example, A {1, 2, 4} and B {2, 3, 4}
// give: 1 removed, 2 compared, 3 added, 4 compared. A duplicate message number keeps only the last
// message with that number.
void diffMessageLists(const CMessageList& a, ENUM_UNITTYPE_MAIN masterA, const CMessageList& b,
    ENUM_UNITTYPE_MAIN masterB, std::vector<DiffItem>& out)
{
    std::map<int, const CMessage*> byNumberA, byNumberB;
    for (const CMessage& m : a.Messages())
        byNumberA[m.GetNumber()] = &m;
    for (const CMessage& m : b.Messages())
        byNumberB[m.GetNumber()] = &m;
    auto ia = byNumberA.begin();
    auto ib = byNumberB.begin();
    while (ia != byNumberA.end() || ib != byNumberB.end()) {
        // The loop condition guarantees that at least one side is unfinished, so when `ib` is at
        // its end, `ia` is valid.
        if (ib == byNumberB.end() || (ia != byNumberA.end() && ia->first < ib->first)) {
            add(out, DiffArea::Message, ia->first, messageSubject(ia->first), "removed",
                diffPlainText(ia->second->GetText()), {});
            ++ia;
        } else if (ia == byNumberA.end() || ib->first < ia->first) {
            add(out, DiffArea::Message, ib->first, messageSubject(ib->first), "added", {},
                diffPlainText(ib->second->GetText()));
            ++ib;
        } else {
            diffMessages(*ia->second, masterA, *ib->second, masterB, out);
            ++ia;
            ++ib;
        }
    }
}

// Each group present on both sides reports its name, then its notes, then its units, before the
// next group. Groups present only in `b` are reported as added after all the others.
void diffNetworks(const CNetwork& a, const CNetwork& b, std::vector<DiffItem>& out)
{
    std::map<uint16_t, const CGroup*> groupsA, groupsB;
    for (const CGroup& g : a.GetGroups())
        groupsA[g.GetGroupNumber()] = &g;
    for (const CGroup& g : b.GetGroups())
        groupsB[g.GetGroupNumber()] = &g;
    for (const auto& [number, ga] : groupsA) {
        const std::string subject = "Group " + std::to_string(number);
        const auto found = groupsB.find(number);
        if (found == groupsB.end()) {
            add(out, DiffArea::Network, {}, subject, "removed", ga->GetGroupName(), {});
            continue;
        }
        const CGroup* gb = found->second;
        if (ga->GetGroupName() != gb->GetGroupName())
            add(out, DiffArea::Network, {}, subject, "Group Name", ga->GetGroupName(), gb->GetGroupName());
        if (ga->GetNotes() != gb->GetNotes())
            add(out, DiffArea::Network, {}, subject, "Notes", ga->GetNotes(), gb->GetNotes());
        diffUnits(*ga, *gb, out);
    }
    for (const auto& [number, gb] : groupsB)
        if (!groupsA.count(number))
            add(out, DiffArea::Network, {}, "Group " + std::to_string(number), "added", {},
                gb->GetGroupName());
}

// Entries are paired by position, not by content. If A has 2 entries and B has 3, entries 1 and 2
// are compared field by field and entry 3 is reported added. Inserting an entry at the front
// therefore shows every later entry as changed.
void diffTimeOfDay(const CTodMessageList& a, const CTodMessageList& b, std::vector<DiffItem>& out)
{
    const auto& ea = a.GetEntries();
    const auto& eb = b.GetEntries();
    for (size_t i = 0; i < std::max(ea.size(), eb.size()); ++i) {
        const std::string subject = "Time of day entry " + std::to_string(i + 1);
        auto describe = [](const CTodMessage& e) {
            return "message " + std::to_string(e.GetMessageNumber()) + " from " + stampText(e.GetStart())
                + " to " + stampText(e.GetEnd());
        };
        if (i >= eb.size()) {
            add(out, DiffArea::TimeOfDay, {}, subject, "removed", describe(ea[i]), {});
        } else if (i >= ea.size()) {
            add(out, DiffArea::TimeOfDay, {}, subject, "added", {}, describe(eb[i]));
        } else {
            if (ea[i].GetMessageNumber() != eb[i].GetMessageNumber())
                add(out, DiffArea::TimeOfDay, {}, subject, "Message",
                    std::to_string(ea[i].GetMessageNumber()), std::to_string(eb[i].GetMessageNumber()));
            if (!(ea[i].GetStart() == eb[i].GetStart()))
                add(out, DiffArea::TimeOfDay, {}, subject, "Start", stampText(ea[i].GetStart()),
                    stampText(eb[i].GetStart()));
            if (!(ea[i].GetEnd() == eb[i].GetEnd()))
                add(out, DiffArea::TimeOfDay, {}, subject, "End", stampText(ea[i].GetEnd()),
                    stampText(eb[i].GetEnd()));
        }
    }
    // The flag and the number are compared separately, so a changed default number is reported
    // even when the default message is off on both sides.
    if (a.IsDefaultMessageEnabled() != b.IsDefaultMessageEnabled())
        add(out, DiffArea::TimeOfDay, {}, "Time of day", "Default message",
            yesNo(a.IsDefaultMessageEnabled()), yesNo(b.IsDefaultMessageEnabled()));
    if (a.GetDefaultMessageNumber() != b.GetDefaultMessageNumber())
        add(out, DiffArea::TimeOfDay, {}, "Time of day", "Default message number",
            std::to_string(a.GetDefaultMessageNumber()), std::to_string(b.GetDefaultMessageNumber()));
}

// The order of these calls is the order of the items in the result.
ProjectDiff diffProjects(const CQVRProApp& a, const CQVRProApp& b)
{
    ProjectDiff diff;
    diffMessageLists(
        a.GetMessages(), a.GetMasterMainType(), b.GetMessages(), b.GetMasterMainType(), diff.items);
    diffNetworks(a.GetNetwork(), b.GetNetwork(), diff.items);
    diffTimeOfDay(a.GetTodMessages(), b.GetTodMessages(), diff.items);
    diffSystemAttributes(
        a.GetSystemAttributes(), a.GetHeader(), b.GetSystemAttributes(), b.GetHeader(), diff.items);
    const std::string masterA = masterText(a.GetHeader());
    const std::string masterB = masterText(b.GetHeader());
    // The master is compared by main and sub type. Two different models with the same shown name
    // still yield an item.
    if (a.GetHeader().GetMasterMainType() != b.GetHeader().GetMasterMainType()
        || a.GetHeader().GetMasterSubType() != b.GetHeader().GetMasterSubType())
        add(diff.items, DiffArea::Master, {}, "Master", "QVR (Master)", masterA, masterB);
    return diff;
}

// For example, a Changed item "Message 12" / "Text" / "OLD" / "NEW" gives Message 12: Text: "OLD"
// -> "NEW". Quotes inside the values are not escaped.
std::string diffLine(const DiffItem& item)
{
    if (item.kind == DiffKind::Added)
        return item.subject + ": " + item.what + ": " + quoted(item.after);
    if (item.kind == DiffKind::Removed)
        return item.subject + ": " + item.what + ": " + quoted(item.before);
    return item.subject + ": " + item.what + ": " + quoted(item.before) + " -> " + quoted(item.after);
}

} // namespace qvr
