#pragma once
// The rules of the "Communication Setup" dialog over a value record of its fields: what the
// dialog shows when it opens, which fields the Ethernet rule enables, "Set Defaults", and
// "OK" with its checks ERR_COM_04 to ERR_COM_07 and where its values go (the panel link, the
// project's system attributes and the per-user store). The dialog only shows the record and
// the message; it touches nothing itself.
// [UI thread]
#include "document/SettingsStore.h"
#include "panelops/PanelLink.h"
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <string>

namespace qvr {

namespace texts {
inline constexpr const char* kComChooseGroup = "ERR_COM_04:  You must to choose a group number.";
inline constexpr const char* kComInvalidIpAddress = "ERR_COM_05:  You must enter a valid IP Address.";
inline constexpr const char* kComInvalidPort = "ERR_COM_06:  You must enter a valid port number.";
inline constexpr const char* kComPortRange
    = "ERR_COM_07:  Valid range for ethernet port number is between 10000 - 10999";
// Our own: the unit field is a number 0-4095 (its spin cannot go further, a typed text can).
inline constexpr const char* kComInvalidUnit = "The unit number must be a number from 0 to 4095.";
inline constexpr const char* kComTcpPortNote = "(10000 - 10999)";
} // namespace texts

// The dialog's fields. Combo fields hold the entry number: a port entry i stands for port
// i + 1 (entry 4 is Ethernet); baud, parity and checksum entries are the indexes themselves;
// a stop-bits entry is 0 for "1" and 1 for "2".
struct CommSetupForm {
    std::string groupText; // "0" ... "15"; "" when nothing is chosen
    std::string unitText; // "%d"
    int tapePort = 0;
    int tapeBaud = BAUD_9600;
    int ciPort = 0;
    int ciBaud = BAUD_9600;
    int ciParity = PARITY_ENUM_NONE;
    int ciStop = 0;
    int ciChecksum = CHECKSUM_XOR;
    int termPort = 0; // the terminal group is never shown, but its values are kept
    int termBaud = BAUD_9600;
    int termParity = PARITY_ENUM_NONE;
    int termStop = 0;
    std::string ipAddress; // "a.b.c.d"; "" when the Ethernet group is disabled
    std::string tcpPort; // "%d"
    bool operator==(const CommSetupForm&) const = default;
};

// The Ethernet rule: the Ethernet group (address, port and their labels) is enabled exactly when
// the Computer Interface port or the tape port is Ethernet, and then the Computer Interface
// baud, parity and stop combos and the tape baud combo are disabled. Run again on every port
// change.
struct CommSetupEnabled {
    bool ethernetGroup = false;
    bool ciLine = true; // baud, parity, stop
    bool tapeBaud = true;
    bool operator==(const CommSetupEnabled&) const = default;
};
CommSetupEnabled commSetupEnabled(const CommSetupForm& form);

// The dialog opening: the link's line settings are reloaded from the system attributes, every
// field is filled from the link, and when the Ethernet group is enabled the address and port
// come from the store (a port outside 10000-10999 becomes 10000, in the link too); otherwise
// the address is cleared.
CommSetupForm openCommSetup(
    PanelLink& link, const CSystemAttributes& attributes, const ISettingsStore& store);

// "Set Defaults": group 0, unit 0, every port COM1, every baud 9600, parity NONE, stop bits 1,
// checksum XOR. Address and port stay.
void setCommSetupDefaults(CommSetupForm& form);

enum class CommSetupField { None, Group, Unit, IpAddress, TcpPort };

struct CommSetupResult {
    bool accepted = false; // the dialog may close
    const char* message = ""; // otherwise the text shown (exclamation icon)
    CommSetupField focus = CommSetupField::None;
};

// "OK". The group and unit are checked first (nothing changes when they fail); then the port
// and line selections go into the link and the line settings into the system attributes; then
// the Ethernet details are checked when their group is enabled (the dialog stays open on a
// failure, the line settings already taken) and, when valid, stored in the link and written to
// the store at once - or cleared when the group is disabled. A failing check's message is shown
// through `prompt` as a warning.
CommSetupResult acceptCommSetup(const CommSetupForm& form, PanelLink& link, CSystemAttributes& attributes,
    ISettingsStore& store, IUserPrompt& prompt);

// "a.b.c.d" with four decimal parts 0-255; false otherwise.
bool parseIpAddress(const std::string& text, std::array<uint8_t, 4>& address);

} // namespace qvr
