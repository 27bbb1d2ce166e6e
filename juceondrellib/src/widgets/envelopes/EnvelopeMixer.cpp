/*
 * Draws a chain of points joined by four lines on a unit square turned to stand on its corner, and
 * lets the pointer drag the points. Coordinates live in mPoints as x, y pairs in the order of the
 * first parameters in the list. ToPixels and FromMouse convert between the turned picture and the
 * square, so hit-testing, clamping and writing work in parameter units. A drag writes the point's
 * pair, optionally four corner weights too, then reads the pair back for painting. Slots
 * registered in the constructor switch segment highlights.
 */
#include "widgets/envelopes/EnvelopeMixer.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// The view runs from -0.08 to 1.08, a margin of 0.08 around the unit square.
constexpr float kOrigin = -0.08f;
constexpr float kSpan = 1.16f;

float FromBits(std::uint32_t bits)
{
    // memcpy reinterprets the bits without breaking the aliasing rules, so the constants are exact
    // to the last bit.
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The diamond's turn: a little short of a quarter of pi either way, and the scale of a half diagonal.
const float kDrawAngle = FromBits(0xBF490E99u);
// The mouse angle is the drawing angle with its sign flipped, and the mouse scale has to cancel
// the drawing scale; otherwise handles would be caught away from where they are drawn.
const float kMouseAngle = FromBits(0x3F490E99u);
const float kDrawScale = FromBits(0x3F3504F3u);
const float kMouseScale = FromBits(0x3FB504F3u);

// Rotates and scales about (0.5, 0.5), which therefore stays put. With the drawing constants, (0,
// 0) lands close to the left corner (0, 0.5), (1, 0) at the top, (1, 1) at the right and (0, 1) at
// the bottom.
juce::Point<float> Turn(juce::Point<float> p, float angle, float scale)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float x = p.x - 0.5f, y = p.y - 0.5f;
    return {0.5f + scale * (c * x - s * y), 0.5f + scale * (s * x + c * y)};
}

const char* const kRoleNames[] = {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};

} // namespace

EnvelopeMixer::EnvelopeMixer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<ParamId>& ids, const SEnvelopeMixerAttribute& attributes)
    : SmartComponent(name), IViewControlled(generator, ids, this), mImages(attributes.images), mParamIds(ids),
      mLineColour(attributes.lineColour), mHlLineColour(attributes.hlLineColour), mComputeCoeff(attributes.computeCoeff)
{
    using namespace DeclarativeUI;
    mDrag.SetPrecisions(attributes.mousePrecision, attributes.mousePrecisionFinetune);
    // Checked before ReadPoints, which asks for a controller for each of these positions. The
    // corner weights are optional and are not checked.
    for (int p = 0; p < 2 * kPointCount; ++p)
        if (IdAt(p) == kNoParamId)
            throw Ondrel::CException(std::string("EnvelopeMixer::Create : unable to find parameter attached to ") +
                                         kRoleNames[p],
                                     __FILE__, __LINE__);
    // Slots come in pairs: segment-1-hl switches the flag on and segment-1-no-hl switches it off.
    // The loop variables are captured by value because the callbacks outlive the loop.
    for (int n = 1; n <= 4; ++n)
        for (const bool on : {true, false})
            RegisterSlot("segment-" + std::to_string(n) + (on ? "-hl" : "-no-hl"), e_void_void,
                         std::function<void()>([this, n, on] {
                             mSegmentHighlighted[static_cast<std::size_t>(n - 1)] = on;
                             repaint();
                         }));
    ReadPoints();
    for (std::size_t i = 0; i < mImages.size(); ++i)
        if (!SetImagePath("img-path" + std::to_string(i), mImages[i]))
            throw Ondrel::CException("Can't find image " + mImages[i] + " for envelopemixer " + name, __FILE__, __LINE__);
}

std::unique_ptr<EnvelopeMixer> EnvelopeMixer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    SEnvelopeMixerAttribute attributes;
    if (XMLUtils::GetAttribute("img-path", node, style) != nullptr) {
        const std::string path = XMLUtils::GetAttributeString(shared, "img-path", node, style, "");
        // Off comes before On for each point, so point 3 owns images 6 and 7; PaintContent
        // computes the same numbers.
        for (int k = 0; k < kPointCount; ++k)
            for (const char* state : {"Off.png", "On.png"})
                attributes.images.push_back(path + std::to_string(k) + state);
    }
    PaintedHandleDrag precisions;
    precisions.ReadPrecisions(node, style);
    attributes.mousePrecision = precisions.GetPrecision();
    attributes.mousePrecisionFinetune = precisions.GetFinetune();
    if (const auto* attribute = XMLUtils::GetAttribute("compute-coeff", node, style))
        attributes.computeCoeff = xml_tools::GetBoolAttributeValue(
            std::string_view(attribute->value(), attribute->value_size()), node->name(), "compute-coeff");
    if (const auto* attribute = XMLUtils::GetAttribute("line-color", node, style))
        attributes.lineColour = AColour::GetColourFromAttribute(attribute, shared);
    if (const auto* attribute = XMLUtils::GetAttribute("hl-line-color", node, style))
        attributes.hlLineColour = AColour::GetColourFromAttribute(attribute, shared);
    auto mixer = std::make_unique<EnvelopeMixer>(name, shared.mGenerator, record.paramIds, attributes);
    // Attached only once construction has succeeded, since the constructor throws on a missing
    // parameter or image.
    DeclarativeUI::AttachComponent(mixer.get(), mixer.get(), shared.mParamTooltipRegistry, record);
    return mixer;
}

// Past the end of the list this gives kNoParamId instead of reading out of bounds, which is how
// absent weights are recognised. The position must not be negative.
ParamId EnvelopeMixer::IdAt(int position) const
{
    return position < static_cast<int>(mParamIds.size()) ? mParamIds[static_cast<std::size_t>(position)]
                                                          : DeclarativeUI::kNoParamId;
}

void EnvelopeMixer::ReadPoints()
{
    for (int p = 0; p < 2 * kPointCount; ++p)
        mPoints[static_cast<std::size_t>(p)] = GetParameterController(IdAt(p)).GetValue();
}

juce::Point<float> EnvelopeMixer::GetPoint(int k) const
{
    return {mPoints[static_cast<std::size_t>(2 * k)], mPoints[static_cast<std::size_t>(2 * k + 1)]};
}

void EnvelopeMixer::UpdateViewFromModel(ParamId)
{
    ReadPoints();
    repaint();
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    const juce::Image& image = GetImage("img-path0");
    const bool sized = image.isValid() && getWidth() > 0 && getHeight() > 0;
    // Kept as a fraction of the component so the handles scale with it: a 50 pixel image in a
    // width of 200 gives 0.25, and at 400 the box is 100 wide. The first image sets the size for
    // the rest.
    mHandleWidth = sized ? static_cast<float>(image.getWidth()) / static_cast<float>(getWidth()) : 0.0f;
    mHandleHeight = sized ? static_cast<float>(image.getHeight()) / static_cast<float>(getHeight()) : 0.0f;
}

juce::Point<int> EnvelopeMixer::ToPixels(juce::Point<float> p) const
{
    const juce::Point<float> r = Turn(p, kDrawAngle, kDrawScale);
    // At a width of 117 the centre gives 116 * 0.58 / 1.16 + 0.5 = 58.5, hence pixel 58.
    return {static_cast<int>(static_cast<float>(getWidth() - 1) * (r.x - kOrigin) / kSpan + 0.5f),
            static_cast<int>(static_cast<float>(getHeight() - 1) * (r.y - kOrigin) / kSpan + 0.5f)};
}

juce::Point<float> EnvelopeMixer::FromMouse(juce::Point<float> mouse) const
{
    // Undoes ToPixels in reverse order: first the view scaling, then the turn. std::max avoids
    // dividing by zero while the component has no size.
    const juce::Point<float> v(kOrigin + kSpan * mouse.x / static_cast<float>(std::max(1, getWidth())),
                               kOrigin + kSpan * mouse.y / static_cast<float>(std::max(1, getHeight())));
    return Turn(v, kMouseAngle, kMouseScale);
}

int EnvelopeMixer::HighlightedSegment() const
{
    // The lowest number wins when several flags are set; the 0 returned for none matches no
    // segment in PaintContent.
    for (int n = 1; n <= 4; ++n)
        if (IsSegmentHighlighted(n))
            return n;
    return 0;
}

void EnvelopeMixer::PaintContent(juce::Graphics& g)
{
    const float thickness = 0.007f * static_cast<float>(getHeight());
    const int highlighted = HighlightedSegment();
    for (int n = 1; n <= 4; ++n) {
        g.setColour(n == highlighted ? mHlLineColour : mLineColour);
        g.drawLine(juce::Line<float>(ToPixels(GetPoint(n - 1)).toFloat(), ToPixels(GetPoint(n)).toFloat()), thickness);
    }
    g.setOpacity(1.0f); // images take the current colour's opacity
    const int boxW = static_cast<int>(static_cast<float>(getWidth()) * mHandleWidth);
    const int boxH = static_cast<int>(static_cast<float>(getHeight()) * mHandleHeight);
    for (int k = 0; k < kPointCount; ++k) {
        const juce::Image& image = GetImage("img-path" + std::to_string(k + 1 == mDraggedPoint ? 2 * k : 2 * k + 1));
        if (!image.isValid())
            continue;
        const juce::Point<int> p = ToPixels(GetPoint(k));
        g.drawImage(image, juce::Rectangle<float>(static_cast<float>(p.x - boxW / 2), static_cast<float>(p.y - boxH / 2),
                                                  static_cast<float>(boxW), static_cast<float>(boxH)));
    }
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    const juce::Point<float> p = FromMouse(e.position);
    std::vector<juce::Point<float>> handles;
    for (int k = 0; k < kPointCount; ++k)
        handles.push_back(GetPoint(k));
    const int nearest = PaintedHandleDrag::Nearest(p, handles, kTakeRadiusSquared);
    if (nearest < 0) {
        mDraggedPoint = -1;
    } else {
        // Stored one higher than the index, so drag and release test for values above 0.
        mDraggedPoint = nearest + 1;
        GetParameterController(IdAt(2 * nearest)).BeginEdit();
        GetParameterController(IdAt(2 * nearest + 1)).BeginEdit();
        mPressX = GetPoint(nearest).x;
        mPressY = GetPoint(nearest).y;
        mDrag.Press(p, e.mods);
        repaint();
    }
    SmartComponent::mouseDown(e);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mDraggedPoint > 0) {
        const int k = mDraggedPoint - 1;
        const juce::Point<float> d = mDrag.Offset(FromMouse(e.position));
        const float x = std::clamp(mPressX + d.x, 0.0f, 1.0f);
        const float y = std::clamp(mPressY + d.y, 0.0f, 1.0f);
        SetParamIdValue(IdAt(2 * k), false, x);
        SetParamIdValue(IdAt(2 * k + 1), false, y);
        if (mComputeCoeff) {
            // Bilinear weights of the corners (0, 0), (1, 0), (1, 1) and (0, 1), which add up to
            // 1. For x = 0.25 and y = 0.5 they are 0.375, 0.125, 0.125 and 0.375.
            const float weights[4] = {(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
            // A weight the list does not hold is not written.
            for (int w = 0; w < 4; ++w)
                if (const ParamId id = IdAt(10 + w); id != DeclarativeUI::kNoParamId)
                    SetParamIdValue(id, false, weights[w]);
        }
        // The controllers are asked again instead of keeping x and y, so the picture shows the
        // values they hold.
        mPoints[static_cast<std::size_t>(2 * k)] = GetParameterController(IdAt(2 * k)).GetValue();
        mPoints[static_cast<std::size_t>(2 * k + 1)] = GetParameterController(IdAt(2 * k + 1)).GetValue();
        repaint();
    }
    SmartComponent::mouseDrag(e);
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mDrag.Release();
    if (mDraggedPoint > 0) {
        // Both edits begun in mouseDown end here, before the index is cleared.
        const int k = mDraggedPoint - 1;
        GetParameterController(IdAt(2 * k)).EndEdit();
        GetParameterController(IdAt(2 * k + 1)).EndEdit();
        mDraggedPoint = -1;
        repaint();
    }
    SmartComponent::mouseUp(e);
}

} // namespace Ondrel::JuceOndrelLib
