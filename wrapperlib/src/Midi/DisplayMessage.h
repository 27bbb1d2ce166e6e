#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {
struct BrowsingDisplay;
}

namespace Ondrel::WrapperLib {

// One of the essential keyboard's four context buttons as its display shows it.
struct ScreenButton {
    std::string label;
    uint8_t icon = 0;
    uint8_t highlight = 0;
    // Goes to the button's lamp only.
    int ledState = 0;

    bool operator==(const ScreenButton&) const = default;
};

// The bytes of the hardware display messages. A field message (any controller)
// is, per field in key order, the key byte, the text and a NUL; a page message
// (the essential keyboard) opens with its page type and may end with 0x01.
class DisplayMessage {
public:
    using Fields = std::map<int, std::string>;
    using Bytes = std::vector<uint8_t>;

    // Page types of the essential keyboard.
    enum PageType : uint8_t {
        kTitlePage = 1,
        kButtonsPage = 3,
        kSplitPromptPage = 18,
        kPopupModeFourPage = 20,
        kPopupPage = 21,
        kMessagePage = 23,
        kQuestionPage = 26,
        kFilterPage = 27,
        kLoadedPresetPage = 28,
        kPartRangesPage = 29,
        kPartPropertyPage = 30,
        kBrowsedPresetPage = 31,
    };
    // Field texts 1 and 2 of a field message keep this many bytes.
    static constexpr size_t kFieldWidth = 16;
    // The essential keyboard's parameter-name width.
    static constexpr size_t kNameWidth = 14;

    static Bytes FieldMessage(const Fields& fields);
    static Bytes PageMessage(uint8_t type, const Fields& fields, bool trailing);
    static Bytes TitlePage(uint8_t code, const std::string& title);
    static Bytes ButtonsPage(const std::array<ScreenButton, 4>& buttons);
    // A one-byte text.
    static std::string Byte(int value) { return std::string(1, static_cast<char>(value & 0xFF)); }
    // The text cut to width, centred with blanks (the odd blank after it).
    static std::string CenterInWidth(std::string_view text, size_t width);
    // A name of the essential display's width or more: its first 13 bytes and "...".
    static std::string FitName(const std::string& name);
    // The filter lines of a field message; kind 0 adds no "i" field.
    static Fields FilterFields(const JuceOndrelLib::BrowsingDisplay& filter, bool decorate, bool arrows, int kind);
    // "Bass" 3, 4 ... "Template" 51, 0; any other name 0, 0.
    static std::pair<uint8_t, uint8_t> CategoryCodes(const std::string& category);
    // A unit as the displays show it: one beginning with "s-ms" as "s", "ms-s" as "ms".
    static std::string UnitText(const std::string& unit);
    // Bytes of a plain text message.
    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
};

} // namespace Ondrel::WrapperLib
