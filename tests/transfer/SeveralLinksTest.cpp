// Several links in one process: eight transfers run at once from eight threads, each to its own
// virtual panel (four over TCP, four over pseudo-terminals), and every panel ends up holding its
// own project and nothing of another's. Run under ThreadSanitizer by tools/tsan.sh.
#include "panelops/PanelProjectImage.h"
#include "panelops/TransferToPanel.h"
#include "tests/transfer/TransferFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace qvr;
using namespace qvr::test;

namespace {

// A project of its own for panel `index`: its texts, count and time of day name it.
void fillProjectFor(CQVRProApp& app, int index)
{
    fillProject(app);
    for (int n = 0; n <= index; ++n)
        app.GetMessages().Add(
            plainMessage(static_cast<uint16_t>(1000 + n), "PANEL " + std::to_string(index)));
    app.GetSystemAttributes().clearFifoMessage = static_cast<uint16_t>(index);
}

TEST(SeveralLinks, EightTransfersAtOnceEachReachTheirOwnPanel)
{
    constexpr int kPanels = 8;
    std::vector<std::unique_ptr<TransferWorld>> worlds;
    for (int i = 0; i < kPanels; ++i) {
        worlds.push_back(std::make_unique<TransferWorld>());
        ASSERT_TRUE(worlds.back()->connect(i % 2 == 0 ? Wire::Tcp : Wire::Pty));
        fillProjectFor(worlds.back()->app, i);
    }

    std::vector<int> succeeded(kPanels, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPanels; ++i)
        threads.emplace_back([&, i] {
            TransferWorld& w = *worlds[static_cast<size_t>(i)];
            TransferToPanel transfer(w.app, w.link, w.prompt, w.progress);
            succeeded[static_cast<size_t>(i)] = transfer.start({}) ? 1 : 0;
        });
    for (std::thread& t : threads)
        t.join();

    for (int i = 0; i < kPanels; ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        TransferWorld& w = *worlds[static_cast<size_t>(i)];
        EXPECT_TRUE(succeeded[static_cast<size_t>(i)]) << testing::PrintToString(w.prompt.texts());
        const PanelProjectImage sent = buildPanelProjectImage(w.app);
        const sim::PanelMemory memory = w.panel.memory();
        EXPECT_EQ(memory.systemAttributesRecord, sent.systemAttributesRecord());
        std::map<uint16_t, std::vector<uint8_t>> expected;
        for (const PanelMessageRecord& r : sent.messages)
            expected[r.number] = r.image;
        EXPECT_EQ(memory.messages, expected);
        EXPECT_EQ(memory.timeOfDayBlock, sent.timeOfDayBlock);
        EXPECT_EQ(memory.warmBoots, 1u);
    }
}

} // namespace
