/*
 * Turns keyed, typed fields into the byte bodies that the keyboard's display takes. A builder
 * fills a DisplayMessage, Serialize writes it out, and the bytes go back to the caller or, for a
 * list refresh or scroll, straight to the list's sender. The list functions work out which items
 * are in view and send either the whole window or just the lines a scroll brings in. Nothing is
 * kept between calls: the cursor and items live in the caller's ListState. Field texts are views,
 * so the strings behind them must live until Serialize returns.
 */
#include "Midi/Controllers/Clavero3/CV3Format.h"

#include "log/CLog.h"

#include <algorithm>
#include <cstdlib>

namespace Ondrel::WrapperLib::CV3Format {

namespace {

// This is 126 / 255: it takes 0..255 to 0..126, and the 1 that ColourByte adds makes that 1..127,
// so a colour byte stays below 0x80.
constexpr float kColourScale = 0.49411768f;

// Writes the value alone; the key before it and the zero after it come from Serialize. A byte
// field goes out unmasked, so its value must already be below 0x80.
void AppendValue(Bytes& bytes, const FieldValue& field)
{
    switch (field.kind) {
    case FieldValue::kByte:
        bytes.push_back(static_cast<uint8_t>(field.value));
        break;
    // High seven bits first: 300 goes out as 2, 44. The limit has to come before the split, since
    // 16384 >> 7 would already be 128.
    case FieldValue::kNumber: {
        const uint32_t number = std::min<uint32_t>(field.value, kMaxNumber);
        bytes.push_back(static_cast<uint8_t>(number >> 7));
        bytes.push_back(static_cast<uint8_t>(number & 0x7F));
        break;
    }
    // Red, green, blue; the alpha byte of the ARGB value is dropped.
    case FieldValue::kColour:
        bytes.push_back(ColourByte(static_cast<uint8_t>(field.value >> 16)));
        bytes.push_back(ColourByte(static_cast<uint8_t>(field.value >> 8)));
        bytes.push_back(ColourByte(static_cast<uint8_t>(field.value)));
        break;
    case FieldValue::kText:
        // The mask keeps text bytes below 0x80, at the price of changing non-ASCII ones: 0xC3 goes
        // out as 0x43.
        for (const char c : field.text)
            bytes.push_back(static_cast<uint8_t>(c) & 0x7F);
        break;
    }
}

// Without a line feed find gives npos, and substr then returns the whole text.
std::string_view BeforeLineFeed(std::string_view text)
{
    return text.substr(0, text.find('\n'));
}

// The first line takes keys 0 to 2 and the second 3 to 5, so the icon messages can go on from key
// 6.
void AddTwoLines(DisplayMessage& message, const LineText& first, const LineText& second)
{
    AddLineFields(message, 0, first);
    AddLineFields(message, 3, second);
}

uint16_t ClampedIndex(int index)
{
    return static_cast<uint16_t>(std::clamp(index, 0, static_cast<int>(kMaxNumber)));
}

// Append and prepend share this and differ only in the id. An index outside the items throws
// std::out_of_range from at().
Bytes LineMsg(uint16_t id, const ListState& list, int index, std::optional<int> cursor)
{
    const ListItem& item = list.items.at(static_cast<std::size_t>(index));
    DisplayMessage message{id, {}, {}};
    message.fields[0] = FieldValue::Text(item.text);
    // The item's own icon goes before the list's default; with neither, key 1 is left out.
    if (const std::optional<uint16_t> icon = item.icon ? item.icon : list.defaultIcon)
        message.fields[1] = FieldValue::Byte(static_cast<uint8_t>(*icon));
    message.fields[2] = FieldValue::Byte(index == list.activeIndex ? 1 : 0);
    if (cursor)
        message.fields[3] = FieldValue::Number(ClampedIndex(*cursor));
    return Serialize(message);
}

// Uses the append id with key 3 alone, so it carries a cursor position but no line.
Bytes CursorMsg(int cursor)
{
    DisplayMessage message{21, {}, {}};
    message.fields[3] = FieldValue::Number(ClampedIndex(cursor));
    return Serialize(message);
}

} // namespace

// The fraction is cut off, not rounded: 128 gives 64.247 and so 64, and 0 gives 1.
uint8_t ColourByte(uint8_t channel)
{
    return static_cast<uint8_t>(static_cast<float>(channel) * kColourScale + 1.0f);
}

// The body is the low byte of the id, the header, then a key, a value and a zero for each field.
// White through GlobalColorMsg comes out as 0, 0, 127, 127, 127, 0.
Bytes Serialize(const DisplayMessage& message)
{
    Bytes bytes;
    bytes.reserve(1 + message.header.size());
    bytes.push_back(static_cast<uint8_t>(message.id & 0xFF));
    bytes.insert(bytes.end(), message.header.begin(), message.header.end());
    for (const auto& [key, field] : message.fields) {
        bytes.push_back(key);
        AppendValue(bytes, field);
        bytes.push_back(0x00);
    }
    return bytes;
}

// The byte at baseKey + 1 tells whether a colour is present at baseKey + 2. The text is only
// viewed, so line must outlive the message's encoding.
void AddLineFields(DisplayMessage& message, uint8_t baseKey, const LineText& line)
{
    message.fields[baseKey] = FieldValue::Text(line.text);
    message.fields[static_cast<uint8_t>(baseKey + 1)] = FieldValue::Byte(line.colour ? 1 : 0);
    if (line.colour)
        message.fields[static_cast<uint8_t>(baseKey + 2)] = FieldValue::Colour(*line.colour);
}

Bytes GlobalColorMsg(uint32_t argb)
{
    DisplayMessage message{0, {}, {}};
    message.fields[0] = FieldValue::Colour(argb);
    return Serialize(message);
}

Bytes ButtonStateMsg(int buttonIndex, uint8_t state, const std::map<uint8_t, FieldValue>& more)
{
    DisplayMessage message{static_cast<uint16_t>(buttonIndex + 1), {}, more};
    // Set after the further fields are copied in, so the state replaces any key 0 among them.
    message.fields[0] = FieldValue::Byte(state);
    return Serialize(message);
}

Bytes TwoLineMsg(uint16_t id, const LineText& first, const LineText& second)
{
    DisplayMessage message{id, {}, {}};
    AddTwoLines(message, first, second);
    return Serialize(message);
}

Bytes TwoLineIconMsg(uint16_t id, const LineText& first, const LineText& second, uint8_t icon)
{
    DisplayMessage message{id, {}, {}};
    AddTwoLines(message, first, second);
    message.fields[6] = FieldValue::Byte(icon);
    return Serialize(message);
}

Bytes TwoLineIconsMsg(const LineText& first, const LineText& second, uint8_t left, uint8_t right, uint8_t selected)
{
    DisplayMessage message{17, {}, {}};
    AddTwoLines(message, first, second);
    message.fields[6] = FieldValue::Byte(left);
    message.fields[7] = FieldValue::Byte(right);
    message.fields[8] = FieldValue::Byte(selected);
    return Serialize(message);
}

Bytes PopupTextMsg(uint16_t id, std::string_view first, std::string_view second, uint8_t flag,
                   std::optional<uint32_t> colour)
{
    DisplayMessage message{id, {}, {}};
    message.fields[0] = FieldValue::Text(BeforeLineFeed(first));
    message.fields[1] = FieldValue::Text(BeforeLineFeed(second));
    message.fields[2] = FieldValue::Byte(flag);
    message.fields[3] = FieldValue::Byte(colour ? 1 : 0);
    if (colour)
        message.fields[4] = FieldValue::Colour(*colour);
    return Serialize(message);
}

Bytes TitleMsg(const ListState& list)
{
    // Either sign of icons switches the title to id 40; the line messages keep their ids in both
    // cases.
    DisplayMessage message{static_cast<uint16_t>(list.sideIcons || list.defaultIcon ? 40 : 20), {}, {}};
    message.fields[0] = FieldValue::Text(list.title);
    if (list.titleIcon)
        message.fields[1] = FieldValue::Byte(static_cast<uint8_t>(*list.titleIcon));
    message.fields[2] = FieldValue::Number(
        static_cast<uint16_t>(std::min<std::size_t>(list.items.size(), kMaxNumber)));
    return Serialize(message);
}

Bytes AppendMsg(const ListState& list, int index, std::optional<int> cursor)
{
    return LineMsg(21, list, index, cursor);
}

Bytes PrependMsg(const ListState& list, int index, std::optional<int> cursor)
{
    return LineMsg(22, list, index, cursor);
}

// Keeps the cursor on the fourth line where it can: cursor 10 of 20 gives [7, 14). Near the top
// the 3 holds the end at 7, and near the bottom count caps it, so cursor 19 of 20 gives [13, 20).
int WindowEnd(int cursor, int count)
{
    return std::min(count, std::max(cursor, 3) + 4);
}

int WindowStart(int cursor, int count)
{
    // Counted back from the end; the max keeps a short list at 0, so five items give [0, 5) and
    // not a start of -2.
    return std::max(WindowEnd(cursor, count), kVisibleLines) - kVisibleLines;
}

// The title goes first with the item count, then the lines from top to bottom. An empty list sends
// the title alone.
void FullRefresh(const ListState& list)
{
    if (!list.enabled)
        return;
    const int count = static_cast<int>(std::min<std::size_t>(list.items.size(), kMaxNumber));
    const int start = WindowStart(list.cursor, count);
    const int end = WindowEnd(list.cursor, count);
    OLOG("controllers", CLog::kDebug, "Visible range [", start, ", ", end, "[");
    OLOG("controllers", CLog::kDebug, list.title, " has side icon: ", list.defaultIcon.has_value());
    list.sender(TitleMsg(list));
    for (int index = start; index < end; ++index)
        list.sender(AppendMsg(list, index, list.cursor));
}

void ScrollMsg(const ListState& list, int oldIndex, int newIndex)
{
    if (oldIndex == newIndex)
        return;
    // From this distance the windows can have no line in common: 10 to 17 goes from [7, 14) to
    // [14, 21). The refresh reads list.cursor and not newIndex, so the caller must have stored the
    // new position already.
    if (std::abs(oldIndex - newIndex) >= kVisibleLines) {
        FullRefresh(list);
        return;
    }
    const int count = static_cast<int>(std::min<std::size_t>(list.items.size(), kMaxNumber));
    const int oldStart = WindowStart(oldIndex, count), newStart = WindowStart(newIndex, count);
    const int oldEnd = WindowEnd(oldIndex, count), newEnd = WindowEnd(newIndex, count);
    if (newIndex < oldIndex) {
        if (oldStart > newStart && oldEnd != newEnd && oldStart > 0) {
            // Goes upwards, since each line is put in above the last: from 10 to 8 of 20 the
            // window moves from [7, 14) to [5, 12), so 6 is sent, then 5. The first message alone
            // carries the new cursor.
            for (int index = oldStart - 1; index >= newStart; --index)
                list.sender(PrependMsg(list, index, index == oldStart - 1 ? std::optional<int>(newIndex) : std::nullopt));
            return;
        }
    } else if (oldEnd < newEnd) {
        for (int index = oldEnd; index < newEnd; ++index)
            list.sender(AppendMsg(list, index, index == oldEnd ? std::optional<int>(newIndex) : std::nullopt));
        return;
    }
    // The window stood still, as from 0 to 2 where both give [0, 7), so the cursor is all that
    // needs sending.
    OLOG("controllers", CLog::kDebug, "ScrollMsg");
    list.sender(CursorMsg(newIndex));
}

std::optional<uint16_t> TypeIconFromName(std::string_view name)
{
    static constexpr std::string_view kTypes[] = {"Bass",     "Brass & Winds", "Drums",         "Electric Piano",
                                                  "Keys",     "Lead",          "Organ",         "Pad",
                                                  "Piano",    "Sequence",      "Sound Effects", "Strings",
                                                  "Template", "Vocal"};
    // The place in the table is the icon number, Bass 1 to Vocal 14, so reordering the names
    // changes the icons. The match is exact, case included.
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (kTypes[i] == name)
            return static_cast<uint16_t>(i + 1);
    return uint16_t{15};
}

std::optional<uint16_t> IconFromInstrumentIndex(int index)
{
    // The keyboard's instrument pictures: 17..59 in turn for the instruments 1..95, then the
    // two pictures of the last instruments.
    constexpr int kLastIndex = 97;
    if (index <= 0)
        return std::nullopt;
    if (index > kLastIndex)
        return uint16_t{59};
    // 96 gives 87 and 97 gives 88.
    if (index >= kLastIndex - 1)
        return static_cast<uint16_t>(87 + (index - (kLastIndex - 1)));
    // The 43 pictures repeat: 43 gives 59, 44 starts again at 17, and 95 gives 25.
    return static_cast<uint16_t>(17 + (index - 1) % 43);
}

// These numbers are not those of CV3SysexButton::IconFromName: "delete" is 70 here and 16 there,
// so the two tables cannot stand in for each other.
std::optional<uint16_t> IconFromName(std::string_view name)
{
    if (name == "settings")
        return uint16_t{66};
    if (name == "delete")
        return uint16_t{70};
    if (name == "edit")
        return uint16_t{77};
    return std::nullopt;
}

} // namespace Ondrel::WrapperLib::CV3Format
