#pragma once
// The two tables that the CSV files and workbooks exchange: the message table (thirty columns,
// then "QVRF_FRAME" and "FUNCTIONAL_COMMAND", which files of the old form lack) and the network
// table (seven columns, one row per unit). A file's first row holds the column names; this header
// says which columns there are and finds them in a file's first row.
// [any thread]: pure functions.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

enum class TableKind { Messages, Network };

// "Message" or "Network": the word every text of the exchange uses for the kind.
const char* tableKindWord(TableKind kind);

// Column positions of the message table.
enum MessageColumn : size_t {
    kMsgNumber,
    kMsgText,
    kMsgDisplayOnMaster,
    kMsgDisplayOnSlave,
    kMsgGroupName,
    kMsgUnitName,
    kMsgFrameUpper,
    kMsgFrameLower,
    kMsgClearDisplay,
    kMsgCenter,
    kMsgEnableScroll,
    kMsgScrollUpwards,
    kMsgScrollBottomLine,
    kMsgScrollTopLine,
    kMsgScrollLeft,
    kMsgScrollLine,
    kMsgScrollRepeat,
    kMsgScrollRate,
    kMsgChained,
    kMsgChainRepeat,
    kMsgBlink,
    kMsgLog,
    kMsgEnergizeAlarm,
    kMsgSendToPrinter,
    kMsgPrintOneLine,
    kMsgPrintCrLf,
    kMsgDataset1,
    kMsgDataset2,
    kMsgDataset3,
    kMsgDataset4,
    kMsgFrame, // first of the columns that files of the old form lack
    kMsgFunctionalCommand,
    kMessageColumnCount,
};
inline constexpr size_t kMessageBaseColumnCount = kMsgFrame;

enum NetworkColumn : size_t {
    kNetGroupNumber,
    kNetGroupName,
    kNetGroupNotes,
    kNetUnitNumber,
    kNetUnitName,
    kNetUnitType,
    kNetUnitNotes,
    kNetworkColumnCount,
};

// Every column name of the table, in order (32 for messages, 7 for the network).
std::span<const std::string> tableColumnNames(TableKind kind);
// The columns a file must have: 30 for messages, 7 for the network.
size_t requiredColumnCount(TableKind kind);

// Where the table's columns stand in a file whose first row is `header`.
class TableLayout {
public:
    // Checks the first row: the required columns must be its first cells, in order (names
    // compared without regard to letter case or surrounding blanks); the optional ones are
    // found by name after them, and any other column is ignored. Nullopt, with `reason` filled
    // (`fileName` names the file in it), when the row is not the table's.
    static std::optional<TableLayout> fromHeader(TableKind kind, std::span<const std::string> header,
        const std::string& fileName, std::string& reason);

    TableKind kind() const { return m_kind; }

    // True when the file has this (optional) column.
    bool hasColumn(size_t column) const { return column < m_source.size() && m_source[column].has_value(); }

    // A row of the file in the table's column order (absent columns empty). In a CSV file
    // (`delimiter` not '\0') a row with more cells than the first row is a row of the old
    // unquoted form whose text held the delimiter: the surplus cells are joined back into the
    // message text (messages) or the last column (network), so such rows keep their columns.
    // Elsewhere surplus cells are ignored.
    void toTableOrder(
        std::span<const std::string> cells, char delimiter, std::vector<std::string>& row) const;

private:
    TableKind m_kind = TableKind::Messages;
    size_t m_headerCount = 0;
    std::vector<std::optional<size_t>> m_source; // file position of each table column
};

} // namespace qvr
