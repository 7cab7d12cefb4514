// Encoding then decoding gives back the message, for every combination of options that an
// image carries, under every kind of master.
#include "ImageTestSupport.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "project/Network.h"
#include "project/TextCodes.h"

#include <gtest/gtest.h>

#include <random>

using namespace qvr;
using namespace qvr::test;

namespace {

// Deterministic source of random values: a fixed seed gives the same sequence of messages on every
// run, so a failing image can be reproduced.
class Generator {
public:
    explicit Generator(uint32_t seed)
        : m_random(seed)
    {
    }

    // Both bounds are inclusive, as std::uniform_int_distribution takes them; pick(0, 1) yields 0
    // or 1.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool coin() { return pick(0, 1) == 1; }

    // A stored text the decoder gives back as it is: it does not begin with a data-log
    // command or a frame code, and ends with exactly one line end.
    std::string text()
    {
        // Builds 0 to 5 lines of random items; each line is closed by a 0xFF line end.
        std::string text;
        const int lines = pick(0, 5);
        for (int line = 0; line < lines; ++line) {
            // Only the last line must hold at least one item, so the text never ends in a run of
            // empty lines; earlier lines may be empty, which gives consecutive line ends.
            const int items = pick(line + 1 == lines ? 1 : 0, 8);
            for (int i = 0; i < items; ++i)
                text += item(text.empty());
            text += '\xFF';
        }
        // With zero lines the result is a single line end rather than an empty string, so every
        // text ends with exactly one 0xFF.
        return text.empty() ? std::string(1, '\xFF') : text;
    }

    std::vector<uint16_t> chain()
    {
        // Between 0 and 20 chained message numbers, each at most 65534.
        std::vector<uint16_t> numbers(static_cast<size_t>(pick(0, 20)));
        for (auto& n : numbers)
            n = static_cast<uint16_t>(pick(0, 65534));
        return numbers;
    }

private:
    std::string item(bool first)
    {
        // One of eight item kinds, equally likely: escape sequences, runs of 0x81 or 0x82 of one
        // of three fixed lengths, a dataset code, a control byte, a printable byte with its high
        // bit set, or a plain printable character.
        switch (pick(0, 7)) {
        case 0:
            return {'\x1B', static_cast<char>('0' + pick(0, 4))};
        case 1:
            return {'\x1B', 'C', static_cast<char>('1' + pick(0, 2))};
        case 2:
            return std::string(static_cast<size_t>(std::array {8, 5, 2}[pick(0, 2)]), '\x81');
        case 3:
            return std::string(static_cast<size_t>(std::array {9, 6, 2}[pick(0, 2)]), '\x82');
        case 4:
            return std::string(1, static_cast<char>(textcode::datasetCode(pick(1, 4), pick(1, 5))));
        case 5:
            // For the first item of the text a fixed control byte is used instead of a random one
            // in 1..0x1F.
            return std::string(1, static_cast<char>(first ? 0x07 : pick(1, 0x1F)));
        case 6:
            return std::string(1, static_cast<char>(printable() | 0x80));
        default:
            // The first item of the text is always 'A' in this case, never a random character.
            return std::string(1, static_cast<char>(first ? 'A' : printable()));
        }
    }

    int printable()
    {
        int c = pick(0x20, 0x7E);
        // '<' and '>' are swapped for 'x', so neither ever appears among the generated printable
        // bytes.
        return c == '<' || c == '>' ? 'x' : c;
    }

    std::mt19937 m_random;
};

// Random options, then what the master's rules and the image leave of them: an option the
// image cannot carry in that state is at the value decoding gives it.
CMessageAttributes carriedOptions(Generator& g, ENUM_UNITTYPE_MAIN master)
{
    // Print-on-one-line and CR/LF can only be set while send-to-printer is on; the scroll fields
    // are set only when scrolling is enabled, and the dataset-key flags only when it is off.
    CMessageAttributes a;
    a.SetClearDisplay(g.coin());
    a.SetCenter(g.coin());
    a.SetBlink(g.coin());
    a.SetSendToPrinter(g.coin());
    a.SetPrintOnOneLine(a.GetSendToPrinter() && g.coin());
    a.SetPrintCrLf(a.GetSendToPrinter() && g.coin());
    a.SetEnergizeAlarmRelay(g.coin());
    a.SetSuppressOnMaster(g.coin());
    a.SetLogMessage(g.coin());
    a.SetScrollingEnabled(g.coin());
    if (a.GetScrollingEnabled()) {
        a.SetScrollLeft(g.coin());
        a.SetRepeatScrolling(g.coin());
        a.SetScrollRate(static_cast<uint16_t>(g.pick(0, 100)));
        if (a.GetScrollLeft()) {
            a.SetScrollLine(static_cast<uint16_t>(g.pick(1, 4)));
        } else {
            a.SetTopLine(static_cast<uint16_t>(g.pick(1, 4)));
            // The bottom line is drawn from the top line up to 4, so it is never above the top
            // line.
            a.SetBottomLine(static_cast<uint16_t>(g.pick(a.GetTopLine(), 4)));
        }
    } else {
        for (int dataset = 1; dataset <= 4; ++dataset)
            a.SetDatasetKeyDisabled(dataset, g.coin());
    }
    a.SetDisplayOnSlaves(g.coin());
    // Master rules are applied before GetDisplayOnSlaves is read, so the slave options are drawn
    // only when this master keeps that flag.
    a.ApplyMasterRules(master);
    if (a.GetDisplayOnSlaves(master)) {
        a.SetTargetGroup(static_cast<uint32_t>(g.pick(0, 15)));
        a.SetTargetUnit(static_cast<uint32_t>(g.pick(0, 4095)));
        a.SetFrameRowsEnabled(g.coin());
        // Applied a second time because target and frame-row settings were added after the first
        // pass; the rows are chosen only if the master still allows frame rows.
        a.ApplyMasterRules(master);
        if (a.GetFrameRowsEnabled(master)) {
            a.SetUpperRow(static_cast<uint32_t>(g.pick(1, 8)));
            a.SetLowerRow(static_cast<uint32_t>(g.pick(1, 8)));
        }
    }
    return a;
}

// Message numbers fall in 0..65534.
CMessage randomMessage(Generator& g, ENUM_UNITTYPE_MAIN master)
{
    CMessage message;
    message.SetNumber(g.pick(0, 65534));
    // About one message in ten is a chained one: no text, clear-display off, and a random chain
    // list instead of options and a data-log command.
    if (g.pick(0, 9) == 0) {
        CMessageAttributes chained;
        chained.SetClearDisplay(false);
        chained.SetChained(true);
        chained.SetChainRepeat(g.coin());
        chained.ApplyMasterRules(master);
        message.SetAttributes(chained);
        message.SetText("");
        message.SetChainList(g.chain());
        return message;
    }
    message.SetAttributes(carriedOptions(g, master));
    message.SetText(g.text());
    message.SetDataLogCommand(static_cast<uint32_t>(g.pick(0, 9)));
    return message;
}

// One group numbered 1 with one unit per panel model, numbered from 1 in the order GetAllModels
// returns them.
CNetwork networkOfAllModels()
{
    CNetwork network;
    network.AddGroup(CGroup(1, "ALL MODELS", ""));
    uint16_t unit = 1;
    for (const PANELMODELKEY& model : CPanel().GetAllModels()) {
        CUnit u(1, unit++);
        u.SetType(model.mainType, model.subType);
        network.AddUnit(u);
    }
    return network;
}

class RoundTrip : public ::testing::TestWithParam<ENUM_UNITTYPE_MAIN> { };

TEST_P(RoundTrip, DecodingTheImageGivesBackAnEqualMessage)
{
    const ENUM_UNITTYPE_MAIN master = GetParam();
    const CNetwork network = networkOfAllModels();
    MessageImageBuilder builder(master, &network);
    // The seed differs per master, so each instance of the suite draws a different but repeatable
    // set of messages.
    Generator g(1234u + static_cast<uint32_t>(master));
    for (int i = 0; i < 4000; ++i) {
        CMessage original = randomMessage(g, master);
        // Half of the messages that go to slaves are aimed at group 1, unit 0..24, instead of the
        // random group and unit from carriedOptions.
        if (original.GetAttributes().GetDisplayOnSlaves(master) && g.coin()) {
            // Aim at a unit that exists, so every model's padding is exercised.
            original.GetAttributes().SetTargetGroup(1);
            original.GetAttributes().SetTargetUnit(static_cast<uint32_t>(g.pick(0, 24)));
        }
        const Bytes image = builder.build(original);
        ASSERT_LE(image.size(), image::kMaxImageLength);

        CMessage decoded;
        // The number is copied in before decoding, so the equality checks below do not depend on
        // the decoder setting it.
        decoded.SetNumber(original.GetNumber());
        ASSERT_TRUE(decodeMessageImage(image, decoded, master)) << hex(image);
        ASSERT_EQ(decoded, original) << "image " << hex(image);
        ASSERT_EQ(decoded.GetAttributes(), original.GetAttributes()) << "image " << hex(image);
        // Re-encoding the decoded message must give byte-for-byte the same image, compared as hex
        // so a mismatch prints readably.
        EXPECT_EQ(hex(builder.build(decoded)), hex(image));

        if (!original.GetAttributes().GetChained()) {
            // The same options as a header alone, as the project file keeps the defaults.
            const Bytes header = encodeAttributesHeader(original.GetAttributes(), master);
            // A length byte equal to the header size plus one is put in front of the header before
            // it is decoded.
            Bytes lengthAndHeader {static_cast<uint8_t>(header.size() + 1)};
            lengthAndHeader.insert(lengthAndHeader.end(), header.begin(), header.end());
            ASSERT_EQ(announcedHeaderLength(header), header.size());
            CMessageAttributes defaults;
            // The frame-row fields are seeded from the original, so the comparison covers what
            // decodeAttributesHeader takes from the header bytes on top of those values.
            defaults.SetFrameRowsEnabled(original.GetAttributes().GetFrameRowsEnabled(master));
            defaults.SetUpperRow(original.GetAttributes().GetUpperRow());
            defaults.SetLowerRow(original.GetAttributes().GetLowerRow());
            ASSERT_TRUE(decodeAttributesHeader(lengthAndHeader, defaults, master));
            ASSERT_EQ(defaults, original.GetAttributes()) << "header " << hex(header);
        }
    }
}

// Each listed master type gets its own instance, named "MainType" followed by the enum's integer
// value.
INSTANTIATE_TEST_SUITE_P(Masters, RoundTrip,
    ::testing::Values(
        UNITTYPE_QVRA, UNITTYPE_QVRB, UNITTYPE_QVRC, UNITTYPE_QVRD, UNITTYPE_QVRF, UNITTYPE_QVRD_AB),
    [](const auto& paramInfo) { return "MainType" + std::to_string(static_cast<int>(paramInfo.param)); });

} // namespace
