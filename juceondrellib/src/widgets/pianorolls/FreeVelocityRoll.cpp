/*
 * Edits note velocities with the mouse on two note lists: mNotes is the settled state and mWorking
 * the state of the running gesture, with mEditing choosing which one is painted. A press or move
 * copies mNotes into mWorking, drags change only mWorking, and CommitGesture takes it over and
 * hands it to the linked roll. Notes and range set by the roll arrive through the listener
 * callbacks. Parameters drive only the playback line and the track length, and repaint just the
 * strips they touch.
 */
#include "widgets/pianorolls/FreeVelocityRoll.h"

#include "widgets/pianorolls/RollGridPainting.h"

#include "DeclarativeUI/builder/RoleWidgetCreation.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/pianorolls/FreePianoRoll.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;
using Lane = FreeVelocityRoll<1024>;

namespace {

// The two hover flags are set and cleared together; painting tests only kHovered.
constexpr uint8_t kHoverBits = FreePianoRollNote::kHighlighted | FreePianoRollNote::kHovered;
constexpr uint8_t kAllBits = FreePianoRollNote::kSelected | kHoverBits;

void ClearBits(FreePianoRollNotes& notes, uint8_t bits)
{
    for (FreePianoRollNote& note : notes)
        note.flags = static_cast<uint8_t>(note.flags & ~bits);
}

// The velocity band of a note as fractions of the height (velocity 1 at the bottom).
float BandTop(const FreePianoRollNote& note)
{
    // The band is 0.05 of the height tall, so velocity 1 gives a top of 0.95 and a band that ends
    // exactly at the bottom edge. FindNoteAt and the rubber band both use this top, which keeps
    // clicking and band selection in agreement.
    return 0.95f * (1.0f - static_cast<float>(note.velocity - 1) / 127.0f);
}

} // namespace

// UpdateViewFromModel casts a position in the parameter list straight to Role, so the order here
// has to stay that of the enum.
const std::vector<std::string>& Lane::ExpectedNames()
{
    static const std::vector<std::string> names{"IsRunning", "CurentPosition", "TrackLength"};
    return names;
}

Lane::FreeVelocityRoll(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                       Settings settings)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this), mSettings(std::move(settings)),
      mSelectionSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int, int)>>())
{
    // Registered by raw pointer; mSelectionSignal remains the owner.
    RegisterSignal("SelectedVelocityRangeChanged", DeclarativeUI::e_void_int_int, mSelectionSignal.get());
}

Lane::~FreeVelocityRoll() = default;

Lane::Settings Lane::ReadSettings(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  const DeclarativeUI::SShared& shared)
{
    // The defaults of the Settings struct stand for colours that are not given; the other
    // fallbacks are written out in the calls and have to be kept equal to the struct by hand.
    Settings settings;
    settings.trackMax = XMLUtils::GetAttribute<int>("track-max-length", node, style, 32, 2147483647);
    settings.pianoRollName = XMLUtils::GetAttributeString(shared, "free-piano-roll", node, style, "");
    settings.drawCircles = XMLUtils::GetBoolAttribute("notes-draw-circle", node, style, true, shared.mNumericConstants);
    settings.prettyAlpha = XMLUtils::GetBoolAttribute("pretty-alpha", node, style, false, shared.mNumericConstants);
    settings.prettyAlphaAmount = XMLUtils::GetAttribute<float>("pretty-alpha-amount", node, style, 0.1f, 1e30f);
    settings.notesHeight = XMLUtils::GetAttribute<float>("notes-height", node, style, 20.0f, 1e30f);
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        ReadColourIfGiven(attribute, node, style, shared, field);
    };
    colour("pretty-alpha-color", settings.prettyAlphaColour);
    colour("selected-note-pretty-alpha-color", settings.selectedPrettyAlphaColour);
    colour("bg-dark", settings.bgDark);
    colour("bg-light", settings.bgLight);
    colour("col-inactive-color", settings.inactive);
    colour("lines-color", settings.lines);
    colour("notes-color", settings.notes);
    colour("hovered-note-color", settings.hoveredNote);
    colour("edited-note-color", settings.editedNote);
    colour("track-length-color", settings.trackLength);
    colour("playback-line-color", settings.playbackLine);
    return settings;
}

std::unique_ptr<Lane> Lane::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    return CreateRoleWidget<FreeVelocityRoll<1024>>(node, name, shared);
}

void Lane::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    const auto found = shared.mComponents.find(mSettings.pianoRollName);
    if (found == shared.mComponents.end())
        return;
    if (auto* roll = dynamic_cast<FreePianoRoll<1024>*>(found->second))
        roll->AddListener(this);
}

// --- companions ----------------------------------------------------------------

void Lane::OnNotesChanged(const NoteList& notes)
{
    // Ends a running edit before the new notes are taken. A later CommitGesture then no longer
    // overwrites them with the outdated mWorking.
    mEditing = false;
    mNotes = notes;
    EmitSelection(mNotes);
    repaint();
}

void Lane::OnRangeChanged(const float range[2])
{
    mRange[0] = range[0];
    mRange[1] = range[1];
    repaint();
}

void Lane::EmitSelection(const NoteList& notes)
{
    // The start values lie outside the velocities 1 to 127, so any selected note replaces both.
    // Selected velocities 40, 90 and 64 report (40, 90).
    int lowest = 128, highest = -1;
    for (const FreePianoRollNote& note : notes)
        if (note.IsSelected()) {
            lowest = std::min<int>(lowest, note.velocity);
            highest = std::max<int>(highest, note.velocity);
        }
    (*mSelectionSignal)(lowest, highest);
}

// Does nothing without a linked roll; the gesture then goes on in mWorking alone.
void Lane::ShowInRoll()
{
    if (mPianoRoll != nullptr)
        mPianoRoll->ShowPreview(mWorking, this);
}

// --- mouse -----------------------------------------------------------------------

float Lane::ColumnWidth() const
{
    // Pixels per step, or 0 for a length of zero or less, which avoids the division.
    return mSettings.trackMax > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mSettings.trackMax) : 0.0f;
}

// Searches the settled notes, not mWorking. Among overlapping hits the one whose left edge is
// closest to the pointer wins, so a short note lying over a long one stays reachable. At 20 pixels
// per step and equal velocity, x 110 hits a note from 2 to 6 (distance 70) and one from 5 to 7
// (distance 10): the second is taken, unless only the first is selected. On equal distance the
// earlier entry stays.
int Lane::FindNoteAt(juce::Point<float> position) const
{
    const float height = static_cast<float>(getHeight());
    const float c = ColumnWidth();
    int best[2] = {-1, -1}; // unselected, selected
    float distance[2] = {0.0f, 0.0f};
    for (uint32_t i = 0; i < mNotes.count; ++i) {
        const FreePianoRollNote& note = mNotes[i];
        const float top = BandTop(note) * height;
        const float left = note.start * c;
        if (position.y < top || position.y > top + 0.05f * height || position.x < left || position.x >= note.End() * c)
            continue;
        const int group = note.IsSelected() ? 1 : 0;
        if (best[group] < 0 || position.x - left < distance[group]) {
            best[group] = static_cast<int>(i);
            distance[group] = position.x - left;
        }
    }
    return best[1] >= 0 ? best[1] : best[0];
}

// The hover flags are written into mNotes itself and then copied, so the roll's preview shows the
// same hovered note. The lane counts as editing from here on, even with no button pressed.
void Lane::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    ClearBits(mNotes, kHoverBits);
    const int found = FindNoteAt(e.position);
    if (found >= 0)
        mNotes[static_cast<std::size_t>(found)].flags |= kHoverBits;
    setMouseCursor(found >= 0 ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    mWorking = mNotes;
    ShowInRoll();
    mEditing = true;
    repaint();
}

// Three cases. Empty space drops the selection and starts a rubber band; a selected note keeps the
// whole selection and the range, so that a drag moves the group; an unselected note becomes the
// only selection. Only the first and the last set a new range and pass it to the roll.
void Lane::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    const int found = FindNoteAt(e.position);
    const float height = static_cast<float>(std::max(1, getHeight()));
    // Steps and height fraction do not depend on the pixel size: x 160 in a width of 640 with 32
    // steps is step 8. The lower limit of 1 avoids dividing by zero in a collapsed component.
    mPress = {static_cast<float>(mSettings.trackMax) * e.position.x / static_cast<float>(std::max(1, getWidth())),
              e.position.y / height};
    mEditing = true;
    bool newRange = true;
    if (found < 0) {
        ClearBits(mNotes, kAllBits);
        mRubberBandActive = true;
        // Both ends are equal, which makes the range a single point on the nearest step.
        mRange[0] = mRange[1] = std::round(mPress.x);
    } else if (mNotes[static_cast<std::size_t>(found)].IsSelected()) {
        ClearBits(mNotes, kHoverBits);
        newRange = false;
    } else {
        ClearBits(mNotes, kAllBits);
        FreePianoRollNote& note = mNotes[static_cast<std::size_t>(found)];
        note.SetSelected(true);
        // Widened to whole steps: a note from 2.25 to 3.5 gives the range 2 to 4.
        mRange[0] = std::floor(note.start);
        mRange[1] = std::ceil(note.End());
    }
    if (newRange && mPianoRoll != nullptr)
        mPianoRoll->SetEditedRange(mRange[0], mRange[1], this);
    // The copy has to follow the changes to the selection, since mouseDrag starts from mNotes and
    // mWorking and both must agree at the press.
    mWorking = mNotes;
    ShowInRoll();
    repaint();
    EmitSelection(mWorking);
}

// Either resizes the rubber band or shifts velocities, depending on what mouseDown hit. Both
// branches change only mWorking; mNotes stays as it was at the press.
void Lane::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const float height = static_cast<float>(std::max(1, getHeight()));
    if (mRubberBandActive) {
        const juce::Point<float> now{
            static_cast<float>(mSettings.trackMax) * e.position.x / static_cast<float>(std::max(1, getWidth())),
            e.position.y / height};
        // Taking the minimum and the absolute difference keeps width and height positive in every
        // drag direction: from step 8 back to step 5 gives start 5 and width 3.
        mRubberBand[0] = std::min(now.x, mPress.x);
        mRubberBand[1] = std::min(now.y, mPress.y);
        mRubberBand[2] = std::abs(now.x - mPress.x);
        mRubberBand[3] = std::abs(now.y - mPress.y);
        // The selection is decided anew for each note, so notes the band has left are deselected
        // again. Both overlaps have to be greater than zero; a band without width or height
        // selects nothing.
        for (FreePianoRollNote& note : mWorking) {
            // Only the note's first 0.05 step (its stalk) counts across time.
            const float across = std::min(note.start + 0.05f, mRubberBand[0] + mRubberBand[2]) -
                                 std::max(note.start, mRubberBand[0]);
            const float top = BandTop(note);
            const float down = std::min(top + 0.05f, mRubberBand[1] + mRubberBand[3]) - std::max(top, mRubberBand[1]);
            note.SetSelected(across > 0.0f && down > 0.0f);
        }
        // Rounded to the nearest steps, so a band from 4.6 to 7.4 gives the range 5 to 7.
        mRange[0] = std::round(mRubberBand[0]);
        mRange[1] = std::round(mRubberBand[0] + mRubberBand[2]);
        if (mPianoRoll != nullptr)
            mPianoRoll->SetEditedRange(mRange[0], mRange[1], this);
        EmitSelection(mWorking);
        repaint();
        ShowInRoll();
        return;
    }
    // Starting over keeps the change from adding up and undoes clamping: velocity 120 raised by 20
    // stops at 127, and when the drag returns to +5 it becomes 125.
    mWorking = mNotes; // every drag event starts again from the press
    const float dy = e.position.y - mPress.y * height;
    // Upward movement has negative y, hence the sign. 0.95 of the height stands for 127
    // velocities, matching the scale of BandTop: 19 pixels up in a height of 200 is 12.7, cut to
    // 12.
    const int delta = static_cast<int>(-std::nearbyint(dy) * 127.0f / (0.95f * height));
    // The sum is clamped as an int before it is narrowed; 10 - 50 becomes 1 instead of wrapping
    // around in the 8-bit field.
    for (FreePianoRollNote& note : mWorking)
        if (note.IsSelected())
            note.velocity = static_cast<uint8_t>(std::clamp(note.velocity + delta, 1, 127));
    EmitSelection(mWorking);
    ShowInRoll();
    repaint();
}

// Shared end of a gesture for release and pointer exit. mWorking is taken over only while mEditing
// is set, so a second call with no event in between commits mNotes unchanged. mEditing is cleared
// after the roll has received the notes.
void Lane::CommitGesture()
{
    if (mEditing)
        mNotes = mWorking;
    mRubberBandActive = false;
    std::fill(std::begin(mRubberBand), std::end(mRubberBand), 0.0f);
    if (mPianoRoll != nullptr)
        mPianoRoll->CommitNotes(mNotes, this);
    mEditing = false;
    repaint();
}

void Lane::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    CommitGesture();
}

void Lane::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    CommitGesture();
}

// --- parameters ------------------------------------------------------------------

void Lane::UpdateViewFromModel(ParamId id)
{
    // The id for "no parameter" is treated as not found, so it cannot match a list slot that holds
    // the same value.
    const auto found = id == DeclarativeUI::kNoParamId ? mParamIds.end()
                                                        : std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end()) {
        OLOG("gui", CLog::kError, "Cannot find param id ", static_cast<int>(id),
             " on the parameter controller list (size:", mParamIds.size(), ")");
        return;
    }
    const int role = static_cast<int>(found - mParamIds.begin());
    auto* controller = GetEntries()[static_cast<std::size_t>(role)].controller.get();
    if (controller == nullptr)
        return;
    const float c = ColumnWidth();
    const float scale = GetScale();
    if (role == kIsRunning) {
        const bool playing = controller->GetValue() >= 0.5f;
        // Only a change of state repaints, and only the strip where the playback line appears or
        // disappears.
        if (playing != mPlaying) {
            mPlaying = playing;
            RepaintStrip(mPosition);
        }
    } else if (role == kCurrentPosition) {
        // The parameter is a fraction of the track: 0.25 with 32 steps is step 8.
        const float position = controller->GetValue() * static_cast<float>(mSettings.trackMax);
        if (position != mPosition) {
            // The strip at the old position has to be marked before mPosition changes, otherwise
            // the old line would remain on screen.
            RepaintStrip(mPosition);
            mPosition = position;
            RepaintStrip(mPosition);
        }
    } else if (role == kTrackLength) {
        // The item index counts from 0, so index 15 means 16 steps.
        const int length = controller->GetItemIndex() + 1;
        if (length != mTrackLength) {
            // Covers the area between the old and the new end line plus a margin. From 16 to 12
            // steps at 20 pixels each and scale 1, it starts at 238 and is 90 wide, which includes
            // the old line at 320.
            const float from = static_cast<float>(std::min(length, mTrackLength)) * c - 2.0f * scale;
            const float width = static_cast<float>(std::abs(length - mTrackLength)) * c + 10.0f * scale;
            mTrackLength = length;
            repaint(juce::Rectangle<float>(from, 0.0f, width, static_cast<float>(getHeight()))
                        .getSmallestIntegerContainer()
                        .getIntersection(getLocalBounds()));
        }
    }
}

// Marks 2 scaled pixels before the line and 8 after it. A position outside the component leaves an
// empty strip and causes no repaint.
void Lane::RepaintStrip(float steps)
{
    const float scale = GetScale();
    const auto strip = juce::Rectangle<float>(steps * ColumnWidth() - 2.0f * scale, 0.0f, 10.0f * scale,
                                              static_cast<float>(getHeight()))
                           .getSmallestIntegerContainer()
                           .getIntersection(getLocalBounds());
    if (!strip.isEmpty())
        repaint(strip);
}

// --- painting --------------------------------------------------------------------

void Lane::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

// Hue and alpha stay those of the note colour while saturation and brightness grow with velocity:
// a fraction of 0.5 gives 65% of the saturation and 80% of the brightness.
juce::Colour Lane::GetVelocityColour(float velocityFraction) const
{
    const juce::Colour base = mSettings.notes;
    return juce::Colour::fromHSV(base.getHue(), std::min(1.0f, base.getSaturation() * (0.3f + 0.7f * velocityFraction)),
                                 std::min(1.0f, base.getBrightness() * (0.6f + 0.4f * velocityFraction)),
                                 base.getFloatAlpha());
}

// Draws the circle at the note's start and, for notes wider than the circle, a line along its
// length. The vertical position uses the height less the circle's diameter, so the circle stays
// inside the lane at both ends of the velocity range.
void Lane::PaintNote(juce::Graphics& g, const FreePianoRollNote& note, bool selected, bool hovered) const
{
    const float height = static_cast<float>(getHeight());
    const float c = ColumnWidth();
    const float d = mSettings.notesHeight * GetScale();
    const float f = static_cast<float>(note.velocity - 1) / 127.0f;
    const float x = note.start * c;
    const float width = note.length * c;
    const juce::Colour line = hovered ? mSettings.hoveredNote : mSettings.editedNote;
    const float thickness = selected ? 2.0f : 1.0f;
    if (width > d) {
        // The vertical centre of the circle, cut to a whole pixel: height 100, diameter 20 and
        // velocity 64 give 50.
        const float y = static_cast<float>(static_cast<int>((height - d) * (1.0f - f) + d / 2.0f));
        g.setColour(line);
        // Starts at the circle's right edge, because an unselected circle is only an outline and
        // the line would show through it.
        g.drawLine(mSettings.drawCircles ? x + d : x, y, x + width, y, thickness);
        if (mSettings.prettyAlpha) {
            const float amount = mSettings.prettyAlphaAmount;
            // The amount may be far above 1, so both ends are handled before rounding; 0.1 gives
            // 26.
            const auto alpha = static_cast<uint8_t>(amount <= 0.0f ? 0 : amount >= 1.0f ? 255 : std::lround(amount * 255.0f));
            const juce::Colour top = (selected ? mSettings.selectedPrettyAlphaColour : mSettings.prettyAlphaColour).withAlpha(alpha);
            // The gradient is fixed to the lane, not to the note, so the fill under a low velocity
            // starts out fainter than under a high one.
            g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, top.withAlpha(uint8_t{0}), 0.0f, 0.9f * height, false));
            g.fillRect(juce::Rectangle<float>(x, y, width, height));
        }
    }
    if (!mSettings.drawCircles)
        return;
    juce::Colour fill = GetVelocityColour(f);
    if (hovered)
        fill = fill.withRotatedHue(0.5f);
    const juce::Rectangle<float> circle(x, (1.0f - f) * (height - d), d, d);
    if (selected) {
        g.setColour(fill);
        g.fillEllipse(circle);
    }
    g.setColour(line);
    g.drawEllipse(circle, thickness);
}

void Lane::PaintContent(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float c = ColumnWidth();
    const float scale = GetScale();
    // Bands of 4 steps, dark and light in turn, under those of the piano roll above.
    RollGridPainting::FillBands(g, getWidth(), getHeight(), 1, mSettings.trackMax, mSettings.bgDark, mSettings.bgLight,
                                {});
    g.setColour(mSettings.lines);
    for (int i = 0; i < mSettings.trackMax; ++i)
        g.fillRect(static_cast<int>(static_cast<float>(i) * c + 0.5f), 0, 1, getHeight());
    const NoteList& notes = GetShownNotes();
    // Plain notes first, then selected, then hovered ones on top. The conditions exclude each
    // other, so each note is painted in exactly one pass.
    for (int pass = 0; pass < 3; ++pass)
        for (const FreePianoRollNote& note : notes) {
            const bool selected = note.IsSelected();
            const bool hovered = (note.flags & FreePianoRollNote::kHovered) != 0;
            if ((pass == 0 && !selected && !hovered) || (pass == 1 && selected && !hovered) || (pass == 2 && hovered))
                PaintNote(g, note, selected, pass == 2);
        }
    // At full length the line would fall just outside the right edge, so it is pulled in: 32 steps
    // of 20 pixels in a width of 640 draw it at 638 for scale 1.
    float end = static_cast<float>(static_cast<int>(static_cast<float>(mTrackLength) * c));
    if (end == width)
        end -= 2.0f * scale;
    g.setColour(mSettings.trackLength);
    g.fillRect(juce::Rectangle<float>(end, 0.0f, 1.0f, height));
    g.setColour(mSettings.inactive);
    // Painted over the notes, which covers those beyond the track's end. The limit of 0 applies
    // when the track is longer than the lane shows.
    g.fillRect(juce::Rectangle<float>(end + 1.0f, 0.0f, std::max(0.0f, width - end - 1.0f), height));
    if (mPlaying) {
        g.setColour(mSettings.playbackLine);
        g.fillRect(static_cast<int>(mPosition * c), 0, 1, getHeight());
    }
    if (mRubberBandActive) {
        g.setColour(juce::Colours::white);
        g.drawRect(juce::Rectangle<float>(mRubberBand[0] * c, mRubberBand[1] * height, mRubberBand[2] * c,
                                          mRubberBand[3] * height),
                   2.0f);
    }
}

} // namespace Ondrel::JuceOndrelLib
