/*
 * Builds the Allen-Bradley Remote I/O page and its rules. Nearly all controls map to bit ranges
 * through the field table; only the split baud rate, the data set ticks and bit 7 of offset 30 are
 * handled by hand. items narrows the rack lists by PLC type and the partial rack start by rack
 * size. isEnabled greys each data set group behind its tick, and greys key and LED controls
 * without a QVRD panel. normalize clears or clamps hidden values, and validateRules rejects racks
 * too large for four-bit fields.
 */
#include "drivers/common/KestrelRemoteIoPage.h"
#include "drivers/common/KestrelDataSets.h"
#include "drivers/common/KestrelLists.h"

namespace qvr::plc {

namespace {

using R = KestrelRemoteIoRecord;
using K = PlcFieldKind;
using namespace kestrel;

// rackSize is an index 0-3 into these sizes, stored in offset 31 as index + 1.
constexpr int kRackSizes = 4; // "1/4" .. "FULL"
constexpr int kRackWithoutBit7 = 3; // the "PLC I/O Rack #" index that leaves offset 30 bit 7 clear

// Each data set group is followed by its own rack, group and active controls. The key and LED
// racks get only four bits, bits 0-3 of offsets 56 and 54.
std::vector<PlcFieldDef<R>> remoteIoDefs()
{
    const auto& racks = allRackItems();
    std::vector<PlcFieldDef<R>> defs = {
        {&R::plcType, {"PLC Type", "plcType", K::Radio, plcTypes()}, bits(30, 0, 1)},
        {&R::rackActive, {"PLC Type: Active Rack", "rackActive", K::Check}, bits(30, 5, 1)},
        {&R::plcRack, {"PLC Type: PLC I/O Rack #", "plcRack", K::List, racks}, bits(31, 0, 5)},
        {&R::rackSize, {"Rack Size", "rackSize", K::List, {"1/4", "1/2", "3/4", "FULL"}}, plusOne(31, 5, 3)},
        {&R::partialStart, {"Start 1/4 of Partial Rack", "partialStart", K::List, lists::numbers(0, 3)},
            bits(32, 3, 2)},
        {&R::dataGroup, {"I/O Group # (Data Bits)", "dataGroup", K::List, groups()}, bits(32, 0, 3)},
        {&R::controlGroup, {"I/O Group # (Control Bits)", "controlGroup", K::List, groups()}, bits(33, 0, 3)},
        {&R::baud, {"Baud Rate", "baud", K::List, {"56.6K", "115.2K", "230.4K"}}, {}},
        {&R::commandMode, {"Block Transfer Command Mode", "commandMode", K::Check}, bits(4, 7, 1)},
    };
    append(defs, dataSetDefs<R>(true));
    append<R>(defs,
        {
            {&R::qvrActive, {"Map Data Sets to QVR: Active Rack", "qvrActive", K::Check}, bits(4, 5, 1)},
            {&R::qvrRack, {"Map Data Sets to QVR: PLC I/O Rack #", "qvrRack", K::List, racks},
                bits(59, 0, 5)},
            {&R::qvrGroup, {"Map Data Sets to QVR: PLC I/O Group #", "qvrGroup", K::List, groups()},
                bits(59, 5, 3)},
        });
    append(defs, dataSetDefs<R>(false));
    append<R>(defs,
        {
            {&R::plcMapRack, {"Map Data Sets to PLC: PLC I/O Rack #", "plcMapRack", K::List, racks},
                bits(58, 0, 5)},
            {&R::plcMapGroup, {"Map Data Sets to PLC: PLC I/O Group #", "plcMapGroup", K::List, groups()},
                bits(58, 5, 3)},
            {&R::functionKeys, {"Function Keys to Map to PLC", "functionKeys", K::List, lists::keyCounts()},
                bits(28, 0, 3)},
            {&R::keyRack, {"Function Keys: PLC I/O Rack #", "keyRack", K::List, racks}, bits(56, 0, 4)},
            {&R::keyGroup, {"Function Keys: PLC I/O Group #", "keyGroup", K::List, groups()}, bits(55, 0, 4)},
            {&R::ledControl, {"LED Control", "ledControl", K::List, lists::ledControl()}, plusOne(54, 5, 2)},
            {&R::leds, {"LEDs to Control", "leds", K::List, lists::keyCounts()}, bits(28, 3, 3)},
            {&R::ledRack, {"LEDs: PLC I/O Rack #", "ledRack", K::List, racks}, bits(54, 0, 4)},
            {&R::ledGroup, {"LEDs: PLC I/O Group #", "ledGroup", K::List, groups()}, bits(55, 4, 4)},
            {&R::ledActive, {"LEDs: Active Rack", "ledActive", K::Check}, bits(54, 7, 1)},
            {&R::readRack, {"Read I/O Rack #", "readRack", K::List, racks}, bits(27, 0, 5)},
            {&R::readGroup, {"Read I/O Group #", "readGroup", K::List, groups()}, bits(27, 5, 3)},
            {&R::readModule, {"Read I/O Module #", "readModule", K::List, modules()}, bits(56, 5, 1)},
            {&R::readPartial, {"Read Enable Partial Rack", "readPartial", K::Check}, bits(33, 4, 1)},
            {&R::writeRack, {"Write I/O Rack #", "writeRack", K::List, racks}, bits(61, 0, 5)},
            {&R::writeGroup, {"Write I/O Group #", "writeGroup", K::List, groups()}, bits(61, 5, 3)},
            {&R::writeModule, {"Write I/O Module #", "writeModule", K::List, modules()}, bits(56, 6, 1)},
            {&R::writePartial, {"Write Enable Partial Rack", "writePartial", K::Check}, bits(33, 5, 1)},
        });
    return defs;
}

} // namespace

// Offset 13 is absent here, while 58, 59 and 61 hold this page's rack and group bytes.
KestrelRemoteIoPage::KestrelRemoteIoPage()
    : RecordPage<R>(remoteIoDefs(), {4, 27, 28, 30, 31, 32, 33, 54, 55, 56, 57, 58, 59, 61})
{
}

bool KestrelRemoteIoPage::isRack(size_t field) const
{
    return is(field, &R::plcRack) || is(field, &R::qvrRack) || is(field, &R::plcMapRack)
        || is(field, &R::keyRack) || is(field, &R::ledRack) || is(field, &R::readRack)
        || is(field, &R::writeRack);
}

std::vector<std::string> KestrelRemoteIoPage::items(size_t field) const
{
    if (isRack(field))
        return rackItems(record.plcType);
    // Start choices shrink with the rack size: "1/4" (index 0) offers 0 to 3, "3/4" (index 2)
    // offers 0 to 1, and "FULL" offers only 0.
    if (is(field, &R::partialStart))
        return lists::numbers(0, kRackSizes - 1 - record.rackSize);
    return fields()[field].items;
}

bool KestrelRemoteIoPage::isEnabled(size_t field, bool isQVRD) const
{
    // The group checks are written out here, rather than through dataSetEnabled, because each
    // group's rack, group and active controls follow the same tick.
    if (is(field, &R::qvrCount) || is(field, &R::qvrStart) || is(field, &R::qvrActive)
        || is(field, &R::qvrRack) || is(field, &R::qvrGroup))
        return record.mapQvr != 0;
    if (is(field, &R::plcCount) || is(field, &R::plcStart) || is(field, &R::plcMapRack)
        || is(field, &R::plcMapGroup))
        return record.mapPlc != 0;
    // Key and LED controls depend only on the QVRD flag, not on the LED control choice.
    if (is(field, &R::functionKeys) || is(field, &R::keyRack) || is(field, &R::keyGroup)
        || is(field, &R::ledControl) || is(field, &R::leds) || is(field, &R::ledRack)
        || is(field, &R::ledGroup) || is(field, &R::ledActive))
        return isQVRD;
    return true;
}

void KestrelRemoteIoPage::decodeRest(const PlcAttributeSet& set)
{
    record.baud = readSplitBaud(set);
    readDataSetTicks(record);
}

void KestrelRemoteIoPage::encodeRest(PlcAttributeSet& set) const
{
    writeSplitBaud(set, record.baud);
    // For example, plcRack 3 leaves bit 7 as it was in the set, while any other rack index sets
    // it.
    if (record.plcRack != kRackWithoutBit7)
        set.byte30 |= 0x80;
}

void KestrelRemoteIoPage::normalize(bool)
{
    R& r = record;
    // This clears the whole hidden group, including its rack, group and active box, so an unticked
    // group holds only zeros.
    if (!r.mapQvr)
        r.qvrCount = r.qvrStart = r.qvrActive = r.qvrRack = r.qvrGroup = 0;
    if (!r.mapPlc)
        r.plcCount = r.plcStart = r.plcMapRack = r.plcMapGroup = 0;
    // Only seven racks exist for PLC 2, so every rack index is clamped to 6; for example, 15
    // becomes 6.
    if (r.plcType == kPlc2) {
        for (int R::*rack :
            {&R::plcRack, &R::qvrRack, &R::plcMapRack, &R::keyRack, &R::ledRack, &R::readRack, &R::writeRack})
            r.*rack = std::min(r.*rack, kLastPlc2Rack);
    }
    // The partial rack list holds 0 .. 3 - rack size: keep the choice while it is still there.
    if (r.partialStart > kRackSizes - 1 - r.rackSize)
        r.partialStart = 0;
}

void KestrelRemoteIoPage::onChanged(size_t field)
{
    // Runs after a field change; only the two group ticks have an effect here.
    showOneDataSetWhenTicked(*this, field, record);
}

std::optional<PlcFieldError> KestrelRemoteIoPage::validateRules() const
{
    // These two racks are kept in four bits: a higher rack would be cut to another rack.
    for (int R::*rack : {&R::keyRack, &R::ledRack}) {
        // For example, rack index 16 (octal 20) would be stored in four bits as 0.
        if (record.*rack > kLastFourBitRack) {
            // The key rack is checked first, so only its error is returned when both racks are too
            // high.
            const size_t field = indexOf(rack);
            return PlcFieldError {field,
                "\"" + fields()[field].key + "\" holds racks 0 to 17 (octal) only: choose one of these."};
        }
    }
    return std::nullopt;
}

} // namespace qvr::plc
