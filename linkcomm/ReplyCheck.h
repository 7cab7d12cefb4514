#pragma once
// Verifying a reply frame against the request it answers. Pure.
// [any thread]
#include "linkcomm/Frame.h"

#include <cstdint>

namespace qvr {

// The status of an exchange whose reply frame arrived whole:
// - 1 when the checksum (if the kind has one) does not match or LEN cannot hold the frame;
// - 23 when the reply is the request itself (a looped-back line) - except that a request
//   without data whose reply need not carry data is acknowledged by exactly these bytes, so
//   there it is the acknowledgement (0);
// - a refusal (code 0, data [request code, error]) gives the panel's error number; a refusal
//   naming another code, or whose error number is 0 or would read as "in progress" (27), gives 3;
// - 0 when the code is the request's, else 3.
uint32_t verifyReply(const Frame& request, const Frame& reply, bool replyMustCarryData);

} // namespace qvr
