/*
 * Edits a row of slider children as one sequence. Mouse events from the sliders are moved into the
 * sequencer's coordinates, and ApplyTool turns them into slider values from 0 to 1. ReadParameters
 * then refreshes the cached link, accent, position and length values, and RefreshSteps recolours
 * and resizes the sliders from that cache, so the two run in this order. Parameters are found by
 * their position in mParamIds, where the optional link and accent blocks move the grid selectors
 * along. The first change to a slider opens an edit gesture, which CloseGestures has to end.
 */
#include "widgets/sequencers/StepSequencer.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::SmartComponent;

namespace {

// These three factors multiply the alpha of a colour, so the hue stays as configured and a
// translucent colour gets fainter in proportion.
constexpr float kWeakGridFactor = 0.35f;
constexpr float kHalfStrongGridFactor = 0.675f;
constexpr float kGroupFade = 0.6f;
constexpr int kStepsPerGroup = 4;
constexpr int kTrailSteps = 5;

// The strength of vertical grid line i of count divisions.
float GridLineFactor(std::size_t i, std::size_t count)
{
    if (count <= 11)
        return 1.0f;
    if (count == 12)
        return i % 3 == 0 ? 1.0f : kWeakGridFactor;
    if (count == 16)
        return i % 4 == 0 ? 1.0f : kWeakGridFactor;
    if (count == 32) {
        if (i % 8 == 4)
            return kHalfStrongGridFactor;
        return i % 4 == 0 ? 1.0f : kWeakGridFactor;
    }
    return i % 8 == 0 ? 1.0f : kWeakGridFactor;
}

juce::Colour ScaledAlpha(uint32_t argb, float factor)
{
    const juce::Colour colour(argb);
    // Alpha 200 with factor 0.35 gives 70. The upper bound matters for factors above 1, where the
    // cast to one byte would wrap round.
    const int alpha = std::min(255, static_cast<int>(std::lround(static_cast<float>(colour.getAlpha()) * factor)));
    return colour.withAlpha(static_cast<uint8_t>(alpha));
}

// A bar of w x h outlined with 1-pixel lines.
void OutlinedBar(juce::Graphics& g, float x, float y, float w, float h)
{
    // At the 2-pixel thickness the grid uses, the opposite edges touch and the bar looks solid.
    g.drawRect(juce::Rectangle<float>(x, y, w, h), 1.0f);
}

// One generator for every sequencer, made at its first use.
juce::Random& SharedRandom()
{
    static juce::Random random;
    return random;
}

uint8_t AlphaByte(float v)
{
    // Written as a negated test so that NaN also ends here; converting it to an integer would be
    // undefined.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Mouse coordinates are whole pixels; halves go to the even neighbour.
int RoundToEven(float v)
{
    // std::nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to
    // 4.
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

StepSequencer::StepSequencer(const std::string& name, const SStepSequencerAttribute& attribute,
                             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this), mMaxStep(attribute.maxStep),
      mMinStep(attribute.minStep), mParamIds(ids), mAccentColour(attribute.accentColour),
      mCurrentColour(attribute.currentColour), mAxisColour(attribute.axisColour), mGridColour(attribute.gridColour),
      mGradientAlpha(attribute.gradientAlpha), mResetValue(attribute.resetValue), mStepMargin(attribute.stepMargin),
      mDrawGradient(attribute.drawGradient), mGlowOnAxis(attribute.glowOnAxis),
      mUniformStepsColor(attribute.uniformStepsColor), mLink(attribute.link), mAccent(attribute.accent),
      mAutoLayout(attribute.autoLayout), mHorizontalGrid(attribute.horizontalGrid),
      mVerticalGrid(attribute.verticalGrid),
      mHorizontalGridChoices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32}
{
    ISmartComponentListener::name = name;
    // These defaults, like the list in the initialisers, stay in use unless ReadGridChoices finds
    // item texts.
    for (uint8_t n = 1; n <= 24; ++n)
        mVerticalGridChoices.push_back(n);
    // Later code subtracts 1 from the step count and clamps to the result, so zero has to be ruled
    // out here.
    if (mMaxStep < 2)
        throw Ondrel::CException("Invalid number of steps, must be at least 2", __FILE__, __LINE__);
    const std::size_t n = mMaxStep;
    // A block that is switched off takes no room. With 16 steps and both blocks on, the accents
    // start 16 places after the links and the grid selectors lie 32 and 33 places after
    // mLinkParamsStart; with both off, the selectors begin right there.
    mAccentParamsStart = mLinkParamsStart + (mLink ? n : 0);
    mHorizontalGridParamIndex = mAccentParamsStart + (mAccent ? n : 0);
    mVerticalGridParamIndex = mHorizontalGridParamIndex + 1;
    // The link and accent blocks must be present in full. The grid selectors are not counted,
    // because RoleController answers null for a position past the list.
    if (mLink && mParamIds.size() < n + 2)
        throw Ondrel::CException("[StepSequencer] Not enough link parameters given", __FILE__, __LINE__);
    if (mAccent && mParamIds.size() < mAccentParamsStart + n)
        throw Ondrel::CException("[StepSequencer] Not enough accent parameters given", __FILE__, __LINE__);
    // An entry is added even for an unbound parameter, with 0 meaning off, so that index i in both
    // lists stays step i.
    for (std::size_t i = 0; i < n; ++i) {
        if (mLink) {
            const IParameterController* link = RoleController(mLinkParamsStart + i);
            mLinkValues.push_back(link != nullptr ? link->GetValue() : 0.0f);
        }
        if (mAccent) {
            const IParameterController* accent = RoleController(mAccentParamsStart + i);
            mAccentValues.push_back(accent != nullptr ? accent->GetValue() : 0.0f);
        }
    }
    // An unbound playing position shows none; an unbound length keeps every step active.
    const IParameterController* current = RoleController(kCurrentStepParamIndex);
    // A negative index is raised to 0 before the cast, which would make it huge. The fallback
    // mMaxStep equals no step's index, so no step is coloured as current and GetStep finds none
    // for the trail.
    mCurrentStep = current != nullptr ? static_cast<std::size_t>(std::max(0, current->GetItemIndex())) : mMaxStep;
    const IParameterController* length = RoleController(kLengthParamIndex);
    mLength = length != nullptr ? static_cast<std::size_t>(std::max(0, length->GetItemIndex())) : mMaxStep;
    ReadGridChoices(mHorizontalGridParamIndex, mHorizontalGridChoices);
    ReadGridChoices(mVerticalGridParamIndex, mVerticalGridChoices);
    RegisterSlot("SelectCurrentTool", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int tool) { SelectCurrentTool(tool); }));
    RegisterSlot("EraseAll", DeclarativeUI::e_void_void, std::function<void()>([this] { EraseAll(); }));
    RegisterSlot("Randomize", DeclarativeUI::e_void_void, std::function<void()>([this] { Randomize(); }));
    RegisterSlot("ShiftLeft", DeclarativeUI::e_void_void, std::function<void()>([this] { ShiftSteps(false); }));
    RegisterSlot("ShiftRight", DeclarativeUI::e_void_void, std::function<void()>([this] { ShiftSteps(true); }));
    mTool = mSelectedTool = kDraw;
}

StepSequencer::~StepSequencer() = default;

// Each value is looked up with both the node and its predefined style at hand, and the fallback is
// used when the lookup yields nothing.
StepSequencer::SStepSequencerAttribute StepSequencer::ReadAttributes(const rapidxml::xml_node<char>* node,
                                                                     DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    SStepSequencerAttribute record;
    const auto colour = [&](const char* name, uint32_t fallback) {
        const auto read = AColour::GetOptionalColourAttribute(name, node, style, shared);
        return read ? read->getARGB() : fallback;
    };
    const auto flag = [&](const char* name, bool fallback) {
        return XMLUtils::GetOptionalBoolAttribute(name, node, style, constants).value_or(fallback);
    };
    const auto size = [&](const char* name, std::size_t fallback) {
        return XMLUtils::GetAttribute<std::size_t>(name, node, style, constants, fallback,
                                                   std::numeric_limits<std::size_t>::max());
    };
    const auto real = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback,
                                             std::numeric_limits<float>::max());
    };
    record.accentColour = colour("accent-color", 0);
    record.currentColour = colour("current-color", 0);
    // The current colour is the fallback for the axis, so it has to be read first.
    record.axisColour = colour("axis-color", record.currentColour);
    record.drawGradient = flag("draw-gradient", true);
    // With the gradient off, the record's own default alpha stays in place.
    if (record.drawGradient)
        record.gradientAlpha = real("gradient-alpha", 0.3f);
    record.resetValue = real("reset-value", 0.5f);
    record.stepMargin = real("step-margin", 4.0f);
    record.glowOnAxis = flag("glow-on-axis", false);
    // Without a step count there is no sequence to edit.
    if (XMLUtils::GetAttribute("max-step", node, style) == nullptr ||
        XMLUtils::GetAttribute("min-step", node, style) == nullptr)
        throw Ondrel::CException("Invalid number of steps, must be at least 2", __FILE__, __LINE__);
    // The check above covers presence alone; a max-step of 0 or 1 gets through here and is refused
    // by the constructor.
    record.maxStep = size("max-step", 0);
    record.minStep = size("min-step", 0);
    record.link = flag("link", true);
    record.accent = flag("accent", true);
    record.autoLayout = flag("auto-layout", false);
    record.uniformStepsColor = flag("uniform-steps-color", false);
    record.gridColour = colour("grid-color", 0);
    record.horizontalGrid = size("horizontal-grid", 1);
    record.verticalGrid = size("vertical-grid", 1);
    return record;
}

std::unique_ptr<StepSequencer> StepSequencer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     IMidiAssignmentManager* midiAssignment,
                                                     DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const SStepSequencerAttribute record = ReadAttributes(node, shared);
    // The ids are passed on in the order they were read, since a parameter's role depends on
    // nothing but its position.
    auto sequencer = std::make_unique<StepSequencer>(name, record, shared.mGenerator, parameters.paramIds);
    sequencer->InitMidiAssignables(midiAssignment);
    DeclarativeUI::AttachComponent(sequencer.get(), sequencer.get(), shared.mParamTooltipRegistry, parameters);
    return sequencer;
}

IParameterController* StepSequencer::RoleController(std::size_t position) const
{
    // A position past the list and an unbound role get the same null, so callers need one test to
    // skip an optional parameter.
    if (position >= mParamIds.size() || mParamIds[position] == DeclarativeUI::kNoParamId)
        return nullptr;
    return FindParameterController(mParamIds[position]);
}

void StepSequencer::ReadGridChoices(std::size_t position, std::vector<uint8_t>& table)
{
    const IParameterController* selector = RoleController(position);
    if (selector == nullptr)
        return;
    // The texts are parsed into a separate list that replaces the table at the end, so a bad item
    // throws with the table unchanged.
    const std::vector<std::string> items = selector->GetItemList();
    // A selector without item texts keeps the default choices.
    if (items.empty())
        return;
    std::vector<uint8_t> read;
    for (const std::string& text : items) {
        int value = 0;
        // std::from_chars stops at the first character that is not a digit, so "16 steps" reads as
        // 16. It skips no leading space and takes no plus sign, so " 16" is refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end == text.data())
            throw Ondrel::CException("[StepSequencer] grid choice is not an integer: '" + text + "'", __FILE__,
                                     __LINE__);
        read.push_back(static_cast<uint8_t>(value));
    }
    table = std::move(read);
}

ISlider* StepSequencer::GetStep(std::size_t step) const
{
    const auto& children = GetSmartChildren();
    // The child list is tested as well as the step count, because it can be shorter until loading
    // is done. A child that is not a slider also gives null, so callers have to test the result.
    if (step >= mMaxStep || step >= children.size())
        return nullptr;
    return dynamic_cast<ISlider*>(children[step].child.get());
}

void StepSequencer::UpdateAfterChildrenLoading()
{
    const auto& children = GetSmartChildren();
    // Child i is step i throughout, so the two counts have to match exactly.
    if (children.size() != mMaxStep)
        throw Ondrel::CException("Incompatible number of steps and sliders in sequencer", __FILE__, __LINE__);
    // The plain colours are taken from the first step before RefreshSteps runs, since that may
    // replace its foreground with the current or accent colour.
    if (const SmartComponent* first = children.front().child.get()) {
        mStepBackgroundColour = first->Background().GetColour().getARGB();
        mStepColour = first->Foreground().GetColour().getARGB();
        mInactiveColour = first->mDisableColour.getARGB();
    }
    mNaturalWidths.clear();
    for (const auto& entry : children) {
        if (!entry.child)
            continue;
        entry.child->AddListener(this);
        if (mLink)
            mNaturalWidths.push_back(entry.child->getWidth());
    }
    // The bars across the whole frame from the first paint: a size that matches the
    // description's is never a resize, and the description's bars need not fill it.
    LayoutSteps();
    // From here on the sequencer handles drags, until a right-button press hands one back to the
    // sliders.
    SetStepMode(true);
    RefreshSteps();
}

void StepSequencer::SetStepMode(bool stepMode)
{
    for (std::size_t i = 0; i < mMaxStep; ++i)
        if (ISlider* slider = GetStep(i)) {
            // The two flags are opposites: either the sequencer has taken over the drag, or the
            // slider follows it itself without bounds.
            slider->mDragTakenOver = stepMode;
            slider->mUnboundedDrag = !stepMode;
        }
}

std::size_t StepSequencer::StepAt(int x) const
{
    const auto& children = GetSmartChildren();
    // The result is the last child whose left edge is at or before x, so a gap belongs to the step
    // on its left. With left edges 0, 20 and 40, x = 39 gives step 1 and x = 200 gives step 2; a
    // negative x gives step 0.
    std::size_t step = 0;
    for (std::size_t j = 1; j < children.size(); ++j)
        if (children[j].child && children[j].child->getX() <= x)
            step = j;
    return std::min(step, mMaxStep - 1);
}

void StepSequencer::onSmartComponentMouseDown(SmartComponent* source, const juce::MouseEvent& e)
{
    // Event positions are relative to the slider that reports them; adding its origin gives
    // sequencer coordinates, which the other steps share.
    const int x = RoundToEven(e.mouseDownPosition.x) + source->getX();
    const int y = RoundToEven(e.position.y) + source->getY();
    if (x < 0 || y < 0)
        return;
    // JUCE's popup-menu click: the right button alone here (Ctrl is the command key on Linux).
    if (e.mods.isPopupMenu() && mTool == kDraw) {
        // The slider tool lasts for this one press. mSelectedTool is left alone so that the
        // release can bring the chosen tool back.
        mTool = kSliderMode;
        SetStepMode(false);
    }
    // Press and drag step start out equal, so the line tool sets a single step until the pointer
    // moves to another.
    mPressStep = mDragStep = StepAt(x);
    const auto height = static_cast<float>(getHeight());
    // Values grow upwards while y grows downwards: at height 200, y = 50 gives 0.75. The press
    // value is not clamped here; SetStepValue does that for each point of a line.
    mPressValue = height > 0.0f ? (height - static_cast<float>(y)) / height : 0.0f;
    ApplyTool(x, y);
    // The cache is read after the tool has written, so the colours and widths set next match the
    // new state.
    ReadParameters();
    RefreshSteps();
    repaint();
}

void StepSequencer::onSmartComponentMouseDrag(SmartComponent* source, const juce::MouseEvent& e)
{
    // The slider follows the drag itself in this mode, so the sequencer must not write values too.
    if (mTool == kSliderMode)
        return;
    // The press point and the distance are rounded separately. A press at 10.5 dragged to 13.0
    // gives 10 + 2 = 12, where rounding the end point alone would give 13.
    const int x = RoundToEven(e.mouseDownPosition.x) + source->getX() +
                  RoundToEven(e.position.x - e.mouseDownPosition.x);
    const int y = RoundToEven(e.position.y) + source->getY();
    mDragStep = StepAt(x);
    // JUCE keeps sending the drag to the slider that was pressed. Once the stroke is over another
    // step, that slider is told the mouse has left and its tooltip is switched off until the
    // release.
    if (mDragStep != mPressStep)
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(source)) {
            source->mouseExit(e);
            bound->mTooltipEnabled = false;
        }
    ApplyTool(x, y);
    ReadParameters();
    RefreshSteps();
    repaint();
}

void StepSequencer::onSmartComponentMouseUp(SmartComponent* source, const juce::MouseEvent& e)
{
    if (mTool == kSliderMode) {
        // The chosen tool has to return together with the step mode, or the next drag would still
        // be left to the slider.
        mTool = mSelectedTool;
        SetStepMode(true);
    }
    if (e.mods.isPopupMenu())
        mTool = mSelectedTool;
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(source)) {
        bound->mTooltipEnabled = true;
        // The pressed step's own release closed its press's gesture; this closes the sequencer's.
        CloseGestures();
    }
}

void StepSequencer::CloseGestures()
{
    // The list is moved out and emptied before the edits end, so anything EndEdit sets off finds
    // no gestures left to close a second time.
    const std::vector<ISlider*> edited = std::move(mEditedSliders);
    mEditedSliders.clear();
    for (ISlider* slider : edited)
        slider->GetParameterController(slider->GetMainParamId()).EndEdit();
}

void StepSequencer::ApplyTool(int x, int y)
{
    if (x < 0)
        return;
    const auto height = static_cast<float>(getHeight());
    // The height test avoids dividing by zero before the first layout.
    const float raw = height > 0.0f ? (height - static_cast<float>(y)) / height : 0.0f;
    mDragValue = raw > 0.0f ? std::min(raw, 1.0f) : 0.0f;
    switch (mTool) {
    case kDraw:
        SetStepValue(mDragStep, mDragValue);
        break;
    case kLine: {
        std::size_t a = mPressStep;
        float va = mPressValue;
        std::size_t b = mDragStep;
        float vb = mDragValue;
        // The ends are swapped together with their values, so the loop below can run from left to
        // right and the unsigned difference b - a cannot wrap.
        if (b < a) {
            std::swap(a, b);
            std::swap(va, vb);
        }
        // A line within one step has a span of zero, which the interpolation would divide by.
        if (a == b) {
            SetStepValue(a, mDragValue);
            break;
        }
        const auto span = static_cast<float>(b - a);
        // From step 2 at 0.2 to step 6 at 1.0 the span is 4, and the steps get 0.2, 0.4, 0.6, 0.8
        // and 1.0.
        for (std::size_t k = 0; k <= b - a; ++k)
            SetStepValue(a + k, va + static_cast<float>(k) * (vb - va) / span);
        break;
    }
    case kErase:
        // Erasing writes the configured reset value, which need not be zero.
        SetStepValue(mDragStep, mResetValue);
        break;
    default:
        // The slider tool ends here, so a right-button press writes no value of its own.
        break;
    }
}

void StepSequencer::SetStepValue(std::size_t step, const float& value)
{
    ISlider* slider = GetStep(step);
    if (slider == nullptr)
        return;
    const ParamId id = slider->GetMainParamId();
    // A slider enters the list on its first change, so one stroke opens one gesture for it however
    // often the pointer crosses it. A caller has to follow up with CloseGestures.
    if (std::find(mEditedSliders.begin(), mEditedSliders.end(), slider) == mEditedSliders.end()) {
        mEditedSliders.push_back(slider);
        slider->GetParameterController(id).BeginEdit();
    }
    // Values outside 0 to 1 are clamped, and NaN fails the comparison and becomes 0.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    slider->SetNormalizedValue(id, slider->GetEffectiveMapping(id), false, clamped);
}

void StepSequencer::ReadParameters()
{
    const std::size_t n = mMaxStep;
    for (std::size_t i = 0; i < n; ++i) {
        // The two lists are filled only when their option is on, so the option has to be tested
        // before they are indexed.
        if (mLink)
            if (const IParameterController* link = RoleController(mLinkParamsStart + i))
                mLinkValues[i] = link->GetValue();
        if (mAccent)
            if (const IParameterController* accent = RoleController(mAccentParamsStart + i))
                mAccentValues[i] = accent->GetValue();
    }
    if (const IParameterController* current = RoleController(kCurrentStepParamIndex)) {
        // The range 0 to 1 is cut into n equal parts. With 16 steps, 0.5 gives step 8, and 1.0
        // gives 16, which the clamp brings back to 15. A value that is not finite counts as 0.
        const float p = current->GetValue() * static_cast<float>(n);
        const auto step = static_cast<long long>(std::isfinite(p) ? std::trunc(p) : 0.0f);
        mCurrentStep = static_cast<std::size_t>(std::clamp(step, 0LL, static_cast<long long>(n) - 1));
    }
    if (const IParameterController* length = RoleController(kLengthParamIndex)) {
        const auto lo = static_cast<float>(static_cast<int32_t>(mMinStep));
        const auto hi = static_cast<float>(static_cast<int32_t>(mMaxStep));
        // The length runs from mMinStep to mMaxStep and is rounded to the nearest whole step: with
        // 1 and 16, a value of 0.5 gives 8.5, which becomes 9.
        const float f = lo + (hi - lo) * length->GetValue();
        const float rounded = f >= 0.0f ? std::trunc(f + 0.5f) : std::trunc(f - 0.5f);
        // A length never reaches past the steps there are.
        const auto fresh = static_cast<std::size_t>(std::clamp(rounded, 0.0f, hi));
        // The shading of inactive steps depends on the length, so a change needs a repaint of the
        // sequencer and not just of its sliders.
        if (fresh != mLength) {
            mLength = fresh;
            repaint();
        }
    }
}

void StepSequencer::RefreshSteps()
{
    const std::size_t n = mMaxStep;
    for (std::size_t i = 0; i < n; ++i) {
        ISlider* slider = GetStep(i);
        if (slider == nullptr)
            continue;
        // The playing position takes precedence over an accent, and an accent over the plain
        // colour.
        uint32_t colour = mStepColour;
        if (i == mCurrentStep)
            colour = mCurrentColour;
        else if (mAccent && mAccentValues[i] > 0.0f)
            colour = mAccentColour;
        // The comparison spares a repaint of sliders whose colour stays the same, which matters as
        // the playing position moves.
        if (slider->Foreground().GetColour().getARGB() != colour) {
            slider->Foreground().SetColour(juce::Colour(colour));
            slider->repaint();
        }
        if (mLink && i + 1 < n && i < mNaturalWidths.size())
            if (const ISlider* next = GetStep(i + 1)) {
                // A linked step is widened up to its neighbour's left edge, which closes the gap.
                // With steps at 0 and 24 and a natural width of 20, it becomes 24 wide, and
                // unlinking returns it to 20. The last step has no neighbour and keeps its width.
                const int width = mLinkValues[i] > 0.0f ? next->getX() - slider->getX() : mNaturalWidths[i];
                if (width != slider->getWidth())
                    slider->setSize(width, slider->getHeight());
            }
    }
}

void StepSequencer::UpdateViewFromModel(ParamId id)
{
    const auto choose = [this](std::size_t position, const std::vector<uint8_t>& table, std::size_t& grid) {
        const IParameterController* selector = RoleController(position);
        if (selector == nullptr || table.empty())
            return;
        // The value picks one of equal parts of the table: with the 15 default choices, 0.5 gives
        // 7.5 and so index 7, which holds 8. The clamp keeps 1.0 on the last entry.
        const float v = selector->GetValue() * static_cast<float>(table.size());
        const auto index = std::clamp(static_cast<long long>(std::isfinite(v) ? std::trunc(v) : 0.0f), 0LL,
                                      static_cast<long long>(table.size()) - 1);
        grid = table[static_cast<std::size_t>(index)];
        repaint();
    };
    const auto isAt = [this, id](std::size_t position) {
        // The last test keeps an update without an id from matching an unbound selector.
        return position < mParamIds.size() && mParamIds[position] == id && id != DeclarativeUI::kNoParamId;
    };
    if (isAt(mHorizontalGridParamIndex))
        choose(mHorizontalGridParamIndex, mHorizontalGridChoices, mHorizontalGrid);
    else if (isAt(mVerticalGridParamIndex))
        choose(mVerticalGridParamIndex, mVerticalGridChoices, mVerticalGrid);
    else {
        // Other ids are not told apart: the whole cache is read again, which also serves an update
        // without an id.
        ReadParameters();
        RefreshSteps();
    }
}

void StepSequencer::LayoutChildren()
{
    // The base layout has to run first, because LayoutSteps changes x and width and keeps the y
    // and height it finds.
    SmartComponent::LayoutChildren();
    LayoutSteps();
}

void StepSequencer::LayoutSteps()
{
    const auto& children = GetSmartChildren();
    if (mAutoLayout && !children.empty()) {
        const float scale = GetScale();
        float b = 0.0f;
        if (!Border().IsInvisible()) {
            b = Border().GetThickness() * scale;
            // A visible border counts as at least a tenth of a pixel, however small the scale
            // makes it.
            if (b > 0.0f)
                b = std::max(b, 0.1f);
        }
        const auto W = static_cast<float>(getWidth());
        const float g = std::trunc(scale * mStepMargin);
        const auto c = static_cast<float>(children.size());
        // The steps are laid out only if the gaps and more than one pixel for each step fit. With
        // 16 steps and a gap of 4, that means over 76 pixels after the border allowance.
        if (W - 4.0f * b > (c - 1.0f) * g + c) {
            float x = std::trunc(b);
            for (std::size_t i = 0; i < children.size(); ++i) {
                const auto fi = static_cast<float>(i);
                // Each width is the space still free, less the gaps still to come, shared among
                // the remaining steps, so rounding errors do not add up. With a width of 100, no
                // border, a gap of 4 and 3 steps, the widths are 31, 31 and 30, and the last step
                // ends at 100.
                const float w = std::round(((W - 2.0f * b) - x + (fi - (c - 1.0f)) * g) / (c - fi));
                if (SmartComponent* child = children[i].child.get())
                    child->setBounds(static_cast<int>(x), child->getY(), static_cast<int>(w), child->getHeight());
                x += w + g;
            }
        }
    }
    if (mLink) {
        // The natural widths are taken again after the layout and before RefreshSteps widens
        // linked steps. A missing child counts as 0 to keep the indices in line.
        mNaturalWidths.clear();
        for (const auto& entry : children)
            mNaturalWidths.push_back(entry.child ? entry.child->getWidth() : 0);
        RefreshSteps();
    }
}

void StepSequencer::PaintContent(juce::Graphics& g)
{
    // The grid comes first, so the step backgrounds are laid over it.
    PaintGrid(g);
    PaintStepBackgrounds(g);
}

void StepSequencer::PaintGrid(juce::Graphics& g) const
{
    const auto W = static_cast<float>(getWidth() - 2);
    const auto H = static_cast<float>(getHeight() - 2);
    juce::Colour last(mGridColour);
    // The horizontal grid count places the vertical lines, both edges included. Zero has to be
    // skipped because the count is a divisor.
    if (mHorizontalGrid > 0)
        for (std::size_t i = 0; i <= mHorizontalGrid; ++i) {
            last = ScaledAlpha(mGridColour, GridLineFactor(i, mHorizontalGrid));
            g.setColour(last);
            const float x = static_cast<float>(i) * W / static_cast<float>(mHorizontalGrid) + 1.0f;
            OutlinedBar(g, x, 1.0f, 2.0f, H);
        }
    // The top and bottom edges take the strength of the last vertical line drawn, or the plain
    // grid colour if there was none.
    g.setColour(last);
    OutlinedBar(g, 1.0f, 1.0f, W, 2.0f);
    OutlinedBar(g, 1.0f, static_cast<float>(getHeight() - 1), W, 2.0f);
    g.setColour(ScaledAlpha(mGridColour, kWeakGridFactor));
    // The loop starts at 1 and stops before the count, as the outer edges are already drawn. Four
    // divisions give three inner lines.
    for (std::size_t k = 1; k < mVerticalGrid; ++k)
        OutlinedBar(g, 1.0f, static_cast<float>(k) * H / static_cast<float>(mVerticalGrid) + 1.0f, W, 2.0f);
}

void StepSequencer::PaintStepBackgrounds(juce::Graphics& g) const
{
    const juce::Colour base(mStepBackgroundColour);
    juce::Colour groupColour = base;
    const auto& children = GetSmartChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The shade changes with every fourth step: 0 to 3 have the base colour, 4 to 7 have 0.6
        // of its alpha, and 8 to 11 are back at the base. With uniform colours it stays at the
        // base.
        if (i > 0 && i % kStepsPerGroup == 0) {
            if (groupColour != base)
                groupColour = base;
            else if (!mUniformStepsColor)
                groupColour = groupColour.withMultipliedAlpha(kGroupFade);
        }
        if (const SmartComponent* child = children[i].child.get()) {
            g.setColour(groupColour);
            g.fillRect(child->getBounds());
        }
    }
}

void StepSequencer::PaintAxis(juce::Graphics& g, float width) const
{
    const float middle = static_cast<float>(getHeight()) / 2.0f;
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    // The glow needs a BaseLookAndFeel; under another look and feel the plain line below is drawn
    // instead.
    if (mGlowOnAxis && lookAndFeel != nullptr) {
        juce::Path axis;
        axis.startNewSubPath(0.0f, middle);
        axis.lineTo(width, middle);
        lookAndFeel->StrokePathTypeWithGlow(
            g, axis, juce::Colour(mAxisColour),
            juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), 16.0f);
        return;
    }
    g.setColour(juce::Colour(mAxisColour));
    g.drawLine(0.0f, middle, width, middle, 2.0f);
}

void StepSequencer::PaintTrail(juce::Graphics& g) const
{
    const ISlider* current = GetStep(mCurrentStep);
    if (current == nullptr)
        return;
    const auto r = static_cast<float>(current->getRight());
    const auto w = static_cast<float>(current->getWidth());
    // The trail is five step widths long and ends at the current step's right edge. With steps 20
    // wide and no gaps, step 7 ends at 160 and the fade starts at 60.
    const float start = r - kTrailSteps * w;
    // For the first five steps the filled area is cut off at 0, while the gradient keeps its
    // calculated start. At step 2 that start is -40, so the fade is as steep as elsewhere.
    const float left = mCurrentStep < kTrailSteps ? 0.0f : start;
    const juce::Colour axis = juce::Colour(mAxisColour).withAlpha(AlphaByte(mGradientAlpha));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00ffffffu), start, 0.0f, axis, r, 0.0f, false));
    g.fillRect(juce::Rectangle<float>(left, 0.0f, r - left, static_cast<float>(getHeight())));
}

void StepSequencer::PaintOverlay(juce::Graphics& g)
{
    const auto& children = GetSmartChildren();
    const juce::Graphics::ScopedSaveState saved(g);
    const SmartComponent* first = children.empty() ? nullptr : children.front().child.get();
    const SmartComponent* last = children.empty() ? nullptr : children.back().child.get();
    // Drawing is limited to the span of the steps. The clip lasts until saved is destroyed at the
    // end of the method, so it also bounds the base overlay and the disabled shade.
    if (first != nullptr && last != nullptr)
        g.reduceClipRegion(first->getX(), 0, last->getRight() - first->getX(), getHeight());
    PaintAxis(g, static_cast<float>(getWidth() - 2));
    if (mDrawGradient)
        PaintTrail(g);
    if (mLength < mMaxStep) {
        // mLength is also the index of the first inactive step: a length of 12 out of 16 shades
        // from the left edge of step 12 to the end of the row.
        const ISlider* from = GetStep(mLength);
        if (from != nullptr && last != nullptr) {
            g.setColour(juce::Colour(mInactiveColour));
            g.fillRect(juce::Rectangle<int>::leftTopRightBottom(from->getX(), from->getY(), last->getRight(),
                                                                 last->getBottom()));
        }
    }
    SmartComponent::PaintOverlay(g);
    // Drawn last, so that the shade lies over the axis, the trail and the base overlay.
    if (IsDisabledHere()) {
        g.setColour(mDisableColour);
        g.fillRect(getLocalBounds());
    }
}

void StepSequencer::SelectCurrentTool(int tool)
{
    // As an unsigned number a negative tool becomes very large, so one comparison rejects both
    // ends. Both fields are set because a right-button press replaces mTool alone.
    if (static_cast<unsigned>(tool) <= static_cast<unsigned>(kErase))
        mTool = mSelectedTool = tool;
}

void StepSequencer::EraseAll()
{
    // Steps beyond the active length are reset too. Closing the gesture inside the loop gives each
    // step an edit of its own.
    for (std::size_t i = 0; i < mMaxStep; ++i) {
        SetStepValue(i, mResetValue);
        CloseGestures();
    }
}

void StepSequencer::Randomize()
{
    for (std::size_t i = 0; i < mMaxStep; ++i) {
        float r = SharedRandom().nextFloat();
        // Keeps the random value just below 1.
        if (r >= 1.0f)
            r = 0.9999999f;
        SetStepValue(i, r);
        CloseGestures();
    }
}

void StepSequencer::ShiftSteps(bool right)
{
    if (mLength < 2)
        return;
    // Only active steps take part in the shift; those beyond the length keep their values.
    const std::size_t count = std::min(mLength, mMaxStep);
    // The values are all read before the first write, since writing in place would overwrite a
    // neighbour not yet read. A missing slider counts as 0 so that the positions stay aligned.
    std::vector<float> positions;
    for (std::size_t i = 0; i < count; ++i) {
        ISlider* slider = GetStep(i);
        positions.push_back(slider != nullptr ? slider->GetDisplayValue(slider->GetMainParamId()) : 0.0f);
    }
    // The value pushed off one end returns at the other. Shifting 0.1, 0.2, 0.3, 0.4 to the right
    // gives 0.4, 0.1, 0.2, 0.3, and to the left 0.2, 0.3, 0.4, 0.1. The reverse iterators turn the
    // left rotation into a right one.
    if (right)
        std::rotate(positions.rbegin(), positions.rbegin() + 1, positions.rend());
    else
        std::rotate(positions.begin(), positions.begin() + 1, positions.end());
    for (std::size_t i = 0; i < count; ++i) {
        SetStepValue(i, positions[i]);
        CloseGestures();
    }
}

} // namespace Ondrel::JuceOndrelLib
