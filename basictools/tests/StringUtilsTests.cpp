/*
 * Pins down the edge cases of replacing, splitting, quoting, comparing and converting text, and of
 * reading and ordering version numbers. Many tests walk a table and print the row's input on
 * failure, so a new case is usually just a new row. Where a log message matters, the CLog
 * singleton is renewed and given console output before stdout is captured around the call. It is
 * destroyed again afterwards, so later tests do not inherit its settings.
 */
#include "log/CLog.h"
#include "text/StringUtils.h"
#include "files/VersionNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

using Pieces = std::vector<std::string>;

TEST(StringUtilsTest, ReplaceResumesAfterEachReplacement)
{
    struct Case { std::string text, pattern, replacement, expected; bool replaced; };
    // Inserted text is not searched again: each "a" of "aaa" becomes "aa", giving six letters,
    // where a rescan would never end. An empty pattern matches nothing and leaves the text alone.
    const std::vector<Case> cases = {
        {"aaa", "a", "aa", "aaaaaa", true},
        {"a/././b", "/./", "/", "a/./b", true}, // overlapping occurrences: one is left
        {"abc", "", "x", "abc", false},
        {"abc", "z", "x", "abc", false},
        {"\"q\"", "\"", "\"\"", "\"\"q\"\"", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so the check fails if ReplaceAll leaves it
        // unwritten.
        bool replaced = !c.replaced;
        EXPECT_EQ(StringUtils::ReplaceAll(c.text, c.pattern, c.replacement, replaced), c.expected) << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
        std::string inPlace = c.text;
        EXPECT_EQ(StringUtils::ReplaceAllInPlace(inPlace, c.pattern, c.replacement), c.replaced);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(StringUtilsTest, SplitBySetOrWholeSeparator)
{
    struct Case { std::string input, separators; bool whole; size_t max; Pieces expected; };
    // With whole false, separators is a set of characters and empty pieces are dropped. With whole
    // true it is one string and empty pieces are kept, except before a leading separator: ",a,,b,"
    // gives "a", "", "b", "". The limit cuts the list short and drops the rest, so "a;b;c" with 2
    // gives "a" and "b", not "b;c".
    const std::vector<Case> cases = {
        {",a,,b,", ",", false, StringUtils::kUnlimited, {"a", "b"}},
        {",a,,b,", ",", true, StringUtils::kUnlimited, {"a", "", "b", ""}},
        {"a;b;c", ";", false, 2, {"a", "b"}},
        {"a,b,c", ",", true, 2, {"a", "b"}},
        {"a,b", ",", false, 0, {}},
        {"a \t b", "\t ", false, StringUtils::kUnlimited, {"a", "b"}},
        {"", ",", false, StringUtils::kUnlimited, {}},
        {"", ",", true, StringUtils::kUnlimited, {""}},
        {"a,b", "", false, StringUtils::kUnlimited, {"a,b"}},
        {"a,b", "", true, StringUtils::kUnlimited, {"a,b"}},
        {"a\n\nb", "\n", true, StringUtils::kUnlimited, {"a", "", "b"}},
        {"1::2", "::", true, StringUtils::kUnlimited, {"1", "2"}},
    };
    for (const auto& c : cases) {
        // The piece already present shows that Split appends to the vector instead of clearing it.
        Pieces pieces = {"kept"};
        StringUtils::Split(c.input, pieces, c.separators, c.whole, c.max);
        Pieces expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(pieces, expected) << '"' << c.input << "\" by \"" << c.separators << '"';

        std::vector<std::string_view> views;
        StringUtils::SplitToViews(c.input, views, c.separators, c.whole, c.max);
        EXPECT_EQ(Pieces(views.begin(), views.end()), c.expected);
    }
}

TEST(StringUtilsTest, SplitKeepingEmptyPiecesCutsAtEverySeparatorButTheLast)
{
    // A separator ends a piece, and nothing is added after a final one: ";" gives one empty piece,
    // not two, and "Keys;" gives just "Keys". A leading separator does yield an empty piece here,
    // unlike in Split.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}}, {"Keys", {"Keys"}}, {"Keys;Pad", {"Keys", "Pad"}}, {"Keys;;Pad", {"Keys", "", "Pad"}},
        {"Keys;", {"Keys"}}, {";Keys", {"", "Keys"}}, {";", {""}}};
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(pieces, StringUtils::SplitKeepingEmptyPieces(text, ';')) << text;
}

TEST(StringUtilsTest, AmpersandQuotedEscapesTheQuoteAndItself)
{
    struct Case { const char* text; const char* quoted; };
    // The ampersand is the escape character, so it has to be doubled itself: "&&" becomes four
    // ampersands between the quotes. Empty text still gets its pair of quotes.
    const Case cases[] = {{"", "\"\""},
                          {"/a b/c.json", "\"/a b/c.json\""},
                          {"say \"hi\" & go", "\"say &\"hi&\" && go\""},
                          {"&&", "\"&&&&\""}};
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::AmpersandQuoted(c.text), c.quoted) << c.text;
}

TEST(StringUtilsTest, TrimAndIsFloat)
{
    EXPECT_EQ(StringUtils::Trim(" \t x y \r\n", StringUtils::kWhitespace), "x y");
    EXPECT_EQ(StringUtils::Trim(" \n ", StringUtils::kWhitespace), "");
    EXPECT_EQ(StringUtils::Trim("", StringUtils::kWhitespace), "");
    // With no characters to trim, even outer spaces stay.
    EXPECT_EQ(StringUtils::Trim(" a ", ""), " a ");

    struct Case { std::string text; bool isFloat; };
    // The whole text must be the number: a space on either side or a trailing letter makes it
    // false.
    for (const auto& c : std::vector<Case>{{"1.5", true}, {"-2", true}, {"1e3", true}, {" 1", false},
                                           {"1 ", false}, {"", false}, {"1.5x", false}, {"x", false}})
        EXPECT_EQ(StringUtils::IsFloat(c.text), c.isFloat) << '"' << c.text << '"';
}

TEST(StringUtilsTest, CompareAsNumbersIsANaturalCaseInsensitiveOrder)
{
    struct Case { std::string a, b; bool less; };
    // Digits are compared as numbers from the first difference on, so "x9" comes before "x10"
    // although '9' is above '1'. "Abc" and "abc" are false in both directions, which is how a
    // less-than order says they are equal.
    const std::vector<Case> cases = {
        {"x9", "x10", true},
        {"x19", "x100", false}, // compares 9 with 00: the shared 1 is not part of the numbers
        {"item2", "item10", true},
        {"item10", "item2", false},
        {"Abc", "abc", false},
        {"abc", "Abc", false},
        {"abc", "ABD", true},
        {"", "a", true},
        {"a", "", false},
        {"ab", "abc", true},
        {"x01", "x1", true}, // equal numbers: the differing digit decides
        {"\x80", "a", true},  // bytes from 0x80 sort before ASCII
        {"a1b", "a1c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::CompareAsNumbers(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(StringUtilsTest, CompareAsNumbersReportsNumbersTooLongForSixtyFourBits)
{
    CSingleton<CLog>::DestroyInstance();
    auto* log = CSingleton<CLog>::GetInstance();
    log->SetConsoleOutput(true);
    log->SetCategoryLevel("common", CLog::kDebug);
    // Above the signed 64-bit maximum of 9223372036854775807, so the conversion overflows. The
    // value must still sort after 5, whichever side it is on.
    const std::string huge = "x99999999999999999999";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(StringUtils::CompareAsNumbers("x5", huge));
    EXPECT_FALSE(StringUtils::CompareAsNumbers(huge, "x5"));
    const std::string out = testing::internal::GetCapturedStdout();
    CSingleton<CLog>::DestroyInstance();
    EXPECT_NE(out.find("Conversion from string to Long Long Int reached out of range."), std::string::npos) << out;
}

TEST(StringUtilsTest, ReplaceNumericVariablesPrintsValuesLikeAStream)
{
    const std::map<std::string, double> values = {{"PW", 100.0}, {"PH", 0.5}, {"BIG", 1e6}, {"", 3.0}, {"X", 7.0}};
    // Values print with a stream's default six significant digits, so 100.0 becomes "100" and 1e6
    // becomes "1e+06". X has a value but is listed as skipped, and the empty name in the table
    // must not match anywhere.
    EXPECT_EQ(StringUtils::ReplaceNumericVariables("PW*PH+BIG-X", values, {"X"}), "100*0.5+1e+06-X");
}

TEST(StringUtilsTest, SubstituteConstantValuesReplacesWholeNamesOnlyAndKeepsSkippedOnes)
{
    const std::unordered_map<std::string, double> constants = {
        {"PW", 640.0}, {"KNOB", 3.0}, {"KNOB_S", 36.0}, {"BIG", 1e6}, {"HALF", 0.5}, {"FILL", -1.0}};
    const std::vector<std::string> skipped = {"PW", "FILL"};
    struct Case {
        const char* text;
        const char* expected;
    };
    // A name counts only when no letter or underscore adjoins it: "KNOB_S" gives 36, not 3
    // followed by "_S", and "KNOBS" stays. Only text is replaced, nothing is calculated, so
    // "KNOB*2" becomes "3*2". PW and FILL keep their names because they are skipped, although both
    // have values.
    const Case cases[] = {
        {"w=\"KNOB_S\" h=\"KNOB*2\"", "w=\"36\" h=\"3*2\""},
        {"x=\"PW/2-KNOB\" w=\"FILL\"", "x=\"PW/2-3\" w=\"FILL\""},
        {"BIG+HALF", "1e+06+0.5"},
        {"KNOBS MYKNOB KNOB_SS _KNOB", "KNOBS MYKNOB KNOB_SS _KNOB"},
        {"", ""},
        {"KNOB", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::SubstituteConstantValues(c.text, constants, skipped), c.expected) << c.text;
}

TEST(StringUtilsTest, RandomHexStringFillsOnlyThePlaceholders)
{
    const std::string id = StringUtils::RandomHexString("%%%%-%%%%-x");
    ASSERT_EQ(id.size(), 11u);
    EXPECT_EQ(id.substr(4, 1), "-");
    EXPECT_EQ(id.substr(9), "-x");
    // These are the placeholder positions; index 4 and the tail from 9 on are fixed text, checked
    // above.
    for (const size_t i : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_NE(std::string("0123456789abcdef").find(id[i]), std::string::npos) << id;
    std::set<std::string> drawn;
    // With this many random digits a chance repeat among eight draws is negligible, so a duplicate
    // would mean that calls repeat their sequence.
    for (int i = 0; i < 8; ++i)
        drawn.insert(StringUtils::RandomHexString("%%%%%%%%%%%%%%%%"));
    EXPECT_EQ(drawn.size(), 8u);
}

TEST(StringUtilsTest, FormatByteSizeAndHexToBytes)
{
    struct SizeCase { uint64_t bytes; std::string text; };
    // Sizes are cut down, not rounded: 1536 / 1024 = 1.5 gives "1 kB", and one byte below 1 MB is
    // still "1023 kB". UINT64_MAX is one byte short of 16 EB, hence 15.
    const std::vector<SizeCase> sizes = {{0, "0 B"}, {1023, "1023 B"}, {1024, "1 kB"}, {1536, "1 kB"},
                                         {(1ull << 20) - 1, "1023 kB"}, {5ull << 30, "5 GB"},
                                         {1ull << 60, "1 EB"}, {UINT64_MAX, "15 EB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(StringUtils::FormatByteSize(c.bytes), c.text) << c.bytes;

    struct HexCase { std::string hex, bytes; };
    // An odd number of digits gives an empty result. In a pair, reading stops at the first
    // character that is not hex: "4z" is 0x04, not 0x40, and "zz" is a zero byte. That byte needs
    // the count constructor, since a plain "\0" literal would make an empty string.
    const std::vector<HexCase> hexes = {{"", ""}, {"abc", ""}, {"F0a1", std::string("\xf0\xa1")},
                                        {"zz", std::string(1, '\0')}, {"4z", std::string(1, '\x04')}};
    for (const auto& c : hexes)
        EXPECT_EQ(StringUtils::HexToBytes(c.hex), c.bytes) << c.hex;
}

TEST(StringUtilsTest, ToIntLikeAtoi)
{
    struct Case { std::string text; int value; };
    // Leading space and a sign are accepted, and reading stops at the first character that is not
    // a digit. Text without digits gives 0, and values outside the int range are clamped to its
    // ends instead of wrapping.
    for (const auto& c : std::vector<Case>{{"1", 1}, {"+1", 1}, {"1x", 1}, {" -3", -3}, {"on", 0}, {"", 0},
                                           {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}})
        EXPECT_EQ(StringUtils::ToIntLikeAtoi(c.text), c.value) << c.text;
}

// Sets up the logger but starts no capture, because the test captures each row separately.
class VersionNumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::DestroyInstance();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        // The messages under test are notices, so the category must let that level through.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("common", CLog::kNotice);
    }
    void TearDown() override { CSingleton<CLog>::DestroyInstance(); }
};

TEST(StringUtilsTest, Utf8ToUtf16)
{
    EXPECT_EQ(StringUtils::Utf8ToUtf16(""), u"");
    EXPECT_EQ(StringUtils::Utf8ToUtf16("a*"), u"a*");
    // U+00E9 and U+20AC: one unit each; U+1F600 outside the BMP: a surrogate pair.
    EXPECT_EQ(StringUtils::Utf8ToUtf16("\xc3\xa9\xe2\x82\xac"), u"\u00e9\u20ac");
    // 0x1F600 - 0x10000 = 0xF600. Its upper bits, 0x3D, are added to 0xD800 and its lower ten,
    // 0x200, to 0xDC00, giving 0xD83D and 0xDE00.
    EXPECT_EQ(StringUtils::Utf8ToUtf16("\xf0\x9f\x98\x80"), std::u16string({0xd83d, 0xde00}));
    // Not UTF-8: every byte kept as one unit.
    EXPECT_EQ(StringUtils::Utf8ToUtf16("a\xff"), std::u16string({u'a', 0xff}));
}

TEST_F(VersionNumberTest, ReadsThreePartsLikeAtoi)
{
    struct Case { std::string text; VersionNumber expected; std::string notice; };
    const std::string more = "Version provided with more than 3 numbers. Be careful, comparison is only performed "
                             "on the 3 first numbers";
    // Empty parts are dropped, so the numbers move up: "1..2" reads as 1.2.0 and ".5" as 5.0.0.
    // Missing parts are 0. A suffix such as "-beta" ends its number silently, while a fourth part
    // brings the notice.
    const std::vector<Case> cases = {
        {"0.90.0.B", {0, 90, 0}, more},
        {"5.4.3.B", {5, 4, 3}, more},
        {"1.2.3-beta", {1, 2, 3}, ""},
        {"1..2", {1, 2, 0}, ""},
        {".5", {5, 0, 0}, ""},
        {"7", {7, 0, 0}, ""},
        {"", {0, 0, 0}, "Empty version"},
    };
    for (const auto& c : cases) {
        // One capture per row, so a notice from one version cannot satisfy or spoil the check of
        // the next.
        testing::internal::CaptureStdout();
        const VersionNumber version(c.text);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(version, c.expected) << c.text;
        // An empty notice means that the constructor must print nothing at all.
        if (c.notice.empty())
            EXPECT_EQ(out, "") << c.text;
        else
            EXPECT_NE(out.find("| notice  | " + c.notice + "\n"), std::string::npos) << out;
    }
}

TEST(VersionNumberOrderTest, ComparesOnMajorMinorPatch)
{
    EXPECT_LT(VersionNumber(1, 2, 3), VersionNumber(1, 3, 0));
    EXPECT_LT(VersionNumber(1, 9, 9), VersionNumber(2, 0, 0));
    // Parts compare as numbers: 10 is above 9, though as text "10" would come first.
    EXPECT_GT(VersionNumber("1.2.10"), VersionNumber("1.2.9"));
    // The fourth part takes no part in the comparison, so versions that differ only there are
    // equal.
    EXPECT_EQ(VersionNumber("3.1.4.1"), VersionNumber("3.1.4.2"));
    EXPECT_EQ(VersionNumber(), VersionNumber(0, 0, 0));
}

} // namespace
