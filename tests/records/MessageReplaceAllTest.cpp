// Replace All over a list: which messages change, which are refused and why, the summary the
// window shows, and when the views hear one rebuild instead of one change per message.
#include "document/MessageReplaceAll.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace qvr;

// Tests Replace All over a message list: planReplaceAll uses a MessageChecker for a QVRC master to
// build a plan of changed messages and refusals without touching the list, and applyReplaceAll
// then writes the planned changes. The plan also gives the summary text for the window and,
// through bulk(), tells whether the number of changes passes kBulkReplaceThreshold, so the views
// get a single rebuild. Small helpers build one-line messages and pull numbers or texts out of
// plans and lists for comparison.
CMessage textMessage(uint16_t number, const std::string& line)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(line + "\xFF");
    return m;
}

// Numbers of the changed messages, in plan order.
std::vector<uint16_t> numbersOf(const ReplaceAllPlan& plan)
{
    std::vector<uint16_t> out;
    for (const ReplaceAllChange& change : plan.changes)
        out.push_back(change.message.GetNumber());
    return out;
}

std::vector<std::string> textsOf(const CMessageList& list)
{
    std::vector<std::string> out;
    for (const CMessage& message : list.Messages())
        out.push_back(message.GetText());
    return out;
}

// Numbers of the refused messages, in plan order.
std::vector<uint16_t> refusedOf(const ReplaceAllPlan& plan)
{
    std::vector<uint16_t> out;
    for (const ReplaceAllRefusal& refusal : plan.refused)
        out.push_back(refusal.number);
    return out;
}

TEST(ReplaceAll, PlansChangesAndRefusalsWithTheirSummary)
{
    struct Case {
        const char* name;
        const char* what;
        const char* with;
        std::vector<uint16_t> changed;
        std::vector<uint16_t> refused;
        std::string summary;
    };
    // A master shows 20 characters a line: message 3 is full, so a longer word cannot go in.
    const std::string kTooLong
        = "ERR_MSG_05: Total characters (Current characters : 22) limit exceeded in line 1.\n"
          "Total characters should be less than or equal to 20.";
    // Matching ignores case by default: pump finds messages 1 and 3. With BLOWER, message 3 grows
    // from 20 to 22 characters and is refused, while message 1 becomes PUMP's 9 characters plus 2,
    // which fits.
    const Case cases[] = {
        {"nothing matches", "VALVE", "X", {}, {}, "Replaced in 0 message(s)."},
        {"every matching message", "pump", "FAN", {1, 3}, {}, "Replaced in 2 message(s)."},
        {"one refused, the others changed", "PUMP", "BLOWER", {1}, {3},
            "Replaced in 1 message(s).\n1 message(s) were left unchanged:\nMessage #3 was not changed:\n"
                + kTooLong},
        {"a replacement holding %", "OK", "50%", {2}, {}, "Replaced in 1 message(s)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageList list;
        list.Add(textMessage(1, "PUMP 1 ON"));
        list.Add(textMessage(2, "ALL OK"));
        list.Add(textMessage(3, "PUMP 3 OVERTEMP 99 C"));
        const std::vector<std::string> before = textsOf(list);
        // The QVRC master sets the 20-character line limit that message 3 runs into.
        MessageChecker checker(UNITTYPE_QVRC, nullptr);
        FindOptions options;
        options.what = c.what;
        const ReplaceAllPlan plan = planReplaceAll(list, options, c.with, checker);
        EXPECT_EQ(numbersOf(plan), c.changed);
        EXPECT_EQ(refusedOf(plan), c.refused);
        // nothingFound holds only when there are neither changes nor refusals.
        EXPECT_EQ(plan.nothingFound(), c.changed.empty() && c.refused.empty());
        EXPECT_EQ(plan.summaryText(), c.summary);
        EXPECT_EQ(textsOf(list), before) << "planning never touches the list";

        // A message's text changes exactly when its number is among the planned changes, so
        // refused and unmatched messages keep their texts.
        ASSERT_TRUE(applyReplaceAll(list, plan));
        const std::vector<std::string> after = textsOf(list);
        for (size_t i = 0; i < after.size(); ++i) {
            const uint16_t number = list.GetAt(i)->GetNumber();
            const bool changed = std::find(c.changed.begin(), c.changed.end(), number) != c.changed.end();
            EXPECT_EQ(after[i] != before[i], changed) << number;
        }
    }
}

TEST(ReplaceAll, ManyChangesReachTheViewsAsOneRebuild)
{
    // Runs at the threshold and one past it: bulk() is false at exactly kBulkReplaceThreshold
    // changes and true above it.
    for (const size_t count : {kBulkReplaceThreshold, kBulkReplaceThreshold + 1}) {
        CMessageList list;
        for (size_t n = 1; n <= count; ++n)
            list.Add(textMessage(static_cast<uint16_t>(n), "PUMP"));
        MessageChecker checker(UNITTYPE_QVRC, nullptr);
        FindOptions options;
        options.what = "PUMP";
        const ReplaceAllPlan plan = planReplaceAll(list, options, "FAN", checker);
        EXPECT_EQ(plan.changes.size(), count);
        EXPECT_EQ(plan.bulk(), count > kBulkReplaceThreshold) << count;
    }
}

TEST(ReplaceAll, TextsFillTheirPlaceholdersLiterally)
{
    // The reason is inserted as given and a full stop is added after it.
    EXPECT_EQ(badReplacementText("position 2: '<' is not part of a known token"),
        "The replacement cannot be used: position 2: '<' is not part of a known token.");
    // A % in the inserted text comes out unchanged and is not read as a format directive.
    EXPECT_EQ(refusedMessageText(7, "100% full %d"), "Message #7 was not changed:\n100% full %d");
}

} // namespace
