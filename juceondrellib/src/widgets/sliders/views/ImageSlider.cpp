/*
 * Shows a value as one frame of an image strip, with optional hover and marker strips.
 * SetSpecificAttributes() loads the strips and their frame counts; later value or parameter
 * changes go through UpdateFrame(), which turns the display value into mFrame. Painting and hit
 * testing both read mFrame, so they agree on the frame shown. The strip and the marker share
 * DrawImageLayers() for their colour layers.
 */
#include "widgets/sliders/views/ImageSlider.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "files/PathUtils.h"
#include "text/StringUtils.h"
#include "mapping/TablePotardMapping.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/FrameAlphaHit.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// A key of its own for the single file that ReadMarker() loads to measure the marker, kept apart
// from the marker strip's key.
constexpr const char* kMarkerFirstFrameKey = "marker-image-first-frame";

// The frame count for key: the attribute countName, else the strip's file name; neither throws.
int ReadFrameCount(const char* countName, const std::string& path, const rapidxml::xml_node<char>* node,
                   const rapidxml::xml_node<char>* style, DeclarativeUI::SShared& shared, const std::string& name)
{
    // -1 stands for an absent attribute, so a written -1 also falls back to the file name, while a
    // written 0 is returned as it is.
    const int count = XMLUtils::GetAttribute<int>(countName, node, style, shared.mNumericConstants, -1, INT_MAX);
    if (count != -1)
        return count;
    const std::optional<int> fromName = ImageSlider::CountFromFileName(path);
    if (!fromName)
        XMLUtils::ThrowIfAttributeMissing(nullptr, __FILE__, __LINE__, countName, name);
    return *fromName;
}

} // namespace

// The constructor and destructor are defined here because the header only forward-declares
// TablePotardMapping, and the unique_ptr member needs the complete type to delete it.
ImageSlider::ImageSlider(const std::string& name, const ISliderAttribute& attribute,
                         DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
    : ISlider(name, attribute, generator, ids)
{
}

ImageSlider::~ImageSlider() = default;

// Parses what follows the last underscore, or the whole stem when there is none. All of it must be
// a number: "knob_65.png" gives 65, "knob_65b.png" gives none. A signed number such as
// "knob_-3.png" is accepted, so users of the count must cope with values of zero or less.
std::optional<int> ImageSlider::CountFromFileName(const std::string& path)
{
    const std::string stem = PathUtils::RemoveExtension(path);
    const std::size_t underscore = stem.rfind('_');
    const std::string suffix = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    // strtol skips leading white space, so the first character is checked here to refuse a suffix
    // such as " 65".
    if (suffix.empty() || !(suffix[0] == '-' || suffix[0] == '+' || (suffix[0] >= '0' && suffix[0] <= '9')))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long count = std::strtol(suffix.c_str(), &end, 10);
    // ERANGE catches what does not fit a long; the INT limits matter where long is wider than int.
    if (end == suffix.c_str() || *end != '\0' || errno == ERANGE || count < INT_MIN || count > INT_MAX)
        return std::nullopt;
    return static_cast<int>(count);
}

// Splits the range into n equal bins: with n = 65 and no table, 0.5 gives 32.5, cut to 32, hence
// frame 33. At v = 1 the product is 65, and the limit n - 1 keeps the result at frame 65. A count
// of zero or less gives frame 1.
int ImageSlider::FrameFor(int n, float v, const MappingTools::TablePotardMapping* table)
{
    if (n <= 0)
        return 1;
    // Outside 0..1 the table has no neighbours to read.
    v = std::clamp(v, 0.0f, 1.0f);
    const float u = table != nullptr ? table->Map(v) : v;
    const float e = static_cast<float>(n) * u;
    return std::max(0, std::min(n - 1, static_cast<int>(e))) + 1;
}

const AttributesMap& ImageSlider::GetAttributesMap() const
{
    static const AttributesMap map = [this] {
        AttributesMap m("imageslider", ISlider::GetAttributesMap());
        m.DefReadWrite("image-nb", &ImageSlider::mImageNb, 1);
        m.DefReadWrite("marker-image-nb", &ImageSlider::mMarkerImageNb, 0);
        m.DefReadWrite("marker-x", &ImageSlider::mMarkerX, 0);
        m.DefReadWrite("marker-y", &ImageSlider::mMarkerY, 0);
        m.DefReadWrite("marker-w", &ImageSlider::mMarkerW, 0);
        m.DefReadWrite("marker-h", &ImageSlider::mMarkerH, 0);
        return m;
    }();
    return map;
}

void ImageSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string name = getName().toStdString();
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(kImageKey, node, style), __FILE__, __LINE__, kImageKey,
                                      name);
    const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, style, {});
    // The count must be known before the size is read below, as it decides whether the image is
    // measured as a strip or as a single file.
    mImageNb = ReadFrameCount("image-nb", image, node, style, shared, name);
    if (!LoadImageForKey(kImageKey, image))
        throw CException("Can't find image strip " + image + " for slider " + name, __FILE__, __LINE__);
    int w = 0;
    int h = 0;
    const bool sized = mImageNb >= 2 ? GetStripFrameSize(kImageKey, 1, w, h) : GetImageSize(kImageKey, w, h);
    // Width and height are defaulted separately: a slider of width 80 without a height, given a 40
    // by 50 frame, becomes 80 by 50.
    if (sized || getWidth() > 0 || getHeight() > 0)
        setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : w, getHeight() > 0 ? getHeight() : h);

    const std::string hover = XMLUtils::GetAttributeString(shared, kHoverImageKey, node, style, {});
    // The hover strip has no count of its own. PaintContent() indexes it with the same mFrame, so
    // its frames must match those of the main strip.
    mHasHoverImage = !hover.empty();
    if (mHasHoverImage && !LoadImageForKey(kHoverImageKey, hover))
        throw CException("Can't find (hover) image strip " + hover + " for slider " + name, __FILE__, __LINE__);
    ReadMarker(node, style, shared, name);
    ReadImageMapping(node, style, shared, name);
}

void ImageSlider::ReadMarker(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared, const std::string& name)
{
    const std::string marker = XMLUtils::GetAttributeString(shared, kMarkerImageKey, node, style, {});
    // Without a marker image mMarkerImageNb keeps its default of 0, which makes DrawValueMarker()
    // draw nothing.
    if (marker.empty())
        return;
    mMarkerImageNb = ReadFrameCount("marker-image-nb", marker, node, style, shared, name);
    if (!LoadImageForKey(kMarkerImageKey, marker))
        throw CException("Can't find marker image strip " + marker + " for slider " + name, __FILE__, __LINE__);
    const auto& constants = shared.mNumericConstants;
    mMarkerX = XMLUtils::GetAttribute<int>("marker-x", node, style, constants, 0, INT_MAX);
    mMarkerY = XMLUtils::GetAttribute<int>("marker-y", node, style, constants, 0, INT_MAX);
    // The default size is the first frame file's ("needle.png": "needle1.png").
    int w = 0;
    int h = 0;
    const std::string first = PathUtils::RemoveExtension(marker) + "1" + PathUtils::GetExtension(marker);
    // If the first frame can't be loaded or measured, both defaults are 0, and the marker has an
    // area only when marker-w and marker-h give one.
    if (!SetImagePath(kMarkerFirstFrameKey, first) || !GetImageSize(kMarkerFirstFrameKey, w, h))
        w = h = 0;
    mMarkerW = XMLUtils::GetAttribute<int>("marker-w", node, style, constants, w, INT_MAX);
    mMarkerH = XMLUtils::GetAttribute<int>("marker-h", node, style, constants, h, INT_MAX);
}

void ImageSlider::ReadImageMapping(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                   DeclarativeUI::SShared& shared, const std::string& name)
{
    const std::string text = XMLUtils::GetAttributeString(shared, "image-mapping-table", node, style, {});
    if (text.empty())
        return;
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, ",", false);
    std::vector<float> values;
    values.reserve(parts.size());
    // Each part is an expression, so entries may use the shared numeric constants as well as plain
    // numbers.
    for (const std::string& part : parts)
        values.push_back(static_cast<float>(ArithmeticExpression(part).Evaluate(shared.mNumericConstants)));
    // The old table is dropped first, so if building the new one throws, no stale mapping stays
    // behind.
    mImageMapping.reset();
    mImageMapping = std::make_unique<MappingTools::TablePotardMapping>(values);
    // The negated comparison also refuses a last value that is NaN, which a plain "> 1" would let
    // through.
    if (values.front() < 0.0f || !(values.back() <= 1.0f))
        throw CException("Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider " +
                             name,
                         __FILE__, __LINE__);
}

void ImageSlider::UpdateFrame()
{
    if (!HasController())
        return;
    // FrameFor() returns at least 1 and mFrame starts at 0, so the first update always stores a
    // frame and repaints.
    const int frame = FrameFor(mImageNb, GetDisplayValue(GetMainParamId()), mImageMapping.get());
    if (frame == mFrame)
        return;
    mFrame = frame;
    RepaintWholePaintingArea();
}

void ImageSlider::UpdateViewFromModel(ParamId id)
{
    ISlider::UpdateViewFromModel(id);
    if (id != GetMainParamId())
        return;
    // With a count of 0 the strip isn't painted, but the frame is still set to 1 because hitTest()
    // reads it. The repaint is unconditional here, as no change of frame could trigger it.
    if (mImageNb == 0) {
        mFrame = 1;
        RepaintWholePaintingArea();
        return;
    }
    UpdateFrame();
}

void ImageSlider::SetMainParamIndex(std::size_t index)
{
    // The base must switch the parameter first, since UpdateFrame() asks for the main parameter's
    // value.
    ISlider::SetMainParamIndex(index);
    UpdateFrame();
}

juce::Colour ImageSlider::LearnOverlay()
{
    // Both conditions are tested before the MIDI object of the main parameter is fetched.
    if (IsMouseBlocked() || !HasController())
        return juce::Colour(kNoColour);
    return GetMidiAssignable(GetMainParamId()).GetOverlayColour();
}

void ImageSlider::PaintContent(juce::Graphics& g)
{
    if (mImageNb <= 0)
        return;
    // JUCE draws images with the opacity of the current colour, so an opaque one is set before the
    // strip is drawn.
    g.setColour(juce::Colours::white);
    const char* key = mHasHoverImage && mHovered ? kHoverImageKey : kImageKey;
    const juce::Image& image = GetImageFromStrip(key, mFrame);
    if (!image.isValid())
        return;
    DrawImageLayers(g, image, getLocalBounds(), LearnOverlay());
}

// The image is stretched to fill area. The caller must set the colour beforehand, because its
// alpha is the opacity of the first, plain draw.
void ImageSlider::DrawImageLayers(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                                  juce::Colour overlay)
{
    // With fillAlpha true, JUCE uses the image's alpha channel as a mask for the current colour,
    // so a layer tints only the visible pixels.
    const auto draw = [&](bool fillAlpha) {
        g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), fillAlpha);
    };
    const auto layer = [&](juce::Colour colour) {
        if (colour.getAlpha() == 0)
            return;
        g.setColour(colour);
        draw(true);
    };
    // Must come before the layers, as each of them changes the current colour and with it the
    // opacity.
    draw(false);
    layer(overlay);
    if (isEnabled() && isMouseOver(false))
        layer(GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(kNoColour)));
    layer(Foreground().GetColour());
    if (IsDisabledHere())
        layer(mDisableColour);
}

// Width and x are scaled by the height ratio too, which keeps the marker's proportions: with a
// reference height of 100 and a current height of 150, a marker-x of 10 becomes 15.
juce::Rectangle<int> ImageSlider::GetMarkerArea() const
{
    const int reference = GetReferenceHeight();
    // Before the reference height is known the marker is at its own size.
    const float s = reference > 0 ? static_cast<float>(getHeight()) / static_cast<float>(reference) : 1.0f;
    const auto scaled = [s](int v) { return static_cast<int>(static_cast<float>(v) * s); };
    return {scaled(mMarkerX), scaled(mMarkerY), scaled(mMarkerW), scaled(mMarkerH)};
}

juce::Rectangle<int> ImageSlider::GetMarkerRepaintArea() const
{
    // Subtracting the slider's position brings the paint bounds into the local coordinates that
    // GetMarkerArea() uses.
    const juce::Rectangle<int> painted = GetPaintBounds() - getPosition();
    const juce::Rectangle<int> area = GetMarkerArea().getIntersection(painted);
    return area.getWidth() > 0 && area.getHeight() > 0 ? area : juce::Rectangle<int>();
}

void ImageSlider::DrawValueMarker(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, ParamId /*id*/,
                                  float position)
{
    const int n = mMarkerImageNb;
    if (n <= 0)
        return;
    g.setColour(colour);
    // The same binning as in FrameFor(), but without the mapping table: 31 frames at position 0.5
    // give 15.5, cut to 15, hence frame 16.
    const int frame = std::max(0, std::min(n - 1, static_cast<int>(static_cast<float>(n) * position))) + 1;
    const juce::Image& image = GetImageFromStrip(kMarkerImageKey, frame);
    if (image.isValid())
        DrawImageLayers(g, image, GetMarkerArea(), overlay);
}

// The marker changes its frame but not its rectangle, so one area covers the old and the new
// position.
void ImageSlider::RepaintValueMarkers(float /*oldPosition*/, float /*newPosition*/)
{
    const juce::Rectangle<int> area = GetMarkerRepaintArea();
    if (!area.isEmpty())
        repaint(area);
}

bool ImageSlider::hitTest(int x, int y)
{
    if (!ISlider::hitTest(x, y))
        return false;
    if (mNoAlphaHitTest)
        return true;
    // Tests the main strip even while the hover strip is shown, so the clickable shape doesn't
    // change when the pointer enters. The component's size is passed along because the frame is
    // stretched over it.
    return FrameAlphaHit(GetImageFromStrip(kImageKey, mFrame), x, y, getWidth(), getHeight());
}

void ImageSlider::mouseEnter(const juce::MouseEvent& e)
{
    // Stored before the base handler runs, so that anything it calls sees the new state.
    mHovered = true;
    ISlider::mouseEnter(e);
}

void ImageSlider::mouseExit(const juce::MouseEvent& e)
{
    mHovered = false;
    ISlider::mouseExit(e);
}

} // namespace Ondrel::JuceOndrelLib
