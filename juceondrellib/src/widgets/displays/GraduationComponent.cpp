/*
 * Places value-labelled ticks along a line by walking the value range in fixed steps and sending
 * each value back through a mapping to a position. Attributes settle the mapping, steps and style
 * first; once the children are loaded, a missing tick colour is taken from the text, and the ticks
 * are computed then and again at each layout. Painting only reads the two tick lists, so a change
 * of mapping, step or size shows up only after they are rebuilt. Tick positions are already scaled
 * to component pixels, while line widths are kept unscaled until drawing.
 */
#include "widgets/displays/GraduationComponent.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "mapping/PotardMappingFactory.h"
#include "Utils/XMLDoubleAttributes.h"
#include "xml/XMLUtils.h"
#include "stlutils/float_to_string.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();
// The order must match the Style enum, because the index of the name found is cast to it.
constexpr std::array<std::string_view, 4> kStyleNames{"bottom-to-top", "top-to-bottom", "left-to-right",
                                                      "right-to-left"};
// These are the bits juce::Justification uses for left and right, so its flags can be tested
// directly.
constexpr int kLeftFlag = 1;
constexpr int kRightFlag = 2;

bool IsVertical(GraduationComponent::Style style)
{
    return style == GraduationComponent::kBottomToTop || style == GraduationComponent::kTopToBottom;
}

} // namespace

GraduationComponent::GraduationComponent(const std::string& name) : SmartComponent(name)
{
    Ondrel::MappingTools::CreatePotardMappingByType(mMapping, 1, 0.0f, 0.0f);
    mMapping.SetPrecision(-1);
    mMapping.SetFineTunePrecision(-1);
}

std::unique_ptr<GraduationComponent> GraduationComponent::Create(rapidxml::xml_node<char>*, const std::string& name,
                                                                 DeclarativeUI::SShared&)
{
    return std::make_unique<GraduationComponent>(name);
}

void GraduationComponent::SetWidgetAttributes(const rapidxml::xml_node<char>* node,
                                              const rapidxml::xml_node<char>* style, DeclarativeUI::SShared& shared)
{
    const std::string name = getName().toStdString();
    const auto& constants = shared.mNumericConstants;
    const auto text = [&](const char* attribute) -> const rapidxml::xml_attribute<char>* {
        return XMLUtils::GetAttribute(attribute, node, style);
    };
    // An absent attribute keeps the value passed in, as the value_or calls below do for numbers.
    const auto flag = [&](const char* attribute, bool current) {
        const auto* found = text(attribute);
        return found == nullptr ? current
                                : XMLUtils::ResolveConstantReference(found->value(), attribute, name, constants);
    };
    const auto floatOf = [&](const char* attribute) {
        return XMLUtils::GetFloatAttributeWithMax(attribute, node, style, constants, kFloatMax);
    };
    const auto intOf = [&](const char* attribute) {
        return XMLUtils::GetOptionalIntAttributeWithMax(attribute, node, style, constants, kIntMax);
    };

    mPadding = intOf("padding").value_or(mPadding);

    const auto* param = text("param");
    const bool internal = flag("internal", false);
    const auto* type = text("mapping-type");
    const auto minimum = floatOf("mapping-min");
    const auto maximum = floatOf("mapping-max");
    if (param != nullptr) {
        // A parameter brings its own type and range, so a second description of them is refused
        // instead of one silently winning.
        if (type != nullptr || minimum || maximum)
            throw CException("Graduation component " + name +
                                 ": can't define mapping-type, mapping-min or mapping-max if param is defined.",
                             __FILE__, __LINE__);
        bool isInternal = internal;
        const int id = DeclarativeUI::ParametersAttributes::FindParamId(name, shared, param->value(), isInternal);
        // Without a generator or a controller the mapping set by the constructor stays in place.
        if (shared.mGenerator != nullptr) {
            const std::unique_ptr<DeclarativeUI::IParameterController> controller(
                shared.mGenerator->CreateParameterController(id, nullptr, nullptr));
            if (controller)
                mMapping = controller->GetMapping();
        }
    } else if (type != nullptr || minimum || maximum) {
        // Any one of the three attributes is enough to build a mapping. With only
        // mapping-max="10", the result is a linear mapping from 0 to 10.
        const std::string typeName = type != nullptr ? shared.ReplaceConstants(type->value()) : std::string("linear");
        mMapping = Ondrel::MappingTools::CreatePotardMapping(typeName, -1, minimum.value_or(0.0f),
                                                            maximum.value_or(1.0f));
    }
    // This has to follow the choice of mapping, since assigning a new one replaces the object that
    // holds the precision.
    if (const auto precision = intOf("mapping-precision")) {
        mMapping.SetPrecision(*precision);
        mMapping.SetFineTunePrecision(*precision);
    }
    mStep = floatOf("graduation-step").value_or(mStep);
    const auto subStep = floatOf("sub-graduation-step");
    // Unlike the other settings, leaving this attribute out switches the feature off: without a
    // sub step no sub ticks are made, although the member starts as true.
    mHasSubStep = subStep.has_value();
    mSubStep = subStep.value_or(mSubStep);
    mFactor = floatOf("factor").value_or(mFactor);
    mMinDistance = intOf("min-distance").value_or(mMinDistance);
    mSubMinDistance = intOf("sub-graduation-min-distance").value_or(mSubMinDistance);
    if (const auto* styleText = text("style")) {
        const std::string_view value(styleText->value(), styleText->value_size());
        const auto found = std::find(kStyleNames.begin(), kStyleNames.end(), value);
        if (found == kStyleNames.end())
            throw CException("Graduation component " + name + ": unknown style '" + std::string(value) + "'.",
                             __FILE__, __LINE__);
        mStyle = static_cast<Style>(found - kStyleNames.begin());
    }
    mDrawText = flag("draw-text", mDrawText);
    mLineWidth = floatOf("graduation-line-width").value_or(mLineWidth);
    mSubLineWidth = floatOf("sub-graduation-line-width").value_or(mSubLineWidth);
    // The default depends on the line width read just above, so the order matters: a width of 8
    // gives a distance of 4.
    mLineDistance = floatOf("graduation-line-distance").value_or(mLineWidth * 0.5f);
    if (const auto colour = AColour::GetOptionalColourAttribute("graduation-color", node, style, shared)) {
        mColour = *colour;
        mHasColour = true;
    }
}

void GraduationComponent::UpdateAfterChildrenLoading()
{
    // The text colour serves as a fallback only when the XML gave none, and the flag then keeps
    // the first choice on later calls.
    if (!mHasColour) {
        mColour = Text().GetColour();
        mHasColour = true;
    }
    ComputeTicks();
}

void GraduationComponent::LayoutChildren()
{
    ComputeTicks();
}

// Gives the value at a normalised position. A custom mapping returns values directly; the others
// return a fraction to be spread over the range, so 0.5 between -60 and 0 becomes -30.
float GraduationComponent::ValueAt(float position) const
{
    const float mapped = mMapping->Map(position);
    return mMapping.IsCustom() ? mapped : mMapping.GetMin() + (mMapping.GetMax() - mMapping.GetMin()) * mapped;
}

// The way back from a value to a position fraction, always clamped to 0 .. 1. For a range of 0 to
// 10, the value 2.5 becomes 0.25 before Unmap; for 10 down to 0 it becomes 0.75.
float GraduationComponent::Normalise(float value) const
{
    float x = value;
    if (!mMapping.IsCustom()) {
        const float minimum = mMapping.GetMin();
        const float maximum = mMapping.GetMax();
        // std::clamp needs its bounds in order, and a range may run downwards. The equal-bounds
        // case below avoids a division by zero.
        const float clamped = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
        x = maximum == minimum ? 0.0f : (clamped - minimum) / (maximum - minimum);
    }
    float n = mMapping->Unmap(x);
    // Mirroring puts the value that ComputeTicks reads at position 1 of a flipped mapping at the
    // start of the scale.
    if (mMapping.IsFlipped())
        n = 1.0f - n;
    return std::clamp(n, 0.0f, 1.0f);
}

void GraduationComponent::ComputeTicks()
{
    mMainTicks.clear();
    mSubTicks.clear();
    const float k = GetScale();
    const float padding = static_cast<float>(mPadding) * k;
    const float length = static_cast<float>(IsVertical(mStyle) ? getHeight() : getWidth()) - 2.0f * padding;
    // Directions that grow with the pixel coordinate start at the padding, the others at the far
    // end. Bottom to top with a height of 200, a padding of 10 and scale 1 has length 180 and
    // origin 190, so a fraction of 0.25 lands at 145.
    const float dir = mStyle == kTopToBottom || mStyle == kLeftToRight ? 1.0f : -1.0f;
    const float origin = padding + (dir < 0.0f ? length : 0.0f);
    const auto pos = [&](float n) { return origin + dir * n * length; };
    const float minDistance = static_cast<float>(mMinDistance) * k;
    const float subMinDistance = static_cast<float>(mSubMinDistance) * k;
    // Compares only with the previous sub tick, so crowded ones are thinned out without regard to
    // main ticks.
    const auto addSub = [&](float p) {
        if (mSubTicks.empty() || std::fabs(p - mSubTicks.back()) > subMinDistance)
            mSubTicks.push_back(p);
    };

    const bool inverted = mMapping.IsFlipped();
    const float vStart = ValueAt(inverted ? 1.0f : 0.0f);
    const float vEnd = ValueAt(inverted ? 0.0f : 1.0f);
    // When values fall along the scale, both steps turn negative and the same walk covers rising
    // and falling ranges.
    const bool descending = vEnd < vStart;
    const float step = descending ? -mStep : mStep;
    const float sub = descending ? -mSubStep : mSubStep;
    const float lo = std::min(vStart, vEnd);
    const float hi = std::max(vStart, vEnd);
    // A step that makes no progress would never end the walk.
    if (!(std::fabs(step) > 0.0f) || !std::isfinite(step) || (mHasSubStep && !(std::fabs(sub) > 0.0f))) {
        // The negated comparisons also catch NaN. Only the two end ticks remain in this case.
        mMainTicks.push_back({origin, mFactor * vStart});
        mMainTicks.push_back({pos(1.0f), mFactor * vEnd});
        return;
    }
    // Bounds the loops even when a step is tiny against the range, or so small that adding it no
    // longer changes the float.
    constexpr int kMaxTicks = 10000;

    // The start tick goes in first, so the distance test in the walk always has a last main tick
    // to compare with.
    mMainTicks.push_back({origin, mFactor * vStart});
    if (mHasSubStep)
        for (int i = 1; i < kMaxTicks && (descending ? i * sub > step : i * sub < step); ++i)
            addSub(pos(Normalise(static_cast<float>(i) * sub)));

    // Starts at the multiple of the step nearest the start value, or the next one if that is not
    // past the start. On a linear scale from 0.23 with step 0.1, rounding gives 0.2, which clamps
    // to position 0, so the walk begins at 0.3.
    float g = std::round(vStart / step) * step;
    if (Normalise(g) <= 0.0f)
        g = g + step;
    for (int count = 0; count < kMaxTicks && lo < g && g < hi; ++count) {
        const float p = pos(Normalise(g));
        // A step too close to the last main tick is demoted to a sub tick when those are on, and
        // dropped otherwise. With steps 18 pixels apart and a minimum of 20, every second one
        // stays a main tick.
        if (std::fabs(p - mMainTicks.back().position) > minDistance) {
            mMainTicks.push_back({p, mFactor * g});
            if (mHasSubStep)
                for (int i = 1; i < kMaxTicks; ++i) {
                    const float o = static_cast<float>(i) * sub;
                    if (descending ? !(o > step) : !(lo < o && o < hi && o < step))
                        break;
                    addSub(pos(Normalise(g + o)));
                }
        } else if (mHasSubStep) {
            mSubTicks.push_back(p);
        }
        g = g + step;
    }
    const float end = pos(Normalise(g));
    // The end tick takes precedence over a close neighbour. On a linear scale from 0 to 1.02 over
    // 102 pixels with step 0.1, the tick for 1.0 at 100 goes because the end is at 102 and the
    // minimum is 5. The size test protects the start tick.
    if (mMainTicks.size() > 1 && std::fabs(mMainTicks.back().position - end) < minDistance)
        mMainTicks.pop_back();
    mMainTicks.push_back({end, mFactor * vEnd});
}

std::string GraduationComponent::LabelOf(float value) const
{
    return stlutils::float_to_string(value, mMapping.GetPrecision());
}

void GraduationComponent::PaintVertical(juce::Graphics& g, float position, bool main, const std::string& label,
                                        int justification, float k)
{
    // Horizontal measures here are unscaled and multiplied by k only when drawn, whereas position
    // arrives scaled. Without a width in the XML, the current width is divided by k to get back to
    // those units.
    const int declaredWidth = mXmlBounds.getWidth() > 0 ? mXmlBounds.getWidth()
                                                        : static_cast<int>(static_cast<float>(getWidth()) / k);
    const int w = static_cast<int>(std::floor(main ? mLineWidth : mSubLineWidth));
    const int d = static_cast<int>(std::floor(mLineDistance));
    // Insets a sub tick so that it is centred on the longer main ticks: widths of 8 and 6 give 1.
    const int shift = main ? 0 : static_cast<int>(std::floor((mLineWidth - mSubLineWidth) * 0.5f));
    std::vector<int> ticks;
    int labelX = 0;
    int labelWidth = declaredWidth;
    // The text alignment also picks the side of the ticks. With a width of 60, a line of 8 and a
    // distance of 4, left puts the label at 12 with width 48, and right puts the tick at 52 and
    // leaves 48 before it. Any other alignment draws a tick at both edges with the label across
    // the full width.
    if ((justification & kLeftFlag) != 0) {
        ticks = {shift};
        labelX = d + w;
        labelWidth = declaredWidth - (d + w);
    } else if ((justification & kRightFlag) != 0) {
        ticks = {declaredWidth - w - shift};
        labelWidth = (declaredWidth - w - shift) - d;
    } else {
        ticks = {0, declaredWidth - w};
    }
    g.setColour(mColour);
    for (const int x : ticks)
        g.fillRect(static_cast<float>(x) * k, position, static_cast<float>(w) * k, 2.0f * k);
    if (!main || !mDrawText)
        return;
    g.setColour(Text().GetColour());
    // The label box is one font height tall and centred on the tick's position, so the font must
    // be set before this call.
    const float h = g.getCurrentFont().getHeight();
    g.drawText(label,
               juce::Rectangle<int>(static_cast<int>(std::floor(static_cast<float>(labelX) * k)),
                                    static_cast<int>(std::floor(position - h / 2.0f)),
                                    static_cast<int>(std::floor(static_cast<float>(labelWidth) * k)),
                                    static_cast<int>(std::floor(h))),
               juce::Justification(justification), false);
}

void GraduationComponent::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const int justification = Text().GetJustification();
    g.setFont(Text().GetFont());
    const float k = GetScale();
    if (IsVertical(mStyle)) {
        for (const MainTick& tick : mMainTicks)
            PaintVertical(g, tick.position, true, LabelOf(tick.value), justification, k);
        for (const float position : mSubTicks)
            PaintVertical(g, position, false, {}, justification, k);
        return;
    }
    // Horizontal ticks keep a fixed size of 1 by 2 pixels; neither the scale nor the line widths
    // affect them.
    for (const MainTick& tick : mMainTicks) {
        g.setColour(mColour);
        g.fillRect(tick.position, 0.0f, 1.0f, 2.0f);
        if (!mDrawText)
            continue;
        const std::string label = LabelOf(tick.value);
        // Rounding up keeps the box from being narrower than the text. Half of it is then taken to
        // the left of the tick, in whole pixels: a width of 15 shifts by 7.
        const int tw = static_cast<int>(std::ceil(g.getCurrentFont().getStringWidthFloat(label)));
        g.setColour(Text().GetColour());
        g.drawText(label,
                   juce::Rectangle<int>(static_cast<int>(std::floor(tick.position - static_cast<float>(tw / 2))), 0,
                                        tw, getHeight()),
                   juce::Justification(justification), false);
    }
    // Drawing labels leaves the text colour set, so the tick colour is restored before the sub
    // ticks.
    g.setColour(mColour);
    for (const float position : mSubTicks)
        g.fillRect(position, 0.0f, 1.0f, 2.0f);
}

} // namespace Ondrel::JuceOndrelLib
