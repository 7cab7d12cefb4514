/*
 * Turns a message's attributes into the texts the message list shows and sorts by. flagOfColumn
 * picks one attribute per list column 4..10. messageFlagCell wraps it as "YES"/"NO" for both a
 * changeable and a read-only message, and returns empty outside those columns. messageSortText
 * maps a sort key to a text from the context or to one of those cells.
 */
#include "project/MessageSortKeys.h"

#include "project/Message.h"

namespace qvr {
namespace {

// List columns of the "YES"/"NO" cells.
constexpr int kChainColumn = 4;
constexpr int kLogColumn = 10;

// Attributes is CMessageAttributes (the getters coerce the record) or its const form (they
// only read).
template<typename Attributes> bool flagOfColumn(Attributes& a, int column, ENUM_UNITTYPE_MAIN master)
{
    if (column == kChainColumn)
        return a.GetChained();
    // Past the Chain column a chained message answers false, so a chained message with blinking on
    // still shows "NO" in column 8.
    if (a.GetChained())
        return false;
    switch (column) {
    case 5:
        return a.GetScrollingEnabled();
    case 6:
        return a.GetClearDisplay();
    case 7:
        return a.GetCenter();
    case 8:
        return a.GetBlink();
    case 9:
        return a.GetDisplayOnMaster(master);
    case kLogColumn:
        return a.GetLogMessage(master);
    default:
        return false;
    }
}

} // namespace

std::string messageFlagCell(CMessage& message, int column, ENUM_UNITTYPE_MAIN masterMainType)
{
    if (column < kChainColumn || column > kLogColumn)
        return {};
    return flagOfColumn(message.GetAttributes(), column, masterMainType) ? kCellYes : kCellNo;
}

std::string messageFlagCell(const CMessage& message, int column, ENUM_UNITTYPE_MAIN masterMainType)
{
    if (column < kChainColumn || column > kLogColumn)
        return {};
    return flagOfColumn(message.GetAttributes(), column, masterMainType) ? kCellYes : kCellNo;
}

std::string messageSortText(CMessage& message, int32_t key, const MessageSortContext& context)
{
    switch (key) {
    case kSortByText:
        return context.plainText ? context.plainText(message) : std::string();
    case kSortByGroupName:
        return context.groupName ? context.groupName(message) : std::string();
    default:
        break;
    }
    // The key is one below its column, so key 7 (Blink) reads column 8 and key 9 (Log) reads
    // column 10.
    if (key >= kSortByChain && key <= kSortByLog) // keys 3..9 are the columns 4..10
        return messageFlagCell(message, key + 1, context.masterMainType);
    return {};
}

} // namespace qvr
