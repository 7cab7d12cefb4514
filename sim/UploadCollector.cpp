/*
 * Collects packets into driver uploads. take checks the length byte, accepts an exact repeat of
 * the last packet without appending it, and then starts a new upload or continues the last one,
 * appending the payload. restore replaces the list and forgets the last packet and sequence.
 */
#include "sim/UploadCollector.h"

#include "linkcomm/ProtocolCodes.h"
#include "sim/SimConstants.h"

#include <algorithm>

namespace qvr::sim {

std::optional<uint8_t> UploadCollector::take(uint8_t code, std::span<const uint8_t> data)
{
    const bool plc = code == code::kUploadPlcDriver;
    const std::size_t header = plc ? upload::kPlcHeader : upload::kPlainHeader;
    // The header's last byte must equal the payload length: with a header of h bytes and h+5 bytes
    // of data, data[h-1] must be 5.
    if (data.size() < header || data[header - 1] != data.size() - header)
        return panelerr::kLength;
    const uint8_t sequence = data[0];
    const uint8_t flags = data[1];
    const auto bytes = data.subspan(header);
    // A retry after a lost reply carries the very same packet: acknowledge it, append nothing.
    if (std::equal(data.begin(), data.end(), m_lastPacket.begin(), m_lastPacket.end()))
        return std::nullopt;

    // A first packet opens a new upload even when the previous one never completed; that one stays
    // incomplete.
    if (flags & packet::kFirst) {
        DriverUpload fresh;
        fresh.code = code;
        fresh.plcNumber = plc ? data[2] : 0;
        m_uploads.push_back(std::move(fresh));
    } else {
        if (m_uploads.empty() || m_uploads.back().complete || m_uploads.back().code != code)
            return panelerr::kFormat;
        // The cast makes sequence 0 follow 255.
        if (sequence != static_cast<uint8_t>(m_lastSequence + 1))
            return panelerr::kFormat;
    }
    DriverUpload& current = m_uploads.back();
    current.image.insert(current.image.end(), bytes.begin(), bytes.end());
    ++current.packets;
    current.complete = (flags & packet::kLast) != 0;
    m_lastSequence = sequence;
    m_lastPacket.assign(data.begin(), data.end());
    return std::nullopt;
}

void UploadCollector::restore(const std::vector<DriverUpload>& uploads)
{
    m_uploads = uploads;
    // After a restore, a continuation must carry sequence 1.
    m_lastSequence = 0;
    m_lastPacket.clear();
}

} // namespace qvr::sim
