#pragma once
// The rows that an export writes: one per message, or one per unit of the network (a group
// without units gives none). Options read through the master's rules, as the panel would get
// them; YES/NO columns hold "YES" or "NO", numbers decimal integers; texts are UTF-8 (project
// names and notes are Latin-1 bytes). A message's text is its code form, a chained message's
// the code form of its number list; blinking characters are not carried.
// [UI thread]: reads the project's records.
#include "interchange/TableColumns.h"
#include "panel/Panel.h"
#include "project/ProgressSink.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CGroup;
class CMessage;
class CNetwork;
class CUnit;
class CQVRProApp;

namespace qvr {

// The 32 cells of a message's row, its options read through the rules of `master`.
void messageRow(const CMessage& message, const CNetwork& network, ENUM_UNITTYPE_MAIN master,
    std::vector<std::string>& row);

// The 7 cells of a unit's row.
void unitRow(const CGroup& group, const CUnit& unit, std::vector<std::string>& row);

// Every row of the table in order, each handed to `write` (which returns false when it failed):
// one per message, or one per unit group by group. Progress: `messageStatus` ("Writing %s(s) to
// CSV %d/%d") every few messages, "Writing %s(s) to excel %d/%d" after each group; Cancel is
// looked at with it. False when `write` failed or the user cancelled (`cancelled` then true).
bool writeTableRows(const CQVRProApp& app, TableKind kind, IProgressSink& progress, const char* messageStatus,
    const std::function<bool(std::span<const std::string>)>& write, bool& cancelled);

// The number of rows writeTableRows gives: messages, or units over all groups.
size_t tableRowCount(const CQVRProApp& app, TableKind kind);

// The example row of an empty template, which imports as it stands.
std::vector<std::string> templateRow(TableKind kind);

// True when the stored text has blinking characters, which the code form drops.
bool hasBlinkingCharacters(const CMessage& message);

// The numbers of the project's messages with blinking characters, in list order.
std::vector<uint16_t> messagesWithBlinking(const CQVRProApp& app);

} // namespace qvr
