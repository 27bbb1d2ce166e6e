/*
 * Draws and moves the start and end markers of a sample and its loop, held in mPositions as
 * fractions of the sample. Parameter changes reach ApplyMarkerValue through UpdateViewFromModel,
 * the MarkerChanged slot calls it directly, and the mouse picks a marker in mouseMove and moves it
 * in DragMarker. Both methods limit the new position, push loop markers that are in the way and
 * write parameters back. XOf and PositionOf convert between fractions and pixels by the zoom
 * window; mMarkerShapes holds pixels, so it must be rebuilt after a change of position, zoom or
 * size.
 */
#include "widgets/samples/SampleMarker.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

using namespace DeclarativeUI;
namespace GL = OpenGLGraphicalUtility;

namespace {

// A name's place in this table serves as its Role value and as its index in mRoles, so the order
// here and that of the roles must match.
constexpr std::array<std::string_view, SampleMarker::kRoleCount> kRoleNames{
    "Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active", "Tune Position", "Feedback"};
constexpr juce::uint32 kUnsetColour = 0x00FFFFFF;
constexpr const char* kSource = "SampleMarker";

bool InTriangle(const SampleMarker::Triangle& t, juce::Point<float> p)
{
    // Writes p as a + u * (c - a) + v * (b - a); p is inside, edges included, when u and v are not
    // negative and add up to at most 1. For a (0, 0), b (10, 0), c (0, 10) and p (2, 3), u is 0.3
    // and v 0.2. The corners may run in either direction.
    const juce::Point<float> v0 = t.c - t.a, v1 = t.b - t.a, v2 = p - t.a;
    const float d00 = v0.getDotProduct(v0), d01 = v0.getDotProduct(v1), d02 = v0.getDotProduct(v2);
    const float d11 = v1.getDotProduct(v1), d12 = v1.getDotProduct(v2);
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle without area, as with a component of height 0, contains no point and would cause
    // a division by zero.
    if (denominator == 0.0f)
        return false;
    const float u = (d11 * d02 - d01 * d12) / denominator;
    const float v = (d00 * d12 - d01 * d02) / denominator;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
}

int32_t ToFrames(double value)
{
    // The negated comparison also catches NaN, which becomes 0. Values beyond the integer's range
    // are pinned to its limits, since casting them would be undefined.
    if (!(value > static_cast<double>(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    return value >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

} // namespace

SampleMarker::SampleMarker(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<ParamId>& ids, const std::vector<std::string>& names)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    mMarkerColours.fill(juce::Colour(0xFFFFFFFF));
    mRoles.fill(-1);
    // names[i] tells the role of ids[i], and mRoles keeps that i, or -1 for a role without a
    // parameter. The names "Loop End", "Sample Start" store 0 for the loop end and 1 for the
    // sample start. Unknown names are ignored, and of two equal names the later wins.
    for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i) {
        const auto role = std::find(kRoleNames.begin(), kRoleNames.end(), names[i]);
        if (role != kRoleNames.end())
            mRoles[static_cast<std::size_t>(role - kRoleNames.begin())] = static_cast<int>(i);
    }
    MakeOwnedSignal(mOptimalZoom, *this, "OptimalZoom", e_void_double_double);
    mUsesOpenGL = true;
}

SampleMarker::~SampleMarker() = default;

std::unique_ptr<SampleMarker> SampleMarker::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   SShared& shared)
{
    const auto attributes = ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    if (attributes.paramIds.empty())
        throw CException("Missing parameters for component '" + name + "' ", kSource, __LINE__);
    auto marker = std::make_unique<SampleMarker>(name, shared.mGenerator, attributes.paramIds, attributes.paramNames);
    marker->ReadAttributes(node, shared);
    return marker;
}

void SampleMarker::ReadAttributes(rapidxml::xml_node<char>* node, SShared& shared)
{
    const auto* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    // This minimum counts frames, the next one milliseconds. The SampleLength slot uses the first
    // and SampleLengthAndSR the second to set mMinLoopFraction, so the slot called last decides.
    mMinLoopFrames = ToFrames(XMLUtils::GetDoubleAttributeWithMax("min-loop-w", node, style, constants, 0.0, DBL_MAX));
    mMinLoopMs = static_cast<float>(
        XMLUtils::GetDoubleAttributeWithMax("min-loop-w-in-ms", node, style, constants, 1.0, DBL_MAX));
    // The default of 1 ms hides whether an attribute was given, so presence is tested separately,
    // in the node and the style together.
    if (XMLUtils::GetAttribute("min-loop-w", node, style) != nullptr &&
        XMLUtils::GetAttribute("min-loop-w-in-ms", node, style) != nullptr)
        throw CException(std::string("[SampleMarker] Attributes") + " " + "min-loop-w" + " and " +
                             "min-loop-w-in-ms" + " are exclusive for component " + getName().toStdString(),
                         kSource, __LINE__);
    mMarkerHeightRatio = static_cast<float>(
        XMLUtils::GetDoubleAttributeWithMax("marker-height-ratio", node, style, constants, 0.15, DBL_MAX));
    const auto colour = [&](const char* name, juce::uint32 fallback) {
        return AColour::GetOptionalColourAttribute(name, node, style, shared).value_or(juce::Colour(fallback));
    };
    SetSampleMarkerColour(colour("sample-marker-color", 0xFFFFFFFF));
    SetLoopMarkerColour(colour("loop-marker-color", 0xFFFFFFFF));
    mFillOutsideMarkers = XMLUtils::GetBoolAttribute("fill-outside-markers", node, style, true, constants);
    mHideLoopMarkersWhenInactive =
        XMLUtils::GetBoolAttribute("hide-loop-markers-when-unactive", node, style, false, constants);
    mHoverColour = colour("marker-hover-color", kUnsetColour);
    mPreserveLoopSize = XMLUtils::GetBoolAttribute("preserve-loop-size", node, style, false, constants);
    mWithBottomLine = XMLUtils::GetBoolAttribute("with-bottom-line", node, style, false, constants);
    mLoopFillColour = colour("loop-fill-color", kUnsetColour);
    // Any text other than "full" gives the half shape.
    mLoopMarkersShape = XMLUtils::GetAttributeString(shared, "loop-markers-shape", node, style, "half") == "full"
                            ? LoopShape::kFull
                            : LoopShape::kHalf;
}

// --- attributes ----------------------------------------------------------------------------------

AttributesMap SampleMarker::BuildAttributesMap(const AttributesMap& base)
{
    using M = SampleMarker;
    using Colour = juce::Colour;
    AttributesMap m("samplemarker", base);
    m.DefAccessors(
        "sample-marker-color", [](const M& s) { return s.mSampleMarkerColour; },
        [](M& s, Colour c) { s.SetSampleMarkerColour(c); }, Colour(0xFFFFFFFF));
    m.DefAccessors(
        "loop-marker-color", [](const M& s) { return s.mLoopMarkerColour; },
        [](M& s, Colour c) { s.SetLoopMarkerColour(c); }, Colour(0xFFFFFFFF));
    m.DefAccessors(
        "marker-hover-color", [](const M& s) { return s.mHoverColour; }, [](M& s, Colour c) { s.SetHoverColour(c); },
        Colour(kUnsetColour));
    m.DefAccessors(
        "loop-fill-color", [](const M& s) { return s.mLoopFillColour; },
        [](M& s, Colour c) { s.SetLoopFillColour(c); }, Colour(kUnsetColour));
    return m;
}

const AttributesMap& SampleMarker::GetAttributesMap() const
{
    // Built on the first call and shared by all markers, which works because the accessors take
    // the marker as an argument instead of capturing one.
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap());
    return map;
}

void SampleMarker::SetSampleMarkerColour(juce::Colour colour)
{
    mSampleMarkerColour = colour;
    // Drawing reads mMarkerColours, so both entries must follow the named colour. The start entry
    // also colours the bottom line and the feedback line.
    mMarkerColours[kSampleStart] = colour;
    mMarkerColours[kSampleEnd] = colour;
}

void SampleMarker::SetLoopMarkerColour(juce::Colour colour)
{
    mLoopMarkerColour = colour;
    mMarkerColours[kLoopStart] = colour;
    mMarkerColours[kLoopEnd] = colour;
}

void SampleMarker::SetHoverColour(juce::Colour colour)
{
    if (colour == mHoverColour)
        return;
    mHoverColour = colour;
    TriggerOpenGLRepaint();
}

void SampleMarker::SetLoopFillColour(juce::Colour colour)
{
    if (colour == mLoopFillColour)
        return;
    mLoopFillColour = colour;
    TriggerOpenGLRepaint();
}

// --- slots ---------------------------------------------------------------------------------------

bool SampleMarker::RegisterSlotImpl(const std::string& name)
{
    // name can be captured by reference because hover runs within this call; the registered
    // function lives on and therefore copies marker.
    const auto hover = [this, &name](int marker) {
        RegisterSlot(name, e_void_void, std::function<void()>([this, marker] { SetHovered(marker); }));
        return true;
    };
    if (name == "DeactivateConstraints" || name == "ActivateConstraints") {
        // While constraints are off, ApplyMarkerValue returns at once, so MarkerChanged moves
        // nothing. Dragging does not look at this flag.
        const bool off = name == "DeactivateConstraints";
        RegisterSlot(name, e_void_void, std::function<void()>([this, off] { mConstraintsOff = off; }));
        return true;
    }
    if (name == "MarkerChanged") {
        RegisterSlot(name, e_void_int_float, std::function<void(int, float)>([this](int id, float value) {
                         ApplyMarkerValue(static_cast<ParamId>(id), false, value);
                         TriggerOpenGLRepaint();
                     }));
        return true;
    }
    if (name == "TrimStartHover")
        return hover(kSampleStart);
    if (name == "TrimEndHover")
        return hover(kSampleEnd);
    if (name == "LoopStartHover")
        return hover(kLoopStart);
    if (name == "LoopEndHover")
        return hover(kLoopEnd);
    if (name == "NoHover")
        return hover(kNoMarker);
    if (name == "LockUpdate") {
        // While locked, UpdateViewFromModel still takes over the parameters' positions but neither
        // constrains them nor updates the preserved loop size.
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int value) { mUpdateLocked = value != 0; }));
        return true;
    }
    if (name == "SampleLength") {
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int frames) {
                         // A minimum of 480 frames in a sample of 48000 gives 0.01. An empty
                         // sample gives 0 without dividing, and the cap at 1 covers a sample
                         // shorter than the minimum.
                         mMinLoopFraction = frames < 1 ? 0.0f
                                                       : std::min(static_cast<float>(mMinLoopFrames) /
                                                                      static_cast<float>(frames),
                                                                  1.0f);
                     }));
        return true;
    }
    if (name == "SampleLengthAndSR") {
        RegisterSlot(name, e_void_double_double, std::function<void(double, double)>([this](double frames, double rate) {
                         // The factor 0.001 turns milliseconds into frames: 1 ms at a rate of
                         // 48000 is 48 frames, or 0.01 of a 4800-frame sample.
                         mMinLoopFraction =
                             frames < 1.0 ? 0.0f
                                          : std::min(static_cast<float>(rate) * 0.001f * mMinLoopMs /
                                                         static_cast<float>(frames),
                                                     1.0f);
                     }));
        return true;
    }
    if (name == "SendOptimalZoom") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] {
                         // Length, then start, the order NewZoom expects: markers at 0.25 and 0.75
                         // send 0.5 and 0.25.
                         EmitOwnedSignal(mOptimalZoom, static_cast<double>(mPositions[kSampleEnd] - mPositions[kSampleStart]),
                                         static_cast<double>(mPositions[kSampleStart]));
                     }));
        return true;
    }
    if (name == "NewZoom") {
        RegisterSlot(name, e_void_double_double, std::function<void(double, double)>([this](double length, double start) {
                         mZoomRange = static_cast<float>(length);
                         mZoomStart = static_cast<float>(start);
                         OnZoomChanged();
                         RebuildMarkerShapes();
                         TriggerOpenGLRepaint();
                     }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void SampleMarker::SetHovered(int marker)
{
    // mouseMove sets the same field, so whichever came last decides what is highlighted and what
    // mouseDrag moves.
    mHoveredMarker = marker;
    TriggerOpenGLRepaint();
}

// --- geometry ------------------------------------------------------------------------------------

float SampleMarker::XOf(float position) const
{
    // With mDrawX 10, mDrawWidth 400 and a zoom from 0.5 over a range of 0.25, position 0.6 lands
    // at 10 + 0.1 * 400 / 0.25 = 170. Positions outside the window fall outside the drawing area.
    // The range must not be 0.
    return mDrawX + (position - mZoomStart) * mDrawWidth / mZoomRange;
}

float SampleMarker::PositionOf(float x) const
{
    return (x - mDrawX) * mZoomRange / mDrawWidth + mZoomStart;
}

float SampleMarker::ClampPosition(float position) const
{
    return std::clamp(position, 0.0f, 1.0f);
}

void SampleMarker::LayoutChildren()
{
    mDrawX = GetDrawMargin();
    mDrawWidth = static_cast<float>(getWidth()) - 2.0f * mDrawX;
    RebuildMarkerShapes();
}

void SampleMarker::BuildMarkerShape(int marker)
{
    const float x = XOf(mPositions[static_cast<std::size_t>(marker)]);
    const auto height = static_cast<float>(getHeight());
    // The component's height sets both the height and the width of a flag: 200 pixels and a ratio
    // of 0.15 give 30. The sample flags hang from the top edge, the loop flags stand on the bottom
    // edge, and a start flag points right, an end flag left.
    const float flag = height * mMarkerHeightRatio;
    const float ratio = mMarkerHeightRatio;
    // For a height of 200 and a ratio of 0.15 the half shape has its tip on the bottom edge at
    // 200, the full shape at 185, midway up the flag.
    const float tip = mLoopMarkersShape == LoopShape::kHalf ? height : (1.0f - ratio / 2.0f) * height;
    auto& shape = mMarkerShapes[static_cast<std::size_t>(marker)];
    shape.clear();
    switch (marker) {
    case kSampleStart:
        shape.push_back({{x, flag}, {x + flag, flag / 2.0f}, {x, 0.0f}});
        break;
    case kSampleEnd:
        shape.push_back({{x, flag}, {x - flag, flag / 2.0f}, {x, 0.0f}});
        break;
    case kLoopStart:
        shape.push_back({{x, (1.0f - ratio) * height}, {x, height}, {x + flag, tip}});
        break;
    default:
        shape.push_back({{x, (1.0f - ratio) * height}, {x, height}, {x - flag, tip}});
        break;
    }
}

void SampleMarker::RebuildMarkerShapes()
{
    for (int marker = 0; marker < kMarkerCount; ++marker)
        BuildMarkerShape(marker);
    TriggerOpenGLRepaint();
}

int SampleMarker::FindMarkerAt(float x, float y) const
{
    const bool loopShown = AreLoopMarkersShown();
    // Sample markers are numbered before loop markers, so testing two leaves the loop out.
    const int tested = loopShown ? 4 : 2;
    int candidate = kNoMarker;
    for (int marker = 0; marker < tested && candidate == kNoMarker; ++marker)
        for (const Triangle& triangle : mMarkerShapes[static_cast<std::size_t>(marker)])
            if (InTriangle(triangle, {x, y})) {
                candidate = marker;
                break;
            }
    const auto height = static_cast<float>(getHeight());
    if (candidate == kNoMarker) {
        // Without a flag under the pointer, a marker's line counts when it is nearer than a flag's
        // width, such as 30 pixels. The lower half of the component goes to the loop markers if
        // they are shown, the rest to the sample markers. The first match wins, not the nearest.
        const int first = loopShown && y > height / 2.0f ? kLoopStart : kSampleStart;
        for (int marker = first; marker < first + 2; ++marker)
            if (std::abs(XOf(mPositions[static_cast<std::size_t>(marker)]) - x) < height * mMarkerHeightRatio) {
                candidate = marker;
                break;
            }
    }
    const float s = XOf(mPositions[kSampleStart]), e = XOf(mPositions[kSampleEnd]);
    const float ls = XOf(mPositions[kLoopStart]), le = XOf(mPositions[kLoopEnd]);
    // When both sample markers sit at pixel 0, the start covers the end and cannot move left.
    // Handing over the end keeps the pair from getting stuck.
    if (candidate == kSampleStart)
        return e <= s + 1.5f && s == 0.0f ? kSampleEnd : kSampleStart;
    // The same for the loop: with the sample start at 0, the loop start at 0 and the loop end at
    // 1, the end is taken, as the start has no room. With the loop at 50 and 51 the start is
    // taken, since it can still move left.
    if (candidate == kLoopStart)
        return ls + 1.5f < le || s + 1.5f < ls ? kLoopStart : kLoopEnd;
    return candidate;
}

// --- parameters ----------------------------------------------------------------------------------

ParamId SampleMarker::RoleParamId(Role role) const
{
    return IsBound(role) ? GetParamIdFromIdx(mRoles[static_cast<std::size_t>(role)]) : kNoParamId;
}

void SampleMarker::Push(Role role, float position)
{
    // Position and shape are set before the parameter is written, so code called back by that
    // write finds them up to date. No limit is applied here; callers pass a position that already
    // fits.
    mPositions[static_cast<std::size_t>(role)] = position;
    BuildMarkerShape(role);
    SetParamIdValue(RoleParamId(role), false, position);
}

void SampleMarker::ApplyMarkerValue(ParamId id, bool force, float value)
{
    if (mConstraintsOff)
        return;
    const int index = GetParamIdxFromId(id);
    if (index < 0)
        return;
    // The search stops after the marker roles, so the loop switch, tune and feedback parameters
    // are not treated as markers.
    const auto found = std::find(mRoles.begin(), mRoles.begin() + kMarkerCount, index);
    if (found == mRoles.begin() + kMarkerCount)
        return;
    const auto role = static_cast<Role>(found - mRoles.begin());
    const float m = mMinLoopFraction;
    float& start = mPositions[kSampleStart];
    float& end = mPositions[kSampleEnd];
    float& loopStart = mPositions[kLoopStart];
    float& loopEnd = mPositions[kLoopEnd];
    float r = value;
    switch (role) {
    case kSampleStart:
        // With the end at 0.8 and a minimum of 0.1, a start of 0.75 is held at 0.7. Bound loop
        // markers to the left of it are pushed along: a loop from 0.3 to 0.5 ends up with both
        // markers at 0.7.
        r = value < 0.0f ? 0.0f : std::min(value, std::max(end - m, 0.0f));
        if (IsBound(kLoopStart) && r > loopStart)
            Push(kLoopStart, r);
        if (IsBound(kLoopEnd) && r > loopEnd)
            Push(kLoopEnd, r);
        start = r;
        break;
    case kSampleEnd: {
        // Mirrors the start: with the start at 0.2 and a minimum of 0.1, an end of 0.25 becomes
        // 0.3, and loop markers beyond it are pulled back.
        const float lowest = std::min(start + m, 1.0f);
        r = value < lowest ? lowest : std::min(value, 1.0f);
        if (IsBound(kLoopEnd) && r < loopEnd)
            Push(kLoopEnd, r);
        if (IsBound(kLoopStart) && r < loopStart)
            Push(kLoopStart, r);
        end = r;
        break;
    }
    case kLoopStart:
        // The minimum loop length is applied first and the sample start last, so the sample start
        // wins if both cannot hold. The loop end likewise yields to the sample end.
        r = std::max(std::min(loopEnd - m, value), start);
        loopStart = r;
        break;
    default:
        r = std::min(std::max(loopStart + m, value), end);
        loopEnd = r;
        break;
    }
    BuildMarkerShape(role);
    // An unchanged value came from outside and is not written back. A caller whose value is not
    // yet in the parameter passes force, as the double click does with the default.
    if (force || r != value)
        SetParamIdValue(id, false, r);
    TriggerOpenGLRepaint();
}

void SampleMarker::UpdateViewFromModel(ParamId id)
{
    const int index = GetParamIdxFromId(id);
    if (index < 0)
        return;
    const IParameterController* controller = FindParameterController(id);
    const float value = controller != nullptr ? controller->GetValue() : 0.0f;
    if (index == mRoles[kLoopActive]) {
        const bool wasActive = mLoopActive;
        mLoopActive = value > 0.0f;
        // A trim drag that pushed loop markers while the loop was off leaves mLoopResetPending
        // set. Switching the loop on then spreads it over the trimmed sample: with sample markers
        // at 0.2 and 0.8 the loop runs from 0.2 to 0.8. The flag is cleared so that later
        // switching leaves the loop alone.
        if (mHideLoopMarkersWhenInactive && !wasActive && mLoopResetPending && value > 0.0f) {
            // Only the bound loop roles are written.
            if (IsBound(kLoopStart))
                SetParamIdValue(RoleParamId(kLoopStart), true, mPositions[kSampleStart]);
            if (IsBound(kLoopEnd))
                SetParamIdValue(RoleParamId(kLoopEnd), true, mPositions[kSampleEnd]);
            mLoopResetPending = false;
        }
        TriggerOpenGLRepaint();
        return;
    }
    if (index == mRoles[kFeedback]) {
        mFeedbackPosition = value;
        TriggerOpenGLRepaint();
        return;
    }
    if (index == mRoles[kTunePosition]) {
        mTunePosition = value;
        TriggerOpenGLRepaint();
        return;
    }
    // All bound markers are read again, not just the changed one, because the constraints below
    // compare against the neighbours' positions.
    for (int marker = 0; marker < kMarkerCount; ++marker) {
        const auto role = static_cast<Role>(marker);
        if (!IsBound(role))
            continue;
        if (const IParameterController* bound = FindParameterController(RoleParamId(role)))
            mPositions[static_cast<std::size_t>(marker)] = bound->GetValue();
        BuildMarkerShape(marker);
    }
    if (mUpdateLocked)
        return;
    // ApplyMarkerValue may write parameters, and such a write can lead back into this method. The
    // lock makes a nested call stop after reading the positions, so corrections do not trigger
    // further corrections.
    mUpdateLocked = true;
    ApplyMarkerValue(id, false, value);
    mUpdateLocked = false;
    mPreservedLoopSize = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], mMinLoopFraction);
    TriggerOpenGLRepaint();
}

// --- mouse ---------------------------------------------------------------------------------------

bool SampleMarker::hitTest(int x, int y)
{
    // Points away from the markers are no hit, so the mouse reaches what lies beneath.
    if (FindMarkerAt(static_cast<float>(x), static_cast<float>(y)) == kNoMarker)
        return false;
    bool self = true, children = true;
    getInterceptsMouseClicks(self, children);
    // A component that ignores clicks itself takes them only over a child, as JUCE has it.
    return self || juce::Component::hitTest(x, y);
}

void SampleMarker::mouseMove(const juce::MouseEvent& e)
{
    mHoveredMarker = FindMarkerAt(e.position.x, e.position.y);
    setMouseCursor(mHoveredMarker == kNoMarker ? juce::MouseCursor::NormalCursor
                                               : juce::MouseCursor::LeftRightResizeCursor);
    TriggerOpenGLRepaint();
}

void SampleMarker::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mHoveredMarker = kNoMarker;
    TriggerOpenGLRepaint();
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    const int marker = FindMarkerAt(e.position.x, e.position.y);
    if (marker == kNoMarker)
        return;
    const ParamId id = RoleParamId(static_cast<Role>(marker));
    // The default passes through the same limits as other values and may push loop markers. It is
    // forced because the parameter still holds the old value.
    if (const IParameterController* controller = FindParameterController(id))
        ApplyMarkerValue(id, true, controller->GetDefaultValue());
}

void SampleMarker::mouseDrag(const juce::MouseEvent& e)
{
    // Narrower than a pixel the pointer names no position (the division would give no number).
    if (mHoveredMarker > kLoopEnd || !(mDrawWidth >= 1.0f))
        return;
    DragMarker(mHoveredMarker, ClampPosition(PositionOf(static_cast<float>(e.getPosition().x))));
}

void SampleMarker::DragMarker(int marker, float w)
{
    const float m = mMinLoopFraction;
    const float start = mPositions[kSampleStart];
    const float end = mPositions[kSampleEnd];
    // Remembers that a trim moved the loop markers while the loop was off; UpdateViewFromModel
    // acts on it when the loop is switched on.
    const auto pushByTrim = [this](Role role, float position) {
        Push(role, position);
        mLoopResetPending = !mLoopActive;
    };
    switch (marker) {
    case kSampleStart:
        w = w < 0.0f ? 0.0f : std::min(w, std::min(end - m, 1.0f));
        if (IsBound(kLoopStart) && w > mPositions[kLoopStart])
            pushByTrim(kLoopStart, w);
        // Unlike ApplyMarkerValue, a drag keeps the minimum loop length while pushing: with a
        // minimum of 0.1, a start dragged to 0.5 turns a loop of 0.3 to 0.55 into 0.5 to 0.6.
        if (IsBound(kLoopEnd) && w + m > mPositions[kLoopEnd])
            pushByTrim(kLoopEnd, w + m);
        // Runs after the pushes, so the preserved size is measured from the loop start's final
        // position, up to the sample end.
        if (mPreserveLoopSize && IsBound(kLoopEnd))
            Push(kLoopEnd, std::min(mPositions[kLoopStart] + mPreservedLoopSize, end));
        break;
    case kSampleEnd:
        w = std::min(std::max(w, std::max(0.0f, start + m)), 1.0f);
        // With a minimum of 0.1, an end dragged to 0.5 turns a loop of 0.45 to 0.8 into 0.4 to
        // 0.5.
        if (IsBound(kLoopStart) && w - m < mPositions[kLoopStart])
            pushByTrim(kLoopStart, w - m);
        if (IsBound(kLoopEnd) && w < mPositions[kLoopEnd])
            pushByTrim(kLoopEnd, w);
        break;
    case kLoopStart: {
        const float lowest = std::max(start, w);
        // The loop end moves first because the limit below depends on it. With a size of 0.2, a
        // sample end of 0.9 and a loop start dragged to 0.5, the end goes to 0.7; measured against
        // the old end, the start could be held back.
        if (mPreserveLoopSize && IsBound(kLoopEnd))
            Push(kLoopEnd, std::min(lowest + mPreservedLoopSize, end));
        w = std::min(std::max(0.0f, mPositions[kLoopEnd] - m), lowest);
        break;
    }
    default:
        // The minimum length beats the sample end here: with the loop start at 0.5 and a minimum
        // of 0.1, a drag to 0.55 gives 0.6.
        w = std::max(std::min(mPositions[kLoopStart] + m, 1.0f), std::min(end, w));
        break;
    }
    mPositions[static_cast<std::size_t>(marker)] = w;
    BuildMarkerShape(marker);
    SetParamIdValue(RoleParamId(static_cast<Role>(marker)), false, w);
    // Taken after the move, so dragging the loop end sets the size that later drags preserve, and
    // a loop squeezed against the sample end keeps its smaller size.
    mPreservedLoopSize = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], m);
    TriggerOpenGLRepaint();
}

// --- drawing -------------------------------------------------------------------------------------

juce::Colour SampleMarker::GetDrawnMarkerColour(int marker) const
{
    juce::Colour colour = mMarkerColours[static_cast<std::size_t>(marker)];
    if (marker == mHoveredMarker)
        colour = mHoverColour != juce::Colour(kUnsetColour) ? mHoverColour
                                                            : colour.interpolatedWith(juce::Colours::white, 0.5f);
    // Applied after the hover colour, so a hovered loop marker stays translucent while the loop is
    // off.
    if (marker >= kLoopStart && !mLoopActive)
        colour = colour.withAlpha(static_cast<juce::uint8>(66));
    return colour;
}

void SampleMarker::RenderOpenGLWithinParentContext()
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    juce::gl::glPushMatrix();
    // y grows downwards, as in JUCE's mouse events, so drawing and hit testing share the same
    // shapes.
    juce::gl::glOrtho(0.0, width, height, 0.0, -width, 0.0);
    BeforeDraw();
    const float xs = XOf(mPositions[kSampleStart]), xe = XOf(mPositions[kSampleEnd]);
    if (mFillOutsideMarkers) {
        juce::Colour fill = Background().GetColour();
        if (fill == juce::Colour(kUnsetColour))
            fill = juce::Colour(0xFFD3D3D3).withAlpha(static_cast<juce::uint8>(33));
        GL::FillRect({0.0f, 0.0f, xs, height}, fill);
        GL::FillRect({xe, 0.0f, width - xe, height}, fill);
    }
    const OndrelContext* context = GetContext();
    const float contextScale = context != nullptr ? context->GetScale() : 1.0f;
    // At least one physical pixel: with a context scale of 1 and a component scale of 0.25 the
    // line is 1 wide, not 0.5. At a component scale of 1 it is 2.
    const float thickness = std::max(1.0f / contextScale, 2.0f * GetScale());
    const float half = thickness / 2.0f;
    const bool loopShown = AreLoopMarkersShown();
    const float xls = XOf(mPositions[kLoopStart]), xle = XOf(mPositions[kLoopEnd]);
    if (loopShown && mLoopFillColour != juce::Colour(kUnsetColour) && !(xle < 0.0f) && !(xls > width))
        GL::FillRect({xls, 0.0f, xle - xls, height}, mLoopFillColour);
    for (int marker = 0; marker < kMarkerCount; ++marker) {
        // The loop markers come last in the numbering, so the loop can end here.
        if (marker >= kLoopStart && !loopShown)
            break;
        const juce::Colour colour = GetDrawnMarkerColour(marker);
        const float x = XOf(mPositions[static_cast<std::size_t>(marker)]);
        GL::FillRect({x - half, 0.0f, thickness, height}, colour);
        for (const Triangle& triangle : mMarkerShapes[static_cast<std::size_t>(marker)])
            GL::DrawVertices({triangle.a.x, triangle.a.y, triangle.b.x, triangle.b.y, triangle.c.x, triangle.c.y},
                             colour, juce::gl::GL_TRIANGLES);
    }
    if (mWithBottomLine && !(xe < 0.0f) && !(xs > width))
        GL::FillRect({xs, height - thickness, xe - xs, thickness}, mMarkerColours[kSampleStart]);
    if (IsBound(kTunePosition))
        GL::FillRect({XOf(mTunePosition) - half, 0.0f, thickness, height}, juce::Colours::white.withAlpha(0.4f));
    // A feedback position of exactly 0 or 1 draws no line.
    if (mFeedbackPosition != 0.0f && mFeedbackPosition != 1.0f)
        GL::FillRect({XOf(mFeedbackPosition) - half, 0.0f, thickness, height},
                     mMarkerColours[kSampleStart].withAlpha(0.8f));
    AfterDraw();
    juce::gl::glPopMatrix();
}

} // namespace Ondrel::JuceOndrelLib
