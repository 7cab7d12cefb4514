#pragma once
// The message image: the byte string of one message as the panel stores it (length byte,
// header of options, body of text or chained numbers), built from a message record and read
// back into one. These are the codec's pure functions; MessageImageBuilder adds the project
// context (master model, display limits) that building needs.
// [any thread]: pure functions over the caller's data.
#include "message/ImageLayout.h"
#include "panel/Panel.h"
#include "project/Message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvr {

// The options whose value depends on the master model, as the master's rules leave them.
struct ModelOptions {
    bool energizeAlarmRelay = false;
    bool suppressOnMaster = false;
    bool logMessage = false;
    bool frameRowsEnabled = false;
    bool displayOnSlaves = false;
    std::array<bool, CMessageAttributes::kDatasetCount> datasetKeyDisabled {};

    bool operator==(const ModelOptions&) const = default;
};

// Reads the model-dependent options through the master's rules; `attributes` is not changed
// (the rules run on a copy).
ModelOptions modelOptions(const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType);

// Appends the header (1 byte for a chained message, 2 to 6 otherwise) of these options.
void appendImageHeader(
    const CMessageAttributes& attributes, const ModelOptions& model, std::vector<uint8_t>& out);

// Replaces `out` with the image of `message`: length byte, header, body. The text is padded with
// line ends (0xFF) until the body holds maxLines + 1 of them. Returns the image's real length.
// An image longer than 255 bytes cannot state its length: its length byte is written as 0
// (never a wrapped value), so every reader refuses it; the capacity check reports it first.
// Keeps the capacity of `out`, so a reused vector makes building allocation-free.
size_t encodeMessageImage(
    const CMessage& message, const ModelOptions& model, int32_t maxLines, std::vector<uint8_t>& out);

// Reads an image back into `message` (its number and working fields are not touched): options
// from the header, then the master's rules, then the text (data-log command and frame code
// taken off its front, trailing line ends reduced to one) or the chained numbers. Options the
// image does not carry are off; numbers it does not carry keep their defaults (lines 1, rate 1,
// rows 1 and 4, group and unit 0, scrolling left), and a scrolling message without a rate byte
// has rate 0 (the panel's own rate).
// Returns false, with `message` unchanged, when the length byte differs from the image's length
// or the header announces more bytes than the image holds.
bool decodeMessageImage(std::span<const uint8_t> image, CMessage& message, ENUM_UNITTYPE_MAIN masterMainType);

// The header length that the header's own bits announce, from as many of its first bytes as
// are given (a reader of a header alone reads a byte at a time until it holds this many).
size_t announcedHeaderLength(std::span<const uint8_t> header);

// The header bytes of a set of options alone, as the project file stores the default options
// (its length byte is the returned size + 1).
std::vector<uint8_t> encodeAttributesHeader(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType);

// Reads a header-only image (length byte, then the header bytes) into `attributes`, as the
// image decoder reads headers, then applies the master's rules. The frame rows option and the
// rows, which an image carries in its body, are not changed. Returns false, with `attributes`
// unchanged, when the length byte differs from the number of bytes or the header is short.
bool decodeAttributesHeader(std::span<const uint8_t> lengthAndHeader, CMessageAttributes& attributes,
    ENUM_UNITTYPE_MAIN masterMainType);

} // namespace qvr
