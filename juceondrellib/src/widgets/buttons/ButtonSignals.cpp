// The button's named signals and slots.
#include "widgets/buttons/Button.h"

#include "DeclarativeUI/signals/OwnedSignal.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace Ondrel::JuceOndrelLib {


// Ties a requested name to its member signal and the signature its receivers need: ToggleOn and
// ToggleOff carry no argument, the other four an int. Any other name is passed to the base class.
bool Button::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "ToggleStateChanged")
        return MakeOwnedSignal(mToggleStateChanged, *this, name, e_void_int);
    if (name == "ToggleStateChangedInverted")
        return MakeOwnedSignal(mToggleStateChangedInverted, *this, name, e_void_int);
    if (name == "ToggleOn")
        return MakeOwnedSignal(mToggleOn, *this, name, e_void_void);
    if (name == "ToggleOff")
        return MakeOwnedSignal(mToggleOff, *this, name, e_void_void);
    if (name == "ToggleStatus")
        return MakeOwnedSignal(mToggleStatus, *this, name, e_void_int);
    if (name == "ToggleStatusInverted")
        return MakeOwnedSignal(mToggleStatusInverted, *this, name, e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

juce::Colour Button::ParseSlotColour(const std::string& text)
{
    if (text.empty())
        return kUnsetColour;
    // strtoul sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good colour.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // Refuses text without digits, trailing characters, overflow and, where unsigned long has 64
    // bits, values beyond 32 bits. "#FF0000" fails at its first character.
    if (end == text.c_str() || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul)
        return kUnsetColour;
    // The number is read as ARGB: "FFFF8000" is an opaque orange, while "FF8000" leaves the alpha
    // at 0.
    return juce::Colour(static_cast<juce::uint32>(value));
}

void Button::SetIconText(const std::string& text)
{
    mIconText = text;
    // Has to be set before the layout call, which returns at once for a button without an icon.
    mHasIcon = !text.empty();
    UpdateIconLayout();
}

void Button::SetTextColourOfState(bool active, juce::Colour colour)
{
    // IconColour reads this flag too: once set, a button that is on no longer takes the hover text
    // colour for its glyph.
    mTextColoursSet = true;
    mTextColours[active ? 1 : 0] = colour;
    // Applies the look of the state now showing, which need not be the one whose colour was
    // changed.
    ApplyStateTextColour(mToggleState);
    ApplyHoverTextColour(mToggleState);
}

void Button::SetStateTextMember(bool active, const std::string& text)
{
    (active ? mTextActive : mTextInactive) = text;
    // The text of the state not showing is just stored.
    if (mToggleState == active)
        SetText(text);
}

void Button::SetInactiveBackgroundColour(juce::Colour colour)
{
    SetBackgroundColourOfState(false, colour);
    // SetBackgroundColourOfState does not repaint by itself; the colour slots add their own
    // repaint.
    repaint();
}

void Button::SetBackgroundColourOfState(bool active, juce::Colour colour)
{
    mBgColoursSet = true;
    if (!active) {
        mBgColourInactive = colour;
        if (!mToggleState)
            Background().SetColour(colour);
        return;
    }
    mBgColourActive = colour;
    if (mToggleState) {
        Background().SetColour(colour);
        // The hover fill follows the active colour unless a separate active hover colour is set.
        // The inactive branch leaves the hover fill alone.
        SetHoverFill(mHoverActiveColour != kUnsetColour ? mHoverActiveColour : colour);
    }
}

void Button::SetBorderColourOfState(bool active, juce::Colour colour)
{
    mBorderColoursSet = true;
    (active ? mBorderColourActive : mBorderColourInactive) = colour;
    // Called with the current state, whichever colour was changed.
    UpdateStateColours(mToggleState);
}

void Button::SetHoverBorderColours(juce::Colour off, juce::Colour on)
{
    // Raises the same flag as the plain border colours; both hover colours are stored before the
    // single update.
    mBorderColoursSet = true;
    mBorderColourHover = off;
    mBorderColourHoverActive = on;
    UpdateStateColours(mToggleState);
}

bool Button::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    // A text slot: the change applied, then a repaint.
    const auto textSlot = [this, &name](std::function<void(const std::string&)> apply) {
        // The slot outlives this call, so it owns apply by value, and this must remain valid as
        // long as the slot can be called. The name is captured by reference because it is used
        // only during registration.
        RegisterSlot(name, e_void_string, Text([this, apply = std::move(apply)](const std::string& text) {
                         apply(text);
                         RepaintPaintBounds();
                     }));
    };
    // A colour slot: the hexadecimal text read as a colour, applied, then a repaint.
    const auto colourSlot = [&textSlot](std::function<void(juce::Colour)> apply) {
        // Text that is not a colour arrives as kUnsetColour and is applied like any other value.
        textSlot([apply = std::move(apply)](const std::string& hex) { apply(ParseSlotColour(hex)); });
    };
    // The switching slots go through the virtual SetToggleState, so on a ButtonControlled they
    // also write the parameter.
    if (name == "SwitchOn")
        RegisterSlot(name, e_void_void, Void([this] { SetToggleState(true); }));
    else if (name == "SwitchOff")
        RegisterSlot(name, e_void_void, Void([this] { SetToggleState(false); }));
    else if (name == "InverseToggleState")
        RegisterSlot(name, e_void_void, Void([this] { SetToggleState(!GetToggleState()); }));
    else if (name == "ChangeToggleState")
        RegisterSlot(name, e_void_int, Int([this](int v) { SetToggleState(v != 0); }));
    else if (name == "ChangeToggleStateReversed")
        RegisterSlot(name, e_void_int, Int([this](int v) { SetToggleState(v == 0); }));
    else if (name == "ChangeToggleStateBasedOnMiddle")
        RegisterSlot(name, e_void_double, std::function<void(double)>([this](double v) { SetToggleState(v > 0.5); }));
    else if (name == "DisplayHoverImage")
        RegisterSlot(name, e_void_int, Int([this](int v) {
                         // Zero and negative numbers end the forced hover.
                         mForcedHover = v > 0;
                         RepaintPaintBounds();
                     }));
    else if (name == "SetSwitchColor")
        colourSlot([this](juce::Colour c) { mSwitch.mSwitchColour = c; });
    else if (name == "SetTextInactive")
        textSlot([this](const std::string& text) { SetStateTextMember(false, text); });
    else if (name == "SetTextActive")
        textSlot([this](const std::string& text) { SetStateTextMember(true, text); });
    else if (name == "SetTextColorInactive")
        colourSlot([this](juce::Colour c) { SetTextColourOfState(false, c); });
    else if (name == "SetTextColorActive")
        colourSlot([this](juce::Colour c) { SetTextColourOfState(true, c); });
    else if (name == "SetTextColorHover")
        colourSlot([this](juce::Colour c) { mTextColourHover = c; });
    else if (name == "SetBackgroundColorInactive")
        colourSlot([this](juce::Colour c) { SetBackgroundColourOfState(false, c); });
    else if (name == "SetBackgroundColorActive")
        colourSlot([this](juce::Colour c) { SetBackgroundColourOfState(true, c); });
    else if (name == "SetBackgroundColorHover")
        colourSlot([this](juce::Colour c) {
            // Changes the fill in use at once, while the member below keeps the colour.
            SetHoverFill(c);
            mBgColourHover = c;
        });
    else if (name == "SetBorderColorInactive")
        colourSlot([this](juce::Colour c) { SetBorderColourOfState(false, c); });
    else if (name == "SetBorderColorActive")
        colourSlot([this](juce::Colour c) { SetBorderColourOfState(true, c); });
    else if (name == "SetIconText")
        textSlot([this](const std::string& text) { SetIconText(text); });
    else
        return SmartComponent::RegisterSlotImpl(name);
    // Reached when one of the names above matched; for others the base class has already given the
    // answer.
    return true;
}

} // namespace Ondrel::JuceOndrelLib
