/*
 * Maps the Communication Setup form to a search plan, and writes a chosen found combination back
 * into the form. Both are field copies, with text parsing for the numbers.
 */
#include "panelops/PanelSearchForm.h"

#include <charconv>

namespace qvr {

namespace {

// The form's port entry is one below the kLinkPort numbering.
constexpr int kEthernetEntry = kLinkPortEthernet - 1;

// Accepts only text that is a whole number from 0 to max. For example, "", "12a" and "-1" all give
// nullopt.
std::optional<int> number(const std::string& text, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

} // namespace

PanelSearchPlan searchPlanOf(const CommSetupForm& form, const std::string& device, EthernetPacing pacing)
{
    PanelSearchPlan plan;
    plan.tcp = form.ciPort == kEthernetEntry;
    plan.device = device;
    plan.host = form.ipAddress;
    plan.tcpPort = static_cast<uint16_t>(number(form.tcpPort, 65535).value_or(0));
    plan.line.baud = form.ciBaud;
    plan.line.parity = form.ciParity;
    plan.line.stop = form.ciStop != 0 ? STOP_ENUM_TWO : STOP_ENUM_ONE;
    plan.line.checksum = form.ciChecksum;
    plan.pacing = pacing;
    const auto group = number(form.groupText, 15);
    const auto unit = number(form.unitText, 4095);
    // Group 3, unit 7 gives panelAddressOf(3, 7). A group above 15, or a non-number in either
    // field, falls back to 0:1.
    plan.configuredAddress = group && unit
        ? panelAddressOf(static_cast<uint8_t>(*group), static_cast<uint16_t>(*unit))
        : panelAddressOf(0, 1);
    return plan;
}

void applyFoundPanel(const FoundPanel& found, CommSetupForm& form)
{
    // The address holds the group in its top four bits and the unit in the low twelve, so 0x1002
    // becomes group 1, unit 2.
    form.groupText = std::to_string(found.address >> 12);
    form.unitText = std::to_string(found.address & 0x0FFF);
    form.ciChecksum = found.line.checksum;
    if (found.tcp) {
        form.ciPort = kEthernetEntry;
        form.ipAddress = found.host;
        form.tcpPort = std::to_string(found.tcpPort);
        return;
    }
    form.ciBaud = found.line.baud;
    form.ciParity = found.line.parity;
    form.ciStop = found.line.stop != 0 ? 1 : 0;
}

} // namespace qvr
