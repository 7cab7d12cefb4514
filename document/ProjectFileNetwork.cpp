/*
 * Encodes and decodes the network section of the project file: a type byte, a 32-bit big-endian
 * length, a one-byte group count and the group records, each followed by its units. Encoding walks
 * the groups twice, first adding up the length from the record sizes and then writing. Both passes
 * skip any group numbered above CUnit::kMaxGroupNumber, so the length matches the bytes written.
 * Decoding reads each group and its units into temporaries and hands them to StoredNetworkLoader.
 */
#include "document/ProjectFileNetwork.h"

#include "base/ByteWriter.h"
#include "document/ProjectFileLayout.h"

#include <optional>

namespace qvr {

using namespace projectfile;

namespace {

size_t unitRecordSize(const CUnit& unit)
{
    // The byte count here must stay equal to what writeUnit emits, because the section's length
    // field is built from these sizes.
    return unit.GetUnitName().size() + unit.GetNotes().size() + kUnitRecordOverhead;
}

size_t groupRecordSize(const CGroup& group)
{
    size_t size = group.GetGroupName().size() + group.GetNotes().size() + kGroupRecordOverhead;
    for (const CUnit& unit : group.GetUnits())
        size += unitRecordSize(unit);
    return size;
}

void writeUnit(ByteWriter& w, const CUnit& unit)
{
    w.u8(static_cast<uint8_t>(unit.GetGroupNumber()));
    w.u16be(unit.GetUnitNumber());
    w.text(unit.GetUnitName());
    // Name and notes are zero-terminated, and readUnit reads each one up to its zero.
    w.u8(0);
    w.u8(static_cast<uint8_t>(unit.GetMainType()));
    w.u8(static_cast<uint8_t>(unit.GetSubType()));
    w.text(unit.GetNotes());
    w.u8(0);
}

void writeGroup(ByteWriter& w, const CGroup& group)
{
    w.u8(static_cast<uint8_t>(group.GetGroupNumber()));
    w.text(group.GetGroupName());
    w.u8(0);
    w.text(group.GetNotes());
    w.u8(0);
    // This big-endian 16-bit count is the loop bound readGroup uses for the units.
    w.u16be(static_cast<uint16_t>(group.GetUnits().GetCount()));
    for (const CUnit& unit : group.GetUnits())
        writeUnit(w, unit);
}

std::optional<CUnit> readUnit(ByteReader& r, uint16_t groupNumber)
{
    r.skip(1); // the unit's own copy of its group number: the owning group's number counts
    const auto number = r.u16be();
    const auto name = r.bytesUntilZero();
    const auto mainType = r.u8();
    const auto subType = r.u8();
    const auto notes = r.bytesUntilZero();
    // The number is compared only after failed() reports no short read. A unit number above
    // CUnit::kMaxUnitNumber fails the whole section.
    if (r.failed() || *number > CUnit::kMaxUnitNumber)
        return std::nullopt;
    // The unit takes its owning group's number, not the stored byte skipped above.
    CUnit unit(groupNumber, *number);
    unit.SetUnitName(*name);
    // Type bytes read as the unsigned values they were written from, so that 0x80 and above
    // come back as themselves through every other format.
    unit.SetType(static_cast<ENUM_UNITTYPE_MAIN>(*mainType), static_cast<uint16_t>(*subType));
    unit.SetNotes(*notes);
    return unit;
}

std::optional<CGroup> readGroup(ByteReader& r)
{
    const auto numberByte = r.u8();
    const auto name = r.bytesUntilZero();
    const auto notes = r.bytesUntilZero();
    const auto unitCount = r.u16be();
    if (r.failed())
        return std::nullopt;
    const uint16_t number = *numberByte;
    // A group number above the maximum fails the section; encodeNetworkSection never writes one.
    if (number > CUnit::kMaxGroupNumber)
        return std::nullopt;
    CGroup group(static_cast<uint16_t>(number), *name, *notes);
    for (uint16_t i = 0; i < *unitCount; ++i) {
        const auto unit = readUnit(r, group.GetGroupNumber());
        if (!unit)
            return std::nullopt;
        group.AddUnit(*unit);
    }
    return group;
}

} // namespace

bool StoredNetworkLoader::add(const CGroup& group)
{
    // The stored group 0 replaces the new project's one whole, units included.
    if (group.GetGroupNumber() == 0 && !m_groupZeroSeen) {
        // m_groupZeroSeen keeps a later group 0 record from clearing units that were just loaded.
        m_network.DeleteAllUnits(0);
        m_groupZeroSeen = true;
    }
    return m_network.LoadGroup(group);
}

void encodeNetworkSection(const CNetwork& network, std::vector<uint8_t>& out)
{
    ByteWriter w(out);
    size_t length = kNetworkFixedLength;
    uint8_t count = 0;
    for (const CGroup& group : network.GetGroups()) {
        if (group.GetGroupNumber() <= CUnit::kMaxGroupNumber) {
            length += groupRecordSize(group);
            ++count;
        }
    }
    w.u8(kNetworkType);
    w.u32be(static_cast<uint32_t>(length));
    w.u8(count);
    for (const CGroup& group : network.GetGroups()) {
        if (group.GetGroupNumber() <= CUnit::kMaxGroupNumber)
            writeGroup(w, group);
    }
}

bool decodeNetworkSection(ByteReader& r, CNetwork& network)
{
    const auto type = r.u8();
    // The four length bytes are skipped without being compared; the count and each record's
    // terminators bound the reads.
    if (!type || *type != kNetworkType || !r.skip(4))
        return false;
    const auto count = r.u8();
    if (!count)
        return false;
    StoredNetworkLoader loader(network);
    // Any group that fails to read or is refused stops decoding with false. The network keeps
    // whatever was added before it.
    for (uint8_t i = 0; i < *count; ++i) {
        const auto group = readGroup(r);
        if (!group || !loader.add(*group))
            return false;
    }
    return true;
}

} // namespace qvr
