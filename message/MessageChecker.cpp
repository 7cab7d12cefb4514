#include "message/MessageChecker.h"

#include "message/ImageLayout.h"
#include "project/MessageTexts.h"

namespace qvr {

using msgtext::formatMessageText;

namespace {

constexpr int kMaxBytes = static_cast<int>(image::kMaxMessageBytes);

void markFailed(std::string& reportString)
{
    reportString += msgtext::kReportFailMarker;
}

} // namespace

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
    CapacityReport strings;
    run(message, &strings);
    report.insert(report.end(), strings.begin(), strings.end());
    return true;
}

MessageCheckResult MessageChecker::evaluate(CMessage& message)
{
    MessageCheckResult result;
    run(message, &result.report);
    result.ok = run(message, nullptr);
    if (!result.ok)
        result.error = message.GetLastError();
    return result;
}

bool MessageChecker::run(CMessage& message, CapacityReport* report)
{
    const CMessageAttributes& attributes = message.GetAttributes();
    const ModelOptions model = prepare(message);
    const bool bytesFit = checkBytes(message, report);
    // Only the byte limit applies to a chained message.
    if (attributes.GetChained() || (!bytesFit && report == nullptr))
        return bytesFit || report != nullptr;

    // From here on a failure returns at once without a report, so reaching the end means the
    // message fits (or the report holds what does not).
    if (!checkFrame(message, model) && report == nullptr)
        return false;
    if (report != nullptr) {
        (*report)[1]
            = formatMessageText(msgtext::kReportLines, static_cast<int>(m_lines.size()), m_limits.maxLines);
        (*report)[2] = formatMessageText(msgtext::kReportCharacters, totalCharacters(m_lines));
    }
    // Scrolling left lets a line be longer than the display, scrolling upwards lets the text
    // have more lines than the display.
    const bool scrolling = attributes.GetScrollingEnabled();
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
    if (attributes.GetChained())
        m_lines.clear();
    else
        measureText(message.GetText(), m_lines);
    m_image = m_builder.buildInPlace(message, model, m_limits);
    return model;
}

bool MessageChecker::checkBytes(CMessage& message, CapacityReport* report)
{
    const int length = static_cast<int>(m_image.size());
    if (report != nullptr && !message.GetAttributes().GetChained())
        (*report)[0] = formatMessageText(msgtext::kReportBytes, length, kMaxBytes);
    if (m_image.size() <= image::kMaxMessageBytes)
        return true;
    message.SetLastError(formatMessageText(msgtext::kBytesExceeded, length, kMaxBytes));
    if (report != nullptr)
        markFailed((*report)[0]);
    return false;
}

bool MessageChecker::checkFrame(CMessage& message, const ModelOptions& model)
{
    if (!model.displayOnSlaves || !model.frameRowsEnabled)
        return true;
    const CMessageAttributes& attributes = message.GetAttributes();
    const int lower = attributes.GetLowerRow();
    if (lower - attributes.GetUpperRow() + 1 <= m_limits.maxLines)
        return true;
    message.SetLastError(formatMessageText(msgtext::kFrameRowExceeded, lower, m_limits.maxLines));
    return false;
}

bool MessageChecker::checkLines(CMessage& message, CapacityReport* report)
{
    const int32_t height = totalHeight(m_lines);
    if (height <= m_limits.maxLines)
        return true;
    message.SetLastError(formatMessageText(msgtext::kLinesExceeded, height, m_limits.maxLines));
    if (report != nullptr)
        markFailed((*report)[1]);
    return false;
}

bool MessageChecker::checkCharacters(CMessage& message, CapacityReport* report)
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].width <= m_limits.maxCharacters)
            continue;
        // Only the first line that is too long is reported.
        const int lineNumber = static_cast<int>(i + 1);
        message.SetLastError(formatMessageText(
            msgtext::kCharactersExceeded, totalCharacters(m_lines), lineNumber, m_limits.maxCharacters));
        if (report != nullptr)
            (*report)[3]
                = formatMessageText(msgtext::kReportExceedingLine, lineNumber, m_limits.maxCharacters);
        return false;
    }
    return true;
}

} // namespace qvr
