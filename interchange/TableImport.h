#pragma once
// The row rules of the table imports, shared by CSV files and workbooks.
//
// Message rows become messages for the import buffer (the buffer that "Paste Messages" reads):
// a new message with the record's default options, its number checked (a bad number rejects
// the row), then the columns in order; an invalid YES/NO or number leaves its option at the
// default with a remark. A chained row takes only its number list and CHAINREPEAT. A number
// that an earlier row already brought replaces that message, with a remark.
//
// Network rows go into the network: the group is added (or an existing one takes the row's name
// and notes), names cut to 30 and notes to 250 characters with a remark, then the unit is added.
// A bad group or unit number rejects the row, and so does a unit number the group already has
// with other data (the same data again is accepted with a remark); existing groups and units
// are never removed. The automatic unit 0 of a group ("All units in this Group", unchanged) is
// taken over by the file's unit 0 row.
//
// Nothing reaches the project until commit(): a cancelled or failed import changes nothing.
// [UI thread]
#include "interchange/ImportReport.h"
#include "interchange/TableColumns.h"
#include "message/MessageImageBuilder.h"
#include "panel/Panel.h"
#include "project/MessageList.h"
#include "project/Network.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class CQVRProApp;

namespace qvr {

class TableImporter {
public:
    // `app` supplies the network that message rows look their group and unit names up in, and
    // the network that network rows are added to; it must outlive the importer.
    TableImporter(TableKind kind, const CQVRProApp& app);

    // Workbook cells are trimmed of blanks at both ends - all but a message's text, whose blanks
    // centre it on the display and come back as they were exported. CSV fields are taken as
    // they stand. A row whose cells are all blank is then skipped.
    void setTrimCells(bool trim) { m_trimCells = trim; }

    // The file's first row. False, with `reason` filled, when it does not hold the table's
    // columns (see TableLayout::fromHeader); no row may then be imported.
    bool setHeader(std::span<const std::string> header, const std::string& fileName, std::string& reason);

    // One row after the first: `rowNumber` is its line or worksheet row (from 1), `delimiter`
    // the CSV delimiter ('\0' for a worksheet), `unterminated` true when a CSV record ran to the
    // end of the file inside quotes. A row whose cells are all empty is skipped.
    void importRow(size_t rowNumber, std::span<const std::string> cells, char delimiter = '\0',
        bool unterminated = false);

    // A row too long to be split into cells (csv::FileReader::kMaxRecordBytes): rejected, with no
    // cells kept.
    void rejectTooLong(size_t rowNumber);

    TableKind kind() const { return m_kind; }
    size_t acceptedRows() const { return m_accepted; }
    // The most rows an import keeps: a project's messages, or the network's units (16 groups of
    // 4096). A row with data after that many were accepted stops the import (stopped() turns
    // true and the report says so); the caller reads no further.
    static size_t maxAcceptedRows(TableKind kind);
    bool stopped() const { return !m_report.stopped().empty(); }
    const ImportReport& report() const { return m_report; }

    // Gives the result to the project: messages replace the import buffer; the network
    // replaces the project's network. Call once.
    void commit(CQVRProApp& app);

private:
    struct RowCheck;
    bool importMessageRow(RowCheck& row);
    void readMessageOptions(RowCheck& row, CMessageAttributes& attributes);
    void readScrolling(RowCheck& row, CMessage& message);
    void readTarget(RowCheck& row, CMessageAttributes& attributes);
    void readChain(RowCheck& row, CMessage& message);
    bool importNetworkRow(RowCheck& row);
    CGroup* addGroup(RowCheck& row, uint16_t number);
    bool addUnit(RowCheck& row, CGroup& group, const CUnit& unit);

    TableKind m_kind;
    const CQVRProApp& m_app;
    ENUM_UNITTYPE_MAIN m_master;
    std::optional<TableLayout> m_layout;
    std::vector<std::string> m_row; // reused: the current row in table order
    CMessageList m_messages;
    CNetwork m_network;
    std::set<uint16_t> m_groupsBefore; // groups of the project when the import began
    std::set<uint16_t> m_groupsReported; // existing groups already named in the report
    size_t m_accepted = 0;
    bool m_trimCells = false;
    ImportReport m_report;
    MessageImageBuilder m_images; // what each message takes in the file, as the save builds it
};

} // namespace qvr
