/*
 * Parses and prints the link part of a deployment target, "tcp:HOST:PORT" or "serial:DEVICE" with
 * optional comma-separated settings, along with checksum kinds and group:unit addresses, and
 * applies a parsed link to a PanelLink. parseLinkTarget() picks parseTcp() or parseSerial() by
 * prefix; failures put a message beginning with `what` into `error`. linkTargetText() writes the
 * form the parser reads back, bracketing hosts that contain a colon and writing serial settings
 * only when set. Baud is held as an index into kBaudRates, not as the rate.
 */
#include "panelops/LinkTargetSpec.h"

#include "linkcomm/HostResolver.h"
#include "linkcomm/LinkEnums.h"

#include <sstream>
#include <vector>

namespace qvr {

namespace {

std::optional<uint32_t> decimal(const std::string& text, uint32_t max)
{
    // Plain digits only, at most nine, so stoul can neither throw nor overflow, and signs, blanks,
    // hex and "" are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value > max)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline drops a trailing empty piece, so it is added back: "a,b," gives three parts, and the
    // empty last setting is then refused.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::optional<LinkTarget> parseTcp(const std::string& rest, std::string& error, const std::string& what)
{
    // Splitting at the last colon lets hosts with colons keep theirs, as in "[::1]:502"; a colon
    // at 0 means no host, and port 0 is refused.
    const auto colon = rest.rfind(':');
    const auto port = colon == std::string::npos ? std::nullopt : decimal(rest.substr(colon + 1), 65535);
    if (colon == std::string::npos || colon == 0 || !port || *port == 0) {
        error = what + " tcp:HOST:PORT needs a host and a port 1-65535";
        return std::nullopt;
    }
    LinkTarget target;
    target.tcp = true;
    target.host = unbracketedHost(rest.substr(0, colon));
    target.port = static_cast<uint16_t>(*port);
    return target;
}

const std::pair<const char*, int32_t> kParityNames[]
    = {{"none", PARITY_ENUM_NONE}, {"odd", PARITY_ENUM_ODD}, {"even", PARITY_ENUM_EVEN}};

bool parseSerialSetting(const std::string& setting, LinkTarget& target)
{
    const auto equals = setting.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string key = setting.substr(0, equals);
    const std::string value = setting.substr(equals + 1);
    if (key == "baud") {
        const auto rate = decimal(value, 1000000);
        // The rate is looked up in kBaudRates and its index stored; a rate not in the table sets
        // nothing.
        for (int32_t i = 0; rate && i < static_cast<int32_t>(std::size(kBaudRates)); ++i)
            if (kBaudRates[i] == *rate)
                target.baud = i;
        return target.baud.has_value();
    }
    if (key == "parity") {
        for (const auto& [name, index] : kParityNames)
            if (value == name)
                target.parity = index;
        return target.parity.has_value();
    }
    // Only "1" and "2" are accepted; any other stop value, or an unknown key, falls through to
    // false.
    if (key == "stop" && (value == "1" || value == "2")) {
        target.stop = value == "1" ? STOP_ENUM_ONE : STOP_ENUM_TWO;
        return true;
    }
    return false;
}

std::optional<LinkTarget> parseSerial(const std::string& rest, std::string& error, const std::string& what)
{
    const std::vector<std::string> parts = split(rest, ',');
    LinkTarget target;
    // "serial:" alone, or a device left empty before the first comma, is refused.
    if (parts.empty() || parts[0].empty()) {
        error = what + " serial:DEVICE needs a device path";
        return std::nullopt;
    }
    target.device = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!parseSerialSetting(parts[i], target)) {
            error = what + " serial: \"" + parts[i]
                + "\" is not one of baud=300...38400, parity=none|odd|even, stop=1|2";
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

std::optional<LinkTarget> parseLinkTarget(
    const std::string& text, std::string& error, const std::string& what)
{
    // rfind from position 0 matches only at the start, so this is a prefix test.
    if (text.rfind("tcp:", 0) == 0)
        return parseTcp(text.substr(4), error, what);
    if (text.rfind("serial:", 0) == 0)
        return parseSerial(text.substr(7), error, what);
    error = what + " must be tcp:HOST:PORT or serial:DEVICE[,baud=N][,parity=P][,stop=S]";
    return std::nullopt;
}

std::string linkTargetText(const LinkTarget& target)
{
    if (target.tcp) {
        const bool ipv6 = target.host.find(':') != std::string::npos;
        return "tcp:" + (ipv6 ? "[" + target.host + "]" : target.host) + ":" + std::to_string(target.port);
    }
    std::string text = "serial:" + target.device;
    // The index is range-checked before it is used to read kBaudRates.
    if (target.baud && *target.baud >= 0 && *target.baud < static_cast<int32_t>(std::size(kBaudRates)))
        text += ",baud=" + std::to_string(kBaudRates[*target.baud]);
    // An unset parity matches no entry, so nothing is written for it.
    for (const auto& [name, index] : kParityNames)
        if (target.parity == index)
            text += std::string(",parity=") + name;
    if (target.stop)
        text += *target.stop == STOP_ENUM_ONE ? ",stop=1" : ",stop=2";
    return text;
}

std::optional<CHECKSUM_TYPE> parseChecksumKind(const std::string& text)
{
    if (text == "none")
        return CHECKSUM_NONE;
    if (text == "crc")
        return CHECKSUM_CRC;
    if (text == "xor")
        return CHECKSUM_XOR;
    return std::nullopt;
}

const char* checksumKindWord(CHECKSUM_TYPE kind)
{
    // Any kind other than none or crc is written as "xor".
    return kind == CHECKSUM_NONE ? "none" : kind == CHECKSUM_CRC ? "crc" : "xor";
}

std::optional<std::pair<uint8_t, uint16_t>> parseGroupUnit(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // Group 0-15 and unit 0-4095 fill the four and twelve bits of a panel address: "1:1" gives (1,
    // 1), "16:1" fails.
    const auto group = decimal(text.substr(0, colon), 15);
    const auto unit = decimal(text.substr(colon + 1), 4095);
    if (!group || !unit)
        return std::nullopt;
    return std::make_pair(static_cast<uint8_t>(*group), static_cast<uint16_t>(*unit));
}

void applyLinkTarget(const LinkTarget& target, PanelLink& link)
{
    PanelLinkSettings& s = link.settings();
    // TCP targets select the Ethernet port; serial ones select COM1 with the target's device, and
    // value_or keeps the link's baud, parity and stop wherever the target sets none.
    if (target.tcp) {
        s.computerInterface.port = kLinkPortEthernet;
        s.ethernet.addressText = target.host;
        s.ethernet.tcpPort = target.port;
        s.ethernet.inUse = true;
    } else {
        s.computerInterface.port = kLinkPortCom1;
        link.setComPortDevice(kLinkPortCom1, target.device);
        LinkLineRecord& line = s.computerInterface.line;
        line.baud = target.baud.value_or(line.baud);
        line.parity = target.parity.value_or(line.parity);
        line.stop = target.stop.value_or(line.stop);
    }
    // Tape mode goes to the same place, at the same speed.
    s.tape.port = s.computerInterface.port;
    // Copied after the serial branch, so a baud the target just set reaches tape mode too.
    s.tape.line.baud = s.computerInterface.line.baud;
}

} // namespace qvr
