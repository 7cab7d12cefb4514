/*
 * Checks the message property rules: four range setters, the scrolling and frame-row page checks,
 * and the texts used by the defaults dialog. The setters run through a table that tries both
 * bounds, then values outside the range. Each refusal must keep the old value and put its text in
 * the property error, not the general one. The scrolling table applies one set-up on top of
 * enabled scrolling and expects the first failing rule, or none. The last test shows the defaults
 * dialog uses the same rules with texts that lack the error code.
 */
#include "message/MessageRules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvr;

namespace {

struct SetterCase {
    const char* name;
    // The setters take int64_t so that values beyond a uint16_t, such as 70000, reach the range
    // check instead of being cut down first.
    bool (*setter)(CMessage&, int64_t);
    uint16_t (CMessageAttributes::*getter)() const;
    int64_t low;
    int64_t high;
    const char* refusal;
};

class SetterTable : public ::testing::TestWithParam<SetterCase> { };

TEST_P(SetterTable, AcceptsTheRangeAndRefusesOutsideIt)
{
    const SetterCase& c = GetParam();
    CMessage message;
    // high is set last, so every refusal below must leave high in place.
    for (int64_t value : {c.low, c.high}) {
        EXPECT_TRUE(c.setter(message, value));
        EXPECT_EQ((message.GetAttributes().*c.getter)(), value);
    }
    // 70000 must be refused rather than wrapped into a smaller number that might fall inside the
    // range.
    for (int64_t value : {c.low - 1, c.high + 1, int64_t {70000}}) {
        EXPECT_FALSE(c.setter(message, value));
        EXPECT_EQ((message.GetAttributes().*c.getter)(), c.high) << "the old value stays";
        EXPECT_EQ(message.GetLastPropertyError(), c.refusal);
    }
    EXPECT_EQ(message.GetLastError(), "") << "property texts have their own last error";
}

INSTANTIATE_TEST_SUITE_P(Properties, SetterTable,
    ::testing::Values(SetterCase {"BottomLine", setBottomLine, &CMessageAttributes::GetBottomLine, 1, 4,
                          "ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine should be between 1 and 4."},
        SetterCase {"TopLine", setTopLine, &CMessageAttributes::GetTopLine, 1, 4,
            "ERR_MSG_PROP_02: Invalid TopLine.\nTopLine should be between 1 and 4."},
        SetterCase {"ScrollLine", setScrollLine, &CMessageAttributes::GetScrollLine, 1, 4,
            "ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line should be between 1 and 4."},
        SetterCase {"ScrollRate", setScrollRate, &CMessageAttributes::GetScrollRate, 1, 100,
            "ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate should be between 1 and 100."}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MessageRules, AttributeSettersReportThroughTheCallersText)
{
    CMessageAttributes defaults;
    std::string error;
    // The attributes overload writes any refusal into the caller's string. Success leaves it
    // empty, and refusing 0 keeps the old 100.
    EXPECT_TRUE(setScrollRate(defaults, 100, error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(setScrollRate(defaults, 0, error));
    EXPECT_EQ(defaults.GetScrollRate(), 100);
    EXPECT_EQ(error, "ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate should be between 1 and 100.");
}

struct ValidateCase {
    const char* name;
    std::function<void(CMessageAttributes&)> setUp;
    std::optional<RuleFailure> failure;
};

class ScrollingTable : public ::testing::TestWithParam<ValidateCase> { };

TEST_P(ScrollingTable, FirstFailingRuleOfThePage)
{
    CMessageAttributes a;
    // Scrolling is on for every case, so a case that turns it off shows the page is then not
    // checked.
    a.SetScrollingEnabled(true);
    GetParam().setUp(a);
    EXPECT_EQ(validateScrolling(a), GetParam().failure);
}

void upwards(CMessageAttributes& a, uint16_t top, uint16_t bottom)
{
    a.SetScrollLeft(false);
    a.SetTopLine(top);
    a.SetBottomLine(bottom);
}

// Bottom range is checked before top range, and the line rules before the rate: a bad rate
// together with bottom above top reports the lines. Scrolling left checks only the scroll line. A
// page that is not scrolling, or a chained message, checks nothing. Equal top and bottom pass, and
// bottom above top is only a warning.
INSTANTIATE_TEST_SUITE_P(Page, ScrollingTable,
    ::testing::Values(ValidateCase {"Defaults", [](auto&) {}, std::nullopt},
        ValidateCase {"BottomEqualToTopIsFine", [](auto& a) { upwards(a, 3, 3); }, std::nullopt},
        ValidateCase {"BottomAboveTop", [](auto& a) { upwards(a, 3, 2); },
            RuleFailure {
                "ERR_MSG_10: Bottom line should be greater then Top line.", MessageField::BottomLine, true}},
        ValidateCase {"BottomRangeBeforeTopRange", [](auto& a) { upwards(a, 0, 5); },
            RuleFailure {"ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine should be between 1 and 4.",
                MessageField::BottomLine, false}},
        ValidateCase {"TopRange", [](auto& a) { upwards(a, 0, 4); },
            RuleFailure {"ERR_MSG_PROP_02: Invalid TopLine.\nTopLine should be between 1 and 4.",
                MessageField::TopLine, false}},
        ValidateCase {"LinesBeforeRate",
            [](auto& a) {
                upwards(a, 3, 2);
                a.SetScrollRate(0);
            },
            RuleFailure {
                "ERR_MSG_10: Bottom line should be greater then Top line.", MessageField::BottomLine, true}},
        ValidateCase {"LeftIgnoresTopAndBottom",
            [](auto& a) {
                upwards(a, 4, 1);
                a.SetScrollLeft(true);
                a.SetScrollLine(5);
            },
            RuleFailure {"ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line should be between 1 and 4.",
                MessageField::ScrollLine, false}},
        ValidateCase {"Rate", [](auto& a) { a.SetScrollRate(101); },
            RuleFailure {"ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate should be between 1 and 100.",
                MessageField::ScrollRate, false}},
        ValidateCase {"NotScrollingChecksNothing",
            [](auto& a) {
                a.SetScrollingEnabled(false);
                a.SetScrollRate(0);
            },
            std::nullopt},
        ValidateCase {"ChainedChecksNothing",
            [](auto& a) {
                a.SetChained(true);
                a.SetScrollRate(0);
            },
            std::nullopt}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MessageRules, FrameRowsAndTheDefaultsDialogTexts)
{
    CMessageAttributes a;
    // Equal rows pass; an upper row past the lower row (5 against 4) fails on the upper row as a
    // warning.
    a.SetUpperRow(4);
    a.SetLowerRow(4);
    EXPECT_EQ(validateFrameRows(a), std::nullopt);
    a.SetUpperRow(5);
    EXPECT_EQ(validateFrameRows(a),
        (RuleFailure {
            "ERR_MSG_11: Upper Row must be less than or equal to Lower row.", MessageField::UpperRow, true}));
    // With DefaultsDialog the same rules give texts without the error code and without a final
    // period, for both frame rows and scrolling.
    EXPECT_EQ(validateFrameRows(a, RuleTexts::DefaultsDialog)->text,
        "Upper Row should be less than or equal to Lower row");

    a.SetScrollingEnabled(true);
    upwards(a, 2, 1);
    EXPECT_EQ(
        validateScrolling(a, RuleTexts::DefaultsDialog)->text, "Bottom line should be greater then Top line");
}

} // namespace
