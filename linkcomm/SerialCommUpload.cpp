// CSerialComm: uploading a driver image from S-records, packet by packet, through the worker.
#include "linkcomm/SerialComm.h"

#include "linkcomm/SRecordReader.h"
#include "linkcomm/UploadProgress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace qvr;

namespace {

// The plain image goes out in packets of an even number of bytes: an odd packet keeps its last
// byte back for the next one. The last packet sends a byte left over padded with 0xFF.
class EvenPacketer {
public:
    std::span<const uint8_t> shape(const SRecordReader::Packet& packet, bool last)
    {
        std::size_t n = 0;
        if (m_held) {
            m_out[n++] = m_heldByte;
            m_held = false;
        }
        std::copy(packet.bytes, packet.bytes + packet.count, m_out + n);
        n += packet.count;
        if (n % 2 != 0) {
            if (last) {
                m_out[n++] = 0xFF;
            } else {
                m_heldByte = m_out[--n];
                m_held = true;
            }
        }
        return {m_out, n};
    }

private:
    uint8_t m_out[SRecordReader::kPacketCapacity + 2] {};
    uint8_t m_heldByte = 0;
    bool m_held = false;
};

int clampPercent(uint64_t value)
{
    return static_cast<int>(std::min<uint64_t>(value, 100));
}

} // namespace

uint32_t CSerialComm::UploadDriverExecToPanel(
    const std::string& path, IUploadProgress* progress, bool plcVariant)
{
    const std::string file = plcVariant ? path + ".PLC" : path;
    const uint8_t code = plcVariant ? code::kUploadPlcDriver : code::kUploadDriver;
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(file, error);
    // The plain image's size is estimated from the text: about 11 characters per 4 bytes.
    const uint64_t expectedTotal = error ? 0 : fileSize * 4 / 11;
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        notice("Unable to open " + file + " file");
        return status::kUploadFailed;
    }
    SRecordReader reader(input, plcVariant);
    const uint32_t opened = reader.open();
    if (opened != status::kSuccess)
        return opened;
    if (progress != nullptr) {
        progress->setRange(0, 100);
        progress->setPosition(0);
    }
    EvenPacketer even;
    uint64_t bytesSent = 0;
    for (;;) {
        SRecordReader::Packet packet;
        if (reader.nextPacket(packet) != status::kSuccess)
            return status::kUploadFailed;
        const bool last = (packet.flags & 0x02) != 0;
        m_context.continuationFlags = packet.flags;
        const std::span<const uint8_t> bytes
            = plcVariant ? std::span<const uint8_t>(packet.bytes, packet.count) : even.shape(packet, last);
        const uint32_t started = ProccessMsgCode(
            code, true, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, 0, nullptr);
        if (started != status::kSuccess)
            return started;
        const int readerPercent = packet.percent;
        const uint32_t result = waitForRequest(progress, [&] {
            if (plcVariant)
                return readerPercent;
            const uint64_t sent = bytesSent + static_cast<uint64_t>(std::max(0, GetAmountOfDataSent()));
            return expectedTotal == 0 ? 0 : clampPercent(sent * 100 / expectedTotal);
        });
        bytesSent += bytes.size();
        if (result == status::kAborted)
            return result;
        if (result != status::kSuccess)
            return status::kUploadFailed;
        if (last)
            return status::kSuccess;
    }
}
