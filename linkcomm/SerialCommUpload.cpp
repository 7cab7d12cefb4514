// CSerialComm: uploading a driver image from S-records, packet by packet, through the worker.
#include "linkcomm/SerialComm.h"

#include "linkcomm/SRecordCheck.h"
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
    m_uploadFault = UploadFault::File;
    const std::string file = plcVariant ? path + ".PLC" : path;
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(file, error);
    std::ifstream input(file, std::ios::binary);
    if (!input || std::filesystem::is_directory(file, error)) {
        notice("Unable to open " + file + " file");
        return status::kUploadFailed;
    }
    // Checked whole before the first byte goes out: a refusal leaves the panel untouched. An image
    // that starts at the wrong address has the system's own status and message.
    if (const auto problem = checkSRecordFile(input, plcVariant)) {
        if (problem->wrongStart)
            return status::kStartAddressMismatch;
        notice(file + ": " + describeSRecordProblem(*problem));
        return status::kUploadFailed;
    }
    input.clear();
    input.seekg(0);
    SRecordReader reader(input, plcVariant);
    const uint32_t opened = reader.open();
    if (opened != status::kSuccess)
        return opened;
    m_uploadFault = UploadFault::Panel;
    if (progress != nullptr) {
        progress->setRange(0, 100);
        progress->setPosition(0);
    }
    // The plain image's size is estimated from the text: about 11 characters per 4 bytes.
    UploadRun run {progress, plcVariant, error ? 0 : fileSize * 4 / 11};
    EvenPacketer even;
    for (;;) {
        SRecordReader::Packet next;
        if (reader.nextPacket(next) != status::kSuccess) {
            m_uploadFault = UploadFault::File;
            return status::kUploadFailed;
        }
        const bool last = (next.flags & packet::kLast) != 0;
        run.readerPercent = next.percent;
        uint32_t result = status::kSuccess;
        if (plcVariant) {
            result = sendUploadPacket(run, {next.bytes, next.count}, next.flags);
        } else {
            // Evened out, the last packet can exceed a packet by its held and padding bytes:
            // its tail then goes as a packet of its own.
            const std::span<const uint8_t> bytes = even.shape(next, last);
            const std::size_t head = std::min(bytes.size(), SRecordReader::kPacketCapacity);
            const int headFlags = bytes.size() > head ? next.flags & ~packet::kLast : next.flags;
            result = sendUploadPacket(run, bytes.first(head), static_cast<uint8_t>(headFlags));
            if (result == status::kSuccess && bytes.size() > head)
                result = sendUploadPacket(run, bytes.subspan(head), packet::kLast);
        }
        if (result != status::kSuccess)
            return result;
        if (last) {
            m_uploadFault = UploadFault::None;
            return status::kSuccess;
        }
    }
}

uint32_t CSerialComm::sendUploadPacket(UploadRun& run, std::span<const uint8_t> bytes, uint8_t flags)
{
    // The request carries the packet's flags through the link's continuation members.
    m_context.continuationFlags = flags;
    const uint8_t code = run.plcVariant ? code::kUploadPlcDriver : code::kUploadDriver;
    const uint32_t started
        = ProccessMsgCode(code, true, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, 0, nullptr);
    if (started != status::kSuccess)
        return started;
    const uint32_t result = waitForRequest(run.progress, [&] {
        if (run.plcVariant)
            return run.readerPercent;
        const uint64_t sent = run.bytesSent + static_cast<uint64_t>(std::max(0, GetAmountOfDataSent()));
        return run.expectedTotal == 0 ? 0 : clampPercent(sent * 100 / run.expectedTotal);
    });
    run.bytesSent += bytes.size();
    if (result == status::kAborted)
        return result;
    return result == status::kSuccess ? result : status::kUploadFailed;
}
