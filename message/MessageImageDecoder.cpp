// Reading a message image back into a message record: the inverse of MessageImage.cpp.
#include "message/MessageImage.h"

#include "project/TextCodes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

using namespace image;

namespace {

// Lowest and highest scroll line whose bit is set in byte C (0 when none is).
int lowestLine(uint8_t byteC)
{
    for (int line = 1; line <= kScrollLines; ++line)
        if (byteC & scrollLineBit(line))
            return line;
    return 0;
}

int highestLine(uint8_t byteC)
{
    for (int line = kScrollLines; line >= 1; --line)
        if (byteC & scrollLineBit(line))
            return line;
    return 0;
}

// What the header of a message carries; everything else is off or at its default.
CMessageAttributes uncarriedOptions()
{
    CMessageAttributes a;
    a.SetClearDisplay(false);
    return a;
}

void readByteA(uint8_t byteA, CMessageAttributes& a)
{
    if (byteA & kChainedFlag) {
        a.SetChained(true);
        a.SetChainRepeat((byteA & kChainNoRepeatFlag) == 0);
        return;
    }
    a.SetClearDisplay((byteA & kANoClearDisplay) == 0);
    a.SetSendToPrinter(byteA & kASendToPrinter);
    a.SetPrintOnOneLine(byteA & kAPrintOnOneLine);
    a.SetPrintCrLf(byteA & kAPrintCrLf);
    a.SetCenter(byteA & kACenter);
}

void readByteB(uint8_t byteB, CMessageAttributes& a)
{
    a.SetEnergizeAlarmRelay(byteB & kBEnergizeAlarmRelay);
    a.SetScrollingEnabled(byteB & kBScrolling);
    a.SetDisplayOnSlaves(byteB & kBDisplayOnSlaves);
    a.SetBlink(byteB & kBBlink);
    a.SetSuppressOnMaster(byteB & kBNotOnMaster);
    a.SetLogMessage(byteB & kBLogMessage);
}

void readScrollByte(uint8_t byteC, CMessageAttributes& a)
{
    a.SetRepeatScrolling(byteC & kCRepeat);
    a.SetScrollLeft(byteC & kCScrollLeft);
    // A missing line bit leaves the line at 1.
    if (byteC & kCScrollLeft) {
        a.SetScrollLine(static_cast<uint16_t>(std::max(highestLine(byteC), 1)));
    } else {
        a.SetTopLine(static_cast<uint16_t>(std::max(lowestLine(byteC), 1)));
        a.SetBottomLine(static_cast<uint16_t>(std::max(highestLine(byteC), 1)));
    }
    a.SetScrollRate(0); // the panel's own rate unless a rate byte follows
}

void readDatasetByte(uint8_t byteC, CMessageAttributes& a)
{
    for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset)
        a.SetDatasetKeyDisabled(dataset, byteC & datasetKeyBit(dataset));
}

// Reads the header that starts at header[0] (the byte after the length byte) into `a`.
// Returns the header length, or nullopt when the header announces more bytes than it has.
std::optional<size_t> readHeader(std::span<const uint8_t> header, CMessageAttributes& a)
{
    // An image of its length byte alone reads as a header byte of 0: a plain message.
    readByteA(header.empty() ? 0 : header[0], a);
    if (header.size() < 2 || (header[0] & kAAlways) == 0)
        return header.empty() ? size_t {0} : size_t {1};
    const uint8_t byteB = header[1];
    readByteB(byteB, a);
    const size_t length = announcedHeaderLength(header);
    if (header.size() < length)
        return std::nullopt;
    size_t pos = 2;
    if (byteB & kBScrolling) {
        const uint8_t byteC = header[pos++];
        readScrollByte(byteC, a);
        if (byteC & kCRateFollows)
            a.SetScrollRate(header[pos++]);
    } else if (byteB & kBDatasetKeys) {
        readDatasetByte(header[pos++], a);
    }
    if (byteB & kBDisplayOnSlaves) {
        const auto address = static_cast<uint16_t>(header[pos] | (header[pos + 1] << 8));
        a.SetTargetGroup(address >> kGroupShift);
        a.SetTargetUnit(address & kUnitMask);
    }
    return length;
}

std::vector<uint16_t> readChainList(std::span<const uint8_t> body)
{
    std::vector<uint16_t> numbers;
    numbers.reserve(body.size() / 2);
    for (size_t pos = 0; pos + 1 < body.size(); pos += 2)
        numbers.push_back(static_cast<uint16_t>(body[pos] | (body[pos + 1] << 8)));
    return numbers;
}

bool isDataLogCommand(std::string_view text)
{
    return text.size() >= kDataLogLength && text.substr(0, 2) == kDataLogPrefix
        && text[2] >= kFirstDataLogLetter && text[2] < kFirstDataLogLetter + kMaxDataLogCommand;
}

bool isFrameCode(std::string_view text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() >= kFrameCodeLength && static_cast<uint8_t>(text[0]) == kFrameEscape
        && static_cast<uint8_t>(text[1]) == kFrameLetter && text[2] == '0' && digit(text[3]) && text[4] == '0'
        && digit(text[5]);
}

uint16_t frameRow(char digit)
{
    const int row = digit - '0';
    return static_cast<uint16_t>(row >= kMinFrameRow && row <= kMaxFrameRow ? row : kMinFrameRow);
}

// Data-log command, trailing line ends and frame code, in this order; the rest is the text.
void readTextBody(std::span<const uint8_t> body, CMessage& message, ENUM_UNITTYPE_MAIN masterMainType)
{
    std::string_view rest(reinterpret_cast<const char*>(body.data()), body.size());
    if (isDataLogCommand(rest)) {
        message.SetDataLogCommand(static_cast<uint32_t>(rest[2] - kFirstDataLogLetter + 1));
        rest.remove_prefix(kDataLogLength);
    }
    while (!rest.empty() && static_cast<uint8_t>(rest.back()) == textcode::kLineEnd)
        rest.remove_suffix(1);
    CMessageAttributes& a = message.GetAttributes();
    if (a.GetDisplayOnSlaves(masterMainType) && isFrameCode(rest)) {
        a.SetFrameRowsEnabled(true);
        a.SetUpperRow(frameRow(rest[3]));
        a.SetLowerRow(frameRow(rest[5]));
        // Under a master without frame rows the code stays part of the text.
        if (a.GetFrameRowsEnabled(masterMainType))
            rest.remove_prefix(kFrameCodeLength);
    }
    std::string text;
    text.reserve(rest.size() + 1);
    text.append(rest);
    text.push_back(static_cast<char>(textcode::kLineEnd));
    message.SetText(std::move(text));
}

} // namespace

size_t announcedHeaderLength(std::span<const uint8_t> header)
{
    if (header.empty())
        return 1;
    if ((header[0] & kAAlways) == 0)
        return 1;
    if (header.size() < 2)
        return 2;
    const uint8_t byteB = header[1];
    size_t length = 2;
    if (byteB & kBScrolling) {
        length += 1;
        if (header.size() < 3)
            return length;
        if (header[2] & kCRateFollows)
            length += 1;
    } else if (byteB & kBDatasetKeys) {
        length += 1;
    }
    if (byteB & kBDisplayOnSlaves)
        length += 2;
    return length;
}

bool decodeMessageImage(std::span<const uint8_t> image, CMessage& message, ENUM_UNITTYPE_MAIN masterMainType)
{
    if (image.empty() || image[0] != image.size())
        return false;
    CMessageAttributes attributes = uncarriedOptions();
    const auto headerLength = readHeader(image.subspan(1), attributes);
    if (!headerLength)
        return false;
    attributes.ApplyMasterRules(masterMainType);
    const auto body = image.subspan(1 + *headerLength);

    // The image is sound: from here on the record takes what it carries.
    message.SetAttributes(attributes);
    message.SetDataLogCommand(0);
    message.SetChainList({});
    if (attributes.GetChained()) {
        message.SetText(std::string());
        message.SetChainList(readChainList(body));
    } else {
        readTextBody(body, message, masterMainType);
    }
    return true;
}

bool decodeAttributesHeader(std::span<const uint8_t> lengthAndHeader, CMessageAttributes& attributes,
    ENUM_UNITTYPE_MAIN masterMainType)
{
    if (lengthAndHeader.empty() || lengthAndHeader[0] != lengthAndHeader.size())
        return false;
    CMessageAttributes decoded = uncarriedOptions();
    const auto header = lengthAndHeader.subspan(1);
    if (!readHeader(header, decoded) || announcedHeaderLength(header) != header.size())
        return false;
    // The frame rows travel in a message's body, not in its header, so they stay as they are
    // (read as stored: no master rule touches them on a QVRD).
    decoded.SetFrameRowsEnabled(attributes.GetFrameRowsEnabled(UNITTYPE_QVRD));
    decoded.SetUpperRow(attributes.GetUpperRow());
    decoded.SetLowerRow(attributes.GetLowerRow());
    decoded.ApplyMasterRules(masterMainType);
    attributes = decoded;
    return true;
}

} // namespace qvr
