#pragma once
// The network section of the project file: the groups in ascending number, each with its
// name, notes and units.
// [any thread]: pure functions over the caller's records.
#include "base/ByteReader.h"
#include "project/Network.h"

#include <cstdint>
#include <vector>

namespace qvr {

// Builds a network from stored groups (the project file, the project JSON): every group is
// taken as stored (no name check), a group new to the network gets unit 0 when it has none,
// and group 0 takes the name, notes and units stored for it. The target starts as a new
// project's network (group 0 with its unit 0), so nothing of an open project leaks into the
// loaded one.
class StoredNetworkLoader {
public:
    explicit StoredNetworkLoader(CNetwork& network)
        : m_network(network)
    {
    }
    // False when the network refuses the group.
    bool add(const CGroup& group);

private:
    CNetwork& m_network;
    bool m_groupZeroSeen = false;
};

// Appends the whole section (type 0x04, length, group count, group records).
void encodeNetworkSection(const CNetwork& network, std::vector<uint8_t>& out);

// Reads the section from its type byte on into `network` (a new project's network) with the
// StoredNetworkLoader rule. Returns false when the type differs, a read comes up short, or a
// group or unit number is out of range.
bool decodeNetworkSection(ByteReader& reader, CNetwork& network);

} // namespace qvr
