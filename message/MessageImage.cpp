/*
 * Encodes a message record into the panel's byte image. The image is a length byte, then a header
 * of one to six bytes, then a body. The header begins with byte A for the display and printer
 * options and byte B for the flags. Byte B decides what follows: a scroll byte with an optional
 * rate byte, or a dataset-key byte, and then a two-byte slave target. Options that depend on the
 * master model are read from ModelOptions, not from the raw attributes.
 */
#include "message/MessageImage.h"

#include "project/TextCodes.h"

#include <algorithm>

namespace qvr {

using namespace image;

namespace {

uint8_t headerByteA(const CMessageAttributes& a)
{
    // kAAlways is set in every non-chained header. The clear-display option is stored inverted:
    // the bit is set when clearing is off.
    uint8_t byte = kAAlways;
    if (!a.GetClearDisplay())
        byte |= kANoClearDisplay;
    if (a.GetCenter())
        byte |= kACenter;
    // The two print-layout bits are written only when printing is on.
    if (a.GetSendToPrinter()) {
        byte |= kASendToPrinter;
        if (a.GetPrintOnOneLine())
            byte |= kAPrintOnOneLine;
        if (a.GetPrintCrLf())
            byte |= kAPrintCrLf;
    }
    return byte;
}

bool anyDatasetKeyDisabled(const ModelOptions& model)
{
    return std::ranges::any_of(model.datasetKeyDisabled, [](bool on) { return on; });
}

uint8_t headerByteB(const CMessageAttributes& a, const ModelOptions& model)
{
    uint8_t byte = 0;
    if (model.energizeAlarmRelay)
        byte |= kBEnergizeAlarmRelay;
    // A message can have only one of these two bits. Dataset keys get a header byte only while
    // scrolling is off.
    if (a.GetScrollingEnabled())
        byte |= kBScrolling;
    else if (anyDatasetKeyDisabled(model))
        byte |= kBDatasetKeys;
    if (model.displayOnSlaves)
        byte |= kBDisplayOnSlaves;
    if (a.GetBlink())
        byte |= kBBlink;
    if (model.suppressOnMaster)
        byte |= kBNotOnMaster;
    if (model.logMessage)
        byte |= kBLogMessage;
    return byte;
}

uint8_t scrollByte(const CMessageAttributes& a)
{
    uint8_t byte = 0;
    // A rate of 0 writes no rate byte, so the panel uses its own rate.
    if (a.GetScrollRate() > 0)
        byte |= kCRateFollows;
    if (a.GetRepeatScrolling())
        byte |= kCRepeat;
    if (a.GetScrollLeft()) {
        byte |= kCScrollLeft | scrollLineBit(a.GetScrollLine());
    } else {
        byte |= kCScrollUp;
        for (int line = a.GetTopLine(); line <= a.GetBottomLine() && line <= kScrollLines; ++line)
            byte |= scrollLineBit(line);
    }
    return byte;
}

uint8_t datasetByte(const ModelOptions& model)
{
    uint8_t byte = 0;
    // Datasets are numbered from 1, and the array is indexed from 0.
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        if (model.datasetKeyDisabled[static_cast<size_t>(dataset - 1)])
            byte |= datasetKeyBit(dataset);
    return byte;
}

void appendLowFirst(std::vector<uint8_t>& out, uint16_t value)
{
    // Low byte first, so 0x1234 is written as 0x34 then 0x12.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void appendTextBody(
    const CMessage& message, const ModelOptions& model, int32_t maxLines, std::vector<uint8_t>& out)
{
    const uint16_t command = message.GetDataLogCommand();
    // Commands from 1 to kMaxDataLogCommand become the prefix and a letter. Command 1 gives
    // kFirstDataLogLetter, and command 3 gives the letter two after it. Any other command, 0
    // included, writes nothing.
    if (command >= 1 && command <= kMaxDataLogCommand) {
        out.push_back(static_cast<uint8_t>(kDataLogPrefix[0]));
        out.push_back(static_cast<uint8_t>(kDataLogPrefix[1]));
        out.push_back(static_cast<uint8_t>(kFirstDataLogLetter + command - 1));
    }
    const CMessageAttributes& a = message.GetAttributes();
    // The six-byte frame code is written only when the master's rules leave both display on slaves
    // and frame rows on.
    if (model.displayOnSlaves && model.frameRowsEnabled) {
        out.insert(out.end(),
            {kFrameEscape, kFrameLetter, '0', static_cast<uint8_t>('0' + a.GetUpperRow()), '0',
                static_cast<uint8_t>('0' + a.GetLowerRow())});
    }
    const std::string& text = message.GetText();
    out.insert(out.end(), text.begin(), text.end());
    // The panel clears the display lines after the text with the padding line ends.
    auto lineEnds = std::ranges::count(text, static_cast<char>(textcode::kLineEnd));
    // For example, with maxLines 2 and one line end in the text, two more are appended, for three
    // in all. A text that already holds enough line ends gets none.
    for (; lineEnds < static_cast<int64_t>(maxLines) + 1; ++lineEnds)
        out.push_back(textcode::kLineEnd);
}

} // namespace

ModelOptions modelOptions(const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType)
{
    CMessageAttributes ruled = attributes;
    ModelOptions model;
    model.frameRowsEnabled = ruled.GetFrameRowsEnabled(masterMainType);
    model.logMessage = ruled.GetLogMessage(masterMainType);
    model.energizeAlarmRelay = ruled.GetEnergizeAlarmRelay(masterMainType);
    model.displayOnSlaves = ruled.GetDisplayOnSlaves(masterMainType);
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        model.datasetKeyDisabled[static_cast<size_t>(dataset - 1)]
            = ruled.GetDatasetKeyDisabled(dataset, masterMainType);
    model.suppressOnMaster = ruled.GetSuppressOnMaster(masterMainType);
    return model;
}

void appendImageHeader(const CMessageAttributes& a, const ModelOptions& model, std::vector<uint8_t>& out)
{
    if (a.GetChained()) {
        out.push_back(a.GetChainRepeat() ? kChainedRepeat : kChainedNoRepeat);
        return;
    }
    out.push_back(headerByteA(a));
    const uint8_t byteB = headerByteB(a, model);
    out.push_back(byteB);
    if (byteB & kBScrolling) {
        const uint8_t byteC = scrollByte(a);
        out.push_back(byteC);
        if (byteC & kCRateFollows)
            out.push_back(static_cast<uint8_t>(std::min<uint16_t>(a.GetScrollRate(), 0xFF)));
    } else if (byteB & kBDatasetKeys) {
        out.push_back(datasetByte(model));
    }
    if (byteB & kBDisplayOnSlaves) {
        // The group and unit are masked into one 16-bit word: the group is shifted up and the unit
        // fills the low bits.
        const auto group = static_cast<uint16_t>(a.GetTargetGroup() & kGroupMask);
        appendLowFirst(out, static_cast<uint16_t>((group << kGroupShift) | (a.GetTargetUnit() & kUnitMask)));
    }
}

size_t encodeMessageImage(
    const CMessage& message, const ModelOptions& model, int32_t maxLines, std::vector<uint8_t>& out)
{
    // clear() keeps the vector's capacity, which is what makes a reused buffer free of
    // allocations.
    out.clear();
    out.push_back(0); // the length byte, filled in below
    const CMessageAttributes& a = message.GetAttributes();
    appendImageHeader(a, model, out);
    if (a.GetChained()) {
        for (uint16_t number : message.GetChainList())
            appendLowFirst(out, number);
    } else {
        appendTextBody(message, model, maxLines, out);
    }
    // The length counts the length byte itself. An image longer than kMaxImageLength keeps the
    // placeholder 0.
    if (out.size() <= kMaxImageLength)
        out[0] = static_cast<uint8_t>(out.size());
    return out.size();
}

std::vector<uint8_t> encodeAttributesHeader(
    const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN masterMainType)
{
    std::vector<uint8_t> header;
    // Only the header is appended, with no length byte, to a fresh vector.
    appendImageHeader(attributes, modelOptions(attributes, masterMainType), header);
    return header;
}

} // namespace qvr
