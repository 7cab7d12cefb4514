/*
 * Turns the parsed values of one JSON object into message attributes or a project header, and
 * reports where the project file will keep an option differently from how the document gave it.
 * buildAttributes and givenOptions read the same Values. The first builds the record; the second
 * notes which keys were present, plus the model-dependent flags as given. warnAboutKeptMessage and
 * warnAboutKeptDefaults pair the given attributes with a kept copy, which for the defaults comes
 * from keptDefaults' encode-and-decode round trip. warnAboutKeptOptions then compares only the
 * present slots. Warnings are appended to the caller's vector, and no state outlives a call.
 */
#include "interchange/ProjectJsonRecords.h"

#include "message/MessageImage.h"
#include "project/Message.h"

#include <optional>

namespace qvr::projectjson {

namespace {

// These five slots take their kept value from ModelOptions rather than from the record, so
// warnAboutKeptOptions and givenOptions send them down a separate path.
bool isModelOption(size_t slot)
{
    return slot == attr::EnergizeAlarmRelay || slot == attr::SuppressOnMaster || slot == attr::LogMessage
        || slot == attr::DisplayOnSlaves || slot == attr::FrameRows;
}

bool isFlag(size_t slot)
{
    // Indexes kAttributeFields directly, so slot must be below its size. The answer decides
    // whether a value prints as true/false or as a decimal number.
    return kAttributeFields[slot].type == Type::Boolean;
}

// An option as the record holds it, for the options that hold on every master.
int64_t recordValue(const CMessageAttributes& a, size_t slot)
{
    // Bool getters widen to 0 or 1. The model-dependent slots fall to the default and read 0, but
    // warnAboutKeptOptions never asks for them here because isModelOption routes them to
    // modelValue.
    switch (slot) {
    case attr::Scrolling:
        return a.GetScrollingEnabled();
    case attr::ScrollLeft:
        return a.GetScrollLeft();
    case attr::BottomLine:
        return a.GetBottomLine();
    case attr::TopLine:
        return a.GetTopLine();
    case attr::ScrollLine:
        return a.GetScrollLine();
    case attr::RepeatScrolling:
        return a.GetRepeatScrolling();
    case attr::ScrollRate:
        return a.GetScrollRate();
    case attr::SendToPrinter:
        return a.GetSendToPrinter();
    case attr::PrintOneLine:
        return a.GetPrintOnOneLine();
    case attr::PrintCrLf:
        return a.GetPrintCrLf();
    case attr::Chained:
        return a.GetChained();
    case attr::ChainRepeat:
        return a.GetChainRepeat();
    case attr::ClearDisplay:
        return a.GetClearDisplay();
    case attr::Center:
        return a.GetCenter();
    case attr::Blink:
        return a.GetBlink();
    case attr::TargetGroup:
        return a.GetTargetGroup();
    case attr::TargetUnit:
        return a.GetTargetUnit();
    case attr::UpperRow:
        return a.GetUpperRow();
    case attr::LowerRow:
        return a.GetLowerRow();
    default:
        return 0;
    }
}

// A model-dependent option as the master's rules leave it.
bool modelValue(const ModelOptions& model, size_t slot)
{
    // Only slots passing isModelOption reach this switch, so the default branch serves FrameRows
    // alone.
    switch (slot) {
    case attr::EnergizeAlarmRelay:
        return model.energizeAlarmRelay;
    case attr::SuppressOnMaster:
        return model.suppressOnMaster;
    case attr::LogMessage:
        return model.logMessage;
    case attr::DisplayOnSlaves:
        return model.displayOnSlaves;
    default:
        return model.frameRowsEnabled;
    }
}

std::string valueText(int64_t value, bool flag)
{
    // Any nonzero value counts as true, so a flag value of 4 prints "true".
    if (flag)
        return value != 0 ? "true" : "false";
    return std::to_string(value);
}

// Where the options were given ("default_attributes", "messages[3].attributes"), put into
// words only for a warning: most values are kept as given, and a project has many messages.
struct OptionsPath {
    // String views, not copies: every caller passes string literals, which outlive the path.
    std::string_view head;
    // Empty for the defaults, which sit at one place in the document rather than in an array.
    std::optional<size_t> index;
    std::string_view tail;

    // {"messages", 3, ".attributes"} gives "messages[3].attributes", and {"default_attributes",
    // {}, ""} gives "default_attributes". It is built only when a warning is actually pushed.
    std::string text() const
    {
        std::string path(head);
        if (index)
            path += "[" + std::to_string(*index) + "]";
        return path.append(tail);
    }
};

void warnChanged(const OptionsPath& path, std::string_view field, int64_t given, int64_t kept, bool flag,
    std::vector<std::string>& warnings)
{
    // Equal values add nothing. A flag given as 0 but kept as 1 adds "<path>.<field>: false given,
    // true kept".
    if (given != kept)
        warnings.push_back(path.text() + "." + std::string(field) + ": " + valueText(given, flag) + " given, "
            + valueText(kept, flag) + " kept");
}

// Rows upside down reach the panel as given; nothing else would tell.
void warnAboutUpsideDownRows(const CMessageAttributes& kept, const ModelOptions& model,
    const OptionsPath& path, std::vector<std::string>& warnings)
{
    // The reversed order matters only when the master leaves both frame rows and display on slaves
    // in effect. Upper row 5 with lower row 2 then warns, while the same rows with frame rows off
    // stay silent.
    if (model.frameRowsEnabled && model.displayOnSlaves && kept.GetUpperRow() > kept.GetLowerRow())
        warnings.push_back(path.text() + ".upper_row: " + std::to_string(kept.GetUpperRow())
            + " is greater than lower_row " + std::to_string(kept.GetLowerRow()) + ", kept as given");
}

void warnAboutKeptOptions(const CMessageAttributes& given, const GivenOptions& options,
    const CMessageAttributes& kept, ENUM_UNITTYPE_MAIN master, const OptionsPath& path,
    std::vector<std::string>& warnings)
{
    // Options kept exactly as given, the usual case, can differ from nothing that was given: what
    // was kept already holds the master's rules. Only rows kept upside down are left to tell.
    if (given == kept) {
        // A cheap check of the row order first, so modelOptions is computed only in the rare
        // reversed case.
        if (kept.GetUpperRow() > kept.GetLowerRow())
            warnAboutUpsideDownRows(kept, modelOptions(kept, master), path, warnings);
        return;
    }
    // The model is taken from the kept attributes, so model-dependent values are compared against
    // what the master actually allows.
    const ModelOptions model = modelOptions(kept, master);
    // Only keys the document gave are compared, so an absent key can never warn. present holds bit
    // `slot` for slot `slot`.
    for (size_t slot = attr::Scrolling; slot < kAttributeFields.size(); ++slot) {
        if ((options.present & (1u << slot)) == 0)
            continue;
        const std::string_view field = kAttributeFields[slot].name;
        // For model-dependent options, the value the document gave comes from the modelFlags bit,
        // because the given record may already have had these flags forced.
        if (isModelOption(slot))
            warnChanged(
                path, field, (options.modelFlags >> slot) & 1u, modelValue(model, slot), true, warnings);
        else
            warnChanged(
                path, field, recordValue(given, slot), recordValue(kept, slot), isFlag(slot), warnings);
    }
    // Only the first datasetKeyCount keys were given. With count 2 and datasetKeys 0b10, key 0 was
    // given enabled and key 1 disabled, and each is compared with the model's value.
    for (size_t i = 0; i < options.datasetKeyCount; ++i) {
        const bool disabled = (options.datasetKeys >> i) & 1u;
        if (disabled != model.datasetKeyDisabled[i])
            warnChanged(path, "dataset_keys_disabled[" + std::to_string(i) + "]", disabled,
                model.datasetKeyDisabled[i], true, warnings);
    }
    // Runs after the per-field warnings, so the row warning is always the last one for this path.
    warnAboutUpsideDownRows(kept, model, path, warnings);
}

} // namespace

// Starting from a default CMessageAttributes means an absent key keeps the constructor's value
// through the getter fallback. The model-dependent flags are the exception: when absent they fall
// back to false.
CMessageAttributes buildAttributes(const Values& v, const DatasetKeys& keys)
{
    CMessageAttributes a;
    // SetDatasetKeyDisabled is numbered from 1, so the first key in document order becomes key 1.
    for (size_t i = 0; i < keys.count; ++i)
        a.SetDatasetKeyDisabled(static_cast<int>(i) + 1, keys.values[i]);
    a.SetScrollingEnabled(v.flag(attr::Scrolling, a.GetScrollingEnabled()));
    a.SetScrollLeft(v.flag(attr::ScrollLeft, a.GetScrollLeft()));
    // Numbers are narrowed by unsigned conversion, which is modular: 65537 becomes 1 as a
    // uint16_t.
    a.SetBottomLine(static_cast<uint16_t>(v.number(attr::BottomLine, a.GetBottomLine())));
    a.SetTopLine(static_cast<uint16_t>(v.number(attr::TopLine, a.GetTopLine())));
    a.SetScrollLine(static_cast<uint16_t>(v.number(attr::ScrollLine, a.GetScrollLine())));
    a.SetRepeatScrolling(v.flag(attr::RepeatScrolling, a.GetRepeatScrolling()));
    a.SetScrollRate(static_cast<uint16_t>(v.number(attr::ScrollRate, a.GetScrollRate())));
    a.SetSendToPrinter(v.flag(attr::SendToPrinter, a.GetSendToPrinter()));
    a.SetPrintOnOneLine(v.flag(attr::PrintOneLine, a.GetPrintOnOneLine()));
    a.SetPrintCrLf(v.flag(attr::PrintCrLf, a.GetPrintCrLf()));
    a.SetChained(v.flag(attr::Chained, a.GetChained()));
    a.SetChainRepeat(v.flag(attr::ChainRepeat, a.GetChainRepeat()));
    a.SetClearDisplay(v.flag(attr::ClearDisplay, a.GetClearDisplay()));
    a.SetCenter(v.flag(attr::Center, a.GetCenter()));
    a.SetBlink(v.flag(attr::Blink, a.GetBlink()));
    // A fallback of false rather than the current value: an absent model option is taken as off.
    a.SetEnergizeAlarmRelay(v.flag(attr::EnergizeAlarmRelay, false));
    a.SetSuppressOnMaster(v.flag(attr::SuppressOnMaster, false));
    a.SetLogMessage(v.flag(attr::LogMessage, false));
    a.SetDisplayOnSlaves(v.flag(attr::DisplayOnSlaves, false));
    a.SetTargetGroup(static_cast<uint32_t>(v.number(attr::TargetGroup, a.GetTargetGroup())));
    a.SetTargetUnit(static_cast<uint32_t>(v.number(attr::TargetUnit, a.GetTargetUnit())));
    a.SetFrameRowsEnabled(v.flag(attr::FrameRows, false));
    a.SetUpperRow(static_cast<uint32_t>(v.number(attr::UpperRow, a.GetUpperRow())));
    a.SetLowerRow(static_cast<uint32_t>(v.number(attr::LowerRow, a.GetLowerRow())));
    return a;
}

void applyHeader(const Values& v, CProjectHeader& h)
{
    // Values::bytes returns an empty string for an absent key, so a header without "description"
    // ends up with an empty description.
    h.SetDescription(v.bytes(header::Description));
    // Main and sub each fall back to the header's current model and are then set together in one
    // call.
    const auto main = v.number(header::MasterMain, h.GetMasterMainType());
    const auto sub = v.number(header::MasterSub, h.GetMasterSubType());
    h.SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(main), static_cast<uint16_t>(sub));
    h.SetMemoryOption(static_cast<int32_t>(v.number(header::MemoryOption, h.GetMemoryOption())));
    h.SetMasterGroup(static_cast<uint32_t>(v.number(header::MasterGroup, h.GetMasterGroup())));
    h.SetMasterUnit(static_cast<uint32_t>(v.number(header::MasterUnit, h.GetMasterUnit())));
}

// A model flag sets its modelFlags bit only when it was given as true, so a zero bit under a
// present bit means "given false". dataLog and chain are left false here.
GivenOptions givenOptions(const Values& v, const DatasetKeys& keys)
{
    GivenOptions given;
    for (size_t slot = 0; slot < kAttributeFields.size(); ++slot) {
        if (!v.present[slot])
            continue;
        given.present |= 1u << slot;
        if (isModelOption(slot) && v.slots[slot].flag)
            given.modelFlags |= 1u << slot;
    }
    for (size_t i = 0; i < keys.count; ++i)
        given.datasetKeys |= static_cast<uint8_t>(keys.values[i] ? 1u << i : 0u);
    // The count lets the caller tell an ungiven key from one given as enabled, since both have a
    // zero bit.
    given.datasetKeyCount = static_cast<uint8_t>(keys.count);
    return given;
}

// Warnings for the attributes come first, under "messages[i].attributes", then data_log under
// "messages[i]".
void warnAboutKeptMessage(const CMessage& given, const GivenOptions& options, const CMessage& kept,
    ENUM_UNITTYPE_MAIN master, size_t index, std::vector<std::string>& warnings)
{
    warnAboutKeptOptions(given.GetAttributes(), options, kept.GetAttributes(), master,
        {"messages", index, ".attributes"}, warnings);
    // data_log is compared only when the document gave it; otherwise a default that differs would
    // warn falsely.
    if (options.dataLog)
        warnChanged({"messages", index, ""}, "data_log", given.GetDataLogCommand(), kept.GetDataLogCommand(),
            false, warnings);
}

// The project file stores the defaults as an image header and the frame rows beside it, and
// reads them back under the master's rules.
CMessageAttributes keptDefaults(const CMessageAttributes& given, ENUM_UNITTYPE_MAIN master)
{
    // The defaults are encoded and decoded back so the kept copy loses whatever the header cannot
    // hold. A single leading byte of header.size() + 1 is put before the header, so a 20-byte
    // header makes a 21-byte image starting with 21.
    const std::vector<uint8_t> header = encodeAttributesHeader(given, master);
    std::vector<uint8_t> image {static_cast<uint8_t>(header.size() + 1)};
    image.insert(image.end(), header.begin(), header.end());
    CMessageAttributes kept;
    decodeAttributesHeader(image, kept, master);
    // The frame rows are not taken from the decoded header. They are copied from the given
    // attributes only when the master enables frame rows; otherwise kept keeps its own defaults.
    if (modelOptions(given, master).frameRowsEnabled) {
        kept.SetFrameRowsEnabled(true);
        kept.SetUpperRow(given.GetUpperRow());
        kept.SetLowerRow(given.GetLowerRow());
    }
    // Applied last, after the rows are restored, so the rows too are subject to the master's
    // rules.
    kept.ApplyMasterRules(master);
    return kept;
}

void warnAboutKeptDefaults(const CMessageAttributes& given, const GivenOptions& options,
    ENUM_UNITTYPE_MAIN master, std::vector<std::string>& warnings)
{
    // The defaults report under "default_attributes" with no index.
    warnAboutKeptOptions(
        given, options, keptDefaults(given, master), master, {"default_attributes", {}, ""}, warnings);
}

} // namespace qvr::projectjson
