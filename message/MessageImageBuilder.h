#pragma once
// Builds message images in the context of a project: the master model (whose rules decide
// which options an image carries) and the network (whose units decide the display a message
// is padded for). The transfer to the panel, the project file, the Q7T31 export, the
// "Send ... NOW" commands and the capacity check all build images through it.
// One builder serves a whole project: it keeps a buffer and the catalogue answers it has
// asked for, so building images one after another allocates nothing but the images returned.
// [UI thread]: one builder per caller; it reads, and does not own, the network.
#include "message/DisplayLimits.h"
#include "message/MessageImage.h"
#include "panel/Panel.h"
#include "project/Message.h"
#include "project/MessageList.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qvr {

class MessageImageBuilder {
public:
    // The master model comes from the header; `network` (may be null: no slave unit is known)
    // must outlive the builder.
    MessageImageBuilder(ENUM_UNITTYPE_MAIN masterMainType, const CNetwork* network);
    MessageImageBuilder(const CProjectHeader& header, const CNetwork& network);

    // The image of a message, exactly as long as it is (see encodeMessageImage: an image of
    // more than 255 bytes has a length byte of 0 and cannot be stored or sent).
    std::vector<uint8_t> build(const CMessage& message);
    // The same into the builder's own buffer; the view is valid until the next call.
    std::span<const uint8_t> buildInPlace(const CMessage& message);
    // The image's real length (may exceed 255).
    size_t imageLength(const CMessage& message) { return buildInPlace(message).size(); }

    // The message-memory total of a project: the sum of the image lengths of its messages.
    uint64_t messageMemoryTotal(const CMessageList& messages);

    // The options of a message under the master's rules, and the display it is measured for.
    ModelOptions modelOptionsOf(const CMessageAttributes& attributes) const;
    DisplayLimits limitsOf(const CMessageAttributes& attributes, const ModelOptions& model);
    // Builds into the own buffer with options and limits already worked out.
    std::span<const uint8_t> buildInPlace(
        const CMessage& message, const ModelOptions& model, const DisplayLimits& limits);

    ENUM_UNITTYPE_MAIN masterMainType() const { return m_masterMainType; }
    DisplayLimitLookup& displayLimits() { return m_limits; }

private:
    ENUM_UNITTYPE_MAIN m_masterMainType;
    DisplayLimitLookup m_limits;
    std::vector<uint8_t> m_buffer;
};

} // namespace qvr
