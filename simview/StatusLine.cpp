/*
 * Formats the status text from the panel's configuration and its recent frame events;
 * requestText() turns one event into a name, hex code, address and an unusual event tag.
 */
#include "simview/StatusLine.h"

#include "linkcomm/WireDiagnosis.h"
#include "panelops/FrameTrace.h"

#include <cstdio>

namespace qvr::simview {

namespace {

std::string requestText(const sim::FrameEvent& e)
{
    // Negative codes are events without a request code; their event name is shown as is, except
    // line-mismatch.
    if (e.code < 0)
        return e.event == "line-mismatch" ? "bytes at another line setting" : e.event;
    char code[12];
    // Only the low byte is printed, as two uppercase hex digits: code 18 gives 0x12.
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(e.code & 0xFF));
    const std::string name = codeName(static_cast<uint8_t>(e.code));
    std::string text = (name.empty() ? "Request" : name) + " (" + code + ")";
    if (e.address >= 0)
        text += " to " + addressText(static_cast<uint16_t>(e.address));
    // Plain requests and slave messages get no tag.
    if (e.event != "request" && e.event != "slave-message")
        text += " [" + e.event + "]";
    return text;
}

} // namespace

std::string panelLinkLine(const sim::PanelSimConfig& config, const PanelLinks& links)
{
    std::string text = "Panel " + addressText(config.address) + ", checksum " + checksumWord(config.checksum);
    if (!links.tcp.empty())
        text += " | TCP " + links.tcp;
    if (!links.pty.empty())
        text += " | PTY " + links.pty + (config.line ? " at " + sim::lineText(*config.line) : "");
    return text;
}

std::string lastRequestsLine(const std::vector<sim::FrameEvent>& recent)
{
    if (recent.empty())
        return "No requests yet";
    std::string text = "Last requests: ";
    for (std::size_t i = 0; i < recent.size(); ++i)
        text += (i ? ", " : "") + requestText(recent[i]);
    return text;
}

} // namespace qvr::simview
