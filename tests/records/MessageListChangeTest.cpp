// What the message database tells its observers about each change, and the journal built on
// that news: a change taken back and made again gives the very list, also after a sort.
#include "project/MessageList.h"
#include "project/MessageListJournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CMessage numbered(uint16_t number, const std::string& text = "TEXT\xFF")
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(text);
    return m;
}

// Every number must be accepted. Each text is "M" and the number, ending in 0xFF.
CMessageList listOf(std::initializer_list<uint16_t> numbers)
{
    CMessageList list;
    for (uint16_t n : numbers)
        EXPECT_NE(list.Add(numbered(n, "M" + std::to_string(n) + "\xFF")), nullptr);
    return list;
}

// Number and text of every message in list order: two lists print alike only when they hold
// the same messages in the same order.
std::string contentsOf(const CMessageList& list)
{
    std::string out;
    for (const CMessage& m : list.Messages())
        out += std::to_string(m.GetNumber()) + ":" + m.GetText().substr(0, m.GetText().size() - 1) + " ";
    return out;
}

// Writes each piece of news as a short word, and checks that the list is readable and
// consistent at the moment the news arrives.
class NewsLog : public qvr::IMessageListObserver {
public:
    // Holds a reference, so the list must outlive the log.
    explicit NewsLog(const CMessageList& list)
        : m_list(list)
    {
    }
    std::string text;

    void MessagesAboutToBeInserted(size_t first, size_t count) override { add("+?", first, count); }
    void MessagesInserted(size_t first, size_t count) override
    {
        add("+", first, count);
        // After an insert, the last new row must already be readable.
        EXPECT_NE(m_list.GetAt(first + count - 1), nullptr);
    }
    void MessagesAboutToBeRemoved(size_t first, size_t count) override
    {
        add("-?", first, count);
        // Before a removal, the last row to go must still be readable.
        EXPECT_NE(m_list.GetAt(first + count - 1), nullptr);
    }
    void MessagesRemoved(size_t first, size_t count) override { add("-", first, count); }
    void MessageAboutToBeChanged(size_t index) override { add("~?", index, 1); }
    void MessageChanged(size_t index) override { add("~", index, 1); }
    void MessagesAboutToBeReordered() override { text += "sort? "; }
    void MessagesReordered() override { text += "sort "; }
    void ListAboutToBeReset() override { text += "reset? "; }
    void ListReset() override { text += "reset "; }
    void BulkChangeBegun() override { text += "[ "; }
    void BulkChangeEnded() override { text += "] "; }

private:
    void add(const char* what, size_t first, size_t count)
    {
        // One token per announcement, with the count shown only when it is not 1. For example,
        // first 1 and count 2 before an insert give "+?1x2 ".
        text += what + std::to_string(first) + (count == 1 ? "" : "x" + std::to_string(count)) + " ";
    }
    const CMessageList& m_list;
};

// Only plainText is set, so a text sort compares the stored text as it is.
qvr::MessageSortContext textContext()
{
    qvr::MessageSortContext context;
    context.plainText = [](const CMessage& m) { return m.GetText(); };
    return context;
}

struct NewsCase {
    const char* name;
    // change returns whether the list accepted it. news is the expected log, and after is the
    // expected contents.
    std::function<bool(CMessageList&)> change;
    const char* news;
    const char* after;
};

// Lets gtest print a parameter by its name.
void PrintTo(const NewsCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListNews : public testing::TestWithParam<NewsCase> { };

TEST_P(ListNews, EachChangeIsAnnouncedBeforeAndAfter)
{
    CMessageList list = listOf({1, 3, 5});
    NewsLog log(list);
    // The observer is attached only around the change, so the Adds in listOf are not logged.
    list.AddObserver(&log);
    EXPECT_TRUE(GetParam().change(list));
    list.RemoveObserver(&log);
    EXPECT_EQ(log.text, GetParam().news);
    EXPECT_EQ(contentsOf(list), GetParam().after);
}

// Under the default number key an Add goes before the first larger number. InsertAt places
// messages as given, out of number order, with one announcement for both. Replace and renumber
// keep the row, sorting by the current number key flips it to descending, and RemoveAll and
// assignment announce a reset.
const NewsCase kNewsCases[] = {
    {"AddInNumberOrder", [](CMessageList& l) { return l.Add(numbered(4, "N\xFF")) != nullptr; }, "+?2 +2 ",
        "1:M1 3:M3 4:N 5:M5 "},
    {"InsertAtAPlace",
        [](CMessageList& l) {
            const CMessage two[] = {numbered(9, "A\xFF"), numbered(0, "B\xFF")};
            return l.InsertAt(1, two);
        },
        "+?1x2 +1x2 ", "1:M1 9:A 0:B 3:M3 5:M5 "},
    {"RemoveRange", [](CMessageList& l) { return l.RemoveRange(1, 2); }, "-?1x2 -1x2 ", "1:M1 "},
    {"RemoveByNumber", [](CMessageList& l) { return l.RemoveByNumber(3); }, "-?1 -1 ", "1:M1 5:M5 "},
    {"ReplaceKeepsThePlace", [](CMessageList& l) { return l.ReplaceAt(0, numbered(7, "R\xFF")); }, "~?0 ~0 ",
        "7:R 3:M3 5:M5 "},
    {"Renumber", [](CMessageList& l) { return l.SetNumberAt(2, 8); }, "~?2 ~2 ", "1:M1 3:M3 8:M5 "},
    {"Sort", [](CMessageList& l) { return l.Sort(qvr::kSortByNumber, textContext()); }, "sort? sort ",
        "5:M5 3:M3 1:M1 "},
    {"RemoveAll",
        [](CMessageList& l) {
            l.RemoveAll();
            return true;
        },
        "reset? reset ", ""},
    {"Assign",
        [](CMessageList& l) {
            l = listOf({2});
            return true;
        },
        "reset? reset ", "2:M2 "},
    {"BulkBracketsNestAndKeepTheFinerNews",
        [](CMessageList& l) {
            // With two nested guards, the bracket is announced only once and the finer news is
            // logged inside it. The guards' destructors run at the end of the lambda.
            CMessageList::BulkChange outer(l);
            CMessageList::BulkChange inner(l);
            // Number 9 goes last, at row 3, and removing row 0 then takes message 1.
            return l.Add(numbered(9)) != nullptr && l.RemoveAt(0);
        },
        "[ +?3 +3 -?0 -0 ] ", "3:M3 5:M5 9:TEXT "},
};

INSTANTIATE_TEST_SUITE_P(MessageList, ListNews, testing::ValuesIn(kNewsCases),
    [](const testing::TestParamInfo<NewsCase>& param) { return std::string(param.param.name); });

TEST(MessageList, RefusedChangesAreNotAnnounced)
{
    CMessageList list = listOf({1, 3});
    NewsLog log(list);
    list.AddObserver(&log);
    const CMessage taken[] = {numbered(4), numbered(3)};
    const CMessage twice[] = {numbered(4), numbered(4)};
    // Each change below is refused: 3 is already taken, and the two 4s clash with each other. Row
    // 3 is past the end of a two-message list, and rows 1 and 2 run past it too. Replacing or
    // renumbering row 0 to 3 clashes with row 1.
    EXPECT_FALSE(list.InsertAt(0, taken));
    EXPECT_FALSE(list.InsertAt(0, twice));
    EXPECT_FALSE(list.InsertAt(3, std::span<const CMessage>(taken, 1)));
    EXPECT_FALSE(list.RemoveRange(1, 2));
    EXPECT_FALSE(list.ReplaceAt(0, numbered(3)));
    EXPECT_FALSE(list.SetNumberAt(0, 3));
    EXPECT_EQ(list.Add(numbered(1)), nullptr);
    list.RemoveObserver(&log);
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(contentsOf(list), "1:M1 3:M3 ");
}

TEST(MessageList, NumberLookupsFollowInsertReplaceAndRemove)
{
    CMessageList list = listOf({1, 3, 5});
    const CMessage two[] = {numbered(2), numbered(4)};
    ASSERT_TRUE(list.InsertAt(1, two)); // 1 2 4 3 5: no longer in number order
    // Row 4 holds 5. Replacing it by 6 leaves 1 2 4 3 6, and the number lookups must follow.
    ASSERT_TRUE(list.ReplaceAt(4, numbered(6)));
    EXPECT_EQ(list.IndexOfNumber(4), 2);
    EXPECT_EQ(list.IndexOfNumber(3), 3);
    EXPECT_EQ(list.IndexOfNumber(6), 4);
    EXPECT_FALSE(list.Contains(5));
    // Removing rows 0 and 1 leaves 4 3 6, so 6 moves to row 2.
    ASSERT_TRUE(list.RemoveRange(0, 2));
    EXPECT_EQ(list.IndexOfNumber(6), 2);
    EXPECT_EQ(list.PeekByNumber(1), nullptr);
    // A new message still goes before the first larger number.
    ASSERT_NE(list.Add(numbered(5)), nullptr);
    // In 4 3 6 the first number larger than 5 is 6 at row 2, so 5 goes there.
    EXPECT_EQ(list.IndexOfNumber(5), 2);
}

// A change made of several kinds of step, as a paste or an import makes it.
void mixedChange(CMessageList& list)
{
    list.Add(numbered(4, "NEW\xFF"));
    // The cast expects message 1 to be present, as it is in every list the journal cases build.
    list.ReplaceAt(static_cast<size_t>(list.IndexOfNumber(1)), numbered(1, "CHANGED\xFF"));
    list.RemoveByNumber(5);
    list.Add(numbered(8, "LAST\xFF"));
}

TEST(MessageListJournal, UndoAndRedoGiveBackTheVeryLists)
{
    CMessageList list = listOf({1, 3, 5, 7});
    ASSERT_TRUE(list.Sort(qvr::kSortByText, textContext()));
    ASSERT_TRUE(list.Sort(qvr::kSortByText, textContext())); // descending: 7 5 3 1, new ones last
    const std::string before = contentsOf(list);
    qvr::MessageListJournal journal;
    // The four steps touch messages 4, 1, 5 and 8, hence a changed count of 4.
    journal.Record(list, [&] { mixedChange(list); });
    const std::string after = contentsOf(list);
    // Under the text key new messages are appended, so 4 and 8 come last rather than by number.
    ASSERT_EQ(after, "7:M7 3:M3 1:CHANGED 4:NEW 8:LAST ");
    EXPECT_EQ(journal.ChangedMessageCount(), 4U);
    // Two rounds show that undo and redo can be repeated.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(journal.Undo(list, true));
        EXPECT_EQ(contentsOf(list), before);
        ASSERT_TRUE(journal.Redo(list, true));
        EXPECT_EQ(contentsOf(list), after);
    }
}

TEST(MessageListJournal, AfterASortMessagesAreFoundByNumber)
{
    CMessageList list = listOf({1, 3, 5, 7});
    qvr::MessageListJournal journal;
    journal.Record(list, [&] { mixedChange(list); });
    // The same key again flips to descending: 8 7 4 3 1. Undo then puts 5 back by number among the
    // descending rows, drops 4 and 8 and restores M1; redo puts 4 and 8 back by number as well.
    ASSERT_TRUE(list.Sort(qvr::kSortByNumber, textContext())); // descending now
    ASSERT_TRUE(journal.Undo(list, false));
    EXPECT_EQ(contentsOf(list), "7:M7 5:M5 3:M3 1:M1 ");
    ASSERT_TRUE(journal.Redo(list, false));
    EXPECT_EQ(contentsOf(list), "8:LAST 7:M7 4:NEW 3:M3 1:CHANGED ");
}

TEST(MessageListJournal, AWholeListChangeIsTakenBackWhole)
{
    CMessageList list = listOf({1, 2});
    qvr::MessageListJournal journal;
    journal.Record(list, [&] {
        list.RemoveAll();
        // RemoveAll inside the change announces a reset, and undo and redo then restore whole
        // lists.
        list.Add(numbered(9));
    });
    ASSERT_TRUE(journal.Undo(list, true));
    EXPECT_EQ(contentsOf(list), "1:M1 2:M2 ");
    ASSERT_TRUE(journal.Redo(list, true));
    EXPECT_EQ(contentsOf(list), "9:TEXT ");
}

TEST(MessageListJournal, AListChangedBehindItsBackIsReportedNotCorrupted)
{
    CMessageList list = listOf({1, 2});
    qvr::MessageListJournal journal;
    journal.Record(list, [&] { list.Add(numbered(3)); });
    list.RemoveByNumber(3); // not through the journal
    // The list no longer matches what the journal recorded, so Undo reports false and leaves it
    // alone.
    EXPECT_FALSE(journal.Undo(list, true));
    EXPECT_EQ(contentsOf(list), "1:M1 2:M2 ");
    list.Add(numbered(3, "OTHER\xFF"));
    // A message 3 with other text is not the one the journal added, so Redo also refuses.
    EXPECT_FALSE(journal.Redo(list, true));
    EXPECT_EQ(contentsOf(list), "1:M1 2:M2 3:OTHER ");
}

TEST(MessageListJournal, ALongPasteIsTakenBackInOneRemoval)
{
    CMessageList list = listOf({0});
    qvr::MessageListJournal journal;
    journal.Record(list, [&] {
        for (uint16_t n = 1; n <= 200; ++n)
            list.Add(numbered(n));
    });
    NewsLog log(list);
    list.AddObserver(&log);
    ASSERT_TRUE(journal.Undo(list, true));
    list.RemoveObserver(&log);
    // The 200 Adds filled rows 1 to 200 in number order, so a single removal of 200 rows takes
    // them back.
    EXPECT_EQ(log.text, "-?1x200 -1x200 ");
    EXPECT_EQ(contentsOf(list), "0:M0 ");
}

} // namespace
