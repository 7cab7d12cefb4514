// The panel memory as the transfer, read-back and panel commands see it, driven over real TCP
// on 127.0.0.1 with linkcomm's frame codec.
#include "tests/sim/SimFixture.h"

using namespace qvr;
using namespace qvr::test;
namespace code = qvr::code;

namespace {

constexpr uint16_t kAddress = 0x1001;

// One entry (message 300, 1 June 8:00 to 30 June 17:30) with the block's 5-byte header.
const Bytes kTimeOfDay {
    0x01, 0x01, 0x01, 0x00, 0x07, 0x01, 0x2C, 0x06, 0x01, 0x08, 0x00, 0x06, 0x1E, 0x11, 0x1E};

// Takes the block by value and returns it with five zero bytes appended; the read-back at the end
// of the transfer test leaves them out.
Bytes withTrailer(Bytes b)
{
    b.insert(b.end(), 5, 0); // the transfer sends five bytes more than the block
    return b;
}

// Uses SimFixture's simulator and client unchanged.
class PanelMemory : public SimFixture { };

TEST_F(PanelMemory, TransferThenReadBackGivesBackWhatWasWritten)
{
    // As the read-back below shows, messageImage(5, 0x10) is the length byte 5 followed by 0x11 to
    // 0x14, and messageImage(3, 0x20) is 3, 0x21, 0x22: images of 5 and 3 bytes.
    const Bytes image7 = messageImage(5, 0x10);
    const Bytes image300 = messageImage(3, 0x20);
    // 70 bytes of system attributes, 6 bytes for each of the two messages, and their 5- and 3-byte
    // images: 90 in all, which bytesInUse must report at the end.
    const uint32_t total = 2 * 6 + 70 + 5 + 3;
    const Bytes record = systemAttributesRecord(total, 300, 2);

    // One connection per exchange, as the compatible pacing does it.
    const auto status = exchangeOnce(port, code::kStatusId);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code(), code::kStatusId);
    // The status ID reply carries 16 data bytes.
    EXPECT_EQ(status->dataLength(), 16u);
    // A data-less acknowledgement is byte for byte the request.
    const auto cleared = exchangeOnce(port, code::kClearMemory);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(
        Bytes(cleared->wire().begin(), cleared->wire().end()), client.frameBytes(code::kClearMemory, {}));
    // The records go in order: system attributes, message 7, message 300, then the lone 0xFF end
    // record. Each is acknowledged with kWriteRecord, and the reply data is printed if it is not.
    for (const Bytes& data : {record, messageRecord(7, image7), messageRecord(300, image300), Bytes {0xFF}}) {
        const auto reply = exchangeOnce(port, code::kWriteRecord, data);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code(), code::kWriteRecord) << testing::PrintToString(dataOf(*reply));
    }
    const auto tod = exchangeOnce(port, code::kWriteTimeOfDay, withTrailer(kTimeOfDay));
    ASSERT_TRUE(tod);
    EXPECT_EQ(tod->code(), code::kWriteTimeOfDay);
    // The warm boot only needs an answer; it is counted in memory.warmBoots.
    ASSERT_TRUE(exchangeOnce(port, code::kWarmBoot));

    // Read back on one kept-open connection, as the fast pacing does it.
    const auto attributes = client.exchange(code::kReadRecord, {0x00});
    ASSERT_TRUE(attributes);
    EXPECT_EQ(dataOf(*attributes), record);
    // Each message comes back as record type 0x01, its number high byte first and its image; after
    // the last comes 0xFF, and asking once more still gives 0xFF.
    const Bytes expected[]
        = {{0x01, 0x00, 0x07, 5, 0x11, 0x12, 0x13, 0x14}, {0x01, 0x01, 0x2C, 3, 0x21, 0x22}, {0xFF}, {0xFF}};
    for (const Bytes& want : expected) {
        const auto next = client.exchange(code::kReadRecord, {0x01});
        ASSERT_TRUE(next);
        EXPECT_EQ(dataOf(*next), want);
    }
    // The read returns the block as written, without the five trailer bytes.
    const auto readTod = client.exchange(code::kReadTimeOfDay, {0x01, 0x10});
    ASSERT_TRUE(readTod);
    EXPECT_EQ(dataOf(*readTod), kTimeOfDay);

    const sim::PanelMemory memory = simulator->memory();
    // The 0xFF record of the transfer was noted, and the two messages are kept by number.
    EXPECT_TRUE(memory.endRecordSeen);
    EXPECT_EQ(memory.warmBoots, 1u);
    EXPECT_EQ(memory.messages.size(), 2u);
    EXPECT_EQ(memory.messages.at(300), image300);
    EXPECT_EQ(memory.systemAttributesBlock()[0], 1);
    EXPECT_EQ(memory.systemAttributesBlock()[63], 64);
    EXPECT_EQ(memory.bytesInUse(), total);
}

TEST_F(PanelMemory, ReadBackOfAnEmptyPanelEndsAtOnce)
{
    const auto attributes = client.exchange(code::kReadRecord, {0x00});
    ASSERT_TRUE(attributes);
    const Bytes data = dataOf(*attributes);
    // Even an empty panel returns a 75-byte attributes record; its 70 is the same base size that
    // the free-memory count leaves out.
    ASSERT_EQ(data.size(), 75u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 7), (Bytes {0, 0, 0, 0, 70, 0, 0}));
    const auto first = client.exchange(code::kReadRecord, {0x01});
    ASSERT_TRUE(first);
    // With no messages, the first read-next is already the 0xFF end.
    EXPECT_EQ(dataOf(*first), Bytes {0xFF});
    const auto tod = client.exchange(code::kReadTimeOfDay, {0x01, 0x10});
    ASSERT_TRUE(tod);
    // An empty time-of-day read gives five zero bytes.
    EXPECT_EQ(dataOf(*tod), Bytes(5, 0));
}

TEST_F(PanelMemory, StatusIdCountsFollowTheMemory)
{
    // Each store is the number high byte first, then the image with its length byte: message 5
    // with a 4-byte image, message 0x200 with 2 bytes, then message 5 again with 3 bytes.
    ASSERT_TRUE(client.exchange(code::kStoreMessage, {0x00, 0x05, 4, 1, 2, 3}));
    ASSERT_TRUE(client.exchange(code::kStoreMessage, {0x02, 0x00, 2, 9}));
    ASSERT_TRUE(client.exchange(code::kStoreMessage, {0x00, 0x05, 3, 7, 7})); // replaces message 5
    const auto status = client.exchange(code::kStatusId);
    ASSERT_TRUE(status);
    const Bytes s = dataOf(*status);
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(s[0], 3); // device type
    EXPECT_EQ(s[2], 128); // KiB of memory
    // The largest number is 0x200, that is 512.
    EXPECT_EQ(s[3] << 8 | s[4], 0x200); // largest message number
    EXPECT_EQ(s[5] << 8 | s[6], 2); // messages
    // Free memory is a 32-bit value, high byte first, in bytes 7 to 10.
    const uint32_t free = static_cast<uint32_t>(s[7]) << 24 | s[8] << 16 | s[9] << 8 | s[10];
    // The replaced 4-byte image no longer counts: 131072 - (70 + 6 + 3 + 6 + 2) = 130985.
    EXPECT_EQ(free, 128u * 1024 - (70 + 6 + 3 + 6 + 2));
    EXPECT_EQ(s[11] << 8 | s[12], 1); // deleted (replaced) messages

    ASSERT_TRUE(client.exchange(code::kClearMemory));
    const auto after = client.exchange(code::kStatusId);
    ASSERT_TRUE(after);
    const Bytes c = dataOf(*after);
    // After the clear, the counts are zero and free memory is 0x0001FFBA = 131002, the 128 KiB
    // less the 70 base bytes.
    EXPECT_EQ(Bytes(c.begin() + 3, c.begin() + 13), (Bytes {0, 0, 0, 0, 0, 0x01, 0xFF, 0xBA, 0, 0}));
}

TEST_F(PanelMemory, FullMemoryRefusesTheNextMessage)
{
    sim::PanelSimConfig config;
    config.identity.eepromKiB = 1; // 1024 bytes: room for 70 + 4 x (6 + 200)
    start(config);
    for (uint16_t n = 1; n <= 4; ++n) {
        const auto reply = client.exchange(code::kWriteRecord, messageRecord(n, messageImage(200)));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code(), code::kWriteRecord);
    }
    // The fifth message would need 206 more bytes: 894 + 206 = 1100, beyond 1024.
    const auto full = client.exchange(code::kWriteRecord, messageRecord(5, messageImage(200)));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->code(), 0);
    // Error 6 is the same one given for a total size beyond the memory.
    EXPECT_EQ(dataOf(*full), refusal(code::kWriteRecord, 6));
    // The refused message is not kept.
    EXPECT_EQ(simulator->memory().messages.size(), 4u);
}

struct RefusalCase {
    const char* name;
    uint8_t code;
    Bytes data;
    uint8_t error;
};

class PanelRefusals : public SimFixture, public testing::WithParamInterface<RefusalCase> { };

TEST_P(PanelRefusals, RefuseWithThePanelError)
{
    const RefusalCase& c = GetParam();
    const auto reply = client.exchange(c.code, c.data);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code(), 0);
    // Every refusal has code 0 and refusal(code, error) as data, and no case leaves a message
    // stored.
    EXPECT_EQ(dataOf(*reply), refusal(c.code, c.error));
    EXPECT_TRUE(simulator->memory().messages.empty());
}

// Among the cases: a length byte of 5 with only 2 image bytes behind it, a 175-byte time-of-day
// block holding a 5-byte header and 17 entries of 10 bytes, an upload packet with sequence 2 and
// none before it, and an upload whose count of 3 has one byte behind it.
INSTANTIATE_TEST_SUITE_P(Sim, PanelRefusals,
    testing::Values(RefusalCase {"UnknownRecordType", code::kWriteRecord, {0x07}, 9},
        RefusalCase {"ImageShorterThanItsLengthByte", code::kWriteRecord, {1, 0, 1, 5, 1, 2}, 8},
        RefusalCase {"ImageLengthByteZero", code::kStoreMessage, {0, 1, 0}, 8},
        RefusalCase {"MessageNumber65535", code::kWriteRecord, {1, 0xFF, 0xFF, 1}, 7},
        RefusalCase {"ShortSystemAttributesRecord", code::kWriteRecord, Bytes(10, 0), 8},
        RefusalCase {
            "TotalSizeBeyondTheMemory", code::kWriteRecord, systemAttributesRecord(0x100000, 0, 0), 6},
        RefusalCase {"DisplayOfAMissingMessage", code::kDisplayMessage, {0x01, 0x00, 0x09}, 7},
        RefusalCase {"ClockOnTheThirtiethOfFebruary", code::kSetClock, {1, 10, 0, 0, 2, 30, 24}, 15},
        RefusalCase {"TwelveHourClockWithHour13", code::kSetClock, {0, 13, 0, 0, 1, 1, 24}, 15},
        RefusalCase {"ShortClock", code::kSetClock, {1, 10, 0}, 8},
        RefusalCase {"ShortDatasets", code::kWriteDatasets, {1, 0, 0, 1}, 8},
        RefusalCase {"SeventeenTimeOfDayEntries", code::kWriteTimeOfDay, Bytes(5 + 170, 0x11), 8},
        RefusalCase {"TimeOfDayShorterThanItsCount", code::kWriteTimeOfDay, {1, 2, 0, 0, 0, 1, 2}, 8},
        RefusalCase {"ReadOfAnUnknownRecord", code::kReadRecord, {0x02}, 9},
        RefusalCase {"CodeThePanelDoesNotServe", 0x3C, {}, 15},
        RefusalCase {"UploadPacketWithoutAFirst", code::kUploadDriver, {2, 0, 1, 0xAA}, 15},
        RefusalCase {"UploadCountNotMatchingItsBytes", code::kUploadDriver, {1, 1, 3, 0xAA}, 8}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PanelMemory, StoredMessageCanBeDisplayed)
{
    // Message 0x2A, that is 42, with a 3-byte image counting its length byte.
    const auto stored = client.exchange(code::kStoreMessage, {0x00, 0x2A, 3, 0x41, 0x42});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->code(), code::kStoreMessage);
    // Destination byte 3, then number 42 high byte first.
    const auto shown = client.exchange(code::kDisplayMessage, {0x03, 0x00, 0x2A});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->code(), code::kDisplayMessage);
    const sim::PanelMemory memory = simulator->memory();
    EXPECT_EQ(memory.displayedMessage, 42);
    EXPECT_EQ(memory.displayDestinations, 3);
    // The image is kept with its length byte.
    EXPECT_EQ(memory.messages.at(42), (Bytes {3, 0x41, 0x42}));
}

struct ClockCase {
    const char* name;
    Bytes set; // the 7 bytes of 0x0D, seconds 0 so that no minute passes during the test
    int hour; // as the panel holds it, 0-23
};

class PanelClockRequests : public SimFixture, public testing::WithParamInterface<ClockCase> { };

TEST_P(PanelClockRequests, SetThenReadKeepsTheFormat)
{
    const ClockCase& c = GetParam();
    const auto set = client.exchange(code::kSetClock, c.set);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->code(), code::kSetClock);
    const auto read = client.exchange(code::kReadClock);
    ASSERT_TRUE(read);
    const Bytes got = dataOf(*read);
    ASSERT_EQ(got.size(), 7u);
    // Format, hour and minute come back as set, in the requested format; only the seconds may
    // move.
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), Bytes(c.set.begin(), c.set.begin() + 3));
    EXPECT_LE(got[3], 2); // a second or two may pass
    EXPECT_EQ(Bytes(got.begin() + 4, got.end()), Bytes(c.set.begin() + 4, c.set.end()));
    const sim::PanelClock clock = simulator->memory().clock;
    // The panel holds the hour as 0-23 and the year as 2000 plus the last byte.
    EXPECT_EQ(clock.hour, c.hour);
    EXPECT_EQ(clock.year, 2000 + c.set[6]);
}

// The first byte selects 24-hour (1) or 12-hour (0) form. In 12-hour form the cases show the 0x80
// bit marking the afternoon: 0x8B becomes 23, 0x8C stays 12 for noon, and 0x00 is the midnight
// hour. Day 29 of month 2 in year 24 is accepted.
INSTANTIATE_TEST_SUITE_P(Sim, PanelClockRequests,
    testing::Values(ClockCase {"TwentyFourHour", {1, 23, 59, 0, 12, 31, 24}, 23},
        ClockCase {"HalfPastMidnightIn12Hour", {0, 0x00, 30, 0, 6, 15, 25}, 0},
        ClockCase {"NoonIn12Hour", {0, 0x8C, 5, 0, 2, 29, 24}, 12},
        ClockCase {"ElevenPmIn12Hour", {0, 0x8B, 59, 0, 1, 1, 30}, 23}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PanelMemory, DatasetsForTheMasterAreKeptAndReadBack)
{
    // Destination 0x01, a zero byte, then four big-endian values 1, 0x1234, 0xFFFF and 0x8000.
    const auto written
        = client.exchange(code::kWriteDatasets, {0x01, 0x00, 0x00, 0x01, 0x12, 0x34, 0xFF, 0xFF, 0x80, 0x00});
    ASSERT_TRUE(written);
    EXPECT_EQ(written->code(), code::kWriteDatasets);
    // To the slaves only: the master's own values stay.
    ASSERT_TRUE(client.exchange(code::kWriteDatasets, {0x02, 0x00, 0, 9, 0, 9, 0, 9, 0, 9}));
    const auto read = client.exchange(code::kReadDatasets);
    ASSERT_TRUE(read);
    // The read gives a zero byte and the master's four values, 9 bytes in all, untouched by the
    // write to the slaves.
    EXPECT_EQ(dataOf(*read), (Bytes {0x00, 0x00, 0x01, 0x12, 0x34, 0xFF, 0xFF, 0x80, 0x00}));
    const sim::PanelMemory memory = simulator->memory();
    EXPECT_EQ(memory.datasets, (std::array<uint16_t, 4> {1, 0x1234, 0xFFFF, 0x8000}));
    // The destination recorded is that of the last write, 2.
    EXPECT_EQ(memory.datasetDestinations, 2);
}

TEST_F(PanelMemory, SlaveMessageIsTakenWithoutReplyWhateverItsAddress)
{
    // The program sends slave messages with the slaves' line settings: XOR, their own address.
    client.setChecksum(CHECKSUM_XOR);
    client.setAddress(0x3011);
    // The panel keeps the message although 0x3011 is not its address and the checksum is XOR.
    ASSERT_TRUE(client.send(code::kSendToSlave, {1, 2, 3, 4, 3, 0x41, 0x42}));
    ASSERT_TRUE(eventually([&] { return !simulator->memory().slaveMessages.empty(); }));
    // No reply comes for a slave message.
    EXPECT_TRUE(client.readFor(std::chrono::milliseconds(50)).empty());
    const sim::SlaveMessage m = simulator->memory().slaveMessages.front();
    EXPECT_EQ(m.address, 0x3011);
    EXPECT_EQ(m.code, code::kSendToSlave);
    EXPECT_EQ(m.data, (Bytes {1, 2, 3, 4, 3, 0x41, 0x42}));
}

TEST_F(PanelMemory, RequestsForAnotherAddressAreIgnored)
{
    // 0x0001 is not an address this panel answers, so the request is counted and logged but never
    // answered.
    client.setAddress(0x0001);
    ASSERT_TRUE(client.send(code::kStatusId));
    ASSERT_TRUE(eventually([&] { return simulator->requestsReceived() == 1; }));
    EXPECT_TRUE(client.readFor(std::chrono::milliseconds(50)).empty());
    EXPECT_EQ(simulator->events().back().event, "not-addressed");
}

TEST_F(PanelMemory, DriverUploadsAreCollectedPacketByPacket)
{
    // A retried packet (same sequence, same bytes) is acknowledged but not appended twice.
    const Bytes packets[] = {{1, 0x01, 3, 0xA0, 0xA1, 0xA2}, {2, 0x00, 2, 0xA3, 0xA4},
        {2, 0x00, 2, 0xA3, 0xA4}, {3, 0x02, 1, 0xA5}};
    // The repeated packet 2 is acknowledged like the others.
    for (const Bytes& p : packets) {
        const auto reply = client.exchange(code::kUploadDriver, p);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code(), code::kUploadDriver);
    }
    // A single PLC driver packet with sequence 1 whose third byte, 7, is the PLC number, followed
    // by a count of 2 and the two image bytes.
    ASSERT_TRUE(client.exchange(code::kUploadPlcDriver, {1, 0x03, 7, 2, 0xB0, 0xB1}));
    const auto uploads = simulator->memory().uploads;
    ASSERT_EQ(uploads.size(), 2u);
    // The image holds packets 1, 2 and 3 once each: six bytes from three packets.
    EXPECT_EQ(uploads[0].image, (Bytes {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    EXPECT_EQ(uploads[0].packets, 3u);
    EXPECT_TRUE(uploads[0].complete);
    EXPECT_EQ(uploads[1].code, code::kUploadPlcDriver);
    EXPECT_EQ(uploads[1].plcNumber, 7);
    EXPECT_EQ(uploads[1].image, (Bytes {0xB0, 0xB1}));
    EXPECT_TRUE(uploads[1].complete);
}

TEST_F(PanelMemory, FramesArriveWholeTogetherOrInPieces)
{
    Bytes two = client.frameBytes(code::kReadDatasets, {});
    const Bytes second = client.frameBytes(code::kStatusId, {});
    two.insert(two.end(), second.begin(), second.end());
    // Two frames in one write must be split and answered in order.
    ASSERT_TRUE(client.sendRaw(two));
    const auto first = client.receive();
    const auto next = client.receive();
    ASSERT_TRUE(first && next);
    EXPECT_EQ(first->code(), code::kReadDatasets);
    EXPECT_EQ(next->code(), code::kStatusId);

    // One byte per write, 1 ms apart: the panel must gather the pieces into one frame.
    for (const uint8_t b : client.frameBytes(code::kReadClock, {})) {
        ASSERT_TRUE(client.sendRaw({b}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto clock = client.receive();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->code(), code::kReadClock);
}

class ChecksumKinds : public testing::TestWithParam<CHECKSUM_TYPE> { };

TEST_P(ChecksumKinds, PanelAnswersInItsKindAndIgnoresOthers)
{
    sim::PanelSimConfig config;
    config.checksum = GetParam();
    config.address = 0x2005;
    sim::PanelSimulator simulator(config);
    const auto port = simulator.serveTcp(0);
    ASSERT_TRUE(port);
    // The panel is given its checksum kind and address 0x2005; an exchange in the same kind is
    // answered with a valid checksum, from that address and with 9 data bytes.
    const auto reply = exchangeOnce(*port, code::kReadDatasets, {}, GetParam(), 0x2005);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(frameChecksumOk(*reply));
    EXPECT_EQ(reply->address(), 0x2005);
    EXPECT_EQ(reply->dataLength(), 9u);

    if (GetParam() == CHECKSUM_NONE)
        return; // without a checksum every frame passes
    // CRC is tested against SUM, and every other kind against CRC.
    const CHECKSUM_TYPE other = GetParam() == CHECKSUM_CRC ? CHECKSUM_SUM : CHECKSUM_CRC;
    SimTestClient wrong(other, 0x2005);
    ASSERT_TRUE(wrong.connectTcp(*port));
    ASSERT_TRUE(wrong.send(code::kReadDatasets, {0x55}));
    // The mismatched frame is counted as received but gets no reply.
    ASSERT_TRUE(eventually([&] { return simulator.requestsReceived() == 2; }));
    EXPECT_TRUE(wrong.readFor(std::chrono::milliseconds(50)).empty());
}

INSTANTIATE_TEST_SUITE_P(Sim, ChecksumKinds,
    testing::Values(CHECKSUM_NONE, CHECKSUM_CRC, CHECKSUM_XOR, CHECKSUM_OR, CHECKSUM_SUM));

} // namespace
