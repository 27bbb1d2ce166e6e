/*
 * Draws one display button as a single message built from its style, toggle state, icon, colours
 * and texts. SetAttributes reads the style and icons from the screen file, DisplayImpl then picks
 * the plain or active variant of each part, and CV3Format encodes the result. Having an icon
 * decides the layout: with one no text is sent, without one up to two lines are. A button without
 * an index sends nothing, and one that gets hidden blanks its own display.
 */
#include "Midi/Controllers/Clavero3/CV3SysexButton.h"

#include "log/CLog.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/Controllers/SysexUIBuilder.h"
#include "Utils/XMLTextAttributes.h"

#include <array>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {

// The fourth style is known to files only by the hash of its name.
constexpr uint64_t kFourthStyleHash = 0xf646befdff5aa19aULL;

// Counts bytes, not characters.
constexpr std::size_t kMaxTextBytes = 10;

// Returns a view into text, which must therefore outlive the message's encoding.
std::string_view FirstBytes(const std::string& text)
{
    return std::string_view(text).substr(0, kMaxTextBytes);
}

} // namespace

CV3SysexButton::CV3SysexButton(std::string_view name) : SysexButton(name, std::nullopt)
{
    // The button draws itself empty when it goes out of sight.
    ConnectHidden([this] { OnHidden(); });
}

CV3SysexButton::~CV3SysexButton()
{
    // The hidden callback captures this, so it must not run once the button is gone. For a
    // CV3SysexButtonControlled this is the second call, as its own destructor makes one first.
    EndSlotConnections();
}

int32_t CV3SysexButton::StyleFromName(std::string_view name)
{
    if (name == "folded")
        return kFolded;
    if (name == "active")
        return kActive;
    if (name == "active-tab")
        return kActiveTab;
    if (name == "on")
        return kOn;
    // The empty name is kept from the hash comparison, so a missing style attribute ends up as
    // kPlain, like an unknown name.
    if (!name.empty() && SysexUIBuilder::TagHash(name) == kFourthStyleHash)
        return kFourth;
    return kPlain;
}

// An unknown or empty name gives no icon, which makes the button a text button.
std::optional<uint16_t> CV3SysexButton::IconFromName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, uint16_t>, 8> kIcons{{{"arrow-top", 1},
                                                                                   {"arrow-bottom", 2},
                                                                                   {"validate", 15},
                                                                                   {"delete", 16},
                                                                                   {"favorite-empty", 17},
                                                                                   {"favorite-filled", 18},
                                                                                   {"search", 22},
                                                                                   {"edit", 24}}};
    for (const auto& [iconName, number] : kIcons)
        if (iconName == name)
            return number;
    return std::nullopt;
}

void CV3SysexButton::OnAllLoaded(SysexShared& /*shared*/)
{
    // mIndex counts from 0, so 8 is the first value past the last button, while the logged text
    // counts from 1. The index is left as it is.
    if (!mIndex || *mIndex < 8)
        return;
    const char* file = LogDetail::BaseName(__FILE__);
    CSingleton<CLog>::GetInstance()->LogArgs("midi", CLog::kError, "Condition failed  => ",
                                             "[CV3SysexButton] Index assignment must be within 1..8 (inclusive)",
                                             "\n", "in file : ", file, ":", 36, "\n", "(title=", mName, ")");
}

// mIcon alone picks the column pair, even when the active icon is the one shown. An active tab
// without an icon that is switched on reads row 3, column 2 + 1, and gives 7.
uint8_t CV3SysexButton::GetAppearanceCode() const
{
    // Rows: style; columns: with icon off, on, without icon off, on.
    static constexpr uint8_t kCodes[6][4] = {{10, 12, 1, 1}, {4, 6, 4, 6}, {2, 3, 2, 3},
                                             {5, 7, 5, 7},   {5, 6, 5, 6}, {11, 11, 3, 3}};
    if (mStyle < 0 || mStyle > kOn)
        return 1;
    return kCodes[mStyle][(mIcon ? 0 : 2) + (mToggleState ? 1 : 0)];
}

// A plain button at index 0 with the text "Play", no icon and no colour sends id 1 with state 1 in
// key 0, one line in key 1, no colour in key 2, "Play" in key 5 and an empty key 6.
void CV3SysexButton::DisplayImpl()
{
    if (!mIndex)
        return;
    const std::optional<uint32_t>& colour = mToggleState ? mColorActive : mColour;
    const std::optional<uint16_t>& icon = mToggleState ? mIconActive : mIcon;
    std::map<uint8_t, CV3Format::FieldValue> fields;
    fields[2] = CV3Format::FieldValue::Byte(colour ? 1 : 0);
    if (icon)
        fields[3] = CV3Format::FieldValue::Byte(static_cast<uint8_t>(*icon & 0xFF));
    if (colour)
        fields[4] = CV3Format::FieldValue::Colour(*colour);
    // The texts must outlive the encoding below.
    const std::string line1 = mIcon ? std::string() : GetLineText(true);
    const std::string line2 = mIcon ? std::string() : GetLineText(false);
    if (!mIcon) {
        // The number of lines that have text, 0 to 2; keys 5 and 6 are sent even when empty.
        fields[1] = CV3Format::FieldValue::Byte(static_cast<uint8_t>((line1.empty() ? 0 : 1) + (line2.empty() ? 0 : 1)));
        fields[5] = CV3Format::FieldValue::Text(FirstBytes(line1));
        fields[6] = CV3Format::FieldValue::Text(FirstBytes(line2));
    }
    std::vector<uint8_t> message =
        CV3Format::ButtonStateMsg(static_cast<int>(*mIndex & 0xFF), GetAppearanceCode(), fields);
    SendSysex(message);
}

void CV3SysexButton::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    SysexButton::SetAttributes(node, shared);
    mStyle = StyleFromName(XMLUtils::GetAttributeString(shared, "style", &node, nullptr, ""));
    mIcon = IconFromName(XMLUtils::GetAttributeString(shared, "icon", &node, nullptr, ""));
    mIconActive = IconFromName(XMLUtils::GetAttributeString(shared, "icon-active", &node, nullptr, ""));
    // Without a known active icon the plain one is shown in both states, so switching on does not
    // lose the picture.
    if (!mIconActive && mIcon)
        mIconActive = mIcon;
}

// A plain button has no second line; CV3SysexButtonControlled overrides this to put its value
// there. The active text is used only when there is one, otherwise the plain text stays.
std::string CV3SysexButton::GetLineText(bool firstLine) const
{
    if (!firstLine)
        return {};
    return mToggleState && !mTextActive.empty() ? mTextActive : mText;
}

// State 0 with no further fields is the empty button. Before loading, or without an index, there
// is nothing on the display to clear.
void CV3SysexButton::OnHidden()
{
    if (!mLoaded || !mIndex)
        return;
    std::vector<uint8_t> message = CV3Format::ButtonStateMsg(static_cast<int>(*mIndex & 0xFF), 0);
    SendSysex(message);
    // A redraw still waiting is dropped too, or it could draw the hidden button again over the
    // blank.
    stopTimer(kRefreshTimer);
    mDisplayPending = false;
}

} // namespace Ondrel::WrapperLib
