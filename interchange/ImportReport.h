#pragma once
// What a table import tells the user: every rejected row ("Error # %d: ...") with the lines of
// its checks, then every row that was imported with a remark ("Warning # %d: ..."), such as a
// value replaced by its default. Each line also names the row, the column and the value it is
// about, so the user can find it in the file. Rejected rows keep their cells, in the table's
// column order, so that they can be written to a file to fix and import again.
// Only the first importlimit::kMaxReportEntries rejected and as many warned rows are kept in full;
// the rest are counted, and the text says how many were left out. An import that stopped before
// the end of its file (a project cannot hold more) says so in a line of its own.
// [UI thread]: built by one import.
#include "interchange/TableColumns.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr {

struct ImportDiagnostic {
    std::string line; // the system's line, ending with a line feed
    size_t column = 0; // table column the line is about
    std::string value; // that column's text in the row
};

struct ReportedRow {
    size_t rowNumber = 0; // line of a CSV file / row of a worksheet, from 1
    std::vector<ImportDiagnostic> diagnostics;
    std::vector<std::string> cells; // rejected rows: the row in the table's column order
};

class ImportReport {
public:
    explicit ImportReport(TableKind kind)
        : m_kind(kind)
    {
    }

    TableKind kind() const { return m_kind; }
    void addRejected(ReportedRow row);
    void addWarned(ReportedRow row);
    // The rows kept in full (at most importlimit::kMaxReportEntries of each).
    const std::vector<ReportedRow>& rejected() const { return m_rejected; }
    const std::vector<ReportedRow>& warned() const { return m_warned; }
    // Every rejected or warned row, also those not kept.
    size_t rejectedCount() const { return m_rejected.size() + m_rejectedLeftOut; }
    size_t warnedCount() const { return m_warned.size() + m_warnedLeftOut; }
    // The import stopped before the end of its file: why, ending with a line feed. Counts as a
    // failure (like a rejected row): what was left unread is not in the project.
    void setStopped(std::string line) { m_stopped = std::move(line); }
    const std::string& stopped() const { return m_stopped; }
    // True when nothing was rejected and the whole file was read.
    bool complete() const { return rejectedCount() == 0 && m_stopped.empty(); }
    bool empty() const { return rejectedCount() == 0 && warnedCount() == 0 && m_stopped.empty(); }

    // The entries, rejected rows first:
    //   Error # 1: Message No #abc is not valid
    //       (row 3, MESSAGE NUMBER: "abc")
    std::string text() const;
    // The same, one text per entry (and the stop and left-out lines as entries of their own).
    std::vector<std::string> entries() const;

    // The rejected rows as a CSV file (UTF-8 with a byte-order mark, CR LF): the table's column
    // names and "REASON", then each rejected row with the lines of its checks as the reason.
    // The file imports again once the rows are fixed (the reason column is ignored).
    std::string rejectedRowsCsv() const;

private:
    TableKind m_kind;
    std::vector<ReportedRow> m_rejected;
    std::vector<ReportedRow> m_warned;
    size_t m_rejectedLeftOut = 0;
    size_t m_warnedLeftOut = 0;
    std::string m_stopped;
};

} // namespace qvr
