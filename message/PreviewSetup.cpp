/*
 * Copies what the preview needs out of the project's records: message text and attributes into
 * PreviewMessage, the existing unchained chain members, the start unit from the message's slave
 * targeting, and the chosen unit's catalogue details into PreviewDisplay and PreviewUnitInfo.
 * unitDetails resolves a unit to its model through CNetwork and CPanel and falls back to the
 * generic slave; makePreviewSimulation combines the rest into one DisplaySimulation.
 */
#include "message/PreviewSetup.h"

#include "panel/Panel.h"

namespace qvr {

namespace {

// The model details of a unit, or of the generic slave when there is no such unit or model.
PANELDETAILS unitDetails(const CNetwork& network, std::optional<SlaveAddress> address)
{
    const CPanel panel;
    PANELDETAILS details;
    // No address means no unit lookup; a unit not found in the network also falls through to the
    // generic slave.
    const CUnit* unit = address ? network.FindUnit(address->group, address->unit) : nullptr;
    if (unit && panel.GetPanelDetails(unit->GetMainType(), unit->GetSubType(), details))
        return details;
    // The fallback starts from a default PANELDETAILS, so no field of the failed lookup carries
    // over.
    details = PANELDETAILS();
    panel.GetPanelDetails(GENERIC_SLAVE_MAIN, GENERIC_SLAVE_SUB, details);
    return details;
}

} // namespace

PreviewMessage previewMessage(const CMessage& message)
{
    const CMessageAttributes& a = message.GetAttributes();
    PreviewMessage m;
    m.text = message.GetText();
    m.chained = a.GetChained();
    m.scrolling = a.GetScrollingEnabled();
    m.scrollLeft = a.GetScrollLeft();
    m.scrollLine = a.GetScrollLine();
    m.scrollRate = a.GetScrollRate();
    m.center = a.GetCenter();
    m.blink = a.GetBlink();
    return m;
}

std::vector<PreviewMessage> previewChainMembers(const CMessage& message, const CMessageList& messages)
{
    std::vector<PreviewMessage> members;
    // An unchained message has no members, whatever its chain list holds.
    if (!message.GetAttributes().GetChained())
        return members;
    for (uint16_t number : message.GetChainList()) {
        const CMessage* member = messages.PeekByNumber(number);
        // Numbers with no message are skipped; a number listed twice gives two members.
        if (member && !member->GetAttributes().GetChained())
            members.push_back(previewMessage(*member));
    }
    return members;
}

std::optional<SlaveAddress> previewStartUnit(const CMessage& message, ENUM_UNITTYPE_MAIN masterMainType)
{
    CMessageAttributes attributes = message.GetAttributes(); // the model rules write back
    if (!attributes.GetDisplayOnSlaves(masterMainType))
        return std::nullopt;
    return SlaveAddress {attributes.GetTargetGroup(), attributes.GetTargetUnit()};
}

PreviewDisplay previewDisplay(const CNetwork& network, std::optional<SlaveAddress> unit)
{
    const PANELDETAILS details = unitDetails(network, unit);
    PreviewDisplay display;
    display.lines = details.lines;
    display.charsPerLine = details.charsPerLine;
    // Any nonzero catalogue flag counts as true.
    display.hasColour = details.hasColour != 0;
    display.numericOnly = details.numericOnly != 0;
    return display;
}

PreviewUnitInfo previewUnitInfo(const CNetwork& network, std::optional<SlaveAddress> unit)
{
    const PANELDETAILS details = unitDetails(network, unit);
    // Field order follows PreviewUnitInfo: main name as product family, sub name as model, then
    // description and characters per line.
    return {details.mainName, details.subName, details.description, details.charsPerLine};
}

DisplaySimulation makePreviewSimulation(const CMessage& message, const CMessageList& messages,
    const CNetwork& network, std::optional<SlaveAddress> unit)
{
    return DisplaySimulation(
        previewMessage(message), previewChainMembers(message, messages), previewDisplay(network, unit));
}

} // namespace qvr
