/*
 * Lets one slider edit and draw two things: its own value and a modulation amount held in a second
 * parameter. SetAttributes resolves the parameter indices, creates the signal and registers the
 * slots, and the other methods build on that. SetModulationActive switches the mode. While it is
 * on, InterceptMouseEvent redirects the event to the amount's id, GetDragSensitivity and
 * ApplyDragDelta answer for that id, and Paint draws the span; while it is off, Paint falls back
 * to the inherited feedback. OnParamChanged repaints and emits the signal when the amount or its
 * activation changes.
 */
#include "WithModulationDisplay.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/SliderParamRoles.h"
#include "widgets/sliders/core/SliderSlotGuard.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

// A 375-pixel drag sweeps the amount from -1 to +1.
constexpr float kAmountSensitivity = 1.0f / 375.0f;
constexpr int kCtrlFlag = 2;
constexpr int kRightButtonFlag = 32;

// Where a drag of the amount sticks before it moves on: (value, re-anchor).
ISlider::DragResult DeadZoneStep(float v, float d, float m, float z)
{
    // v is the value at the drag's anchor, d the signed travel from there, m the slider's own
    // value and z the dead zone. The centre of the amount is handled first, then the two ends of
    // the modulated range, starting from the r that the centre step left.
    const float n = v + d;
    float r = n;
    bool reanchor = false;
    bool crossing = true;
    // Going down through the centre, the value lags by z and is held at 0.5 meanwhile. From v =
    // 0.6 with z = 0.075, d = -0.12 gives 0.5, while d = -0.2 gives 0.475, which is below 0.49 and
    // asks for a new anchor.
    if (v > 0.5f && n <= 0.5f) {
        r = std::min(n + z, 0.5f);
        reanchor = r < 0.49f;
    } else if (v < 0.5f && n >= 0.5f) {
        r = std::max(n - z, 0.5f);
        reanchor = r > 0.51f;
    } else if (v == 0.5f) {
        // Leaving the centre has no lag. The anchor moves once the travel exceeds 0.01, so that
        // coming back counts as a crossing and sticks again.
        r = n;
        reanchor = std::fabs(d) > 0.01f;
    } else {
        crossing = false;
    }
    // With m near 0 or 1, one end of the range lies almost at the centre (m = 0.01 puts it at r =
    // 0.495), so going on would apply a second dead zone to the same crossing.
    if (crossing && (m < 0.02f || m > 0.98f))
        return {r, reanchor};
    // The modulated range ends at m + 2r - 1; at the anchor it ended at e0.
    const float e = m + 2.0f * r - 1.0f;
    // The range end is 0 at r = 0.5 - m/2 and 1 at r = 1 - m/2. These are the stops used below:
    // 0.35 and 0.85 for m = 0.3.
    const float e0 = m + 2.0f * v - 1.0f;
    bool below = e < 0.0f;
    bool above = e > 1.0f;
    // With m = 0.3, z = 0.075 and v = 0.4, d = -0.1 reaches 0.3 and is held at 0.35; d = -0.15
    // gives 0.325, where the range ends at -0.05.
    if (e < 0.0f && e0 >= 0.0f) {
        r = std::min(r + z, 0.5f - m / 2.0f);
        // The side changes only when the range end is more than 0.02 past the limit, not while it
        // rests on the stop. The constants 0.98 and 1.02 are 1 with that margin taken off or
        // added.
        below = m + 2.0f * r - 0.98f < 0.0f;
    } else if (e >= 0.0f && e0 < 0.0f) {
        r = std::max(r - z, 0.5f - m / 2.0f);
        below = m + 2.0f * r - 1.02f < 0.0f;
    } else if (e > 1.0f && e0 <= 1.0f) {
        r = std::max(r - z, 1.0f - m / 2.0f);
        above = m + 2.0f * r - 1.02f > 1.0f;
    } else if (e <= 1.0f && e0 > 1.0f) {
        r = std::min(r + z, 1.0f - m / 2.0f);
        above = m + 2.0f * r - 0.98f > 1.0f;
    }
    // Compares the sides at the anchor with the sides now; a request already made by the centre
    // step is kept.
    reanchor = reanchor || ((e0 < 0.0f) != below) || ((e0 > 1.0f) != above);
    return {r, reanchor};
}

// The amount's text with its sign turned over.
std::string InvertSign(const std::string& text)
{
    // Works on the text because the unit may follow the number: "12 dB" becomes "-12 dB" and back.
    // A plain zero is left alone, so no minus sign appears before it.
    if (!text.empty() && text.front() == '-')
        return text.substr(1);
    return std::strtod(text.c_str(), nullptr) > 0.0 ? "-" + text : text;
}

} // namespace

// Both are defined here because the header only forward-declares NamedSignal, and unique_ptr needs
// the complete type to delete it.
WithModulationDisplay::WithModulationDisplay() = default;
WithModulationDisplay::~WithModulationDisplay() = default;

void WithModulationDisplay::AddAttributesToMap(AttributesMap& map)
{
    WithFeedback::AddAttributesToMap(map);
    const auto modifiers = [](const std::string& text) { return ISlider::ParseMouseModifiers(text); };
    // The defaults repeat the member initialisers of the class, so the two have to change
    // together.
    map.DefReadWrite("mod-color", &WithModulationDisplay::mModColour, juce::Colour(0xFFE88723u));
    map.DefReadWrite("mod-inactive-color", &WithModulationDisplay::mModInactiveColour, juce::Colour(0xFFA0A0A0u));
    map.DefReadWrite("mod-no-amount-color", &WithModulationDisplay::mModNoAmountColour, juce::Colour(0xFFA0A0A0u));
    map.DefReadWrite("mod-hover-color", &WithModulationDisplay::mModHoverColour, juce::Colour(0x00FFFFFFu));
    map.DefReadWrite("mod-amount-click", &WithModulationDisplay::mAmountClickMods, 0, modifiers);
    map.DefReadWrite("mod-base-click", &WithModulationDisplay::mBaseClickMods, 1, modifiers);
    map.DefReadWrite("mod-reverse", &WithModulationDisplay::mModReverse, false);
    map.DefReadWrite("mod-range-multiplier", &WithModulationDisplay::mRangeMultiplier, 1.0f);
    map.DefReadWrite("mod-dead-zone", &WithModulationDisplay::mDeadZone, 0.075f);
    map.DefReadWrite("show-empty-amount", &WithModulationDisplay::mShowEmptyAmount, false);
    map.DefReadWrite("use-dest-index-as-feedback-offset", &WithModulationDisplay::mUseDestIndexAsFeedbackOffset,
                     false);
    map.DefReadWrite("mod-assign-always-on", &WithModulationDisplay::mAssignAlwaysOn, false);
}

void WithModulationDisplay::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared,
                                          const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    WithFeedback::SetAttributes(node, name, shared, parameters);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Falls back to the member's present value, so an attribute that is absent leaves it
    // unchanged. The flags and numbers further down are read the same way.
    const auto colour = [&](const char* attribute, juce::Colour current) {
        return AColour::GetOptionalColourAttribute(attribute, node, style, shared).value_or(current);
    };
    mModColour = colour("mod-color", mModColour);
    mModInactiveColour = colour("mod-inactive-color", mModInactiveColour);
    mModNoAmountColour = colour("mod-no-amount-color", mModNoAmountColour);
    mModHoverColour = colour("mod-hover-color", mModHoverColour);
    for (auto [attribute, member] : {std::pair{"mod-amount-click", &mAmountClickMods},
                                     std::pair{"mod-base-click", &mBaseClickMods}}) {
        const std::string text = XMLUtils::GetAttributeString(shared, attribute, node, style, {});
        if (!text.empty())
            *member = ISlider::ParseMouseModifiers(text);
    }
    mAmountParamIndex = FindParamIndexByTitle(parameters, "mod-amount");
    if (mAmountParamIndex == -1)
        throw CException("(" + name + ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ",
                         __FILE__, __LINE__);
    // Optional, unlike the amount: without this entry the index is -1, which IsActivated takes as
    // on.
    mActivatedParamIndex = FindParamIndexByTitle(parameters, "mod-activated");
    const auto& constants = shared.mNumericConstants;
    const auto flag = [&](const char* attribute, bool current) {
        return XMLUtils::GetOptionalBoolAttribute(attribute, node, style, constants).value_or(current);
    };
    mModReverse = flag("mod-reverse", mModReverse);
    mRangeMultiplier =
        XMLUtils::GetAttribute<float>("mod-range-multiplier", node, style, constants, mRangeMultiplier, FLT_MAX);
    mDeadZone = XMLUtils::GetAttribute<float>("mod-dead-zone", node, style, constants, mDeadZone, FLT_MAX);
    mShowEmptyAmount = flag("show-empty-amount", mShowEmptyAmount);
    mUseDestIndexAsFeedbackOffset = flag("use-dest-index-as-feedback-offset", mUseDestIndexAsFeedbackOffset);
    mAssignAlwaysOn = flag("mod-assign-always-on", mAssignAlwaysOn);
    // Read only for sliders that hide while unassigned, so the attribute has no effect on others.
    if (mHideSliderIfNotAssigned)
        mShowSliderWhenAssigning = flag("show-slider-when-assigning", mShowSliderWhenAssigning);

    ISlider& slider = GetSlider();
    DeclarativeUI::MakeOwnedSignal(mHasModulationSignal, slider, "HasModulation", DeclarativeUI::e_void_int);
    // The registered callback holds this and the bare slot pointer, so the feature and the slot
    // name must both outlive the registration; string literals meet the second need. A text that
    // does not parse is logged and leaves the colour as it was.
    const auto colourSlot = [this](const char* slot, juce::Colour WithModulationDisplay::*member) {
        GetSlider().RegisterSlot(slot, DeclarativeUI::e_void_string,
                                 std::function<void(const std::string&)>([this, slot, member](const std::string& text) {
                                     const auto parsed = HexColourFromSlotText(text);
                                     if (!parsed) {
                                         LogSliderSlotFailure(GetSlider().getName().toStdString(), slot,
                                                              ("not a hexadecimal colour: '" + text + "'").c_str());
                                         return;
                                     }
                                     if (*parsed == this->*member)
                                         return;
                                     this->*member = *parsed;
                                     RepaintIfAmountShown();
                                 }));
    };
    colourSlot("SetModColor", &WithModulationDisplay::mModColour);
    colourSlot("SetModHoverColor", &WithModulationDisplay::mModHoverColour);
    slider.RegisterSlot("SetAmountUnipolar", DeclarativeUI::e_void_void,
                        std::function<void()>([this] { SetAmountBipolar(false); }));
    slider.RegisterSlot("SetAmountBipolar", DeclarativeUI::e_void_void,
                        std::function<void()>([this] { SetAmountBipolar(true); }));
    slider.RegisterSlot("SetAmountPolarity", DeclarativeUI::e_void_int,
                        std::function<void(int)>([this](int value) { SetAmountBipolar(value != 0); }));
    slider.RegisterSlot("ShowHideModulation", DeclarativeUI::e_void_int,
                        std::function<void(int)>([this](int value) { SetModulationActive(value != 0); }));
    // Comes last because it emits the signal and reads the amount set up above. Without
    // mod-assign-always-on it asks for off while the mode starts off, and returns at once.
    SetModulationActive(mAssignAlwaysOn);
}

ParamId WithModulationDisplay::AmountId() const
{
    return GetSlider().GetParamIdFromIdx(mAmountParamIndex);
}

ParamId WithModulationDisplay::ActivatedId() const
{
    return mActivatedParamIndex == -1 ? kNoParamId : GetSlider().GetParamIdFromIdx(mActivatedParamIndex);
}

float WithModulationDisplay::AmountValue()
{
    // An unbound amount reads as neutral, so callers can compare the result with 0.5 without
    // checking the id first.
    const ParamId id = AmountId();
    return id == kNoParamId ? 0.5f : GetSlider().GetDisplayValue(id);
}

bool WithModulationDisplay::IsActivated()
{
    // No entry counts as on, an entry without a bound parameter as off, and a bound one is on
    // above 0.5.
    if (mActivatedParamIndex == -1)
        return true;
    const ParamId id = ActivatedId();
    return id != kNoParamId && GetSlider().GetDisplayValue(id) > 0.5f;
}

float WithModulationDisplay::GetModulationBase()
{
    return GetSlider().GetDisplayValue(kNoParamId);
}

void WithModulationDisplay::RepaintIfAmountShown()
{
    if (mModulationActive && AmountValue() != 0.5f)
        GetSlider().RepaintWholePaintingArea();
}

void WithModulationDisplay::SetAmountBipolar(bool bipolar)
{
    if (bipolar == mAmountBipolar)
        return;
    mAmountBipolar = bipolar;
    RepaintIfAmountShown();
}

void WithModulationDisplay::SetModulationActive(bool active)
{
    // With always-on set, only the first switch to on gets through and requests to switch off are
    // ignored. Otherwise a request for the present state is dropped.
    if (mAssignAlwaysOn ? (mModulationActive || !active) : active == mModulationActive)
        return;
    mModulationActive = active;
    ISlider& slider = GetSlider();
    // Closing is held back while feedback is shown, because that display still needs the slider
    // visible after assigning ends.
    if (mShowSliderWhenAssigning) {
        if (active && !slider.isVisible())
            slider.Open();
        else if (!active && slider.isVisible() && !mShowFeedback)
            slider.Close();
    }
    const float amount = AmountValue();
    const float base = GetModulationBase();
    DeclarativeUI::EmitOwnedSignal(mHasModulationSignal, amount != 0.5f && active ? 1 : 0);
    slider.SetDisplayState(active || (mShowFeedback && mHideMainParam) ? 2 : 0);
    // The repaint is skipped only when the value rests at its origin, 0.5 for a bipolar slider and
    // 0 otherwise, and the amount is neutral.
    if (base != (slider.IsBipolar() ? 0.5f : 0.0f) || amount != 0.5f)
        slider.RepaintWholePaintingArea();
}

void WithModulationDisplay::SetDestIndex(std::size_t index)
{
    if (mUseDestIndexAsFeedbackOffset) {
        // With offset 4, size 2 and index 3 the argument is 10, so consecutive destinations get
        // adjacent blocks of data.
        MoveDataWindow(mDataOffset + index * mDataSize);
        if (mShowFeedback)
            GetSlider().RepaintWholePaintingArea();
    }
    mAssignedDataIndex = index;
}

void WithModulationDisplay::OnParamChanged(int paramId)
{
    WithFeedback::OnParamChanged(paramId);
    ISlider& slider = GetSlider();
    // Runs whichever parameter changed, before the filter on the amount and activation ids below.
    if (mAssignedParamIndex != -1) {
        if (mModulationActive) {
            slider.SetDisplayState(2);
            if (mShowSliderWhenAssigning && !mShowFeedback)
                slider.Open();
        } else {
            slider.SetDisplayState(mShowFeedback && mHideMainParam ? 2 : 0);
        }
    }
    if (!mModulationActive)
        return;
    const auto id = static_cast<ParamId>(paramId);
    const ParamId activatedId = ActivatedId();
    const bool isActivated = activatedId != kNoParamId && id == activatedId;
    // The first test matters when the amount is unbound: its id is then kNoParamId too, and an
    // unbound notification would match it.
    if (id == kNoParamId || (id != AmountId() && !isActivated))
        return;
    const float amount = AmountValue();
    const bool activated = IsActivated();
    // The remembered pair avoids repaints for repeated values, whereas the signal below goes out
    // each time.
    if (amount != mLastAmount || (isActivated && activated != mLastActivated))
        slider.RepaintWholePaintingArea();
    mLastAmount = amount;
    mLastActivated = activated;
    DeclarativeUI::EmitOwnedSignal(mHasModulationSignal, activated && amount != 0.5f ? 1 : 0);
}

void WithModulationDisplay::Paint(juce::Graphics& g)
{
    if (!mModulationActive) {
        PaintFeedback(g);
        return;
    }
    // Maps 0..1 to -1..1: 0.75 gives 0.5, or -0.5 with mod-reverse. A range multiplier of 2 then
    // makes it 1 or -1 for drawing.
    float signedAmount = 2.0f * AmountValue() - 1.0f;
    if (mModReverse)
        signedAmount = -signedAmount;
    if (signedAmount == 0.0f && !mShowEmptyAmount)
        return;
    ISlider& slider = GetSlider();
    juce::Colour colour = mModColour;
    // The order decides: a deactivated amount takes precedence over hover, and hover over the
    // colour for zero. A fully transparent hover colour, the default, switches hovering off.
    if (!IsActivated())
        colour = mModInactiveColour;
    else if (mModHoverColour.getAlpha() != 0 && slider.isMouseOver(false))
        colour = mModHoverColour;
    else if (signedAmount == 0.0f)
        colour = mModNoAmountColour;
    const ParamId amountId = AmountId();
    const juce::Colour overlay = amountId == kNoParamId ? juce::Colour(kNoColour)
                                                        : slider.GetMidiAssignable(amountId).GetOverlayColour();
    slider.DrawValueSpan(g, colour, overlay, mAmountBipolar, GetModulationBase(),
                         AdjustDrawnAmount(signedAmount * mRangeMultiplier));
    // Painted after the span, so the feedback lies on top of it.
    if (mOverModulation)
        PaintFeedback(g);
}

bool WithModulationDisplay::InterceptMouseEvent(int /*kind*/, const juce::MouseEvent& e, int* id)
{
    // The result is false on every path; the method works only by replacing the id, which an early
    // return leaves as it came.
    if (!mModulationActive)
        return false;
    const int mods = e.mods.getRawFlags();
    // All bits of the amount's mask must be held, so the default mask of 0 matches any event.
    if ((mods & mAmountClickMods) != mAmountClickMods)
        return false;
    // When both masks match, the one with more bits wins and a tie goes to the slider's own value.
    // With the defaults 0 and 1, a plain click edits the amount, while one with flag 1 held
    // compares 1 >= 0 and keeps the incoming id.
    if ((mods & mBaseClickMods) == mBaseClickMods && std::popcount(static_cast<unsigned>(mBaseClickMods)) >=
                                                         std::popcount(static_cast<unsigned>(mAmountClickMods)))
        return false;
    const ParamId amountId = AmountId();
    if (amountId != kNoParamId)
        *id = static_cast<int>(amountId);
    return false;
}

float WithModulationDisplay::GetDragSensitivity(const juce::MouseEvent& e, int id)
{
    const ParamId amountId = AmountId();
    if (!mModulationActive || amountId == kNoParamId || static_cast<ParamId>(id) != amountId)
        return ISlider::kNoSensitivity;
    // Paint mirrors the span with mod-reverse, so the drag is mirrored as well; the drawn amount
    // then follows the mouse the same way in both settings.
    const float sign = mModReverse ? -1.0f : 1.0f;
    if ((e.mods.getRawFlags() & (kCtrlFlag | kRightButtonFlag)) != 0)
        return sign * ISlider::kNoSensitivity;
    return sign * kAmountSensitivity;
}

ISlider::DragResult WithModulationDisplay::ApplyDragDelta(int id, float value, float delta)
{
    const ParamId amountId = AmountId();
    // A dead zone of 0 turns the stops off and gives the same answer as a parameter other than the
    // amount.
    if (amountId == kNoParamId || static_cast<ParamId>(id) != amountId || mDeadZone == 0.0f)
        return {ISlider::kNoDragValue, false};
    return DeadZoneStep(value, delta, GetModulationBase(), mDeadZone);
}

void WithModulationDisplay::AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    if (!mModulationActive)
        return;
    const ParamId amountId = AmountId();
    if (amountId == kNoParamId)
        return;
    ISlider& slider = GetSlider();
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = amountId;
    info.name = slider.GetParamName(amountId);
    const std::string text = slider.GetParamValueText(amountId);
    // The parameter's own text does not reflect the mirrored span, so the sign is turned over to
    // agree with what Paint draws.
    info.text = mModReverse ? InvertSign(text) : text;
    info.colour = mModColour.getARGB();
    infos.push_back(std::move(info));
}

} // namespace Ondrel::JuceOndrelLib
