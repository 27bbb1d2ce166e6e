// The bytes of the hardware display messages: field messages, the essential
// keyboard's pages, centring and the category codes of its icons.
#include "Midi/DisplayMessage.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Ondrel::WrapperLib::DisplayMessage;
using Ondrel::WrapperLib::ScreenButton;

namespace {

std::string AsText(const DisplayMessage::Bytes& bytes)
{
    // The iterator-range constructor keeps zero bytes inside the message, so the comparisons below
    // also cover the NUL that ends each text.
    return std::string(bytes.begin(), bytes.end());
}

using namespace std::string_literals;

TEST(DisplayMessage, FieldMessagesCutOnlyTheFirstTwoTexts)
{
    // Nineteen characters exceed the 16 that fields 1 and 2 keep, while field 3 goes out whole.
    // The fields are given as 3, 1, 2 and come out in ascending order.
    const std::string nineteen = "0123456789abcdefghi";
    // The literals are split after escapes because a hex escape would swallow following hex
    // digits, and the s suffix keeps their zero bytes.
    EXPECT_EQ(AsText(DisplayMessage::FieldMessage({{3, nineteen}, {1, nineteen}, {2, ""}})),
              "\x01"s + "0123456789abcdef" + "\0"s + "\x02\0"s + "\x03"s + nineteen + "\0"s);
    EXPECT_TRUE(DisplayMessage::FieldMessage({}).empty());
}

TEST(DisplayMessage, PagesOpenWithTheirTypeAndMayEndWithTheFlag)
{
    // Page type 21 is the leading 0x15, and the true flag is the single 0x01 after the last
    // field's NUL.
    EXPECT_EQ(AsText(DisplayMessage::PageMessage(21, {{1, "Cutoff"}, {2, "1.0 kHz"}, {3, DisplayMessage::Byte(0)}}, true)),
              "\x15\x01"s + "Cutoff\0\x02"s + "1.0 kHz\0\x03\0\0\x01"s);
    // A one-byte text of 0 is still that byte and a NUL.
    EXPECT_EQ(AsText(DisplayMessage::TitlePage(0, "")), "\x01\x01\0\0\x02\0"s);
    EXPECT_EQ(AsText(DisplayMessage::TitlePage(42, "Adding Part 1")), "\x01\x01\x2a\0\x02"s + "Adding Part 1\0"s);
}

TEST(DisplayMessage, TheButtonsPageSendsEachButtonsHighlightLabelAndIcon)
{
    // Buttons 1 and 2 stay at their defaults and still send zeros and an empty label. Button i
    // uses the field numbers 0x10 * (i + 1) and the two after it.
    std::array<ScreenButton, 4> buttons;
    buttons[0] = {"Like", 28, 2, 1};
    buttons[3] = {"Oct", 7, 0, 2};
    EXPECT_EQ(AsText(DisplayMessage::ButtonsPage(buttons)),
              "\x03"s + "\x10\x02\0\x11Like\0\x12\x1c\0"s + "\x20\0\0\x21\0\x22\0\0"s + "\x30\0\0\x31\0\x32\0\0"s +
                  "\x40\0\0\x41Oct\0\x42\x07\0"s);
}

TEST(DisplayMessage, CentringAndNameFitting)
{
    struct Case {
        std::string text;
        size_t width;
        std::string centred;
    };
    // The left padding is half the free width, rounded down, and an odd rest adds one space on the
    // right: "Keys" in 15 leaves 11, so 5 before and 1 after.
    for (const Case& c : {Case{"Bass", 14, "     Bass"}, Case{"Keys", 15, "     Keys "}, Case{"Pad", 4, "Pad "},
                          Case{"Organ", 5, "Organ"}, Case{"Strings and more", 6, "String"}, Case{"", 3, "  "}})
        EXPECT_EQ(DisplayMessage::CenterInWidth(c.text, c.width), c.centred) << c.text << " in " << c.width;
    // Thirteen characters fit whole; with fourteen, the first 13 are kept and three dots follow,
    // 16 in all.
    EXPECT_EQ(DisplayMessage::FitName("Thirteen char"), "Thirteen char");
    EXPECT_EQ(DisplayMessage::FitName("Fourteen chars"), "Fourteen char...");
}

TEST(DisplayMessage, FilterLinesAreCentredDecoratedAndMarked)
{
    const Ondrel::JuceOndrelLib::BrowsingDisplay filter{"Warm", "Types", "", true};
    const DisplayMessage::Fields plain = DisplayMessage::FilterFields(filter, false, false, 0);
    // With its third text empty, field 3 falls back to "Types".
    EXPECT_EQ(plain, (DisplayMessage::Fields{{1, "Types"}, {2, "     *Warm "}, {3, "Types"}}));
    const DisplayMessage::Fields petrel = DisplayMessage::FilterFields({"Warm", "Types", "Soft", false}, true, true, 2);
    EXPECT_EQ(petrel, (DisplayMessage::Fields{{1, "<    Types >"}, {2, "<     Warm>"}, {3, "Soft"}, {4, "i\x02"}}));
    // An empty value is not framed.
    EXPECT_EQ(DisplayMessage::FilterFields({"", "Types", "", false}, false, true, 0).at(2), std::string(8, ' '));
}

TEST(DisplayMessage, UnitsOfTwoScalesShowTheirFirst)
{
    // The pair must stand at the start of the text: "xs-ms" contains "s-ms" but comes back
    // unchanged.
    for (const auto& [unit, shown] : std::vector<std::pair<std::string, std::string>>{
             {"s-ms", "s"}, {"s-ms scale", "s"}, {"ms-s", "ms"}, {"ms", "ms"}, {"Hz", "Hz"}, {"", ""}, {"xs-ms", "xs-ms"}})
        EXPECT_EQ(DisplayMessage::UnitText(unit), shown) << unit;
}

TEST(DisplayMessage, CategoryCodesOfTheIcons)
{
    EXPECT_EQ(DisplayMessage::CategoryCodes("Bass"), std::make_pair(uint8_t{3}, uint8_t{4}));
    EXPECT_EQ(DisplayMessage::CategoryCodes("Brass & Winds"), std::make_pair(uint8_t{5}, uint8_t{6}));
    EXPECT_EQ(DisplayMessage::CategoryCodes("Template"), std::make_pair(uint8_t{51}, uint8_t{0}));
    // The lookup is case-sensitive, so "bass" gets zeros instead of the codes of "Bass".
    EXPECT_EQ(DisplayMessage::CategoryCodes("bass"), std::make_pair(uint8_t{0}, uint8_t{0}));
}

} // namespace
