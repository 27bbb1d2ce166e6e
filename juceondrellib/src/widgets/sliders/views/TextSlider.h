#pragma once

#include "widgets/sliders/core/ISlider.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The slider view "textslider": the main parameter's value as a line of text
// (mapped value with unit and precision, value text, fixed texts for exact
// positions, a prefix, or the tooltip's value text), with focus corners, an
// arrow glyph at the right edge and value spans, markers and ranges along its
// bottom for the features. A click gives it the keyboard focus; typing a
// number opens a small editor over the text and Return writes the value.
class TextSlider : public ISlider, public juce::TextEditor::Listener {
public:
    // How the numbers of a discrete parameter's value texts follow each other.
    enum ValueTextsOrder : int32_t { kUnordered = 0, kIncreasing = 1, kDecreasing = 2 };
    // The characters a typed value may hold, and how many.
    static constexpr const char* kAllowedCharacters = "-0.123456789";
    static constexpr int kMaxTypedLength = 6;
    // A click held this long without moving opens the editor ("show-text-editor-on-click").
    static constexpr juce::int64 kLongClickMs = 134;

    TextSlider(const std::string& name, const ISliderAttribute& attribute,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids);
    ~TextSlider() override;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "textslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    // Rebuilds the text when the main parameter's position changed (or no text is shown yet).
    void UpdateViewFromModel(ParamId id) override;
    void SetMainParamIndex(std::size_t index) override;
    void PaintContent(juce::Graphics& g) override;

    // --- drawing hooks: along the bottom edge, the marker text in the lower half --------
    void DrawValueSpan(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, bool bipolar, float start,
                       float length) override;
    void DrawValueMarker(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, ParamId id,
                         float position) override;
    void DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour colour, juce::Colour overlay,
                        ParamId id) override;
    // The rectangles those hooks fill (for a span: the main bar, then the mirrored one).
    std::vector<juce::Rectangle<float>> GetSpanRects(float length, bool bipolar) const;
    juce::Rectangle<float> GetTrailRect(const ValueTrail& trail) const;

    // --- typed entry ---------------------------------------------------------------------
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, ParamId& id) override;
    bool CanDrag() const override { return !mMouseDownInText; }
    void ShowTextEditor(bool show);
    void AnalyseValueTexts();
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // Passed on to the parent.
    void mouseMagnify(const juce::MouseEvent& e, float scale) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void enablementChanged() override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    juce::TextEditor& GetTextEditor() { return *mTextEditor; }
    bool IsEditorShown() const { return mEditorShown; }
    bool HasTypingFocus() const { return mHasFocus; }
    bool TextsAreNumbers() const { return mTextsAreNumbers; }
    ValueTextsOrder GetTextsOrder() const { return mTextsOrder; }
    // The glyph box width: the slider height unless "arrows-size" gives one.
    float GetArrowsBoxWidth() const;

    bool mDisplayTooltip = false;
    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    std::string mUnit;
    bool mDisplayParamText = false;
    bool mAdaptPrecision = false;
    bool mShowTextEditorOnClick = false;
    std::vector<DeclarativeUI::ParamDisplayInfo> mTooltipInfos;
    uint32_t mPrecisionDisplayed = 3;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    bool mEditorShown = false;
    bool mHasFocus = false;
    bool mKbdEditable = true;
    bool mTextsAreNumbers = false;
    ValueTextsOrder mTextsOrder = kUnordered;
    std::map<float, std::string> mTextForValue;
    float mSpanHeight = 0.2f;
    bool mRoundedSpan = false;
    bool mBipolarSpanEqualThickness = false;
    bool mValueMarker = false;
    bool mFuzzyMarkerSpan = false;
    bool mDisplayArrows = false;
    juce::Colour mArrowsColour{0x00000000u};
    juce::Colour mArrowsHoverColour{0x00000000u};
    juce::Font mArrowsFont;
    std::string mArrowIcon;
    float mArrowsSize = -1.0f;
    bool mMouseDownInText = false;
    std::string mTextPrefix;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    class GlobalPressListener;

    // A press on another component than the editor ends the entry.
    void OtherComponentPressed(const juce::MouseEvent& e);
    void StartGlobalListening();
    void StopGlobalListening();
    // The displayed text of the main parameter id (the rule of the view).
    std::string BuildText(ParamId id, float position);
    std::string FormatFixed(float value) const;
    void PaintFocusCorners(juce::Graphics& g, float width, float height);
    void PaintArrows(juce::Graphics& g, int width, int height);
    void UpdateMouseCursor();
    void SetUpEditor();
    void CommitTypedValue();
    // The position of typed value v for the main parameter (none: the editor stays open).
    std::optional<float> TypedPosition(float v);

    std::unique_ptr<GlobalPressListener> mGlobalListener;
};

} // namespace Ondrel::JuceOndrelLib
