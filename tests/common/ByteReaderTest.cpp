/*
 * Round-trips values written by ByteWriter through ByteReader, checking big- and little-endian
 * order and zero-terminated text, and checks that a read past the end or short of a value yields
 * nullopt and sets failed().
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <gtest/gtest.h>

using qvr::ByteReader;
using qvr::ByteWriter;

TEST(ByteReader, ReadsBigAndLittleEndianAndNeverPastTheEnd)
{
    std::vector<uint8_t> buf;
    ByteWriter w(buf);
    w.u8(7);
    w.u16be(0x1234);
    w.u16le(0x1234);
    w.u32be(0xA1B2C3D4);
    w.text("AB");
    w.u8(0);

    ByteReader r(buf);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_EQ(r.u16be(), 0x1234);
    EXPECT_EQ(r.u16le(), 0x1234);
    EXPECT_EQ(r.u32be(), 0xA1B2C3D4u);
    EXPECT_EQ(r.bytesUntilZero(), "AB");
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.u8(), std::nullopt);
    EXPECT_TRUE(r.failed());
}

TEST(ByteReader, ShortReadsFailWithoutConsuming)
{
    const std::vector<uint8_t> buf {1, 2, 3};
    ByteReader r(buf);
    EXPECT_EQ(r.u32be(), std::nullopt);
    // A failed read leaves the position at 0, so the later bytes(3) still gets all three bytes.
    EXPECT_EQ(r.position(), 0u);
    EXPECT_EQ(r.bytes(4), std::nullopt);
    EXPECT_EQ(r.bytesUntilZero(), std::nullopt);
    EXPECT_EQ(r.bytes(3)->size(), 3u);
}
