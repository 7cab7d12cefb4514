// PanelCommands: show a stored message, and send one message to the master or to a slave.
#include "panelops/PanelCommands.h"

#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelCommandTexts.h"
#include "project/Message.h"

#include <cstdio>
#include <vector>

namespace qvr {

namespace {

constexpr int kDisplayBarStep = 5;
// The leading bytes of the system attributes block that go with a message to a slave.
constexpr std::size_t kSlaveAttributeBytes = 4;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string formatted(const char* format, int value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The settings a slave listens with on the master's slave line.
void useSlaveLine(PanelLinkSettings& settings, uint8_t group, uint16_t unit)
{
    settings.groupNumber = group;
    settings.unitNumber = unit;
    LinkLineRecord& line = settings.computerInterface.line;
    line.baud = BAUD_9600;
    line.parity = PARITY_ENUM_NONE;
    line.stop = STOP_ENUM_ONE;
    line.checksum = CHECKSUM_XOR;
}

// Puts the link's settings back when the scope ends, whatever happened inside.
class SettingsRestorer {
public:
    explicit SettingsRestorer(PanelLink& link)
        : m_link(link)
        , m_saved(link.settings())
    {
    }
    ~SettingsRestorer() { m_link.setSettings(m_saved); }
    SettingsRestorer(const SettingsRestorer&) = delete;
    SettingsRestorer& operator=(const SettingsRestorer&) = delete;

private:
    PanelLink& m_link;
    PanelLinkSettings m_saved;
};

} // namespace

// ---- Display Message on Panel ---------------------------------------------------------------------

DisplayNumberCheck PanelCommands::checkDisplayNumber(const std::string& text)
{
    const std::string number = trimmed(text);
    if (number.empty())
        return {std::nullopt, texts::kDisplayNumberEmpty};
    // Only digits make a number; anything else (letters, signs, inner blanks) is not one, and
    // a number beyond the highest message number would wrap in the request's two bytes.
    if (number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
        return {std::nullopt, texts::kDisplayNumberInvalid};
    const unsigned long value = std::stoul(number);
    if (value > CMessage::kMaxNumber)
        return {std::nullopt, texts::kDisplayNumberInvalid};
    return {static_cast<uint16_t>(value), ""};
}

CommandResult<> PanelCommands::displayMessage(const std::string& numberText, Destinations to)
{
    const DisplayNumberCheck check = checkDisplayNumber(numberText);
    if (!check.number) {
        m_prompt.Warn(check.message);
        return {CommandOutcome::Refused};
    }
    const std::array<uint8_t, 3> data {
        to.flags(), static_cast<uint8_t>(*check.number >> 8), static_cast<uint8_t>(*check.number & 0xFF)};
    const uint32_t result = request(code::kDisplayMessage, data, {}, kDisplayBarStep);
    if (result != status::kSuccess) {
        m_prompt.Error(texts::kDisplayFailed);
        return {CommandOutcome::Failed, result};
    }
    m_progress.setValue(100);
    return {CommandOutcome::Succeeded};
}

// ---- Sending one message ----------------------------------------------------------------------------

std::optional<std::span<const uint8_t>> PanelCommands::sendableImage(
    uint16_t number, std::span<const uint8_t> image, std::size_t maxLength)
{
    // The image's first byte is its length; 0 marks an image too long to store at all.
    const std::size_t length = image.empty() ? 0 : image[0];
    if (length == 0 || length > image.size() || length > maxLength) {
        char text[160];
        std::snprintf(text, sizeof text, texts::kMessageTooLongToSend, number,
            static_cast<int>(length == 0 ? image.size() : length), static_cast<int>(maxLength));
        m_prompt.Error(text);
        m_prompt.Error(texts::kSendMessageFailed);
        return std::nullopt;
    }
    return image.first(length);
}

CommandResult<> PanelCommands::sendMessageToMaster(uint16_t number, std::span<const uint8_t> image)
{
    m_progress.setText(
        std::string(texts::kSendingToMaster) + "\n" + formatted(texts::kSendingMessageNumber, number));
    const auto sendable = sendableImage(number, image, kMaxImageToMaster);
    if (!sendable)
        return {CommandOutcome::Refused};
    std::vector<uint8_t> data {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number & 0xFF)};
    data.insert(data.end(), sendable->begin(), sendable->end());
    const PanelOperation operation(m_link); // storing and showing, on one port
    const uint32_t stored = request(code::kStoreMessage, data, {});
    if (stored != status::kSuccess) {
        m_prompt.Error(texts::kSendMessageFailed);
        return {CommandOutcome::Failed, stored};
    }
    const Destinations master {true, false};
    const std::array<uint8_t, 3> display {master.flags(), data[0], data[1]};
    const uint32_t shown = request(code::kDisplayMessage, display, {});
    if (shown != status::kSuccess)
        return {CommandOutcome::Failed, shown};
    return {CommandOutcome::Succeeded};
}

CommandResult<> PanelCommands::sendMessageToSlave(uint16_t number, uint8_t group, uint16_t unit,
    const SystemAttributesBlock& systemAttributes, std::span<const uint8_t> image)
{
    m_progress.setText(
        std::string(texts::kSendingToSlave) + "\n" + formatted(texts::kSendingMessageNumber, number));
    const auto sendable = sendableImage(number, image, kMaxImageToSlave);
    if (!sendable)
        return {CommandOutcome::Refused};
    std::vector<uint8_t> data(systemAttributes.begin(), systemAttributes.begin() + kSlaveAttributeBytes);
    data.insert(data.end(), sendable->begin(), sendable->end());

    const SettingsRestorer restorer(m_link);
    PanelLinkSettings slave = m_link.settings();
    useSlaveLine(slave, group, unit);
    m_link.setSettings(slave);
    const uint32_t result = request(code::kSendToSlave, data, {});
    if (result != status::kSuccess)
        return {CommandOutcome::Failed, result};
    return {CommandOutcome::Succeeded};
}

} // namespace qvr
