/*
 * Wraps the image codec with the master model and a display-limit lookup over the network. Each
 * build first works out the model options, then the display limits that depend on them, then
 * encodes into one buffer that is reused. A later build overwrites any view returned earlier.
 */
#include "message/MessageImageBuilder.h"

namespace qvr {

MessageImageBuilder::MessageImageBuilder(ENUM_UNITTYPE_MAIN masterMainType, const CNetwork* network)
    : m_masterMainType(masterMainType)
    , m_limits(network)
{
    // The buffer is reserved once so that images up to this size reuse it. A longer image grows
    // the buffer.
    m_buffer.reserve(image::kMaxImageLength + 1);
}

MessageImageBuilder::MessageImageBuilder(const CProjectHeader& header, const CNetwork& network)
    : MessageImageBuilder(header.GetMasterMainType(), &network)
{
}

std::vector<uint8_t> MessageImageBuilder::build(const CMessage& message)
{
    const auto bytes = buildInPlace(message);
    // The bytes are copied out, so the result outlives the next build.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::span<const uint8_t> MessageImageBuilder::buildInPlace(const CMessage& message)
{
    // The model options are worked out first because the display limits are looked up from them.
    const ModelOptions model = modelOptionsOf(message.GetAttributes());
    return buildInPlace(message, model, limitsOf(message.GetAttributes(), model));
}

std::span<const uint8_t> MessageImageBuilder::buildInPlace(
    const CMessage& message, const ModelOptions& model, const DisplayLimits& limits)
{
    encodeMessageImage(message, model, limits.maxLines, m_buffer);
    return m_buffer;
}

uint64_t MessageImageBuilder::messageMemoryTotal(const CMessageList& messages)
{
    uint64_t total = 0;
    // The real lengths are summed, including those over 255. Each message is built into the shared
    // buffer, so a view returned earlier is no longer valid.
    for (const CMessage& message : messages.Messages())
        total += imageLength(message);
    return total;
}

ModelOptions MessageImageBuilder::modelOptionsOf(const CMessageAttributes& attributes) const
{
    return modelOptions(attributes, m_masterMainType);
}

DisplayLimits MessageImageBuilder::limitsOf(const CMessageAttributes& attributes, const ModelOptions& model)
{
    return m_limits.forMessage(attributes, model);
}

} // namespace qvr
