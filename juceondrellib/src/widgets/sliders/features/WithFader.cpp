/*
 * Draws the thumb of a slider as an image or a shape, with optional arrows, shadow, glow and text,
 * and handles presses beside it. SetAttributes reads the look, validates the images and registers
 * slots that change colours and images later. Painting, hit test, press handling and popup
 * placement all derive their rectangle from ThumbFor, which asks the slider where its main value
 * lies, so they follow the value together. InterceptMouseEvent moves the value to the pointer when
 * a press misses the thumb.
 */
#include "WithFader.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "graphics/effects/ShadowRendering.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderSlotGuard.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kArrowsFontName = "fontawesome-webfont.ttf";
// Written as UTF-8 bytes, because the icons are later decoded with fromUTF8. Both code points lie
// in the private use area, so they need a font that defines them, such as the one above.
constexpr const char* kNextIconDefault = "\xEF\x81\xB7"; // U+F077
constexpr const char* kPrevIconDefault = "\xEF\x81\xB8"; // U+F078

bool IsNoColour(juce::Colour colour)
{
    // The whole ARGB value is compared, so another fully transparent colour still counts as a
    // colour that was set.
    return colour.getARGB() == WithFader::kNoFaderColour;
}

// Moves each edge outwards to a whole pixel, so that no partly covered pixel is lost: a span from
// 10.3 to 20.2 becomes 10 to 21, 11 wide.
juce::Rectangle<float> RoundedOut(juce::Rectangle<float> r)
{
    const float left = std::floor(r.getX());
    const float top = std::floor(r.getY());
    return {left, top, std::ceil(r.getRight()) - left, std::ceil(r.getBottom()) - top};
}

} // namespace

// A fallback font; SetAttributes replaces it when arrows are switched on.
WithFader::WithFader() : mArrowFont(GetFontOrDefault(kSymbolFontName)) {}

void WithFader::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<DeclarativeUI::SmartComponent>(kImageKey, 0);
    map.DefImage<DeclarativeUI::SmartComponent>(kHoverImageKey, 0);
    map.DefImage<DeclarativeUI::SmartComponent>(kDisabledImageKey, 0);
    map.DefReadWrite("fader-size", &WithFader::mFaderSize, 0.0f);
    map.DefReadWrite("fader-moustache-box-external-size", &WithFader::mMoustacheBoxExternalSize, 0.0f);
    // This parser also takes a context string, which ends up in the exception text.
    map.DefReadWrite("fader-shape", &WithFader::mShape, SShape::kRectangle,
                     [](const std::string& text, const std::string& context) { return ParseShape(text, context); });
    map.DefReadWrite("fader-hover-size-ratio", &WithFader::mHoverSizeRatio, 1.0f);
    map.DefReadWrite("fader-color", &WithFader::mFaderColour, juce::Colour(kNoFaderColour));
    map.DefReadWrite("fader-border-color", &WithFader::mBorderColour, juce::Colour(kNoFaderColour));
    map.DefReadWrite("fader-hover-border-color", &WithFader::mHoverBorderColour, juce::Colour(kNoFaderColour));
    map.DefReadWrite("fader-glow", &WithFader::mGlow, false);
    map.DefReadWrite("fader-glow-size", &WithFader::mGlowSize, 17.0f);
    map.DefReadWrite("fader-border-thickness", &WithFader::mBorderThickness, 0.0f);
    map.DefReadWrite("fader-hover-border-thickness", &WithFader::mHoverBorderThickness, 0.0f);
    map.DefReadWrite("fader-corners-size", &WithFader::mCornersSize, 0.0f);
    map.DefReadWrite("jump-to-mouse", &WithFader::mJumpToMouse, true);
    map.DefReadWrite("fader-with-text", &WithFader::mWithText, false);
    map.DefReadWrite("enable-hit-test", &WithFader::mEnableHitTest, false);
    map.DefReadWrite("fader-padding-width", &WithFader::mPaddingWidth, 0);
    map.DefReadWrite("fader-padding-height", &WithFader::mPaddingHeight, 0);
    map.DefReadWrite("fader-display-arrows", &WithFader::mDisplayArrows, false);
    map.DefReadWrite("fader-display-arrows-hover-only", &WithFader::mArrowsHoverOnly, false);
    map.DefReadWrite("fader-arrows-size", &WithFader::mArrowsSize, -1.0f);
    map.DefReadWrite("fader-arrows-color", &WithFader::mArrowsColour, juce::Colour(0xFFFFFFFFu));
    map.DefReadWrite("fader-arrow-next-icon", &WithFader::mArrowNextIcon, std::string(kNextIconDefault));
    map.DefReadWrite("fader-arrow-prev-icon", &WithFader::mArrowPrevIcon, std::string(kPrevIconDefault));
    map.DefReadWrite("fader-arrows-spacing", &WithFader::mArrowsSpacing, 0.0f);
    map.DefReadWrite("fader-hit-box-expand", &WithFader::mHitBoxExpand, 0.0f);
}

// The match is exact and case-sensitive. Any other text, an empty one included, throws, so a
// misspelt shape is reported instead of being drawn as something else.
WithFader::SShape WithFader::ParseShape(const std::string& text, const std::string& componentName)
{
    if (text == "rectangle")
        return SShape::kRectangle;
    if (text == "circle")
        return SShape::kCircle;
    if (text == "moustache-box")
        return SShape::kMoustacheBox;
    throw CException(componentName + ": Fader shape " + text + " doesn't exist.", __FILE__, __LINE__);
}

// --- reading ------------------------------------------------------------------------------

void WithFader::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                              DeclarativeUI::SShared& shared,
                              const DeclarativeUI::ParametersAttributes::SParameterAttribute& /*parameters*/)
{
    ISlider& slider = GetSlider();
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    // These short readers share the node, its style and the constants. Their last argument is what
    // remains when the attribute is absent, which is why most calls below pass the member's
    // current value.
    const auto text = [&](const char* attribute, const std::string& fallback) {
        return XMLUtils::GetAttributeString(shared, attribute, node, style, fallback);
    };
    const auto number = [&](const char* attribute, float current) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, constants, current, FLT_MAX);
    };
    const auto flag = [&](const char* attribute, bool current) {
        return XMLUtils::GetOptionalBoolAttribute(attribute, node, style, constants).value_or(current);
    };
    const auto colour = [&](const char* attribute, juce::Colour current) {
        return AColour::GetOptionalColourAttribute(attribute, node, style, shared).value_or(current);
    };

    const std::string imagePath = text(kImageKey, {});
    const std::string hoverPath = text(kHoverImageKey, {});
    const std::string disabledPath = text(kDisabledImageKey, {});
    // Read without keeping an earlier size, and before the image checks: CheckFaderImage accepts a
    // missing image just when this is not zero.
    mFaderSize = number("fader-size", 0.0f);
    mMoustacheBoxExternalSize = number("fader-moustache-box-external-size", 0.0f);
    mShape = ParseShape(text("fader-shape", "rectangle"), name);
    CheckFaderImage(name, imagePath);
    CheckStateImage(name, hoverPath, kHoverImageKey, imagePath);
    CheckStateImage(name, disabledPath, kDisabledImageKey, imagePath);
    // Reached with a zero size only if there is a fader image, as CheckFaderImage has thrown
    // otherwise. The length is then taken from the image along the drag direction: a 24 by 40
    // image gives 24 for a horizontal slider and 40 for the others.
    if (mFaderSize == 0.0f) {
        int width = 0;
        int height = 0;
        if (!slider.GetImageSize(kImageKey, width, height))
            throw CException("Can't get size of image: " + imagePath, __FILE__, __LINE__);
        // The state images have to match only in this case; with an explicit size PaintImage
        // stretches whatever it gets.
        CheckImageSize(hoverPath, kHoverImageKey, width, height);
        CheckImageSize(disabledPath, kDisabledImageKey, width, height);
        mFaderSize = static_cast<float>(slider.mDragDirection == ISliderAttribute::kHorizontal ? width : height);
    }
    mFaderColour = colour("fader-color", mFaderColour);
    // Falls back to the fader colour read on the line before, so without an attribute of its own
    // the hover look keeps the normal fill.
    mHoverColour = colour("fader-hover-color", mFaderColour);
    mJumpToMouse = flag("jump-to-mouse", mJumpToMouse);
    // -1 stands for an absent attribute. Giving a size turns the glow on by itself, but an
    // explicit "fader-glow" is read afterwards and wins: size 10 with a false flag draws no glow.
    mGlowSize = number("fader-glow-size", -1.0f);
    if (mGlowSize != -1.0f)
        mGlow = true;
    else
        mGlowSize = 17.0f;
    mGlow = flag("fader-glow", mGlow);
    mHoverSizeRatio = number("fader-hover-size-ratio", mHoverSizeRatio);
    mCornersSize = number("fader-corners-size", mCornersSize);
    mWithText = flag("fader-with-text", mWithText);
    mWithStaticText = flag("fader-with-static-text", mWithStaticText);
    // PaintShape has one place for text and would have to choose between the two.
    if (mWithText && mWithStaticText)
        throw CException(name + ": cannot have both fader-display-text and fader-display-static-text.", __FILE__,
                         __LINE__);
    mEnableHitTest = flag("enable-hit-test", mEnableHitTest);
    mHitBoxExpand = number("fader-hit-box-expand", mHitBoxExpand);
    mBorderThickness = number("fader-border-thickness", mBorderThickness);
    mBorderColour = colour("fader-border-color", mBorderColour);
    mHoverBorderThickness = number("fader-hover-border-thickness", mHoverBorderThickness);
    mHoverBorderColour = colour("fader-hover-border-color", mHoverBorderColour);
    mShadowColour = colour("fader-shadow-color", juce::Colour(0xFF000000u));
    mShadowSize = number("fader-shadow-size", 0.0f);
    mShadowX = number("fader-shadow-x", 0.0f);
    mShadowY = number("fader-shadow-y", 0.0f);
    // Absent, zero and negative paddings all become 0, so a padding can shrink the shape but not
    // enlarge it.
    const auto padding = [&](const char* attribute) {
        const int value = XMLUtils::GetAttribute<int>(attribute, node, style, constants, 0, INT_MAX);
        return value < 1 ? 0 : value;
    };
    mPaddingWidth = padding("fader-padding-width");
    mPaddingHeight = padding("fader-padding-height");
    // With an explicit "drag-release-pos" the slider keeps its setting, and InterceptMouseEvent
    // may override it for single presses. Without one the position follows from the automatic
    // reset: the value when there is none (-1), the middle otherwise.
    if (XMLUtils::GetAttribute("drag-release-pos", node, style) != nullptr)
        mForceDragReleasePos = flag("fader-force-drag-release-pos", mForceDragReleasePos);
    else
        slider.mDragReleasePos = slider.mAutomaticResetMs == -1 ? ISliderAttribute::kValue : ISliderAttribute::kMiddle;
    // Registered once the image path has been accepted, because the image slots keep a copy of it.
    RegisterSlots(imagePath);
    mDisplayArrows = flag("fader-display-arrows", mDisplayArrows);
    mArrowsHoverOnly = flag("fader-display-arrows-hover-only", mArrowsHoverOnly);
    // The details of the arrows are read, and their font fetched, just for faders that can show
    // them.
    if (mDisplayArrows || mArrowsHoverOnly) {
        mArrowFont = CSingleton<AFont>::GetInstance()->GetFont(text("fader-arrows-font", kArrowsFontName));
        mArrowsSize = number("fader-arrows-size", mArrowsSize);
        mArrowsColour = colour("fader-arrows-color", mArrowsColour);
        mArrowNextIcon = text("fader-arrow-next-icon", kNextIconDefault);
        mArrowPrevIcon = text("fader-arrow-prev-icon", kPrevIconDefault);
        mArrowsSpacing = number("fader-arrows-spacing", mArrowsSpacing);
    }
    mTooltipTracking = flag("fader-tooltip-tracking", mTooltipTracking);
}

// Besides checking, this sets the image on the slider, so the "SetFaderImage" slot uses it as
// well. An empty path changes nothing and is accepted as long as a size is known.
void WithFader::CheckFaderImage(const std::string& name, const std::string& path)
{
    if (!path.empty()) {
        if (!GetSlider().SetImagePath(kImageKey, path))
            throw CException("Fader image " + path + " doesn't exist.", __FILE__, __LINE__);
        return;
    }
    if (mFaderSize == 0.0f)
        throw CException("Fader " + name + " needs a " + kImageKey + " or a " + "fader-size", __FILE__, __LINE__);
}

void WithFader::CheckStateImage(const std::string& name, const std::string& path, const char* key,
                                const std::string& faderImagePath)
{
    // State images are optional, so an empty path is no error and leaves the current one in place.
    if (path.empty())
        return;
    if (faderImagePath.empty())
        throw CException("Fader " + name + " needs a " + kImageKey + " to have a " + key, __FILE__, __LINE__);
    if (!GetSlider().SetImagePath(key, path)) {
        const std::string what = std::string(key) == kHoverImageKey ? "Fader hover image " : "Fader disabled image ";
        throw CException(what + path + " doesn't exists.", __FILE__, __LINE__);
    }
}

// Compares a state image with the fader image, whose size is passed in. Both are drawn into the
// same thumb rectangle, so different sizes would be distorted differently.
void WithFader::CheckImageSize(const std::string& path, const char* key, int width, int height)
{
    ISlider& slider = GetSlider();
    // The key is tested rather than the path, since what counts is whether the slider holds an
    // image for it.
    if (slider.GetImagePathForKey(key).empty())
        return;
    int w = 0;
    int h = 0;
    if (!slider.GetImageSize(key, w, h))
        throw CException("Can't get size of image: " + path, __FILE__, __LINE__);
    if (w != width || h != height)
        throw CException(std::string("The sizes of images ") + kImageKey + " and " + key + " do not match", __FILE__,
                         __LINE__);
}

void WithFader::RegisterSlots(const std::string& faderImagePath)
{
    ISlider& slider = GetSlider();
    const std::string name = slider.getName().toStdString();
    // One factory serves four colour slots through a pointer to member. The lambdas own a copy of
    // the name, while slot stays a bare pointer, which is fine for the string literals passed
    // below.
    const auto colourSlot = [this, name](const char* slot, juce::Colour WithFader::*member) {
        return std::function<void(const std::string&)>([this, name, slot, member](const std::string& text) {
            RunSliderSlot(name, slot, [&] {
                const std::optional<juce::Colour> colour = HexColourFromSlotText(text);
                // Thrown before the assignment, so text that is no colour leaves the old one in
                // place.
                if (!colour)
                    throw std::invalid_argument("not a hexadecimal colour: '" + text + "'");
                this->*member = *colour;
                Repaint();
            });
        });
    };
    slider.RegisterSlot("SetFaderColor", DeclarativeUI::e_void_string,
                        colourSlot("SetFaderColor", &WithFader::mFaderColour));
    slider.RegisterSlot("SetFaderHoverColor", DeclarativeUI::e_void_string,
                        colourSlot("SetFaderHoverColor", &WithFader::mHoverColour));
    slider.RegisterSlot("SetFaderBorderColor", DeclarativeUI::e_void_string,
                        colourSlot("SetFaderBorderColor", &WithFader::mBorderColour));
    slider.RegisterSlot("SetFaderHoverBorderColor", DeclarativeUI::e_void_string,
                        colourSlot("SetFaderHoverBorderColor", &WithFader::mHoverBorderColour));
    const auto imageSlot = [this, name, faderImagePath](const char* slot, const char* key) {
        return std::function<void(const std::string&)>([this, name, slot, key, faderImagePath](const std::string& path) {
            RunSliderSlot(name, slot, [&] {
                // This compares addresses, not text. It works because the calls below pass the key
                // constants themselves; a key built at run time would take the other branch.
                if (key == kImageKey)
                    CheckFaderImage(name, path);
                else
                    CheckStateImage(name, path, key, faderImagePath);
                Repaint();
            });
        });
    };
    slider.RegisterSlot("SetFaderImage", DeclarativeUI::e_void_string, imageSlot("SetFaderImage", kImageKey));
    slider.RegisterSlot("SetFaderImageHover", DeclarativeUI::e_void_string,
                        imageSlot("SetFaderImageHover", kHoverImageKey));
    slider.RegisterSlot("SetFaderImageDisabled", DeclarativeUI::e_void_string,
                        imageSlot("SetFaderImageDisabled", kDisabledImageKey));
}

// --- geometry -----------------------------------------------------------------------------

float WithFader::SizeScale() const
{
    // The slider's present height relative to its reference height: 150 against 100 gives 1.5.
    // Without a positive reference the sizes are used unscaled.
    const ISlider& slider = GetSlider();
    const int reference = slider.GetReferenceHeight();
    return reference > 0 ? static_cast<float>(slider.getHeight()) / static_cast<float>(reference) : 1.0f;
}

juce::Rectangle<float> WithFader::ThumbFor(float length) const
{
    // The const geometry methods share this helper, and the slider's rectangle is asked for
    // through a non-const reference, hence the cast.
    ISlider& slider = const_cast<ISlider&>(GetSlider());
    return slider.GetValueRect(slider.GetDisplayValue(slider.GetMainParamId()), length);
}

// Used for the thumb's size: a thumb enlarged on hover stays enlarged during a drag, even when the
// pointer leaves the slider.
bool WithFader::IsHoveredOrDragging() const
{
    const ISlider& slider = GetSlider();
    return slider.IsHovered() || slider.IsDraggedSincePress();
}

// Used for colours and borders, which unlike the size return to their normal look while the slider
// is being dragged.
bool WithFader::IsHoveredNotDragged() const
{
    const ISlider& slider = GetSlider();
    return slider.IsHovered() && !slider.IsBeingDragged();
}

juce::Rectangle<float> WithFader::GetThumbBounds() const
{
    // For example, a size of 20 with a hover ratio of 1.2 at scale 1.5 gives a length of 36 while
    // hovered and 30 otherwise.
    const float ratio = IsHoveredOrDragging() ? mHoverSizeRatio : 1.0f;
    return ThumbFor(mFaderSize * ratio * GetSlider().GetScale());
}

juce::Rectangle<float> WithFader::GetHitBounds() const
{
    // Leaves out the hover ratio, so the target does not change when the pointer arrives. The
    // expansion is added to the whole length, not to each side: 20 plus 10 gives 30 before
    // scaling.
    return ThumbFor((mHitBoxExpand + mFaderSize) * SizeScale());
}

void WithFader::Repaint()
{
    GetSlider().RepaintWholePaintingArea();
}

// --- painting -----------------------------------------------------------------------------

void WithFader::Paint(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const juce::Rectangle<float> thumb = GetThumbBounds();
    // Without entries there is no main parameter to ask for, so midi stays null and the painters
    // below test it.
    const MidiAssignable* midi =
        slider.GetEntries().empty() ? nullptr : &slider.GetMidiAssignable(slider.GetMainParamId());
    // The hover image needs just the hover and therefore also shows during a drag over the slider,
    // while the hover fill below is dropped then.
    const bool hoverImage = slider.IsHovered() && !slider.GetImagePathForKey(kHoverImageKey).empty();
    const char* key = hoverImage ? kHoverImageKey : kImageKey;
    const juce::Colour fill = IsHoveredNotDragged() && !IsNoColour(mHoverColour) ? mHoverColour : mFaderColour;
    // The first match wins: the disabled image, then the hover or normal image, then the plain
    // shape. The disabled image already shows the state, so it gets no disable colour on top. With
    // neither an image nor a colour, no thumb is drawn.
    if (!slider.isEnabled() && !slider.GetImagePathForKey(kDisabledImageKey).empty())
        PaintImage(g, thumb, slider.GetImage(kDisabledImageKey), midi, false);
    else if (!slider.GetImagePathForKey(key).empty())
        PaintImage(g, thumb, slider.GetImage(key), midi, true);
    else if (!IsNoColour(fill))
        PaintShape(g, thumb, fill, midi);
    // Drawn last, so that the arrows lie above the thumb.
    if (mDisplayArrows || (mArrowsHoverOnly && slider.IsHovered()))
        PaintArrows(g, thumb);
}

void WithFader::PaintImage(juce::Graphics& g, juce::Rectangle<float> thumb, const juce::Image& image,
                           const MidiAssignable* midi, bool overlayWhenDisabled)
{
    if (!image.isValid())
        return;
    ISlider& slider = GetSlider();
    const juce::Rectangle<int> r = RoundedOut(thumb).toNearestInt();
    // drawImage takes its opacity from the current colour, so an opaque one is set first.
    g.setColour(juce::Colours::white);
    g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(), image.getHeight());
    // The last argument fills the image's alpha channel with the current brush, so the overlay
    // takes the outline of the image instead of a full rectangle.
    if (midi != nullptr && midi->PaintMidiLearnOverlay(g))
        g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), true);
    if (overlayWhenDisabled && !slider.isEnabled() && slider.mDisableColour.getARGB() != kNoColour) {
        g.setColour(slider.mDisableColour);
        g.fillRect(r);
    }
}

void WithFader::PaintShape(juce::Graphics& g, juce::Rectangle<float> thumb, juce::Colour fill,
                           const MidiAssignable* midi)
{
    ISlider& slider = GetSlider();
    // Two scales are in use: z, from the reference height, for corners, circle and glow size, and
    // k, the slider's own scale, for paddings, border and shadow. Keep them apart when adding a
    // measure.
    const float z = SizeScale();
    const float k = slider.GetScale();
    const float pw = static_cast<float>(mPaddingWidth) * k;
    const float ph = static_cast<float>(mPaddingHeight) * k;
    // Paddings larger than the thumb give an empty rectangle, not a negative one: 20 wide with 12
    // on each side ends at 0.
    const juce::Rectangle<float> inner(thumb.getX() + pw, thumb.getY() + ph,
                                       std::max(0.0f, thumb.getWidth() - 2.0f * pw),
                                       std::max(0.0f, thumb.getHeight() - 2.0f * ph));
    const bool hoverLook = IsHoveredNotDragged();
    // Each hover attribute falls back separately: a missing hover colour takes the normal border
    // colour, and a hover thickness of 0 takes the normal thickness.
    const juce::Colour border = hoverLook && !IsNoColour(mHoverBorderColour) ? mHoverBorderColour : mBorderColour;
    const float thickness = hoverLook && mHoverBorderThickness != 0.0f ? mHoverBorderThickness : mBorderThickness;
    const float corners = mCornersSize * z;
    const juce::Point<float> centre = thumb.getCentre();

    juce::Path path;
    switch (mShape) {
    case SShape::kRectangle:
        if (mCornersSize > 0.0f)
            path.addRoundedRectangle(inner, corners);
        else
            path.addRectangle(inner);
        break;
    case SShape::kCircle: {
        // The circle depends on the fader size and the thumb's centre alone, so neither paddings
        // nor the hover ratio change it.
        const float d = mFaderSize * z;
        const float left = centre.x - d * 0.5f;
        const float top = centre.y - d * 0.5f;
        const float right = left + d;
        const float bottom = top + d;
        // Distance of the control points from the quarter points, 0.55 of the radius, which makes
        // four cubic curves look like a circle. For a diameter of 20 it is 5.5.
        const float c = 0.275f * d;
        path.startNewSubPath(centre.x, top);
        path.cubicTo(centre.x + c, top, right, centre.y - c, right, centre.y);
        path.cubicTo(right, centre.y + c, centre.x + c, bottom, centre.x, bottom);
        path.cubicTo(centre.x - c, bottom, left, centre.y + c, left, centre.y);
        path.cubicTo(left, centre.y - c, centre.x - c, top, centre.x, top);
        path.closeSubPath();
        break;
    }
    case SShape::kMoustacheBox: {
        const float reference = static_cast<float>(slider.GetReferenceHeight() > 0 ? slider.GetReferenceHeight()
                                                                                    : slider.getHeight());
        // Scales the external size by the height: 30 at height 150 with reference 100 gives 45. A
        // reference of 0 is possible when the slider itself has no height yet, and would divide by
        // zero.
        const float e = reference > 0.0f ? static_cast<float>(slider.getHeight()) * mMoustacheBoxExternalSize /
                                               reference
                                         : 0.0f;
        // Only the size of this rectangle is used; the value 0 has no effect on the place, because
        // the box is centred on the thumb below.
        const juce::Rectangle<float> outerSize = slider.GetValueRect(0.0f, e);
        const juce::Rectangle<float> outer(thumb.getX() + (thumb.getWidth() - outerSize.getWidth()) * 0.5f,
                                           thumb.getY() + (thumb.getHeight() - outerSize.getHeight()) * 0.5f,
                                           outerSize.getWidth(), outerSize.getHeight());
        // The bar takes the middle half of the thumb's width and its full height: a thumb 40 wide
        // at x = 100 gives a bar from 110 to 130.
        const juce::Rectangle<float> bar(thumb.getX() + thumb.getWidth() * 0.25f, thumb.getY(),
                                         std::max(0.0f, thumb.getWidth() * 0.5f), thumb.getHeight());
        for (const juce::Rectangle<float>& box : {outer, bar}) {
            const juce::Rectangle<float> normalised = box.withSize(std::abs(box.getWidth()), std::abs(box.getHeight()));
            if (mCornersSize > 0.0f)
                path.addRoundedRectangle(normalised, corners);
            else
                path.addRectangle(normalised);
        }
        break;
    }
    }
    // The box and the bar overlap. With even-odd filling the shared area would become a hole;
    // non-zero winding fills it.
    path.setUsingNonZeroWinding(true);

    // Shadow and glow come before the fill, so that the thumb covers their inner part. The
    // shadow's radius is raised to at least 1, as the cast would turn 0.5 into 0.
    if (mShadowSize > 0.0f && mShadowColour.getAlpha() != 0) {
        const juce::DropShadow shadow(mShadowColour, std::max(1, static_cast<int>(mShadowSize * k)),
                                      {static_cast<int>(mShadowX * k), static_cast<int>(mShadowY * k)});
        drawShadowForPath(shadow, g, path, false);
    }
    if (mGlow)
        CSingleton<ALookAndFeel>::GetInstance()->DrawGlow(g, path, fill, mGlowSize * z);
    const juce::Colour overlay = midi != nullptr ? midi->GetOverlayColour() : juce::Colour(0x00000000u);
    // A fully transparent fill has nothing to blend with, so the overlay is used alone, and
    // without one the shape stays transparent.
    g.setColour(fill.getAlpha() == 0 ? overlay : fill.overlaidWith(overlay));
    g.fillPath(path);
    if (thickness > 0.0f) {
        const float b = std::max(thickness * k, 0.1f);
        g.setColour(border);
        if (mShape == SShape::kRectangle) {
            // A rounded outline is stroked along its centre line, so it is moved inwards by half
            // the border: with a border of 2 on a 20 wide shape the line runs from 1 to 19 and its
            // outer edge meets the shape's. The circle's diameter is reduced by b for the same
            // reason. The moustache box gets no border.
            const juce::Rectangle<float> r(inner.getX() + b / 2.0f, inner.getY() + b / 2.0f,
                                           std::max(0.0f, inner.getWidth() - b), std::max(0.0f, inner.getHeight() - b));
            if (mCornersSize > 0.0f)
                g.drawRoundedRectangle(r, corners, b);
            else
                g.drawRect(r, b);
        } else if (mShape == SShape::kCircle) {
            const float d = mFaderSize * z - b;
            g.drawEllipse(centre.x - d * 0.5f, centre.y - d * 0.5f, d, d, b);
        }
    }
    if (!slider.isEnabled() && slider.mDisableColour.getARGB() != kNoColour) {
        // The disable colour also has to cover the glow, which reaches beyond the shape: a glow of
        // 17 at scale 1 widens the area by 17 on each side.
        const float gw = mGlow ? z * mGlowSize : 0.0f;
        g.setColour(slider.mDisableColour);
        g.fillRect(juce::Rectangle<float>(inner.getX() - gw, inner.getY() - gw,
                                          std::max(0.0f, inner.getWidth() + 2.0f * gw),
                                          std::max(0.0f, inner.getHeight() + 2.0f * gw)));
    }
    // Drawn after the disable colour, so the text stays in its own colour on a disabled slider.
    // The dynamic text wins here, but SetAttributes rejects having both.
    if (mWithText || mWithStaticText) {
        const std::string text =
            mWithText ? slider.GetParamValueText(slider.GetMainParamId()) : slider.GetText();
        g.setFont(slider.Text().GetFont());
        g.setColour(slider.GetTextColour());
        g.drawText(juce::String::fromUTF8(text.c_str()), inner, juce::Justification::centred, true);
    }
}

void WithFader::PaintArrows(juce::Graphics& g, juce::Rectangle<float> thumb)
{
    const ISlider& slider = GetSlider();
    const float k = slider.GetScale();
    g.setColour(mArrowsColour);
    const juce::Font font = mArrowFont.withHeight(mArrowsSize * k);
    g.setFont(font);
    const float fh = font.getHeight();
    const juce::String next = juce::String::fromUTF8(mArrowNextIcon.c_str());
    const juce::String prev = juce::String::fromUTF8(mArrowPrevIcon.c_str());
    const float wn = font.getStringWidthFloat(next);
    const float wp = font.getStringWidthFloat(prev);
    const float pw = static_cast<float>(mPaddingWidth) * k;
    const float ph = static_cast<float>(mPaddingHeight) * k;
    const float sp = mArrowsSpacing * k;
    // Positions and sizes are rounded to whole pixels once all sums are done, so the errors do not
    // add up.
    const auto glyph = [&](const juce::String& text, float x, float y, float width) {
        g.drawText(text,
                   juce::Rectangle<int>(static_cast<int>(std::round(x)), static_cast<int>(std::round(y)),
                                        static_cast<int>(std::round(width)), static_cast<int>(std::round(fh))),
                   juce::Justification::left, false);
    };
    // Each arrow lies outside the padded edge, with the spacing between. With a thumb from 100 to
    // 140, padding 5, spacing 3 and a glyph width of 10, the previous arrow runs from 92 to 102, 3
    // before 105, and the next one starts at 138, 3 after 135.
    if (slider.mDragDirection != ISliderAttribute::kVertical) {
        const float y = thumb.getY() + (thumb.getHeight() - fh) * 0.5f;
        glyph(prev, thumb.getX() + pw - (wp + sp), y, wp);
        glyph(next, thumb.getRight() - pw + sp, y, wn);
        return;
    }
    // On a vertical slider the next arrow goes above the thumb, where values are higher, and the
    // previous one below. Both use the width of the next glyph, so they share one left edge.
    const float x = thumb.getX() + (thumb.getWidth() - wn) * 0.5f;
    glyph(prev, x, thumb.getBottom() - ph + sp, wn);
    glyph(next, x, thumb.getY() + ph - (sp + std::round(fh)), wn);
}

// --- hit test, mouse, popup -----------------------------------------------------------

bool WithFader::HitTest(int x, int y)
{
    // Without "enable-hit-test" the whole slider reacts, so a press beside the thumb can still
    // arrive and make it jump.
    if (!mEnableHitTest)
        return true;
    const juce::Rectangle<float> box = GetHitBounds();
    // A fader with neither an image nor a colour draws no thumb, so there is nothing to hit.
    if (GetSlider().GetImagePathForKey(kImageKey).empty() && IsNoColour(mFaderColour))
        return false;
    return box.contains(static_cast<float>(x), static_cast<float>(y));
}

// Returns true just when the press was used for a jump. In the other cases the event is left to
// the slider, even if the release position was changed or a repaint requested.
bool WithFader::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    ISlider& slider = GetSlider();
    const bool forced = mForceDragReleasePos && !slider.IsDraggedSincePress();
    // A release without a drag since the press puts back the release position which that press
    // saved below.
    if (forced && kind == ISlider::kRelease) {
        if (mSavedDragReleasePos)
            slider.mDragReleasePos = *mSavedDragReleasePos;
        mSavedDragReleasePos.reset();
        return false;
    }
    if (kind == ISlider::kEnterExit) {
        // Entering or leaving needs a repaint here just when a hover colour differs from its
        // normal one.
        if (mHoverColour != mFaderColour || mHoverBorderColour != mBorderColour)
            Repaint();
        return false;
    }
    if (kind != ISlider::kPress)
        return false;
    if (forced) {
        mSavedDragReleasePos = slider.mDragReleasePos;
        slider.mDragReleasePos = slider.mAutomaticResetMs == -1 ? ISliderAttribute::kValue : ISliderAttribute::kMiddle;
    }
    const DeclarativeUI::ParamId mainId = slider.GetMainParamId();
    // No jump for a press on another parameter than the main one, nor while a MIDI assignment is
    // active, when the press must not change the value.
    if (!mJumpToMouse || static_cast<DeclarativeUI::ParamId>(*id) != mainId || slider.GetEntries().empty() ||
        slider.GetMidiAssignable(mainId).IsAssignmentActive())
        return false;
    // A press on the thumb itself starts an ordinary drag; jumping would shift the thumb under the
    // pointer.
    if (GetHitBounds().contains(e.position))
        return false;
    slider.GetParameterController(mainId).BeginEdit();
    // At least 1, so that a slider without a size does not divide by zero.
    const float width = static_cast<float>(std::max(1, slider.getWidth()));
    const float height = static_cast<float>(std::max(1, slider.getHeight()));
    // Horizontally, x = 50 of 200 gives 0.25. Vertically y grows downwards while the value grows
    // upwards, so y = 30 of 120 gives 0.75.
    const float p = slider.mDragDirection == ISliderAttribute::kHorizontal
                        ? e.position.x / width
                        : juce::jlimit(0.0f, 1.0f, 1.0f - e.position.y / height);
    // The delta of 0 says that the position is already final; just the value of the answer is
    // used.
    const float q = slider.ApplyDragDelta(mainId, p, 0.0f).value;
    slider.SetNormalizedValue(mainId, slider.GetEffectiveMapping(mainId), false, q);
    return true;
}

SliderFeature::Point WithFader::GetPopupPosition() const
{
    if (!mTooltipTracking)
        return kNoPosition;
    const float ratio = IsHoveredOrDragging() ? mHoverSizeRatio : 1.0f;
    // The length is rounded here, unlike when painting, so the popup moves in whole steps as the
    // size changes. It is placed at the right edge of the padded thumb, halfway down.
    const juce::Rectangle<float> thumb = ThumbFor(std::round(mFaderSize * ratio * SizeScale()));
    const float k = GetSlider().GetScale();
    return {static_cast<int32_t>(std::round(thumb.getRight() - static_cast<float>(mPaddingWidth) * k)),
            static_cast<int32_t>(std::round(thumb.getY() + thumb.getHeight() * 0.5f))};
}

float WithFader::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    if (ISlider::IsPopupMenuClick(e.mods))
        return ISlider::kNoSensitivity;
    ISlider& slider = GetSlider();
    if (slider.GetParamItemCount(static_cast<DeclarativeUI::ParamId>(id)) <= 0)
        return ISlider::kNoSensitivity;
    // Horizontal sliders, those that follow the mouse and those without a height give no opinion;
    // the last test also protects the division below. A vertical slider 100 high gets 0.005, so
    // taller ones react more finely.
    if (slider.mDragDirection == ISliderAttribute::kHorizontal || slider.mFollowMouse || slider.getHeight() <= 0)
        return ISlider::kNoSensitivity;
    return 0.5f / static_cast<float>(slider.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
