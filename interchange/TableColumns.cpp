/*
 * Names the columns of the message and network tables and maps a file's first row onto them.
 * fromHeader checks that the required names open the row in table order. It then looks up the
 * optional names further right and records, for each table column, the file position it comes
 * from. toTableOrder later uses those positions to lay each data row out in table order, rejoining
 * cells that an unquoted delimiter split apart.
 */
#include "interchange/TableColumns.h"

#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qvr {

namespace {

// The names follow the order of MessageColumn, so an enum value indexes its own name; the last two
// names are the optional columns.
const std::array<std::string, kMessageColumnCount> kMessageColumns {"MESSAGE NUMBER", "MESSAGE",
    "DISPLAYONMASTER", "DISPLAYONSLAVE", "GROUP NAME", "UNIT NAME", "QVRF_FRAME_UPPER", "QVRF_FRAME_LOWER",
    "CLEAR DISPLAY", "CENTER", "ENABLESCROLL", "SCROLL_UPWARDS", "SCRUP_BOTTOMLINE", "SCRUP_TOPLINE",
    "SCROLL_LEFT", "SCRLFT_LINE", "SCRL_REPEAT", "SCRL_RATE", "CHAINMSG", "CHAINREPEAT", "BLINK", "LOG",
    "ENERGIZE_ALARM", "SENDTOPRINTER", "PRINTON_1LINE", "PRINT_CRLF", "DATASET1", "DATASET2", "DATASET3",
    "DATASET4", "QVRF_FRAME", "FUNCTIONAL_COMMAND"};

const std::array<std::string, kNetworkColumnCount> kNetworkColumns {
    "GROUP NUMBER", "GROUP NAME", "GROUP NOTES", "UNIT NUMBER", "UNIT NAME", "UNIT TYPE", "UNIT NOTES"};

// Removes blanks at both ends; the unsigned char cast keeps bytes above 127 valid input for
// isspace.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only the cell is trimmed and the lengths must match, so " group name " matches "GROUP NAME" but
// "GROUP NAMES" does not.
bool sameName(std::string_view cell, std::string_view name)
{
    const std::string_view text = trimmed(cell);
    return std::equal(text.begin(), text.end(), name.begin(), name.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

std::string joinedNames(std::span<const std::string> names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

} // namespace

const char* tableKindWord(TableKind kind)
{
    return kind == TableKind::Messages ? tabletext::kKindMessage : tabletext::kKindNetwork;
}

std::span<const std::string> tableColumnNames(TableKind kind)
{
    if (kind == TableKind::Messages)
        return kMessageColumns;
    return kNetworkColumns;
}

size_t requiredColumnCount(TableKind kind)
{
    return kind == TableKind::Messages ? kMessageBaseColumnCount : kNetworkColumnCount;
}

std::optional<TableLayout> TableLayout::fromHeader(
    TableKind kind, std::span<const std::string> header, const std::string& fileName, std::string& reason)
{
    const std::span<const std::string> names = tableColumnNames(kind);
    const size_t required = requiredColumnCount(kind);
    const char* word = tableKindWord(kind);
    if (header.size() < required) {
        reason = formatText(tabletext::kTooFewColumns, fileName.c_str(), static_cast<int>(header.size()),
            word, static_cast<int>(required), joinedNames(names.first(required)).c_str());
        return std::nullopt;
    }
    TableLayout layout;
    layout.m_kind = kind;
    layout.m_headerCount = header.size();
    // Every table column starts absent (nullopt); the required ones are filled below, and the
    // optional ones only when found.
    layout.m_source.resize(names.size());
    for (size_t i = 0; i < required; ++i) {
        if (!sameName(header[i], names[i])) {
            reason = formatText(tabletext::kWrongColumn, fileName.c_str(), static_cast<int>(i + 1),
                std::string(trimmed(header[i])).c_str(), word, names[i].c_str());
            return std::nullopt;
        }
        layout.m_source[i] = i;
    }
    // Optional columns are searched only to the right of the required block; the first cell with
    // the name wins, and unknown cells are never referenced.
    for (size_t i = required; i < names.size(); ++i) {
        for (size_t k = required; k < header.size(); ++k) {
            if (sameName(header[k], names[i])) {
                layout.m_source[i] = k;
                break;
            }
        }
    }
    return layout;
}

void TableLayout::toTableOrder(
    std::span<const std::string> cells, char delimiter, std::vector<std::string>& row) const
{
    row.resize(m_source.size());
    // Extra cells count only in CSV rows: a 32-name header and a 34-cell row give a surplus of 2.
    const size_t surplus
        = delimiter != '\0' && cells.size() > m_headerCount ? cells.size() - m_headerCount : 0;
    const size_t joinedColumn = m_kind == TableKind::Messages ? size_t {kMsgText} : size_t {kNetUnitNotes};
    for (size_t i = 0; i < m_source.size(); ++i) {
        std::string& cell = row[i];
        cell.clear();
        if (!m_source[i])
            continue;
        size_t position = *m_source[i];
        // Columns to the right of the joined one move by the surplus: with a surplus of 2,
        // DISPLAYONMASTER is read from cell 4 instead of cell 2.
        if (position > joinedColumn)
            position += surplus;
        // A row shorter than the header leaves its missing columns empty.
        if (position >= cells.size())
            continue;
        cell = cells[position];
        // In the same example, MESSAGE becomes cells 1, 2 and 3 joined by the delimiter, which
        // restores the text the split broke apart.
        if (i == joinedColumn) {
            for (size_t k = 1; k <= surplus && position + k < cells.size(); ++k) {
                cell += delimiter;
                cell += cells[position + k];
            }
        }
    }
}

} // namespace qvr
