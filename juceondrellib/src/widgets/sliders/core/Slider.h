#pragma once

#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "ISlider.h"

#include <memory>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The image-strip slider of the tags "knob" and "fader": the value shown as a
// frame of an image strip, a cursor image on a track, plain bars, a bar with
// an icon glyph or text, in one of nine styles. Drags, wheel, gestures,
// mapping and value texts are the slider base's.
// The text style types a value in after a double click ("type-value").
class Slider : public ISlider, public juce::TextEditor::Listener {
public:
    enum Style : int {
        kRotaryKnob = 0, kVerticalFader = 1, kVerticalBar = 2, kVerticalFaderAndBar = 3, kHorizontalFader = 4,
        kHorizontalBar = 5, kHorizontalFaderAndBar = 6, kDraggableText = 7, kDraggableIcon = 8
    };

    // What the XML says beyond the slider base's record.
    struct SSliderAttribute {
        std::string image;
        int imageCount = 0;
        Style style = kRotaryKnob;
        int faderCursorSize = -1;
        bool styleReverse = false;
        float origin = 0.0f;
        bool circular = false;
        bool showGhost = false;
        float innerWidth = 1.0f;
        int shiftPx = 0;
        int croppingMin = 0;
        int croppingMax = 0;
        bool typeValue = false;
        std::optional<juce::Colour> focusedBgColour;
        std::optional<juce::Colour> focusedBorderColour;

        // Reads the node, then its "predefined-style"; errors throw Ondrel::CException.
        SSliderAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
        SSliderAttribute() = default;
    };

    Slider(const std::string& name, const ISliderAttribute& base, const SSliderAttribute& attribute,
           DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids);

    // The builder's creator of "knob" and "fader".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 IMidiAssignmentManager* midiManager,
                                                                 DeclarativeUI::SShared& shared);
    // Everything a strip slider's node says: its "param" list (the single
    // parameter first), the slider base's record and the strip record.
    struct SNodeReading {
        DeclarativeUI::ParametersAttributes::SParameterAttribute parameters;
        ISliderAttribute base;
        SSliderAttribute attribute;
    };
    static SNodeReading ReadNode(rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared);
    // Controllers, MIDI learn and tooltips of every listed parameter, then the first view update.
    void BindParameters(rapidxml::xml_node<char>* node, const std::string& name, IMidiAssignmentManager* midiManager,
                        DeclarativeUI::SShared& shared,
                        const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // A width or height of 0 takes that of the image under key (one strip frame, or the single image).
    void SetSizeFromFrame(const std::string& key);
    // One of the nine names; others log a warning ("description") and give kRotaryKnob.
    static Style ParseStyle(const std::string& text);

    // The main parameter's value as shown: discrete values by index, "style-reverse" applied.
    float GetDisplayedPosition();
    static juce::Colour GhostColourOf(juce::Colour foreground);

    // With discretization steps one drag event moves one step (nothing below a tenth of the range).
    DragResult ApplyDragDelta(ParamId id, float base, float delta) override;
    // The strip slider's own rates: a discrete vertical fader takes twice its height for the range.
    float GetDragSensitivity(const juce::MouseEvent& e, ParamId id) override;
    // A press outside the cursor's tolerance ("fader-cursor-size") first jumps the value there.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // The text style with "type-value" opens the value editor instead of resetting.
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // --- typed value entry (kDraggableText with "type-value") ---------------------------
    // The editor over the slider, null for other sliders.
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }
    bool IsEditorShown() const { return mTextEditor != nullptr && mTextEditor->isVisible(); }
    void OpenTextEditor();
    // Hides the editor and leaves the modal state; no value changes.
    void CloseTextEditor();
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    // Input elsewhere while the editor is shown closes it.
    void inputAttemptWhenModal() override;
    void LayoutChildren() override;
    static constexpr int kMaxTypedLength = 6;
    static constexpr const char* kTypedCharacters = "-0.123456789";
    void UpdateViewFromModel(ParamId id) override;
    void SetExternalValue(ParamId id, float value) override;
    std::string GetValueText(ParamId id) override;
    void PaintContent(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    std::string_view GetViewTypeName() const override { return "knob"; }

    int GetFrameIndex() const { return mFrameIndex; }
    int GetGhostFrameIndex() const { return mGhostFrameIndex; }
    int GetImageCount() const { return mImageCount; }
    int GetStepCount() const { return mStepCount; }
    Style GetStyle() const { return mStyle; }
    float GetInnerWidth() const { return mInnerWidth; }
    bool HasFocusedColours() const { return mFocusedBgColour.has_value(); }
    bool IsTypeValue() const { return mTypeValue; }
    // The cursor image's rectangle at position p (image size iw x ih).
    juce::Rectangle<int> GetCursorBounds(int iw, int ih, float p) const;
    // The thumb's centre at position p by style: where the pointer goes back after an unbounded drag.
    juce::Point<int> GetThumbCentre(float p);
    std::optional<juce::Point<int>> GetOwnReleasePoint() override { return GetThumbCentre(GetDisplayedPosition()); }

    bool mDragDisabled = false;
    int mNbDiscretizationSteps = -1;
    // Set: a press within the cursor's tolerance keeps the value (and a
    // slider without "fader-cursor-size" never jumps). Clear: every press on
    // a fader or bar jumps to the pointer (a click-and-drag stroke's targets).
    bool mJumpOnlyAwayFromThumb = true;

    static constexpr const char* kImageKey = "image";

protected:
    // The current parameter's value count when it is discrete, else none; a
    // "discrete-value-offset" on a continuous parameter throws (and leaves none).
    void RefreshStepCount();
    // Loads the "image" text as a strip (2 frames or more) or a single image;
    // a failure throws "Can't find image strip|image <image> for <what> <name>".
    void LoadMainImage(const SSliderAttribute& attribute, const std::string& what);
    // Redraws image over area filled with the MIDI-learn colour while learning.
    void PaintLearnImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area);

private:

    bool IsHorizontalStyle() const { return mStyle >= kHorizontalFader && mStyle <= kHorizontalFaderAndBar; }
    void JumpToClick(const juce::MouseEvent& e);
    // Writes the typed text; false when it is not a number (printed on standard output).
    bool CommitTypedText(const std::string& text);
    int FrameFor(float position) const;
    void PaintStrip(juce::Graphics& g, float p);
    void PaintFallbackBar(juce::Graphics& g, float p);
    void PaintVerticalBar(juce::Graphics& g, float p);
    void PaintHorizontalBar(juce::Graphics& g, float p);
    void PaintFaderCursor(juce::Graphics& g, float p);
    void PaintIcon(juce::Graphics& g, float p);
    void PaintText(juce::Graphics& g);
    // Fills area with the MIDI-learn colour while learning (true when it did).
    bool PaintLearnFill(juce::Graphics& g, juce::Rectangle<int> area);
    bool HasGhost(float p) const;
    juce::Colour HoverTint() const;

    int mImageCount = 0;
    int mStepCount = -1;
    Style mStyle = kRotaryKnob;
    bool mStyleReverse = false; // as read; the shown direction is the base's mReverse
    bool mCircular = false;
    int mFaderCursorSize = -1;
    float mOrigin = 0.0f;
    int mFrameIndex = 1;
    int mCroppingMin = 0;
    int mCroppingMax = 0;
    std::optional<juce::Colour> mFocusedBgColour;
    std::optional<juce::Colour> mFocusedBorderColour;
    bool mTypeValue = false;
    bool mShowGhost = false;
    float mGhostValue = -1.0f;
    int mGhostFrameIndex = 1;
    float mInnerWidth = 1.0f;
    int mShiftPx = 0;
    std::unique_ptr<juce::TextEditor> mTextEditor;
};

} // namespace Ondrel::JuceOndrelLib
