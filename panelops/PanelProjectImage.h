#pragma once
// What a transfer writes into the panel, worked out once from the project before the panel is
// touched: the system attributes block, the panel kind, every message's number and image in
// list order, and the time-of-day block. The transfer sends it, the verification compares the
// panel's memory with it.
// [UI thread]: built from the open project; afterwards a plain value.
#include "document/QVRProApp.h"
#include "panelops/PanelRecords.h"
#include "panelops/StatusId.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

struct PanelMessageRecord {
    uint16_t number = 0;
    std::vector<uint8_t> image; // length byte first
    bool operator==(const PanelMessageRecord&) const = default;
};

struct PanelProjectImage {
    SystemAttributesBlock block {};
    uint8_t panelKind = panelrecord::kPanelKindLater;
    uint16_t highestNumber = 0; // 0 without messages
    std::vector<PanelMessageRecord> messages; // in the order of the message list
    std::vector<uint8_t> timeOfDayBlock; // panel form

    // message count x 6 + 70 + the sum of the image lengths.
    uint32_t totalSize() const;
    // The 75-byte record of code 0x08 type 0.
    std::vector<uint8_t> systemAttributesRecord() const;
};

// Builds every message image once (in the project's context: master model and network).
PanelProjectImage buildPanelProjectImage(const CQVRProApp& app);

// The longest image a message record can carry whole in one frame (240 data bytes less the
// record's type and number).
inline constexpr size_t kMaxSendableImage = 237;

// The first message whose image cannot reach the panel intact - too long for its length byte,
// or longer than `maxImage` (kMaxSendableImage for the protocol, 255 on tape) - as the text to
// show; nullopt when every message can be sent.
std::optional<std::string> findUnsendableMessage(const PanelProjectImage& image, size_t maxImage);

// The project's total (totalSize()) against the memory the panel reports in its status ID
// (`eepromKiB` K), as the text to show; nullopt when it fits or the panel reports no size.
std::optional<std::string> projectTooLargeForPanel(const PanelProjectImage& image, const StatusId& panel);

} // namespace qvr
