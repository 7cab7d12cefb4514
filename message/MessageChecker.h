#pragma once
// The capacity check of a message: does it fit the panel's message memory (235 image bytes)
// and the display that will show it (lines and characters in 2-inch units, frame rows)? The
// message editor runs it when the user confirms a message (without report: the first failing
// check decides) and on every change of the text (report mode: the four strings under the
// text); qvrctl check runs both for every message of a project.
//
// Checks, in order: bytes; then, unless the message is chained, frame rows, lines and
// characters (lines only when scrolling left, characters only when scrolling upwards, both
// without scrolling). A failing check leaves its text (ERR_MSG_03 to ERR_MSG_06) as the
// message's last error; the check never changes the message's text or options.
//
// One checker serves a whole project: it reuses its image buffer and line metrics, so checking
// a message that fits allocates nothing.
// [UI thread]: one checker per caller; it reads, and does not own, the network.
#include "message/DisplayLimits.h"
#include "message/LineMetrics.h"
#include "message/MessageImageBuilder.h"
#include "project/Message.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvr {

// The four report strings: bytes, lines, characters, exceeding line. A string whose check
// failed ends with "!"; the exceeding-line string is empty while every line fits.
using CapacityReport = std::array<std::string, 4>;

// Which of the four report strings stand for a failed check: the byte count, the line count, the
// character count (never: too many characters show as the exceeding line) and the exceeding
// line. A window marks them its own way and shows the strings without their "!".
struct CapacityVerdict {
    std::array<bool, 4> failed {};

    bool anyFailed() const { return failed[0] || failed[1] || failed[2] || failed[3]; }
    bool operator==(const CapacityVerdict&) const = default;
};

// Report mode's outcome: the strings as the system words them, and the verdict on each.
struct CapacityReportResult {
    CapacityReport strings;
    CapacityVerdict verdict;

    // String `index` without the failure marker its verdict added.
    std::string shownText(size_t index) const;
    bool operator==(const CapacityReportResult&) const = default;
};

// Both views of one message, as qvrctl check prints them.
struct MessageCheckResult {
    bool ok = true; // the check without report passed
    CapacityReport report; // report mode's strings
    CapacityVerdict verdict; // report mode's verdict on each string
    std::string error; // the text of the check without report; empty when ok

    bool operator==(const MessageCheckResult&) const = default;
};

class MessageChecker {
public:
    // `network` may be null (no slave unit is known); otherwise it must outlive the checker.
    MessageChecker(ENUM_UNITTYPE_MAIN masterMainType, const CNetwork* network);
    MessageChecker(const CProjectHeader& header, const CNetwork& network);
    // The image view points into the checker's own buffer: a copy would share it.
    MessageChecker(const MessageChecker&) = delete;
    MessageChecker& operator=(const MessageChecker&) = delete;
    MessageChecker(MessageChecker&&) = default;
    MessageChecker& operator=(MessageChecker&&) = default;

    // Without report: stops at the first failing check; false, and the message's last error
    // holds that check's text.
    bool check(CMessage& message);
    // Report mode: every check runs and the four report strings are appended to `report`; the
    // result is true even when a check failed (the last failing check's text is then the
    // message's last error).
    bool check(CMessage& message, std::vector<std::string>& report);
    // Report mode with the verdict as a value (the message's last error as above).
    CapacityReportResult report(CMessage& message);
    // Report mode, then the check without report.
    MessageCheckResult evaluate(CMessage& message);

    // Working data of the last message checked: its line metrics (empty for a chained
    // message), the display it was measured against and its image (valid until the next
    // check; a caller that checks and then sends or stores a message can copy it from here).
    const LineMetrics& lineMetrics() const { return m_lines; }
    const DisplayLimits& displayLimits() const { return m_limits; }
    std::span<const uint8_t> image() const { return m_image; }
    size_t imageLength() const { return m_image.size(); }

    MessageImageBuilder& imageBuilder() { return m_builder; }

private:
    bool run(CMessage& message, CapacityReportResult* report);
    // Measures the text, looks up the display and builds the image; returns the options
    // under the master's rules.
    ModelOptions prepare(const CMessage& message);
    bool checkBytes(CMessage& message, CapacityReportResult* report);
    bool checkFrame(CMessage& message, const ModelOptions& model);
    bool checkLines(CMessage& message, CapacityReportResult* report);
    bool checkCharacters(CMessage& message, CapacityReportResult* report);

    MessageImageBuilder m_builder;
    LineMetrics m_lines;
    DisplayLimits m_limits;
    std::span<const uint8_t> m_image;
};

} // namespace qvr
