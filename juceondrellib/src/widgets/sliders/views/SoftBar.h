#pragma once

#include "graphics/effects/ShadowEffect.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "softbar": a flat vector bar in a rounded inner rectangle,
// filled from one end (or from the centre when bipolar) up to the value, with
// a centre line, a border, optional bar shadows and the drawing hooks that
// features use for spans, markers, trails and highlighted regions. The mouse
// area splits into zones so that a feature that controls a second parameter
// can be grabbed apart from the bar itself.
class SoftBar : public ISlider {
public:
    // Which fills get a bar shadow (XML "all", "foreground", "background").
    enum class ShadowPosition : int { All = 0, Foreground = 1, Background = 2 };
    // Where the mouse is: nowhere, on the bar (or the main handle), on a feature's parameter.
    enum class HoverZone : int { None = 0, Bar = 1, Secondary = 2 };

    using ISlider::ISlider;

    // Exact, case-sensitive; any other text throws "<context>: unknown shadow position : '<text>'".
    static ShadowPosition ParseShadowPosition(const std::string& text, const std::string& context);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    // The slider's own step, then the pixel sizes of the XML become fractions.
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "softbar"; }

    bool IsBipolar() const override { return mBipolar; }
    juce::Rectangle<float> GetValueRect(float value, float thumb) const override;
    void DrawValueSpan(juce::Graphics& g, juce::Colour a, juce::Colour b, bool mirrored, float start,
                       float length) override;
    void DrawHighlightedRegion(juce::Graphics& g, juce::Colour a, juce::Colour b, const RegionOptions& options,
                               float start, float end) override;
    void DrawValueMarker(juce::Graphics& g, juce::Colour a, juce::Colour b, ParamId id, float position) override;
    // Only the two marker areas are repainted.
    void RepaintValueMarkers(float oldPosition, float newPosition) override;
    void DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b,
                        ParamId id) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    // On the bar zone the gesture is the main parameter's; never consumes.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, ParamId& id) override;
    bool IsBeingDragged() const override { return mHoverZone == HoverZone::Secondary; }

    // The whole pixels a marker at position covers inside the widget (empty when none).
    juce::Rectangle<int> GetMarkerRepaintArea(float position) const;
    HoverZone GetHoverZone() const { return mHoverZone; }
    float GetInnerWidth() const { return mInnerWidth; }
    float GetInnerHeight() const { return mInnerHeight; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // The inner rectangle and the corner radius at the current size.
    struct Geometry {
        float width = 0.0f;
        float height = 0.0f;
        juce::Rectangle<float> inner;
        float radius = 0.0f;
        bool horizontal = false;
    };
    Geometry GetGeometry() const;
    bool IsHorizontal() const { return mDragDirection == kHorizontal; }
    bool IsShownHovered() const;
    void FillBarRect(juce::Graphics& g, bool foreground, const juce::Rectangle<float>& rect, float radius) const;
    void DrawShadowIfApplies(juce::Graphics& g, const ShadowEffect& shadow, ShadowPosition position, bool foreground,
                             const juce::Path& path) const;
    // The value bar's fill: the fg gradient, the built-in gradient or the bar colour.
    void SetBarFill(juce::Graphics& g, const Geometry& geometry, juce::Colour barColour) const;
    juce::ColourGradient MakeBuiltInGradient(const Geometry& geometry, juce::Colour barColour) const;
    juce::Rectangle<float> GetValueBarRect(const Geometry& geometry, float value) const;
    void FillSpanRect(juce::Graphics& g, const Geometry& geometry, float start, float length, float thickness) const;
    void DrawSpanOutline(juce::Graphics& g, const Geometry& geometry, float start, float length) const;
    juce::Rectangle<float> GetMarkerRect(const Geometry& geometry, float position) const;
    void UpdateHoverZone(const juce::MouseEvent& e);
    void SetHoverZone(HoverZone zone);
    void SetForegroundGradientColour(const std::string& text);
    float GetBorderLineThickness() const;

    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    float mSpanGap = 0.0f;
    float mMarkerSize = 1.0f;
    float mMainParamHandleSize = 0.0f;
    bool mBipolar = false;
    bool mBipolarEqualThickness = false;
    bool mSpanOutline = false;
    bool mFullPosition = true;
    juce::Colour mBarHoverColour{kNoColour};
    juce::Colour mCenterColour{kNoColour};
    bool mInnerCenter = false;
    float mCenterThickness = 1.0f;
    juce::Colour mBorderHoverColour{kNoColour};
    int mHoverBehavior = 0;
    bool mReverseBarDrawing = false;
    InnerShadowEffect mInnerShadow = MakeShadow<InnerShadowEffect>();
    DropShadowEffect mDropShadow = MakeShadow<DropShadowEffect>();
    ShadowPosition mInnerShadowPosition = ShadowPosition::All;
    ShadowPosition mDropShadowPosition = ShadowPosition::All;
    HoverZone mHoverZone = HoverZone::None;
    DeclarativeUI::SShared* mShared = nullptr;

    template <class Shadow>
    static Shadow MakeShadow()
    {
        Shadow shadow;
        shadow.colour = juce::Colour(0xA0000000u);
        return shadow;
    }
};

} // namespace Ondrel::JuceOndrelLib
