/*
 * Gives a slider its fader behaviour: a drag sensitivity worked out from the slider's height, and
 * a table that ties string keys to the fader's fields. The sensitivity is computed afresh on each
 * call from the owning slider's current state, so nothing is cached between drags. The map entries
 * only connect keys to members; the defaults given there match the initialisers in the class and
 * the two have to be changed together.
 */
#include "widgets/sliders/WithFader.h"

#include "DeclarativeUI/AttributesMap.h"
#include "AFont.h"
#include "graphics/FontOrDefault.h"
#include "widgets/sliders/ISlider.h"

namespace Ondrel::JuceOndrelLib {

// The font is taken once per object and kept in mArrowFont, which has no entry in the attribute
// map.
WithFader::WithFader() : mArrowFont(GetFontOrDefault(kSymbolFontName)) {}

// Runs through the cases where the fader has no say, cheapest first, and returns kNoSensitivity
// for each; only a drag that passes them all gets a value.
float WithFader::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    if (ISlider::IsPopupMenuClick(e.mods))
        return ISlider::kNoSensitivity;
    ISlider& slider = GetSlider();
    // The item count is zero or less for a parameter without discrete items, which leaves the
    // choice of sensitivity to others.
    if (slider.GetParamItemCount(static_cast<DeclarativeUI::ParamId>(id)) <= 0)
        return ISlider::kNoSensitivity;
    // The height test also protects the division below from a slider that has not been laid out
    // yet.
    if (slider.mDragDirection == ISliderAttribute::kHorizontal || slider.mFollowMouse || slider.getHeight() <= 0)
        return ISlider::kNoSensitivity;
    // A fader 200 high gives 0.5 / 200 = 0.0025, so a drag of 200 covers 0.5 of the range; a
    // taller fader moves more slowly.
    return 0.5f / static_cast<float>(slider.getHeight());
}

void WithFader::AddAttributesToMap(AttributesMap& map)
{
    // The images are registered by key alone, with no member behind them, unlike the entries that
    // follow.
    map.DefImage<DeclarativeUI::SmartComponent>("fader-image", 0);
    map.DefImage<DeclarativeUI::SmartComponent>("fader-image-hover", 0);
    map.DefImage<DeclarativeUI::SmartComponent>("fader-image-disabled", 0);
    map.DefReadWrite("fader-size", &WithFader::mFaderSize, 0.0f);
    map.DefReadWrite("fader-moustache-box-external-size", &WithFader::mMoustacheBoxExternalSize, 0);
    map.DefReadWrite("fader-shape", &WithFader::mFaderShape, std::string());
    map.DefReadWrite("fader-hover-size-ratio", &WithFader::mHoverSizeRatio, 1.0f);
    // The alpha byte is zero, so the fill and both border colours start fully transparent.
    map.DefReadWrite("fader-color", &WithFader::mFaderColour, juce::Colour(0x00000000u));
    map.DefReadWrite("fader-border-color", &WithFader::mBorderColour, juce::Colour(0x00000000u));
    map.DefReadWrite("fader-hover-border-color", &WithFader::mHoverBorderColour, juce::Colour(0x00000000u));
    map.DefReadWrite("fader-glow", &WithFader::mGlow, false);
    map.DefReadWrite("fader-glow-size", &WithFader::mGlowSize, 17.0f);
    map.DefReadWrite("fader-border-thickness", &WithFader::mBorderThickness, 0.0f);
    map.DefReadWrite("fader-hover-border-thickness", &WithFader::mHoverBorderThickness, 0.0f);
    map.DefReadWrite("fader-corners-size", &WithFader::mCornersSize, 0.0f);
    // The one flag in this list that starts out true.
    map.DefReadWrite("jump-to-mouse", &WithFader::mJumpToMouse, true);
    map.DefReadWrite("fader-with-text", &WithFader::mWithText, false);
    map.DefReadWrite("enable-hit-test", &WithFader::mEnableHitTest, false);
    map.DefReadWrite("fader-padding-width", &WithFader::mPaddingWidth, 0);
    map.DefReadWrite("fader-padding-height", &WithFader::mPaddingHeight, 0);
    map.DefReadWrite("fader-display-arrows", &WithFader::mDisplayArrows, false);
    map.DefReadWrite("fader-display-arrows-hover-only", &WithFader::mArrowsHoverOnly, false);
    map.DefReadWrite("fader-arrows-size", &WithFader::mArrowsSize, 15.0f);
    map.DefReadWrite("fader-arrows-color", &WithFader::mArrowsColour, juce::Colour(0xFFFFFFFFu));
    map.DefReadWrite("fader-arrow-next-icon", &WithFader::mArrowNextIcon, std::string());
    map.DefReadWrite("fader-arrow-prev-icon", &WithFader::mArrowPrevIcon, std::string());
    map.DefReadWrite("fader-arrows-spacing", &WithFader::mArrowsSpacing, 0.0f);
    map.DefReadWrite("fader-hit-box-expand", &WithFader::mHitBoxExpand, 0.0f);
}

} // namespace Ondrel::JuceOndrelLib
