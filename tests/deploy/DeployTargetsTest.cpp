// Targets files: every field, comments and blank lines, the refusals naming the line, and a
// written list read back the same.
#include "panelops/DeployTargets.h"
#include "linkcomm/LinkEnums.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace qvr;

namespace {

// Three targets cover TCP and serial links and the optional address, checksum and pacing fields,
// along with a comment line, a blank line, an end-of-line comment, tab separators, leading blanks
// and a CRLF ending.
TEST(DeployTargets, FieldsCommentsAndBlankLines)
{
    const std::string text = "# the hall\n"
                             "\n"
                             "bottling  tcp:127.0.0.1:10001   # first line\n"
                             "packing\tserial:/dev/ttyUSB0,baud=19200,parity=even,stop=2 address=2:7 "
                             "checksum=crc pacing=fast\n"
                             "  store tcp:[::1]:10002 checksum=none pacing=compatible\r\n";
    std::vector<DeployTarget> targets;
    std::string error;
    ASSERT_TRUE(parseDeployTargets(text, targets, error)) << error;
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].name, "bottling");
    EXPECT_TRUE(targets[0].link.tcp);
    EXPECT_EQ(targets[0].link.port, 10001);
    // The first target gives only a name and a link, so all three optional fields stay empty.
    EXPECT_FALSE(targets[0].address || targets[0].checksum || targets[0].pacing);
    EXPECT_EQ(targets[1].link.device, "/dev/ttyUSB0");
    EXPECT_EQ(targets[1].link.baud, BAUD_19200);
    EXPECT_EQ(targets[1].link.parity, PARITY_ENUM_EVEN);
    EXPECT_EQ(targets[1].link.stop, STOP_ENUM_TWO);
    // address=2:7 is kept as a (group, unit) pair, group as uint8_t and unit as uint16_t, within
    // the group 0-15 and unit 0-4095 ranges that the refusal cases check.
    EXPECT_EQ(targets[1].address, std::make_pair(uint8_t {2}, uint16_t {7}));
    EXPECT_EQ(targets[1].checksum, CHECKSUM_CRC);
    EXPECT_EQ(targets[1].pacing, EthernetPacing::Fast);
    // A bracketed IPv6 host keeps only the address inside the brackets.
    EXPECT_EQ(targets[2].link.host, "::1");
    EXPECT_EQ(targets[2].checksum, CHECKSUM_NONE);

    // Written and read back: the same targets.
    const auto file = std::filesystem::temp_directory_path() / ("qvr-targets-" + std::to_string(::getpid()));
    // The scratch file is named by process id, so runs in parallel do not share it.
    ASSERT_TRUE(writeTargetsFile(file, targets, error)) << error;
    std::vector<DeployTarget> back;
    ASSERT_TRUE(readTargetsFile(file, back, error)) << error;
    // Comparing whole vectors catches a target that the write lost, changed or reordered.
    EXPECT_EQ(back, targets);
    std::filesystem::remove(file);
}

// Each malformed text must fail with this exact message; faults within a line carry its 1-based
// number, while a duplicate name is reported with no line number.
TEST(DeployTargets, RefusalsNameTheLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a tcp:127.0.0.1:1\nlonely\n",
            "line 2: a target needs a name and a link (tcp:HOST:PORT or serial:DEVICE)"},
        {"a udp:127.0.0.1:1\n",
            "line 1: the link must be tcp:HOST:PORT or serial:DEVICE[,baud=N][,parity=P][,stop=S]"},
        {"a tcp:127.0.0.1:0\n", "line 1: the link tcp:HOST:PORT needs a host and a port 1-65535"},
        {"a serial:/dev/ttyS0,baud=7\n",
            "line 1: the link serial: \"baud=7\" is not one of baud=300...38400, parity=none|odd|even, "
            "stop=1|2"},
        {"a tcp:h:1 address=16:0\n", "line 1: address=16:0: must be GROUP:UNIT, group 0-15 and unit 0-4095"},
        {"a tcp:h:1 checksum=sum\n", "line 1: checksum=sum: must be none, crc or xor"},
        {"a tcp:h:1 pacing=slow\n", "line 1: pacing=slow: must be fast or compatible"},
        {"a tcp:h:1 speed=9600\n", "line 1: unknown field \"speed=9600\" (address=, checksum= or pacing=)"},
        {"a tcp:h:1\na tcp:h:2\n",
            "the target name \"a\" is used twice (each target's backup is named by it)"},
    };
    // Whatever the fault, the output vector must stay empty, so no partial list is returned.
    for (const auto& c : cases) {
        std::vector<DeployTarget> targets;
        std::string error;
        EXPECT_FALSE(parseDeployTargets(c.text, targets, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(targets.empty());
    }
}

} // namespace
