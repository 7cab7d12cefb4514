#pragma once
// Finding a panel whose link settings are not known. On a serial port it goes through every
// baud rate the Communication Setup offers with each parity and stop-bits setting, on a TCP link
// through both pacings, and at each asks for the status ID under the three checksum kinds. What
// the wire shows decides what is worth trying: bytes that make no frame mean another line
// setting (next one), a reply says the checksum kind and the address it came from. Without a
// given address it asks the configured one, then unit 0:0 and unit 0 of each group (which
// every panel of the group answers), and confirms the address a reply came from.
//
// The port (or host and port) is locked for the whole search, and a serial port stays open with
// its line changed in place. Cancel (the sink's cancelRequested, asked every 50 ms) ends the
// search at once. QVRPro and qvrctl both run this; they only show its values.
// [UI thread]
#include "linkcomm/SerialComm.h"
#include "panelops/PanelLinkSettings.h"
#include "panelops/PanelProbe.h"
#include "panelops/StatusId.h"
#include "project/ProgressSink.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

// Where to look, and the settings tried first (those the user has configured).
struct PanelSearchPlan {
    bool tcp = false;
    std::string device; // serial
    std::string host; // tcp
    uint16_t tcpPort = 0;
    LinkLineRecord line; // baud, parity, stop indexes and checksum kind tried first
    EthernetPacing pacing = EthernetPacing::Compatible; // tried first
    uint16_t configuredAddress = 0x0001;
    std::optional<uint16_t> address; // given by the user: only this address is asked
};

struct PanelSearchTiming {
    ProbeTiming probe;
    std::chrono::milliseconds connectLimit {3000};
    // Compatible pacing: the pauses before and after the send that the panel's interface needs.
    std::chrono::milliseconds ethernetPause {300};
    // Serial: wait for the bytes' time on the line at each rate too (off where the other side
    // answers at once, as a virtual panel without line timing does).
    bool countLineTime = true;
};

// One combination of settings under which the panel answered.
struct FoundPanel {
    bool tcp = false;
    std::string device;
    std::string host;
    uint16_t tcpPort = 0;
    LinkLineRecord line; // serial: baud, parity, stop indexes; every link: the checksum kind
    EthernetPacing pacing = EthernetPacing::Compatible; // tcp
    uint16_t address = 0;
    StatusId identity;
};

struct PanelSearchResult {
    enum class End { Found, NotFound, Cancelled, Failed };
    End end = End::NotFound;
    std::vector<FoundPanel> found; // in the order found; the first is the one to keep
    // Failed: why the search could not run (port missing or busy, connection refused).
    // NotFound: what the wire showed, in one sentence.
    std::string detail;
    uint32_t probes = 0;
};

// Runs the search. `onFound` (may be empty) hears each working combination as soon as it is
// confirmed. Progress: the range is the number of settings to try, the text names the one tried.
PanelSearchResult findPanel(const PanelSearchPlan& plan, IProgressSink& progress,
    const std::function<void(const FoundPanel&)>& onFound = {}, const PanelSearchTiming& timing = {});

// The baud-rate indexes the Communication Setup offers for the Computer Interface (300-9600).
inline constexpr int32_t kSearchBaudIndexes[]
    = {BAUD_9600, BAUD_4800, BAUD_2400, BAUD_1200, BAUD_600, BAUD_300};

// Texts of a found combination.
std::string parityWord(int32_t parityIndex); // "none", "odd", "even"
std::string checksumName(int32_t checksum); // "none", "crc", "xor"
std::string addressWords(uint16_t address); // "1:1"
// "tcp:127.0.0.1:10000" or "serial:/dev/ttyUSB0".
std::string foundLinkText(const FoundPanel& found);
// The panel's identity: "QVRB/QVRC/QVRD/QVRE, revision C, 128 K" (device type N when unnamed).
std::string identityText(const StatusId& id);
// The whole line: "serial:/dev/ttyUSB0 9600 baud, parity none, 1 stop bit, checksum crc,
// address 1:1: QVRB/QVRC/QVRD/QVRE, revision C, 128 K" (TCP: the pacing instead of the line).
std::string describeFoundPanel(const FoundPanel& found);

// The found combination as the Computer Interface settings: the address, the line record and,
// for TCP, the Ethernet details (the port becomes Ethernet); for serial the port stays the
// caller's choice (it knows which COM port stands for the device).
void applyFoundPanel(const FoundPanel& found, PanelLinkSettings& settings);

} // namespace qvr
