// The pseudo-terminal side of the virtual panel, and its tape modes on both ways in.
#include "tests/sim/SimFixture.h"
#include "tests/support/TestPaths.h"

#include <fstream>
#include <iterator>

using namespace qvr;
using namespace qvr::test;
namespace code = qvr::code;
using std::chrono::milliseconds;

namespace {

// Builds n printable bytes that cycle through 40 characters from '0': byte i is '0' + i % 40, so
// index 41 holds '1'. A lost or extra byte changes the length, so it shows up in the comparisons
// below.
Bytes pattern(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>('0' + i % 40);
    return b;
}

// Reads the whole file in binary. A file that cannot be opened gives an empty result, which then
// fails the comparison.
Bytes fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The second openPty uses the same path, so the panel must accept a new client after the first one
// closes. It must also keep what the first client stored: the display request carries 0x00 0x03,
// and the check reads displayedMessage 3.
TEST(SimPty, ServesFramesAndTheNextClientAfterAClose)
{
    sim::PanelSimulator simulator;
    const auto path = simulator.servePty();
    ASSERT_TRUE(path) << simulator.lastError();
    SimTestClient client;
    ASSERT_TRUE(client.openPty(*path));
    const auto status = client.exchange(code::kStatusId);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->dataLength(), 16u);
    ASSERT_TRUE(client.exchange(code::kStoreMessage, {0, 3, 2, 0x41}));
    // Closing drops any buffered bytes along with the descriptor.
    client.close();

    ASSERT_TRUE(client.openPty(*path));
    const auto read = client.exchange(code::kDisplayMessage, {0x01, 0x00, 0x03});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code(), code::kDisplayMessage);
    EXPECT_EQ(simulator.memory().displayedMessage, 3);
}

// Port 0 lets the system choose a free port. The record stored over TCP must come back over the
// pty. The expected reply equals messageRecord(8, {2, 0x41}) from SimFixture: {1, 0x00, 0x08, 2,
// 0x41}.
TEST(SimPty, TcpAndPtyShareOnePanel)
{
    sim::PanelSimulator simulator;
    const auto port = simulator.serveTcp(0);
    const auto path = simulator.servePty();
    ASSERT_TRUE(port && path);
    // exchangeOnce uses its own client, so this TCP connection is closed before the pty is opened.
    ASSERT_TRUE(exchangeOnce(*port, code::kStoreMessage, {0, 8, 2, 0x41}));
    SimTestClient client;
    ASSERT_TRUE(client.openPty(*path));
    const auto next = client.exchange(code::kReadRecord, {0x01});
    ASSERT_TRUE(next);
    EXPECT_EQ(dataOf(*next), (Bytes {0x01, 0x00, 0x08, 2, 0x41}));
}

// The name becomes the test-name suffix (Tcp or Pty); pty picks the way in that connect() uses.
struct TapeWay {
    const char* name;
    bool pty;
};

class SimTape : public testing::TestWithParam<TapeWay> {
protected:
    // Opens the client the way this case uses, on a simulator already serving both.
    bool connect(sim::PanelSimulator& simulator, SimTestClient& client)
    {
        // Each case starts only the way it uses. serveTcp(0) takes a free port, and the client
        // reaches it on 127.0.0.1.
        if (GetParam().pty) {
            const auto path = simulator.servePty();
            return path && client.openPty(*path);
        }
        const auto port = simulator.serveTcp(0);
        return port && client.connectTcp(*port);
    }
};

// In tape-in mode the panel records raw bytes, even a valid frame, to both memory and the file,
// and sends no reply.
TEST_P(SimTape, TapeInCapturesEveryByteAndAnswersNothing)
{
    const auto file = scratchDir("sim-tape-in") / "captured.mes";
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeIn;
    config.tapeInFile = file;
    sim::PanelSimulator simulator(config);
    SimTestClient client;
    ASSERT_TRUE(connect(simulator, client));
    // With 481 bytes the loop below starts at 0, 240 and 480, so the chunks are 240, 240 and 1.
    // The std::min keeps the last chunk inside the stream.
    const Bytes stream = pattern(481);
    // In chunks of 240, as the tape-in writer sends them; a frame inside is just bytes here.
    for (std::size_t at = 0; at < stream.size(); at += 240)
        ASSERT_TRUE(
            client.sendRaw(Bytes(stream.begin() + at, stream.begin() + std::min(at + 240, stream.size()))));
    // A well-formed status frame must be captured verbatim, not answered.
    ASSERT_TRUE(client.sendRaw(client.frameBytes(code::kStatusId, {})));
    Bytes expected = stream;
    // Building the frame again gives the same bytes as were sent, because code, data, checksum and
    // address are unchanged.
    const Bytes frame = client.frameBytes(code::kStatusId, {});
    expected.insert(expected.end(), frame.begin(), frame.end());
    // Waits until the capture reaches the full length; only then are the exact contents compared.
    ASSERT_TRUE(eventually([&] { return simulator.memory().tapeInCapture.size() == expected.size(); }));
    EXPECT_EQ(simulator.memory().tapeInCapture, expected);
    EXPECT_EQ(fileBytes(file), expected);
    // Fifty milliseconds with nothing read is the check that the panel answered nothing.
    EXPECT_TRUE(client.readFor(milliseconds(50)).empty());
}

// With tapeOutDelayMs 0 the stream starts as soon as a peer connects, without a trigger.
TEST_P(SimTape, TapeOutStreamsTheImageToAPeerThatConnects)
{
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeOut;
    config.tapeOutDelayMs = 0;
    const Bytes image = pattern(3000);
    config.tapeOutImage.assign(image.begin(), image.end());
    sim::PanelSimulator simulator(config);
    SimTestClient client;
    ASSERT_TRUE(connect(simulator, client));
    // readFor returns once 3000 bytes are in, so the 3000 ms is only an upper bound.
    EXPECT_EQ(client.readFor(milliseconds(3000), image.size()), image);
    // Exactly one stream is counted for one connection.
    EXPECT_TRUE(eventually([&] { return simulator.memory().tapeOutStreams == 1; }));
}

TEST_P(SimTape, TapeOutWaitsForTheOperatorsEnter)
{
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeOut;
    // 600 000 ms is ten minutes, far beyond the test, so only triggerTapeOut can start the stream.
    config.tapeOutDelayMs = 600'000; // the operator never presses ENTER by himself
    config.tapeOutImage = "Q7T31";
    sim::PanelSimulator simulator(config);
    SimTestClient client;
    ASSERT_TRUE(connect(simulator, client));
    EXPECT_TRUE(client.readFor(milliseconds(50)).empty());
    // triggerTapeOut plays the operator's ENTER.
    simulator.triggerTapeOut();
    EXPECT_EQ(client.readFor(milliseconds(3000), 5), (Bytes {'Q', '7', 'T', '3', '1'}));
}

// Runs on the pty only, because only a serial-style port has a purge.
TEST(SimPty, TapeOutIsStreamedAgainAfterTheClientPurgesItsPort)
{
    sim::PanelSimConfig config;
    config.mode = sim::PanelMode::TapeOut;
    config.tapeOutDelayMs = 0;
    const Bytes image = pattern(500);
    config.tapeOutImage.assign(image.begin(), image.end());
    sim::PanelSimulator simulator(config);
    const auto path = simulator.servePty();
    ASSERT_TRUE(path);
    SimTestClient client;
    ASSERT_TRUE(client.openPty(*path));
    // The stream arrives while the port is open but before the capture starts...
    ASSERT_TRUE(eventually([&] { return simulator.memory().tapeOutStreams == 1; }));
    // ...and the capture's purge throws it away: the panel sends it once more.
    client.purge();
    // After the purge the whole image arrives again.
    EXPECT_EQ(client.readFor(milliseconds(3000), image.size()), image);
    // Silence after the second stream, together with the count of 2, shows it was sent exactly
    // twice.
    EXPECT_TRUE(client.readFor(milliseconds(50)).empty());
    EXPECT_EQ(simulator.memory().tapeOutStreams, 2u);
}

// Names the cases Sim/SimTape.<test>/Tcp and /Pty from each TapeWay's name.
INSTANTIATE_TEST_SUITE_P(Sim, SimTape, testing::Values(TapeWay {"Tcp", false}, TapeWay {"Pty", true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
