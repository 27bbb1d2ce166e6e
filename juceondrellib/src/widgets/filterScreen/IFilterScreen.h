#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"
#include "graphics/effects/GaussianBlur.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IParameterController;
class SShared;
} // namespace DeclarativeUI

// The base of the filter-response screens: a filter model's response (dB, or
// radians when a screen shows phase) over a logarithmic frequency axis, drawn
// in the parent's OpenGL pass as a thick curve with an optional glow, a fill
// fading downwards, the 0 dB line and optional edge shades. Dragging sideways
// moves the cutoff control, up and down the vertical target.
//
// The first four roles are the base's: "Cutoff" and "Resonance" are shown,
// "Cutoff_Cont" and "Resonance_Cont" are what drags move (their changes never
// move the curve). A concrete screen supplies the response and its own roles.
// Message-thread changes only store values and flags; the render pass
// recomputes from them when asked to.
class IFilterScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList {
public:
    using ParamId = DeclarativeUI::ParamId;
    static constexpr int kCutoffRole = 0;
    static constexpr int kCutoffControlRole = 1;
    static constexpr int kResonanceRole = 2;
    static constexpr int kResonanceControlRole = 3;
    // The first role of a concrete screen.
    static constexpr int kFirstScreenRole = 4;
    // The fill colour that means "unset": the curve colour is used.
    static constexpr uint32_t kUnsetColour = 0x00FFFFFF;

    ~IFilterScreen() override;

    // Reads the base's attributes (node, then its style); each Create calls it once.
    void ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    // Writes one value per frequency into out, which arrives sized and zero-filled.
    virtual void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) = 0;

    // --- SmartComponent / IViewControlled -----------------------------------
    void UpdateViewFromModel(ParamId id) override { OnParamChanged(id); }
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics&) override {}
    void RenderOpenGLWithinParentContext() override;
    void OnOpenGLDetached() override;
    void LayoutChildren() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    virtual void OnParamChanged(ParamId id);
    virtual ParamId GetHorizontalDragParamIdx() const { return RoleParamId(kCutoffControlRole); }
    virtual ParamId GetVerticalDragParamIdx() const { return RoleParamId(kResonanceControlRole); }

    // The recompute of the render pass, without drawing: the response, the
    // adaptive axis, the points (x in half pixels, y up) and the vertex lists
    // for a drawing area of width x height units.
    void RebuildCurve(float width, float height, float scale);

    // --- what tests and benchmarks look at ----------------------------------
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    const std::vector<float>& GetResponse() const { return mResponse; }
    const OpenGLGraphicalUtility::PointList& GetCurvePoints() const { return mPoints; }
    const OpenGLGraphicalUtility::VertexList& GetCurveVertices() const { return mCurveVertices; }
    const OpenGLGraphicalUtility::VertexList& GetGlowVertices() const { return mGlowVertices; }
    const OpenGLGraphicalUtility::VertexList& GetFillVertices() const { return mFillVertices; }
    const MappingTools::PotardMappingVariant& GetCutoffMapping() const { return mCutoffMapping; }
    const MappingTools::PotardMappingVariant& GetDbMapping() const { return mDbMapping; }
    const MappingTools::PotardMappingVariant& GetPhaseMapping() const { return mPhaseMapping; }
    float GetCutoff() const { return mCutoff; }
    float GetResonance() const { return mResonance; }
    bool IsShowingPhase() const { return mShowPhase; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    bool IsAdaptiveYAxis() const { return mAdaptiveYAxis; }
    uint32_t GetAlphaColour() const { return mAlphaColour; }
    bool DrawsShadows() const { return mDrawShadows; }
    bool DrawsGlow() const { return mDrawGlow; }
    float GetPrettyAlphaAmount() const { return mPrettyAlphaAmount; }
    const OpenGLGraphicalUtility::GaussianBlur& GetGlowBlur() const { return mGlowBlur; }
    // The y of a value on an axis over height h: 10 units outside the edges
    // when out of range (NaN and minus infinity below, plus infinity above).
    static float ValueToY(const MappingTools::PotardMappingVariant& axis, float value, float height);

    // The mappings the screens build for themselves: linear over [lo, hi], and
    // the exponential knob curve (e^(k x) - 1) / (e^k - 1) of the quality factors.
    static MappingTools::PotardMappingVariant LinearMapping(float lo, float hi);
    static MappingTools::PotardMappingVariant ExponentialMapping(float curvature, float scale, float lo, float hi);
    static MappingTools::PotardMappingVariant QualityMapping(float lo, float hi);

protected:
    IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    // The node's "param" list against a screen's own role names (the base's are put in front later).
    static DeclarativeUI::ParamAttributesWithExpectedNames ReadRoles(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared,
                                                                     std::vector<std::string> roleNames);
    // A boolean of the node itself (no style), false when absent.
    static bool ReadNodeFlag(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                             const char* attribute);

    // Called for parameters of no base role; sets needsUpdate only when the curve changes.
    virtual void OnFilterParamChanged(ParamId id, bool& needsUpdate) = 0;

    // The parameter of a role; kNoParamId when unbound or beyond the roles.
    ParamId RoleParamId(int role) const;
    bool IsRoleBound(int role) const { return RoleParamId(role) != DeclarativeUI::kNoParamId; }
    bool IsRole(ParamId id, int role) const { return id != DeclarativeUI::kNoParamId && RoleParamId(role) == id; }
    // The controller of a role's parameter; null when unbound.
    DeclarativeUI::IParameterController* RoleController(int role) const;
    // The knob mapping of the first bound role of the two; throws when neither is bound.
    MappingTools::PotardMappingVariant MappingOfRoles(int preferredRole, int fallbackRole) const;
    // The resonance as a knob position (the resonance mapping undone).
    float ResonanceKnobPosition() const { return mResonanceMapping.ValueToPosition(mResonance); }
    // Marks the curve for the next render pass and wakes the renderer.
    void RequestRecompute();

    // Values the render pass reads; written on the message thread.
    bool mNeedsUpdate = false;
    float mCutoff = 1.0f;
    float mResonance = 1.0f;
    MappingTools::PotardMappingVariant mResonanceMapping;
    MappingTools::PotardMappingVariant mDbMapping;
    bool mAdaptiveYAxis = false;
    bool mYAxisNeedsUpdate = true;
    bool mShowPhase = false;

private:
    void ApplyAdaptiveAxis();
    void DrawFillGradient() const;
    void DrawGlowCurve() const;

    std::vector<float> mFrequencies;
    MappingTools::PotardMappingVariant mCutoffMapping;
    std::vector<float> mResponse;
    OpenGLGraphicalUtility::PointList mPoints;
    OpenGLGraphicalUtility::VertexList mCurveVertices;
    OpenGLGraphicalUtility::VertexList mGlowVertices;
    OpenGLGraphicalUtility::VertexList mFillVertices;
    uint32_t mAlphaColour = kUnsetColour;
    MappingTools::PotardMappingVariant mPhaseMapping;
    float mAdaptiveMaxDb = 60.0f;
    float mFreqMin = 20.0f;
    float mFreqMax = 20000.0f;
    float mLogFreqMin = 1.30103f;
    float mLogFreqSpan = 3.0f;
    juce::Point<int> mLastMousePosition;
    bool mDragHorizontal = false;
    bool mDragVertical = false;
    bool mDrawShadows = false;
    bool mDrawGlow = false;
    float mLineThickness = 4.0f;
    float mPrettyAlphaAmount = 0.4f;
    OpenGLGraphicalUtility::GaussianBlur mGlowBlur;

    // The drawing area and colours of the pass under way (for the draw callbacks).
    float mPassWidth = 0.0f;
    float mPassHeight = 0.0f;
    juce::Colour mPassCurveColour;
};

} // namespace Ondrel::JuceOndrelLib
