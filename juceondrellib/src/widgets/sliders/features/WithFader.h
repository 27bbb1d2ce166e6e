#pragma once

#include "widgets/sliders/core/ISliderAttribute.h"
#include "SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

#include "xml/XmlForward.h"

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib {

class AttributesMap;
class MidiAssignable;

namespace DeclarativeUI {
class SShared;
namespace ParametersAttributes {
struct SParameterAttribute;
}
} // namespace DeclarativeUI

// The feature mix-in that gives a slider a grabbable thumb: drawn from images
// (normal, hover, disabled) or as a rectangle, circle or moustache box with
// fill, border, glow, shadow, text and arrow glyphs. It can narrow the hit
// area to the thumb, jump the value to a press outside the thumb, choose
// where the cursor goes back after a drag and place the popup at the thumb.
class WithFader : public SliderFeature {
public:
    enum class SShape : unsigned { kRectangle = 0, kCircle = 1, kMoustacheBox = 2 };

    static constexpr const char* kImageKey = "fader-image";
    static constexpr const char* kHoverImageKey = "fader-image-hover";
    static constexpr const char* kDisabledImageKey = "fader-image-disabled";
    // Transparent black: no fill, no border colour.
    static constexpr juce::uint32 kNoFaderColour = 0x00000000u;

    // Looks up the arrow font (the default font when it is missing).
    WithFader();

    static void AddAttributesToMap(AttributesMap& map);
    // Reads the node (then its style), checks the images, registers the colour and image slots.
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    // "rectangle", "circle", "moustache-box" (exactly); others throw.
    static SShape ParseShape(const std::string& text, const std::string& componentName);

    // --- hooks of the composition -------------------------------------------------
    void Paint(juce::Graphics& g);
    bool HitTest(int x, int y);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    Point GetPopupPosition() const override;
    // A discrete parameter on a vertical fader moves by half its range over the
    // fader's height; otherwise (a popup-menu click, a continuous parameter, a
    // horizontal or mouse-following slider) no opinion.
    float GetDragSensitivity(const juce::MouseEvent& e, int id);

    // --- drawing, shared with the derived faders --------------------------------------
    void PaintImage(juce::Graphics& g, juce::Rectangle<float> thumb, const juce::Image& image,
                    const MidiAssignable* midi, bool overlayWhenDisabled);
    void PaintShape(juce::Graphics& g, juce::Rectangle<float> thumb, juce::Colour fill, const MidiAssignable* midi);
    // The thumb for the drawn length (hover ratio and context scale applied).
    juce::Rectangle<float> GetThumbBounds() const;
    // The thumb of the hit box (no hover ratio).
    juce::Rectangle<float> GetHitBounds() const;

    SShape mShape = SShape::kRectangle;
    float mFaderSize = 0.0f;
    float mHoverSizeRatio = 1.0f;
    float mMoustacheBoxExternalSize = 0.0f;
    juce::Colour mFaderColour{kNoFaderColour};
    juce::Colour mHoverColour{kNoFaderColour};
    juce::Colour mBorderColour{kNoFaderColour};
    juce::Colour mHoverBorderColour{kNoFaderColour};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mCornersSize = 0.0f;
    int mPaddingWidth = 0;
    int mPaddingHeight = 0;
    juce::Colour mShadowColour{0xFF000000u};
    float mShadowSize = 0.0f;
    float mShadowX = 0.0f;
    float mShadowY = 0.0f;
    float mBorderThickness = 0.0f;
    float mHoverBorderThickness = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
    bool mWithStaticText = false;
    bool mEnableHitTest = false;
    float mHitBoxExpand = 0.0f;
    std::optional<ISliderAttribute::DragReleasePos> mSavedDragReleasePos;
    bool mForceDragReleasePos = false;
    bool mDisplayArrows = false;
    bool mArrowsHoverOnly = false;
    juce::Font mArrowFont;
    float mArrowsSize = 15.0f;
    juce::Colour mArrowsColour{0xFFFFFFFFu};
    std::string mArrowNextIcon;
    std::string mArrowPrevIcon;
    float mArrowsSpacing = 0.0f;
    bool mTooltipTracking = false;

private:
    void CheckFaderImage(const std::string& name, const std::string& path);
    void CheckStateImage(const std::string& name, const std::string& path, const char* key,
                         const std::string& faderImagePath);
    void CheckImageSize(const std::string& path, const char* key, int width, int height);
    void RegisterSlots(const std::string& faderImagePath);
    void PaintArrows(juce::Graphics& g, juce::Rectangle<float> thumb);
    bool IsHoveredNotDragged() const;
    bool IsHoveredOrDragging() const;
    // The slider's height over its reference height (a reference of 0 counts as the height).
    float SizeScale() const;
    juce::Rectangle<float> ThumbFor(float length) const;
    void Repaint();
};

} // namespace Ondrel::JuceOndrelLib
