/*
 * Sends a rendered field through PNG encoding and file writing and reads it back. Failed writes
 * and decodes must report an error and leave no file and no partial image. renderSheet must stack
 * consecutive ticks into one picture, with grey gaps between the frames.
 */
#include "PreviewTestSupport.h"

#include "message/PngImage.h"
#include "message/PreviewSheet.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qvr;
using namespace qvr::test;

namespace {

TEST(PngImage, WritesAndReadsBackThePixels)
{
    const PixelBuffer field = fieldAfter(textMessage(colourCode(3) + "QVR" + kLineEnd));
    const auto dir = scratchDir("preview_png");
    const auto path = dir / "field.png";
    std::string error;
    ASSERT_TRUE(writePngFile(path, field, error)) << error;
    // No field.png.tmp may remain beside the target once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir / "field.png.tmp"));
    PixelBuffer back;
    ASSERT_TRUE(readPngFile(path, back, error)) << error;
    EXPECT_EQ(back, field);
}

TEST(PngImage, FailuresAreReportedAndLeaveNothingBehind)
{
    const auto dir = scratchDir("preview_png_fail");
    std::string error;
    // The folder "missing" does not exist, so the write fails, and nothing at all may appear in
    // dir.
    EXPECT_FALSE(writePngFile(dir / "missing" / "x.png", PixelBuffer(4, 4), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    error.clear();
    EXPECT_FALSE(writePngFile(dir / "empty.png", PixelBuffer(), error));
    EXPECT_FALSE(error.empty());

    PixelBuffer image;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(PixelBuffer(8, 8), bytes, error));
    // Halving the encoded bytes leaves a truncated PNG, which must be rejected.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(decodePng(bytes, image, error));
    EXPECT_FALSE(decodePng({1, 2, 3}, image, error));
    // After the failed decodes the output image is still empty.
    EXPECT_EQ(image.width(), 0);
}

TEST(PreviewSheet, StacksConsecutiveTicksWithGreyGaps)
{
    PreviewMessage m = textMessage("ABC" + kLineEnd);
    m.scrolling = true;
    DisplaySimulation simulation(m, {}, {});
    // Three frames, with steps only between them, so the simulation ends at tick 2. The sheet is
    // 480 wide and 3 × 128 plus two gaps high.
    const PixelBuffer sheet = renderSheet(simulation, kNoon, 3, false);
    ASSERT_EQ(sheet.width(), 480);
    ASSERT_EQ(sheet.height(), 3 * 128 + 2 * kSheetGap);
    EXPECT_EQ(simulation.ticks(), 2);
    for (int i = 0; i < 3; ++i) {
        PixelBuffer frame(480, 128);
        // A negative offset copies frame i, which starts at row i × (128 + kSheetGap), into a
        // buffer the size of the field.
        frame.blit(sheet, 0, -i * (128 + kSheetGap));
        EXPECT_EQ(frame, fieldAfter(m, i)) << "frame " << i;
    }
    EXPECT_EQ(sheet.pixel(0, 128), kSheetGapColour);
    EXPECT_EQ(sheet.pixel(479, 128 + kSheetGap - 1), kSheetGapColour);
}

TEST(PreviewSheet, WholeDisplayFramesHaveTheDisplaySize)
{
    DisplaySimulation simulation(textMessage("A" + kLineEnd), {}, PreviewDisplay {2, 10, true, false});
    const PixelBuffer sheet = renderSheet(simulation, kNoon, 1, true);
    // whole = true renders the full 2 by 10 display: 10 × 24 = 240 by 2 × 32 = 64.
    EXPECT_EQ(sheet.width(), 240);
    EXPECT_EQ(sheet.height(), 64);
}

} // namespace
