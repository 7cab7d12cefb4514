#pragma once
// What differs between two projects, in the user's words: messages added, removed and changed
// (the plain text before and after, each option by its label in Message Details), the network
// (groups and units by number and name), the time-of-day table, the system attributes field by
// field (the PLC attributes by the labels of the driver's dialog) and the master model. The
// command line prints it and the windows list it; the panel comparison builds on the same parts.
// [any thread]: pure functions over the caller's projects.
#include "document/QVRProApp.h"

#include <optional>
#include <string>
#include <vector>

namespace qvr {

enum class DiffArea { Message, Network, TimeOfDay, SystemAttributes, PlcAttributes, Master };

// A thing only the second side has, only the first side has, or one both have with another value.
enum class DiffKind { Added, Removed, Changed };

// "message", "network", "time_of_day", "system_attributes", "plc_attributes", "master".
const char* diffAreaName(DiffArea area);

// One difference. `before` is the first project's value, `after` the second's; an added thing
// has an empty `before`, a removed one an empty `after`.
struct DiffItem {
    DiffArea area = DiffArea::Message;
    DiffKind kind = DiffKind::Changed;
    std::optional<int> messageNumber; // messages only
    std::string subject; // "Message 12", "Group 3", "Unit 3:4", "Time of day entry 2", "System attributes"
    std::string what; // "added", "removed", "Text", "Enable Scrolling", "Blink ON Interval" ...
    std::string before;
    std::string after;
    bool operator==(const DiffItem&) const = default;
};

struct ProjectDiff {
    std::vector<DiffItem> items; // in the order of the areas above, messages by number
    bool same() const { return items.empty(); }
};

// Everything the user keeps in a project, from `a` (before) to `b` (after).
ProjectDiff diffProjects(const CQVRProApp& a, const CQVRProApp& b);

// The parts, for comparisons that look at less than a whole project. Each appends to `out`.
// Messages are read under their own project's master (its model rules apply).
void diffMessageLists(const CMessageList& a, ENUM_UNITTYPE_MAIN masterA, const CMessageList& b,
    ENUM_UNITTYPE_MAIN masterB, std::vector<DiffItem>& out);
void diffMessages(const CMessage& a, ENUM_UNITTYPE_MAIN masterA, const CMessage& b,
    ENUM_UNITTYPE_MAIN masterB, std::vector<DiffItem>& out);
void diffNetworks(const CNetwork& a, const CNetwork& b, std::vector<DiffItem>& out);
void diffTimeOfDay(const CTodMessageList& a, const CTodMessageList& b, std::vector<DiffItem>& out);
// The system attributes field by field; the driver-owned bytes through the driver of each
// master (by the dialog's labels when both masters share a driver, as bytes otherwise).
void diffSystemAttributes(const CSystemAttributes& a, const CProjectHeader& headerA,
    const CSystemAttributes& b, const CProjectHeader& headerB, std::vector<DiffItem>& out);

// A stored text as a difference shows it: the plain form line by line, separated by " / ".
std::string diffPlainText(const std::string& stored);

// One line: "Message 12: Text: \"OLD\" -> \"NEW\"", "Message 5: added: \"TEXT\"" (an added or
// removed thing shows the one value there is).
std::string diffLine(const DiffItem& item);

} // namespace qvr
