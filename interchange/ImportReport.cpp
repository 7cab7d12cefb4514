/*
 * Turns the rows an import recorded into the report's text and into a CSV of the rejected rows.
 * addRejected and addWarned keep up to kMaxReportEntries rows each and only count the ones after
 * that. entries() lays out the stop line, the numbered rejected rows and their left-out count,
 * then the warnings the same way, and text() joins them.
 */
#include "interchange/ImportReport.h"

#include "interchange/CsvCodec.h"
#include "interchange/ImportLimits.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

namespace qvr {

namespace {

std::string withoutLineEnd(const std::string& line)
{
    // Removes one trailing line feed only: "a\n\n" becomes "a\n".
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

void appendEntries(std::vector<std::string>& entries, const std::vector<ReportedRow>& rows,
    const char* entryFormat, TableKind kind)
{
    const std::span<const std::string> names = tableColumnNames(kind);
    // Numbering restarts at 1 on each call, so errors and warnings are counted separately.
    int number = 0;
    for (const ReportedRow& row : rows) {
        std::string lines;
        for (const ImportDiagnostic& diagnostic : row.diagnostics) {
            lines += diagnostic.line;
            // A line feed is added only where the system's line lacks one, so each line ends
            // exactly once.
            if (!lines.ends_with('\n'))
                lines += '\n';
            // A column index past the table's columns gets an empty name instead of reading out of
            // range.
            const char* column = diagnostic.column < names.size() ? names[diagnostic.column].c_str() : "";
            lines
                += formatText("    (row %zu, %s: \"%s\")\n", row.rowNumber, column, diagnostic.value.c_str());
        }
        entries.push_back(formatText(entryFormat, ++number, lines.c_str()));
    }
}

} // namespace

void ImportReport::addRejected(ReportedRow row)
{
    // Past the limit a row is only counted; rejectedCount() still includes it, and it is missing
    // from rejectedRowsCsv.
    if (m_rejected.size() < importlimit::kMaxReportEntries)
        m_rejected.push_back(std::move(row));
    else
        ++m_rejectedLeftOut;
}

void ImportReport::addWarned(ReportedRow row)
{
    if (m_warned.size() < importlimit::kMaxReportEntries)
        m_warned.push_back(std::move(row));
    else
        ++m_warnedLeftOut;
}

std::vector<std::string> ImportReport::entries() const
{
    std::vector<std::string> entries;
    if (!m_stopped.empty())
        entries.push_back(m_stopped);
    appendEntries(entries, m_rejected, tabletext::kReportError, m_kind);
    if (m_rejectedLeftOut > 0)
        entries.push_back(formatText(tabletext::kReportRejectedLeftOut, m_rejectedLeftOut));
    appendEntries(entries, m_warned, tabletext::kReportWarning, m_kind);
    if (m_warnedLeftOut > 0)
        entries.push_back(formatText(tabletext::kReportWarnedLeftOut, m_warnedLeftOut));
    return entries;
}

std::string ImportReport::text() const
{
    std::string text;
    for (const std::string& entry : entries())
        text += entry;
    return text;
}

std::string ImportReport::rejectedRowsCsv() const
{
    std::string out(csv::kUtf8Bom);
    // The header row is the table's column names with the reason column appended after them.
    std::vector<std::string> record(tableColumnNames(m_kind).begin(), tableColumnNames(m_kind).end());
    record.emplace_back(tabletext::kReasonColumn);
    csv::appendRecord(out, record);
    for (const ReportedRow& row : m_rejected) {
        record = row.cells;
        // A short row is padded with empty cells and a long one cut to the table's width, so the
        // reason always lands in the last column.
        record.resize(tableColumnNames(m_kind).size());
        std::string reason;
        for (const ImportDiagnostic& diagnostic : row.diagnostics) {
            if (!reason.empty())
                reason += ' ';
            // The row's check lines are joined by single spaces, each without its trailing line
            // feed.
            reason += withoutLineEnd(diagnostic.line);
        }
        record.push_back(std::move(reason));
        csv::appendRecord(out, record);
    }
    return out;
}

} // namespace qvr
