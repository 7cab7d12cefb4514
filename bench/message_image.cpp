// Capacity check and image build of a full message database: 65,534 messages of 40 characters.
// Target: under 100 ms for checking and building them all, and no allocation per message beyond
// the image itself. Allocations are counted by replacing the global operator new.
#include "message/MessageChecker.h"
#include "message/MessageImageBuilder.h"
#include "project/MessageList.h"
#include "project/Network.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;
} // namespace

void* operator new(size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// GCC takes the replaced operator new for the standard one and warns that free() does not
// match it; here new does allocate with malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace qvr;

constexpr int kMessages = 65534;

// Two lines of 20 characters. Every fourth message scrolls, every eighth goes to a slave unit
// of the network, every sixteenth to a unit that does not exist.
CMessageList database()
{
    CMessageList list;
    for (int n = 0; n < kMessages; ++n) {
        CMessage message;
        message.SetNumber(n);
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += static_cast<char>('A' + (n + i) % 26);
            if (i == 19)
                text += '\xFF';
        }
        text += '\xFF';
        message.SetText(std::move(text));
        CMessageAttributes& a = message.GetAttributes();
        if (n % 4 == 0) {
            a.SetScrollingEnabled(true);
            a.SetScrollRate(20);
        }
        if (n % 8 == 0) {
            a.SetDisplayOnSlaves(true);
            a.SetTargetGroup(1);
            a.SetTargetUnit(n % 16 == 0 ? 4000 : static_cast<uint16_t>(n % 3 + 1));
        }
        list.Add(message);
    }
    return list;
}

CNetwork network()
{
    CNetwork net;
    net.AddGroup(CGroup(1, "LINE", ""));
    for (uint16_t unit = 1; unit <= 3; ++unit) {
        CUnit u(1, unit);
        u.SetType(UNITTYPE_QVRG, static_cast<uint16_t>(unit + 1));
        net.AddUnit(u);
    }
    return net;
}

void reportAllocations(benchmark::State& state, size_t allocations, size_t messages)
{
    state.counters["allocs_per_message"]
        = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(messages));
    state.counters["messages"] = static_cast<double>(kMessages);
}

// Checks every message of the database once per iteration and hands it, with the checker and a
// builder, to `afterCheck`, which returns the image bytes it produced; counts the allocations.
template<typename AfterCheck> void checkAll(benchmark::State& state, AfterCheck afterCheck)
{
    CMessageList list = database();
    const CNetwork net = network();
    MessageChecker checker(UNITTYPE_QVRC, &net);
    MessageImageBuilder builder(UNITTYPE_QVRC, &net);
    size_t allocations = 0;
    size_t checked = 0;
    for (auto _ : state) {
        const size_t before = g_allocations;
        size_t bytes = 0;
        for (CMessage& message : list.Messages()) {
            if (!checker.check(message))
                state.SkipWithError("a message of the benchmark does not fit");
            bytes += afterCheck(checker, builder, message);
        }
        benchmark::DoNotOptimize(bytes);
        allocations += g_allocations - before;
        checked += list.GetCount();
    }
    reportAllocations(state, allocations, checked);
}

void BM_CheckAndBuildAll(benchmark::State& state)
{
    checkAll(state, [](MessageChecker&, MessageImageBuilder& builder, const CMessage& message) {
        const std::vector<uint8_t> image = builder.build(message);
        return image.size();
    });
}
BENCHMARK(BM_CheckAndBuildAll)->Unit(benchmark::kMillisecond);

// The same, taking the image the check has built instead of building it again.
void BM_CheckAndTakeImageAll(benchmark::State& state)
{
    checkAll(state, [](MessageChecker& checker, MessageImageBuilder&, const CMessage&) {
        const std::vector<uint8_t> image(checker.image().begin(), checker.image().end());
        return image.size();
    });
}
BENCHMARK(BM_CheckAndTakeImageAll)->Unit(benchmark::kMillisecond);

void BM_CheckAll(benchmark::State& state)
{
    checkAll(state, [](MessageChecker&, MessageImageBuilder&, const CMessage&) { return size_t {0}; });
}
BENCHMARK(BM_CheckAll)->Unit(benchmark::kMillisecond);

void BM_MessageMemoryTotal(benchmark::State& state)
{
    const CMessageList list = database();
    const CNetwork net = network();
    MessageImageBuilder builder(UNITTYPE_QVRC, &net);
    size_t allocations = 0;
    size_t counted = 0;
    for (auto _ : state) {
        const size_t before = g_allocations;
        benchmark::DoNotOptimize(builder.messageMemoryTotal(list));
        allocations += g_allocations - before;
        counted += list.GetCount();
    }
    reportAllocations(state, allocations, counted);
}
BENCHMARK(BM_MessageMemoryTotal)->Unit(benchmark::kMillisecond);

void BM_DecodeAll(benchmark::State& state)
{
    const CMessageList list = database();
    const CNetwork net = network();
    MessageImageBuilder builder(UNITTYPE_QVRC, &net);
    std::vector<std::vector<uint8_t>> images;
    for (const CMessage& message : list.Messages())
        images.push_back(builder.build(message));
    CMessage decoded;
    for (auto _ : state) {
        for (const auto& image : images)
            benchmark::DoNotOptimize(decodeMessageImage(image, decoded, UNITTYPE_QVRC));
    }
}
BENCHMARK(BM_DecodeAll)->Unit(benchmark::kMillisecond);

} // namespace
