/*
 * Builds the shared fixtures for the table tests. One is a project whose messages and network set
 * most attributes, with texts and names that need CSV quoting. The others are a CSV header and
 * message rows built with the table's own column list and row writer, plus whole-file read and
 * write helpers. fillRichProject adds the network and messages first, then applies the master's
 * rules to every message. A message line starts from a default message's row and overrides only
 * the cells a test names.
 */
#include "tests/tables/TableFixtures.h"

#include "interchange/CsvCodec.h"
#include "interchange/TableColumns.h"
#include "interchange/TableExport.h"
#include "message/MessageText.h"

#include <fstream>
#include <sstream>

namespace qvr::test {

namespace {

// The text is given in code form and parsed into the stored form. The reference returned is the
// one Add returns, so later attribute changes reach the stored message.
CMessage& add(CQVRProApp& app, uint16_t number, const std::string& code)
{
    CMessage message;
    message.SetNumber(number);
    message.SetText(parseCodeForm(code));
    return *app.GetMessages().Add(message);
}

// The group and unit strings hold commas, double quotes, a line break, a \xC9 byte and long runs.
// A round trip through CSV has to quote and keep each of them.
void addNetwork(CNetwork& network)
{
    network.AddGroup(CGroup(3, "LINE \"A\", WEST", "Presses, welders\nand the paint shop"));
    // The literal is split so that "E" does not join the hex escape as \xC9E.
    network.AddGroup(CGroup(15,
        "EXPEDI\xC9"
        "E",
        std::string(250, 'n')));
    CUnit press(3, 7);
    press.SetUnitName("PRESS 7, BAY \xC9");
    press.SetNotes("Above the \"big\" press");
    press.SetTypeFromDescription(GENERIC_SLAVE_SUB_NAME);
    network.AddUnit(press);
    CUnit dock(15, 4095);
    dock.SetUnitName(std::string(30, 'D'));
    network.AddUnit(dock);
}

} // namespace

void fillRichProject(CQVRProApp& app, ENUM_UNITTYPE_MAIN master)
{
    app.GetHeader().SetMasterModel(master, 0);
    addNetwork(app.GetNetwork());

    add(app, 0, "PLAIN, WITH A COMMA AND \"QUOTES\"");
    CMessage& lines = add(app, 1, "^[1^[C2LINE 1 <HH:MM:SS><EOL>^[0^[C3COUNT <1.1><1.2> <^>[1");
    lines.GetAttributes().SetCenter(true);
    lines.GetAttributes().SetClearDisplay(false);
    lines.SetDataLogCommand(7);
    CMessage& up = add(app, 2, "SCROLLS UP<EOL>TWO<EOL>THREE");
    up.GetAttributes().SetScrollingEnabled(true);
    up.GetAttributes().SetScrollLeft(false);
    up.GetAttributes().SetTopLine(2);
    up.GetAttributes().SetBottomLine(3);
    up.GetAttributes().SetScrollRate(40);
    up.GetAttributes().SetRepeatScrolling(true);
    CMessage& left = add(app, 3, "SCROLLS LEFT");
    left.GetAttributes().SetScrollingEnabled(true);
    left.GetAttributes().SetScrollLine(4);
    left.GetAttributes().SetScrollRate(100);
    CMessage& slave = add(app, 500, "^[C1TO PRESS 7");
    slave.GetAttributes().SetDisplayOnSlaves(true);
    slave.GetAttributes().SetTargetGroup(3);
    slave.GetAttributes().SetTargetUnit(7);
    slave.GetAttributes().SetFrameRowsEnabled(true);
    slave.GetAttributes().SetUpperRow(2);
    slave.GetAttributes().SetLowerRow(8);
    slave.GetAttributes().SetSuppressOnMaster(true);
    CMessage& printed = add(app, 501, "PRINTED");
    printed.GetAttributes().SetSendToPrinter(true);
    printed.GetAttributes().SetPrintOnOneLine(true);
    printed.GetAttributes().SetPrintCrLf(true);
    printed.GetAttributes().SetLogMessage(true);
    printed.GetAttributes().SetEnergizeAlarmRelay(true);
    printed.GetAttributes().SetBlink(true);
    printed.GetAttributes().SetDatasetKeyDisabled(2, true);
    printed.GetAttributes().SetDatasetKeyDisabled(4, true);
    // The last message, 65534, is chained with an empty text and chains 0, 1 and 501.
    CMessage& chain = add(app, 65534, "");
    chain.GetAttributes().SetChained(true);
    chain.GetAttributes().SetChainRepeat(true);
    chain.SetText(std::string());
    chain.SetChainList({0, 1, 501});
    // This runs after every message is added, so the master's rules reach all of them. Targets are
    // cleared where not shown on slaves, to match what an exported table holds.
    for (CMessage& message : app.GetMessages().Messages()) {
        CMessageAttributes& a = message.GetAttributes();
        a.ApplyMasterRules(master);
        // The table names a target only for a message shown on slaves.
        if (!a.GetDisplayOnSlaves(master)) {
            a.SetTargetGroup(0);
            a.SetTargetUnit(0);
        }
    }
}

std::string messageHeader()
{
    std::string line;
    csv::appendRecord(line, tableColumnNames(TableKind::Messages));
    return line;
}

// The row starts from a default message with an empty network and QVRD as master, and only the
// named columns are replaced. For example, {{kMsgNumber, "x"}} gives a default row numbered "x".
std::string messageLine(const std::vector<std::pair<size_t, std::string>>& cells)
{
    CMessage defaults;
    std::vector<std::string> row;
    messageRow(defaults, CNetwork(), UNITTYPE_QVRD, row);
    for (const auto& [column, text] : cells)
        row[column] = text;
    std::string line;
    csv::appendRecord(line, row);
    return line;
}

// The field vector is reused for each record, and its contents are copied into the result after
// each successful next.
std::vector<std::vector<std::string>> readAll(std::string_view text, char delimiter)
{
    csv::RecordReader reader(text, delimiter);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    while (reader.next(fields))
        records.push_back(fields);
    return records;
}

// Binary mode writes the bytes with no line-end translation. The temporary stream is flushed and
// closed at the end of the statement.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace qvr::test
