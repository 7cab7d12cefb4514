#include "interchange/ImportReport.h"

#include "interchange/CsvCodec.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

namespace qvr {

namespace {

std::string withoutLineEnd(const std::string& line)
{
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

void appendEntries(
    std::string& text, const std::vector<ReportedRow>& rows, const char* entryFormat, TableKind kind)
{
    const std::span<const std::string> names = tableColumnNames(kind);
    int number = 0;
    for (const ReportedRow& row : rows) {
        std::string lines;
        for (const ImportDiagnostic& diagnostic : row.diagnostics) {
            lines += diagnostic.line;
            if (!lines.ends_with('\n'))
                lines += '\n';
            const char* column = diagnostic.column < names.size() ? names[diagnostic.column].c_str() : "";
            lines
                += formatText("    (row %zu, %s: \"%s\")\n", row.rowNumber, column, diagnostic.value.c_str());
        }
        text += formatText(entryFormat, ++number, lines.c_str());
    }
}

} // namespace

std::string ImportReport::text() const
{
    std::string text;
    appendEntries(text, m_rejected, tabletext::kReportError, m_kind);
    appendEntries(text, m_warned, tabletext::kReportWarning, m_kind);
    return text;
}

std::string ImportReport::rejectedRowsCsv() const
{
    std::string out(csv::kUtf8Bom);
    std::vector<std::string> record(tableColumnNames(m_kind).begin(), tableColumnNames(m_kind).end());
    record.emplace_back(tabletext::kReasonColumn);
    csv::appendRecord(out, record);
    for (const ReportedRow& row : m_rejected) {
        record = row.cells;
        record.resize(tableColumnNames(m_kind).size());
        std::string reason;
        for (const ImportDiagnostic& diagnostic : row.diagnostics) {
            if (!reason.empty())
                reason += ' ';
            reason += withoutLineEnd(diagnostic.line);
        }
        record.push_back(std::move(reason));
        csv::appendRecord(out, record);
    }
    return out;
}

} // namespace qvr
