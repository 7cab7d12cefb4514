/*
 * Builds the Allen-Bradley Data Highway page and its rules. Protocol, DH baud and the read and
 * write addresses have no table bits; decodeRest and encodeRest place them by hand. The addresses
 * use different bytes for PLC 2 (a 16-bit word) than for PLC 3/5 (a file number and an element).
 * isEnabled shows only the address form of the current PLC type, and normalize zeroes the other
 * form and an unused DH baud.
 */
#include "drivers/common/KestrelDataHighwayPage.h"
#include "drivers/common/KestrelDataSets.h"
#include "drivers/common/KestrelLists.h"

namespace qvr::plc {

namespace {

using R = KestrelDataHighwayRecord;
using K = PlcFieldKind;
using namespace kestrel;

// decodeRest takes Data Highway + only when bit 7 is set and bit 6 is clear, while
// kestrel::readMode treats either bit as a Data Highway block.
constexpr uint8_t kPlainMarker = 0x40; // offset 28 bit 6
constexpr uint8_t kPlusMarker = 0x80; // offset 28 bit 7
constexpr int kLastFileNumber = 999;

// Station numbers 0 to 63 are shown in octal, so the last item reads 77.
std::vector<std::string> stationItems()
{
    std::vector<std::string> items;
    for (int station = 0; station < 64; ++station)
        items.push_back(toOctal(station, 2));
    return items;
}

std::vector<PlcFieldDef<R>> dataHighwayDefs()
{
    // Address fields get a null member and no bit spec; the loop at the end of this function gives
    // them their members.
    auto address = [](const char* box, const char* label, const char* control, int max) {
        return PlcFieldDef<R> {
            nullptr, {std::string(box) + ": " + label, control, K::Number, {}, 0, max}, {}};
    };
    std::vector<PlcFieldDef<R>> defs = {
        {&R::protocol, {"Protocol", "protocol", K::Radio, {"Data Highway", "Data Highway +"}}, {}},
        {&R::plcType, {"PLC Type", "plcType", K::Radio, plcTypes()}, bits(30, 0, 1)},
        {&R::panelStation, {"Panel Station Number", "panelStation", K::List, stationItems()}, byteAt(13)},
        {&R::plcStation, {"Default PLC Station Number", "plcStation", K::Octal, {}, 0, 255}, byteAt(27)},
        {&R::asyncData, {"Process Asynchronous Data", "asyncData", K::Check}, bits(30, 5, 1)},
        {&R::dhBaud, {"DH Baud Rate", "dhBaud", K::List, {"57.6 K", "115.2 K", "230.4 K"}}, {}},
    };
    append(defs, dataSetDefs<R>(true));
    append(defs, dataSetDefs<R>(false));
    append(defs, qvrdBoxDefs<R>());
    append<R>(defs,
        {
            {&R::dhRead, {"Enable DH Read", "dhRead", K::Check}, bits(4, 7, 1)},
            address("DH Read", "PLC2 Word Address (0-65535)", "readWord", 65535),
            address("DH Read", "PLC3/5 File Number (0-999)", "readFile", kLastFileNumber),
            address("DH Read", "PLC3/5 File Element (0-9999)", "readElement", 9999),
            {&R::dhWrite, {"Enable DH Write", "dhWrite", K::Check}, bits(4, 5, 1)},
            address("DH Write", "PLC2 Word Address (0-65535)", "writeWord", 65535),
            address("DH Write", "PLC3/5 File Number (0-999)", "writeFile", kLastFileNumber),
            address("DH Write", "PLC3/5 File Element (0-9999)", "writeElement", 9999),
        });
    // Members are filled in the order of the null defs. The six address() calls above must stay in
    // the same order as this array, and no other def may leave its member null.
    int R::*addresses[]
        = {&R::readWord, &R::readFile, &R::readElement, &R::writeWord, &R::writeFile, &R::writeElement};
    size_t next = 0;
    for (auto& def : defs) {
        if (!def.member)
            def.member = addresses[next++];
    }
    return defs;
}

} // namespace

KestrelDataHighwayPage::KestrelDataHighwayPage()
    : RecordPage<R>(dataHighwayDefs(), {4, 13, 27, 28, 30, 31, 32, 33, 54, 55, 56, 57, 58, 59})
{
}

bool KestrelDataHighwayPage::isEnabled(size_t field, bool isQVRD) const
{
    const R& r = record;
    const bool plc2 = r.plcType == kPlc2;
    if (const auto dataSets = dataSetEnabled(*this, field))
        return *dataSets;
    if (is(field, &R::dhBaud))
        return r.protocol == kDataHighwayPlus;
    if (is(field, &R::functionKeys) || is(field, &R::ledControl) || is(field, &R::leds))
        return isQVRD;
    // PLC 2 uses the word address and PLC 3/5 the file and element, each only while its Enable box
    // is ticked.
    if (is(field, &R::readWord))
        return r.dhRead && plc2;
    if (is(field, &R::readFile) || is(field, &R::readElement))
        return r.dhRead && !plc2;
    if (is(field, &R::writeWord))
        return r.dhWrite && plc2;
    if (is(field, &R::writeFile) || is(field, &R::writeElement))
        return r.dhWrite && !plc2;
    return true;
}

void KestrelDataHighwayPage::decodeRest(const PlcAttributeSet& set)
{
    R& r = record;
    // byte28 0x80 gives Data Highway +, while 0xC0 or 0x40 give plain Data Highway.
    const bool plus = (set.byte28 & kPlusMarker) && !(set.byte28 & kPlainMarker);
    r.protocol = plus ? kDataHighwayPlus : kDataHighway;
    // Both bits for index 1 of Data Highway +, bit 7 alone for index 2.
    const int baudBits = set.byte30 >> 6;
    // For example, with Data Highway +, byte30 0xC1 gives baudBits 3 and index 1, 0x81 gives index
    // 2, and 0x41 also gives index 1.
    r.dhBaud = !plus ? 0 : baudBits == 2 ? 2 : baudBits != 0 ? 1 : 0;
    readDataSetTicks(r);
    if (r.plcType == kPlc2) {
        // The low byte is at offset 31 and the high byte at 32: bytes 0x34 and 0x12 give 0x1234,
        // which is word 4660.
        r.readWord = (set.byte32 << 8) | set.byte31;
        r.writeWord = (set.at(55) << 8) | set.bytes33[0];
        return;
    }
    // File numbers take 11 bits: three low bits of offset 31 above offset 32. Elements take 14
    // bits: six low bits of offset 33 above offset 55.
    r.readFile = ((set.byte31 & 0x07) << 8) | set.byte32;
    r.readElement = ((set.bytes33[0] & 0x3F) << 8) | set.at(55);
    r.writeFile = (((set.byte31 >> 3) & 0x07) << 8) | set.at(56);
    // Three bits plus a byte reach 2047, so a write file number above 999 falls back to 0.
    if (r.writeFile > kLastFileNumber)
        r.writeFile = 0;
    r.writeElement = ((set.at(58) & 0x3F) << 8) | set.at(59);
}

void KestrelDataHighwayPage::encodeRest(PlcAttributeSet& set) const
{
    const R& r = record;
    const bool plus = r.protocol == kDataHighwayPlus;
    set.byte28 |= plus ? kPlusMarker : kPlainMarker;
    if (plus)
        set.byte30 |= r.dhBaud == 1 ? 0xC0 : r.dhBaud == 2 ? 0x80 : 0x00;
    if (r.plcType == kPlc2) {
        set.byte31 = static_cast<uint8_t>(r.readWord);
        set.byte32 = static_cast<uint8_t>(r.readWord >> 8);
        set.bytes33[0] = static_cast<uint8_t>(r.writeWord);
        set.at(55) = static_cast<uint8_t>(r.writeWord >> 8);
    } else {
        // Bits 0-2 of offset 31 carry the high bits of the read file and bits 3-5 those of the
        // write file. For example, read file 999 (0x3E7) puts 3 in bits 0-2 and 0xE7 at offset 32.
        set.byte31 = static_cast<uint8_t>(((r.readFile >> 8) & 0x07) | (((r.writeFile >> 8) & 0x07) << 3));
        set.byte32 = static_cast<uint8_t>(r.readFile);
        set.bytes33[0] = static_cast<uint8_t>((r.readElement >> 8) & 0x3F);
        set.at(55) = static_cast<uint8_t>(r.readElement);
        set.at(56) = static_cast<uint8_t>(r.writeFile);
        set.at(58) = static_cast<uint8_t>((r.writeElement >> 8) & 0x3F);
        set.at(59) = static_cast<uint8_t>(r.writeElement);
    }
    // Bits 6-7 of offset 58 carry the LED control index raised by two, as this page has always
    // written them; nothing reads them back.
    set.at(58) = static_cast<uint8_t>((set.at(58) & 0x3F) | (((r.ledControl + 2) % 4) << 6));
}

void KestrelDataHighwayPage::normalize(bool)
{
    R& r = record;
    clearUntickedDataSets(r);
    if (r.protocol != kDataHighwayPlus)
        r.dhBaud = 0;
    const bool plc2 = r.plcType == kPlc2;
    if (r.dhRead && plc2)
        r.readFile = r.readElement = 0;
    if (r.dhRead && !plc2)
        r.readWord = 0;
    if (r.dhWrite && plc2)
        r.writeFile = r.writeElement = 0;
    if (r.dhWrite && !plc2)
        r.writeWord = 0;
}

} // namespace qvr::plc
