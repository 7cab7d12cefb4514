/*
 * Works out what a transfer sends to the panel and checks it before the panel is touched.
 * buildPanelProjectImage serializes the system attributes, builds each message image with one
 * MessageImageBuilder in list order, and encodes the time-of-day table in panel form. totalSize
 * and systemAttributesRecord derive the header figures from that value. findUnsendableMessage and
 * projectTooLargeForPanel turn the first problem they find into formatted text, or return nullopt.
 */
#include "panelops/PanelProjectImage.h"

#include "linkcomm/ProtocolCodes.h"
#include "message/MessageImageBuilder.h"
#include "panelops/TransferTexts.h"
#include "project/TodTable.h"

#include <cstdio>

namespace qvr {

// Ties the limit to the packet chunk less the record header, so changing either constant breaks
// the build until kMaxSendableImage agrees.
static_assert(kMaxSendableImage == frame::kPacketChunk - panelrecord::kMessageRecordHeader);

uint32_t PanelProjectImage::totalSize() const
{
    uint64_t imageBytes = 0;
    for (const auto& record : messages)
        imageBytes += record.image.size();
    return panelrecord::totalSize(messages.size(), imageBytes);
}

std::vector<uint8_t> PanelProjectImage::systemAttributesRecord() const
{
    return panelrecord::systemAttributesRecord(
        block, totalSize(), highestNumber, panelKind, static_cast<uint16_t>(messages.size()));
}

PanelProjectImage buildPanelProjectImage(const CQVRProApp& app)
{
    PanelProjectImage out;
    out.block = app.GetSystemAttributes().Serialize();
    out.panelKind = panelrecord::panelKindFor(app.GetMasterMainType());
    const int32_t highest = app.GetMessages().GetHighestNumber();
    // A negative highest number is stored as 0.
    out.highestNumber = highest < 0 ? 0 : static_cast<uint16_t>(highest);
    MessageImageBuilder builder(app.GetHeader(), app.GetNetwork());
    out.messages.reserve(app.GetMessages().GetCount());
    for (const CMessage& message : app.GetMessages().Messages())
        out.messages.push_back({message.GetNumber(), builder.build(message)});
    out.timeOfDayBlock = encodeTodTable(app.GetTodMessages(), TodTableForm::Panel);
    return out;
}

std::optional<std::string> findUnsendableMessage(const PanelProjectImage& image, size_t maxImage)
{
    for (const auto& record : image.messages) {
        const size_t length = record.image.size();
        // Whole means the first byte equals the full length, so any image over 255 bytes fails
        // here; a whole 238-byte image still fails against maxImage 237.
        const bool whole = length >= 1 && record.image[0] == length;
        if (whole && length <= maxImage)
            continue;
        char text[320];
        std::snprintf(text, sizeof text, transfer::kErrImageTooLongFormat, static_cast<int>(record.number),
            static_cast<int>(length), static_cast<int>(maxImage));
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<std::string> projectTooLargeForPanel(const PanelProjectImage& image, const StatusId& panel)
{
    const uint32_t capacity = static_cast<uint32_t>(panel.eepromKiB) * 1024u;
    const uint32_t needed = image.totalSize();
    // A reported size of 0 KiB skips the check; for example, 32 KiB gives a capacity of 32768
    // bytes.
    if (capacity == 0 || needed <= capacity)
        return std::nullopt;
    char text[256];
    std::snprintf(text, sizeof text, transfer::kErrProjectTooLargeFormat, static_cast<unsigned>(needed),
        static_cast<unsigned>(capacity), static_cast<unsigned>(panel.eepromKiB));
    return std::string(text);
}

} // namespace qvr
