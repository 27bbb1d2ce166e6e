#pragma once

#include "xml/XmlForward.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "widgets/buttons/ButtonBase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MidiAssignable;

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The image, SVG and text button of the tags "button" and "icon-button": a
// toggle that is bistable (a click flips it) or monostable (on while
// pressed), with per-state images, texts and colours, an optional icon glyph
// beside or instead of the label and an optional sliding switch knob. Many
// widgets derive from it. Message thread only.
class Button : public ButtonBase {
public:
    // toggleMode: 1 bistable, 0 monostable.
    explicit Button(const std::string& name, int toggleMode = 1);
    ~Button() override;

    // The creator of "button" and "icon-button" (errors throw Ondrel::CException).
    static std::unique_ptr<Button> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);
    // Apply the records the readers of ButtonAttributes.h give.
    void SetToggleAttributes(const ButtonAttributes& rec);
    void SetIconAttributes(const IconAttribute& rec);
    void SetSwitchAttributes(const SwitchAttribute& rec) { mSwitch = rec; }
    // As the slot "SetBackgroundColorInactive": the off state's background, shown at once when off.
    void SetInactiveBackgroundColour(juce::Colour colour);
    juce::Colour GetInactiveBackgroundColour() const { return mBgColourInactive; }
    // The icon font of that file name from the font table.
    void SetIconFont(const std::string& fontName);

    bool GetToggleState() const override { return mToggleState; }
    // Always the full update: colours, label swap, effects, signals, listeners.
    void SetToggleState(bool on) override;
    // The image of a state ("img-disable" when disabled, else by hover and state); invalid when none.
    virtual juce::Image GetStateImage(bool state) const;

    // The border colours of a state.
    void UpdateStateColours(bool state);
    // The label colour of a state (off or on).
    juce::Colour GetTextColourOfState(bool active) const { return mTextColours[active ? 1 : 0]; }
    // Recomputes the icon box and the label rectangle.
    void UpdateIconLayout();
    // The label colour of one toggle state (re-applied at once to the current state).
    void SetTextColourOfState(bool active, juce::Colour colour);
    // The fill and the border colour of one toggle state (re-applied at once to the current state).
    void SetBackgroundColourOfState(bool active, juce::Colour colour);
    void SetBorderColourOfState(bool active, juce::Colour colour);
    juce::Colour GetBorderColourOfState(bool active) const { return active ? mBorderColourActive : mBorderColourInactive; }
    juce::Colour GetBackgroundColourOfState(bool active) const { return active ? mBgColourActive : mBgColourInactive; }
    // The hover border colours (off, on) and the hover fill while on; unset clears them.
    void SetHoverBorderColours(juce::Colour off, juce::Colour on);
    void SetHoverActiveColour(juce::Colour colour) { mHoverActiveColour = colour; }
    // The label colour while the mouse is over the off state (as the slot "SetTextColorHover").
    void SetHoverTextColour(juce::Colour colour) { mTextColourHover = colour; }
    // The icon glyphs (none when empty), then the icon layout again.
    void SetIconText(const std::string& text);
    // While on, the off state's glyph instead of the active one (a button on for another reason than a click).
    void ShowPlainIconText();

    // --- juce::Component ---------------------------------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void enablementChanged() override;

    // --- SmartComponent ----------------------------------------------------
    // The icon-button look again where the XML's common attributes left a part unset.
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void PaintDisabledOverlay(juce::Graphics& g) override;
    void LayoutChildren() override;
    const ADrawable* GetCurrentDrawable() const override;
    using SmartComponent::GetCurrentDrawable;
    const AttributesMap& GetAttributesMap() const override;

    // The seam that tells whether an event comes from a touch source (a
    // release outside a button toggles it only for touch input); tests
    // replace it, null restores JUCE's answer.
    using InputSourceKindProbe = std::function<bool(const juce::MouseEvent&)>;
    static void SetTouchInputProbe(InputSourceKindProbe probe);
    static bool IsTouchInput(const juce::MouseEvent& e);

    bool IsBistable() const { return mToggleMode == 1; }
    const ButtonIconLayout& GetIconLayout() const { return mIconLayout; }
    const ButtonSwitch& GetSwitch() const { return mSwitch; }
    const std::string& GetIconText() const { return mIconText; }
    bool HasIcon() const { return mHasIcon; }
    const juce::Font& GetIconFont() const { return mIconFont; }
    const std::vector<ButtonFxState>& GetFxStates() const { return mFxStates; }
    // The icon box in pixels of the current size.
    juce::Rectangle<float> GetIconBox() const;

protected:
    // The icon record when the tag is iconTag or "is-icon" is true, and the switch record when "switch" is true.
    void ReadIconAndSwitch(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                           std::string_view iconTag);
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    // The button may toggle for this click (right-click-only, left-click-only).
    bool PassesClickFilter(const juce::MouseEvent& e) const;
    // Neither the button nor an ancestor is disabled.
    bool IsEnabledHere() const { return !IsDisabledHere(); }
    // The MIDI-learn overlay of a bound button: when the assignable shows one,
    // the state image (or the whole button) filled with its colour.
    void PaintMidiLearnMask(juce::Graphics& g, const MidiAssignable& assignable) const;
    // The image of the current toggle state over the whole button.
    void PaintStateImage(juce::Graphics& g);

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base);

    // The label colour of the hover look for a state.
    void ApplyHoverTextColour(bool state);
    // The state colour of the label on the normal look.
    void ApplyStateTextColour(bool state);
    // The hover fill (transparent white clears it; repaint on mouse activity exactly while one is set).
    void SetHoverFill(juce::Colour colour);
    // Background of the normal look and hover fill for a state.
    void ApplyStateBackground(bool state);
    void SwapLabelAndGlyph(bool on);
    // Rounded corners, the white hover fill, the black fill and the white disabled tint;
    // with onlyUnset, only the parts that nothing set.
    void ApplyIconLook(bool onlyUnset);
    void ApplyEffectStates(bool on);
    void EmitStateChange(bool on);
    // "ToggleStatus" and "ToggleStatusInverted" of the current state.
    void EmitStatus();
    // The key of the state image that the current state, hover and enablement show.
    std::string CurrentImageKey(bool state) const;
    // The same, whatever the enablement.
    std::string StateImageKey(bool state) const;
    bool HoverImageDiffers() const;
    // The label colour of the normal look resolved along its chain.
    juce::Colour ResolvedTextColour() const;
    // Painting steps.
    void PaintSvgImage(juce::Graphics& g, const std::string& key);
    void PaintIcon(juce::Graphics& g);
    void PaintIconGlow(juce::Graphics& g, juce::Colour colour, const juce::Rectangle<float>& box,
                       juce::Justification justification) const;
    void PaintSwitch(juce::Graphics& g);
    juce::Colour IconColour() const;
    // A slot's colour text: hexadecimal ARGB, anything else unset.
    static juce::Colour ParseSlotColour(const std::string& text);
    void SetStateTextMember(bool active, const std::string& text);

    uint8_t mToggleMode;
    bool mToggleState = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    bool mTextColoursSet = false;
    juce::Colour mTextColours[2] = {kUnsetColour, kUnsetColour}; // inactive, active
    juce::Colour mTextColourHover = kUnsetColour;
    juce::Colour mTextColourHoverActive = kUnsetColour;
    bool mBgColoursSet = false;
    bool mBorderColoursSet = false;
    juce::Colour mBgColourActive = kUnsetColour;
    juce::Colour mBgColourInactive{0x00000000u};
    juce::Colour mFgColourEnabled{0x00000000u};
    juce::Colour mBorderColourActive = kUnsetColour;
    juce::Colour mBorderColourInactive{0x00000000u};
    juce::Colour mBorderColourHover = kUnsetColour;
    juce::Colour mBorderColourHoverActive = kUnsetColour;
    juce::Colour mBgColourHover = kUnsetColour;
    bool mHoverFillCaptured = false;
    juce::Colour mHoverActiveColour = kUnsetColour;
    std::string mTextActive;
    std::string mTextInactive;
    std::string mIconTextActive;
    std::string mSavedIconText;
    std::string mHoverText;
    bool mTextGlowActive = false;
    bool mHasIcon = false;
    std::string mIconText;
    std::string mIconFontName;
    juce::Font mIconFont;
    ButtonIconLayout mIconLayout;
    ButtonSwitch mSwitch;
    std::vector<ButtonFxState> mFxStates;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mToggleStateChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mToggleStateChangedInverted;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mToggleOn;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mToggleOff;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mToggleStatus;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mToggleStatusInverted;
};

} // namespace Ondrel::JuceOndrelLib
