/*
 * Reads and writes the "COM Settings" values. The eleven line bytes of CSystemAttributes go
 * through kLineValues, a table of names and member pointers that loading and saving share. The
 * panel link's values are handled one by one. Every read goes through readInRange, which keeps the
 * current value when the store has none or the stored value lies outside the given bounds, so a
 * load never puts a value that does not fit its field's type into a record.
 */
#include "document/ComSettings.h"

#include "document/SettingsNames.h"
#include "project/Unit.h"

#include <cstdio>

namespace qvr {

namespace {

using namespace settings;

struct LineValue {
    const char* name;
    uint8_t CSystemAttributes::*field;
};

// The order is the order of writing.
constexpr LineValue kLineValues[] = {
    {kCiBaud, &CSystemAttributes::ciBaud},
    {kCiParity, &CSystemAttributes::ciParity},
    {kCiStopBits, &CSystemAttributes::ciStopBits},
    {kCiChecksum, &CSystemAttributes::ciChecksum},
    {kTermBaud, &CSystemAttributes::termBaud},
    {kTermParity, &CSystemAttributes::termParity},
    {kTermStopBits, &CSystemAttributes::termStopBits},
    {kTapeBaud, &CSystemAttributes::tapeBaud},
    {kPrinterBaud, &CSystemAttributes::printerBaud},
    {kPrinterParity, &CSystemAttributes::printerParity},
    {kPrinterStopBits, &CSystemAttributes::printerStopBits},
};

// Takes an integer value into `target` when present and within [low, high].
template<typename T>
void readInRange(const ISettingsStore& store, const char* name, T& target, int64_t low, int64_t high)
{
    // For example, a stored CIPort of 7 against the bounds 1 to kPortEthernet leaves ciPort as it
    // was.
    const auto value = store.readInt(kComSection, name);
    if (value && *value >= low && *value <= high)
        target = static_cast<T>(*value);
}

} // namespace

std::string ComSettings::ipAddressText() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", ipAddress[0], ipAddress[1], ipAddress[2], ipAddress[3]);
    return text;
}

void saveLineSettings(ISettingsStore& store, const CSystemAttributes& attributes)
{
    for (const auto& v : kLineValues)
        store.writeInt(kComSection, v.name, attributes.*(v.field));
}

void loadLineSettings(const ISettingsStore& store, CSystemAttributes& attributes)
{
    for (const auto& v : kLineValues)
        readInRange(store, v.name, attributes.*(v.field), 0, 255);
}

void saveComSettings(ISettingsStore& store, const ComSettings& com)
{
    store.writeInt(kComSection, kGroupNumber, com.groupNumber);
    store.writeInt(kComSection, kUnitNumber, com.unitNumber);
    store.writeInt(kComSection, kCiPort, com.ciPort);
    store.writeInt(kComSection, kTermPort, com.termPort);
    store.writeInt(kComSection, kTapePort, com.tapePort);
    store.writeInt(kComSection, kPrinterPort, com.printerPort);
    // Each address byte is stored under its own name from kIpAddressByte.
    for (int i = 0; i < 4; ++i)
        store.writeInt(kComSection, kIpAddressByte[i], com.ipAddress[static_cast<size_t>(i)]);
    store.writeInt(kComSection, kIpAddressPort, com.ipPort);
    store.writeInt(kComSection, kIsComModeEthernet, com.ethernet ? 1 : 0);
}

void loadComSettings(const ISettingsStore& store, ComSettings& com)
{
    readInRange(store, kGroupNumber, com.groupNumber, 0, CUnit::kMaxGroupNumber);
    readInRange(store, kUnitNumber, com.unitNumber, 0, CUnit::kMaxUnitNumber);
    // Port 0 is refused; the ports 1 to 4 and kPortEthernet are accepted.
    readInRange(store, kCiPort, com.ciPort, 1, kPortEthernet);
    readInRange(store, kTermPort, com.termPort, 1, kPortEthernet);
    readInRange(store, kTapePort, com.tapePort, 1, kPortEthernet);
    readInRange(store, kPrinterPort, com.printerPort, 1, kPortEthernet);
    for (int i = 0; i < 4; ++i)
        readInRange(store, kIpAddressByte[i], com.ipAddress[static_cast<size_t>(i)], 0, 255);
    readInRange(store, kIpAddressPort, com.ipPort, 0, 65535);
    // Read without bounds: any non-zero stored value means Ethernet.
    const auto ethernet = store.readInt(kComSection, kIsComModeEthernet);
    if (ethernet)
        com.ethernet = *ethernet != 0;
    // The pacing is read with the bounds 0 to 1, and saveComSettings never writes it.
    readInRange(store, kEthernetPacing, com.fastEthernet, 0, 1);
}

} // namespace qvr
