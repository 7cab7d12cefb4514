/*
 * Compares a received reply frame with the request it answers and gives the exchange's status. It
 * applies frameChecksumOk, then the echo test with sameBytes, then the refusal test with
 * refusalStatus, then the code comparison.
 */
#include "linkcomm/ReplyCheck.h"

#include <algorithm>

namespace qvr {

namespace {

bool sameBytes(const Frame& a, const Frame& b)
{
    return a.size == b.size && std::equal(a.bytes.begin(), a.bytes.begin() + a.size, b.bytes.begin());
}

uint32_t refusalStatus(const Frame& request, const Frame& reply)
{
    // Example: request code 0x03 answered by code 0 with data [0x03, 6] gives 6. The same reply
    // with data [0x09, 6] gives 3.
    if (reply.dataLength() < 2 || reply.data()[0] != request.code())
        return status::kWrongCode;
    const uint8_t panelError = reply.data()[1];
    // Error 0 would report a refusal as success; 27 would leave the caller waiting for ever.
    if (panelError == status::kSuccess || panelError == status::kInProgress)
        return status::kWrongCode;
    return panelError;
}

} // namespace

uint32_t verifyReply(const Frame& request, const Frame& reply, bool replyMustCarryData)
{
    if (!frameChecksumOk(reply))
        return status::kChecksumError;
    // The echo test comes before the code comparison. An echo carries the request's code and would
    // otherwise pass as success.
    if (sameBytes(request, reply)) {
        const bool acknowledgement = request.dataLength() == 0 && !replyMustCarryData;
        return acknowledgement ? status::kSuccess : status::kEchoed;
    }
    if (reply.code() == frame::kRefusalCode)
        return refusalStatus(request, reply);
    return reply.code() == request.code() ? status::kSuccess : status::kWrongCode;
}

} // namespace qvr
