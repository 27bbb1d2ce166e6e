#pragma once

#include "widgets/meters/IVuMeter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "softvumeter": a level meter drawn as a vector bar in the foreground
// colour over the unlit bar in the background colour, with colour zones
// above thresholds, a clipping colour, backlight and glow.
class SoftVuMeter : public IVuMeter {
public:
    struct ColourThreshold {
        float position = 0.0f;
        uint32_t colour = 0;
        uint32_t gradientColour = 0;
        bool hasGradient = false;
    };

    SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                DeclarativeUI::ParamId id);
    ~SoftVuMeter() override;

    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;
    void SetAttributes(const void* node, const DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(bool isPeak, float oldPosition, float newPosition) override;

    const std::vector<ColourThreshold>& GetOptionalColours() const { return mOptionalColours; }
    bool HasClippingColour() const { return mHasClippingColour; }
    const ColourThreshold& GetClippingColour() const { return mClippingColour; }
    float GetBacklight() const { return mBacklight; }
    float GetGlow() const { return mGlow; }
    float GetGlowAlpha() const { return mGlowAlpha; }
    float GetSeparationThickness() const { return mSeparationThickness; }
    // Whether the clipping colour shows at the current level and peak.
    bool IsClipping() const;

private:
    struct Geometry;
    void ReadZones(const void* node, const void* style, const DeclarativeUI::SShared& shared);
    void SetZonePosition(int index, float position);
    void PaintSegment(juce::Graphics& g, const Geometry& geometry, float from, float to, const ColourThreshold& zone,
                      bool first) const;
    void PaintPeakCursor(juce::Graphics& g, const Geometry& geometry, float level, float peak, bool clipping) const;
    // The brightened middle of the backlight gradient, across the bar.
    juce::ColourGradient BacklightGradient(const Geometry& geometry, juce::Colour colour) const;
    void SetFloatAndRepaint(float& field, float value);

    std::vector<ColourThreshold> mOptionalColours;
    ColourThreshold mClippingColour;
    bool mHasClippingColour = false;
    float mBacklight = 0.0f;
    float mGlow = 0.0f;
    float mGlowAlpha = 0.2f;
    float mSeparationThickness = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
