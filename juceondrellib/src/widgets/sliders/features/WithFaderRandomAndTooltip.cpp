/*
 * Draws a fader thumb at a generated value with a faint marker at the set one, and keeps a tooltip
 * template that names the generated value. SetAttributes runs first, since it reads the colours
 * and registers the slots that later change the state. Paint and MakeTooltipTemplate both start
 * from Generated, but Paint asks for the quantised value while the tooltip takes the raw one and
 * derives its own index. Mouse events on the main parameter reset the deviation before the
 * template is rebuilt.
 */
#include "WithFaderRandomAndTooltip.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr juce::uint8 kMarkerAlpha = 0x33;
constexpr juce::uint8 kGraphicsAlpha = 0x4C;

// Maps a position in 0..1 to an item index by truncation: with 4 items 0.6 gives 2, and 1.0 gives
// 4, which the clamp brings back to 3. The test for items below 1 comes first because std::clamp
// needs its upper bound to be no less than its lower one.
int ItemIndex(float position, int items)
{
    return items < 1 ? 0 : std::clamp(static_cast<int>(position * static_cast<float>(items)), 0, items - 1);
}
} // namespace

void WithFaderRandomAndTooltip::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared,
                                              const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    // Read from the node alone: a style's octave snapping would change every fader of the style.
    mIsOctave = XMLUtils::GetBoolAttribute("is-octave", node, nullptr, mIsOctave, shared.mNumericConstants);
    WithFaderRandom::SetAttributes(node, name, shared, parameters);
    // A list on the node replaces the former colours, while a missing attribute keeps them. Empty
    // pieces are skipped and take no index, so "a,,b" puts b at index 1.
    if (const auto* list = node->first_attribute("discrete-colors")) {
        mDiscreteColours.clear();
        const std::string text(list->value(), list->value_size());
        std::size_t start = 0;
        while (start <= text.size()) {
            // After the last comma find returns npos, which min turns into the text's length. The
            // last piece is then read and start moves past the end, which stops the loop.
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string piece = text.substr(start, comma - start);
            if (!piece.empty())
                mDiscreteColours.push_back(AColour::ColourFromString(shared, piece));
            start = comma + 1;
        }
    }
    mOffColour = AColour::GetOptionalColourAttribute("off-color", node, nullptr, shared).value_or(mOffColour);
    ISlider& slider = GetSlider();
    if (mDeviationIndex >= 0)
        slider.RegisterSlot("ResetDeviation", DeclarativeUI::e_void_void, std::function<void()>([this] {
                                // The id is looked up when the slot fires, not when it is
                                // registered.
                                const DeclarativeUI::ParamId deviation = IdAt(mDeviationIndex);
                                GetSlider().SetNormalizedValue(deviation, GetSlider().GetEffectiveMapping(deviation),
                                                               false, 0.5f);
                            }));
    // Without an off colour the slot isn't registered. Once it is, 1 switches the off look on and
    // any other number switches it off.
    if (mOffColour.getARGB() != kNoOffColour)
        slider.RegisterSlot("SetOff", DeclarativeUI::e_void_int,
                            std::function<void(int)>([this](int off) { mIsOff = off == 1; }));
}

// The cast truncates towards zero, so the steps are not equally wide: everything between 0.25 and
// 0.75 lands on 0.5, 0.8 gives 1.2, then 1, then 0.75, and 1.0 is reached only from g = 1.
float WithFaderRandomAndTooltip::QuarterStep(float g)
{
    return static_cast<float>(static_cast<int>(4.0f * g - 2.0f) + 2) * 0.25f;
}

float WithFaderRandomAndTooltip::Generated(float v, bool quantise)
{
    // This fader always scales the offset by the amount.
    const float g = GeneratedValue(v, true);
    if (!quantise)
        return g;
    return mIsOctave ? QuarterStep(g) : QuantiseToItems(g);
}

juce::Colour WithFaderRandomAndTooltip::ThumbColour(float p, juce::Colour base)
{
    if (mIsOff)
        return mOffColour;
    ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& main = slider.GetParameterController(slider.GetMainParamId());
    if (main.IsDiscrete()) {
        const auto k = static_cast<std::size_t>(ItemIndex(p, main.GetItemCount()));
        // A list shorter than the item count is allowed: items beyond its end take the base
        // colour.
        if (k < mDiscreteColours.size())
            return mDiscreteColours[k];
    }
    return base;
}

void WithFaderRandomAndTooltip::Paint(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const bool hoveredOrDragged = slider.IsHovered() || slider.IsDraggedSincePress();
    // The thumb changes size while hovered or dragged, but the hover colour below applies only
    // until a drag starts.
    const float t = ThumbLength() * (hoveredOrDragged ? mHoverSizeRatio : 1.0f);
    const bool hoverLook = slider.IsHovered() && !slider.IsDraggedSincePress();
    const juce::Colour base =
        hoverLook && mHoverColour.getARGB() != kNoFaderColour ? mHoverColour : mFaderColour;
    g.setColour(mFaderColour.withAlpha(kGraphicsAlpha));
    const DeclarativeUI::ParamId main = slider.GetMainParamId();
    const float v = slider.GetDisplayValue(main);
    const float generated = Generated(v, true);
    // The thumb shows the generated value, the marker the set one; locked, the other way round.
    const float thumbAt = mRandLocked ? v : generated;
    const float markerAt = mRandLocked ? generated : v;
    // With no entries the assignable is not asked for, and PaintShape gets a null pointer.
    const MidiAssignable* midi = slider.GetEntries().empty() ? nullptr : &slider.GetMidiAssignable(main);
    PaintShape(g, slider.GetValueRect(thumbAt, t), ThumbColour(thumbAt, base), midi);
    g.setColour(ThumbColour(markerAt, base).withAlpha(kMarkerAlpha));
    g.fillRect(slider.GetValueRect(markerAt, t));
}

std::string WithFaderRandomAndTooltip::MakeTooltipTemplate()
{
    if (mRandLocked)
        return {};
    ISlider& slider = GetSlider();
    const DeclarativeUI::ParamId main = slider.GetMainParamId();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(main);
    const float v = slider.GetDisplayValue(main);
    const float g = Generated(v, false);
    if (controller.IsDiscrete()) {
        const int n = controller.GetItemCount();
        const int initial = ItemIndex(v, n);
        int index = 0;
        int shown = 0;
        // The label runs from -2 to 2 for g in 0..1, and adding 2 turns it into an index
        // comparable with initial: g = 0.8 shows 1 and has index 3.
        if (mIsOctave) {
            shown = static_cast<int>(4.0f * g - 2.0f);
            index = shown + 2;
        } else {
            index = ItemIndex(g, n);
            shown = index + 1;
        }
        return index == initial ? std::string() : "Generated: " + std::to_string(shown) + " / Initial: @";
    }
    // Differences of up to a hundredth of the range give an empty template.
    if (std::fabs(g - v) <= 0.01f)
        return {};
    const float shown = controller.GetMapping().PositionToValue(g);
    return "Generated: " + std::to_string(static_cast<long long>(std::nearbyint(shown))) + " / Initial: @";
}

bool WithFaderRandomAndTooltip::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    ISlider& slider = GetSlider();
    const bool handled = kind == ISlider::kPress || kind == ISlider::kRelease || kind == ISlider::kDrag;
    // id is read only for the three handled kinds, so it must be valid for those.
    if (handled && static_cast<DeclarativeUI::ParamId>(*id) == slider.GetMainParamId() && mDeviationIndex >= 0) {
        // Handling the fader brings the deviation back to the middle.
        const DeclarativeUI::ParamId deviation = IdAt(mDeviationIndex);
        slider.SetNormalizedValue(deviation, slider.GetEffectiveMapping(deviation), false, 0.5f);
    }
    // Rebuilt for each event that arrives here, not just the handled kinds, and after the reset
    // above.
    slider.mTooltipTemplate = MakeTooltipTemplate();
    return WithFader::InterceptMouseEvent(kind, e, id);
}

} // namespace Ondrel::JuceOndrelLib
