/*
 * Draws out a piano strip in one of two modes: a real keyboard whose mouse presses write 1 and 0
 * to per-key parameters, or a selector for a note zone, its fades and a root note. Mouse handlers
 * turn x into a note with NoteAt and write parameters. UpdateViewFromModel carries parameter
 * values back into the members and keeps edges and fades from crossing. The key rectangles are the
 * shared geometry for hit testing and the root marker, so LayoutKeys has to run before either is
 * used.
 */
#include "widgets/keyboards/KeyboardSelector.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSource = "juceondrellib/src/widgets/KeyboardSelector";
constexpr float kNoteStep = 0.007874016f; // single-precision 1/127

// Left edges round down and right edges round up, so a key covers each pixel it touches. The
// limits are tested first because converting a double outside the int range is undefined.
int FloorEdge(double v)
{
    const double f = std::floor(v);
    return f >= 2147483647.0 ? INT_MAX : (f <= -2147483648.0 ? INT_MIN : static_cast<int>(f));
}

int CeilEdge(double v)
{
    const double c = std::ceil(v);
    return c >= 2147483647.0 ? INT_MAX : (c <= -2147483648.0 ? INT_MIN : static_cast<int>(c));
}

[[noreturn]] void Fail(const std::string& name, const char* reason, int line)
{
    throw Ondrel::CException(name + reason, kSource, line);
}

// GetKeyRect returns a reference, so its out-of-range answer needs an object that outlives the
// call.
const juce::Rectangle<int> kNoRect;

} // namespace

const std::vector<std::string>& KeyboardSelector::ExpectedNames()
{
    // The order matters: the ids are copied in sequence into mRoleIds, which is then indexed by
    // Role. Moving a name without its Role would bind parameters to the wrong job.
    static const std::vector<std::string> names{"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading",
                                                "NotePressed"};
    return names;
}

uint8_t KeyboardSelector::NoteOfValue(float value)
{
    // Scaling by 128 and truncating undoes note / 127 without rounding down to the note below: 60
    // / 127 gives 60.47 and so 60. The value 1.0 gives 128, which the limit brings back to 127.
    return static_cast<uint8_t>(juce::jlimit(0, 127, static_cast<int>(value * 128.0f)));
}

float KeyboardSelector::ValueOfNote(int note)
{
    return static_cast<float>(note) * kNoteStep;
}

bool KeyboardSelector::IsWhite(int note)
{
    // Bit n of 0xAB5 is set when semitone n above C is a white key: bits 0, 2, 4, 5, 7, 9 and 11.
    // Note 61 has remainder 1, a clear bit, so it is black.
    return ((0xAB5 >> (note % 12)) & 1) != 0;
}

int KeyboardSelector::CountWhiteKeys(int start, int count)
{
    // Any 12 consecutive notes hold 7 white keys, so just the remainder is tested, from start,
    // because the pattern repeats every 12 notes. For 61 keys from note 36 this is 5 * 7 plus one
    // for note 36, or 36.
    int whites = (count / 12) * 7;
    for (int i = 0; i < count % 12; ++i)
        whites += IsWhite(start + i) ? 1 : 0;
    return whites;
}

KeyboardSelector::KeyboardSelector(const std::string& name,
                                   const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                   const KeyboardSelectorAttributes& attributes)
    : SmartComponent(name),
      IViewControlledWithParamList(parameters, this),
      KeyboardSelectorAttributes(attributes)
{
    // An unbound role is stored as -1, so the comparisons in UpdateViewFromModel cannot match it
    // to a real parameter.
    for (const DeclarativeUI::ParamId id : mParamIds)
        mRoleIds.push_back(id == DeclarativeUI::kNoParamId ? -1 : static_cast<int>(id));
    RegisterSignalsAndSlots();
    mWhiteKeyCount = static_cast<uint8_t>(CountWhiteKeys(mFirstKey, mNbKeys));

    // The binding checks need the role ids filled above. A real keyboard writes to NotePressed on
    // each press, so it cannot work without it.
    if (mRealKeyboard && !IsBound(NotePressed))
        Fail(name, ": Can't be real kbd if no note linked", __LINE__);
    if (IsBound(LowFading) != IsBound(HighFading))
        Fail(name, ": You need to provide both 2 fading parameters or none", __LINE__);
    // Fades reserve the top fifth of the height as their own mouse area; KeyAreaHeight leaves the
    // other 80 percent to the keys.
    if (IsBound(LowFading))
        mFadingBarFraction = 0.2f;
    if (IsBound(NotePressed)) {
        // NotePressed is the first id of a run of consecutive ids, one per key, so it has to close
        // the declared list before the rest of the run is added.
        if (parameters.paramIds.empty() || parameters.paramIds.back() != RoleId(NotePressed))
            Fail(name, ": NotePressed must be the last parameter.", __LINE__);
        std::vector<DeclarativeUI::ParamId> keys;
        // Starts at 1 because the first key's id is NotePressed itself, already in the list. With
        // 61 keys, 60 ids are added.
        for (int k = 1; k < mNbKeys; ++k)
            keys.push_back(RoleId(NotePressed) + static_cast<DeclarativeUI::ParamId>(k));
        Init(keys);
    }
    if (IsBound(FirstNote) != IsBound(LastNote))
        Fail(name, ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.", __LINE__);
}

KeyboardSelector::~KeyboardSelector() = default;

std::unique_ptr<KeyboardSelector> KeyboardSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    KeyboardSelectorAttributes a;
    a.mNbKeys = static_cast<uint8_t>(XMLUtils::GetRequiredAttribute<int>("nb-keys", node, style, constants, 128, name));
    a.mFirstKey = static_cast<uint8_t>(XMLUtils::GetAttribute<int>("first-key", node, style, constants, 0, 127));
    a.mBlackInset = XMLUtils::GetAttribute<int>("black-h-reduc", node, style, constants, 1, 255);
    // LayoutKeys starts its white walk at the first key and reads its first black key from tables
    // that hold zeros for black starting notes.
    if (!IsWhite(a.mFirstKey))
        Fail(name, ": first key must be white", __LINE__);
    if (!IsWhite(static_cast<uint8_t>(a.mFirstKey + a.mNbKeys - 1)))
        Fail(name, ": last key must be white", __LINE__);
    // Keeps each note of the keyboard a valid index into the key rectangles. First key 36 with 92
    // keys ends at note 127 and passes; 93 keys would throw.
    if (a.mFirstKey + a.mNbKeys > 128)
        Fail(name, ": keys must be in [0,127]", __LINE__);

    const auto required = [&](const char* colour) {
        return AColour::GetRequiredColourAttribute(colour, node, style, shared, name);
    };
    const auto optional = [&](const char* colour, juce::Colour fallback) {
        return AColour::GetOptionalColourAttribute(colour, node, style, shared).value_or(fallback);
    };
    a.mWhiteInactive = required("white-inactive");
    a.mWhiteActive = required("white-active");
    a.mBlackInactive = required("black-inactive");
    a.mBlackActive = required("black-active");
    a.mCBorder = optional("c-border-color", juce::Colour(0x00000000u));
    // Missing pressed colours are mixed from the colours read above, 70 percent towards active
    // inside the zone and 30 percent outside, so the required colours must be read first.
    a.mWhitePressedActive = optional("white-pressed-active", a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.7f));
    a.mWhitePressedInactive =
        optional("white-pressed-inactive", a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.3f));
    a.mBlackPressedActive = optional("black-pressed-active", a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.7f));
    a.mBlackPressedInactive =
        optional("black-pressed-inactive", a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.3f));
    a.mFading = optional("fading-color", juce::Colour(0x00FFFFFFu));
    // Falls back to the fading colour, which therefore has to be resolved on the line before.
    a.mFadingBar = optional("fading-bar-color", a.mFading);
    // The root defaults swap the two white colours, so the marker differs from a white key in the
    // same state.
    a.mRootInactive = optional("root-inactive", a.mWhiteActive);
    a.mRootActive = optional("root-active", a.mWhiteInactive);
    a.mBlackHeight = XMLUtils::GetAttribute<float>("black-height", node, style, constants, 0.5f, 1.0f);
    a.mBlackWidth = XMLUtils::GetAttribute<float>("black-width", node, style, constants, 0.7f, 1.0f);
    const auto flag = [&](const char* attributeName, bool fallback) {
        const auto* found = XMLUtils::GetAttribute(attributeName, node, style);
        return found == nullptr ? fallback
                                : XMLUtils::ResolveConstantReference(found->value(), attributeName, name, constants);
    };
    a.mFillBlackNotes = flag("fill-black-notes", true);
    a.mBlackActiveContour = flag("black-active-contour", true);
    a.mRealKeyboard = flag("is-real-kbd", false);
    // Defaults to the real-keyboard flag, so that flag must be read first.
    a.mHideWhenAllRange = flag("dontDisplayIfAllRangeAvailable", a.mRealKeyboard);
    a.mMouseInteraction = flag("selector-mouse-interaction", true);
    a.mConstantSpacing = flag("constant-spaced-notes", false);
    return std::make_unique<KeyboardSelector>(
        name,
        DeclarativeUI::ParamAttributesWithExpectedNames{ExpectedNames(), attribute.paramNames, attribute.paramIds,
                                                        shared.mGenerator},
        a);
}

void KeyboardSelector::RegisterSignalsAndSlots()
{
    using namespace DeclarativeUI;
    // The signals are registered by address and the slot handlers capture this, so both depend on
    // the selector staying at the same place in memory.
    RegisterSignal("ActiveZoneDragged", e_void_int_int, &mActiveZoneDragged);
    RegisterSignal("RootNoteDragged", e_void_int, &mRootNoteDragged);
    RegisterSlot("SetActiveZone", e_void_int_int,
                 std::function<void(int, int)>([this](int low, int high) { SetActiveZone(low, high); }));
    RegisterSlot("SetActiveNote", e_void_int, std::function<void(int)>([this](int note) { SetActiveNote(note); }));
    RegisterSlot("SetBlackActiveColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& t) { SetBlackActiveColor(t); }));
    RegisterSlot("SetWhiteActiveColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& t) { SetWhiteActiveColor(t); }));
    RegisterSlot("SetAllPressedColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& t) { SetAllPressedColor(t); }));
}

const juce::Rectangle<int>& KeyboardSelector::GetKeyRect(int note) const
{
    return note >= 0 && note < 128 ? mKeyRects[static_cast<std::size_t>(note)] : kNoRect;
}

uint8_t KeyboardSelector::RoleNote(Role role)
{
    // Needs a bound role; callers test IsBound first.
    return NoteOfValue(GetParameterController(RoleId(role)).GetValue());
}

// --- model to view -----------------------------------------------------------

void KeyboardSelector::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // Stops the recursion when a correction written below reports the same parameter again.
    if (id == mUpdatingParameter || id == DeclarativeUI::kNoParamId)
        return;
    const DeclarativeUI::ParamId previous = mUpdatingParameter;
    mUpdatingParameter = id;
    const float v = GetParameterController(id).GetValue();
    // Both edges come from the parameters rather than from mZoneLow and mZoneHigh, which may not
    // have caught up yet. Unbound edges stand for the full range.
    const int low = IsBound(FirstNote) ? RoleNote(FirstNote) : 0;
    const int high = IsBound(LastNote) ? RoleNote(LastNote) : 128;
    // Fade parameters are distances from their own zone edge, not notes: low edge 40 with a low
    // fade of 10 gives the target note 50.
    const int fadeLowTarget = IsBound(LowFading) ? low + RoleNote(LowFading) : 0;
    const int fadeHighTarget = IsBound(HighFading) ? high - RoleNote(HighFading) : 128;
    const int changed = static_cast<int>(id);
    if (changed == mRoleIds[FirstNote]) {
        mZoneLow = static_cast<uint8_t>(low);
        // The edge that moved wins and pushes the other along: a first note of 80 with a last note
        // of 60 sets the last note to 80 too.
        if (low > high)
            SetParamIdValue(RoleId(LastNote), true, v);
        // The fade notes are relative to the edges, so a moved edge needs both recomputed even
        // though the fade parameters themselves did not change.
        if (IsBound(LowFading))
            UpdateViewFromModel(RoleId(LowFading));
        if (IsBound(HighFading))
            UpdateViewFromModel(RoleId(HighFading));
    } else if (changed == mRoleIds[LastNote]) {
        mZoneHigh = static_cast<uint8_t>(std::min(high, 255));
        if (low > high)
            SetParamIdValue(RoleId(FirstNote), true, v);
        if (IsBound(HighFading))
            UpdateViewFromModel(RoleId(HighFading));
        if (IsBound(LowFading))
            UpdateViewFromModel(RoleId(LowFading));
    } else if (changed == mRoleIds[RootNote]) {
        mRootNote = NoteOfValue(v);
        LayoutRootMarker();
    } else if (changed == mRoleIds[LowFading]) {
        mFadeLow = static_cast<uint8_t>(fadeLowTarget);
        // Fades may meet but not cross. With zone 40 to 60, a low fade of 10 and a high fade of
        // 15, the targets are 50 and 45: the low fade stops at 45 and its parameter is rewritten
        // as 5 / 127.
        if (fadeLowTarget > fadeHighTarget) {
            mFadeLow = static_cast<uint8_t>(fadeHighTarget);
            SetParamIdValue(id, false, static_cast<float>(fadeHighTarget - low) / 127.0f);
        }
    } else if (changed == mRoleIds[HighFading]) {
        mFadeHigh = static_cast<uint8_t>(fadeHighTarget);
        if (fadeHighTarget < fadeLowTarget) {
            mFadeHigh = static_cast<uint8_t>(fadeLowTarget);
            SetParamIdValue(id, false, static_cast<float>(high - fadeLowTarget) / 127.0f);
        }
    } else if (IsBound(NotePressed) && id >= RoleId(NotePressed) &&
               id - RoleId(NotePressed) < static_cast<DeclarativeUI::ParamId>(mNbKeys)) {
        // The distance from the first id gives the key: with first key 36, the id 24 above
        // NotePressed is note 60. Any value above 0 counts as pressed.
        const auto note = static_cast<std::size_t>(mFirstKey + (id - RoleId(NotePressed)));
        mPressedNotes.set(note, v > 0.0f);
    }
    repaint();
    // Back to the caller's guard: a nested update never reopens the one that started it.
    mUpdatingParameter = previous;
}

// --- layout ------------------------------------------------------------------

float KeyboardSelector::KeyAreaHeight() const
{
    return (1.0f - mFadingBarFraction) * static_cast<float>(getHeight());
}

void KeyboardSelector::LayoutChildren()
{
    LayoutKeys();
    LayoutRootMarker();
    repaint();
}

void KeyboardSelector::LayoutKeys()
{
    // Notes outside the keyboard keep empty rectangles, also after a relayout.
    mKeyRects.fill({});
    if (mNbKeys == 0)
        return;
    const double width = getWidth();
    const double height = KeyAreaHeight();
    const int keyHeight = CeilEdge(height);
    const int last = LastKey();
    if (mConstantSpacing) {
        // Each key, black or white, gets the same width here. At width 100 with 3 keys the first
        // spans 0 to 34 and the second 33 to 67: neighbours overlap by a pixel instead of leaving
        // a gap.
        const double c = width / mNbKeys;
        double s = 0.0;
        for (int note = mFirstKey; note <= last; ++note, s += c)
            mKeyRects[static_cast<std::size_t>(note)] = {FloorEdge(s), 0, CeilEdge(s + c) - FloorEdge(s), keyHeight};
        return;
    }
    const double c = width / std::max<int>(1, mWhiteKeyCount);
    double o = 0.0;
    int previousRight = 0;
    for (int note = mFirstKey; note <= last; note += kNextWhite[note % 12], o += c) {
        int x = FloorEdge(o);
        const int right = CeilEdge(o + c - 1.0);
        // Closes the pixel that the - 1.0 above can open. With white keys 10 wide, the first ends
        // at 9 and the second would start at 10, so its left edge is pulled back to 9.
        if (note != mFirstKey && x > previousRight)
            x = previousRight;
        mKeyRects[static_cast<std::size_t>(note)] = {x, 0, right - x, keyHeight};
        previousRight = right;
    }
    // The first black key and its centre, by the first key's class.
    static constexpr int kFirstStep[12] = {1, 0, 1, 0, 2, 1, 0, 1, 0, 1, 0, 2};
    // Centres are measured in white key widths from the left edge. Starting on C, the first black
    // key is one note up, centred at 0.95 of a white width.
    static constexpr double kFirstCentre[12] = {0.95, 0, 1.05, 0, 1.9, 0.9, 0, 1.0, 0, 1.1, 0, 1.95};
    const int cls = mFirstKey % 12;
    int note = mFirstKey + kFirstStep[cls];
    double u = kFirstCentre[cls] * c;
    const double b = std::trunc(mBlackWidth * c);
    const int blackHeight = CeilEdge(height * mBlackHeight);
    while (note <= last) {
        const int x = FloorEdge(u - b / 2.0);
        mKeyRects[static_cast<std::size_t>(note)] = {x, 0, CeilEdge(u - b / 2.0 + b) - x, blackHeight};
        // After D sharp and A sharp two white keys follow, so the next black key is 3 notes and
        // 1.85 white widths away. One octave adds 3 * 1.1 + 2 * 1.85 = 7 white widths, so the
        // centres do not drift from the white keys.
        const bool wide = note % 12 == 3 || note % 12 == 10;
        u += (wide ? 1.85 : 1.1) * c;
        note += wide ? 3 : 2;
    }
}

void KeyboardSelector::LayoutRootMarker()
{
    // Cleared first, so every early return leaves an empty marker, which the mouse code treats as
    // nothing to grab.
    mRootMarker = {};
    if (!IsBound(RootNote) || mRootNote == kNoNote || !OnKeyboard(mRootNote) || mWhiteKeyCount == 0)
        return;
    const double width = getWidth();
    const double height = KeyAreaHeight();
    const double h = mBlackHeight;
    const juce::Rectangle<int>& r = GetKeyRect(mRootNote);
    const double markerWidth = 0.7 * width / mWhiteKeyCount;
    const double markerHeight = 0.15 * height;
    double centre = r.getX() + r.getWidth() / 2;
    double top = 0.0;
    // With short black keys the marker sits midway in the strip below them. For a key area 100
    // high and black height 0.5, the marker is 15 high and its top is 50 + (50 - 15) / 2 = 67.5.
    if (h <= 0.5) {
        top = h * height + ((1.0 - h) * height - markerHeight) * 0.5;
    } else {
        top = ((h + mFadingBarFraction) * height - markerHeight) * 0.5;
        if (IsWhite(mRootNote)) {
            // With tall black keys the marker lies beside them, so on a white key it is centred in
            // the part its neighbours leave visible. The first and last keys use the component's
            // edges instead.
            const int left = mRootNote == mFirstKey ? 0 : GetKeyRect(mRootNote - 1).getRight();
            const int right = mRootNote == LastKey() ? getWidth() : GetKeyRect(mRootNote + 1).getX();
            centre = (left + right) / 2;
        }
    }
    const int x = FloorEdge(centre - 0.5 * markerWidth);
    const int y = FloorEdge(top);
    mRootMarker = {x, y, CeilEdge(centre - 0.5 * markerWidth + markerWidth) - x, CeilEdge(top + markerHeight) - y};
}

uint8_t KeyboardSelector::NoteAt(int x) const
{
    const int last = LastKey();
    const auto* begin = mKeyRects.data() + mFirstKey;
    const auto* end = mKeyRects.data() + last + 1;
    // The binary search needs right edges that do not decrease in note order. It finds the first
    // key whose right edge is at or beyond x, so an x left of the keyboard gives the first key.
    const auto* found =
        std::partition_point(begin, end, [x](const juce::Rectangle<int>& key) { return key.getRight() < x; });
    if (found == end)
        return static_cast<uint8_t>(last); // right of the keys: the last key
    int note = static_cast<int>(found - mKeyRects.data());
    // A black key overlaps the white key before it and takes the shared pixels. With C spanning 0
    // to 9 and C sharp starting at 6, x = 8 finds C and then moves to C sharp. Only x counts, so
    // this holds below the black keys too.
    if (IsWhite(note) && note < last && GetKeyRect(note + 1).getX() < x)
        ++note;
    return static_cast<uint8_t>(note);
}

// --- mouse ---------------------------------------------------------------------

void KeyboardSelector::SetCursorForMode()
{
    switch (mMode) {
    case kLowEdge:
    case kLowFade:
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
        break;
    case kHighEdge:
    case kHighFade:
        setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor);
        break;
    case kRoot:
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
        break;
    }
}

bool KeyboardSelector::WriteIfChanged(Role role, float value)
{
    // Exact comparison works because callers build values with the same note / 127 division. The
    // result tells them whether a write happened, so a drag within one key emits no signal.
    if (!IsBound(role) || GetParameterController(RoleId(role)).GetValue() == value)
        return false;
    SetParamIdValue(RoleId(role), true, value);
    return true;
}

void KeyboardSelector::HandleZoneMouse(juce::Point<int> position, bool dragging, bool buttonDown)
{
    if (!mMouseInteraction)
        return;
    const int note = NoteAt(position.x);
    const int previousMode = mMode;
    // The mode is chosen on hover and on press only. A drag keeps the one it began with, even when
    // it crosses another edge or the root marker.
    if (!dragging) {
        // The root marker is tested before the zone it lies in, with 5 pixels of margin around it.
        if (IsBound(RootNote) && !mRootMarker.isEmpty() && mRootMarker.expanded(5).contains(position)) {
            mMode = kRoot;
        } else if (static_cast<float>(position.y) < mFadingBarFraction * static_cast<float>(getHeight()) &&
                   IsBound(LowFading) && IsBound(HighFading)) {
            const int toLow = std::abs(GetKeyRect(mFadeLow).getX() - position.x);
            const int toHigh = std::abs(GetKeyRect(mFadeHigh).getRight() - position.x);
            mMode = toLow < toHigh ? kLowFade : kHighFade;
        } else if (note < mZoneLow) {
            mMode = kLowEdge;
        } else if (note > mZoneHigh) {
            mMode = kHighEdge;
        } else {
            // Inside the zone, the 7 notes nearest an edge grab that edge and the middle moves the
            // whole zone. In zone 40 to 70, note 45 takes the low edge, 55 the zone and 66 the
            // high edge.
            const int dl = note - std::max<int>(mZoneLow, mFirstKey);
            const int dh = std::min<int>(mZoneHigh, mFirstKey + mNbKeys) - note;
            if (dl <= 6 && dh > 6)
                mMode = kLowEdge;
            else if (dl >= 7 && dh <= 6)
                mMode = kHighEdge;
            else if (dl >= 7 && dh >= 7)
                mMode = kWholeZone;
            else {
                // Both edges are within 6 notes, so the zone is split in thirds to keep all three
                // grips reachable. In zone 60 to 66 a third is 2: notes 60 to 62 take the low
                // edge, 63 the zone and 64 to 66 the high edge.
                const int third = (mZoneHigh - mZoneLow) / 3;
                mMode = note - mZoneLow <= third ? kLowEdge : (mZoneHigh - note <= third ? kHighEdge : kWholeZone);
            }
        }
    }
    SetCursorForMode();
    if (buttonDown) {
        const auto emitZone = [this] { mActiveZoneDragged(mZoneLow, mZoneHigh); };
        switch (mMode) {
        case kWholeZone:
            // Still unarmed during the press, which therefore only records the starting note
            // below; movement begins with the first drag.
            if (mZoneDragArmed) {
                int delta = note - mLastDragNote;
                if (delta == 0)
                    return;
                // Limits the step, not the edges, so the zone keeps its width at the ends of the
                // range: zone 10 to 30 dragged down by 15 moves by 10, to 0 and 20.
                delta = delta < 0 ? std::max(delta, -static_cast<int>(mZoneLow))
                                  : std::min(delta, 127 - static_cast<int>(mZoneHigh));
                // Both targets are computed before the first write. Moving zone 60 to 64 up by 10
                // puts the first note above the old last note, and the correction for that can
                // change mZoneHigh.
                const int newLow = mZoneLow + delta;
                const int newHigh = mZoneHigh + delta;
                if (WriteIfChanged(FirstNote, static_cast<float>(newLow) / 127.0f) || !dragging)
                    emitZone();
                if (WriteIfChanged(LastNote, static_cast<float>(newHigh) / 127.0f) || !dragging)
                    emitZone();
            }
            mLastDragNote = static_cast<uint8_t>(note);
            break;
        case kHighFade:
            WriteIfChanged(HighFading, static_cast<float>(std::max(0, mZoneHigh - note)) / 127.0f);
            break;
        case kLowFade:
            WriteIfChanged(LowFading, static_cast<float>(std::max(0, note - mZoneLow)) / 127.0f);
            break;
        case kLowEdge:
        case kHighEdge:
        case kRoot: {
            const Role role = mMode == kLowEdge ? FirstNote : (mMode == kHighEdge ? LastNote : RootNote);
            if (!IsBound(role))
                break;
            // A press emits even if the value is unchanged, so listeners learn that a drag has
            // begun. The signal follows the write so that it can carry the updated members.
            if (WriteIfChanged(role, static_cast<float>(note) / 127.0f) || !dragging) {
                if (mMode == kRoot)
                    mRootNoteDragged(mRootNote);
                else
                    emitZone();
            }
            break;
        }
        default:
            break;
        }
    } else if (mMode == kWholeZone) {
        mLastDragNote = static_cast<uint8_t>(note);
    }
    const auto isFade = [](int mode) { return mode == kLowFade || mode == kHighFade; };
    if (mMode != previousMode && (isFade(mMode) || isFade(previousMode)))
        repaint();
}

void KeyboardSelector::PressRealKey(int x)
{
    const uint8_t note = NoteAt(x);
    // Dragging within the held key must not write its parameter again.
    if (note == mPressedRealKey)
        return;
    const DeclarativeUI::ParamId first = RoleId(NotePressed);
    // The old key is released before the new one is pressed, so a drag across the keys holds one
    // note at a time.
    if (mPressedRealKey != kNoNote)
        SetParamIdValue(first + static_cast<DeclarativeUI::ParamId>(mPressedRealKey - mFirstKey), true, 0.0f);
    mPressedRealKey = note;
    SetParamIdValue(first + static_cast<DeclarativeUI::ParamId>(note - mFirstKey), true, 1.0f);
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& e)
{
    if (!mRealKeyboard)
        HandleZoneMouse(e.getPosition(), false, false);
    SmartComponent::mouseMove(e);
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& e)
{
    if (mRealKeyboard) {
        PressRealKey(e.getPosition().x);
    } else {
        HandleZoneMouse(e.getPosition(), false, true);
        // Armed after the zone handling, so the press itself cannot shift the zone by the distance
        // from an older mLastDragNote.
        if (mMode == kWholeZone)
            mZoneDragArmed = true;
    }
    SmartComponent::mouseDown(e);
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& e)
{
    if (mRealKeyboard)
        PressRealKey(e.getPosition().x);
    else
        HandleZoneMouse(e.getPosition(), true, true);
    SmartComponent::mouseDrag(e);
}

void KeyboardSelector::mouseUp(const juce::MouseEvent&)
{
    if (mRealKeyboard) {
        // The release goes to the key remembered from the last press or drag, not to the one under
        // the mouse.
        if (mPressedRealKey != kNoNote) {
            SetParamIdValue(RoleId(NotePressed) + static_cast<DeclarativeUI::ParamId>(mPressedRealKey - mFirstKey),
                            true, 0.0f);
            mPressedRealKey = kNoNote;
        }
        return;
    }
    switch (mMode) {
    case kLowEdge:
    case kHighEdge:
        // A low of 127 with a high of 0 is sent on release in place of a zone, the low end lying
        // above the high end.
        mActiveZoneDragged(127, 0);
        break;
    case kRoot:
        // 255 lies outside the note range, so it cannot be mistaken for a dragged root note.
        mRootNoteDragged(255);
        break;
    case kWholeZone:
        mZoneDragArmed = false;
        mActiveZoneDragged(127, 0);
        break;
    default:
        break;
    }
}

void KeyboardSelector::mouseExit(const juce::MouseEvent& e)
{
    mMode = kWholeZone;
    repaint();
    SmartComponent::mouseExit(e);
}

void KeyboardSelector::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    // Sends the same pair as a finished zone drag, so listeners start in the state they have after
    // a release.
    mActiveZoneDragged(127, 0);
}

// --- slots -----------------------------------------------------------------------

void KeyboardSelector::SetActiveZone(int low, int high)
{
    // Only the low byte counts, and the two ends treat values above 127 differently: a low of 200
    // becomes 127, while a high of 200 turns negative as a signed byte and becomes 0. Passing -1
    // for both gives 127 and 0.
    const auto lowByte = static_cast<uint8_t>(low & 0xFF);
    mZoneLow = std::min<uint8_t>(lowByte, 127);
    const auto highByte = static_cast<int8_t>(static_cast<uint8_t>(high & 0xFF));
    mZoneHigh = highByte > 0 ? static_cast<uint8_t>(highByte) : 0;
    // Copied because writing the first note can push the last note, and with it mZoneHigh, before
    // the second write.
    const uint8_t zoneHigh = mZoneHigh;
    if (IsBound(FirstNote))
        SetParamIdValue(RoleId(FirstNote), true, static_cast<float>(mZoneLow) / 127.0f);
    if (IsBound(LastNote))
        SetParamIdValue(RoleId(LastNote), true, static_cast<float>(zoneHigh) / 127.0f);
    repaint();
}

juce::Colour KeyboardSelector::ColourOfText(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Reads hexadecimal alpha, red, green, blue, with or without 0x, up to the first other
    // character. Six digits leave alpha at 0, so FF8800 is fully transparent. Text with no leading
    // number, such as one starting with #, gives transparent white.
    const unsigned long value = std::strtoul(begin, &end, 16);
    if (end == begin)
        return juce::Colour(0x00FFFFFFu);
    return juce::Colour(static_cast<juce::uint32>(value));
}

void KeyboardSelector::SetBlackActiveColor(const std::string& text)
{
    mBlackActive = ColourOfText(text);
    repaint();
}

void KeyboardSelector::SetWhiteActiveColor(const std::string& text)
{
    mWhiteActive = ColourOfText(text);
    repaint();
}

void KeyboardSelector::SetAllPressedColor(const std::string& text)
{
    const juce::Colour colour = ColourOfText(text);
    // Replaces the four pressed colours at once, so pressed keys no longer differ by key colour or
    // by being inside the zone.
    mWhitePressedActive = mWhitePressedInactive = mBlackPressedActive = mBlackPressedInactive = colour;
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
