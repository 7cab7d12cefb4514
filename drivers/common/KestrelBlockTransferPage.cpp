/*
 * Builds the Allen-Bradley Block Transfer page on top of the shared data set and QVRD defs. Most
 * controls map to bit ranges through the field table. The split baud rate, the block write pair
 * and the block transfer marker are placed by hand in decodeRest and encodeRest. items, isEnabled
 * and normalize keep the rack lists, the greyed controls and the stored values in step with the
 * PLC type, the check boxes and the QVRD flag.
 */
#include "drivers/common/KestrelBlockTransferPage.h"
#include "drivers/common/KestrelDataSets.h"
#include "drivers/common/KestrelLists.h"

namespace qvr::plc {

namespace {

using R = KestrelBlockTransferRecord;
using K = PlcFieldKind;
using namespace kestrel;

// Set on every encode, so kestrel::readMode reports Block Transfer for this block as long as no
// Data Highway bit of offset 28 is set.
constexpr uint8_t kBlockTransferMarker = 0x10; // offset 30 bit 4
// Offset 54 bits 0-1: block transfer write off, on with "Active Rack", on without it.
constexpr uint8_t kWriteOff = 0;
// Value 3 is never written, but decodeRest reads it like kWriteInactive: write on, Active Rack
// off.
constexpr uint8_t kWriteActive = 1;
constexpr uint8_t kWriteInactive = 2;

// Baud, blockWrite and writeActive carry empty bit specs because decodeRest and encodeRest handle
// them. The rack lists hold all 32 racks, and items narrows them for PLC 2.
std::vector<PlcFieldDef<R>> blockTransferDefs()
{
    const auto& racks = allRackItems();
    std::vector<PlcFieldDef<R>> defs = {
        {&R::plcType, {"PLC Type", "plcType", K::Radio, plcTypes()}, bits(30, 0, 1)},
        {&R::baud, {"Baud Rate", "baud", K::List, {"57.6 K", "115.2 K", "230.4 K"}}, {}},
        {&R::commandMode, {"Block Transfer Command Mode", "commandMode", K::Check}, bits(4, 7, 1)},
    };
    append(defs, dataSetDefs<R>(true));
    append(defs, dataSetDefs<R>(false));
    append(defs, qvrdBoxDefs<R>());
    append<R>(defs,
        {
            {&R::blockWrite, {"Enable Block Transfer Write", "blockWrite", K::Check}, {}},
            {&R::writeActive, {"Block Transfer Write: Active Rack", "writeActive", K::Check}, {}},
            {&R::writeBoxRack, {"Block Transfer Write: PLC I/O Rack #", "writeBoxRack", K::List, racks},
                bits(13, 0, 5)},
            {&R::writeBoxGroup, {"Block Transfer Write: PLC I/O Group #", "writeBoxGroup", K::List, groups()},
                bits(13, 5, 3)},
            {&R::writeBoxModule,
                {"Block Transfer Write: PLC I/O Module #", "writeBoxModule", K::List, modules()},
                bits(31, 6, 1)},
            {&R::writeBoxPartial, {"Block Transfer Write: Enable Partial Rack", "writeBoxPartial", K::Check},
                bits(31, 7, 1)},
            {&R::blockRead, {"Enable Block Transfer Read", "blockRead", K::Check}, bits(54, 2, 1)},
            {&R::readBoxRack, {"Block Transfer Read: PLC I/O Rack #", "readBoxRack", K::List, racks},
                bits(32, 0, 5)},
            {&R::readBoxGroup, {"Block Transfer Read: PLC I/O Group #", "readBoxGroup", K::List, groups()},
                bits(32, 5, 3)},
            {&R::readBoxModule,
                {"Block Transfer Read: PLC I/O Module #", "readBoxModule", K::List, modules()},
                bits(33, 4, 1)},
            {&R::readBoxPartial, {"Block Transfer Read: Enable Partial Rack", "readBoxPartial", K::Check},
                bits(33, 5, 1)},
            {&R::readRack, {"Read I/O Rack #", "readRack", K::List, racks}, bits(27, 0, 5)},
            {&R::readGroup, {"Read I/O Group #", "readGroup", K::List, groups()}, bits(27, 5, 3)},
            {&R::readModule, {"Read I/O Module #", "readModule", K::List, modules()}, bits(56, 5, 1)},
            {&R::readPartial, {"Read Enable Partial Rack", "readPartial", K::Check}, bits(33, 2, 1)},
            {&R::writeRack, {"Write I/O Rack #", "writeRack", K::List, racks}, bits(61, 0, 5)},
            {&R::writeGroup, {"Write I/O Group #", "writeGroup", K::List, groups()}, bits(61, 5, 3)},
            {&R::writeModule, {"Write I/O Module #", "writeModule", K::List, modules()}, bits(56, 6, 1)},
            {&R::writePartial, {"Write Enable Partial Rack", "writePartial", K::Check}, bits(33, 3, 1)},
        });
    return defs;
}

} // namespace

// The offset list holds every offset that the field bits below and encodeRest use, such as 54 for
// the block write pair.
KestrelBlockTransferPage::KestrelBlockTransferPage()
    : RecordPage<R>(blockTransferDefs(), {4, 13, 27, 28, 30, 31, 32, 33, 54, 56, 57, 61})
{
}

bool KestrelBlockTransferPage::isRack(size_t field) const
{
    return is(field, &R::writeBoxRack) || is(field, &R::readBoxRack) || is(field, &R::readRack)
        || is(field, &R::writeRack);
}

std::vector<std::string> KestrelBlockTransferPage::items(size_t field) const
{
    // PLC 2 gets seven racks, 1 to 7, and PLC 3/5 gets all 32, so the list follows the current
    // plcType.
    if (isRack(field))
        return rackItems(record.plcType);
    return fields()[field].items;
}

bool KestrelBlockTransferPage::isEnabled(size_t field, bool isQVRD) const
{
    if (const auto dataSets = dataSetEnabled(*this, field))
        return *dataSets;
    if (is(field, &R::writeActive) || is(field, &R::writeBoxRack) || is(field, &R::writeBoxGroup)
        || is(field, &R::writeBoxModule) || is(field, &R::writeBoxPartial))
        return record.blockWrite != 0;
    if (is(field, &R::readBoxRack) || is(field, &R::readBoxGroup) || is(field, &R::readBoxModule)
        || is(field, &R::readBoxPartial))
        return record.blockRead != 0;
    if (is(field, &R::functionKeys) || is(field, &R::ledControl))
        return isQVRD;
    // normalize zeroes leds when a QVRD panel has an LED control other than PLC, which matches
    // this rule.
    if (is(field, &R::leds))
        return isQVRD && record.ledControl == kLedControlPlc;
    return true;
}

void KestrelBlockTransferPage::decodeRest(const PlcAttributeSet& set)
{
    record.baud = readSplitBaud(set);
    readDataSetTicks(record);
    // These are the two low bits of offset 54. For example, 0 gives blockWrite 0; 1 gives
    // blockWrite 1 with writeActive 1; 2 or 3 give blockWrite 1 with writeActive 0.
    const int write = set.at(54) & 0x03;
    record.blockWrite = write != kWriteOff;
    record.writeActive = write == kWriteActive;
}

void KestrelBlockTransferPage::encodeRest(PlcAttributeSet& set) const
{
    writeSplitBaud(set, record.baud);
    set.byte30 |= kBlockTransferMarker;
    const uint8_t write = !record.blockWrite ? kWriteOff : record.writeActive ? kWriteActive : kWriteInactive;
    // Only bits 0-1 change, so blockRead at bit 2 and LED control at bits 5-6 of the same byte
    // keep their values.
    set.at(54) = static_cast<uint8_t>((set.at(54) & ~0x03) | write);
}

void KestrelBlockTransferPage::normalize(bool isQVRD)
{
    R& r = record;
    clearUntickedDataSets(r);
    // Clamping keeps each rack index inside the seven PLC 2 items. For example, index 20 chosen
    // under PLC 3/5 becomes 6 after a switch to PLC 2.
    if (r.plcType == kPlc2) {
        for (int R::*rack : {&R::writeBoxRack, &R::readBoxRack, &R::readRack, &R::writeRack})
            r.*rack = std::min(r.*rack, kLastPlc2Rack);
    }
    if (isQVRD && r.ledControl != kLedControlPlc)
        r.leds = 0;
}

void KestrelBlockTransferPage::onChanged(size_t field)
{
    // After an edit, ticking a data set group whose count is 0 sets that count to 1.
    showOneDataSetWhenTicked(*this, field, record);
}

} // namespace qvr::plc
