/*
 * Compares a sent project image with what was read back from the panel and returns the first
 * difference as a sentence for the user, or nothing when they match. The system attributes block
 * is checked first, then the messages by number, then the time-of-day block. Each check stops at
 * its first finding, so at most one difference is reported.
 */
#include "panelops/TransferVerify.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>

namespace qvr {

namespace {

std::string hexByte(uint8_t value)
{
    // Room for "0xFF" and its terminator; 10 prints as "0x0A".
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// A message not among those read is missing only when the read got every message the panel
// reports holding; otherwise it may be one the read lost.
std::string missingText(uint16_t number, const std::optional<ReadBackCount>& count)
{
    // Without a count, the read is taken as complete. Example: the panel holds 12 and 11 were
    // read, so a number that was not read may be the lost one and is not called missing.
    if (count && !count->complete())
        return "Message " + std::to_string(number) + " could not be read back: the panel reports "
            + std::to_string(count->panelHolds) + " messages, and " + std::to_string(count->read)
            + " were read.";
    return "Message " + std::to_string(number) + " is missing on the panel.";
}

std::string extraText(uint16_t number)
{
    return "Message " + std::to_string(number) + " is on the panel but was not sent.";
}

// "<what> differs at <unit> byte N: sent 0xAA, panel 0xBB." or the length difference.
std::optional<std::string> compareBytes(
    const std::string& what, std::span<const uint8_t> sent, std::span<const uint8_t> panel)
{
    const auto [s, p] = std::mismatch(sent.begin(), sent.end(), panel.begin(), panel.end());
    if (s == sent.end() && p == panel.end())
        return std::nullopt;
    const auto at = static_cast<size_t>(s - sent.begin());
    // One side ended inside the other with equal bytes so far, for example 5 bytes sent and 3 on
    // the panel.
    if (s == sent.end() || p == panel.end())
        return what + " differs in length: sent " + std::to_string(sent.size()) + " bytes, panel "
            + std::to_string(panel.size()) + " bytes.";
    return what + " differs at byte " + std::to_string(at) + ": sent " + hexByte(*s) + ", panel "
        + hexByte(*p) + ".";
}

std::optional<std::string> compareAttributes(const PanelProjectImage& sent, const PanelReadBack& panel)
{
    const auto& reply = panel.systemAttributesReply;
    const size_t end = panelrecord::kOffsetBlock + sent.block.size();
    // A reply too short for the whole block compares as an empty span, so a nonempty sent block is
    // reported as a length difference with panel 0 bytes.
    const std::span<const uint8_t> block = reply.size() >= end
        ? std::span<const uint8_t>(reply).subspan(panelrecord::kOffsetBlock, sent.block.size())
        : std::span<const uint8_t>();
    return compareBytes("The system attributes block", sent.block, block);
}

std::optional<std::string> compareMessages(const PanelProjectImage& sent, const PanelReadBack& panel)
{
    std::string error;
    const auto records = splitMessageMemory(panel.messageMemory, error);
    if (!records)
        return error;
    std::map<uint16_t, std::span<const uint8_t>> sentByNumber;
    std::map<uint16_t, std::span<const uint8_t>> panelByNumber;
    // emplace keeps the first record of a repeated number.
    for (const auto& r : sent.messages)
        sentByNumber.emplace(r.number, r.image);
    for (const auto& r : *records)
        panelByNumber.emplace(r.number, r.image);
    const std::optional<ReadBackCount> count = countReadBack(panel);
    auto s = sentByNumber.begin();
    auto p = panelByNumber.begin();
    // Both maps walk in ascending number order. Example: with sent {1,2,4} and panel {1,3}, 1
    // matches, then 2 < 3, so message 2 is reported missing.
    for (; s != sentByNumber.end() && p != panelByNumber.end(); ++s, ++p) {
        if (s->first < p->first)
            return missingText(s->first, count);
        if (p->first < s->first)
            return extraText(p->first);
        if (auto d = compareBytes("Message " + std::to_string(s->first), s->second, p->second))
            return d;
    }
    // Once one map runs out, the first number left in the other is reported.
    if (s != sentByNumber.end())
        return missingText(s->first, count);
    if (p != panelByNumber.end())
        return extraText(p->first);
    return std::nullopt;
}

} // namespace

std::optional<std::string> firstTransferDifference(const PanelProjectImage& sent, const PanelReadBack& panel)
{
    if (auto d = compareAttributes(sent, panel))
        return d;
    if (auto d = compareMessages(sent, panel))
        return d;
    return compareBytes("The time-of-day block", sent.timeOfDayBlock, panel.timeOfDayReply);
}

} // namespace qvr
