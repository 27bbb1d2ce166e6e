#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "ISliderAttribute.h"
#include "ISliderTimerHover.h"
#include "ISliderTimerReset.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The base of every slider widget: a SmartComponent bound to a list of
// parameters (one of them the main parameter it shows) with its own
// attribute record. It shows the main parameter as a display value in 0..1
// (1 - the parameter value with "reverse"), turns presses, drags, double
// clicks and wheel turns into host-visible edits of it, converts values
// through a knob mapping, rounds edited values to a display precision and
// gives value and tooltip texts. It draws nothing: views draw through the
// hooks below, and feature mix-ins take part through the mouse and drag
// hooks. Message thread only.
class ISlider : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public ISliderAttribute {
public:
    using ParamId = DeclarativeUI::ParamId;
    using PotardMappingVariant = MappingTools::PotardMappingVariant;

    // The event kinds handed to InterceptMouseEvent.
    enum MouseEventKind : int {
        kPress = 0, kRelease = 1, kDrag = 2, kDoubleClick = 3, kWheelDrag = 4, kEnterExit = 5, kMove = 6
    };
    // The no-opinion answers of the hooks.
    static constexpr float kNoSensitivity = 1000.0f;
    static constexpr float kNoDragValue = -1.0f;

    struct DragResult {
        float value = 0.0f;
        // The drag's anchor moves to this step (the next step starts from here).
        bool reanchor = false;
    };
    struct RegionOptions {
        bool endMarks = false;
        bool glowBand = false;
    };
    struct ValueTrail {
        float start = 0.0f;
        float end = 0.0f;
        float marker = 0.0f;
        float alphaAtStart = 0.0f;
        float alphaAtEnd = 0.0f;
    };

    // Binds one entry per id (the first is the main parameter), copies the
    // record and, without an own mapping, the main parameter's mapping.
    ISlider(const std::string& name, const ISliderAttribute& attribute,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids);
    ~ISlider() override;

    // --- value flow ----------------------------------------------------------
    // Shows the main parameter's value (other ids and an unchanged value do nothing).
    void UpdateViewFromModel(ParamId id) override;
    // Keeps a value to show beside the parameter's own (-1: none).
    void SetExternalValue(ParamId id, float value) override;
    // The item index, or the mapped value at the display precisions.
    std::string GetValueText(ParamId id) override;
    // The main entry was rebound: its mapping becomes the slider's.
    void OnParamIdChanged(int index, ParamId id) override;
    // The tooltip lines with the template applied; none with "slider-tooltip" false.
    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;
    virtual void SetMainParamIndex(std::size_t index);
    virtual bool IsBipolar() const { return false; }
    // The thumb of length thumb at display value value, in local coordinates.
    virtual juce::Rectangle<float> GetValueRect(float value, float thumb) const;
    // Sets parameter id from display value through mapping m (rounded to its
    // precision unless told otherwise); returns the display value set.
    virtual float SetNormalizedValue(ParamId id, const PotardMappingVariant& m, bool fine, float displayValue);
    // The mouse is over the slider itself.
    virtual bool IsBeingDragged() const;
    // Where popups opened from the slider appear (the component's "popup-position" here).
    virtual std::array<int32_t, 2> GetSliderPopupPosition() const { return GetPopupPosition(); }
    virtual std::string_view GetViewTypeName() const { return "slider"; }
    virtual std::string_view GetCompositionTypeName() const { return {}; }

    // --- drawing hooks of the views (nothing here) ----------------------------
    virtual void DrawValueSpan(juce::Graphics&, juce::Colour, juce::Colour, bool, float /*start*/, float /*length*/) {}
    virtual void DrawHighlightedRegion(juce::Graphics&, juce::Colour, juce::Colour, const RegionOptions&,
                                       float /*start*/, float /*end*/)
    {
    }
    virtual void DrawValueMarker(juce::Graphics&, juce::Colour, juce::Colour, ParamId, float /*position*/) {}
    virtual void RepaintValueMarkers(float oldPosition, float newPosition);
    virtual void RepaintValueTrails(const ValueTrail& oldTrail, const ValueTrail& newTrail);
    virtual void DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b, ParamId id);
    // Each view reads its own attributes here.
    virtual void SetSpecificAttributes(const rapidxml::xml_node<char>* /*node*/, DeclarativeUI::SShared& /*shared*/) {}

    // --- hooks of the feature mix-ins ----------------------------------------
    // True consumes the event; a hook may redirect the parameter id.
    virtual bool InterceptMouseEvent(int /*kind*/, const juce::MouseEvent&, ParamId& /*id*/) { return false; }
    virtual bool InterceptMouseWheel(const juce::MouseEvent&, const juce::MouseWheelDetails&, ParamId& /*id*/)
    {
        return false;
    }
    virtual bool CanDrag() const { return true; }
    // Where the pointer goes back (the view's own coordinates) after an unbounded drag, for a view with
    // a rule of its own; none: the "drag-release-pos" rule.
    virtual std::optional<juce::Point<int>> GetOwnReleasePoint() { return std::nullopt; }
    // The repaint a new displayed value asks for: the whole view, unless the view shows it by steps
    // and repaints when its step changes.
    virtual void RepaintForNewValue() { repaint(); }
    // kNoSensitivity leaves the choice to the slider's own rules.
    virtual float GetDragSensitivity(const juce::MouseEvent&, ParamId /*id*/) { return kNoSensitivity; }
    virtual DragResult ApplyDragDelta(ParamId /*id*/, float base, float delta) { return {base + delta, false}; }

    // --- SmartComponent --------------------------------------------------------
    const AttributesMap& GetAttributesMap() const override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics&) override {}

    // --- mouse (entry points: a failure is logged, never thrown into JUCE) -------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    // Tab and the shortcuts first (the accessibility layers); then the arrow keys step the value: Up and
    // Right raise it, Down and Left lower it, by one item or a hundredth of the travel, as one edit.
    bool keyPressed(const juce::KeyPress& key) override;
    static constexpr float kKeyStep = 0.01f;

    // --- values ------------------------------------------------------------------
    float SetMainParamValue(float displayValue);
    float SetParamNormalizedValue(ParamId id, bool ownMappingAllowed, bool fine, float displayValue);
    // A discrete parameter's item index (plus the offset), else the mapped parameter value.
    float GetMappedValue(ParamId id);
    std::string GetDisplayText(ParamId id, bool useParameterTexts, bool withUnit, int decimals);
    // The main parameter's id (logged and kNoParamId when the index is outside the list).
    ParamId GetMainParamId() const;
    // The parameter's value as shown (1 - value with "reverse").
    float GetDisplayValue(ParamId id);
    // The slider's own mapping when it has one, else the parameter's.
    const PotardMappingVariant& GetEffectiveMapping(ParamId id);
    const PotardMappingVariant& GetSliderMapping() const { return mMapping; }

    // --- gestures (features call these too) ---------------------------------------
    void BeginDrag(const juce::MouseEvent& e, ParamId id, float displayValue);
    float MouseDrag(const juce::MouseEvent& e, ParamId id, bool apply, bool restart, float currentValue,
                    float sensitivity);
    float GetEffectiveSensitivity(const juce::MouseEvent& e, ParamId id);
    float GetDragOffset(const juce::MouseEvent& e) const;
    // The popup-menu click: Ctrl or the right button on every platform (JUCE counts Ctrl only on macOS).
    static bool IsPopupMenuClick(const juce::ModifierKeys& mods);

    // --- XML ------------------------------------------------------------------------
    // Fills record from the node (and its "predefined-style"); errors throw Ondrel::CException.
    static void ReadSliderAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                     ISliderAttribute& record);
    // "click", "middle", "value", "clip-to-bounds"; others throw "<tag>: unknown drag-release-pos : '<text>'".
    static DragReleasePos ParseDragReleasePos(const std::string& text, const std::string& tag);
    // "shift+left" -> 17: shift 1, ctrl 2, alt 4, cmd 8, left 16, right 32, middle 64; "any" clears.
    static int ParseMouseModifiers(const std::string& text);
    // y rounded to the fine-tune precision minus y rounded to the precision.
    static float FineTuneRemainder(float y, const PotardMappingVariant& m);
    // The value text of y: b decimals with the trailing zeros beyond a dropped.
    static std::string FormatValue(int precision, int fineTunePrecision, float y);

    // --- state that views and features read --------------------------------------
    float GetExternalValue() const { return mExternalValue; }
    float GetHoverAmount() const { return mHoverAmount; }
    int GetDisplayState() const { return mDisplayState; }
    void SetDisplayState(int state) { mDisplayState = state; }
    ParamId GetCurrentParamId() const { return mCurrentParamId; }
    void SetCurrentParamId(ParamId id) { mCurrentParamId = id; }
    std::size_t GetMainParamIndex() const { return mMainParamIndex; }
    float GetGuiOldValueNormalized() const { return mGuiOldValueNormalized; }
    float GetFineTuneRemainder() const { return mFineTuneRemainder; }
    void SetFineTuneRemainder(float remainder) { mFineTuneRemainder = remainder; }
    float GetLastDisplayedValue() const { return mLastDisplayedValue; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    bool IsDraggedSincePress() const { return mDraggedSincePress; }
    bool IsIncrementalDrag() const { return mIncrementalDrag; }
    ParamId GetDragParamId() const { return mDragParamId; }
    ISliderTimerReset& GetResetTimer() { return mResetTimer; }
    ISliderTimerHover& GetHoverTimer() { return mHoverTimer; }
    int mReleaseThreshold = 4;
    // Set by a container that edits the slider itself (a step sequencer): drags do nothing here.
    bool mDragTakenOver = false;

protected:
    // Not disabled here, or reacting to the mouse when disabled.
    bool IsActive() const { return !IsMouseBlocked(); }
    // The main parameter's MIDI assignment takes the mouse.
    bool IsAssigning();
    // Runs a mouse or timer handler; an exception is logged, never passed to JUCE.
    template <class Handler>
    void Guarded(const char* where, Handler&& handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception& error) {
            LogHandlerFailure(where, error.what());
        } catch (...) {
            LogHandlerFailure(where, "unknown exception");
        }
    }

    float mGuiOldValueNormalized = 0.0f;

private:
    friend class ISliderTimerReset;
    friend class ISliderTimerHover;

    void Init();
    void ApplyXmlPrecisions();
    void MoveInParent(float parameterValue);
    void LogHandlerFailure(const char* where, const char* what) const noexcept;
    // The axis position of an event: local (event component) or screen.
    int LocalPosition(const juce::MouseEvent& e) const;
    float ScreenPosition(const juce::MouseEvent& e) const;
    bool ShouldSnap(ParamId id, const PotardMappingVariant& m) const;
    void ReleaseCursor(const juce::MouseEvent& e);
    // +1 for Up or Right, -1 for Down or Left (without Ctrl, Alt or Command), else 0.
    static int ArrowDirection(const juce::KeyPress& key);
    void StepValue(int direction);
    void StartAutomaticReset();
    void RestartHover(bool fadeIn);
    void LogDrag(float result, float sensitivity, float delta, float offset) const;

    void MouseDown(const juce::MouseEvent& e);
    void MouseDragStep(const juce::MouseEvent& e);
    void MouseUp(const juce::MouseEvent& e);
    void MouseDoubleClick(const juce::MouseEvent& e);
    void MouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    void MouseEnter(const juce::MouseEvent& e);
    void MouseExit(const juce::MouseEvent& e);
    void MouseMove(const juce::MouseEvent& e);
    // Timer ticks: the next interval (0: stop) and a hover step.
    void ResetTick(float fraction);
    bool HoverTick(bool fadeIn);

    ParamId mDragParamId = DeclarativeUI::kNoParamId;
    float mDragSensitivity = 0.0f;
    float mDragStartScreen = 0.0f;
    float mDragStartLocal = 0.0f;
    bool mIncrementalDrag = false;
    float mWheelDragOffset = 0.0f;
    bool mOutOfRange = false;
    float mWheelAccumulator = 0.0f;
    int mDragEventKind = kDrag;
    float mExternalValue = -1.0f;
    float mFineTuneRemainder = 0.0f;
    ISliderTimerReset mResetTimer{*this};
    ISliderTimerHover mHoverTimer{*this};
    float mHoverAmount = 0.0f;
    bool mDraggedSincePress = false;
    // Pressed and not released yet. A taken-over slider pressed again before
    // its release (a click-and-drag stroke presses its targets on every step)
    // opens no second edit gesture.
    bool mEditOpen = false;
    int mReferenceHeight = 0;
    std::size_t mMainParamIndex = 0;
    float mLastDisplayedValue = -1.0f;
    int mDisplayState = 0;
    ParamId mCurrentParamId = DeclarativeUI::kNoParamId;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mValueScaledChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mMouseWheelMove;
    double mLastWheelTime = 0.0;
};

} // namespace Ondrel::JuceOndrelLib
