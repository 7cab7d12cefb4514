#pragma once
// The sort keys of the message database and the texts they compare. Key 0 compares message
// numbers; keys 1..9 compare a text per message byte by byte (case-sensitive) and then the
// numbers: 1 the plain form of the text, 2 the target group's name, 3..9 the "YES"/"NO" cells
// of the message list's columns Chain, Scroll, Clear Display, Center, Blink, Display on master
// and Log.
// [UI thread]: the context's functions are called on the sorting thread.
#include "panel/Panel.h"

#include <cstdint>
#include <functional>
#include <string>

class CMessage;

namespace qvr {

enum MessageSortKey : int32_t {
    kSortByNumber = 0,
    kSortByText = 1,
    kSortByGroupName = 2,
    kSortByChain = 3,
    kSortByScroll = 4,
    kSortByClearDisplay = 5,
    kSortByCenter = 6,
    kSortByBlink = 7,
    kSortByDisplayOnMaster = 8,
    kSortByLog = 9,
};
inline constexpr int32_t kSortKeyCount = 10;

inline constexpr const char* kCellYes = "YES";
inline constexpr const char* kCellNo = "NO";

// What the text keys need from outside the message record: the master's main type (the
// "Display on master" and "Log" cells read the options through the master's rules), the plain
// form of a stored text, and the name of a message's target group in the project's network.
// A missing function gives an empty text, so that key then orders by number alone.
struct MessageSortContext {
    ENUM_UNITTYPE_MAIN masterMainType = UNITTYPE_QVRC;
    std::function<std::string(const CMessage&)> plainText;
    std::function<std::string(const CMessage&)> groupName;
};

// The text a key compares for one message (empty for key 0 and for keys outside 0..9). The
// Display on master and Log cells apply the master's rules to the message (as its getters do).
std::string messageSortText(CMessage& message, int32_t key, const MessageSortContext& context);

// "YES"/"NO" of a list column 4..10 (Chain .. Log) for one message; empty for other columns.
// A chained message reads "NO" in columns 5..10.
std::string messageFlagCell(CMessage& message, int column, ENUM_UNITTYPE_MAIN masterMainType);
// The same text for a view: reads through the master's rules without changing the message.
std::string messageFlagCell(const CMessage& message, int column, ENUM_UNITTYPE_MAIN masterMainType);

} // namespace qvr
