// What the line showed during a failed exchange, from the frames that arrived, and the sentence
// that says it.
#include "linkcomm/WireDiagnosis.h"

#include <gtest/gtest.h>

namespace {

using namespace qvr;

// A reply as a panel with `kind` and `address` sends it, received by a link set to `ours`.
Frame replyFrom(uint16_t address, CHECKSUM_TYPE kind, CHECKSUM_TYPE ours)
{
    // Any payload works here; what matters is that it makes a whole frame with a real checksum.
    const uint8_t data[] = {0x03, 0x43, 0x80};
    Frame f;
    // The frame is built with the panel's checksum kind and then labelled with the link's kind, so
    // the link's check fails unless the two kinds match.
    EXPECT_TRUE(buildFrame(address, 0x12, data, sizeof data, kind, f));
    f.checksumType = ours;
    return f;
}

TEST(WireDiagnosis, NamesTheChecksumKindThatFitsTheReplies)
{
    // For each panel kind that differs from the link's xor, three bad-checksum replies must reveal
    // which kind would have fitted.
    for (const CHECKSUM_TYPE panel : {CHECKSUM_CRC, CHECKSUM_OR, CHECKSUM_SUM}) {
        SCOPED_TRACE(checksumWord(panel));
        WireObservation seen;
        seen.attempts = 3;
        for (int i = 0; i < 3; ++i)
            seen.noteFrame(replyFrom(0x0001, panel, CHECKSUM_XOR), 0x0001);
        EXPECT_EQ(seen.badChecksumFrames, 3u);
        ASSERT_TRUE(seen.fittingChecksum.has_value());
        EXPECT_EQ(*seen.fittingChecksum, panel);
        // The diagnosis takes what the link was set to: checksum kind, address and whether the
        // line is TCP.
        EXPECT_EQ(wireDiagnosis(seen, {CHECKSUM_XOR, 0x0001, false}),
            std::string("Replies arrived with bad checksums (3 attempts): the panel may use ")
                + checksumWord(panel) + ", not xor.");
    }
}

TEST(WireDiagnosis, TableOfWhatWasSeen)
{
    WireObservation otherAddress;
    otherAddress.attempts = 1;
    // A well-formed frame from address 0x1001 while 0x0001 was expected.
    otherAddress.noteFrame(replyFrom(0x1001, CHECKSUM_XOR, CHECKSUM_XOR), 0x0001);
    WireObservation noise;
    noise.attempts = 3;
    // Bytes counted with no frame noted means the line carried something that never formed a
    // frame.
    noise.bytesReceived = 17;
    WireObservation silence;
    silence.attempts = 3;
    struct Case {
        const char* name;
        WireObservation seen;
        bool tcp;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"other address", otherAddress, false,
            "Replies came from panel address 1:1, not 0:1: set the panel address to 1:1."},
        {"noise", noise, false,
            "Bytes arrived but never a whole frame (3 attempts): the baud rate, parity or stop bits may "
            "differ "
            "from the panel's."},
        {"silence on a serial line", silence, false,
            "Nothing arrived from the panel (3 attempts): check the cable and that the panel is on; the "
            "panel may "
            "have another address than 0:1, another checksum kind than xor, or another baud rate."},
        {"silence on TCP", silence, true,
            "The panel's interface took the connection but nothing came back (3 attempts): the panel may "
            "have "
            "another address than 0:1 or another checksum kind than xor."},
        {"nothing tried", WireObservation {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wireDiagnosis(c.seen, {CHECKSUM_XOR, 0x0001, c.tcp}), c.sentence);
    }
}

} // namespace
