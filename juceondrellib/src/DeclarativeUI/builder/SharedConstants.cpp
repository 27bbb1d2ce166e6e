/*
 * Builds the fallback preview document and the shared look-up tables. Each table is a
 * function-local static, made once on the first call and returned by const reference, so callers
 * may keep the reference while the program runs. The name-to-id tables are derived from their
 * id-to-name counterparts, which keeps the two directions in step.
 */
#include "SharedConstants.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// Values must be unique: emplace keeps the first key it meets for a repeated value, and the
// iteration order of an unordered map is unspecified.
template <class Key, class Value>
std::unordered_map<Value, Key> Inverted(const std::unordered_map<Key, Value>& map)
{
    std::unordered_map<Value, Key> inverted;
    for (const auto& [key, value] : map)
        inverted.emplace(value, key);
    return inverted;
}

} // namespace

// Content is inserted as it is, without escaping, so it must already be well-formed XML that fits
// inside the components element.
std::string PreviewDocument::Join(std::string_view content)
{
    std::string document(kOpening);
    if (content.empty()) {
        // The opening piece stops inside the element's attribute list, so the text attribute and
        // then the closing "/>" have to follow in this order.
        document += kMessageOpening;
        document += kMessageText;
        document += kElementEnd;
    } else {
        document += content;
    }
    document += kBackgroundAndEnd;
    return document;
}

const std::unordered_map<int, std::string>& TextStyle::NameById()
{
    static const std::unordered_map<int, std::string> names = [] {
        std::unordered_map<int, std::string> map;
        // The id is the position in kNames: "title" is 0, "header2" is 3 and "above-header" is 10.
        // Reordering kNames therefore renumbers the styles.
        for (std::size_t id = 0; id < kNames.size(); ++id)
            map.emplace(static_cast<int>(id), std::string(kNames[id]));
        return map;
    }();
    return names;
}

const std::unordered_map<std::string, int>& TextStyle::IdByName()
{
    // Calling NameById here makes sure the source table exists before it is inverted, whichever
    // function is used first.
    static const std::unordered_map<std::string, int> ids = Inverted(NameById());
    return ids;
}

const std::unordered_map<int, int>& TextStyle::IdByChooserRow()
{
    static const std::unordered_map<int, int> rows = [] {
        std::unordered_map<int, int> map;
        // Rows and ids coincide, so row 3 maps to style 3. The row count follows kNames, and a
        // style added there gets a row as well.
        for (int row = 0; row < static_cast<int>(kNames.size()); ++row)
            map.emplace(row, row);
        return map;
    }();
    return rows;
}

const std::unordered_map<int, std::string>& SwitchState::NameById()
{
    static const std::unordered_map<int, std::string> names{{kSwitchOn, "SwitchOn"}, {kSwitchOff, "SwitchOff"}};
    return names;
}

const std::unordered_map<std::string, int>& SwitchState::IdByName()
{
    static const std::unordered_map<std::string, int> ids = Inverted(NameById());
    return ids;
}

const std::unordered_set<std::string>& ReservedDeviceNames()
{
    // Entries are bare names, so a look-up with an extension, such as "CON.TXT", finds nothing.
    static const std::unordered_set<std::string> names{
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    return names;
}

const ScaleTable& GetScaleTable()
{
    // For "Major", 0xAB5 is binary 1010 1011 0101, which sets bits 0, 2, 4, 5, 7, 9 and 11: C, D,
    // E, F, G, A and B. Its weights give those classes 2 or more and the others 1. Mask and
    // weights are separate data and neither is computed from the other, so a changed scale needs
    // both looked at. The map has no defined iteration order, so the order of the rows here does
    // not reach callers.
    static const ScaleTable table{
        {"Chromatic", {0xFFF, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}}},
        {"Major", {0xAB5, {6, 1, 3, 1, 4, 2, 1, 4, 1, 2, 1, 3}}},
        {"Natural Minor", {0x5AD, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 3, 1}}},
        {"Harmonic Minor", {0x9AD, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 1, 3}}},
        {"Melodic Minor", {0xAAD, {6, 1, 2, 4, 1, 2, 1, 4, 1, 3, 1, 3}}},
        {"Lydian", {0xAD5, {6, 1, 2, 1, 4, 1, 4, 4, 1, 2, 1, 2}}},
        {"Mixolydian", {0x6B5, {6, 1, 2, 1, 4, 3, 1, 4, 1, 2, 4, 1}}},
        {"Dorian", {0x6AD, {6, 1, 2, 4, 1, 2, 1, 4, 1, 4, 3, 1}}},
        {"Phrygian", {0x5AB, {6, 4, 1, 4, 1, 2, 1, 4, 2, 1, 3, 1}}},
        {"Locrian", {0x56B, {6, 4, 1, 4, 1, 2, 4, 1, 2, 1, 3, 1}}},
        {"Major Pentatonic", {0x295, {6, 1, 4, 1, 5, 1, 1, 5, 1, 4, 1, 1}}},
        {"Minor Pentatonic", {0x4A9, {6, 1, 1, 5, 1, 4, 1, 5, 1, 1, 4, 1}}},
        {"Blues", {0x4E9, {6, 1, 1, 5, 1, 4, 3, 5, 1, 1, 4, 3}}},
        {"Fifth", {0x081, {6, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 1}}},
        {"Acid Trap Style", {0x5AB, {6, 5, 1, 4, 1, 2, 1, 5, 2, 1, 4, 1}}},
        {"Pentacidic", {0x4A3, {6, 5, 1, 1, 1, 3, 1, 5, 1, 1, 5, 1}}},
        {"All About The Bass", {0x5AB, {6, 3, 1, 3, 1, 2, 1, 3, 2, 1, 3, 1}}},
        {"Fifth Cruiser", {0x5A9, {6, 1, 1, 2, 1, 4, 1, 5, 4, 1, 4, 1}}},
        {"Acid Dreams", {0x6CD, {6, 1, 2, 2, 1, 1, 2, 3, 1, 2, 5, 1}}},
        {"Wonky Acid", {0x209, {6, 1, 1, 5, 1, 1, 1, 1, 1, 5, 1, 1}}},
        {"Diminished", {0x249, {6, 1, 1, 4, 1, 1, 4, 1, 1, 4, 1, 1}}},
        {"Desert", {0x4B3, {6, 4, 1, 1, 5, 4, 1, 2, 1, 1, 4, 1}}},
        {"Maj/Min", {0x499, {6, 1, 1, 5, 4, 1, 1, 3, 1, 1, 4, 1}}},
        {"BlueAcid", {0x6BD, {6, 1, 2, 3, 3, 2, 1, 4, 1, 3, 4, 1}}},
        {"Asian Penta", {0x295, {6, 1, 6, 1, 5, 1, 1, 5, 1, 5, 1, 1}}},
        {"Contrasting Minor", {0x5AD, {6, 1, 2, 5, 1, 2, 1, 5, 2, 1, 3, 1}}},
        {"Oriental", {0x6CD, {6, 1, 4, 2, 1, 1, 2, 4, 1, 4, 2, 1}}},
        {"Japanese Thriller", {0x18D, {6, 1, 4, 3, 1, 1, 1, 4, 3, 1, 1, 1}}},
        {"Swinggity", {0x4E9, {6, 1, 1, 5, 1, 4, 5, 4, 1, 1, 2, 1}}},
    };
    return table;
}

} // namespace Ondrel::JuceOndrelLib
