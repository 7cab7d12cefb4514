#pragma once
// The shape of the project JSON as the reader walks it: every object's keys with the type and
// range each value must have. A key not listed here is a mistake in the document (a typo would
// otherwise drop data without a word). The order of a table is the order of its slots.
// [any thread]: constant tables.
#include "project/Message.h"
#include "project/TodMessage.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvr::projectjson {

// What a place in the document holds.
enum class Node : uint8_t {
    Document,
    Header,
    Attributes,
    Group,
    Unit,
    TimeOfDay,
    TodEntry,
    Message,
    Network, // array of Group
    Units, // array of Unit
    Entries, // array of TodEntry
    Messages, // array of Message
    DatasetKeys, // array of booleans
    Chain, // array of message numbers
    Skipped, // a value the reader does not use, whatever it holds
};

enum class Type : uint8_t {
    Integer, // in [low, high]
    Boolean,
    Text, // Latin-1 bytes
    Name, // Latin-1 bytes without a zero byte (names and notes)
    Hex, // two hexadecimal digits per byte
    Child, // the object or array `child`
    Any, // read past, not used
};

struct Field {
    std::string_view name;
    Type type;
    int64_t low = 0;
    int64_t high = 0;
    Node child = Node::Skipped;
};

constexpr Field integer(std::string_view name, int64_t low, int64_t high)
{
    return {name, Type::Integer, low, high};
}
constexpr Field boolean(std::string_view name)
{
    return {name, Type::Boolean};
}
constexpr Field child(std::string_view name, Node node)
{
    return {name, Type::Child, 0, 0, node};
}

// Type fields are stored as one byte each and read back unsigned; a negative main type (as older
// outputs showed a byte of 0x80 or more) is taken as its byte.
inline constexpr int64_t kMinStoredMainType = -128;
inline constexpr int64_t kMaxStoredMainType = 255;
inline constexpr int64_t kMaxStoredSubType = 255;

namespace doc {
enum Slot { Format, Version, Header, DefaultAttributes, SystemAttributes, Network, TimeOfDay, Messages };
}
inline constexpr std::array kDocumentFields {Field {"format", Type::Text}, integer("version", 1, 1),
    child("header", Node::Header), child("default_attributes", Node::Attributes),
    Field {"system_attributes", Type::Hex}, child("network", Node::Network),
    child("time_of_day", Node::TimeOfDay), child("messages", Node::Messages)};

namespace header {
enum Slot { Description, MasterMain, MasterSub, MemoryOption, MasterGroup, MasterUnit, Version };
}
inline constexpr std::array kHeaderFields {Field {"description", Type::Text},
    integer("master_main", kMinStoredMainType, kMaxStoredMainType),
    integer("master_sub", 0, kMaxStoredSubType), integer("memory_option", 0, 5),
    integer("master_group", 0, 15), integer("master_unit", 0, 4095), Field {"version", Type::Any}};

namespace attr {
enum Slot {
    DatasetKeys,
    Scrolling,
    ScrollLeft,
    BottomLine,
    TopLine,
    ScrollLine,
    RepeatScrolling,
    ScrollRate,
    SendToPrinter,
    PrintOneLine,
    PrintCrLf,
    Chained,
    ChainRepeat,
    ClearDisplay,
    Center,
    Blink,
    EnergizeAlarmRelay,
    SuppressOnMaster,
    LogMessage,
    DisplayOnSlaves,
    TargetGroup,
    TargetUnit,
    FrameRows,
    UpperRow,
    LowerRow,
};
}
inline constexpr std::array kAttributeFields {child("dataset_keys_disabled", Node::DatasetKeys),
    boolean("scrolling"), boolean("scroll_left"), integer("bottom_line", 1, 4), integer("top_line", 1, 4),
    integer("scroll_line", 1, 4), boolean("repeat_scrolling"), integer("scroll_rate", 0, 255),
    boolean("send_to_printer"), boolean("print_one_line"), boolean("print_crlf"), boolean("chained"),
    boolean("chain_repeat"), boolean("clear_display"), boolean("center"), boolean("blink"),
    boolean("energize_alarm_relay"), boolean("suppress_on_master"), boolean("log_message"),
    boolean("display_on_slaves"), integer("target_group", 0, 15), integer("target_unit", 0, 4095),
    boolean("frame_rows"), integer("upper_row", 1, 8), integer("lower_row", 1, 8)};

namespace group {
enum Slot { Number, Name, Notes, Units };
}
inline constexpr std::array kGroupFields {integer("number", 0, 15), Field {"name", Type::Name},
    Field {"notes", Type::Name}, child("units", Node::Units)};

namespace unit {
enum Slot { Number, Name, Notes, Main, Sub };
}
inline constexpr std::array kUnitFields {integer("number", 0, 4095), Field {"name", Type::Name},
    Field {"notes", Type::Name}, integer("main", kMinStoredMainType, kMaxStoredMainType),
    integer("sub", 0, kMaxStoredSubType)};

namespace tod {
enum Slot { DefaultEnabled, DefaultNumber, Entries };
enum EntrySlot { Number, StartMonth, StartDay, StartHour, StartMinute, EndMonth, EndDay, EndHour, EndMinute };
} // namespace tod
inline constexpr std::array kTimeOfDayFields {
    boolean("default_enabled"), integer("default_number", 0, 65535), child("entries", Node::Entries)};
inline constexpr std::array kTodEntryFields {integer("number", 0, 65535),
    integer("start_month", 0, kTodMaxMonth), integer("start_day", 0, kTodMaxDay),
    integer("start_hour", 0, kTodMaxHour), integer("start_minute", 0, kTodMaxMinute),
    integer("end_month", 0, kTodMaxMonth), integer("end_day", 0, kTodMaxDay),
    integer("end_hour", 0, kTodMaxHour), integer("end_minute", 0, kTodMaxMinute)};

namespace msg {
enum Slot { Number, Text, TextHex, Plain, DataLog, Chain, Attributes, Image };
}
inline constexpr std::array kMessageFields {integer("number", 0, CMessage::kMaxNumber),
    Field {"text", Type::Text}, Field {"text_hex", Type::Hex}, Field {"plain", Type::Any},
    integer("data_log", 0, CMessage::kMaxDataLogCommand), child("chain", Node::Chain),
    child("attributes", Node::Attributes), Field {"image", Type::Any}};

// The keys of an object node; empty for arrays and skipped values.
constexpr std::span<const Field> fieldsOf(Node node)
{
    switch (node) {
    case Node::Document:
        return kDocumentFields;
    case Node::Header:
        return kHeaderFields;
    case Node::Attributes:
        return kAttributeFields;
    case Node::Group:
        return kGroupFields;
    case Node::Unit:
        return kUnitFields;
    case Node::TimeOfDay:
        return kTimeOfDayFields;
    case Node::TodEntry:
        return kTodEntryFields;
    case Node::Message:
        return kMessageFields;
    default:
        return {};
    }
}

// The node of an array's elements.
constexpr Node elementOf(Node array)
{
    switch (array) {
    case Node::Network:
        return Node::Group;
    case Node::Units:
        return Node::Unit;
    case Node::Entries:
        return Node::TodEntry;
    case Node::Messages:
        return Node::Message;
    default:
        return Node::Skipped;
    }
}

inline constexpr size_t kMaxFields = kAttributeFields.size();

} // namespace qvr::projectjson
