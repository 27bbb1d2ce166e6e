#pragma once

#include "widgets/sliders/views/SoftKnob.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "softimageknob": a soft knob whose background image can be
// tinted, with an image laid over it while the pointer is on the ring, and an
// image centre cap (with a hover variant) placed in a rectangle of the knob
// instead of the vector cap. Everything else is the soft knob's.
class SoftImageKnob : public SoftKnob {
public:
    static constexpr const char* kCenterImageKey = "center-image";
    static constexpr const char* kCenterHoverImageKey = "center-hover-image";
    static constexpr const char* kSpanHoverImageKey = "span-hover-image";

    using SoftKnob::SoftKnob;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "softimageknob"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void PaintBackgroundImage(juce::Graphics& g) override;
    void PaintCenter(juce::Graphics& g, bool centreHover) override;

    // The centre image's placement: pixels at the reference height once the
    // children are loaded (fractions of the size before that when relative).
    juce::Rectangle<float> GetCenterImageRect() const { return mCenterImageRect; }

    juce::Colour mBgImageColor{kNoColour};
    juce::Colour mSpanHoverImageColor{kNoColour};

private:
    // Stores path under key; a path the image manager cannot find throws
    // "Can't find <key> <path> for component <name>".
    void StoreCheckedImage(const char* key, const std::string& path);

    juce::Rectangle<float> mCenterImageRect;
    bool mCenterImageRelative = false;
};

} // namespace Ondrel::JuceOndrelLib
