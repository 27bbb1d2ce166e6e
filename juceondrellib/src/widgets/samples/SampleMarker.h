#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "samplemarker": a transparent strip over a waveform that shows and edits
// the sample start and end and the loop start and end (parameters holding
// fractions of the sample), dragged by their flags and reset by a
// double-click, kept consistent: start before end, the loop inside the
// sample, a minimum loop length. Also a tune line and a feedback line; it
// follows the waveform's zoom. Drawn with OpenGL. Message thread, except the
// render pass, which the view runs with the message thread locked.
class SampleMarker : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    enum Role : int { kSampleStart, kSampleEnd, kLoopStart, kLoopEnd, kLoopActive, kTunePosition, kFeedback, kRoleCount };
    static constexpr int kMarkerCount = 4;
    static constexpr int kNoMarker = 4;
    enum class LoopShape { kHalf, kFull };
    struct Triangle {
        juce::Point<float> a, b, c;
    };

    SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& names);
    ~SampleMarker() override;

    static std::unique_ptr<SampleMarker> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    void ReadAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual float GetDrawMargin() const { return 0.0f; }
    virtual float ClampPosition(float position) const;
    virtual void RebuildMarkerShapes();
    virtual void OnZoomChanged() {}
    virtual void BeforeDraw() {}
    virtual void AfterDraw() {}

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics&) override {}
    const AttributesMap& GetAttributesMap() const override;

    // The marker (0 .. 3) whose flag or line is at the point; kNoMarker for none.
    int FindMarkerAt(float x, float y) const;
    // Applies a value to the marker of the parameter within the constraints,
    // writing back what it stores when force is set or it differs.
    void ApplyMarkerValue(DeclarativeUI::ParamId id, bool force, float value);
    // The pixel x of a normalised position, and the position of a pixel x.
    float XOf(float position) const;
    float PositionOf(float x) const;

    float GetPosition(int marker) const { return mPositions[static_cast<std::size_t>(marker)]; }
    const std::vector<Triangle>& GetMarkerShape(int marker) const
    {
        return mMarkerShapes[static_cast<std::size_t>(marker)];
    }
    juce::Colour GetMarkerColour(int marker) const { return mMarkerColours[static_cast<std::size_t>(marker)]; }
    // The colour the marker is drawn in now (hover, inactive loop).
    juce::Colour GetDrawnMarkerColour(int marker) const;
    int GetHoveredMarker() const { return mHoveredMarker; }
    int GetRoleIndex(Role role) const { return mRoles[static_cast<std::size_t>(role)]; }
    float GetMinLoopFraction() const { return mMinLoopFraction; }
    float GetZoomStart() const { return mZoomStart; }
    float GetZoomRange() const { return mZoomRange; }
    float GetTunePosition() const { return mTunePosition; }
    float GetFeedbackPosition() const { return mFeedbackPosition; }
    bool IsLoopActive() const { return mLoopActive; }
    bool AreConstraintsOff() const { return mConstraintsOff; }
    bool AreLoopMarkersShown() const { return mLoopActive || !mHideLoopMarkersWhenInactive; }
    juce::Colour GetHoverColour() const { return mHoverColour; }
    juce::Colour GetLoopFillColour() const { return mLoopFillColour; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void BuildMarkerShape(int marker);
    bool IsBound(Role role) const { return mRoles[static_cast<std::size_t>(role)] >= 0; }
    DeclarativeUI::ParamId RoleParamId(Role role) const;
    // Moves a marker pushed by another one: position, shape and parameter.
    void Push(Role role, float position);
    void DragMarker(int marker, float position);
    void SetSampleMarkerColour(juce::Colour colour);
    void SetLoopMarkerColour(juce::Colour colour);
    void SetHoverColour(juce::Colour colour);
    void SetLoopFillColour(juce::Colour colour);
    void SetHovered(int marker);
    static AttributesMap BuildAttributesMap(const AttributesMap& base);

    std::array<float, kMarkerCount> mPositions{0.0f, 1.0f, 0.0f, 1.0f};
    std::array<juce::Colour, kMarkerCount> mMarkerColours{};
    std::array<std::vector<Triangle>, kMarkerCount> mMarkerShapes;
    int mHoveredMarker = kNoMarker;
    float mTunePosition = 0.5f;
    float mFeedbackPosition = 0.0f;
    float mDrawX = 0.0f;
    float mDrawWidth = 0.0f;
    float mZoomStart = 0.0f;
    float mZoomRange = 1.0f;
    float mMinLoopFraction = 0.0f;
    int32_t mMinLoopFrames = 0;
    float mMinLoopMs = 1.0f;
    float mMarkerHeightRatio = 0.15f;
    std::array<int, kRoleCount> mRoles{};
    bool mLoopActive = false;
    bool mUpdateLocked = false;
    bool mFillOutsideMarkers = true;
    bool mHideLoopMarkersWhenInactive = false;
    bool mLoopResetPending = false;
    bool mWithBottomLine = false;
    bool mPreserveLoopSize = false;
    bool mConstraintsOff = false;
    LoopShape mLoopMarkersShape = LoopShape::kHalf;
    float mPreservedLoopSize = 0.0f;
    juce::Colour mSampleMarkerColour{0xFFFFFFFF};
    juce::Colour mLoopMarkerColour{0xFFFFFFFF};
    juce::Colour mHoverColour{0x00FFFFFF};
    juce::Colour mLoopFillColour{0x00FFFFFF};
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mOptimalZoom;
};

} // namespace Ondrel::JuceOndrelLib
