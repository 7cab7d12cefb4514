/*
 * Gathers what the line showed during a failed exchange and turns it into one sentence of advice.
 * noteFrame is fed each complete reply frame: it counts the frame, and on a bad checksum it tries
 * the other checksum kinds to find one the frame would pass. Otherwise it records a reply from
 * another address or a refusal's code pair. The attempt and byte counters are not set in this
 * file. wireDiagnosis tests the causes in a fixed order: foreign address, bad checksums, bytes
 * that never formed a frame, then silence. refusalDiagnosis words a refusal on its own.
 */
#include "linkcomm/WireDiagnosis.h"

#include "linkcomm/ProtocolCodes.h"

#include <cstdio>

namespace qvr {

namespace {

std::string addressText(uint16_t address)
{
    // High 4 bits, then low 12 bits: 0x1005 gives "1:5".
    return std::to_string(address >> 12) + ":" + std::to_string(address & 0x0FFF);
}

std::string attemptsText(uint32_t attempts)
{
    // Keeps the singular for one attempt: 1 gives "1 attempt", 3 gives "3 attempts".
    return attempts == 1 ? "1 attempt" : std::to_string(attempts) + " attempts";
}

} // namespace

void WireObservation::noteFrame(const Frame& reply, uint16_t requestAddress)
{
    ++frames;
    if (!frameChecksumOk(reply)) {
        ++badChecksumFrames;
        // A frame without checksum bytes verifies under any kind, so "none" proves nothing.
        for (const CHECKSUM_TYPE kind : {CHECKSUM_CRC, CHECKSUM_XOR, CHECKSUM_OR, CHECKSUM_SUM}) {
            // A copy, so the reply keeps its own kind; the kind it already failed under is
            // skipped, and the first of CRC, XOR, OR, SUM that verifies is kept.
            Frame other = reply;
            other.checksumType = kind;
            if (kind != reply.checksumType && frameChecksumOk(other)) {
                fittingChecksum = kind;
                break;
            }
        }
        // A frame with a bad checksum is not trusted for its address or a refusal, so nothing more
        // is read from it.
        return;
    }
    // A refusal from another panel is not this panel's reason: the address is the news there.
    if (reply.address() != requestAddress)
        otherAddress = reply.address();
    else if (reply.code() == frame::kRefusalCode && reply.dataLength() >= 2)
        refusal = std::make_pair(reply.data()[0], reply.data()[1]);
}

// Falls back to "unknown" for a value outside the enumerators, such as one cast from a damaged
// setting.
const char* checksumWord(CHECKSUM_TYPE type)
{
    switch (type) {
    case CHECKSUM_NONE:
        return "none";
    case CHECKSUM_CRC:
        return "crc";
    case CHECKSUM_XOR:
        return "xor";
    case CHECKSUM_OR:
        return "or";
    case CHECKSUM_SUM:
        return "sum";
    }
    return "unknown";
}

std::string refusalDiagnosis(const WireObservation& seen)
{
    if (!seen.refusal)
        return {};
    const auto [request, error] = *seen.refusal;
    // Two bytes in hex and decimal keep the sentence well under 96 characters; snprintf would cut
    // a longer one short.
    char text[96];
    std::snprintf(
        text, sizeof text, "The panel refused the request 0x%02X with its own error %u", request, error);
    // The panel's reasons that its error numbers stand for, where the system's text is vaguer.
    switch (error) {
    // A wrong message number reads differently for a display request, where it means the panel
    // lacks that stored message.
    case status::kIncorrectMessageNumber:
        return std::string(text)
            + (request == code::kDisplayMessage ? ": it holds no message with that number."
                                                : ": it does not take that message number.");
    case status::kPanelOutOfMemory:
        return std::string(text) + ": its memory is full.";
    default:
        return std::string(text) + ": the link works; the panel did not accept this request.";
    }
}

std::string wireDiagnosis(const WireObservation& seen, const WireSettings& used)
{
    // No request went out, so there is nothing to explain.
    if (seen.attempts == 0)
        return {};
    // Suffix such as " (3 attempts)", added to every sentence but the address one.
    const std::string tries = " (" + attemptsText(seen.attempts) + ")";
    // Checked first: replies from another address explain the failure whatever their checksums or
    // refusals said.
    if (seen.otherAddress)
        return "Replies came from panel address " + addressText(*seen.otherAddress) + ", not "
            + addressText(used.address) + ": set the panel address to " + addressText(*seen.otherAddress)
            + ".";
    // A fitting kind names the likely setting to change; without one the bytes themselves are
    // suspect.
    if (seen.badChecksumFrames > 0 && seen.fittingChecksum)
        return "Replies arrived with bad checksums" + tries + ": the panel may use "
            + checksumWord(*seen.fittingChecksum) + ", not " + checksumWord(used.checksum) + ".";
    if (seen.badChecksumFrames > 0)
        return "Replies arrived with bad checksums" + tries
            + ": the line is noisy or damages bytes; check the cable, its shield and the baud rate.";
    // Bytes without a frame point at the serial framing rather than the panel's settings.
    if (seen.frames == 0 && seen.bytesReceived > 0)
        return "Bytes arrived but never a whole frame" + tries
            + ": the baud rate, parity or stop bits may differ from the panel's.";
    // Over TCP the connection was accepted, so baud rate and cable are not named; only address and
    // checksum kind.
    if (seen.frames == 0 && used.tcp)
        return "The panel's interface took the connection but nothing came back" + tries
            + ": the panel may have another address than " + addressText(used.address)
            + " or another checksum kind than " + checksumWord(used.checksum) + ".";
    if (seen.frames == 0)
        return "Nothing arrived from the panel" + tries
            + ": check the cable and that the panel is on; the panel may " + "have another address than "
            + addressText(used.address) + ", another checksum kind than " + checksumWord(used.checksum)
            + ", or another baud rate.";
    // Good frames from the right address: the wire shows no fault, so the sentence is empty, even
    // when a refusal arrived.
    return {};
}

} // namespace qvr
