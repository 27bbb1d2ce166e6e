/*
 * Shows the main parameter's value as a row of digit images cut from one strip.
 * SetSpecificAttributes() loads the strip and fills the DigitRow settings, and
 * UpdateAfterChildrenLoading() measures how tall a digit is relative to the slider. Each paint
 * builds a new DigitRow from the controller, then places its frames with DigitArea() and the
 * decimal point with PointArea(). The frame selection of the base class ImageSlider is bypassed.
 */
#include "widgets/sliders/views/ImageTextSlider.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/DragCursor.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// Doesn't call the ImageSlider version, so no frame count, hover strip, marker or mapping table is
// read. Attributes that are absent keep the members' current values.
void ImageTextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string name = getName().toStdString();
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(kImageKey, node, style), __FILE__, __LINE__, kImageKey,
                                      name);
    const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, style, {});
    if (!LoadImageForKey(kImageKey, image))
        throw CException("Can't find image strip " + image + " for slider " + name, __FILE__, __LINE__);
    const auto& constants = shared.mNumericConstants;
    mHorizontalSpacing = XMLUtils::GetAttribute<float>("image-horizontal-spacing", node, style, constants,
                                                       mHorizontalSpacing, FLT_MAX);
    // The row is rebuilt at every paint: a display of more than kMaxDigits positions is refused.
    if (const auto digits = XMLUtils::GetOptionalIntAttribute("nb-digits", node, style, constants, kMaxDigits)) {
        // Checked before the cast to std::size_t, where a negative number would turn into a huge
        // count. Zero is accepted and draws nothing.
        if (*digits < 0)
            throw CException(name + ": nb-digits is negative: " + std::to_string(*digits), __FILE__, __LINE__);
        mDigits.digits = static_cast<std::size_t>(*digits);
    }
    mDigits.signedDigits =
        XMLUtils::GetOptionalBoolAttribute("signed-digits", node, style, constants).value_or(mDigits.signedDigits);
    mDigits.zeroWithMinusSign = XMLUtils::GetOptionalBoolAttribute("display-zero-with-minus-sign", node, style, constants)
                                    .value_or(mDigits.zeroWithMinusSign);
    mDigits.floatPrecision =
        XMLUtils::GetAttribute<int>("float-precision", node, style, constants, mDigits.floatPrecision, INT_MAX);
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    setMouseCursor(DragCursor(IsMouseBlocked()));
    const juce::Image minus = GetImageFromStrip(kImageKey, DigitRow::kMinusFrame);
    // Kept as a ratio so that digits follow later resizes: a 20 pixel minus sign in a slider 40
    // high gives 0.5, hence 40 pixel digits at height 80.
    if (minus.isValid() && getHeight() > 0)
        mDigitHeightRatio = static_cast<float>(minus.getHeight()) / static_cast<float>(getHeight());
}

void ImageTextSlider::enablementChanged()
{
    setMouseCursor(DragCursor(IsMouseBlocked()));
    ImageSlider::enablementChanged();
}

void ImageTextSlider::UpdateViewFromModel(ParamId id)
{
    // Goes straight to ISlider, skipping ImageSlider's frame update. The repaint is unconditional
    // because no stored row exists to compare with.
    ISlider::UpdateViewFromModel(id);
    if (id == GetMainParamId())
        RepaintWholePaintingArea();
}

DigitRow ImageTextSlider::CurrentRow()
{
    DeclarativeUI::IParameterController& p = GetParameterController(GetMainParamId());
    // A discrete parameter shows its item's text unchanged, whereas a continuous one is mapped
    // from its position to a value and then rounded by FromValue().
    if (p.IsDiscrete()) {
        const std::vector<std::string> texts = p.GetItemList();
        const int index = p.GetItemIndex();
        // An index outside the texts reads as an empty text.
        const bool inside = index >= 0 && static_cast<std::size_t>(index) < texts.size();
        return DigitRow::FromText(inside ? texts[static_cast<std::size_t>(index)] : std::string(), mDigits);
    }
    return DigitRow::FromValue(static_cast<double>(p.GetMapping().PositionToValue(p.GetValue())), mDigits);
}

// Spreads n images over a centred span, the first flush left and the last flush right. With width
// 200, height 80, spacing 0.5, ratio 0.5 and 15 by 30 images, span is 100, x0 is 50 and each image
// is 20 by 40, so three positions start at 50, 90 and 130. The index and n are cast to signed
// because span - w is negative when an image is wider than the span.
juce::Rectangle<int> ImageTextSlider::DigitArea(int width, int height, float spacing, float heightRatio,
                                                std::size_t n, std::size_t i, int iw, int ih)
{
    const int span = static_cast<int>(spacing * static_cast<float>(width));
    const int x0 = static_cast<int>(static_cast<float>(width) * 0.5f * (1.0f - spacing));
    const int h = static_cast<int>(heightRatio * static_cast<float>(height));
    const int w = ih > 0 ? static_cast<int>(static_cast<float>(h) * static_cast<float>(iw) / static_cast<float>(ih)) : 0;
    // A row of one position has no step between positions: its image sits in the middle of the span.
    const int x = n > 1 ? x0 + static_cast<int>(static_cast<std::int32_t>(i) * (span - w) / static_cast<std::int32_t>(n - 1))
                        : x0 + (span - w) / 2;
    return {x, (height - h) / 2, w, h};
}

// Centres the point on boundary d of n equal parts of the span: with span 100, x0 50, n 3, d 2 and
// a point 10 wide, x is 50 + 66 - 5 = 111. The caller must rule out n == 0, which would divide by
// zero.
juce::Rectangle<int> ImageTextSlider::PointArea(int width, int height, float spacing, float heightRatio,
                                                std::size_t n, long long d, int pw, int ph)
{
    const int span = static_cast<int>(spacing * static_cast<float>(width));
    const int x0 = static_cast<int>(static_cast<float>(width) * 0.5f * (1.0f - spacing));
    const int h = static_cast<int>(heightRatio * static_cast<float>(height));
    const int w = ph > 0 ? static_cast<int>(static_cast<float>(h) * static_cast<float>(pw) / static_cast<float>(ph)) : 0;
    const int x = x0 + static_cast<int>(static_cast<long long>(span) * d / static_cast<long long>(n)) - w / 2;
    return {x, (height - h) / 2, w, h};
}

void ImageTextSlider::PaintContent(juce::Graphics& g)
{
    if (!HasController())
        return;
    const DigitRow row = CurrentRow();
    const std::vector<int>& frames = row.Frames();
    const std::size_t n = mDigits.digits;
    if (frames.empty() || n == 0)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const auto draw = [&](const juce::Image& image, const juce::Rectangle<int>& area) {
        g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), false);
    };
    g.setColour(juce::Colours::white);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const juce::Image image = GetImageFromStrip(kImageKey, frames[i]);
        // A frame without an image leaves its position empty; the others stay in place because i
        // still counts it.
        if (image.isValid())
            draw(image, DigitArea(width, height, mHorizontalSpacing, mDigitHeightRatio, n, i, image.getWidth(),
                                  image.getHeight()));
    }
    // The position is negative when float-precision exceeds the number of digits, and then no
    // point is drawn.
    if (!row.HasPoint() || row.PointPosition() < 0 || row.PointPosition() >= static_cast<long long>(n))
        return;
    // Drawn after the digits, so the point lies on top where it overlaps them.
    const juce::Image point = GetImageFromStrip(kImageKey, DigitRow::kPointFrame);
    if (point.isValid())
        draw(point, PointArea(width, height, mHorizontalSpacing, mDigitHeightRatio, n, row.PointPosition(),
                              point.getWidth(), point.getHeight()));
}

} // namespace Ondrel::JuceOndrelLib
