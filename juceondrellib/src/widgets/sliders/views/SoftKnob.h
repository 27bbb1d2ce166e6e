#pragma once

#include "graphics/drawables/Gradient.h"
#include "graphics/effects/ShadowEffect.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "softknob": a vector rotary knob. A ring (the track) swept
// by a value arc, with outlines, end marks, discrete dots and shadows, and an
// optional centre disc with its outlines, shadow, noise, text and value
// needle. Angles are radians clockwise from 12 o'clock; value 0 sits at
// -left angle, value 1 at +angle. A knob with a centre splits into a centre
// and a ring zone when a feature controls a second parameter.
class SoftKnob : public ISlider {
public:
    // The layer of the centre disc and, separately, of its shadow.
    enum class CenterShadowPosition : int { UnderEverything = 0, OverOutlines = 1, OverOutlinesRing = 2 };
    // Which arcs a ring shadow is drawn for (foreground: arcs in exactly the widget's foreground colour).
    enum class RingShadowPosition : int { All = 0, Foreground = 1, Background = 2 };
    enum class HoverZone : int { Center = 0, Ring = 1, None = 2 };

    // One of the three concentric outlines around the centre disc.
    struct CenterOutline {
        float width = 0.0f; // fraction of the centre radius; 0: none
        juce::Colour colour{0x00FFFFFFu};
        juce::Colour hoverColour{0x00FFFFFFu};
        float contrast = 0.1f;
        bool gradient = false;
        bool followValue = false;
        float gradientSize = 1.0f; // kept and exchanged, not drawn
        float gradientAngle = 0.0f; // units of pi
        juce::Colour startColour{0x00FFFFFFu};
        juce::Colour endColour{0x00FFFFFFu};
    };

    // One ring-shaped element to draw.
    struct ArcRequest {
        juce::Colour colour;
        bool fill = true;
        bool clamp = true;
        float start = 0.0f;
        float length = 0.0f;
        float radiusFactor = 1.0f;
        float thickness = 0.0f;
        float strokeWidth = 1.0f;
        float glow = 0.0f;
        const Gradient* gradient = nullptr;
        bool gradientFit = false;
    };

    using ISlider::ISlider;

    // Exact, case-sensitive; others throw "<context>: unknown center-shadow-position : '<text>'".
    static CenterShadowPosition ParseCenterShadowPosition(const std::string& text, const std::string& context);
    // Others throw "<context>: unknown ring shadow position : '<text>'".
    static RingShadowPosition ParseRingShadowPosition(const std::string& text, const std::string& context);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "softknob"; }

    bool IsBipolar() const override { return mBipolar; }
    juce::Rectangle<float> GetValueRect(float value, float thumb) const override;
    void DrawValueSpan(juce::Graphics& g, juce::Colour a, juce::Colour b, bool mirrored, float start,
                       float length) override;
    void DrawHighlightedRegion(juce::Graphics& g, juce::Colour a, juce::Colour b, const RegionOptions& options,
                               float start, float end) override;
    void DrawValueMarker(juce::Graphics& g, juce::Colour a, juce::Colour b, ParamId id, float position) override;
    void RepaintValueMarkers(float oldPosition, float newPosition) override;
    void RepaintValueTrails(const ValueTrail& oldTrail, const ValueTrail& newTrail) override;
    void DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b,
                        ParamId id) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, ParamId& id) override;
    bool CanDrag() const override;
    bool IsBeingDragged() const override;

    // Layers, for the views derived from the knob.
    virtual void PaintBackgroundImage(juce::Graphics& g);
    virtual void PaintCenter(juce::Graphics& g, bool centreHover);
    virtual void PaintCenterText(juce::Graphics& g);
    virtual void PaintCenterOutlines(juce::Graphics& g, bool hovered, juce::Colour centreColour);
    virtual void PaintCenterShadow(juce::Graphics& g, bool hovered);
    virtual void PaintRingBackground(juce::Graphics& g);
    static void AddRingSegment(juce::Path& path, float x, float y, float width, float height, float fromAngle,
                               float toAngle, float innerProportion);
    void PaintArc(juce::Graphics& g, const ArcRequest& arc);

    // The marker's arc, and the area a trail from start to end can cover.
    juce::Path MakeMarkerPath(float position) const;
    juce::Rectangle<int> GetTrailBounds(float start, float end) const;
    // The pixels a marker at position may touch inside the widget.
    juce::Rectangle<int> GetMarkerRepaintArea(float position) const;

    HoverZone GetHoverZone() const { return mHoverZone; }
    bool HasCenter() const { return mHasCenter; }
    float GetRingThickness() const { return mRingThickness; }
    float GetCenterSize() const { return mCenterSize; }
    float GetAngle() const { return mAngle; }
    float GetLeftAngle() const { return mLeftAngle; }
    // The angle of value (radians from 12 o'clock, clockwise), optionally clamped.
    float ValueAngle(float value, bool clamp = false) const;
    // The main parameter's display value clamped to 0..1.
    float GetMainValue();

protected:
    bool RegisterSlotImpl(const std::string& name) override;

    // The knob's geometry at the current size.
    struct Geometry {
        float half = 0.0f;
        float cx = 0.0f;
        float cy = 0.0f;
        float radius = 1.0f;        // hover-resolved fraction of half
        float ringThickness = 0.4f; // hover-resolved
        float centerSize = 0.0f;    // hover-resolved
        float R = 0.0f;             // the knob radius in pixels
    };
    Geometry GetGeometry() const;
    juce::Point<float> PointAt(const Geometry& geometry, float angle, float distance) const;
    bool IsShownHovered() const;
    juce::Colour WithDisabledOverlay(juce::Colour colour) const;
    juce::Colour GetMidiOverlayColour();
    // The centre value needle, blended with the MIDI-learn overlay colour.
    void PaintCenterValue(juce::Graphics& g, juce::Colour overlay);
    float GlowPixels(float glow) const;

private:
    float Resolve(float normal, float hover) const;
    void PaintRingShadow(juce::Graphics& g, const ShadowEffect& shadow, const juce::Path& path, bool roundedCaps,
                         float width) const;
    void PaintArcShadows(juce::Graphics& g, const ArcRequest& arc, const juce::Path& path, bool roundedCaps,
                         float width) const;
    void PaintCenterOutline(juce::Graphics& g, const CenterOutline& outline, float width, juce::Colour base,
                            bool hover);
    void PaintSpanOutline(juce::Graphics& g, juce::Colour colour, float from, float to, float glow);
    void UpdateHasCenter();
    void UpdateHoverZone(const juce::MouseEvent& e);
    void SetHoverZone(HoverZone zone);
    bool IsFullCircle() const;

    // Angles and geometry.
    float mAngle = 2.6703539f;
    float mLeftAngle = 2.6703539f;
    float mRadius = 1.0f;
    float mHoverRadius = 1.0f;
    float mHitTestRadius = 0.0f;
    // Ring and value arc.
    float mRingThickness = 0.4f;
    float mHoverRingThickness = 0.4f;
    bool mRingRoundedCorners = false;
    bool mRingDiscrete = false;
    int mDiscreteCount = 0;
    float mDiscreteDotSize = 10.0f;
    float mSpanMin = 0.0f;
    float mSpanMax = 1.0f;
    float mRingOutlineThickness = 0.0f;
    bool mRingOutline3D = false;
    juce::Colour mRingOutlineColour{0xFF808080u};
    juce::Colour mRingHoverColour{kNoColour};
    Gradient mRingGradient;
    bool mRingGradientFit = true;
    float mInnerRingThickness = 0.133f;
    bool mReverseRingDrawing = false;
    bool mBipolar = false;
    float mBipolarSideOpacity = 1.0f;
    bool mSpanOutline = false;
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    float mValueMarkerWidth = 0.03f;
    bool mValueMarkerRounded = false;
    juce::Colour mMaxAngleColour{kNoColour};
    bool mHoverColourOnRing = true;
    juce::Colour mBorderHoverColour{kNoColour};
    // Centre disc.
    float mCenterSize = 0.0f;
    float mHoverCenterSize = 0.0f;
    juce::Colour mCenterColour{kNoColour};
    juce::Colour mCenterHoverColour{kNoColour};
    bool mCenterGradientOn = false;
    Gradient mCenterGradient;
    CenterShadowPosition mCenterPosition = CenterShadowPosition::OverOutlinesRing;
    bool mFeaturesInterceptCenter = false;
    bool mCenterNoise = false;
    float mCenterNoiseAlpha = 1.0f;
    CenterOutline mOutline = MakeOutline(true);
    CenterOutline mOuterOutline = MakeOutline(false);
    CenterOutline mExtraOutline = MakeOutline(false);
    // Centre value indicator.
    juce::Colour mCenterValueColour{kNoColour};
    juce::Colour mCenterValueMinColour{kNoColour};
    juce::Colour mCenterValueMaxColour{kNoColour};
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    float mCenterValueStart = 0.0f;
    bool mRoundedCenterValue = false;
    bool mDisplayAsIcon = false;
    std::string mIconText;
    juce::Colour mIconColour{kNoColour};
    float mIconSize = 20.0f;
    float mIconPosition = 1.0f;
    juce::Font mIconFont = LookUpFont(kIconFont);
    // Centre text.
    bool mTextDisplay = false;
    bool mTextDisplayValue = false;
    bool mTextValueUnitDisplay = false;
    bool mTextValueDisplayMapping = true;
    bool mTextAutoRotate = false;
    std::string mCenterText;
    float mTextSize = 20.0f;
    juce::Colour mTextColour{0xFFFFFFFFu};
    juce::Font mTextFont = LookUpFont(kIconFont);
    // Shadows.
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    CenterShadowPosition mCenterShadowPosition = CenterShadowPosition::UnderEverything;
    juce::Colour mShadowColour{0x90000000u};
    juce::Colour mShadowHoverColour{0x90000000u};
    float mShadowOffsetX = 4.0f;
    float mShadowOffsetY = 4.0f;
    float mCenterShadowSize = 0.0f;
    InnerShadowEffect mRingInnerShadow;
    DropShadowEffect mRingDropShadow;
    DropShadowEffect mCenterValueDropShadow;
    RingShadowPosition mRingInnerShadowPosition = RingShadowPosition::All;
    RingShadowPosition mRingDropShadowPosition = RingShadowPosition::All;
    // State.
    HoverZone mHoverZone = HoverZone::None;
    bool mHasCenter = false;

    static CenterOutline MakeOutline(bool gradient)
    {
        CenterOutline outline;
        outline.gradient = gradient;
        return outline;
    }
    // The ring gradient for a change: repaints first, as every ring-gradient setter, once its value parsed.
    Gradient& RingGradientForWriting();
    const Gradient& RingGradient() const { return mRingGradient; }
    // The font table's font, the default one when it is missing (logged once per name).
    static juce::Font LookUpFont(const std::string& name);
    static constexpr const char* kIconFont = "Ondrel.ttf";
};

} // namespace Ondrel::JuceOndrelLib
