/*
 * Pure builders for the byte records sent to the panel's memory, plus two small mappings between
 * panel and program numbering. systemAttributesRecord and messageRecord start a fresh vector and
 * append fields through ByteWriter in call order, numbers high byte first.
 */
#include "panelops/PanelRecords.h"

#include "base/ByteWriter.h"

#include <algorithm>

namespace qvr::panelrecord {

uint8_t panelKindFor(ENUM_UNITTYPE_MAIN masterMainType)
{
    return masterMainType == UNITTYPE_QVRA || masterMainType == UNITTYPE_QVRB ? kPanelKindEarly
                                                                              : kPanelKindLater;
}

uint32_t totalSize(size_t messageCount, uint64_t imageBytes)
{
    return static_cast<uint32_t>(panelmemory::projectBytes(messageCount, imageBytes));
}

std::vector<uint8_t> systemAttributesRecord(const SystemAttributesBlock& block, uint32_t totalSize,
    uint16_t highestNumber, uint8_t panelKind, uint16_t messageCount)
{
    std::vector<uint8_t> out;
    // 1 + 4 + 2 + 64 + 1 + 1 + 2 bytes make the 75 reserved, matching the kOffset constants in the
    // header.
    out.reserve(kSystemAttributesRecordSize);
    ByteWriter w(out);
    w.u8(kTypeSystemAttributes);
    w.u32be(totalSize);
    w.u16be(highestNumber);
    w.bytes(block);
    w.u8(panelKind);
    w.u8(kRecordFormat);
    w.u16be(messageCount);
    return out;
}

std::vector<uint8_t> messageRecord(uint16_t number, std::span<const uint8_t> image)
{
    // The image's first byte is its length, capped at the span size so nothing past the image is
    // read: a 10-byte image starting with 6 sends 6 bytes, and one starting with 20 sends all 10.
    const size_t length = image.empty() ? 0 : std::min<size_t>(image[0], image.size());
    std::vector<uint8_t> out;
    out.reserve(kMessageRecordHeader + length);
    ByteWriter w(out);
    w.u8(kTypeMessage);
    w.u16be(number);
    w.bytes(image.first(length));
    return out;
}

std::vector<uint8_t> endRecord()
{
    return {kTypeEnd};
}

std::vector<uint8_t> timeOfDayRequest(std::span<const uint8_t> timeOfDayBlock)
{
    std::vector<uint8_t> out(timeOfDayBlock.begin(), timeOfDayBlock.end());
    out.resize(out.size() + kTimeOfDayPadding, 0);
    return out;
}

uint8_t checksumKindFromPanel(uint8_t panelValue)
{
    // Maps the panel's checksum numbering to the program's, so a panel value of 0 becomes program
    // kind 1.
    switch (panelValue) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

} // namespace qvr::panelrecord
