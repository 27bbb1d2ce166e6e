/*
 * Adds a preview of a randomised value beneath the base fader's thumb: an optional band for the
 * reach of the random amount and a thin line where the generated value lands. SetAttributes stores
 * parameter positions and colours, and OnParamChanged then copies parameter values into the
 * amount, deviation and lock members. Paint reads those members, passes the main value through
 * GeneratedValue and QuantiseToItems, and lets the base class draw last so that the thumb stays on
 * top.
 */
#include "WithFaderRandom.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {
// 76 of 255, about 30% opacity.
constexpr juce::uint8 kRandFaderAlpha = 0x4C;
constexpr float kLineThickness = 2.0f;
} // namespace

void WithFaderRandom::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared,
                                    const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    // Must run first: the fallback for the marker colour below is derived from mFaderColour, which
    // the base class reads.
    WithFader::SetAttributes(node, name, shared, parameters);
    mRandAmountIndex = FindParamIndexByTitle(parameters, "rand-amount");
    mDeviationIndex = FindParamIndexByTitle(parameters, "deviation");
    mRandLockIndex = FindParamIndexByTitle(parameters, "rand-lock");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    mRandColour = AColour::GetOptionalColourAttribute("rand-color", node, style, shared).value_or(mRandColour);
    mRandFaderColour = AColour::GetOptionalColourAttribute("rand-fader-color", node, style, shared)
                           .value_or(mFaderColour.withAlpha(kRandFaderAlpha));
    mRandAmount = XMLUtils::GetAttribute<float>("rand-default-value", node, style, constants, mRandAmount, FLT_MAX);
    mTriangleRandom = XMLUtils::GetBoolAttribute("triangle-random", node, style, mTriangleRandom, constants);
    mShowRandomBackground =
        XMLUtils::GetBoolAttribute("show-random-background", node, style, mShowRandomBackground, constants);
    mScaledRandAmount = XMLUtils::GetBoolAttribute("scaled-rand-amount", node, style, mScaledRandAmount, constants);
    // The callback captures this, so it must not be called once this object is gone.
    GetSlider().RegisterSlot("ShowRandomBackground", DeclarativeUI::e_void_int,
                             std::function<void(int)>([this](int show) {
                                 mShowRandomBackground = show > 0;
                                 GetSlider().RepaintWholePaintingArea();
                             }));
}

// A negative index means the slider has no such parameter and yields kNoParamId.
DeclarativeUI::ParamId WithFaderRandom::IdAt(int index) const
{
    return index < 0 ? DeclarativeUI::kNoParamId : GetSlider().GetParamIdFromIdx(index);
}

void WithFaderRandom::OnParamChanged(int id)
{
    const auto param = static_cast<DeclarativeUI::ParamId>(id);
    // Absent roles also resolve to kNoParamId, so without this exit an unset id would match the
    // first absent role and overwrite its member.
    if (param == DeclarativeUI::kNoParamId)
        return;
    ISlider& slider = GetSlider();
    if (param == IdAt(mRandAmountIndex))
        mRandAmount = slider.GetDisplayValue(param);
    else if (param == IdAt(mDeviationIndex))
        mDeviation = 2.0f * slider.GetDisplayValue(param) - 1.0f;
    else if (param == IdAt(mRandLockIndex))
        mRandLocked = slider.GetDisplayValue(param) > 0.5f;
    else
        return;
    slider.RepaintWholePaintingArea();
}

float WithFaderRandom::TriangleOffset(float v, float a, float d)
{
    const float low = -v * a;
    const float high = (1.0f - v) * a;
    const float p = (d + 1.0f) * 0.5f;
    const float width = high - low;
    if (width <= 0.0f)
        return 0.0f; // no amount: nothing to spread
    // The share of probability below the peak equals v; a smaller p falls on the rising side, the
    // rest on the falling side.
    if (-low / width > p)
        return low + std::sqrt(p * -low * width);
    return high - std::sqrt((1.0f - p) * high * width);
}

float WithFaderRandom::GeneratedValue(float v, bool scaleByAmount) const
{
    float offset = mTriangleRandom ? TriangleOffset(v, mRandAmount, mDeviation) : mDeviation;
    // For v = 0.6, deviation 0.4 and amount 0.5 without the triangle, scaling gives 0.8 and no
    // scaling gives 1.0.
    if (scaleByAmount)
        offset *= mRandAmount;
    return std::clamp(v + offset, 0.0f, 1.0f);
}

float WithFaderRandom::QuantiseToItems(float g)
{
    ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& main = slider.GetParameterController(slider.GetMainParamId());
    if (!main.IsDiscrete())
        return g;
    const int n = main.GetItemCount();
    if (n <= 1)
        return 0.0f;
    // Splits 0..1 into n equal bins, then spreads the items from 0 to 1. With n = 4, 0.6 gives
    // item 2 and returns 2/3; the clamp keeps g = 1 in item 3.
    const int k = std::clamp(static_cast<int>(g * static_cast<float>(n)), 0, n - 1);
    return static_cast<float>(k) / static_cast<float>(n - 1);
}

float WithFaderRandom::ThumbLength() const
{
    const ISlider& slider = GetSlider();
    const int reference = slider.GetReferenceHeight();
    // A size of 20 with reference height 100 becomes 30 at height 150; without a positive
    // reference the size is used unscaled.
    const float scale = reference > 0 ? static_cast<float>(slider.getHeight()) / static_cast<float>(reference) : 1.0f;
    return mFaderSize * scale;
}

void WithFaderRandom::Paint(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    // A transparent mRandColour switches off the marker line too, although that line has its own
    // colour.
    if (mRandColour.getARGB() != kNoRandomColour && mRandAmount > 0.0f && !mRandLocked) {
        const float v = slider.GetDisplayValue(slider.GetMainParamId());
        const float t = ThumbLength();
        if (mShowRandomBackground) {
            // From the thumb at v - a to the thumb at v + a, across the whole slider.
            const juce::Rectangle<float> low = slider.GetValueRect(std::clamp(v - mRandAmount, 0.0f, 1.0f), t);
            const juce::Rectangle<float> high = slider.GetValueRect(std::clamp(v + mRandAmount, 0.0f, 1.0f), t);
            g.setColour(mRandColour);
            // The union also covers the gap between the two thumbs; v = 0.9 with amount 0.3 fills
            // from 0.6 to 1.0.
            g.fillRect(low.getUnion(high));
        }
        const float generated = QuantiseToItems(GeneratedValue(v, mScaledRandAmount));
        const juce::Rectangle<float> thumb = slider.GetValueRect(generated, t);
        const juce::Rectangle<float> line = slider.GetValueRect(generated, kLineThickness);
        g.setColour(mRandFaderColour);
        // Centring on the full-length thumb keeps the line in the middle of where the thumb would
        // sit.
        g.fillRect(line.withCentre(thumb.getCentre()));
    }
    WithFader::Paint(g);
}

} // namespace Ondrel::JuceOndrelLib
