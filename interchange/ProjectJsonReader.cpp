// The project from JSON: the reading half of ProjectJson.h. A field that is wrong stops the
// read with a text naming it; the exception that carries it never leaves this file.
#include "interchange/HexText.h"
#include "interchange/Latin1.h"
#include "interchange/ProjectJson.h"
#include "message/MessageImageBuilder.h"
#include "message/MessageText.h"
#include "message/TextValidation.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectFileNetwork.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace qvr {

using nlohmann::json;

namespace {

struct FieldError {
    std::string text;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw FieldError {path + ": " + why};
}

// One JSON object and its path in the document, for the error texts.
class Fields {
public:
    Fields(const json& object, std::string path)
        : m_object(object)
        , m_path(std::move(path))
    {
        if (!object.is_object())
            refuse(m_path, "expected an object");
    }

    std::string pathOf(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }
    const json* find(const std::string& key) const
    {
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    // Missing keys keep `fallback`.
    int64_t integer(const std::string& key, int64_t fallback, int64_t low, int64_t high) const
    {
        const json* v = find(key);
        if (v == nullptr)
            return fallback;
        if (!v->is_number_integer())
            refuse(pathOf(key), "expected an integer");
        const int64_t value = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)
            ? INT64_MAX
            : v->get<int64_t>();
        if (value < low || value > high)
            refuse(pathOf(key),
                std::to_string(value) + " is out of range (" + std::to_string(low) + " to "
                    + std::to_string(high) + ")");
        return value;
    }

    bool boolean(const std::string& key, bool fallback) const
    {
        const json* v = find(key);
        if (v == nullptr)
            return fallback;
        if (!v->is_boolean())
            refuse(pathOf(key), "expected true or false");
        return v->get<bool>();
    }

    // The Latin-1 bytes of a string.
    std::string text(const std::string& key, const std::string& fallback, bool zeroAllowed = true) const
    {
        const json* v = find(key);
        if (v == nullptr)
            return fallback;
        if (!v->is_string())
            refuse(pathOf(key), "expected a string");
        const auto bytes = utf8ToLatin1(v->get_ref<const std::string&>());
        if (!bytes)
            refuse(pathOf(key), "holds characters that are not Latin-1");
        if (!zeroAllowed && bytes->find('\0') != std::string::npos)
            refuse(pathOf(key), "holds a zero byte, which the project file cannot store");
        return *bytes;
    }

    std::optional<std::vector<uint8_t>> hex(const std::string& key) const
    {
        if (find(key) == nullptr)
            return std::nullopt;
        auto bytes = hexToBytes(text(key, ""));
        if (!bytes)
            refuse(pathOf(key), "expected hexadecimal digits, two per byte");
        return bytes;
    }

    // An array, or an empty one when the key is missing.
    const json& array(const std::string& key) const
    {
        static const json empty = json::array();
        const json* v = find(key);
        if (v == nullptr)
            return empty;
        if (!v->is_array())
            refuse(pathOf(key), "expected an array");
        return *v;
    }

private:
    const json& m_object;
    std::string m_path;
};

std::string indexed(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// Type fields are stored as one byte each and read back unsigned; a negative main type (as older
// outputs showed a byte of 0x80 or more) is taken as its byte.
constexpr int64_t kMaxStoredSubType = 255;
constexpr int64_t kMinStoredMainType = -128;
constexpr int64_t kMaxStoredMainType = 255;

void readDatasetKeys(const Fields& f, CMessageAttributes& a)
{
    const json& keys = f.array("dataset_keys_disabled");
    if (keys.size() > size_t(CMessageAttributes::kDatasetCount))
        refuse(f.pathOf("dataset_keys_disabled"), "expected at most 4 values");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].is_boolean())
            refuse(indexed(f.pathOf("dataset_keys_disabled"), i), "expected true or false");
        a.SetDatasetKeyDisabled(static_cast<int>(i) + 1, keys[i].get<bool>());
    }
}

void readScrolling(const Fields& f, CMessageAttributes& a)
{
    a.SetScrollingEnabled(f.boolean("scrolling", a.GetScrollingEnabled()));
    a.SetScrollLeft(f.boolean("scroll_left", a.GetScrollLeft()));
    a.SetBottomLine(static_cast<uint16_t>(f.integer("bottom_line", a.GetBottomLine(), 1, 4)));
    a.SetTopLine(static_cast<uint16_t>(f.integer("top_line", a.GetTopLine(), 1, 4)));
    a.SetScrollLine(static_cast<uint16_t>(f.integer("scroll_line", a.GetScrollLine(), 1, 4)));
    a.SetRepeatScrolling(f.boolean("repeat_scrolling", a.GetRepeatScrolling()));
    a.SetScrollRate(static_cast<uint16_t>(f.integer("scroll_rate", a.GetScrollRate(), 0, 255)));
}

void readOutputs(const Fields& f, CMessageAttributes& a)
{
    a.SetSendToPrinter(f.boolean("send_to_printer", a.GetSendToPrinter()));
    a.SetPrintOnOneLine(f.boolean("print_one_line", a.GetPrintOnOneLine()));
    a.SetPrintCrLf(f.boolean("print_crlf", a.GetPrintCrLf()));
    a.SetChained(f.boolean("chained", a.GetChained()));
    a.SetChainRepeat(f.boolean("chain_repeat", a.GetChainRepeat()));
    a.SetClearDisplay(f.boolean("clear_display", a.GetClearDisplay()));
    a.SetCenter(f.boolean("center", a.GetCenter()));
    a.SetBlink(f.boolean("blink", a.GetBlink()));
}

void readTargets(const Fields& f, CMessageAttributes& a)
{
    a.SetEnergizeAlarmRelay(f.boolean("energize_alarm_relay", false));
    a.SetSuppressOnMaster(f.boolean("suppress_on_master", false));
    a.SetLogMessage(f.boolean("log_message", false));
    a.SetDisplayOnSlaves(f.boolean("display_on_slaves", false));
    a.SetTargetGroup(static_cast<uint32_t>(f.integer("target_group", a.GetTargetGroup(), 0, 15)));
    a.SetTargetUnit(static_cast<uint32_t>(f.integer("target_unit", a.GetTargetUnit(), 0, 4095)));
    a.SetFrameRowsEnabled(f.boolean("frame_rows", false));
    a.SetUpperRow(static_cast<uint32_t>(f.integer("upper_row", a.GetUpperRow(), 1, 8)));
    a.SetLowerRow(static_cast<uint32_t>(f.integer("lower_row", a.GetLowerRow(), 1, 8)));
}

CMessageAttributes readAttributes(const json* object, const std::string& path)
{
    CMessageAttributes a;
    if (object == nullptr)
        return a;
    const Fields f(*object, path);
    readDatasetKeys(f, a);
    readScrolling(f, a);
    readOutputs(f, a);
    readTargets(f, a);
    return a;
}

void readHeader(const Fields& document, CProjectHeader& h)
{
    const json* object = document.find("header");
    if (object == nullptr)
        return;
    const Fields f(*object, "header");
    const std::string description = f.text("description", "");
    if (description.size() > CProjectHeader::kMaxDescription)
        refuse(f.pathOf("description"), "longer than 240 characters");
    h.SetDescription(description);
    const auto main = f.integer("master_main", h.GetMasterMainType(), kMinStoredMainType, kMaxStoredMainType);
    const auto sub = f.integer("master_sub", h.GetMasterSubType(), 0, kMaxStoredSubType);
    h.SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(main), static_cast<uint16_t>(sub));
    h.SetMemoryOption(static_cast<int32_t>(f.integer("memory_option", h.GetMemoryOption(), 0, 5)));
    h.SetMasterGroup(static_cast<uint32_t>(f.integer("master_group", h.GetMasterGroup(), 0, 15)));
    h.SetMasterUnit(static_cast<uint32_t>(f.integer("master_unit", h.GetMasterUnit(), 0, 4095)));
}

void readSystemAttributes(const Fields& document, CSystemAttributes& attributes)
{
    const auto block = document.hex("system_attributes");
    if (!block)
        return;
    if (!attributes.Deserialize(std::span<const uint8_t>(*block)))
        refuse("system_attributes", "expected 64 bytes (128 hexadecimal digits)");
}

CUnit readUnit(const json& object, const std::string& path, uint16_t groupNumber)
{
    const Fields f(object, path);
    CUnit unit(groupNumber, static_cast<uint16_t>(f.integer("number", 0, 0, 4095)));
    unit.SetUnitName(f.text("name", "", false));
    unit.SetNotes(f.text("notes", "", false));
    const auto main = f.integer("main", CUnit::kDefaultMainType, kMinStoredMainType, kMaxStoredMainType);
    const auto sub = f.integer("sub", CUnit::kDefaultSubType, 0, kMaxStoredSubType);
    unit.SetType(static_cast<ENUM_UNITTYPE_MAIN>(main), static_cast<uint16_t>(sub));
    return unit;
}

void readNetwork(const Fields& document, CNetwork& network)
{
    StoredNetworkLoader loader(network);
    const json& groups = document.array("network");
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string path = indexed("network", i);
        const Fields f(groups[i], path);
        CGroup group(static_cast<uint16_t>(f.integer("number", 0, 0, 15)), f.text("name", "", false),
            f.text("notes", "", false));
        const json& units = f.array("units");
        for (size_t u = 0; u < units.size(); ++u)
            group.AddUnit(readUnit(units[u], indexed(f.pathOf("units"), u), group.GetGroupNumber()));
        if (!loader.add(group))
            refuse(path, network.GetLastError());
    }
}

CTodMessage readTodEntry(const json& object, const std::string& path)
{
    const Fields f(object, path);
    CTodMessage e(TodStamp {});
    e.SetMessageNumber(static_cast<uint16_t>(f.integer("number", 0, 0, 65535)));
    e.SetStart({static_cast<int32_t>(f.integer("start_day", 0, 0, kTodMaxDay)),
        static_cast<int32_t>(f.integer("start_month", 0, 0, kTodMaxMonth)),
        static_cast<int32_t>(f.integer("start_hour", 0, 0, kTodMaxHour)),
        static_cast<int32_t>(f.integer("start_minute", 0, 0, kTodMaxMinute))});
    e.SetEnd({static_cast<int32_t>(f.integer("end_day", 0, 0, kTodMaxDay)),
        static_cast<int32_t>(f.integer("end_month", 0, 0, kTodMaxMonth)),
        static_cast<int32_t>(f.integer("end_hour", 0, 0, kTodMaxHour)),
        static_cast<int32_t>(f.integer("end_minute", 0, 0, kTodMaxMinute))});
    return e;
}

void readTimeOfDay(const Fields& document, CTodMessageList& list)
{
    const json* object = document.find("time_of_day");
    if (object == nullptr)
        return;
    const Fields f(*object, "time_of_day");
    list.SetDefaultMessageEnabled(f.boolean("default_enabled", false));
    list.SetDefaultMessageNumber(static_cast<uint16_t>(f.integer("default_number", 0, 0, 65535)));
    const json& entries = f.array("entries");
    if (entries.size() > CTodMessageList::kMaxEntries)
        refuse(f.pathOf("entries"), "more than 16 time-of-day entries");
    for (size_t i = 0; i < entries.size(); ++i)
        list.Add(readTodEntry(entries[i], indexed(f.pathOf("entries"), i)));
}

std::vector<uint16_t> readChain(const Fields& f)
{
    const json& chain = f.array("chain");
    std::vector<uint16_t> numbers;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (!chain[i].is_number_integer() || chain[i].get<int64_t>() < 0 || chain[i].get<int64_t>() > 65535)
            refuse(indexed(f.pathOf("chain"), i), "expected a message number (0 to 65535)");
        numbers.push_back(static_cast<uint16_t>(chain[i].get<int64_t>()));
    }
    return numbers;
}

std::unique_ptr<CMessage> readMessage(const json& object, const std::string& path)
{
    const Fields f(object, path);
    auto m = std::make_unique<CMessage>();
    m->SetNumber(f.integer("number", 0, 0, CMessage::kMaxNumber));
    m->SetAttributes(readAttributes(f.find("attributes"), f.pathOf("attributes")));
    m->SetDataLogCommand(static_cast<uint32_t>(f.integer("data_log", 0, 0, CMessage::kMaxDataLogCommand)));
    if (m->GetAttributes().GetChained()) {
        m->SetText("");
        m->SetChainList(readChain(f));
    } else if (const auto bytes = f.hex("text_hex")) {
        m->SetText(std::string(bytes->begin(), bytes->end()));
    } else {
        const std::string code = f.text("text", "");
        if (const auto problem = findCodeFormProblem(code))
            refuse(f.pathOf("text"),
                "message " + std::to_string(m->GetNumber()) + ", " + describeTextProblem(*problem));
        m->SetText(parseCodeForm(code));
    }
    return m;
}

void readMessages(const Fields& document, const ProjectFileContents& project, CMessageList& list)
{
    const json& messages = document.array("messages");
    MessageImageBuilder builder(project.header, project.network);
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string path = indexed("messages", i);
        auto message = readMessage(messages[i], path);
        const size_t length = builder.imageLength(*message);
        if (length > projectfile::kMaxImageLength)
            refuse(path, "its message image of " + std::to_string(length) + " bytes is over 255 bytes");
        const uint16_t number = message->GetNumber();
        if (list.Add(std::move(message)) == nullptr)
            refuse(path + ".number", "message " + std::to_string(number) + " appears twice");
    }
}

void readDocument(const json& root, ProjectFileContents& out)
{
    const Fields document(root, "");
    if (document.find("format") != nullptr && document.text("format", "") != "qvrpro-project")
        refuse("format", "expected \"qvrpro-project\"");
    document.integer("version", 1, 1, 1);
    readHeader(document, out.header);
    out.defaultAttributes = readAttributes(document.find("default_attributes"), "default_attributes");
    readSystemAttributes(document, out.systemAttributes);
    readNetwork(document, out.network);
    readTimeOfDay(document, out.timeOfDay);
    readMessages(document, out, out.messages);
}

} // namespace

ProjectJsonResult projectFromJson(std::string_view text, ProjectFileContents& out)
{
    out = ProjectFileContents {};
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        return {false, "the text is not a JSON document"};
    try {
        readDocument(root, out);
    } catch (const FieldError& e) {
        return {false, e.text};
    } catch (const json::exception& e) {
        return {false, e.what()};
    }
    return {true, {}};
}

} // namespace qvr
