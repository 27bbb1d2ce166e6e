/*
 * Encodes texts, icons and filter data into the byte strings that controller screens receive.
 * FieldMessage and PageMessage both turn a key-ordered map into bytes through AppendField;
 * TitlePage and ButtonsPage fill such a map and pass it to PageMessage, while FilterFields only
 * prepares one to be encoded later. Nothing is remembered between calls, so their order does not
 * matter.
 */
#include "Midi/DisplayMessage.h"

#include "PresetBrowser/controller/BrowsingDisplay.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {

// Text bytes are copied as they are, zeros included: key 18 with Byte(0) goes out as 18, 0, 0.
void AppendField(DisplayMessage::Bytes& bytes, int key, std::string_view text)
{
    bytes.push_back(static_cast<uint8_t>(key));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

std::string_view Cut(std::string_view text, size_t width)
{
    return text.substr(0, std::min(text.size(), width));
}

} // namespace

DisplayMessage::Bytes DisplayMessage::FieldMessage(const Fields& fields)
{
    Bytes bytes;
    for (const auto& [key, text] : fields)
        AppendField(bytes, key, key == 1 || key == 2 ? Cut(text, kFieldWidth) : std::string_view(text));
    return bytes;
}

DisplayMessage::Bytes DisplayMessage::PageMessage(uint8_t type, const Fields& fields, bool trailing)
{
    Bytes bytes{type};
    for (const auto& [key, text] : fields)
        AppendField(bytes, key, text);
    if (trailing)
        bytes.push_back(0x01);
    return bytes;
}

DisplayMessage::Bytes DisplayMessage::TitlePage(uint8_t code, const std::string& title)
{
    return PageMessage(kTitlePage, {{1, Byte(code)}, {2, title}}, false);
}

DisplayMessage::Bytes DisplayMessage::ButtonsPage(const std::array<ScreenButton, 4>& buttons)
{
    Fields fields;
    for (size_t index = 0; index < buttons.size(); ++index) {
        // Button 0 takes keys 16 to 18 and button 3 keys 64 to 66, so the sorted map sends the
        // buttons in index order.
        const int base = 16 * static_cast<int>(index + 1);
        fields[base] = Byte(buttons[index].highlight);
        fields[base + 1] = buttons[index].label;
        fields[base + 2] = Byte(buttons[index].icon);
    }
    return PageMessage(kButtonsPage, fields, false);
}

std::string DisplayMessage::CenterInWidth(std::string_view text, size_t width)
{
    const std::string_view cut = Cut(text, width);
    // Cut leaves at most width bytes, so this unsigned subtraction cannot wrap.
    const size_t slack = width - cut.size();
    std::string centred;
    if (slack > 1)
        centred.assign(slack / 2, ' ');
    centred += cut;
    if (slack % 2 == 1)
        centred += ' ';
    return centred;
}

std::string DisplayMessage::FitName(const std::string& name)
{
    std::string fitted = name;
    // A 14-byte name already counts as too long and grows to 16 bytes, which is kFieldWidth; a
    // 13-byte name passes unchanged.
    if (fitted.size() >= kNameWidth)
        fitted.replace(kNameWidth - 1, std::string::npos, "...");
    return fitted;
}

DisplayMessage::Fields DisplayMessage::FilterFields(const JuceOndrelLib::BrowsingDisplay& filter, bool decorate,
                                                    bool arrows, int kind)
{
    const std::string category(Cut(filter.category, kFieldWidth));
    const std::string line1 = decorate ? "<" + CenterInWidth(category, kNameWidth) + ">" : category;
    // The star goes in front before the cut, so it uses one of the 16 bytes and a full-length
    // label loses its last one.
    const std::string value(Cut((filter.isCurrent ? "*" : "") + filter.label, kFieldWidth));
    const std::string line2 = arrows && !value.empty() ? "<" + CenterInWidth(value, kNameWidth) + ">"
                                                       : CenterInWidth(value, kFieldWidth);
    Fields fields{{1, line1}, {2, line2}, {3, filter.extra.empty() ? line1 : filter.extra}};
    if (kind != 0)
        fields[4] = "i" + Byte(kind);
    return fields;
}

std::string DisplayMessage::UnitText(const std::string& unit)
{
    // Searching backwards from position 0 can match at the start only, so this is a prefix test.
    if (unit.rfind("s-ms", 0) == 0)
        return "s";
    if (unit.rfind("ms-s", 0) == 0)
        return "ms";
    return unit;
}

std::pair<uint8_t, uint8_t> DisplayMessage::CategoryCodes(const std::string& category)
{
    // Names must match exactly, including case. A zero second code alone does not mean an unknown
    // name, since Template has one too.
    static const std::unordered_map<std::string, std::pair<uint8_t, uint8_t>> codes = {
        {"Bass", {3, 4}},          {"Keys", {24, 25}},         {"Lead", {26, 27}},
        {"Pad", {33, 34}},         {"Piano", {40, 41}},        {"Electric Piano", {13, 14}},
        {"Organ", {31, 32}},       {"Strings", {49, 50}},      {"Brass & Winds", {5, 6}},
        {"Drums", {11, 12}},       {"Sequence", {45, 46}},     {"Vocal", {55, 56}},
        {"Sound Effects", {47, 48}}, {"Custom", {53, 54}},     {"Template", {51, 0}}};
    const auto found = codes.find(category);
    return found != codes.end() ? found->second : std::pair<uint8_t, uint8_t>{0, 0};
}

} // namespace Ondrel::WrapperLib
