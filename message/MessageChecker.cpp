/*
 * Decides whether one message fits a panel, optionally filling a capacity report. Every entry
 * point goes through run, which calls prepare first to set the limits, measure the text into
 * m_lines and build the image into m_image; the check methods read those members, so they hold
 * only after prepare for the same message. Without a report the first failing check returns false
 * with its error set on the message; with a report every check runs and failures are marked in the
 * report's strings and verdict.
 */
#include "message/MessageChecker.h"

#include "message/ImageLayout.h"
#include "project/MessageTexts.h"

namespace qvr {

using msgtext::formatMessageText;

namespace {

constexpr int kMaxBytes = static_cast<int>(image::kMaxMessageBytes);

// Indices into the report's strings and verdict.failed.
enum ReportLine : size_t { kBytesLine = 0, kLinesLine = 1, kCharactersLine = 2, kExceedingLine = 3 };

void markFailed(CapacityReportResult& report, size_t line)
{
    // The marker is appended to the row's text; shownText strips it again for display.
    report.strings[line] += msgtext::kReportFailMarker;
    report.verdict.failed[line] = true;
}

} // namespace

std::string CapacityReportResult::shownText(size_t index) const
{
    std::string text = strings.at(index);
    if (verdict.failed.at(index) && text.ends_with(msgtext::kReportFailMarker))
        text.resize(text.size() - std::string_view(msgtext::kReportFailMarker).size());
    return text;
}

MessageChecker::MessageChecker(ENUM_UNITTYPE_MAIN masterMainType, const CNetwork* network)
    : m_builder(masterMainType, network)
{
}

MessageChecker::MessageChecker(const CProjectHeader& header, const CNetwork& network)
    : m_builder(header, network)
{
}

bool MessageChecker::check(CMessage& message)
{
    return run(message, nullptr);
}

bool MessageChecker::check(CMessage& message, std::vector<std::string>& report)
{
    // Fills a report through a reported run and appends its rows; the return is true whatever the
    // verdict, so the outcome travels only in the appended text.
    const CapacityReportResult result = this->report(message);
    report.insert(report.end(), result.strings.begin(), result.strings.end());
    return true;
}

CapacityReportResult MessageChecker::report(CMessage& message)
{
    CapacityReportResult result;
    run(message, &result);
    return result;
}

MessageCheckResult MessageChecker::evaluate(CMessage& message)
{
    MessageCheckResult result;
    CapacityReportResult reported = report(message);
    result.report = std::move(reported.strings);
    result.verdict = reported.verdict;
    // This second run has no report and stops at the first failure, so `ok` and the stored error
    // come from it rather than from the reported run.
    result.ok = run(message, nullptr);
    if (!result.ok)
        result.error = message.GetLastError();
    return result;
}

bool MessageChecker::run(CMessage& message, CapacityReportResult* report)
{
    const CMessageAttributes& attributes = message.GetAttributes();
    const ModelOptions model = prepare(message);
    // With a report, a chained message returns true even when its bytes fail, since the report
    // carries that; without one, a byte failure ends the run here.
    const bool bytesFit = checkBytes(message, report);
    // Only the byte limit applies to a chained message.
    if (attributes.GetChained() || (!bytesFit && report == nullptr))
        return bytesFit || report != nullptr;

    // From here on a failure returns at once without a report, so reaching the end means the
    // message fits (or the report holds what does not).
    if (!checkFrame(message, model) && report == nullptr)
        return false;
    // This row shows the number of line records, while checkLines compares their total height
    // against the same limit.
    if (report != nullptr) {
        report->strings[kLinesLine]
            = formatMessageText(msgtext::kReportLines, static_cast<int>(m_lines.size()), m_limits.maxLines);
        report->strings[kCharactersLine]
            = formatMessageText(msgtext::kReportCharacters, totalCharacters(m_lines));
    }
    // Scrolling left lets a line be longer than the display, scrolling upwards lets the text
    // have more lines than the display.
    const bool scrolling = attributes.GetScrollingEnabled();
    // Scrolling left checks only the height, scrolling up only the width, and no scrolling checks
    // both.
    if ((!scrolling || attributes.GetScrollLeft()) && !checkLines(message, report) && report == nullptr)
        return false;
    if ((!scrolling || !attributes.GetScrollLeft()) && !checkCharacters(message, report) && report == nullptr)
        return false;
    return true;
}

ModelOptions MessageChecker::prepare(const CMessage& message)
{
    const CMessageAttributes& attributes = message.GetAttributes();
    const ModelOptions model = m_builder.modelOptionsOf(attributes);
    m_limits = m_builder.limitsOf(attributes, model);
    // A chained body holds message numbers rather than text, so its line records are emptied
    // instead of measured.
    if (attributes.GetChained())
        m_lines.clear();
    else
        measureText(message.GetText(), m_lines);
    m_image = m_builder.buildInPlace(message, model, m_limits);
    return model;
}

bool MessageChecker::checkBytes(CMessage& message, CapacityReportResult* report)
{
    const int length = static_cast<int>(m_image.size());
    if (report != nullptr && !message.GetAttributes().GetChained())
        report->strings[kBytesLine] = formatMessageText(msgtext::kReportBytes, length, kMaxBytes);
    if (m_image.size() <= image::kMaxMessageBytes)
        return true;
    message.SetLastError(formatMessageText(msgtext::kBytesExceeded, length, kMaxBytes));
    if (report != nullptr)
        markFailed(*report, kBytesLine);
    return false;
}

bool MessageChecker::checkFrame(CMessage& message, const ModelOptions& model)
{
    if (!model.displayOnSlaves || !model.frameRowsEnabled)
        return true;
    const CMessageAttributes& attributes = message.GetAttributes();
    const int lower = attributes.GetLowerRow();
    // The frame spans upper to lower row inclusive: rows 2..5 are 4 rows and fit when maxLines is
    // at least 4. A frame failure never appears in the report.
    if (lower - attributes.GetUpperRow() + 1 <= m_limits.maxLines)
        return true;
    message.SetLastError(formatMessageText(msgtext::kFrameRowExceeded, lower, m_limits.maxLines));
    return false;
}

bool MessageChecker::checkLines(CMessage& message, CapacityReportResult* report)
{
    const int32_t height = totalHeight(m_lines);
    if (height <= m_limits.maxLines)
        return true;
    message.SetLastError(formatMessageText(msgtext::kLinesExceeded, height, m_limits.maxLines));
    if (report != nullptr)
        markFailed(*report, kLinesLine);
    return false;
}

bool MessageChecker::checkCharacters(CMessage& message, CapacityReportResult* report)
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].width <= m_limits.maxCharacters)
            continue;
        // Only the first line that is too long is reported.
        const int lineNumber = static_cast<int>(i + 1);
        // The error quotes the characters of all lines together and the 1-based number of the
        // first line too wide: a failure in the third record gives 3.
        message.SetLastError(formatMessageText(
            msgtext::kCharactersExceeded, totalCharacters(m_lines), lineNumber, m_limits.maxCharacters));
        if (report != nullptr) {
            // The exceeding line is itself the failure: it carries no "!".
            report->strings[kExceedingLine]
                = formatMessageText(msgtext::kReportExceedingLine, lineNumber, m_limits.maxCharacters);
            report->verdict.failed[kExceedingLine] = true;
        }
        return false;
    }
    return true;
}

} // namespace qvr
