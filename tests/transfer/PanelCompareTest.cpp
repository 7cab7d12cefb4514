// Does the panel hold the project? The virtual panel holding the project, holding another one,
// and a read that lost a message (which must not pass for a difference or for the same).
#include "panelops/PanelCompare.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferToPanel.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Each test starts with the project already sent to the virtual panel over the wire under test, so
// the panel holds exactly world.app.
class PanelCompare : public testing::TestWithParam<Wire> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.connect(GetParam()));
        fillProject(world.app);
        TransferToPanel transfer(world.app, world.link, world.prompt, world.progress);
        ASSERT_TRUE(transfer.start({})) << testing::PrintToString(world.prompt.texts());
    }

    // Reads the panel into a throwaway project so the project being compared is not touched. Only
    // a failed read yields "read failed"; a read that succeeds but comes back incomplete is judged
    // by comparePanelWithProject.
    std::optional<std::vector<DiffItem>> compare(const CQVRProApp& project, std::string& error)
    {
        CQVRProApp scratch;
        ReadFromPanel read(scratch, world.link, world.prompt, world.progress);
        PanelReadBack panel;
        if (!read.readPanelMemory(panel)) {
            error = "read failed";
            return std::nullopt;
        }
        return comparePanelWithProject(project, panel, error);
    }

    TransferWorld world;
};

TEST_P(PanelCompare, HoldingTheProjectIsTheSame)
{
    std::string error;
    const auto items = compare(world.app, error);
    ASSERT_TRUE(items) << error;
    // The text after << is built only when the expectation fails, that is when the list is not
    // empty, so front() is never called on an empty list.
    EXPECT_TRUE(items->empty()) << diffLine(items->front());
}

TEST_P(PanelCompare, HoldingAnotherProjectTellsEachDifferenceWithThePanelsValueFirst)
{
    CQVRProApp other;
    fillProject(other);
    other.GetMessages().FindByNumber(1)->SetText("GOODBYE\xFF");
    other.GetMessages().FindByNumber(2)->GetAttributes().SetScrollRate(3);
    other.GetMessages().RemoveByNumber(40);
    other.GetMessages().Add(plainMessage(41, "NEW"));
    other.GetSystemAttributes().blinkOnInterval = 4;
    other.GetTodMessages().SetDefaultMessageNumber(41);
    // Names and notes stay on the computer: not a difference.
    other.GetNetwork().RenameGroup(0, "ELSEWHERE");

    std::string error;
    const auto items = compare(other, error);
    ASSERT_TRUE(items) << error;
    std::vector<std::string> lines;
    for (const DiffItem& item : *items)
        lines.push_back(diffLine(item));
    // The lines run system attributes first, then messages by number, then time of day, and each
    // gives the panel's value before the project's.
    EXPECT_EQ(lines,
        (std::vector<std::string> {"System attributes: Blink ON Interval: \"9\" -> \"4\"",
            "Message 1: Text: \"HELLO\" -> \"GOODBYE\"", "Message 2: Scroll Rate: \"7\" -> \"3\"",
            "Message 40: only on the panel: \"PRINT ME\"", "Message 41: missing on the panel: \"NEW\"",
            "Time of day: Default message number: \"40\" -> \"41\""}));
    EXPECT_EQ((*items)[1].messageNumber, 1);
}

// The read itself succeeds here. It is the comparison that refuses, setting the panel's reported
// count against the messages actually read.
TEST_P(PanelCompare, AMessageLostInTheReadIsAnErrorNotADifference)
{
    sim::FaultPlan faults;
    faults.corruptReplies = {world.panel.repliesSent() + 2}; // the reply carrying the first message
    world.panel.setFaults(faults);
    std::string error;
    EXPECT_FALSE(compare(world.app, error));
    EXPECT_EQ(error,
        "The panel holds 5 messages, but only 4 could be read: 1 message was lost to a damaged reply.");
}

// Every case runs over both TCP and a pseudo-terminal, with the name taken from wireName.
INSTANTIATE_TEST_SUITE_P(Wires, PanelCompare, testing::Values(Wire::Tcp, Wire::Pty),
    [](const auto& paramInfo) { return wireName(paramInfo.param); });

} // namespace
