#pragma once
// The communication values kept per user in the section "COM Settings": the panel link's
// address, ports and Ethernet details, and the eleven line settings of the project's system
// attributes that are remembered as the user's last-used values. The panel link copies
// ComSettings in and out; this file only moves the values between a store and the records.
// [UI thread]
#include "document/SettingsStore.h"
#include "project/SystemAttributes.h"

#include <array>
#include <cstdint>
#include <string>

namespace qvr {

inline constexpr uint8_t kPortEthernet = 5; // ports 1-4 are COM1-COM4

struct ComSettings {
    uint8_t groupNumber = 0;
    uint16_t unitNumber = 1;
    uint8_t ciPort = 1;
    uint8_t termPort = 1;
    uint8_t tapePort = 1;
    uint8_t printerPort = kPortEthernet;
    std::array<uint8_t, 4> ipAddress {0, 0, 0, 0};
    uint16_t ipPort = 10000;
    bool ethernet = false;
    bool fastEthernet = false; // the pacing: one connection kept open, no pauses

    // "%d.%d.%d.%d" of ipAddress.
    std::string ipAddressText() const;
    bool operator==(const ComSettings&) const = default;
};

// The eleven line-setting values, written in their order into "COM Settings".
void saveLineSettings(ISettingsStore& store, const CSystemAttributes& attributes);
// Reads the eleven values into the record; an absent value (or one that does not fit a byte)
// leaves its byte unchanged.
void loadLineSettings(const ISettingsStore& store, CSystemAttributes& attributes);

// The panel link's values, written in the order GroupNumber, UnitNumber, CIPort, TermPort,
// TapePort, PrinterPort, IPAddressByte0-3, IPAddressPort, IsComModeEthernet.
void saveComSettings(ISettingsStore& store, const ComSettings& com);
// An absent or out-of-range value keeps the current one. The pacing is read here but not
// written by saveComSettings: the window cannot change it, so its saves leave it as it is.
void loadComSettings(const ISettingsStore& store, ComSettings& com);

} // namespace qvr
