// The project summary: the figures the window, Project Information, qvrctl check and the printout
// show, counted as the panel counts its memory.
#include "document/ProjectSummary.h"
#include "panelops/PanelProjectImage.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr;

CMessage textMessage(uint16_t number, const std::string& line)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(line + "\xFF");
    return m;
}

std::string lineValue(const ProjectSummary& summary, const std::string& caption)
{
    for (const SummaryLine& line : summaryLines(summary))
        if (line.caption == caption)
            return line.value;
    return "<no " + caption + " line>";
}

TEST(ProjectSummary, MemoryFiguresAgainstTheMemoryOption)
{
    struct Case {
        const char* name;
        int messages;
        size_t characters; // a message of N characters takes 6 + N + 8 bytes
        size_t lastLonger; // characters more in the last message
        int32_t memoryOption;
        uint64_t used;
        const char* freeLine;
        const char* problem; // "" when the project fits
    };
    const Case cases[] = {
        {"empty project: the fixed part only", 0, 0, 0, 0, 70, "8122", ""},
        {"exactly full", 62, 117, 0, 0, 8192, "0", ""},
        {"one byte over", 62, 117, 1, 0, 8193, "0 (over by 1)",
            "The project needs 8193 bytes of panel memory, more than the 8192 bytes of the project's memory "
            "option (8 K)."},
        {"300 messages within 16 K", 300, 20, 0, 1, 10270, "6114", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVRProApp app;
        ASSERT_TRUE(app.GetHeader().SetMemoryOption(c.memoryOption));
        for (int n = 1; n <= c.messages; ++n)
            app.GetMessages().Add(textMessage(static_cast<uint16_t>(n),
                std::string(c.characters + (n == c.messages ? c.lastLonger : 0), 'A')));
        const ProjectSummary summary = summarizeProject(app);
        EXPECT_EQ(summary.messageCount, size_t(c.messages));
        EXPECT_EQ(summary.bytesUsed, c.used);
        // The summary counts exactly what a transfer writes into the panel.
        EXPECT_EQ(summary.bytesUsed, buildPanelProjectImage(app).totalSize());
        EXPECT_EQ(lineValue(summary, "Bytes free"), c.freeLine);
        EXPECT_EQ(memoryOptionProblem(summary).value_or(""), c.problem);
        EXPECT_EQ(summary.fitsMemoryOption(), std::string(c.problem).empty());
    }
}

TEST(ProjectSummary, LinesNameTheMasterThePlcAndTheNotes)
{
    CQVRProApp app;
    ASSERT_TRUE(app.GetHeader().SetDescription("Line 3, hall B\nwith caf\xE9"));
    const ProjectSummary summary = summarizeProject(app);
    std::vector<std::string> captions;
    for (const SummaryLine& line : summaryLines(summary))
        captions.push_back(line.caption);
    EXPECT_EQ(captions,
        (std::vector<std::string> {
            "QVR Master", "PLC", "Messages", "Memory", "Bytes used", "Bytes free", "Notes"}));
    EXPECT_FALSE(summary.masterName.empty());
    EXPECT_EQ(lineValue(summary, "QVR Master"), summary.masterName);
    EXPECT_EQ(lineValue(summary, "PLC"), "No PLC");
    EXPECT_EQ(lineValue(summary, "Notes"), "Line 3, hall B\nwith caf\xE9");

    // A model the catalogue does not know (a file or a panel may name one) reads "?".
    app.GetHeader().SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(99), 0);
    const ProjectSummary unknown = summarizeProject(app);
    EXPECT_TRUE(unknown.masterName.empty());
    EXPECT_EQ(lineValue(unknown, "QVR Master"), "?");
}

} // namespace
