/*
 * Builds a message list or a network from the rows of a CSV file or workbook. setHeader must
 * succeed first. importRow then reorders each row through the TableLayout, checks it cell by cell
 * with a RowCheck that gathers diagnostics, and adds it to the importer's own message list or
 * network copy, filing warned and rejected rows in the report. The project is held const until
 * commit moves the result in. A network import starts from a copy of the project's network and
 * remembers which group numbers it already had.
 */
#include "interchange/TableImport.h"

#include "base/Latin1.h"
#include "document/QVRProApp.h"
#include "interchange/TableCells.h"
#include "interchange/TableTexts.h"
#include "interchange/TextFormat.h"
#include "message/ImageLayout.h"
#include "message/MessageRules.h"
#include "message/MessageText.h"
#include "message/TextValidation.h"
#include "project/NameText.h"

#include <algorithm>
#include <memory>

namespace qvr {

// Holds the checks of one row. The cells are the importer's m_row by reference, and each
// diagnostic keeps a copy of its cell, so the report can show the value that failed.
struct TableImporter::RowCheck {
    std::vector<std::string>& cells;
    std::vector<ImportDiagnostic> diagnostics;
    // The remarks "... Imported as '?'" (their place and column name): a rejected row says
    // instead that it was not imported.
    std::vector<std::pair<size_t, const char*>> lossyRemarks;

    const std::string& cell(size_t column) const { return cells[column]; }
    void add(std::string line, size_t column)
    {
        // `column` is a table column index; the cell text at the time of the call is copied into
        // the diagnostic.
        diagnostics.push_back({std::move(line), column, cells[column]});
    }

    // A YES/NO column: true with `value` set when valid; otherwise `invalidLine` is added.
    bool yesNo(size_t column, const char* invalidLine, bool& value)
    {
        const std::optional<bool> parsed = parseYesNo(cells[column]);
        if (!parsed) {
            add(invalidLine, column);
            return false;
        }
        value = *parsed;
        return true;
    }

    // Applies a YES/NO column to a setter; an invalid value leaves the option at its default.
    template<typename Setter> void apply(size_t column, const char* invalidLine, Setter set)
    {
        bool value = false;
        if (yesNo(column, invalidLine, value))
            set(value);
    }

    // A text column as project bytes; characters Latin-1 cannot hold are noted.
    std::string projectText(size_t column, const char* columnName)
    {
        // toProjectText converts the cell to project bytes and sets `lossy` when a character had
        // no Latin-1 form.
        bool lossy = false;
        std::string text = toProjectText(cells[column], lossy);
        if (lossy) {
            // The index is taken before add, so it points at the remark about to be appended;
            // rejected() may rewrite that line later.
            lossyRemarks.emplace_back(diagnostics.size(), columnName);
            add(formatText(tabletext::kNotLatin1, columnName), column);
        }
        return text;
    }

    void rejected()
    {
        // A lossy remark says the character was imported as '?', which a rejected row never was,
        // so it gets the rejection wording instead.
        for (const auto& [index, columnName] : lossyRemarks)
            diagnostics[index].line = formatText(tabletext::kNotLatin1Rejected, columnName);
    }
};

namespace {

// True for the unit 0 that the network gives every group, as long as nobody changed it: it
// holds nothing of the user's, so a file's unit 0 may take its place.
bool isAutomaticDefaultUnit(const CUnit& unit, uint16_t groupNumber)
{
    // Builds the unit 0 that a new group gets and compares whole units, so a unit 0 changed in any
    // field no longer counts as automatic.
    CGroup fresh(groupNumber, "", "");
    fresh.AddDefaultUnitIfMissing();
    const CUnit* automatic = fresh.FindUnit(0);
    return automatic && unit == *automatic;
}

bool allEmpty(std::span<const std::string> cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); });
}

} // namespace

TableImporter::TableImporter(TableKind kind, const CQVRProApp& app)
    : m_kind(kind)
    , m_app(app)
    , m_master(app.GetMasterMainType())
    , m_report(kind)
    , m_images(app.GetHeader(), app.GetNetwork())
{
    // Only network imports start from the project's contents; the group numbers recorded here let
    // addGroup remark on groups the project already had.
    if (kind == TableKind::Network) {
        m_network = app.GetNetwork();
        for (const CGroup& group : m_network.GetGroups())
            m_groupsBefore.insert(group.GetGroupNumber());
    }
}

bool TableImporter::setHeader(
    std::span<const std::string> header, const std::string& fileName, std::string& reason)
{
    // A failed header leaves m_layout empty, and importRow then ignores every row.
    m_layout = TableLayout::fromHeader(m_kind, header, fileName, reason);
    return m_layout.has_value();
}

void TableImporter::importRow(
    size_t rowNumber, std::span<const std::string> cells, char delimiter, bool unterminated)
{
    // Rows whose raw cells are all empty are skipped with no report entry and no count.
    if (!m_layout || allEmpty(cells))
        return;
    m_layout->toTableOrder(cells, delimiter, m_row);
    if (m_trimCells) {
        for (size_t column = 0; column < m_row.size(); ++column) {
            // The message text keeps its blanks, while every other cell is trimmed.
            if (m_kind != TableKind::Messages || column != kMsgText)
                m_row[column] = std::string(trimCell(m_row[column]));
        }
        // A row that held only blanks is skipped like an empty one.
        if (std::all_of(
                m_row.begin(), m_row.end(), [](const std::string& cell) { return trimCell(cell).empty(); }))
            return;
    }
    if (stopped())
        return;
    // The limit counts accepted rows only: the first row that arrives after the maximum has been
    // accepted is not imported, and its number goes into the stop text.
    if (m_accepted >= maxAcceptedRows(m_kind)) {
        m_report.setStopped(
            formatText(tabletext::kImportStopped, rowNumber, maxAcceptedRows(m_kind), tableKindWord(m_kind)));
        return;
    }
    RowCheck row {m_row, {}, {}};
    // The remark about an unclosed quote is placed on the row's last table column.
    if (unterminated)
        row.add(tabletext::kUnclosedQuote, m_row.size() - 1);
    const bool accepted = m_kind == TableKind::Messages ? importMessageRow(row) : importNetworkRow(row);
    if (!accepted)
        row.rejected();
    // Rejected rows keep a copy of their table-order cells so that the report can write them back
    // out; accepted rows carry only their remarks.
    ReportedRow reported {rowNumber, std::move(row.diagnostics), {}};
    if (!accepted) {
        reported.cells = m_row;
        m_report.addRejected(std::move(reported));
        return;
    }
    ++m_accepted;
    // An accepted row without remarks leaves no trace in the report.
    if (!reported.diagnostics.empty())
        m_report.addWarned(std::move(reported));
}

void TableImporter::rejectTooLong(size_t rowNumber)
{
    if (!m_layout || stopped())
        return;
    // The row's cells were never read, so the report gets one remark on column 0 and a row of
    // empty cells as wide as the table.
    ReportedRow reported {
        rowNumber, {{formatText(tabletext::kRowTooLong, tableKindWord(m_kind)), 0, {}}}, {}};
    reported.cells.assign(tableColumnNames(m_kind).size(), std::string());
    m_report.addRejected(std::move(reported));
}

size_t TableImporter::maxAcceptedRows(TableKind kind)
{
    // The network limit is 16 × 4096 = 65536 units.
    return kind == TableKind::Messages ? size_t {CMessage::kMaxNumber} : size_t {16} * 4096;
}

void TableImporter::commit(CQVRProApp& app)
{
    // Messages go to the import buffer rather than the message list, and a network import replaces
    // the project's network whole. Both are moved out, so the importer holds nothing to commit
    // afterwards.
    if (m_kind == TableKind::Messages)
        app.GetImportBuffer() = std::move(m_messages);
    else
        app.GetNetwork() = std::move(m_network);
}

// ---- Message rows ----

bool TableImporter::importMessageRow(RowCheck& row)
{
    auto message = std::make_unique<CMessage>();
    const std::optional<int64_t> number = parseInteger(row.cell(kMsgNumber));
    // The setter range-checks the number; a non-integer or out-of-range number rejects the row.
    if (!number || !message->SetNumber(*number)) {
        row.add(formatText(tabletext::kMsgNumberInvalid, row.cell(kMsgNumber).c_str()), kMsgNumber);
        return false;
    }
    CMessageAttributes& a = message->GetAttributes();
    // CHAINMSG is read first because it decides whether MESSAGE holds text or a number list; an
    // invalid value leaves the message unchained.
    row.apply(kMsgChained, tabletext::kChainMsgInvalid, [&a](bool on) { a.SetChained(on); });
    // A chained message reads only its list and CHAINREPEAT; the other option columns are not
    // read.
    if (a.GetChained()) {
        readChain(row, *message);
        row.apply(kMsgChainRepeat, tabletext::kChainRepeatInvalid, [&a](bool on) { a.SetChainRepeat(on); });
    } else {
        const std::string code = row.projectText(kMsgText, "MESSAGE");
        // Stored, such a text would not come back as written (the editor and from-json refuse it
        // too): the row is rejected with the place and the character, to be fixed in the file.
        if (const auto problem = findCodeFormProblem(code)) {
            row.add(formatText(tabletext::kMsgTextInvalid, std::to_string(message->GetNumber()).c_str(),
                        latin1ToUtf8(describeTextProblem(*problem)).c_str()),
                kMsgText);
            return false;
        }
        message->SetText(parseCodeForm(code));
        readTarget(row, a);
        readMessageOptions(row, a);
        // readMessageOptions must run before this call, because readScrolling reads the scroll
        // columns only when ENABLESCROLL turned scrolling on.
        readScrolling(row, *message);
        // The column says whether to display and the attribute whether to suppress, so the value
        // is inverted.
        row.apply(kMsgDisplayOnMaster, tabletext::kInvisibleMsgInvalid,
            [&a](bool on) { a.SetSuppressOnMaster(!on); });
        row.apply(kMsgBlink, tabletext::kBlinkMsgInvalid, [&a](bool on) { a.SetBlink(on); });
        row.apply(kMsgLog, tabletext::kLogMsgInvalid, [&a](bool on) { a.SetLogMessage(on); });
        row.apply(
            kMsgEnergizeAlarm, tabletext::kEnergizeInvalid, [&a](bool on) { a.SetEnergizeAlarmRelay(on); });
        row.apply(
            kMsgSendToPrinter, tabletext::kSendToPrinterInvalid, [&a](bool on) { a.SetSendToPrinter(on); });
        row.apply(kMsgPrintOneLine, tabletext::kOneLineInvalid, [&a](bool on) { a.SetPrintOnOneLine(on); });
        row.apply(kMsgPrintCrLf, tabletext::kCrLfInvalid, [&a](bool on) { a.SetPrintCrLf(on); });
        for (int dataset = 1; dataset <= CMessageAttributes::kDatasetCount; ++dataset) {
            const size_t column = kMsgDataset1 + static_cast<size_t>(dataset - 1);
            row.apply(column, formatText(tabletext::kDatasetInvalid, dataset).c_str(),
                [&a, dataset](bool on) { a.SetDatasetKeyDisabled(dataset, on); });
        }
        // When the file lacks this column the command keeps its default; a negative value is
        // refused before the unsigned cast.
        if (m_layout->hasColumn(kMsgFunctionalCommand)) {
            const std::optional<int64_t> command = parseInteger(row.cell(kMsgFunctionalCommand));
            if (!command || *command < 0 || !message->SetDataLogCommand(static_cast<uint32_t>(*command)))
                row.add(tabletext::kFunctionalInvalid, kMsgFunctionalCommand);
        }
    }
    // A message the file's message record cannot hold would make the save of the whole project
    // fail: the row is rejected instead, and the rest is imported and saved.
    if (const size_t length = m_images.imageLength(*message); length > image::kMaxImageLength) {
        // The length check applies to chained and plain messages alike; m_images measures the
        // message against the project's header and network.
        row.add(formatText(tabletext::kMsgTooLong, std::to_string(message->GetNumber()).c_str(), length,
                    image::kMaxImageLength),
            kMsgText);
        return false;
    }
    // A repeated number keeps the later row: the earlier message is removed, and the new row is
    // accepted with a remark.
    if (m_messages.Contains(message->GetNumber())) {
        row.add(formatText(tabletext::kMsgAlreadyThere, row.cell(kMsgNumber).c_str()), kMsgNumber);
        m_messages.RemoveByNumber(message->GetNumber());
    }
    m_messages.Add(std::move(message));
    return true;
}

void TableImporter::readChain(RowCheck& row, CMessage& message)
{
    // The code form ends every number with a comma; a list typed by hand may lack the last one.
    std::string code = row.projectText(kMsgText, "MESSAGE");
    // An empty list stays empty and yields no numbers, while "3, 7" becomes "3, 7," and splits
    // into "3" and "7".
    if (!trimBlanks(code).empty() && !trimBlanks(code).ends_with(','))
        code += ',';
    size_t start = 0;
    for (size_t comma = code.find(','); comma != std::string::npos; comma = code.find(',', start)) {
        const std::string piece = trimBlanks(std::string_view(code).substr(start, comma - start));
        const std::optional<int64_t> number = parseInteger(piece);
        // A bad piece gets a remark but does not reject the row; the whole text still goes to
        // parseChainCodeForm.
        if (!number || *number < 0 || *number > CMessage::kMaxNumber)
            row.add(formatText(tabletext::kChainNumberInvalid, piece.c_str()), kMsgText);
        start = comma + 1;
    }
    // The stored text is emptied, since the chain list holds a chained message's numbers.
    message.SetText(std::string());
    message.SetChainList(parseChainCodeForm(code));
}

void TableImporter::readTarget(RowCheck& row, CMessageAttributes& a)
{
    bool onSlaves = false;
    // An invalid DISPLAYONSLAVE, or NO, leaves the slave display off, and the group and unit
    // columns are not read.
    if (!row.yesNo(kMsgDisplayOnSlave, tabletext::kDisplayOnSlaveInvalid, onSlaves) || !onSlaves)
        return;
    a.SetDisplayOnSlaves(true);
    const std::string groupName = row.projectText(kMsgGroupName, "GROUP NAME");
    // Group names are looked up in the project's network, not in a network being imported.
    const CGroup* group = m_app.GetNetwork().FindGroupByName(groupName);
    // An unknown group or unit only adds a remark; the row is still accepted, without that part of
    // the target.
    if (!group) {
        row.add(formatText(tabletext::kGroupNameUnknown, row.cell(kMsgGroupName).c_str()), kMsgGroupName);
        return;
    }
    a.SetTargetGroup(group->GetGroupNumber());
    const std::string unitName = row.projectText(kMsgUnitName, "UNIT NAME");
    const auto& units = group->GetUnits().GetUnits();
    // Unit names match regardless of letter case, and only among the units of the group found.
    const auto unit = std::find_if(units.begin(), units.end(),
        [&unitName](const CUnit& candidate) { return equalsIgnoreCase(candidate.GetUnitName(), unitName); });
    if (unit == units.end()) {
        row.add(formatText(tabletext::kUnitNameUnknown, row.cell(kMsgUnitName).c_str()), kMsgUnitName);
        return;
    }
    a.SetTargetUnit(unit->GetUnitNumber());
}

void TableImporter::readMessageOptions(RowCheck& row, CMessageAttributes& a)
{
    // numberOrZero gives 0 for an unreadable cell, and the clamp keeps the value within 0..65535
    // before the cast, so -5 becomes 0 and 70000 becomes 65535. The setter then decides, and a
    // refusal only adds a remark.
    if (!a.SetUpperRow(
            static_cast<uint32_t>(std::clamp<int64_t>(numberOrZero(row.cell(kMsgFrameUpper)), 0, 0xFFFF))))
        row.add(tabletext::kFrameUpperInvalid, kMsgFrameUpper);
    if (!a.SetLowerRow(
            static_cast<uint32_t>(std::clamp<int64_t>(numberOrZero(row.cell(kMsgFrameLower)), 0, 0xFFFF))))
        row.add(tabletext::kFrameLowerInvalid, kMsgFrameLower);
    // When the file lacks the QVRF_FRAME column, the frame option keeps its default.
    if (m_layout->hasColumn(kMsgFrame))
        row.apply(kMsgFrame, tabletext::kFrameInvalid, [&a](bool on) { a.SetFrameRowsEnabled(on); });
    row.apply(kMsgClearDisplay, tabletext::kClearMsgInvalid, [&a](bool on) { a.SetClearDisplay(on); });
    row.apply(kMsgCenter, tabletext::kCenterMsgInvalid, [&a](bool on) { a.SetCenter(on); });
    // Scrolling is set here, before readScrolling checks it.
    row.apply(kMsgEnableScroll, tabletext::kScrollMsgInvalid, [&a](bool on) { a.SetScrollingEnabled(on); });
}

void TableImporter::readScrolling(RowCheck& row, CMessage& message)
{
    CMessageAttributes& a = message.GetAttributes();
    if (!a.GetScrollingEnabled())
        return;
    // Only SCROLL_UPWARDS is read: YES means upwards and NO means left, while the SCROLL_LEFT
    // column is not read.
    row.apply(kMsgScrollUpwards, tabletext::kScrollUpInvalid, [&a](bool up) { a.SetScrollLeft(!up); });
    // The property setters refuse a value out of range with their own text; the default stays.
    const auto number = [&row, &message](size_t column, bool (*set)(CMessage&, int64_t)) {
        // The setter's own error text becomes the remark, followed by a newline.
        if (!set(message, numberOrZero(row.cell(column))))
            row.add(message.GetLastPropertyError() + "\n", column);
    };
    number(kMsgScrollBottomLine, &setBottomLine);
    number(kMsgScrollTopLine, &setTopLine);
    number(kMsgScrollLine, &setScrollLine);
    row.apply(kMsgScrollRepeat, tabletext::kScrollRepeatInvalid, [&a](bool on) { a.SetRepeatScrolling(on); });
    number(kMsgScrollRate, &setScrollRate);
}

// ---- Network rows ----

bool TableImporter::importNetworkRow(RowCheck& row)
{
    const std::string& groupText = row.cell(kNetGroupNumber);
    const std::optional<int64_t> groupNumber = parseInteger(groupText);
    CGroup probe;
    // A probe group applies the setter's range check without touching the network.
    if (!groupNumber || !probe.SetGroupNumber(*groupNumber)) {
        row.add(formatText(tabletext::kGroupNumberInvalid, groupText.c_str()), kNetGroupNumber);
        return false;
    }
    // The group is added before the unit is checked, so a row rejected for its unit number still
    // leaves its group in m_network.
    CGroup* group = addGroup(row, probe.GetGroupNumber());
    if (!group)
        return false;
    const std::string& unitText = row.cell(kNetUnitNumber);
    const std::optional<int64_t> unitNumber = parseInteger(unitText);
    // The unit starts as unit 0 of the group, and the setter then range-checks the number from the
    // file.
    CUnit unit(group->GetGroupNumber(), 0);
    if (!unitNumber || !unit.SetUnitNumber(*unitNumber)) {
        row.add(formatText(tabletext::kUnitNumberInvalid, unitText.c_str()), kNetUnitNumber);
        return false;
    }
    std::string name = row.projectText(kNetUnitName, "UNIT NAME");
    // A name that is too long is cut to kMaxNameLength with a remark instead of rejecting the row;
    // the notes below are handled the same way.
    if (name.size() > CUnit::kMaxNameLength) {
        row.add(formatText(tabletext::kUnitNameTruncated, groupText.c_str(), unitText.c_str(),
                    row.cell(kNetUnitName).c_str()),
            kNetUnitName);
        name.resize(CUnit::kMaxNameLength);
    }
    unit.SetUnitName(name);
    std::string notes = row.projectText(kNetUnitNotes, "UNIT NOTES");
    if (notes.size() > CUnit::kMaxImportNotesLength) {
        row.add(
            formatText(tabletext::kUnitNotesTruncated, groupText.c_str(), unitText.c_str()), kNetUnitNotes);
        notes.resize(CUnit::kMaxImportNotesLength);
    }
    unit.SetNotes(notes);
    // An unknown type description only adds a remark; the row is still accepted.
    if (!unit.SetTypeFromDescription(row.projectText(kNetUnitType, "UNIT TYPE"))) {
        row.add(formatText(tabletext::kUnitTypeUnknown, groupText.c_str(), unitText.c_str(),
                    row.cell(kNetUnitType).c_str()),
            kNetUnitType);
    }
    return addUnit(row, *group, unit);
}

CGroup* TableImporter::addGroup(RowCheck& row, uint16_t number)
{
    const std::string& groupText = row.cell(kNetGroupNumber);
    const std::string& nameText = row.cell(kNetGroupName);
    std::string name = row.projectText(kNetGroupName, "GROUP NAME");
    if (name.size() > CGroup::kMaxNameLength) {
        row.add(
            formatText(tabletext::kGroupNameTruncated, groupText.c_str(), nameText.c_str()), kNetGroupName);
        name.resize(CGroup::kMaxNameLength);
    }
    std::string notes = row.projectText(kNetGroupNotes, "GROUP NOTES");
    if (notes.size() > CGroup::kMaxImportNotesLength) {
        row.add(
            formatText(tabletext::kGroupNotesTruncated, groupText.c_str(), nameText.c_str()), kNetGroupNotes);
        notes.resize(CGroup::kMaxImportNotesLength);
    }
    // A group the project had is named once; rows that repeat a group of the file are no news.
    if (m_groupsBefore.contains(number) && m_groupsReported.insert(number).second)
        row.add(
            formatText(tabletext::kGroupAlreadyThere, groupText.c_str(), nameText.c_str()), kNetGroupNumber);
    // A refusal from AddGroup is reported as a name already taken and rejects the row.
    if (!m_network.AddGroup(CGroup(number, name, notes))) {
        row.add(formatText(tabletext::kGroupNameTaken, groupText.c_str(), nameText.c_str()), kNetGroupName);
        return nullptr;
    }
    return m_network.FindGroup(number);
}

bool TableImporter::addUnit(RowCheck& row, CGroup& group, const CUnit& unit)
{
    const uint16_t groupNumber = group.GetGroupNumber();
    const CUnit* existing = group.FindUnit(unit.GetUnitNumber());
    // A group's automatic unit 0 does not count as a clash, so a file's unit 0 may be added in its
    // place.
    if (existing && !isAutomaticDefaultUnit(*existing, groupNumber)) {
        row.add(formatText(tabletext::kUnitAlreadyThere, row.cell(kNetGroupNumber).c_str(),
                    row.cell(kNetGroupName).c_str(), row.cell(kNetUnitNumber).c_str()),
            kNetUnitNumber);
        // The same unit again changes nothing and loses nothing: accepted with the remark.
        return *existing == unit;
    }
    group.AddUnit(unit);
    return true;
}

} // namespace qvr
