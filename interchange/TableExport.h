#pragma once
// The rows that an export writes: one per message, or one per unit of the network (a group
// without units gives none). Options read through the master's rules, as the panel would get
// them; YES/NO columns hold "YES" or "NO", numbers decimal integers; texts are UTF-8 (project
// names and notes are Latin-1 bytes). A message's text is its code form, a chained message's
// the code form of its number list; blinking characters are not carried.
// [UI thread]: reads the project's records.
#include "interchange/TableColumns.h"
#include "panel/Panel.h"

#include <cstdint>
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

// The example row of an empty template, which imports as it stands.
std::vector<std::string> templateRow(TableKind kind);

// True when the stored text has blinking characters, which the code form drops.
bool hasBlinkingCharacters(const CMessage& message);

// The numbers of the project's messages with blinking characters, in list order.
std::vector<uint16_t> messagesWithBlinking(const CQVRProApp& app);

} // namespace qvr
