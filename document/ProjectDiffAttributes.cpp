// The system attributes part of a project comparison: the fields of the System Attributes
// sheet by their labels, and the PLC driver's bytes by the labels of the driver's dialog.
#include "base/HexText.h"
#include "document/ProjectDiff.h"
#include "document/ProjectPlc.h"
#include "drivers/common/PlcDrivers.h"

#include <cstdio>
#include <functional>
#include <map>

namespace qvr {

namespace {

// A sheet label and a function that renders that field of a block as text. Fields are compared by
// this rendered text.
struct AttributeField {
    const char* label;
    std::function<std::string(const CSystemAttributes&)> value;
};

std::string number(unsigned value)
{
    return std::to_string(value);
}

std::string ticked(bool on)
{
    return on ? "ticked" : "not ticked";
}

// Hours, minutes, seconds, e.g. {7, 5, 0} gives "07:05:00".
std::string timeText(const std::array<uint8_t, 3>& hms)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", hms[0], hms[1], hms[2]);
    return text;
}

// One byte as a one-character string; a zero byte gives a string holding a NUL.
std::string character(uint8_t c)
{
    return std::string(1, static_cast<char>(c));
}

// 0 is "none", 1 is "CRC", 2 is "XOR", and any other value is shown as its number, e.g. 5 gives
// "5".
std::string checksumText(uint8_t kind)
{
    return kind == 0 ? "none" : kind == 1 ? "CRC" : kind == 2 ? "XOR" : number(kind);
}

// The sheet's fields, General page then Communication page; list fields by their index.
const std::vector<AttributeField>& attributeFields()
{
    using A = CSystemAttributes;
    // The table is built once, on the first call. Its order is the order of the system-attribute
    // items in a comparison.
    static const std::vector<AttributeField> fields = {
        {"Blink ON Interval", [](const A& a) { return number(a.blinkOnInterval); }},
        {"Blink OFF Interval", [](const A& a) { return number(a.blinkOffInterval); }},
        {"Upward Scroll Time Interval", [](const A& a) { return number(a.upScrollInterval); }},
        {"Right to Left Scroll Time Interval", [](const A& a) { return number(a.leftScrollInterval); }},
        {"Chain Message Time Interval", [](const A& a) { return number(a.chainInterval); }},
        {"Display Saver Time-out", [](const A& a) { return number(a.displaySaverTimeout); }},
        {"Blink ON Delimiter", [](const A& a) { return character(a.blinkOnDelimiter); }},
        {"Blink OFF Delimiter", [](const A& a) { return character(a.blinkOffDelimiter); }},
        {"Nulls after Carriage Return", [](const A& a) { return number(a.nullsAfterCr); }},
        {"Print Time and Date before a message", [](const A& a) { return ticked(a.printTimeDate); }},
        {"Relay Energized", [](const A& a) { return number(a.relayEnergized); }},
        {"Time Relay ON", [](const A& a) { return timeText(a.relayOnTime); }},
        {"Time Relay OFF", [](const A& a) { return timeText(a.relayOffTime); }},
        {"Enable Data Logging", [](const A& a) { return ticked(a.dataLogging); }},
        {"Maximum Data Log Entries", [](const A& a) { return number(a.maxDataLogEntries); }},
        {"Clear FIFO Message Number", [](const A& a) { return number(a.clearFifoMessage); }},
        {"Computer Interface Baud Rate", [](const A& a) { return number(a.ciBaud); }},
        {"Computer Interface Parity", [](const A& a) { return number(a.ciParity); }},
        {"Computer Interface Stop Bits", [](const A& a) { return number(a.ciStopBits); }},
        {"Computer Interface Check Sum", [](const A& a) { return checksumText(a.ciChecksum); }},
        {"Terminal Mode Baud Rate", [](const A& a) { return number(a.termBaud); }},
        {"Terminal Mode Parity", [](const A& a) { return number(a.termParity); }},
        {"Terminal Mode Stop Bits", [](const A& a) { return number(a.termStopBits); }},
        {"Tape Mode Baud Rate", [](const A& a) { return number(a.tapeBaud); }},
        {"Printer Baud Rate", [](const A& a) { return number(a.printerBaud); }},
        {"Printer Parity", [](const A& a) { return number(a.printerParity); }},
        {"Printer Stop Bits", [](const A& a) { return number(a.printerStopBits); }},
        {"Input Lines", [](const A& a) { return a.parallelInputLines == 0 ? "Inverted" : "Non Inverted"; }},
        {"Input Setting", [](const A& a) { return a.parallelInputSetting == 0 ? "BCD" : "Binary"; }},
        {"Input Debounce Time", [](const A& a) { return number(a.inputDebounce); }},
        {"Input Scan Time", [](const A& a) { return number(a.inputScan); }},
        {"Input FIFO Display Time", [](const A& a) { return number(a.fifoDisplayTime); }},
        {"Reserved bytes",
            [](const A& a) {
                // All five reserved bytes go into one hex value, so any change among them shows as
                // a single item.
                const uint8_t bytes[]
                    = {a.reserved8, a.reserved34[0], a.reserved34[1], a.reserved62[0], a.reserved62[1]};
                return bytesToSpacedHex(bytes);
            }},
    };
    return fields;
}

// The driver-owned bytes of a block (everything else zeroed), to tell whether the PLC part differs.
SystemAttributesBlock plcPart(const CSystemAttributes& attributes)
{
    // Only the driver-owned fields are copied over; every other field keeps its default. Two such
    // blocks are therefore equal exactly when their driver-owned fields match, and a driver-owned
    // field that is not copied here is never noticed by diffPlc.
    CSystemAttributes only;
    only.plcByte4 = attributes.plcByte4;
    only.plcFlag = attributes.plcFlag;
    only.plcByte13 = attributes.plcByte13;
    only.plcByte27 = attributes.plcByte27;
    only.plcByte28 = attributes.plcByte28;
    only.plcBytes30 = attributes.plcBytes30;
    only.plcBytes53 = attributes.plcBytes53;
    return only.Serialize();
}

// The driver's dialog on opening: its mode (Allen-Bradley) and every field's shown value.
std::map<std::string, std::string> plcFields(
    const plc::PlcDriverInfo& driver, const CSystemAttributes& attributes, const CProjectHeader& header)
{
    // The editor is given a pointer into `block`. Since `block` is declared first, it is destroyed
    // after the editor.
    const SystemAttributesBlock block = attributes.Serialize();
    const plc::PlcEditor editor(driver, block.data(), CPanel().IsPanelQVRD(header.GetMasterMainType()));
    std::map<std::string, std::string> fields;
    // Only drivers with modes get a mode entry, under plc::kModeKey, named by indexing modeNames
    // with the editor's mode.
    if (editor.hasModes())
        fields[plc::kModeKey] = plc::kestrel::modeNames()[static_cast<size_t>(editor.mode())];
    const plc::PlcPage& page = editor.page();
    // Each field is keyed by its key with the text the dialog shows; when two fields share a key,
    // the later one wins.
    for (size_t field = 0; field < page.fields().size(); ++field)
        fields[page.fields()[field].key] = plc::shownText(page, field);
    return fields;
}

// Null when the master's panel details are unknown or no driver matches its PLC manufacturer and
// model codes.
const plc::PlcDriverInfo* driverOf(const CProjectHeader& header)
{
    PANELDETAILS details;
    if (!CPanel().GetPanelDetails(header.GetMasterMainType(), header.GetMasterSubType(), details))
        return nullptr;
    return plc::findPlcDriver(details.plcMfgCode, details.plcModelCode);
}

void diffPlc(const CSystemAttributes& a, const CProjectHeader& headerA, const CSystemAttributes& b,
    const CProjectHeader& headerB, std::vector<DiffItem>& out)
{
    const SystemAttributesBlock partA = plcPart(a);
    const SystemAttributesBlock partB = plcPart(b);
    // Identical driver-owned bytes mean nothing to report, whatever the masters' drivers.
    if (partA == partB)
        return;
    const plc::PlcDriverInfo* driverA = driverOf(headerA);
    const plc::PlcDriverInfo* driverB = driverOf(headerB);
    // The bytes are shown raw when `a`'s master has no driver, or when the two masters use
    // different drivers (including when `b`'s has none).
    if (driverA == nullptr || driverA != driverB) {
        // No one dialog reads both: the bytes themselves.
        out.push_back({DiffArea::PlcAttributes, DiffKind::Changed, {}, "PLC attributes", "Driver bytes",
            bytesToSpacedHex(partA), bytesToSpacedHex(partB)});
        return;
    }
    const auto fieldsA = plcFields(*driverA, a, headerA);
    const auto fieldsB = plcFields(*driverB, b, headerB);
    // The count is kept so the end of the function can tell whether the dialog's fields showed any
    // difference.
    size_t before = out.size();
    // A key missing from `b` compares as an empty value and stays a Changed item with an empty
    // `after`.
    for (const auto& [key, value] : fieldsA) {
        const auto found = fieldsB.find(key);
        const std::string other = found == fieldsB.end() ? std::string() : found->second;
        if (other != value)
            out.push_back(
                {DiffArea::PlcAttributes, DiffKind::Changed, {}, "PLC attributes", key, value, other});
    }
    // Keys only `b`'s dialog has get an empty `before`.
    for (const auto& [key, value] : fieldsB)
        if (!fieldsA.count(key))
            out.push_back({DiffArea::PlcAttributes, DiffKind::Changed, {}, "PLC attributes", key, {}, value});
    // Bytes the dialog does not show (or shows alike) still differ: say so rather than nothing.
    if (out.size() == before)
        out.push_back({DiffArea::PlcAttributes, DiffKind::Changed, {}, "PLC attributes", "Driver bytes",
            bytesToSpacedHex(partA), bytesToSpacedHex(partB)});
}

} // namespace

// The sheet's fields come first, in table order, and the PLC items follow.
void diffSystemAttributes(const CSystemAttributes& a, const CProjectHeader& headerA,
    const CSystemAttributes& b, const CProjectHeader& headerB, std::vector<DiffItem>& out)
{
    for (const AttributeField& field : attributeFields()) {
        const std::string before = field.value(a);
        const std::string after = field.value(b);
        if (before != after)
            out.push_back({DiffArea::SystemAttributes, DiffKind::Changed, {}, "System attributes",
                field.label, before, after});
    }
    diffPlc(a, headerA, b, headerB, out);
}

} // namespace qvr
