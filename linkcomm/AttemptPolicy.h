#pragma once
// How often a request is attempted and how long each attempt waits for its reply, by code.
// Retries are data: this table, not branches.
// [any thread]
#include <cstdint>

namespace qvr {

struct AttemptPolicy {
    uint8_t attempts;
    uint32_t ticks; // reply time-out in ticks (LinkTiming::tickMs each)
};

struct CodeAttemptPolicy {
    uint8_t code;
    AttemptPolicy policy;
};

// The warm boot restarts the panel, which answers late and must not be started twice; a
// project record may make the panel write its memory before it answers.
inline constexpr CodeAttemptPolicy kCodeAttemptPolicies[] = {
    {0x04, {1, 555}},
    {0x08, {3, 220}},
};
inline constexpr AttemptPolicy kDefaultAttemptPolicy = {3, 55};

constexpr AttemptPolicy attemptPolicyFor(uint8_t code)
{
    for (const CodeAttemptPolicy& entry : kCodeAttemptPolicies) {
        if (entry.code == code)
            return entry.policy;
    }
    return kDefaultAttemptPolicy;
}

} // namespace qvr
