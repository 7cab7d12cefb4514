// The message database: capacity, unique numbers, insertion order under each sort state, the
// sort keys and their comparison, the current position and deep copies.
#include "project/MessageList.h"

#include <gtest/gtest.h>

#include <map>

namespace {

CMessage numbered(uint16_t number, const std::string& text = "\xFF")
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(text);
    return m;
}

std::vector<uint16_t> numbersOf(const CMessageList& list)
{
    std::vector<uint16_t> numbers;
    for (const CMessage& m : list.Messages())
        numbers.push_back(m.GetNumber());
    return numbers;
}

CMessageList listOf(std::initializer_list<uint16_t> numbers)
{
    CMessageList list;
    for (uint16_t n : numbers)
        EXPECT_NE(list.Add(numbered(n)), nullptr) << n;
    return list;
}

// Plain text = the stored text without line ends; group names from a small table.
qvr::MessageSortContext testContext(ENUM_UNITTYPE_MAIN master = UNITTYPE_QVRC)
{
    // masterMainType picks the master whose rules the flag columns read under. groupName maps
    // target groups 0, 1 and 2 and gives an empty name for any other.
    qvr::MessageSortContext context;
    context.masterMainType = master;
    context.plainText = [](const CMessage& m) {
        std::string plain = m.GetText();
        std::erase(plain, '\xFF');
        return plain;
    };
    context.groupName = [](const CMessage& m) {
        static const std::map<uint16_t, std::string> names {
            {0, "DEFAULT GROUP"}, {1, "Assembly"}, {2, "assembly"}};
        const auto it = names.find(m.GetAttributes().GetTargetGroup());
        return it != names.end() ? it->second : std::string();
    };
    return context;
}

TEST(MessageList, NumberOrderInsertion)
{
    const CMessageList list = listOf({5, 1, 9, 3, 7});
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 3, 5, 7, 9}));
    // A new list sorts by key 0, the number, ascending.
    EXPECT_EQ(list.GetSortKey(), 0);
    EXPECT_TRUE(list.IsAscending());
}

TEST(MessageList, DuplicateNumberFailsAndLeavesTheListUnchanged)
{
    CMessageList list = listOf({1, 2, 3});
    // The lookup makes message 2 current, so the refused Adds must not move it.
    ASSERT_NE(list.FindByNumber(2), nullptr);
    const CMessage* current = list.GetCurrent();
    EXPECT_EQ(list.Add(numbered(2, "OTHER\xFF")), nullptr);
    EXPECT_EQ(list.Add(std::make_unique<CMessage>(numbered(3))), nullptr);
    // A null pointer is refused like a duplicate.
    EXPECT_EQ(list.Add(std::unique_ptr<CMessage>()), nullptr);
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 2, 3}));
    EXPECT_EQ(list.PeekByNumber(2)->GetText(), "\xFF");
    EXPECT_EQ(list.GetCurrent(), current);
}

TEST(MessageList, HoldsAtMost65535Messages)
{
    CMessageList list;
    // kMaxMessages is 65535, so the numbers 0 to 65534 fill the list.
    for (uint32_t n = 0; n < CMessageList::kMaxMessages; ++n)
        ASSERT_NE(list.Add(numbered(static_cast<uint16_t>(n))), nullptr) << n;
    EXPECT_EQ(list.GetCount(), 65535u);
    EXPECT_EQ(list.GetHighestNumber(), 65534);
    CMessage reserved;
    ASSERT_TRUE(reserved.SetNumber(65535, true));
    EXPECT_EQ(list.Add(reserved), nullptr) << "a full list refuses even a free number";
    EXPECT_EQ(list.GetCount(), 65535u);
    EXPECT_TRUE(list.RemoveByNumber(100));
    EXPECT_NE(list.Add(numbered(100)), nullptr);
    // Numbers 0 to 99 come before it, so the re-added 100 is back at row 100.
    EXPECT_EQ(list.GetAt(100)->GetNumber(), 100);
}

TEST(MessageList, SortByTextThenNewMessageGoesToTheEnd)
{
    CMessageList list;
    list.Add(numbered(1, "PUMP\xFF"));
    list.Add(numbered(2, "ALARM\xFF"));
    list.Add(numbered(3, "MOTOR\xFF"));
    ASSERT_TRUE(list.Sort(qvr::kSortByText, testContext()));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {2, 3, 1}));
    // Under the text key an Add appends, even when its text would sort first.
    list.Add(numbered(0, "AAA\xFF"));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {2, 3, 1, 0}));
}

TEST(MessageList, SortingByNumberTwiceMakesItDescendingAndInsertsBeforeTheFirstSmaller)
{
    CMessageList list = listOf({10, 20, 30});
    ASSERT_TRUE(list.Sort(qvr::kSortByText, testContext()));
    ASSERT_TRUE(list.Sort(qvr::kSortByNumber, testContext())); // new key: ascending
    EXPECT_TRUE(list.IsAscending());
    ASSERT_TRUE(list.Sort(qvr::kSortByNumber, testContext())); // same key: flips
    EXPECT_FALSE(list.IsAscending());
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {30, 20, 10}));
    // Descending, a new number goes before the first smaller one: 25 before 20, 99 at the front,
    // and 5 at the end since no number is smaller.
    list.Add(numbered(25));
    list.Add(numbered(5));
    list.Add(numbered(99));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {99, 30, 25, 20, 10, 5}));
}

// Messages not in number order under key 0 (as a copied or loaded list may be): rule 3 still
// inserts before the first larger number.
TEST(MessageList, InsertionInAnUnorderedListFollowsTheFirstLargerNumber)
{
    CMessageList source = listOf({1, 2, 3});
    source.Sort(qvr::kSortByNumber, testContext()); // descending 3 2 1
    CMessageList list;
    list.Add(numbered(5));
    for (const CMessage& m : source.Messages())
        list.Add(std::make_unique<CMessage>(m)); // ascending, key 0: 1 2 3 5
    // SetSortState sets the key and direction without reordering, and the text key makes the next
    // Add append.
    list.SetSortState(qvr::kSortByText, true);
    list.Add(numbered(4)); // appended: 1 2 3 5 4
    ASSERT_TRUE(list.SetSortState(qvr::kSortByNumber, true));
    // Back on the number key, 0 goes before 1. 6 finds no larger number, so it goes last, after
    // the unordered 4.
    list.Add(numbered(0));
    list.Add(numbered(6));
    list.Add(numbered(7)); // the first larger than 7 is none: the end
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {0, 1, 2, 3, 5, 4, 6, 7}));
    list.Add(numbered(8));
    // 8 is appended too, so 4 stays at row 5.
    EXPECT_EQ(list.IndexOfNumber(4), 5);
}

struct SortCase {
    const char* name;
    int32_t key;
    std::vector<uint16_t> ascending;
};

// Messages: 1 "B" chained; 2 "a" scrolling, group 1; 3 "A" centre, blink, log, group 2;
// 4 "B" clear display off, suppressed on master; 5 "" plain.
CMessageList sortFixture()
{
    CMessageList list;
    CMessage m1 = numbered(1, "B\xFF");
    m1.GetAttributes().SetChained(true);
    m1.GetAttributes().SetScrollingEnabled(true); // chained: its cells read NO
    CMessage m2 = numbered(2, "a\xFF");
    m2.GetAttributes().SetScrollingEnabled(true);
    m2.GetAttributes().SetTargetGroup(1);
    CMessage m3 = numbered(3, "A\xFF");
    m3.GetAttributes().SetCenter(true);
    m3.GetAttributes().SetBlink(true);
    m3.GetAttributes().SetLogMessage(true);
    m3.GetAttributes().SetTargetGroup(2);
    CMessage m4 = numbered(4, "B\xFF");
    m4.GetAttributes().SetClearDisplay(false);
    m4.GetAttributes().SetSuppressOnMaster(true);
    CMessage m5 = numbered(5, "\xFF");
    // The messages are added out of order, but the number key places them 1 to 5.
    for (const CMessage* m : {&m4, &m2, &m5, &m1, &m3})
        EXPECT_NE(list.Add(*m), nullptr);
    return list;
}

// clang-format off
const SortCase kSortCases[] = {
    {"Number",        0, {1, 2, 3, 4, 5}},
    {"Text",          1, {5, 3, 1, 4, 2}}, // "" < "A" < "B"(1) < "B"(4) < "a": bytes, case-sensitive
    {"GroupName",     2, {2, 1, 4, 5, 3}}, // "Assembly" < "DEFAULT GROUP" < "assembly"
    {"Chain",         3, {2, 3, 4, 5, 1}},
    {"Scroll",        4, {1, 3, 4, 5, 2}},
    {"ClearDisplay",  5, {1, 4, 2, 3, 5}},
    {"Center",        6, {1, 2, 4, 5, 3}},
    {"Blink",         7, {1, 2, 4, 5, 3}},
    {"DisplayMaster", 8, {1, 4, 2, 3, 5}},
    {"Log",           9, {1, 2, 4, 5, 3}},
};
// clang-format on

class SortKeys : public testing::TestWithParam<SortCase> { };

// Ties keep number order in the ascending pass, and the descending pass is the exact reverse, ties
// included. The flag keys put NO before YES. The chained message 1 comes last by chain and,
// reading NO in every later flag column, leads the scroll, clear-display, centre, blink,
// display-master and log orders.
TEST_P(SortKeys, AscendingThenDescendingWithTiesByNumber)
{
    const SortCase& c = GetParam();
    CMessageList list = sortFixture();
    const auto context = testContext();
    if (c.key == 0)
        list.Sort(qvr::kSortByText, context); // so that key 0 is a new key
    ASSERT_TRUE(list.Sort(c.key, context));
    EXPECT_TRUE(list.IsAscending());
    EXPECT_EQ(numbersOf(list), c.ascending);
    ASSERT_TRUE(list.Sort(c.key, context));
    EXPECT_FALSE(list.IsAscending());
    const std::vector<uint16_t> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(numbersOf(list), descending);
}

INSTANTIATE_TEST_SUITE_P(Keys, SortKeys, testing::ValuesIn(kSortCases),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MessageList, MasterRulesApplyToTheDisplayAndLogColumns)
{
    // Under a QVRB master no message is shown on the master and none is logged.
    CMessageList list = sortFixture();
    // Every message reads alike in these two columns under QVRB, so the ties leave number order.
    ASSERT_TRUE(list.Sort(qvr::kSortByDisplayOnMaster, testContext(UNITTYPE_QVRB)));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 2, 3, 4, 5}));
    ASSERT_TRUE(list.Sort(qvr::kSortByLog, testContext(UNITTYPE_QVRB)));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 2, 3, 4, 5}));
    EXPECT_FALSE(list.PeekByNumber(3)->GetAttributes() == sortFixture().PeekByNumber(3)->GetAttributes())
        << "reading under the master's rules wrote the forced values back";
}

TEST(MessageList, CellTexts)
{
    CMessageList list = sortFixture();
    CMessage& chained = *list.FindByNumber(1);
    // A chained message reads NO in columns 5 to 10 even though message 1 is also set to scroll,
    // while column 4 reads YES.
    for (int column = 5; column <= 10; ++column)
        EXPECT_EQ(qvr::messageFlagCell(chained, column, UNITTYPE_QVRC), "NO") << column;
    EXPECT_EQ(qvr::messageFlagCell(chained, 4, UNITTYPE_QVRC), "YES");
    EXPECT_EQ(qvr::messageFlagCell(*list.FindByNumber(5), 9, UNITTYPE_QVRC), "YES");
    // Column 3 gives an empty text for message 5.
    EXPECT_EQ(qvr::messageFlagCell(*list.FindByNumber(5), 3, UNITTYPE_QVRC), "");
}

TEST(MessageList, BadSortKeyChangesNothing)
{
    CMessageList list = listOf({2, 1});
    // Valid keys run 0 to 9. 10 and -1 are refused, and neither the order nor the sort state
    // moves.
    EXPECT_FALSE(list.Sort(10, testContext()));
    EXPECT_FALSE(list.Sort(-1, testContext()));
    EXPECT_FALSE(list.SetSortState(10, false));
    EXPECT_EQ(list.GetSortKey(), 0);
    EXPECT_TRUE(list.IsAscending());
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 2}));
}

TEST(MessageList, MissingContextFunctionsOrderByNumber)
{
    CMessageList list;
    list.Add(numbered(2, "A\xFF"));
    list.Add(numbered(1, "B\xFF"));
    // With no context functions the order falls back to the number, whatever the texts.
    ASSERT_TRUE(list.Sort(qvr::kSortByText, qvr::MessageSortContext {}));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 2}));
}

TEST(MessageList, CurrentPosition)
{
    CMessageList list = listOf({10, 20, 30});
    EXPECT_EQ(list.GetCurrentIndex(), 2) << "adding moves to the new message";
    list.Add(numbered(15));
    // Inserting 15 before 20 makes it current at row 1.
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(list.GetCurrent()->GetNumber(), 15);

    EXPECT_EQ(list.FindByNumber(30)->GetNumber(), 30);
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    EXPECT_EQ(list.FindByNumber(99), nullptr);
    EXPECT_EQ(list.GetCurrentIndex(), 3) << "a failed lookup keeps the position";

    EXPECT_TRUE(list.RemoveAt(0));
    // Removing row 0 shifts the current message 30 from row 3 to row 2.
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(list.GetCurrent()->GetNumber(), 30);

    list.Sort(qvr::kSortByNumber, testContext()); // descending: 30 20 15
    EXPECT_EQ(list.GetCurrentIndex(), 0) << "the current message is followed through a sort";
    EXPECT_EQ(list.GetCurrent()->GetNumber(), 30);

    EXPECT_TRUE(list.RemoveByNumber(30));
    // Removing the current message leaves none current.
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_FALSE(list.RemoveAt(5));
    EXPECT_FALSE(list.RemoveByNumber(30));
    // Two messages remain, so row 2 is out of range.
    EXPECT_FALSE(list.SetCurrentIndex(2));
    EXPECT_TRUE(list.SetCurrentIndex(1));
    EXPECT_EQ(list.GetCurrent()->GetNumber(), 15);
}

TEST(MessageList, RenumberKeepsNumbersUnique)
{
    CMessageList list = listOf({1, 2, 3});
    EXPECT_FALSE(list.SetNumberAt(0, 3)) << "taken by another message";
    // 65535 is refused, and the message keeps the error text.
    EXPECT_FALSE(list.SetNumberAt(0, 65535));
    EXPECT_EQ(list.GetAt(0)->GetLastError(),
        "ERR_MSG_01: Invalid Message Number.\nValid Message number is 0 and 65534.");
    EXPECT_FALSE(list.SetNumberAt(7, 9));
    // Renumbering a message to its own number is allowed.
    EXPECT_TRUE(list.SetNumberAt(0, 1));
    EXPECT_TRUE(list.SetNumberAt(0, 50));
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {50, 2, 3})) << "a renumbered message keeps its place";
    EXPECT_FALSE(list.Contains(1));
    EXPECT_EQ(list.IndexOfNumber(50), 0);
    list.Add(numbered(1));
    list.Add(numbered(4)); // before the first larger number, 50
    EXPECT_EQ(numbersOf(list), (std::vector<uint16_t> {1, 4, 50, 2, 3}));
}

TEST(MessageList, DeepCopy)
{
    CMessageList source = listOf({3, 1, 2});
    source.Sort(qvr::kSortByChain, testContext());
    source.Sort(qvr::kSortByChain, testContext()); // descending
    // The target starts with other content, so the assignment must replace it rather than merge.
    CMessageList copy = listOf({9});
    copy = source;
    EXPECT_EQ(numbersOf(copy), numbersOf(source));
    EXPECT_EQ(copy.GetSortKey(), qvr::kSortByChain);
    EXPECT_FALSE(copy.IsAscending());
    EXPECT_FALSE(copy.Contains(9));
    // The copy has no current message even though the source has one.
    EXPECT_EQ(copy.GetCurrent(), nullptr);

    source.FindByNumber(1)->SetText("CHANGED\xFF");
    source.RemoveByNumber(2);
    EXPECT_EQ(copy.PeekByNumber(1)->GetText(), "\xFF");
    EXPECT_TRUE(copy.Contains(2));
    // The messages are distinct objects, so changes to the source's messages don't reach the copy.
    EXPECT_NE(copy.PeekByNumber(1), source.PeekByNumber(1));

    CMessageList& self = copy;
    // Self-assignment must keep the three messages.
    copy = self;
    EXPECT_EQ(copy.GetCount(), 3u);

    const CMessageList constructed(copy);
    EXPECT_EQ(numbersOf(constructed), numbersOf(copy));
}

TEST(MessageList, RemoveAllKeepsTheSortState)
{
    CMessageList list = listOf({1, 2});
    list.Sort(qvr::kSortByText, testContext());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    // An empty list reports -1 as its highest number.
    EXPECT_EQ(list.GetHighestNumber(), -1);
    EXPECT_EQ(list.GetSortKey(), qvr::kSortByText);
}

} // namespace

TEST(MessageList, ConstCellsReadTheMasterRulesWithoutWritingBack)
{
    // A view's read gives the coerced text but leaves the record as stored.
    const CMessageList list = sortFixture();
    // Unlike the non-const sort under QVRB, reading cells here gives the same texts as a separate
    // copy and leaves message 3's stored attributes as they were.
    for (const CMessage& m : list.Messages()) {
        CMessage coerced = m;
        for (int column = 4; column <= 10; ++column)
            EXPECT_EQ(qvr::messageFlagCell(m, column, UNITTYPE_QVRB),
                qvr::messageFlagCell(coerced, column, UNITTYPE_QVRB))
                << m.GetNumber() << " column " << column;
    }
    EXPECT_TRUE(list.PeekByNumber(3)->GetAttributes() == sortFixture().PeekByNumber(3)->GetAttributes());
}
