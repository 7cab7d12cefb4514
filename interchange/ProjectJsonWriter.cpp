// The project as JSON: the writing half of ProjectJson.h. Each record is written as it is
// visited, so the document never exists whole in memory.
#include "interchange/JsonWriter.h"
#include "interchange/ProjectJson.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "message/MessageText.h"
#include "message/StoredTextScanner.h"

namespace qvr {

namespace {

// Pairs are written in list order, so the order written in each call is the order of the keys in
// the JSON.
void writeFlags(JsonWriter& w, std::initializer_list<std::pair<std::string_view, bool>> flags)
{
    for (const auto& [name, flag] : flags)
        w.key(name).value(flag);
}

void writeNumbers(JsonWriter& w, std::initializer_list<std::pair<std::string_view, int64_t>> numbers)
{
    for (const auto& [name, number] : numbers)
        w.key(name).value(number);
}

// The dataset keys and the five model-dependent options come from ModelOptions, not from a, so the
// document shows what the master leaves in effect rather than the stored bits.
void writeAttributes(JsonWriter& w, const CMessageAttributes& a, const ModelOptions& model)
{
    w.beginObject();
    w.key("dataset_keys_disabled").beginArray();
    // Writes every entry of the model's array, so the length is fixed however many keys the
    // imported document gave.
    for (const bool disabled : model.datasetKeyDisabled)
        w.value(disabled);
    w.endArray();
    writeFlags(w, {{"scrolling", a.GetScrollingEnabled()}, {"scroll_left", a.GetScrollLeft()}});
    writeNumbers(w,
        {{"bottom_line", a.GetBottomLine()}, {"top_line", a.GetTopLine()},
            {"scroll_line", a.GetScrollLine()}});
    // Written on its own between the numbers to keep the key order that the import side expects to
    // round-trip.
    w.key("repeat_scrolling").value(a.GetRepeatScrolling());
    w.key("scroll_rate").value(int64_t {a.GetScrollRate()});
    writeFlags(w,
        {{"send_to_printer", a.GetSendToPrinter()}, {"print_one_line", a.GetPrintOnOneLine()},
            {"print_crlf", a.GetPrintCrLf()}, {"chained", a.GetChained()},
            {"chain_repeat", a.GetChainRepeat()}, {"clear_display", a.GetClearDisplay()},
            {"center", a.GetCenter()}, {"blink", a.GetBlink()},
            {"energize_alarm_relay", model.energizeAlarmRelay},
            {"suppress_on_master", model.suppressOnMaster}, {"log_message", model.logMessage},
            {"display_on_slaves", model.displayOnSlaves}});
    writeNumbers(w, {{"target_group", a.GetTargetGroup()}, {"target_unit", a.GetTargetUnit()}});
    w.key("frame_rows").value(model.frameRowsEnabled);
    writeNumbers(w, {{"upper_row", a.GetUpperRow()}, {"lower_row", a.GetLowerRow()}});
    w.endObject();
}

void writeHeader(JsonWriter& w, const CProjectHeader& h)
{
    w.beginObject();
    w.key("description").latin1(h.GetDescription());
    // The master's main type is an enum, cast to int so it is written as a plain number.
    writeNumbers(w,
        {{"master_main", static_cast<int>(h.GetMasterMainType())}, {"master_sub", h.GetMasterSubType()},
            {"memory_option", h.GetMemoryOption()}, {"master_group", h.GetMasterGroup()},
            {"master_unit", h.GetMasterUnit()}});
    w.key("version").beginArray();
    // The version becomes a three-element array in the order major, minor, revision.
    for (const int64_t part : {h.GetVersionMajor(), h.GetVersionMinor(), h.GetVersionRevision()})
        w.value(part);
    w.endArray();
    w.endObject();
}

void writeUnit(JsonWriter& w, const CUnit& unit)
{
    w.beginObject();
    w.key("number").value(int64_t {unit.GetUnitNumber()});
    w.key("name").latin1(unit.GetUnitName());
    w.key("notes").latin1(unit.GetNotes());
    writeNumbers(w, {{"main", static_cast<int>(unit.GetMainType())}, {"sub", unit.GetSubType()}});
    w.endObject();
}

void writeNetwork(JsonWriter& w, const CNetwork& network)
{
    w.beginArray();
    // Groups are written in stored order, each with its units nested as an array.
    for (const CGroup& group : network.GetGroups()) {
        w.beginObject();
        w.key("number").value(int64_t {group.GetGroupNumber()});
        w.key("name").latin1(group.GetGroupName());
        w.key("notes").latin1(group.GetNotes());
        w.key("units").beginArray();
        for (const CUnit& unit : group.GetUnits())
            writeUnit(w, unit);
        w.endArray();
        w.endObject();
    }
    w.endArray();
}

void writeTimeOfDay(JsonWriter& w, const CTodMessageList& list)
{
    w.beginObject();
    w.key("default_enabled").value(list.IsDefaultMessageEnabled());
    w.key("default_number").value(int64_t {list.GetDefaultMessageNumber()});
    w.key("entries").beginArray();
    for (const CTodMessage& e : list.GetEntries()) {
        w.beginObject();
        writeNumbers(w,
            {{"number", e.GetMessageNumber()}, {"start_month", e.GetStartMonth()},
                {"start_day", e.GetStartDay()}, {"start_hour", e.GetStartHour()},
                {"start_minute", e.GetStartMinute()}, {"end_month", e.GetEndMonth()},
                {"end_day", e.GetEndDay()}, {"end_hour", e.GetEndHour()}, {"end_minute", e.GetEndMinute()}});
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

// The attributes object as text, made once for each distinct set of options: a project's
// messages mostly share a few sets, and writing the thirty-odd members again for each message
// was the largest part of the document's time.
class AttributesTexts {
public:
    // A linear search over at most kKept entries. Depth is part of the match because the text is
    // produced by a JsonWriter started at that depth, so the same options nested differently make
    // different text.
    std::string_view text(const CMessageAttributes& attributes, const ModelOptions& model, size_t depth)
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            if (e.attributes == attributes && e.model == model && e.depth == depth) {
                // The most recent first: the next message most likely has the same options.
                std::rotate(m_entries.begin(), m_entries.begin() + static_cast<ptrdiff_t>(i),
                    m_entries.begin() + static_cast<ptrdiff_t>(i) + 1);
                // The view points into an entry's string, and the next call may move or drop
                // entries, so it must be used before calling text again.
                return m_entries.front().text.text();
            }
        }
        // When full, the entry at the back, which is the least recently used, is dropped to make
        // room.
        if (m_entries.size() == kKept)
            m_entries.pop_back();
        Entry e {attributes, model, depth, {}};
        JsonWriter w(e.text, depth);
        writeAttributes(w, attributes, model);
        // Finished before caching, so a later raw() inserts complete text.
        w.finish();
        m_entries.insert(m_entries.begin(), std::move(e));
        return m_entries.front().text.text();
    }

private:
    // Sixteen sets of options are kept; a project with more distinct sets pays for re-formatting
    // on misses.
    static constexpr size_t kKept = 16;
    struct Entry {
        CMessageAttributes attributes;
        ModelOptions model;
        size_t depth;
        StringOutput text;
    };
    std::vector<Entry> m_entries;
};

// Writes the messages one after another; the text forms and the image are made in buffers
// kept from message to message, so a message costs no allocation.
class MessageWriter {
public:
    MessageWriter(JsonWriter& w, const ProjectView& project)
        : m_w(w)
        , m_builder(project.header, project.network)
    {
    }

    // Each message costs one lookup of its ModelOptions, shared by the attributes text, the limits
    // and the image.
    void write(const CMessage& m)
    {
        const ModelOptions model = m_builder.modelOptionsOf(m.GetAttributes());
        m_w.beginObject();
        m_w.key("number").value(int64_t {m.GetNumber()});
        // m_form holds the code form, is written out, and only then is overwritten with the plain
        // form. Swapping these steps would write the same text twice.
        storedTextToCodeForm(m.GetText(), m_form, m_items);
        m_w.key("text").latin1(m_form);
        m_w.key("text_hex").hex(m.GetText());
        storedTextToPlainForm(m.GetText(), m_form);
        m_w.key("plain").latin1(m_form);
        m_w.key("data_log").value(int64_t {m.GetDataLogCommand()});
        m_w.key("chain").beginArray();
        for (const uint16_t number : m.GetChainList())
            m_w.value(int64_t {number});
        m_w.endArray();
        // The cached text is inserted raw. Passing the writer's current depth makes the lookup
        // match text that was built for this nesting.
        m_w.key("attributes").raw(m_attributes.text(m.GetAttributes(), model, m_w.depth()));
        // The image is built in the builder's own buffer, with limits derived from the same
        // attributes and model.
        m_w.key("image").hex(m_builder.buildInPlace(m, model, m_builder.limitsOf(m.GetAttributes(), model)));
        m_w.endObject();
    }

private:
    JsonWriter& m_w;
    MessageImageBuilder m_builder;
    AttributesTexts m_attributes;
    std::string m_form;
    std::vector<TextItem> m_items;
};

} // namespace

// The master type is read once from the header and used to compute the model options for the
// defaults.
bool writeProjectJson(const ProjectView& project, OutputSink& out)
{
    JsonWriter w(out);
    const ENUM_UNITTYPE_MAIN master = project.header.GetMasterMainType();
    w.beginObject();
    w.key("format").utf8("qvrpro-project");
    w.key("version").value(int64_t {1});
    w.key("header");
    writeHeader(w, project.header);
    w.key("default_attributes");
    writeAttributes(w, project.defaultAttributes, modelOptions(project.defaultAttributes, master));
    w.key("system_attributes").hex(project.systemAttributes.Serialize());
    w.key("network");
    writeNetwork(w, project.network);
    w.key("time_of_day");
    writeTimeOfDay(w, project.timeOfDay);
    w.key("messages").beginArray();
    MessageWriter messages(w, project);
    for (const CMessage& m : project.messages.Messages()) {
        // Once a write has failed, the remaining messages are not formatted. The closing calls
        // still run and finish() reports the outcome.
        if (w.failed())
            break;
        messages.write(m);
    }
    w.endArray();
    w.endObject();
    // The document ends with a line end, which projectToJson strips again.
    w.raw("\n");
    return w.finish();
}

std::string projectToJson(const ProjectView& project)
{
    // The whole document is gathered into one string, for callers that want text rather than a
    // sink.
    StringOutput out;
    writeProjectJson(project, out);
    std::string text = std::move(out.text());
    // Assumes the last character is the "\n" written by writeProjectJson.
    text.pop_back(); // the line end after the document
    return text;
}

} // namespace qvr
