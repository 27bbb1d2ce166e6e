#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "widgets/sliders/core/Highlightable.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// The feature mix-in for a highlighted stretch of the travel, from a lower to
// an upper position, kept in an 8-byte data parameter (two floats; -1, -1:
// none) titled "highlighted-region". Optional "highlight-on", "highlight-edit"
// and "highlight-hover" parameters decide whether it shows and whether its
// ends can be dragged (the lower one with Shift, Ctrl or the right button).
class WithHighlightedRegion : public SliderFeature, public Highlightable {
public:
    struct Region {
        float min = -1.0f;
        float max = -1.0f;
        bool operator==(const Region&) const = default;
        bool IsSet() const { return *this != Region{}; }
    };
    static constexpr float kMinimumWidth = 0.05f;
    static constexpr float kEndSensitivity = 0.004f;

    WithHighlightedRegion();
    ~WithHighlightedRegion() override;

    static void AddAttributesToMap(AttributesMap& map);
    // Throws without a "highlighted-region" parameter or when it is not 8 bytes of data.
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    void Paint(juce::Graphics& g);

    DeclarativeUI::ParamId GetHighlightParamId() override;
    void ShowDefaultHighlight() override;
    void RemoveHighlight() override;

    bool IsInEditMode();
    const Region& GetRegion() const { return mRegion; }

    juce::Colour mHighlightColour{0xFFFFFF00u};
    bool mEditRange = true;
    int mRegionParamIndex = -1;
    int mHighlightOnParamIndex = -1;
    int mHighlightEditParamIndex = -1;
    int mHighlightHoverParamIndex = -1;
    Region mRegion;
    bool mEditLowerEnd = false;
    bool mDisplayExtremities = true;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHasHighlightSignal;
    bool mHasHighlight = false;

private:
    DeclarativeUI::ParamId IdAt(int index) const;
    // The parameter's block; a block of another size or with a value that is not a number reads as none.
    Region ReadRegion();
    void SetRegion(const Region& region);
    // Present and above half way.
    bool IsOn(int index);
    bool IsHoverActive();
    bool IsVisible();
    void UpdateHasHighlight();
    // The region after an edit event moved one end to position, kept at least kMinimumWidth wide.
    static Region MoveEnd(Region region, bool lower, float position);
};

} // namespace Ondrel::JuceOndrelLib
