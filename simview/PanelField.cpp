/*
 * Decides which stored message the simulated panel shows and runs it as a preview simulation:
 * choose() prefers the displayed message, then the time-of-day pick; update() gathers the shown
 * image and its chain members' images and rebuilds the simulation only when they differ from the
 * last ones; tick() and frame() then step and draw it.
 */
#include "simview/PanelField.h"

#include "message/MessageImage.h"
#include "message/PreviewGeometry.h"
#include "message/PreviewRenderer.h"
#include "message/PreviewSetup.h"
#include "project/MessageList.h"
#include "project/Network.h"
#include "simview/TimeOfDaySelection.h"

namespace qvr::simview {

namespace {

// The master a new project has: the images are read with its rules.
constexpr ENUM_UNITTYPE_MAIN kMasterType = UNITTYPE_QVRC;

const std::vector<uint8_t>* imageOf(const sim::PanelMemory& memory, uint16_t number)
{
    const auto it = memory.messages.find(number);
    return it == memory.messages.end() ? nullptr : &it->second;
}

} // namespace

ClockReading clockReading(const sim::PanelClock& c)
{
    return {c.year, c.month, c.day, c.hour, c.minute, c.second};
}

PanelField::PanelField() = default;

std::optional<uint16_t> PanelField::choose(const sim::PanelMemory& memory) const
{
    // A displayed number whose image is not in memory falls through to the time-of-day table.
    if (memory.displayedMessage && imageOf(memory, *memory.displayedMessage))
        return memory.displayedMessage;
    const ClockMoment now {memory.clock.month, memory.clock.day, memory.clock.hour, memory.clock.minute};
    const auto selected = timeOfDaySelection(memory.timeOfDayBlock, now);
    if (selected && imageOf(memory, *selected))
        return selected;
    return std::nullopt;
}

bool PanelField::update(const sim::PanelMemory& memory)
{
    const std::optional<uint16_t> shown = choose(memory);
    std::vector<std::vector<uint8_t>> images;
    CMessage message;
    CMessageList members;
    if (shown) {
        images.push_back(*imageOf(memory, *shown));
        if (!decodeMessageImage(images.front(), message, kMasterType))
            images.clear();
        for (const uint16_t number : message.GetChainList()) {
            const std::vector<uint8_t>* image = imageOf(memory, number);
            CMessage member;
            // Members that are missing, fail to decode or reject their number are left out of the
            // chain without failing the update.
            if (image && decodeMessageImage(*image, member, kMasterType) && member.SetNumber(number)) {
                images.push_back(*image);
                members.Add(member);
            }
        }
    }
    // Images compare by bytes, so the same image stored again keeps the running animation instead
    // of restarting it.
    if (shown == m_shown && images == m_images)
        return false;
    m_shown = images.empty() ? std::nullopt : shown;
    // True when the shown message came from the table rather than from the display request;
    // shownText() reports it.
    m_byTimeOfDay = m_shown && memory.displayedMessage != m_shown;
    m_images = std::move(images);
    m_simulation.reset();
    if (m_shown)
        m_simulation.emplace(makePreviewSimulation(message, members, CNetwork(), std::nullopt));
    return true;
}

void PanelField::tick()
{
    if (m_simulation)
        m_simulation->step();
}

int PanelField::tickIntervalMs() const
{
    // With nothing shown, previewTimerIntervalMs(1) still gives FieldDriver an interval to
    // schedule by.
    return m_simulation ? m_simulation->timerIntervalMs() : previewTimerIntervalMs(1);
}

PixelBuffer PanelField::frame(const ClockReading& clock) const
{
    // Nothing shown gives a blank buffer of the field's size.
    if (!m_simulation)
        return PixelBuffer(preview::kFieldWidth, preview::kFieldHeight);
    return PreviewRenderer(*m_simulation).renderField(clock);
}

std::string PanelField::shownText() const
{
    if (!m_shown)
        return "no message";
    return "message " + std::to_string(*m_shown) + (m_byTimeOfDay ? " (time of day)" : " (display)");
}

} // namespace qvr::simview
