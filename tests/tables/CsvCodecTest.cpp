#include "interchange/CsvCodec.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvr;

using qvr::test::readAll;

TEST(CsvCodec, QuotesOnlyFieldsThatNeedIt)
{
    struct Case {
        std::string field;
        std::string written;
    };
    const std::vector<Case> cases {
        {"PLAIN TEXT", "PLAIN TEXT"},
        {"12,15,", "\"12,15,\""},
        {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
        {"TWO\nLINES", "\"TWO\nLINES\""},
        {"CR\rONLY", "\"CR\rONLY\""},
        {"semi;colon", "semi;colon"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        csv::appendField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
        EXPECT_EQ(readAll(out + "\r\n"), (std::vector<std::vector<std::string>> {{c.field}})) << c.field;
    }
    std::string record;
    csv::appendRecord(record, std::vector<std::string> {"1", "A,B", ""});
    EXPECT_EQ(record, "1,\"A,B\",\r\n");
}

TEST(CsvCodec, ReadsEveryLineEndAndCountsLines)
{
    const std::string text = "a,b\r\nc,d\ne,\"multi\nline\"\rf,g";
    csv::RecordReader reader(text, ',');
    std::vector<std::string> fields;
    const std::vector<std::pair<size_t, std::vector<std::string>>> expected {
        {1, {"a", "b"}}, {2, {"c", "d"}}, {3, {"e", "multi\nline"}}, {5, {"f", "g"}}};
    for (const auto& [line, cells] : expected) {
        ASSERT_TRUE(reader.next(fields));
        EXPECT_EQ(reader.recordLine(), line);
        EXPECT_EQ(fields, cells);
    }
    EXPECT_FALSE(reader.next(fields));
}

TEST(CsvCodec, ToleratesWhatSpreadsheetsAndOldFilesWrite)
{
    // A quote inside an unquoted field is a character; text after a closing quote is kept; an
    // empty line is one empty field; a trailing delimiter gives a last empty field.
    EXPECT_EQ(readAll("5\" DISPLAY,\"A\"B\n\n1,2,\n"),
        (std::vector<std::vector<std::string>> {{"5\" DISPLAY", "AB"}, {""}, {"1", "2", ""}}));

    csv::RecordReader reader("1,\"never closed\n2,3", ',');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_TRUE(reader.recordUnterminated());
    EXPECT_EQ(fields, (std::vector<std::string> {"1", "never closed\n2,3"}));
    EXPECT_FALSE(reader.next(fields));
}

TEST(CsvCodec, DecodesUtf8WithOrWithoutMarkElseWindows1252)
{
    csv::TextEncoding encoding {};
    EXPECT_EQ(csv::decodeText("\xEF\xBB\xBFPR\xC3\x89SSE", &encoding), "PR\xC3\x89SSE");
    EXPECT_EQ(encoding, csv::TextEncoding::Utf8);
    // 0xC9 alone is not UTF-8: the file is Windows-1252, where 0x80 is the euro sign.
    EXPECT_EQ(csv::decodeText("PR\xC9SSE \x80", &encoding), "PR\xC3\x89SSE \xE2\x82\xAC");
    EXPECT_EQ(encoding, csv::TextEncoding::Windows1252);
    // Overlong forms and surrogates are not UTF-8 either.
    EXPECT_FALSE(csv::isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(csv::isValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(csv::isValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(CsvCodec, SniffsTheDelimiterOfTheFirstRecord)
{
    EXPECT_EQ(csv::sniffDelimiter("A,B,C\n1;2;3;4;5\n"), ',');
    EXPECT_EQ(csv::sniffDelimiter("A;B;C\n"), ';');
    EXPECT_EQ(csv::sniffDelimiter("A\tB\tC\r\n"), '\t');
    // Delimiters inside quotes do not count.
    EXPECT_EQ(csv::sniffDelimiter("\"A,B,C,D\";E;F\n"), ';');
    EXPECT_EQ(csv::sniffDelimiter("ONE COLUMN\n"), ',');
}
