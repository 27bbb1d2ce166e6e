#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The unset colour of the combo boxes' colour members.
inline const juce::Colour kComboboxUnsetColour{0x00FFFFFFu};

// The look of every combo-box-like widget: one line of text (the current
// item) beside an optional drop-down glyph drawn with an icon font at the
// left or right edge. It owns no model: subclasses bind the values, open
// their popup and call SetUpDropDown from their XML reader. Message thread.
class ComboboxView : public DeclarativeUI::SmartComponent {
public:
    explicit ComboboxView(const std::string& name);
    ~ComboboxView() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    // "text-color-hover", read only when no hover text colour differs from the normal one.
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    // Reads the text and drop-down attributes (the drop-down ones only when
    // "display-drop-down" is present).
    void SetUpDropDown(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // Shows an item's text (cut to "nb-char-max"; the default text instead
    // when there is one) and emits "TextChanged" with the item's text.
    void SetDisplayedText(const std::string& itemText);
    // Narrows the text area to leave the glyph its room.
    void LayoutDropDown();

    // Painted after the glyph and before the disabled tint.
    virtual void PaintAdditionalContent(juce::Graphics& g) = 0;

    // The glyph's box as painted last, in component pixels (for tests and tools).
    juce::Rectangle<int> GetLastDropDownBox() const { return mLastDropDownBox; }

    std::string mDefaultText;
    int mMaxCharacters = -1;
    bool mTextDisplayed = true;
    bool mDropDownDisplayed = false;
    std::string mDropDownGlyph;
    int mDropDownOffsetX = 0;
    int mDropDownOffsetY = 0;
    juce::Colour mDropDownColour = kComboboxUnsetColour;
    juce::Colour mDropDownHoverColour = kComboboxUnsetColour;
    juce::Font mDropDownFont;
    bool mDropDownOnLeft = false;
    float mDropDownSize = -1.0f;
    bool mResponsiveDropDown = false;

private:
    // The declared text x of the drawable, before any drop-down layout, in unscaled pixels.
    float DeclaredTextX();

    std::optional<float> mDeclaredTextX;
    juce::Rectangle<int> mLastDropDownBox;
};

} // namespace Ondrel::JuceOndrelLib
