/*
 * Edits and draws a circular step pattern, one on/off byte and one tie byte per step, laid out
 * clockwise from the top. Parameter updates enter through UpdateViewFromModel and are copied into
 * local blocks; mouse edits, rotation and duplication change those same blocks first, then write
 * them back through CommitPattern. RebuildSegments turns the blocks into single-step paths for hit
 * testing and highlights, and into merged arcs for tied runs. A change of size or length needs
 * both kinds of path rebuilt, a change of pattern only the arcs. A drag builds on the hover and
 * press state left by mouseMove and mouseDown, and mouseUp ends it.
 */
#include "widgets/sequencers/TranceGateSequencerEditor.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamAttributesWithExpectedNames;

namespace {

constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// Radians trimmed from both ends of a segment, so neighbours stand about 0.0377 apart. With 32
// segments of about 0.196 each, roughly 0.159 stays visible.
constexpr float kGap = 0.018849557f;
// Inner radius as a share of the outer one: the ring fills the outer fifth of the radius.
constexpr float kInner = 0.8f;
// Sets how closely Path::contains follows the curves when it flattens them; it adds no margin
// around a segment.
constexpr float kHitTolerance = 1.0f;
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

ParamAttributesWithExpectedNames WithNames(ParamAttributesWithExpectedNames&& params)
{
    params.expectedNames = TranceGateSequencerEditor::RoleNames();
    return std::move(params);
}

// Colour slots take an ARGB number in hexadecimal; anything else is transparent white.
uint32_t HexColour(const std::string& text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a hex digit, so 12G4 gives 0x12, and a
    // leading # fails at once. A value over 32 bits also gives the fallback. FF8000 becomes
    // 0x00FF8000, whose alpha is zero, so a visible colour needs its alpha digits.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    return ec == std::errc() && ptr != text.data() ? value : kTransparentWhite;
}

juce::Path PieSegment(const juce::Rectangle<float>& square, float from, float to)
{
    juce::Path path;
    path.setUsingNonZeroWinding(true);
    path.addPieSegment(square, from + kGap, to - kGap, kInner);
    return path;
}

} // namespace

const std::vector<std::string>& TranceGateSequencerEditor::RoleNames()
{
    static const std::vector<std::string> names{"steps",         "ties",      "nb-steps",
                                                "current-step", "rotate-left", "rotate-right"};
    return names;
}

TranceGateSequencerEditor::TranceGateSequencerEditor(const std::string& name,
                                                     ParamAttributesWithExpectedNames&& params)
    : SmartComponent(name), IViewControlledWithParamList(WithNames(std::move(params)), this)
{
    using namespace DeclarativeUI;
    // Roles without an id are padded with kNoParamId, so the list has kRoleCount entries even when
    // the optional roles are unbound.
    mParamIds.resize(kRoleCount, kNoParamId);
    for (const int role : {kSteps, kTies, kNbSteps})
        CheckRequiredParam(name, role);
    RegisterSlot("RotateLeft", e_void_void, std::function<void()>([this] { Rotate(true); }));
    RegisterSlot("RotateRight", e_void_void, std::function<void()>([this] { Rotate(false); }));
    RegisterSlot("DuplicateSequence", e_void_void, std::function<void()>([this] { DuplicateSequence(); }));
    RegisterSlot("SetStepOnColor", e_void_string, std::function<void(const std::string&)>([this](const std::string& t) {
                     mStepOnColour = HexColour(t);
                     repaint();
                 }));
    RegisterSlot("SetCurrentStepOnColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& t) {
                     mStepCurrentOnColour = HexColour(t);
                     repaint();
                 }));
}

TranceGateSequencerEditor::~TranceGateSequencerEditor()
{
    // The slot functions capture this, so their connections end here, while the members they use
    // still exist.
    EndSlotConnections();
}

std::unique_ptr<TranceGateSequencerEditor> TranceGateSequencerEditor::Create(rapidxml::xml_node<char>* node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<TranceGateSequencerEditor>(
        name, ParamAttributesWithExpectedNames{RoleNames(), record.paramNames, record.paramIds, shared.mGenerator});
}

void TranceGateSequencerEditor::SetWidgetAttributes(const rapidxml::xml_node<char>* node,
                                                    const rapidxml::xml_node<char>* style,
                                                    DeclarativeUI::SShared& shared)
{
    SmartComponent::SetWidgetAttributes(node, style, shared);
    const auto read = [&](const char* attribute, uint32_t& field) {
        if (const auto colour = AColour::GetOptionalColourAttribute(attribute, node, style, shared))
            field = colour->getARGB();
    };
    read("step-off-color", mStepOffColour);
    read("step-on-color", mStepOnColour);
    read("step-hover-color", mStepHoverColour);
    // The hover colour is the default for hovered steps that are on, so this copy must come after
    // step-hover-color is read and before step-hover-on-color may replace it.
    mStepHoverOnColour = mStepHoverColour;
    read("step-hover-on-color", mStepHoverOnColour);
    read("step-current-color-on", mStepCurrentOnColour);
    read("step-current-color-off", mStepCurrentOffColour);
}

void TranceGateSequencerEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Both kinds of path are stored in component pixels, so a new size makes them stale.
    RebuildSegments(false);
}

void TranceGateSequencerEditor::UpdateViewFromModel(ParamId id)
{
    // Unbound roles hold kNoParamId too; without this exit the id would match one of them in the
    // comparisons below.
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (id == IdOf(kSteps) || id == IdOf(kTies)) {
        auto& block = id == IdOf(kSteps) ? mSteps : mTies;
        const auto [data, size] = GetParameterController(id).GetData();
        // The copy is capped at the block's size; entries past the count keep their previous
        // values.
        const auto count = std::min<std::size_t>(kMaxSteps, static_cast<uint8_t>(size));
        if (data != nullptr)
            std::memcpy(block.data(), data, count);
        RebuildSegments(true);
    } else if (id == IdOf(kNbSteps)) {
        const float v = GetParameterController(id).GetValue();
        // Maps 0..1 to a length of 2..32. For example 0.5 gives 15.5, truncated to 15, so length
        // 17; 1.0 gives 31, which the clamp lowers to 30, so length 32.
        const int position = std::clamp(static_cast<int>(std::trunc(31.0f * v)), 0, 30);
        const auto length = static_cast<uint32_t>(position + 2);
        if (length != mSegmentCount) {
            mSegmentCount = mSequenceLength = length;
            RebuildSegments(false);
        }
    } else if (id == IdOf(kCurrentStep)) {
        const int index = GetParameterController(id).GetItemIndex();
        if (index >= 0 && static_cast<uint32_t>(index) != mCurrentStep) {
            mCurrentStep = static_cast<uint32_t>(index);
            repaint();
        }
    } else if (id == IdOf(kRotateLeft) || id == IdOf(kRotateRight)) {
        // The rotate roles act as triggers: item 0 does nothing, item 1 or above rotates once per
        // update received.
        if (GetParameterController(id).GetItemIndex() >= 1)
            Rotate(id == IdOf(kRotateLeft));
    }
}

// Writes the full blocks, not just the active length, so steps beyond the current end are kept in
// the parameters.
void TranceGateSequencerEditor::CommitPattern()
{
    SetParamIdData(IdOf(kSteps), mSteps.data(), static_cast<int32_t>(kMaxSteps), true);
    SetParamIdData(IdOf(kTies), mTies.data(), static_cast<int32_t>(kMaxSteps), true);
    // A discrete length takes its item (L - 2); a data length takes the 4-byte count.
    const ParamId length = IdOf(kNbSteps);
    if (GetParameterController(length).IsDataParam())
        SetParamIdData(length, &mSequenceLength, static_cast<int32_t>(sizeof(mSequenceLength)), true);
    else
        SetParamIdDiscreteIndex(length, static_cast<int>(mSequenceLength) - 2, true);
}

// Turns only the active part of both blocks, so ties travel with their steps. With length 4, steps
// 1 0 0 1 become 0 0 1 1 to the left and 1 1 0 0 to the right; entries past the length stay put.
void TranceGateSequencerEditor::Rotate(bool left)
{
    const auto length = static_cast<std::ptrdiff_t>(std::min<uint32_t>(mSequenceLength, kMaxSteps));
    if (length > 1) {
        for (auto* block : {&mSteps, &mTies}) {
            if (left)
                std::rotate(block->begin(), block->begin() + 1, block->begin() + length);
            else
                std::rotate(block->begin(), block->begin() + length - 1, block->begin() + length);
        }
    }
    CommitPattern();
    RebuildSegments(true);
}

void TranceGateSequencerEditor::DuplicateSequence()
{
    // The doubled pattern has to fit the blocks, so a ring longer than half of kMaxSteps is left
    // unchanged.
    if (mSegmentCount > kMaxSteps / 2)
        return;
    const uint32_t length = mSequenceLength;
    std::copy_n(mSteps.begin(), length, mSteps.begin() + length);
    std::copy_n(mTies.begin(), length, mTies.begin() + length);
    // The last step now has a successor, the first step of the copy; a tie left here would merge
    // the two halves at the seam.
    mTies[length - 1] = 0;
    mSequenceLength = mSegmentCount = 2 * length;
    SetParamIdDiscreteIndex(IdOf(kNbSteps), static_cast<int>(mSequenceLength) - 2, true);
    CommitPattern();
    RebuildSegments(false);
}

juce::Rectangle<float> TranceGateSequencerEditor::RingSquare() const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Leaves two scaled pixels on each side of the shorter dimension, and never goes negative in a
    // tiny component. At 200 by 120 and scale 1 the square is 116 wide, placed at x 42, y 2.
    const float d = std::max(0.0f, std::min(w, h) - 4.0f * GetScale());
    return {(w - d) / 2.0f, (h - d) / 2.0f, d, d};
}

// With arcsOnly the single-step paths and end angles are reused, which is valid only while size
// and segment count are unchanged.
void TranceGateSequencerEditor::RebuildSegments(bool arcsOnly)
{
    const juce::Rectangle<float> square = RingSquare();
    const uint32_t n = std::clamp<uint32_t>(mSegmentCount, 1, kMaxSteps);
    const float a = kTwoPi / static_cast<float>(n);
    if (!arcsOnly) {
        float start = 0.0f;
        for (uint32_t i = 0; i < n; ++i) {
            const float end = start + a;
            mSegments[i].segmentPath = PieSegment(square, start, end);
            mSegments[i].endAngle = end;
            start = end;
        }
    }
    for (auto& segment : mSegments)
        segment.arcPath.clear();
    float start = 0.0f;
    for (uint32_t pos = 0; pos < n;) {
        uint32_t j = pos;
        float end = start + a;
        // A tie joins a step to the next one, and counts only when both are on. The run's arc is
        // stored at its first step and the others stay empty: with four steps 1 1 1 0 and ties 1 0
        // 0 0, arc 0 covers steps 0 and 1, arc 1 is empty, and steps 2 and 3 have their own.
        if (mSteps[pos] != 0 && pos + 1 < mSequenceLength && mTies[pos] != 0) {
            while (j + 1 < n && mSteps[j + 1] != 0 && mTies[j] != 0) {
                end += a;
                ++j;
            }
        }
        mSegments[pos].arcPath = PieSegment(square, start, end);
        pos = j + 1;
        start = end;
    }
    repaint();
}

int TranceGateSequencerEditor::SegmentAt(juce::Point<float> p) const
{
    for (uint32_t i = 0; i < mSegmentCount && i < kMaxSteps; ++i)
        if (mSegments[i].segmentPath.contains(p, kHitTolerance))
            return static_cast<int>(i);
    return -1;
}

// Picks a step from direction alone, so a drag keeps working in the hole, in the gaps and outside
// the ring.
std::size_t TranceGateSequencerEditor::StepByAngle(juce::Point<float> p) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Swapping the usual atan2 arguments measures clockwise from the top, and the added turn makes
    // the result non-negative. With 16 steps of 22.5 degrees, a pointer at 100 degrees falls in
    // step 4, which ends at 112.5.
    const float t = std::fmod(std::atan2(p.x - w / 2.0f, h / 2.0f - p.y) + kTwoPi, kTwoPi);
    const std::size_t n = std::min<std::size_t>(mSegmentCount, kMaxSteps);
    for (std::size_t k = 0; k < n; ++k)
        if (mSegments[k].endAngle >= t)
            return k;
    // The end angles are summed in floats and may finish just short of a full turn; an angle
    // beyond the last one belongs to the last step.
    return n - 1;
}

bool TranceGateSequencerEditor::hitTest(int x, int y)
{
    // The hole, the gaps and the corners do not take the mouse.
    return SegmentAt({static_cast<float>(x), static_cast<float>(y)}) >= 0;
}

void TranceGateSequencerEditor::mouseMove(const juce::MouseEvent& e)
{
    if (mDragMode != kNoDrag)
        return;
    const int found = SegmentAt(e.position);
    if (found >= 0) {
        if (!mHovering || mHoverIndex != static_cast<std::size_t>(found)) {
            mHoverIndex = static_cast<std::size_t>(found);
            mHovering = true;
            repaint();
        }
    } else if (mHovering) {
        mHovering = false;
        mHoverIndex = 0;
        repaint();
    }
}

void TranceGateSequencerEditor::mouseExit(const juce::MouseEvent&)
{
    if (mHovering) {
        mHovering = false;
        repaint();
    }
}

// Clears the tie into the step as well as the one out of it, so no tie touches a step that is off.
void TranceGateSequencerEditor::SwitchOff(std::size_t step)
{
    mSteps[step] = 0;
    if (step > 0)
        mTies[step - 1] = 0;
    mTies[step] = 0;
}

// A right press clears a step that is on, and a left press sets one that is off. A left press on a
// step already on changes nothing yet, because it may start a tying drag; mouseUp settles it.
void TranceGateSequencerEditor::mouseDown(const juce::MouseEvent& e)
{
    const int found = SegmentAt(e.position);
    mPressFound = found >= 0;
    mPressIndex = mPressFound ? found : 0;
    const auto pressed = static_cast<std::size_t>(mPressIndex);
    mPressWasOn = mSteps[pressed] != 0;
    mPressRight = e.mods.isRightButtonDown();
    if (mPressWasOn && mPressRight) {
        SwitchOff(pressed);
        CommitPattern();
        RebuildSegments(true);
    } else if (!mPressWasOn && !mPressRight) {
        mSteps[pressed] = 1;
        CommitPattern();
        RebuildSegments(true);
    }
}

// Applies the drag mode to the step just entered. Painting from a step that was off leaves the
// ties alone; painting from one that was on also ties the new step to the one the pointer came
// from.
void TranceGateSequencerEditor::PaintStep(std::size_t k, bool backward)
{
    mSteps[k] = mDragMode == kErase ? 0 : 1;
    if (mDragMode == kErase) {
        if (k > 0)
            mTies[k - 1] = 0;
        mTies[k] = 0;
    } else if (mDragMode == kPaintOnTied) {
        // Going from step 3 to 4 sets tie 3, going from 3 to 2 sets tie 2. Wrapping past either
        // end of the ring makes no tie, since a tie cannot join the last step to the first.
        if (backward)
            mTies[k] = k + 1 < mSequenceLength ? 1 : 0;
        else if (k > 0)
            mTies[k - 1] = 1;
    }
}

// Puts back the step being left when a drag turns round, along with the tie on the side the
// pointer is moving to (p - 1 backwards) or the step's own tie (forwards).
void TranceGateSequencerEditor::RestoreStep(std::size_t p, bool backward)
{
    mSteps[p] = mSnapshot.steps[p];
    if (mSteps[p] == 0) {
        if (p > 0)
            mTies[p - 1] = 0;
        mTies[p] = 0;
    }
    if (backward) {
        if (p > 0)
            mTies[p - 1] = mSnapshot.ties[p - 1];
    } else {
        mTies[p] = p + 1 < mSnapshot.length && p + 1 < mSequenceLength ? mSnapshot.ties[p] : 0;
    }
    // mHoverIndex already holds the newly entered step. Once it is the pressed step again the undo
    // is complete, and moving on in the same direction paints on the other side.
    if (mPressFound && static_cast<std::size_t>(mPressIndex) == mHoverIndex)
        mReverting = false;
}

void TranceGateSequencerEditor::mouseDrag(const juce::MouseEvent& e)
{
    const std::size_t n = std::min<std::size_t>(mSegmentCount, kMaxSteps);
    // Until it is replaced below, the hover index is the step of the previous mouse event.
    const std::size_t p = mHoverIndex;
    const std::size_t k = StepByAngle(e.position);
    mHoverIndex = k;
    mHovering = true;
    // Neighbours wrap round the ring, and adding n first keeps the unsigned subtraction from
    // underflowing at step 0: with 16 steps, 0 goes back to 15.
    const bool backward = k == (p + n - 1) % n;
    const bool forward = k == (p + 1) % n;
    // Staying in the same step or jumping over several edits nothing, but the hover has already
    // moved, so the next event is compared with the new position.
    if (!backward && !forward)
        return;
    if (mDragMode == kNoDrag) {
        mDragMode = e.mods.isRightButtonDown() ? kErase : (mPressWasOn ? kPaintOnTied : kPaintOn);
        mReverting = false;
        mDragBackwards = backward;
        // The snapshot must precede PaintStep, so it holds the pattern after the press but before
        // the drag's first change.
        mSnapshot = {mSequenceLength, mSteps, mTies};
        PaintStep(k, backward);
    } else {
        // Each turn toggles between painting and undoing. Press 3, drag to 5, then back to 4: the
        // turn starts the undo and step 5 is restored; reaching 3 restores step 4.
        if (backward != mDragBackwards) {
            mDragBackwards = backward;
            mReverting = !mReverting;
        }
        if (mReverting)
            RestoreStep(p, backward);
        else
            PaintStep(k, backward);
    }
    CommitPattern();
    RebuildSegments(true);
}

void TranceGateSequencerEditor::mouseUp(const juce::MouseEvent& e)
{
    // A drag has already committed its edits, so its release must not also count as a click.
    if (mDragMode != kNoDrag) {
        mDragMode = kNoDrag;
        mPressFound = false;
        return;
    }
    const int found = SegmentAt(e.position);
    // The delayed half of a left click: a step that was on goes off only if the button is released
    // over the same segment.
    if (mPressWasOn && !mPressRight && mPressFound && found >= 0 && found == mPressIndex) {
        SwitchOff(static_cast<std::size_t>(found));
        CommitPattern();
        RebuildSegments(true);
    }
    mPressFound = false;
}

void TranceGateSequencerEditor::HighlightAndCut(juce::Graphics& g, std::size_t step, uint32_t onColour,
                                                uint32_t offColour) const
{
    const juce::Path& segment = mSegments[step].segmentPath;
    g.setColour(juce::Colour(mSteps[step] != 0 ? onColour : offColour));
    g.fillPath(segment);
    juce::Path outside;
    // Under the even-odd rule the segment is covered twice, by the rectangle and by itself, and so
    // becomes a hole. Later fills then cannot paint over the highlight, even when a tied arc spans
    // the step.
    outside.addRectangle(getLocalBounds().toFloat());
    outside.addPath(segment);
    outside.setUsingNonZeroWinding(false);
    g.reduceClipRegion(outside);
}

void TranceGateSequencerEditor::PaintContent(juce::Graphics& g)
{
    const std::size_t n = std::min<std::size_t>(mSegmentCount, kMaxSteps);
    // Restores the clip region that the highlights cut away.
    juce::Graphics::ScopedSaveState saved(g);
    // A playing position past the ring shows no highlight.
    if (mCurrentStep < n)
        HighlightAndCut(g, mCurrentStep, mStepCurrentOnColour, mStepCurrentOffColour);
    // The playing step is drawn first and takes precedence over the hover.
    if (mHovering && mHoverIndex < n && mHoverIndex != mCurrentStep)
        HighlightAndCut(g, mHoverIndex, mStepHoverOnColour, mStepHoverColour);
    for (std::size_t i = 0; i < n; ++i) {
        if (g.isClipEmpty())
            break;
        const juce::Path& arc = mSegments[i].arcPath;
        // An empty arc belongs to a step already covered by the tied run before it.
        if (arc.isEmpty())
            continue;
        g.setColour(juce::Colour(mSteps[i] != 0 ? mStepOnColour : mStepOffColour));
        g.fillPath(arc);
    }
}

} // namespace Ondrel::JuceOndrelLib
