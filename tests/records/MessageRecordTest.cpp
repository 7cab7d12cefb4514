// The message record and its options: number ranges, equality, deep copy, and the options
// that each master model forces.
#include "project/Message.h"
#include "project/ProjectHeader.h"

#include <gtest/gtest.h>

namespace {

// Checks the message record and its options: the number range with and without the reserved top
// number, what a new message holds, equality rules that differ for chained messages, an assignment
// that copies only stored fields, validated attribute setters, the options each master model
// forces through getters and through ApplyMasterRules, and the project header's defaults and
// ranges. Parameterised suites take the number and master cases from tables, while the plain tests
// build messages with two small helpers. Expected error texts are compared whole, so any change of
// wording in CMessage breaks these tests.
const std::string kInvalidNarrow
    = "ERR_MSG_01: Invalid Message Number.\nValid Message number is 0 and 65534.";
// The wide text is the one expected when allowReserved is set, because the top of the accepted
// range then moves from 65534 to 65535.
const std::string kInvalidWide = "ERR_MSG_01: Invalid Message Number.\nValid Message number is 0 and 65535.";

// One row of the number table: the value tried, whether the reserved number is allowed, and
// whether SetNumber should accept it.
struct NumberCase {
    // Held as int64_t so the table can list values outside the 16-bit range, such as -1 and
    // 1'000'000.
    int64_t number;
    bool allowReserved;
    bool accepted;
};

class MessageNumber : public testing::TestWithParam<NumberCase> { };

TEST_P(MessageNumber, RangeAndLastError)
{
    const NumberCase& c = GetParam();
    CMessage message;
    // Starting from a known number, 17, lets a refusal be told apart from a reset to the default
    // 0.
    ASSERT_TRUE(message.SetNumber(17));
    // Example: 65535 with allowReserved false must return false and keep 17, while 65535 with
    // allowReserved true is stored.
    EXPECT_EQ(message.SetNumber(c.number, c.allowReserved), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(message.GetNumber(), c.number);
        // An accepted number must leave no last error behind.
        EXPECT_EQ(message.GetLastError(), "");
    } else {
        EXPECT_EQ(message.GetNumber(), 17) << "a refused number leaves the old one";
        // The error names the range that applied to this call, so it follows allowReserved rather
        // than the value tried.
        EXPECT_EQ(message.GetLastError(), c.allowReserved ? kInvalidWide : kInvalidNarrow);
    }
}

// The rows cover both ends of each range, one value past each end, -1 under both settings, and one
// far value.
INSTANTIATE_TEST_SUITE_P(Cases, MessageNumber,
    testing::Values(NumberCase {0, false, true}, NumberCase {65534, false, true},
        NumberCase {65535, false, false}, NumberCase {-1, false, false}, NumberCase {65535, true, true},
        NumberCase {65536, true, false}, NumberCase {-1, true, false}, NumberCase {1'000'000, false, false}));

// A new message has number 0, a one-byte text, no chain, data log command 0 and default
// attributes.
TEST(MessageRecord, NewMessageDefaults)
{
    CMessage message;
    EXPECT_EQ(message.GetNumber(), 0);
    EXPECT_EQ(message.GetText(), "\xFF");
    EXPECT_EQ(message.GetDataLogCommand(), 0);
    EXPECT_TRUE(message.GetChainList().empty());
    EXPECT_EQ(message.GetAttributes(), CMessageAttributes());
    // The data log command limit lies between 9 and 10: 10 is refused and 9 is stored.
    EXPECT_FALSE(message.SetDataLogCommand(10));
    EXPECT_TRUE(message.SetDataLogCommand(9));
    EXPECT_EQ(message.GetDataLogCommand(), 9);
}

// Builds a plain message; the result of SetNumber is not checked, so callers pass only valid
// numbers.
CMessage textMessage(uint16_t number, const std::string& text)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(text);
    return m;
}

// Builds a chained message with an empty text: the chained flag lives in the attributes, the
// numbers of the chained messages in the chain list.
CMessage chainedMessage(uint16_t number, std::vector<uint16_t> chain)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText("");
    m.GetAttributes().SetChained(true);
    m.SetChainList(std::move(chain));
    return m;
}

// For plain messages, number, text, data log command and attributes all take part in equality;
// each block below changes exactly one of them.
TEST(MessageRecord, Equality)
{
    const CMessage hi = textMessage(1, "HI\xFF");
    CMessage other = hi;
    EXPECT_EQ(hi, other);
    other.SetText("HO\xFF");
    EXPECT_NE(hi, other);
    // Reassigning from hi before each change keeps every comparison about a single field.
    other = hi;
    other.SetDataLogCommand(2);
    EXPECT_NE(hi, other);
    other = hi;
    other.GetAttributes().SetBlink(true);
    EXPECT_NE(hi, other);
    other = hi;
    other.SetNumber(2);
    EXPECT_NE(hi, other);

    // Chained messages compare their chains (and the chain's repeat), not their other options.
    const CMessage chain = chainedMessage(5, {1, 300});
    CMessage chain2 = chain;
    chain2.GetAttributes().SetBlink(true);
    chain2.SetText("ignored\xFF");
    // Blink and text differ, yet the two chained messages compare equal, because for them only the
    // chain and its repeat count.
    EXPECT_EQ(chain, chain2);
    // Order matters: the same numbers reversed make a different chain.
    chain2.SetChainList({300, 1});
    EXPECT_NE(chain, chain2);
    chain2 = chain;
    chain2.GetAttributes().SetChainRepeat(true);
    EXPECT_NE(chain, chain2);
    // A chained and a plain message with the same number are never equal.
    CMessage plain = textMessage(5, "");
    // Both orders are checked so that the chained-versus-plain rule holds whichever side is
    // chained.
    EXPECT_NE(chain, plain);
    EXPECT_NE(plain, chain);
}

TEST(MessageRecord, DeepCopyCopiesStoredFieldsOnly)
{
    CMessage source = textMessage(42,
        "AB\xFF"
        "CD\xFF");
    source.SetDataLogCommand(3);
    source.SetChainList({7, 8});
    source.GetAttributes().SetScrollingEnabled(true);
    source.GetAttributes().SetTargetGroup(3);
    // Line metrics and the preview step are working data; they are set here so the copy can show
    // that it drops them.
    source.GetLineMetrics().resize(2);
    source.SetPreviewStep(5);
    // 70000 is out of range, so the number stays 42 and only the last error is set; the copy must
    // not carry that error.
    source.SetNumber(70000); // leaves a last error

    CMessage copy;
    // The target starts with seven line metrics, so an assignment that kept the target's own
    // working data would also fail the check below.
    copy.GetLineMetrics().resize(7);
    copy = source;
    EXPECT_EQ(copy.GetNumber(), 42);
    EXPECT_EQ(copy.GetText(), source.GetText());
    EXPECT_EQ(copy.GetDataLogCommand(), 3);
    EXPECT_EQ(copy.GetChainList(), (std::vector<uint16_t> {7, 8}));
    EXPECT_EQ(copy.GetAttributes(), source.GetAttributes());
    EXPECT_TRUE(copy.GetLineMetrics().empty()) << "working data is rebuilt, not copied";
    EXPECT_EQ(copy.GetPreviewStep(), 0);
    EXPECT_EQ(copy.GetLastError(), "");

    // The copy is independent of its source.
    source.SetText("ZZ\xFF");
    source.GetAttributes().SetTargetGroup(9);
    EXPECT_EQ(copy.GetText(),
        "AB\xFF"
        "CD\xFF");
    EXPECT_EQ(copy.GetAttributes().GetTargetGroup(), 3);

    // Self-assignment through a reference must leave the stored fields intact.
    CMessage& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetNumber(), 42);
}

TEST(MessageAttributes, DefaultsAndValidatedSetters)
{
    CMessageAttributes a;
    // These are the defaults that Reset must bring back at the end.
    EXPECT_TRUE(a.GetScrollLeft());
    EXPECT_TRUE(a.GetClearDisplay());
    EXPECT_EQ(a.GetBottomLine(), 1);
    EXPECT_EQ(a.GetTopLine(), 1);
    EXPECT_EQ(a.GetScrollLine(), 1);
    EXPECT_EQ(a.GetScrollRate(), 1);
    EXPECT_EQ(a.GetUpperRow(), 1);
    EXPECT_EQ(a.GetLowerRow(), 4);
    EXPECT_FALSE(a.GetChained());

    EXPECT_TRUE(a.SetTargetGroup(15));
    EXPECT_FALSE(a.SetTargetGroup(16));
    EXPECT_TRUE(a.SetTargetUnit(4095));
    EXPECT_FALSE(a.SetTargetUnit(4096));
    // Rows run from 1 to 8, so 0 and 9 are refused, and a refused value keeps the previous one:
    // the upper row stays 1 below.
    EXPECT_FALSE(a.SetUpperRow(0));
    EXPECT_FALSE(a.SetLowerRow(9));
    EXPECT_TRUE(a.SetLowerRow(8));
    // Keys 1 to 4 are used in the tests below; 0 and 5 are refused.
    EXPECT_FALSE(a.SetDatasetKeyDisabled(0, true));
    EXPECT_FALSE(a.SetDatasetKeyDisabled(5, true));
    EXPECT_EQ(a.GetTargetGroup(), 15);
    EXPECT_EQ(a.GetTargetUnit(), 4095);
    EXPECT_EQ(a.GetUpperRow(), 1);
    EXPECT_EQ(a.GetLowerRow(), 8);

    // After Reset the attributes compare equal to a default-constructed set.
    a.Reset();
    EXPECT_EQ(a, CMessageAttributes());
}

// Every model-dependent option switched to the value that a master might refuse.
CMessageAttributes everythingOn()
{
    // Suppress on master is cleared so the message asks to be shown on the master too.
    CMessageAttributes a;
    a.SetEnergizeAlarmRelay(true);
    a.SetSuppressOnMaster(false);
    a.SetLogMessage(true);
    a.SetFrameRowsEnabled(true);
    a.SetDisplayOnSlaves(true);
    for (int d = 1; d <= 4; ++d)
        a.SetDatasetKeyDisabled(d, true);
    return a;
}

// The expected value of each option after reading it under that master; false where everythingOn
// set it on means that master forced it off.
struct CoercionCase {
    const char* name;
    ENUM_UNITTYPE_MAIN master;
    bool alarm, displayOnMaster, log, frame, slaves, datasetKeys;
};

// clang-format off
const CoercionCase kCoercions[] = {
    {"QVRA",    UNITTYPE_QVRA,     false, true,  false, false, false, false},
    {"QVRB",    UNITTYPE_QVRB,     true,  false, false, false, true,  false},
    {"QVRC",    UNITTYPE_QVRC,     true,  true,  true,  true,  true,  false},
    {"QVRD",    UNITTYPE_QVRD,     true,  true,  true,  true,  true,  true},
    {"QVRD_GE", UNITTYPE_QVRD_GE,  true,  true,  true,  true,  true,  true},
    {"QVRF",    UNITTYPE_QVRF,     true,  true,  true,  true,  true,  false},
};
// clang-format on

class MasterCoercion : public testing::TestWithParam<CoercionCase> { };

// Getters that take a master model return the forced value where that model cannot support an
// option, and store it too.
TEST_P(MasterCoercion, GettersForceAndWriteBack)
{
    const CoercionCase& c = GetParam();
    CMessageAttributes a = everythingOn();
    // Example: under QVRA the alarm relay reads false although everythingOn set it.
    EXPECT_EQ(a.GetEnergizeAlarmRelay(c.master), c.alarm);
    EXPECT_EQ(a.GetDisplayOnMaster(c.master), c.displayOnMaster);
    EXPECT_EQ(a.GetLogMessage(c.master), c.log);
    EXPECT_EQ(a.GetFrameRowsEnabled(c.master), c.frame);
    EXPECT_EQ(a.GetDisplayOnSlaves(c.master), c.slaves);
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(a.GetDatasetKeyDisabled(d, c.master), c.datasetKeys) << d;

    // The forced values stay: read again under a master that allows everything.
    EXPECT_EQ(a.GetEnergizeAlarmRelay(UNITTYPE_QVRD), c.alarm);
    // QVRD keeps every option in the table, so reading under it shows what the first getters wrote
    // back.
    EXPECT_EQ(a.GetDisplayOnMaster(UNITTYPE_QVRD), c.displayOnMaster);
    EXPECT_EQ(a.GetLogMessage(UNITTYPE_QVRD), c.log);
    EXPECT_EQ(a.GetDatasetKeyDisabled(1, UNITTYPE_QVRD), c.datasetKeys);
}

TEST_P(MasterCoercion, ApplyMasterRulesGivesWhatTheGettersGive)
{
    const CoercionCase& c = GetParam();
    CMessageAttributes viaRules = everythingOn();
    viaRules.ApplyMasterRules(c.master);
    CMessageAttributes viaGetters = everythingOn();
    // Return values are discarded: each getter is called only for the value it writes back.
    viaGetters.GetEnergizeAlarmRelay(c.master);
    viaGetters.GetSuppressOnMaster(c.master);
    viaGetters.GetLogMessage(c.master);
    viaGetters.GetFrameRowsEnabled(c.master);
    viaGetters.GetDisplayOnSlaves(c.master);
    for (int d = 1; d <= 4; ++d)
        viaGetters.GetDatasetKeyDisabled(d, c.master);
    EXPECT_EQ(viaRules, viaGetters);
    // Rules applied twice change nothing more.
    CMessageAttributes again = viaRules;
    // Applying the rules a second time must change nothing more.
    again.ApplyMasterRules(c.master);
    EXPECT_EQ(again, viaRules);
}

// Each instantiation is named after its row, so failures read as QVRA, QVRB and so on.
INSTANTIATE_TEST_SUITE_P(Masters, MasterCoercion, testing::ValuesIn(kCoercions),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MessageAttributes, QvrbMasterNeverShowsAMessageItself)
{
    CMessageAttributes a;
    // Under QVRB the master shows no message itself, even with default attributes.
    EXPECT_TRUE(a.GetDisplayOnMaster(UNITTYPE_QVRC));
    EXPECT_FALSE(a.GetDisplayOnMaster(UNITTYPE_QVRB));
    // Asking to be shown first means the later false can come only from the QVRB rules.
    a.SetSuppressOnMaster(false);
    a.ApplyMasterRules(UNITTYPE_QVRB);
    // Read under QVRC, the value that the QVRB rules stored stays off.
    EXPECT_FALSE(a.GetDisplayOnMaster(UNITTYPE_QVRC));
}

TEST(ProjectHeader, DefaultsAndRanges)
{
    CProjectHeader h;
    const CPanel panel;
    EXPECT_EQ(h.GetSignature(), "QXJTESKAN");
    EXPECT_EQ(h.GetProgramName(), "QvrPro");
    // The header's version starts as the one a default CPanel holds.
    EXPECT_EQ(h.GetVersionMajor(), panel.m_VersionMajor);
    EXPECT_EQ(h.GetVersionMinor(), panel.m_VersionMinor);
    EXPECT_EQ(h.GetVersionRevision(), panel.m_VersionRevision);
    EXPECT_EQ(h.GetMasterMainType(), 2);
    EXPECT_EQ(h.GetMasterSubType(), 0);
    EXPECT_EQ(h.GetMemoryOption(), 1);
    // Memory option 1 gives 16 KiB; option 5 gives 128 KiB below, and values below 0 or above 5
    // are refused.
    EXPECT_EQ(h.GetMemoryBytes(), 16u * 1024u);
    EXPECT_EQ(h.GetMasterGroup(), 0);
    EXPECT_EQ(h.GetMasterUnit(), 1);
    EXPECT_EQ(h.GetDescription(), "");

    // A description may hold at most 240 characters; a refused one keeps the previous text.
    EXPECT_TRUE(h.SetDescription(std::string(240, 'x')));
    EXPECT_FALSE(h.SetDescription(std::string(241, 'y')));
    EXPECT_EQ(h.GetDescription(), std::string(240, 'x'));
    EXPECT_FALSE(h.SetMemoryOption(6));
    EXPECT_FALSE(h.SetMemoryOption(-1));
    EXPECT_TRUE(h.SetMemoryOption(5));
    EXPECT_EQ(h.GetMemoryBytes(), 128u * 1024u);
    EXPECT_FALSE(h.SetMasterGroup(16));
    EXPECT_FALSE(h.SetMasterUnit(4096));
    EXPECT_TRUE(h.SetMasterUnit(4095));
    // Model and version are changed without checks so that Reset has more to undo.
    h.SetMasterModel(UNITTYPE_QVRD, 0);
    h.SetVersion(9, 9, 9);

    // After Reset the header compares equal to a default-constructed one.
    h.Reset();
    EXPECT_EQ(h, CProjectHeader());
}

} // namespace
