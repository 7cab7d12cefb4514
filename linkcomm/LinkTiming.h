#pragma once
// Every wait, time-out and pacing delay of the link in one record. The defaults are the real
// values the panels expect; tests shrink them so time-outs take milliseconds.
// [any thread]: a plain value, copied into the link.
#include <cstdint>

namespace qvr {

struct LinkTiming {
    // Protocol time-outs are counted in ticks of the PC's old 18.2 Hz clock.
    uint32_t tickMs = 54;
    // TCP: the connect limit, and the pauses the panel's Ethernet interface needs around a send
    // when each exchange opens its own connection.
    uint32_t connectTimeoutMs = 3000;
    uint32_t ethernetBeforeSendMs = 300;
    uint32_t ethernetAfterSendMs = 300;
    // Serial writes may take this long: per byte plus a constant.
    uint32_t writePerByteMs = 1000;
    uint32_t writeConstantMs = 1000;
    // Tape-in pacing: after purging the port, before each 240-byte chunk, after starting its
    // write, while the write is still draining, and after it drained.
    uint32_t tapeInStartMs = 500;
    uint32_t tapeInBeforeChunkMs = 800;
    uint32_t tapeInAfterWriteMs = 1000;
    uint32_t tapeInDrainPollMs = 100;
    uint32_t tapeInAfterDrainMs = 200;
    // Tape-out: how long the capture waits for the panel's stream after the operator's OK.
    uint32_t tapeOutTicks = 220;
    // Once the stream has started, it has ended when the line stays quiet this long.
    uint32_t tapeOutQuietMs = 500;
    // How often a caller-thread wait (driver upload) refreshes its progress.
    uint32_t progressPollMs = 50;
    // At least this long for each reply (0: the protocol's ticks alone), for a panel slower
    // than the protocol's time-outs allow.
    uint32_t minReplyMs = 0;

    uint32_t ticksToMs(uint32_t ticks) const { return ticks * tickMs; }
};

// The timing with every wait zero and every time-out the given number of milliseconds per tick.
inline LinkTiming fastLinkTiming(uint32_t tickMs = 1)
{
    LinkTiming t;
    t.tickMs = tickMs;
    t.connectTimeoutMs = 1000;
    t.ethernetBeforeSendMs = 0;
    t.ethernetAfterSendMs = 0;
    t.tapeInStartMs = 0;
    t.tapeInBeforeChunkMs = 0;
    t.tapeInAfterWriteMs = 0;
    t.tapeInDrainPollMs = 1;
    t.tapeInAfterDrainMs = 0;
    t.tapeOutQuietMs = 50;
    t.progressPollMs = 5;
    return t;
}

} // namespace qvr
