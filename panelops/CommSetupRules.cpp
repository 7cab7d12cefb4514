/*
 * Fills the Communication Setup form from the panel link, the system attributes and the per-user
 * settings store, works out which fields the Ethernet choice enables, and on OK checks the form
 * and writes it back. openCommSetup reloads the link's line settings from the attributes before it
 * reads the link. acceptCommSetup takes the selections and saves the line settings back through
 * the link. The Ethernet address and port reach the store only on a fully valid accept. A port
 * combo entry is the port number minus one, and Ethernet is the last entry.
 */
#include "panelops/CommSetupRules.h"

#include "document/SettingsNames.h"

#include <algorithm>
#include <optional>

namespace qvr {

namespace {

// This is the entry index of Ethernet, kLinkPortEthernet minus one; portEntry and portOf clamp to
// it.
constexpr int kEthernetEntry = kLinkPortEthernet - 1;
// These are the upper bounds of the group and unit numbers that acceptCommSetup accepts.
constexpr uint8_t kMaxGroup = 15;
constexpr uint16_t kMaxUnit = 4095;

// Strips leading and trailing spaces and tabs; all-blank text gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number of at most `maxDigits` digits; nullopt for anything else.
std::optional<uint32_t> decimal(const std::string& text, std::size_t maxDigits = 9)
{
    if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // The nine-digit limit keeps the value below 10^9, which fits uint32_t, so std::stoul cannot
    // throw here.
    return static_cast<uint32_t>(std::stoul(text));
}

int portEntry(uint8_t port)
{
    // A stored port p maps to entry p - 1, clamped. A stored 0 therefore shows as entry 0, and any
    // port above Ethernet shows as Ethernet.
    return std::clamp(static_cast<int>(port) - 1, 0, kEthernetEntry);
}

uint8_t portOf(int entry)
{
    // Clamps the entry before adding one, so an out-of-range entry is stored as port 1 or as the
    // Ethernet port.
    return static_cast<uint8_t>(std::clamp(entry, 0, kEthernetEntry) + 1);
}

// Any non-zero stop index shows as the "2" entry.
int stopEntry(int32_t stopIndex)
{
    return stopIndex != 0 ? 1 : 0;
}

int32_t stopIndexOf(int entry)
{
    return entry != 0 ? STOP_ENUM_TWO : STOP_ENUM_ONE;
}

// Takes int64_t so that wider values, such as the uint32_t from decimal, are compared before any
// narrowing.
bool validTcpPort(int64_t port)
{
    return port >= kMinTcpPort && port <= kMaxTcpPort;
}

// The address and port the store holds, over the link's own values.
void readEthernetValues(const ISettingsStore& store, EthernetSettings& ethernet)
{
    // Each of the four address bytes is replaced only when the store holds a value from 0 to 255.
    // A missing or out-of-range entry keeps the link's byte.
    for (std::size_t i = 0; i < ethernet.address.size(); ++i) {
        const auto value = store.readInt(settings::kComSection, settings::kIpAddressByte[i]);
        if (value && *value >= 0 && *value <= 255)
            ethernet.address[i] = static_cast<uint8_t>(*value);
    }
    const auto port = store.readInt(settings::kComSection, settings::kIpAddressPort);
    // The stored port is taken when it fits 0-65535; openCommSetup then checks it against the TCP
    // range.
    if (port && *port >= 0 && *port <= 65535)
        ethernet.tcpPort = static_cast<uint16_t>(*port);
}

void writeEthernetValues(ISettingsStore& store, const EthernetSettings& ethernet)
{
    for (std::size_t i = 0; i < ethernet.address.size(); ++i)
        store.writeInt(settings::kComSection, settings::kIpAddressByte[i], ethernet.address[i]);
    store.writeInt(settings::kComSection, settings::kIpAddressPort, ethernet.tcpPort);
    // Also writes the in-use flag, as 1 or 0.
    store.writeInt(settings::kComSection, settings::kIsComModeEthernet, ethernet.inUse ? 1 : 0);
}

// Shows the message as a warning, then returns it with the field to focus and accepted false, so
// the dialog stays open.
CommSetupResult refuse(IUserPrompt& prompt, const char* message, CommSetupField focus)
{
    prompt.Warn(message);
    return {false, message, focus};
}

// Copies only the port and line combos into the link, and the tape line takes only its baud. The
// caller sets the group, unit and Ethernet values.
void takeSelections(const CommSetupForm& form, PanelLinkSettings& s)
{
    s.terminal.port = portOf(form.termPort);
    s.terminal.line.baud = form.termBaud;
    s.terminal.line.parity = form.termParity;
    s.terminal.line.stop = stopIndexOf(form.termStop);
    s.computerInterface.port = portOf(form.ciPort);
    s.computerInterface.line.baud = form.ciBaud;
    s.computerInterface.line.parity = form.ciParity;
    s.computerInterface.line.stop = stopIndexOf(form.ciStop);
    s.computerInterface.line.checksum = form.ciChecksum;
    s.tape.port = portOf(form.tapePort);
    s.tape.line.baud = form.tapeBaud;
}

} // namespace

bool parseIpAddress(const std::string& text, std::array<uint8_t, 4>& address)
{
    std::array<uint8_t, 4> parsed {};
    std::size_t start = 0;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        // The first three parts end at the next dot and the fourth ends at the end of the text. So
        // "1.2.3.4.5" makes the last part "4.5", which decimal refuses, and a missing dot returns
        // false.
        const std::size_t dot = i + 1 < parsed.size() ? text.find('.', start) : text.size();
        if (dot == std::string::npos)
            return false;
        // Each part must be one to three digits. An empty part, as in "1..2.3", fails, and "256"
        // passes decimal but fails the > 255 check.
        const auto part = decimal(text.substr(start, dot - start), 3);
        if (!part || *part > 255)
            return false;
        parsed[i] = static_cast<uint8_t>(*part);
        start = dot + 1;
    }
    // The output address is changed only when all four parts parse.
    address = parsed;
    return true;
}

CommSetupEnabled commSetupEnabled(const CommSetupForm& form)
{
    // Ethernet on either the Computer Interface port or the tape port turns the Ethernet group on
    // and the line combos off; the terminal port plays no part.
    const bool ethernet = form.ciPort == kEthernetEntry || form.tapePort == kEthernetEntry;
    return {ethernet, !ethernet, !ethernet};
}

CommSetupForm openCommSetup(PanelLink& link, const CSystemAttributes& attributes, const ISettingsStore& store)
{
    // The reload comes first so the form shows the attributes rather than any line values the link
    // held before.
    link.loadLineSettings(attributes);
    PanelLinkSettings& s = link.settings();
    CommSetupForm form;
    form.groupText = std::to_string(s.groupNumber);
    form.unitText = std::to_string(s.unitNumber);
    form.tapePort = portEntry(s.tape.port);
    form.tapeBaud = s.tape.line.baud;
    form.ciPort = portEntry(s.computerInterface.port);
    form.ciBaud = s.computerInterface.line.baud;
    form.ciParity = s.computerInterface.line.parity;
    form.ciStop = stopEntry(s.computerInterface.line.stop);
    form.ciChecksum = s.computerInterface.line.checksum;
    form.termPort = portEntry(s.terminal.port);
    form.termBaud = s.terminal.line.baud;
    form.termParity = s.terminal.line.parity;
    form.termStop = stopEntry(s.terminal.line.stop);
    if (commSetupEnabled(form).ethernetGroup) {
        EthernetSettings shown = s.ethernet;
        readEthernetValues(store, shown);
        // A stored port outside kMinTcpPort-kMaxTcpPort is replaced by kDefaultTcpPort, both in
        // the shown copy and in the link itself.
        if (!validTcpPort(shown.tcpPort)) {
            shown.tcpPort = kDefaultTcpPort;
            s.ethernet.tcpPort = kDefaultTcpPort;
        }
        form.ipAddress = ipAddressText(shown.address);
        form.tcpPort = std::to_string(shown.tcpPort);
    } else {
        // With the group disabled the address is shown empty, but the port text still comes from
        // the link.
        form.ipAddress.clear();
        form.tcpPort = std::to_string(s.ethernet.tcpPort);
    }
    return form;
}

void setCommSetupDefaults(CommSetupForm& form)
{
    form.groupText = "0";
    form.unitText = "0";
    // Entry 0 is COM1. The address and port fields are left as they are.
    form.tapePort = form.ciPort = form.termPort = 0;
    form.tapeBaud = form.ciBaud = form.termBaud = BAUD_9600;
    form.ciParity = form.termParity = PARITY_ENUM_NONE;
    form.ciStop = form.termStop = 0;
    form.ciChecksum = CHECKSUM_XOR;
}

CommSetupResult acceptCommSetup(const CommSetupForm& form, PanelLink& link, CSystemAttributes& attributes,
    ISettingsStore& store, IUserPrompt& prompt)
{
    const std::string groupText = trimmed(form.groupText);
    const std::string unitText = trimmed(form.unitText);
    const auto group = decimal(groupText, 2);
    // The group may have at most two digits and a value of 0-15. An empty group text (nothing
    // chosen) fails here.
    if (!group || *group > kMaxGroup)
        return refuse(prompt, texts::kComChooseGroup, CommSetupField::Group);
    // An empty unit text reports the group message but puts the focus on the unit field.
    if (unitText.empty())
        return refuse(prompt, texts::kComChooseGroup, CommSetupField::Unit);
    const auto unit = decimal(unitText, 4);
    // The unit may have at most four digits and a value of 4095 at most, so both "4096" and
    // "00001" are refused.
    if (!unit || *unit > kMaxUnit)
        return refuse(prompt, texts::kComInvalidUnit, CommSetupField::Unit);

    // From here on the link and the attributes are changed, even if an Ethernet check below fails.
    PanelLinkSettings& s = link.settings();
    s.groupNumber = static_cast<uint8_t>(*group);
    s.unitNumber = static_cast<uint16_t>(*unit);
    takeSelections(form, s);
    link.saveLineSettings(attributes);

    // Without Ethernet, the link's Ethernet address, text and port are zeroed and inUse is
    // cleared. The store is not written.
    if (!commSetupEnabled(form).ethernetGroup) {
        s.ethernet.address = {0, 0, 0, 0};
        s.ethernet.addressText.clear();
        s.ethernet.tcpPort = 0;
        s.ethernet.inUse = false;
        return {true};
    }
    std::array<uint8_t, 4> address {};
    if (!parseIpAddress(trimmed(form.ipAddress), address) || address == std::array<uint8_t, 4> {})
        return refuse(prompt, texts::kComInvalidIpAddress, CommSetupField::IpAddress);
    // The port text may have nine digits at most. Empty, non-numeric or 0 gives ERR_COM_06, and
    // any other value outside the TCP range gives ERR_COM_07.
    const auto port = decimal(trimmed(form.tcpPort));
    if (!port || *port == 0)
        return refuse(prompt, texts::kComInvalidPort, CommSetupField::TcpPort);
    if (!validTcpPort(*port))
        return refuse(prompt, texts::kComPortRange, CommSetupField::TcpPort);
    s.ethernet.address = address;
    s.ethernet.addressText = ipAddressText(address);
    s.ethernet.inUse = true;
    s.ethernet.tcpPort = static_cast<uint16_t>(*port);
    // Only a fully valid Ethernet setup is written to the store, and it is written immediately.
    writeEthernetValues(store, s.ethernet);
    return {true};
}

} // namespace qvr
