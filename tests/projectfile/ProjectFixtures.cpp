/*
 * Builds one fixed, feature-rich project and the byte helpers that the project-file tests share.
 * richProject sets the header, system attributes and default attributes itself, then fills the
 * network, time-of-day list and messages through the three helpers in the anonymous namespace.
 * encodeProject turns any contents into a file image with the save time pinned to kFixedSaveTime,
 * so equal contents always give equal bytes. sectionOffsets walks an image by the length field of
 * each section, and readBytes and writeBytes move images between memory and disk.
 */
#include "tests/projectfile/ProjectFixtures.h"
#include "tests/support/TestMessages.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qvr::test {

namespace {

// Adds five messages numbered 1, 2, 300, 40 and 65534, in that order. Each stored text line ends
// in byte 0xFF, which is how the JSON reader stores "<EOL>". 65534 is the highest number the JSON
// reader accepts.
void addMessages(CMessageList& list)
{
    list.Add(message(1, "HELLO\xFF"));

    CMessage scrolling = message(2,
        "SCROLLING UP\xFF"
        "LINE 2\xFF");
    scrolling.GetAttributes().SetScrollingEnabled(true);
    scrolling.GetAttributes().SetScrollLeft(false);
    scrolling.GetAttributes().SetTopLine(1);
    scrolling.GetAttributes().SetBottomLine(3);
    scrolling.GetAttributes().SetScrollRate(7);
    scrolling.GetAttributes().SetRepeatScrolling(true);
    scrolling.GetAttributes().SetClearDisplay(false);
    list.Add(scrolling);

    // The chained message has an empty text. Its chain names messages 1, 2 and 65534, and all
    // three are in this list.
    CMessage chained = message(300, "");
    chained.GetAttributes().SetChained(true);
    chained.GetAttributes().SetChainRepeat(true);
    chained.SetChainList({1, 2, 65534});
    list.Add(chained);

    CMessage printed = message(40, "PRINT ME\xFF");
    printed.GetAttributes().SetSendToPrinter(true);
    printed.GetAttributes().SetPrintOnOneLine(true);
    printed.GetAttributes().SetPrintCrLf(true);
    printed.GetAttributes().SetCenter(true);
    printed.GetAttributes().SetBlink(true);
    printed.GetAttributes().SetEnergizeAlarmRelay(true);
    printed.GetAttributes().SetLogMessage(true);
    printed.SetDataLogCommand(4);
    list.Add(printed);

    // The 0xE9 byte shows as a blinking 'i' in the JSON "plain" text. The slave message targets
    // group 3 and unit 12, which addNetwork creates.
    CMessage slave = message(65534, "SLAVE \xE9\xFF");
    slave.GetAttributes().SetDisplayOnSlaves(true);
    slave.GetAttributes().SetSuppressOnMaster(true);
    slave.GetAttributes().SetTargetGroup(3);
    slave.GetAttributes().SetTargetUnit(12);
    slave.GetAttributes().SetFrameRowsEnabled(true);
    slave.GetAttributes().SetUpperRow(2);
    slave.GetAttributes().SetLowerRow(7);
    list.Add(slave);
}

// Group 0 is renamed rather than added. Group 3 gets a QVRS unit 12. Group 15, the top of the
// target-group range, is left with empty name and notes so that the import test can show that
// untargeted groups are not copied.
void addNetwork(CNetwork& network)
{
    network.RenameGroup(0, "HALL");
    CUnit press(0, 7);
    press.SetUnitName("PRESS");
    press.SetNotes("by the door");
    network.AddUnit(press);
    network.AddGroup(CGroup(3, "LINE A", "north side"));
    CUnit line(3, 12);
    line.SetUnitName("LINE A 12");
    line.SetType(UNITTYPE_QVRS, 1);
    network.AddUnit(line);
    network.AddGroup(CGroup(15, "", ""));
}

void addTimeOfDay(CTodMessageList& list)
{
    // The first entry gets an explicit end and points at the chained message 300. The second keeps
    // the end its constructor gives and uses 65535, one past the highest ordinary message number.
    CTodMessage june({1, 6, 8, 0});
    june.SetMessageNumber(300);
    june.SetEnd({30, 6, 17, 30});
    list.Add(june);
    CTodMessage always({0, 0, 24, 60});
    always.SetMessageNumber(65535);
    list.Add(always);
    // The default message 40 is the printed message from addMessages.
    list.SetDefaultMessageNumber(40);
    list.SetDefaultMessageEnabled(true);
}

} // namespace

// Target unit 4095 is the top of the unit-number range (0 to 4095) that the JSON reader enforces.
// Frame rows 3 to 8 keep upper at or below lower.
ProjectFileContents richProject()
{
    ProjectFileContents p;
    p.header.SetDescription("Press shop \xB0 line 3");
    p.header.SetMasterModel(UNITTYPE_QVRF, 0);
    p.header.SetMemoryOption(4);
    p.header.SetMasterGroup(2);
    p.header.SetMasterUnit(100);
    p.systemAttributes.blinkOnInterval = 9;
    p.systemAttributes.ciChecksum = 1;
    p.systemAttributes.plcFlag = true;
    p.systemAttributes.clearFifoMessage = 1234;
    p.systemAttributes.reserved62 = {0xAB, 0xCD};
    p.defaultAttributes.SetFrameRowsEnabled(true);
    p.defaultAttributes.SetUpperRow(3);
    p.defaultAttributes.SetLowerRow(8);
    p.defaultAttributes.SetScrollingEnabled(true);
    p.defaultAttributes.SetScrollLine(2);
    p.defaultAttributes.SetScrollRate(12);
    p.defaultAttributes.SetDisplayOnSlaves(true);
    p.defaultAttributes.SetTargetGroup(3);
    p.defaultAttributes.SetTargetUnit(4095);
    addNetwork(p.network);
    addTimeOfDay(p.timeOfDay);
    addMessages(p.messages);
    return p;
}

std::vector<uint8_t> encodeProject(const ProjectFileContents& project)
{
    // Pinning the save time keeps the saved time out of the bytes being compared, so two encodings
    // differ only where the project does.
    ProjectFileWriter writer;
    writer.setSaveTime(kFixedSaveTime);
    std::vector<uint8_t> bytes;
    // It throws instead of returning an empty image, so a caller cannot mistake a failed encode
    // for an empty file, and the writer's detail reaches the test output.
    if (!writer.encode(project.view(), bytes))
        throw std::runtime_error("encode failed: " + writer.detail());
    return bytes;
}

// Expects a complete, well-formed image, because every length is read with unchecked indexing.
// Most sections are a type byte plus a one-byte length that counts itself and its payload. For
// example, a header length of 20 at offset 0 puts the description at 21. Panel information is a
// fixed 33 bytes, and the messages run from start[7] to the end.
SectionOffsets sectionOffsets(const std::vector<uint8_t>& f)
{
    SectionOffsets s {};
    size_t at = 0;
    // Reads a big-endian 32-bit length: bytes 00 00 01 2C give 300.
    auto u32 = [&f](size_t i) {
        return (size_t(f[i]) << 24) | (size_t(f[i + 1]) << 16) | (size_t(f[i + 2]) << 8) | f[i + 3];
    };
    s.start[0] = at;
    at += 1 + f[at + 1]; // header: type + L
    s.start[1] = at;
    at += 1 + f[at + 1]; // description
    s.start[2] = at;
    at += 33; // panel information
    s.start[3] = at;
    at += 1 + f[at + 1]; // system attributes
    s.start[4] = at;
    at += 1 + u32(at + 1); // network: its length counts itself and what follows
    s.start[5] = at;
    at += 1 + f[at + 1]; // default attributes
    s.start[6] = at;
    at += 1 + f[at + 1]; // time of day
    s.start[7] = at;
    s.end = f.size();
    return s;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, because the unopened stream buffer
    // reports end of file at once.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from parsing as a function
    // declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // Truncating means a shorter image leaves none of the old bytes past its end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qvr::test
