#pragma once
// The virtual master panel: it answers the panel side of every request of the protocol on a
// TCP port (loopback) and/or a pseudo-terminal, keeps the panel's memory (system attributes
// record, messages, time-of-day block, clock, datasets, driver uploads), captures tape-in
// streams, streams a tape-out image, and misbehaves on request (fault injection).
// Serving runs on one thread of its own that waits with poll(); stop() is prompt.
// [any thread]: every public function may be called from any thread; inspection returns copies.
#include "linkcomm/Checksum.h"
#include "sim/PanelLine.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qvr::sim {

// What the panel does with the bytes it receives, as chosen on its keypad.
enum class PanelMode {
    ComputerInterface, // frames in, replies out
    TapeIn, // every byte received is captured; nothing is answered
    TapeOut, // the tape-out image is streamed to each peer that connects; nothing is answered
};

// Misbehaviour on request. Request and reply numbers count from 1 over the simulator's life
// (all connections and the pty together): every complete frame received is one request, every
// frame sent one reply.
struct FaultPlan {
    std::set<uint64_t> corruptReplies; // these replies go out with a damaged checksum
    std::set<uint64_t> dropRequests; // these requests are ignored (as if lost on the line)
    std::set<uint64_t> echoRequests; // these requests are answered with their own bytes
    std::map<uint8_t, uint8_t> refusals; // request code -> panel error number of the refusal
    uint32_t delayMs = 0; // wait before each reply goes out
    // A retry (a request identical to the previous one, after a reply that did not reach the
    // peer intact: corrupted, echoed, or its connection gone) is answered with the previous
    // reply and not processed again, so retried "read next message" requests skip nothing.
    bool dedupe = false;
};

// The panel's identity as the status ID reply shows it.
struct PanelIdentity {
    uint8_t deviceType = 3; // QVRB/QVRC/QVRD/QVRE
    uint8_t revision = 'C';
    uint8_t eepromKiB = 128; // memory size; bytes free = this x 1024 - bytes in use
    uint8_t boardId = 1; // interface board (1 Allen-Bradley)
    uint8_t boardRevision = 1;
    uint8_t keypad = 0x01; // keypad bits
};

struct PanelSimConfig {
    CHECKSUM_TYPE checksum = CHECKSUM_CRC;
    // Group x 4096 + unit. Frames for another address are ignored (no reply), except those for
    // unit 0 of the panel's own group (all units of the group) and for 0:0 (every panel), which
    // it answers from its own address, and slave messages (0x11, 0x02), which the master takes
    // for any unit and also with an XOR checksum.
    uint16_t address = 0x1001;
    FaultPlan faults;
    PanelIdentity identity;
    PanelMode mode = PanelMode::ComputerInterface;
    std::filesystem::path tapeInFile; // created anew; every tape-in byte is appended ("" = memory only)
    std::filesystem::path tapeOutFile; // the tape-out image is read from here when set
    std::string tapeOutImage; // the tape-out image when no file is set
    // In Tape-Out mode the image goes to a TCP peer this long after it connects, and to the pty
    // this long after a client opens it (the operator "presses ENTER"); triggerTapeOut() sends
    // it at once.
    uint32_t tapeOutDelayMs = 300;
    std::filesystem::path logFile; // one JSON object per frame ("" = no log file)
    // The panel's serial line on the pty. When set, a client whose line differs (as far as a
    // pty shows it, see PanelLine.h) gets a few bytes of noise for whatever it sends, as from a
    // panel set to another rate; a client whose line matches gets its replies after the time
    // the request and the reply take on the line (plus faults.delayMs). TCP is not affected.
    std::optional<PanelLine> line;
    bool lineTiming = true; // false: with a line, replies and noise still go at once (tests)
    bool keepEvents = true; // keep the frame events in memory for events() (they grow without bound)
};

// The panel clock as it reads now (in the panel's own, zone-less calendar).
struct PanelClock {
    bool hours24 = true;
    int year = 2000; // full year
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct SlaveMessage {
    uint16_t address = 0; // the frame's group x 4096 + unit
    uint8_t code = 0; // 0x11 (or 0x02)
    std::vector<uint8_t> data;
};

struct DriverUpload {
    uint8_t code = 0; // 0x39 plain image, 0x5A PLC image
    uint8_t plcNumber = 0; // 0x5A only
    std::vector<uint8_t> image; // packet bytes in order
    uint32_t packets = 0;
    bool complete = false; // the last packet (flag 0x02) arrived
};

// A copy of the panel memory. setMemory() takes the same form.
struct PanelMemory {
    // The system attributes record as last written with 0x08 type 0 (75 bytes: type, total
    // size, highest number, 64-byte block, kind, 0x01, count); empty until one is written.
    std::vector<uint8_t> systemAttributesRecord;
    std::map<uint16_t, std::vector<uint8_t>> messages; // number -> message image (length byte first)
    bool endRecordSeen = false; // 0x08 with 0xFF since the last clear
    uint32_t deletedMessages = 0; // messages replaced since the last clear
    std::vector<uint8_t> timeOfDayBlock; // 5-byte header + 10 bytes per entry; empty = none
    PanelClock clock;
    std::array<uint16_t, 4> datasets {};
    uint8_t datasetDestinations = 0; // flags of the last 0x10 (bit 0 master, bit 1 slaves)
    std::optional<uint16_t> displayedMessage; // last 0x01 for the master
    uint8_t displayDestinations = 0; // flags of the last 0x01
    uint32_t warmBoots = 0;
    std::vector<SlaveMessage> slaveMessages;
    std::vector<DriverUpload> uploads; // finished and unfinished, oldest first
    std::vector<uint8_t> tapeInCapture; // every byte received in Tape-In mode
    uint32_t tapeOutStreams = 0; // how often the tape-out image was sent

    // The 64-byte system attributes block inside the record (zeros when none was written).
    std::array<uint8_t, 64> systemAttributesBlock() const;
    // Bytes in use as the panel counts them: 70 + per message (6 + image length).
    uint32_t bytesInUse() const;
};

// One frame (or tape event) as the log records it.
struct FrameEvent {
    double t = 0; // seconds since the simulator was constructed
    std::string dir; // "rx" or "tx"
    std::vector<uint8_t> bytes;
    int code = -1; // -1 when the bytes are no frame
    int address = -1;
    // rx: "request", "slave-message", "retry" (answered by dedupe), "dropped", "bad-checksum",
    // "bad-length", "not-addressed", "tape-in", "line-mismatch" (bytes from a client whose line
    // differs); tx: "reply", "refusal", "echo", "corrupt", "dedupe", "tape-out", "noise",
    // "lost" (never written: its peer went away first).
    std::string event;
};

class PanelSimulator {
public:
    explicit PanelSimulator(PanelSimConfig config = {});
    ~PanelSimulator(); // stops serving and closes everything
    PanelSimulator(const PanelSimulator&) = delete;
    PanelSimulator& operator=(const PanelSimulator&) = delete;

    // Listens on TCP host:port (port 0 picks a free one) and serves it. Returns the port, or
    // nullopt with lastError() set: bind failure, or a non-loopback host without allowRemote.
    std::optional<uint16_t> serveTcp(
        uint16_t port = 0, const std::string& host = "127.0.0.1", bool allowRemote = false);
    // Opens a pseudo-terminal and serves it. Returns the slave device path for the client to
    // open, or nullopt with lastError() set.
    std::optional<std::string> servePty();
    // Stops serving: the thread ends and all descriptors are closed (the pty device disappears)
    // before it returns; replies still held back are lost. The memory stays; serveTcp/servePty
    // may start serving again on new endpoints.
    void stop();
    bool serving() const;
    std::string lastError() const;

    // Changes while serving take effect at the next frame.
    void setFaults(const FaultPlan& faults);
    void setMode(PanelMode mode);
    void setChecksum(CHECKSUM_TYPE checksum);
    void setAddress(uint16_t address);
    void setLine(std::optional<PanelLine> line);
    void setTapeOutImage(const std::string& image);
    // The operator presses ENTER in Tape-Out mode: the image goes to every connected peer now.
    void triggerTapeOut();

    PanelMemory memory() const;
    void setMemory(const PanelMemory& memory); // the clock runs on from memory.clock
    void clearMemory(); // as request 0x0B

    // The clock alone, without copying the memory.
    PanelClock clock() const;
    // The last few frames received, oldest first (kept even without keepEvents).
    std::vector<FrameEvent> recentRequests() const;
    // The configuration as it is now (after the set... calls).
    PanelSimConfig config() const;

    uint64_t requestsReceived() const;
    uint64_t repliesSent() const;
    std::vector<FrameEvent> events() const; // empty unless keepEvents

    // The memory as JSON (system attributes hex, messages as number + image hex, time of day,
    // clock, datasets, uploads ...); writeState saves it to a file (temporary file + rename),
    // returning false with lastError() on failure.
    std::string stateJson() const;
    bool writeState(const std::filesystem::path& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qvr::sim
