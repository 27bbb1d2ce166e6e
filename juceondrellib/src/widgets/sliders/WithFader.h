#pragma once

#include "widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The feature mix-in that draws a fader thumb.
// TEMPORARY: only its drag sensitivity, its arrow font and its map entries;
// the thumb's drawing, XML attributes, hit box, popup position and mouse hook
// come with the slider features.
class WithFader : public SliderFeature {
public:
    // Looks up the arrow font (the default font when it is missing).
    WithFader();

    // A discrete parameter on a vertical fader moves by half its range over the
    // fader's height; otherwise (a popup-menu click, a continuous parameter, a
    // horizontal or mouse-following slider) no opinion.
    float GetDragSensitivity(const juce::MouseEvent& e, int id);
    static void AddAttributesToMap(AttributesMap& map);

    // TEMPORARY: stored for the attribute map; drawn and read from XML with the slider features.
    float mFaderSize = 0.0f;
    int mMoustacheBoxExternalSize = 0;
    std::string mFaderShape;
    float mHoverSizeRatio = 1.0f;
    juce::Colour mFaderColour{0x00000000u};
    juce::Colour mBorderColour{0x00000000u};
    juce::Colour mHoverBorderColour{0x00000000u};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mBorderThickness = 0.0f;
    float mHoverBorderThickness = 0.0f;
    float mCornersSize = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
    bool mEnableHitTest = false;
    int mPaddingWidth = 0;
    int mPaddingHeight = 0;
    bool mDisplayArrows = false;
    bool mArrowsHoverOnly = false;
    float mArrowsSize = 15.0f;
    juce::Colour mArrowsColour{0xFFFFFFFFu};
    std::string mArrowNextIcon;
    std::string mArrowPrevIcon;
    float mArrowsSpacing = 0.0f;
    float mHitBoxExpand = 0.0f;
    juce::Font mArrowFont;
};

} // namespace Ondrel::JuceOndrelLib
