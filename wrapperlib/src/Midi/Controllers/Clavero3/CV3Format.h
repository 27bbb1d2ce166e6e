#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The third-generation keyboard's display messages: the record, its byte
// encoding and the builders the screens send. The bodies carry no framing:
// the hardware manager adds it.
namespace Ondrel::WrapperLib::CV3Format {

using Bytes = std::vector<uint8_t>;

// Numbers go out as two 7-bit bytes: a larger one would put a byte of 0x80
// or more into the body, which the keyboard reads as the end of the message.
inline constexpr uint16_t kMaxNumber = 16383;
// A list shows seven lines.
inline constexpr int kVisibleLines = 7;

struct FieldValue {
    enum Kind : uint8_t { kByte = 1, kNumber = 2, kColour = 3, kText = 4 };
    Kind kind = kByte;
    uint32_t value = 0;
    // Not owned: the source text must outlive the encoding.
    std::string_view text;

    static FieldValue Byte(uint8_t byte) { return {kByte, byte, {}}; }
    static FieldValue Number(uint16_t number) { return {kNumber, number, {}}; }
    static FieldValue Colour(uint32_t argb) { return {kColour, argb, {}}; }
    static FieldValue Text(std::string_view characters) { return {kText, 0, characters}; }
};

struct DisplayMessage {
    uint16_t id = 0;
    Bytes header;
    // Sent in ascending key order.
    std::map<uint8_t, FieldValue> fields;
};

struct LineText {
    std::string text;
    std::optional<uint32_t> colour;
};

// One line of a list.
struct ListItem {
    std::string text;
    std::optional<uint16_t> icon;
};

// What a list shows and where its messages go.
struct ListState {
    std::string title;
    std::optional<uint16_t> titleIcon;
    std::optional<uint16_t> defaultIcon;
    bool sideIcons = false;
    bool enabled = true;
    std::vector<ListItem> items;
    int cursor = 0;
    int activeIndex = -1;
    std::function<void(const Bytes&)> sender;
};

Bytes Serialize(const DisplayMessage& message);
// The colour byte of one channel: never 0, 255 gives 127.
uint8_t ColourByte(uint8_t channel);
void AddLineFields(DisplayMessage& message, uint8_t baseKey, const LineText& line);

Bytes GlobalColorMsg(uint32_t argb);
// buttonIndex 0..7 is sent as id 1..8; the state in key 0, then the further fields.
Bytes ButtonStateMsg(int buttonIndex, uint8_t state, const std::map<uint8_t, FieldValue>& more = {});
// id 12, 13, 14 or 24.
Bytes TwoLineMsg(uint16_t id, const LineText& first, const LineText& second);
// id 16 or 27.
Bytes TwoLineIconMsg(uint16_t id, const LineText& first, const LineText& second, uint8_t icon);
// id 17.
Bytes TwoLineIconsMsg(const LineText& first, const LineText& second, uint8_t left, uint8_t right, uint8_t selected);
Bytes PopupTextMsg(uint16_t id, std::string_view first, std::string_view second, uint8_t flag,
                   std::optional<uint32_t> colour);
Bytes TitleMsg(const ListState& list);
// id 21; key 3 only when cursor is given.
Bytes AppendMsg(const ListState& list, int index, std::optional<int> cursor);
// id 22.
Bytes PrependMsg(const ListState& list, int index, std::optional<int> cursor);

// The visible window [first, end) for a cursor on count items.
int WindowEnd(int cursor, int count);
int WindowStart(int cursor, int count);
void FullRefresh(const ListState& list);
void ScrollMsg(const ListState& list, int oldIndex, int newIndex);

// Type names to icons; anything else gives 15.
std::optional<uint16_t> TypeIconFromName(std::string_view name);
// An instrument number's icon: none for 0 (and negative numbers), 59 past the table's 97.
std::optional<uint16_t> IconFromInstrumentIndex(int index);
// The screen files' icon names; anything else gives no icon.
std::optional<uint16_t> IconFromName(std::string_view name);

} // namespace Ondrel::WrapperLib::CV3Format
