/*
 * Checks byte for byte the display messages that CV3Format builds: an id, then fields made of a
 * key, data and a closing 0. The cases lead from single fields to whole messages and on to the
 * visible window of a list and its scrolling. The functions are called directly, and the only
 * state is the ListState of the scrolling test, whose sender collects the messages.
 */
#include "Midi/Controllers/Clavero3/CV3Format.h"

#include <gtest/gtest.h>

namespace {

namespace Format = Ondrel::WrapperLib::CV3Format;
using Format::Bytes;
using Format::DisplayMessage;
using Format::FieldValue;

TEST(CV3FormatTest, FieldEncodings)
{
    // Numbers are split into seven-bit halves, high one first: 300 is 2 * 128 + 44, so 0x02 0x2C.
    // Text loses its top bit, which turns 0xE9 into 0x69. Colour channels are mapped to 1 to 127,
    // so black still has no 0 byte that would look like the end of the field.
    const struct {
        const char* what;
        std::map<uint8_t, FieldValue> fields;
        Bytes expected;
    } cases[] = {
        {"no field", {}, {9}},
        {"byte 0", {{0, FieldValue::Byte(0)}}, {9, 0, 0, 0}},
        {"white", {{0, FieldValue::Colour(0x00FFFFFF)}}, {9, 0, 0x7F, 0x7F, 0x7F, 0}},
        {"black", {{0, FieldValue::Colour(0x00000000)}}, {9, 0, 1, 1, 1, 0}},
        {"dark red", {{0, FieldValue::Colour(0x00800000)}}, {9, 0, 0x40, 1, 1, 0}},
        {"300", {{0, FieldValue::Number(300)}}, {9, 0, 0x02, 0x2C, 0}},
        // Above 16383 the first byte would end the message on the keyboard.
        {"20000", {{0, FieldValue::Number(20000)}}, {9, 0, 0x7F, 0x7F, 0}},
        {"text", {{0, FieldValue::Text("a\xE9")}}, {9, 0, 'a', 0x69, 0}},
        {"key order", {{5, FieldValue::Byte(2)}, {1, FieldValue::Byte(3)}}, {9, 1, 3, 0, 5, 2, 0}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Only the low byte of the id 0x109 is sent, which is the leading 9.
        EXPECT_EQ(Format::Serialize(DisplayMessage{0x109, {}, item.fields}), item.expected);
    }
    // The mapping is not a plain halving, which would give 1 and 127 here.
    EXPECT_EQ(Format::ColourByte(3), 2);
    EXPECT_EQ(Format::ColourByte(254), 126);
}

TEST(CV3FormatTest, MessageBuilders)
{
    EXPECT_EQ(Format::GlobalColorMsg(0xffffffff), (Bytes{0, 0, 0x7F, 0x7F, 0x7F, 0}));
    EXPECT_EQ(Format::ButtonStateMsg(7, 0), (Bytes{8, 0, 0, 0}));
    // A flag field precedes the colour: line one has flag 1 and then three colour bytes, line two
    // has flag 0 and no colour field. The line break in the text is kept here, while the popup
    // below cuts its text at it.
    EXPECT_EQ(Format::TwoLineMsg(12, {"A", 0x00000000u}, {"B\nC", std::nullopt}),
              (Bytes{12, 0, 'A', 0, 1, 1, 0, 2, 1, 1, 1, 0, 3, 'B', '\n', 'C', 0, 4, 0, 0}));
    EXPECT_EQ(Format::PopupTextMsg(30, "x\ny", "z", 1, std::nullopt), (Bytes{30, 0, 'x', 0, 1, 'z', 0, 2, 1, 0, 3, 0, 0}));
}

TEST(CV3FormatTest, VisibleWindow)
{
    // Seven lines are visible with the cursor in the middle where possible, and the end is
    // exclusive. Cursor 10 of 20 gives 7 to 14; cursor 19 is held back to 13 to 20.
    const struct {
        int count, cursor, start, end;
    } cases[] = {{3, 2, 0, 3}, {20, 10, 7, 14}, {20, 19, 13, 20}, {20, 0, 0, 7}, {0, 0, 0, 0}};
    for (const auto& item : cases) {
        SCOPED_TRACE(std::to_string(item.count) + " at " + std::to_string(item.cursor));
        EXPECT_EQ(Format::WindowStart(item.cursor, item.count), item.start);
        EXPECT_EQ(Format::WindowEnd(item.cursor, item.count), item.end);
    }
}

TEST(CV3FormatTest, Scrolling)
{
    std::vector<Bytes> sent;
    Format::ListState list;
    list.title = "T";
    for (int i = 0; i < 20; ++i)
        list.items.push_back({std::string(1, static_cast<char>('a' + i)), std::nullopt});
    list.sender = [&sent](const Bytes& bytes) { sent.push_back(bytes); };

    const struct {
        int from, to;
        std::vector<Bytes> expected;
    } cases[] = {
        {4, 5, {{21, 0, 'i', 0, 2, 0, 0, 3, 0, 5, 0}}},
        {5, 4, {{22, 0, 'b', 0, 2, 0, 0, 3, 0, 4, 0}}},
        {2, 3, {{21, 3, 0, 3, 0}}},
        {3, 3, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::to_string(item.from) + " to " + std::to_string(item.to));
        sent.clear();
        Format::ScrollMsg(list, item.from, item.to);
        EXPECT_EQ(sent, item.expected);
    }
    sent.clear();
    list.cursor = 9;
    // A jump redraws everything: the title with the count 20, then seven lines from index 6, 'g'.
    Format::ScrollMsg(list, 0, 9);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0], (Bytes{20, 0, 'T', 0, 2, 0, 20, 0}));
    EXPECT_EQ(sent[1], (Bytes{21, 0, 'g', 0, 2, 0, 0, 3, 0, 9, 0}));
    sent.clear();
    list.enabled = false;
    Format::FullRefresh(list);
    EXPECT_TRUE(sent.empty());
}

TEST(CV3FormatTest, Icons)
{
    EXPECT_EQ(Format::TypeIconFromName("Bass"), 1);
    EXPECT_EQ(Format::TypeIconFromName("Brass & Winds"), 2);
    EXPECT_EQ(Format::TypeIconFromName("Vocal"), 14);
    // Type names are case-sensitive and fall back to 15, whereas an empty icon name gives no value
    // at all.
    EXPECT_EQ(Format::TypeIconFromName("bass"), 15);
    EXPECT_EQ(Format::TypeIconFromName(""), 15);
    EXPECT_EQ(Format::IconFromName("settings"), 66);
    EXPECT_EQ(Format::IconFromName("delete"), 70);
    EXPECT_EQ(Format::IconFromName("edit"), 77);
    EXPECT_EQ(Format::IconFromName(""), std::nullopt);
}

} // namespace
