/*
 * Checks how the preview picks its display, its start unit and its message options from the
 * project. The fixture's network holds group 1 with unit 2 (QVRN subtype 1) and unit 3 (subtype
 * 99, which no model matches). Display size and model name come from the chosen unit, and any
 * address that cannot be resolved falls back to the generic slave. A message starts on a unit only
 * when it is sent to slaves from a master that can send. A chain's preview takes only its stored,
 * unchained members.
 */
#include "PreviewTestSupport.h"

#include "document/QVRProApp.h"
#include "message/PreviewSetup.h"
#include "message/PreviewTexts.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

class PreviewSetup : public ::testing::Test {
protected:
    // Each unit is added after its group, and the ASSERTs stop a test early if the network refuses
    // a record, so later expectations never run against a half-built network.
    void SetUp() override
    {
        CGroup group(1, "PRESS", "");
        ASSERT_TRUE(app.GetNetwork().AddGroup(group));
        CUnit numeric(1, 2);
        numeric.SetType(UNITTYPE_QVRN, 1); // 2 x 8, tricolor, numeric only
        ASSERT_TRUE(app.GetNetwork().AddUnit(numeric));
        CUnit unknown(1, 3);
        unknown.SetType(UNITTYPE_QVRN, 99);
        ASSERT_TRUE(app.GetNetwork().AddUnit(unknown));
    }

    // Returns the copy held in the message list, not the local one, so attribute changes made
    // through the reference are what the preview functions later read.
    CMessage& add(uint16_t number, std::string text)
    {
        CMessage m = app.MakeNewMessage(number);
        m.SetText(std::move(text));
        return *app.GetMessages().Add(m);
    }

    CQVRProApp app;
};

// Unit 2 is a 2x8 numeric unit, so both the display model and the unit info must report 8
// characters per line.
TEST_F(PreviewSetup, TheChosenUnitGivesTheDisplayModel)
{
    const PreviewDisplay numeric = previewDisplay(app.GetNetwork(), SlaveAddress {1, 2});
    EXPECT_EQ(numeric.lines, 2);
    EXPECT_EQ(numeric.charsPerLine, 8);
    EXPECT_TRUE(numeric.numericOnly);
    const PreviewUnitInfo info = previewUnitInfo(app.GetNetwork(), SlaveAddress {1, 2});
    EXPECT_EQ(info.productFamily, "QVRN");
    EXPECT_EQ(info.model, "QVRN 2x8 Tricolor Numeric Slave");
    EXPECT_EQ(info.maxCharsPerLine, 8);
}

// Four ways to miss a known unit all end in the 4x20 colour generic slave: no unit at all, a unit
// missing from group 1 (9), a group that does not exist (4), and a unit whose subtype matches no
// model (3).
TEST_F(PreviewSetup, WithoutAKnownUnitTheGenericSlaveApplies)
{
    for (const std::optional<SlaveAddress>& unit :
        {std::optional<SlaveAddress> {}, std::optional {SlaveAddress {1, 9}},
            std::optional {SlaveAddress {4, 0}}, std::optional {SlaveAddress {1, 3}}}) {
        const PreviewDisplay d = previewDisplay(app.GetNetwork(), unit);
        EXPECT_EQ(d.lines, 4);
        EXPECT_EQ(d.charsPerLine, 20);
        EXPECT_TRUE(d.hasColour);
        EXPECT_FALSE(d.numericOnly);
        EXPECT_EQ(previewUnitInfo(app.GetNetwork(), unit).model, GENERIC_SLAVE_SUB_NAME);
    }
}

// A new message has no start unit; it gets one only once it is set to display on slaves and given
// target group 1 and unit 2.
TEST_F(PreviewSetup, AMessageForSlavesStartsOnItsTargetUnit)
{
    CMessage& m = add(1, "A" + kLineEnd);
    EXPECT_FALSE(previewStartUnit(m, app.GetMasterMainType()).has_value());
    m.GetAttributes().SetDisplayOnSlaves(true);
    m.GetAttributes().SetTargetGroup(1);
    m.GetAttributes().SetTargetUnit(2);
    const auto unit = previewStartUnit(m, app.GetMasterMainType());
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(unit->group, 1);
    EXPECT_EQ(unit->unit, 2);
    // A tape master never sends to slaves.
    EXPECT_FALSE(previewStartUnit(m, UNITTYPE_QVRA).has_value());
}

// The chain list {1, 2, 4, 1} yields two members, both message 1: 4 is not stored and 2 is itself
// chained. A message that is not chained has no members, and a simulation built from the chain
// with no unit shows the first member's text.
TEST_F(PreviewSetup, MessageOptionsAndChainMembersReachThePreview)
{
    CMessage& a = add(1, "A" + kLineEnd);
    a.GetAttributes().SetScrollingEnabled(true);
    a.GetAttributes().SetScrollLeft(false);
    a.GetAttributes().SetScrollRate(100);
    a.GetAttributes().SetCenter(true);
    a.GetAttributes().SetBlink(true);
    add(2, "B" + kLineEnd).GetAttributes().SetChained(true);
    CMessage& chain = add(3, "");
    chain.GetAttributes().SetChained(true);
    chain.SetChainList({1, 2, 4, 1});

    const PreviewMessage p = previewMessage(a);
    EXPECT_EQ(p.text, "A" + kLineEnd);
    EXPECT_TRUE(p.scrolling);
    EXPECT_FALSE(p.scrollLeft);
    EXPECT_EQ(p.scrollRate, 100);
    EXPECT_TRUE(p.center);
    EXPECT_TRUE(p.blink);

    // Missing (4) and chained (2) members are left out.
    const std::vector<PreviewMessage> members = previewChainMembers(chain, app.GetMessages());
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].text, "A" + kLineEnd);
    EXPECT_TRUE(previewChainMembers(a, app.GetMessages()).empty());

    DisplaySimulation simulation = makePreviewSimulation(chain, app.GetMessages(), app.GetNetwork(), {});
    ASSERT_NE(simulation.current(), nullptr);
    EXPECT_EQ(simulation.current()->text, "A" + kLineEnd);
}

// The caption puts the message number inside the bracketed suffix.
TEST(PreviewTexts, CaptionNamesTheMessage)
{
    EXPECT_EQ(previewtext::caption(12), "Message Preview on Slave [Msg No# 12]");
}

} // namespace
