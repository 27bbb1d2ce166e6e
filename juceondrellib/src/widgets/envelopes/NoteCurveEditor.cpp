/*
 * Keeps a curve over the notes in step between a stored binary record, the base class's working
 * arrays and the screen. Loading copies the record from its parameter, repairs the point count and
 * has the base rebuild from it; an edit goes the other way, from the base's arrays into a fresh
 * record and, if enabled, a table sampled from the on-screen points. Levels count downward from
 * the top edge in the record and the arrays, and are turned over only when the table is computed.
 * Feedback parameters take a separate path: they set a column height and start a timer that runs
 * until the fades are over.
 */
#include "widgets/envelopes/NoteCurveEditor.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// Positions in the parameter list: 0 to 127 are the note feedbacks, so the record and the table
// follow at 128 and 129.
constexpr std::size_t kRecordPosition = 128;
constexpr std::size_t kTablePosition = 129;
constexpr float kNoteStep = 0.007874016f; // 1 / 127

// Maps note 0 to the left edge and note 127 to about the full width, truncating to whole pixels:
// width 400 and note 60 give 188.976, so 188. Painting and the note table share it, which keeps
// columns and samples aligned.
int NoteX(int width, int note)
{
    return static_cast<int>(static_cast<float>(width) * static_cast<float>(note) * kNoteStep);
}

} // namespace

NoteCurveEditor::NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<ParamId>& ids)
    : IMultiPointEnvelopeEditor(name), IViewControlled(generator, ids, this), mIds(ids)
{
    // Slots without a parameter hold kNoParamId, so a list shorter than 128 leaves no slot with a
    // made-up id. Only the first 128 ids are feedbacks; the copy stops before the record's id.
    mFeedbackIds.fill(DeclarativeUI::kNoParamId);
    std::copy_n(ids.begin(), std::min<std::size_t>(ids.size(), kNotes), mFeedbackIds.begin());
    mBipolar = true;
    mConstrainedLastPoint = true;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    // Stopped while the members still exist, so no tick can reach the fade counters after they are
    // gone.
    stopTimer();
}

// Attributes are read after construction because reading them ends by loading the record, which
// needs a complete object. If that throws, the unique_ptr frees the editor.
std::unique_ptr<NoteCurveEditor> NoteCurveEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto editor = std::make_unique<NoteCurveEditor>(name, shared.mGenerator, record.paramIds);
    editor->ReadAttributes(record, node, shared);
    return editor;
}

ParamId NoteCurveEditor::IdAt(std::size_t position) const
{
    // The table's position may lie past the end of the list when sending to the processor is off,
    // so a missing position yields kNoParamId instead of an out-of-range read.
    return position < mIds.size() ? mIds[position] : DeclarativeUI::kNoParamId;
}

void NoteCurveEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                     const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    // The base goes first: LoadRecord below depends on the point limit and the maximum tension.
    IMultiPointEnvelopeEditor::ReadAttributes(params, node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // Without the attribute the default, on, stays. The value is parsed as a number, so text that
    // doesn't start with one counts as 0 and turns sending off.
    if (const auto* attribute = XMLUtils::GetAttribute("send-to-processor", node, style))
        mSendToProcessor = std::atof(std::string(attribute->value(), attribute->value_size()).c_str()) > 0.0;
    // 130 ids are needed when the table is sent and 129 otherwise. The check comes before
    // LoadRecord, which uses the record's id.
    if (mIds.size() < (mSendToProcessor ? kTablePosition + 1 : kRecordPosition + 1))
        throw Ondrel::CException("Note curve editor - Wrong number of parameters", __FILE__, __LINE__);
    LoadRecord();
}

// Missing data leaves the default record of two points at zero, and data shorter than 384 bytes
// fills only the front of it. A bad count is clamped and written back at once, so the parameter
// and the editor agree: with a limit of 32, a count of 0 becomes 2 and is logged, while 40 becomes
// 32 without a log entry.
void NoteCurveEditor::LoadRecord()
{
    DeclarativeUI::IParameterController& controller = GetParameterController(IdAt(kRecordPosition));
    const auto [data, size] = controller.GetData();
    Record stored;
    if (data != nullptr)
        std::memcpy(&stored, data, std::min<std::size_t>(sizeof stored, static_cast<std::size_t>(std::max(0, size))));
    // The arrays hold 32 points and the editor max-points: a larger count would read past them.
    const int limit = std::min(kMaxRecordPoints, mMaxPoints);
    if (stored.count < 2 || stored.count > limit) {
        if (stored.count < 2)
            OLOG("preset", CLog::kError, "Note curve editor : corrupted preset data");
        // The inner max keeps the upper bound at 2 or more even if max-points is smaller, as
        // std::clamp needs its bounds in order.
        stored.count = std::clamp(stored.count, 2, std::max(2, limit));
        controller.SetData(&stored, static_cast<std::int32_t>(sizeof stored), false);
    }
    // Set before the rebuild, because the model getters answer from mRecord.
    mRecord = stored;
    RebuildAll(false);
}

float NoteCurveEditor::GetTime(int i)
{
    return i >= 0 && i < kMaxRecordPoints ? mRecord.time[i] : 0.0f;
}

float NoteCurveEditor::GetLevel(int i)
{
    return i >= 0 && i < kMaxRecordPoints ? mRecord.level[i] : 0.0f;
}

// Turns the stored curve, from -mMaxTension to mMaxTension, into 0 to 1; SendPointsFrom holds the
// inverse. With a maximum of 10, a stored 5 gives 15 / 20 = 0.75, and 0.75 * 20 - 10 gives 5
// again. A maximum of 0 would divide by zero and returns 0.
float NoteCurveEditor::GetSegmentCurve(int i)
{
    if (i < 0 || i >= kMaxRecordPoints - 1 || mMaxTension == 0.0f)
        return 0.0f;
    return (mMaxTension + mRecord.curve[i]) / (2.0f * mMaxTension);
}

float NoteCurveEditor::PixelToTime(int x, int)
{
    return static_cast<float>(x) / static_cast<float>(std::max(1, getWidth()));
}

// Half a point size is kept free at the top and bottom, so a point at either extreme stays fully
// visible. With height 110 and point size 10, y = 5 is level 0 and y = 105 is level 1.
// LevelToPixel must stay the inverse.
float NoteCurveEditor::PixelToLevel(int y)
{
    const int m = PointSize();
    const int usable = getHeight() - m;
    return usable > 0 ? static_cast<float>(y - m / 2) / static_cast<float>(usable) : 0.0f;
}

// Reads the base's working array, not mRecord, which catches up only when SendPointsFrom runs.
int NoteCurveEditor::TimeToPixel(int i)
{
    if (i < 0 || i >= mPointCount)
        return 0;
    return static_cast<int>(static_cast<float>(getWidth()) * mTimes[static_cast<std::size_t>(i)]);
}

int NoteCurveEditor::LevelToPixel(int i)
{
    if (i < 0 || i >= mPointCount)
        return 0;
    const int m = PointSize();
    return static_cast<int>(static_cast<float>(getHeight() - m) * mLevels[static_cast<std::size_t>(i)] +
                            static_cast<float>(m / 2));
}

// The points share one parameter, so a change to a single point still writes the whole record; the
// index isn't needed.
void NoteCurveEditor::SendPoint(int)
{
    SendPointsFrom(0);
}

void NoteCurveEditor::SendSegment(int)
{
    SendPointsFrom(0);
}

void NoteCurveEditor::OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    // The base handles the drag first, so that the record below is taken from the arrays
    // afterwards.
    IMultiPointEnvelopeEditor::OnPointDragged(point, index, centre, e);
    SendPointsFrom(0);
}

// Builds a new record, in which entries beyond the count stay zero, and stores it in mRecord and
// the parameter. The table follows only with sending on and at least two points, since fewer have
// no segment to sample.
void NoteCurveEditor::SendPointsFrom(int)
{
    Record record;
    record.count = std::min(mPointCount, kMaxRecordPoints);
    for (int i = 0; i < record.count; ++i) {
        record.time[i] = mTimes[static_cast<std::size_t>(i)];
        record.level[i] = mLevels[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < std::min(GetSegmentCount(), kMaxRecordPoints - 1); ++i)
        record.curve[i] = mSegmentCurves[static_cast<std::size_t>(i)] * 2.0f * mMaxTension - mMaxTension;
    mRecord = record;
    GetParameterController(IdAt(kRecordPosition)).SetData(&record, static_cast<std::int32_t>(sizeof record), false);
    if (mPointCount < 2 || !mSendToProcessor)
        return;
    const std::array<float, kNotes> table = ComputeNoteTable();
    GetParameterController(IdAt(kTablePosition))
        .SetData(table.data(), static_cast<std::int32_t>(sizeof(float) * table.size()), false);
}

// Samples the segments at each note's pixel column, so the result depends on the current size and
// on where the points are laid out. Note positions never decrease, which lets one index walk
// forward through the points instead of searching again for each note.
std::array<float, NoteCurveEditor::kNotes> NoteCurveEditor::ComputeNoteTable()
{
    std::array<float, kNotes> table{};
    const int width = getWidth();
    const float height = static_cast<float>(std::max(1, getHeight()));
    int a = 0;
    for (int n = 0; n < kNotes; ++n) {
        const float x = static_cast<float>(NoteX(width, n));
        // The segment under x, walking on from the previous note's.
        while (a + 1 < mPointCount && static_cast<float>(PointCentre(a + 1).x) <= x)
            ++a;
        float g = 0.0f;
        if (a + 1 < mPointCount && static_cast<float>(PointCentre(a).x) <= x) {
            const juce::Point<int> p0 = PointCentre(a), p1 = PointCentre(a + 1);
            const float dx = static_cast<float>(p1.x - p0.x), dy = static_cast<float>(p1.y - p0.y);
            const float k = a < GetSegmentCount() ? GetSegment(a).GetTension() : 0.0f;
            const float t = dx != 0.0f ? (x - static_cast<float>(p0.x)) / dx : 0.0f;
            // Exponential easing that meets both end points: t = 0 adds nothing and t = 1 adds all
            // of dy. With k = 2 and t = 0.5 the share is 1.718 / 6.389, about 0.27, against 0.5 on
            // a straight line. k = 0 would be 0 / 0, hence the linear case.
            g = static_cast<float>(p0.y) + (k != 0.0f ? dy * std::expm1(k * t) / std::expm1(k) : dy * t);
        }
        // Pixels grow downward but the table grows upward: y = 50 in a height of 200 gives 0.75.
        table[static_cast<std::size_t>(n)] = 1.0f - g / height;
    }
    return table;
}

// Places the segments again from the one before the moved point onward, then wraps round to
// segment 0. With five points and four segments, index 2 places 1, 2, 3 and 0, while index 0
// places 0, 1, 2, 3 and 0. The check for two points also keeps span from being 0 in the modulo.
void NoteCurveEditor::EmitPointMoved(int index)
{
    if (index >= mPointCount)
        return;
    const int segments = GetSegmentCount();
    if (mPointCount >= 2) {
        const int span = mPointCount - 1;
        if (index > 0)
            for (int k = index; k <= segments + 1; ++k)
                PlaceSegment((k - 1) % span);
        else
            for (int k = 0; k <= segments; ++k)
                PlaceSegment(k % span);
    }
    NotifyPointMoved(index);
}

void NoteCurveEditor::UpdateViewFromModel(ParamId id)
{
    // This must come first: unused feedback slots hold the same value, so the search below would
    // take it for a note.
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (id == IdAt(kRecordPosition)) {
        LoadRecord();
        return;
    }
    // The table is written by this editor and never read back into the view.
    if (id == IdAt(kTablePosition))
        return;
    const auto feedback = std::find(mFeedbackIds.begin(), mFeedbackIds.end(), id);
    if (feedback == mFeedbackIds.end())
        return;
    const float v = GetParameterController(id).GetValue();
    // A value of 0 leaves a column that is already fading to finish by itself.
    if (v == 0.0f)
        return;
    const auto k = static_cast<std::size_t>(feedback - mFeedbackIds.begin());
    // A value of 1 or more is a full column; below 1 only the fading part above the bottom shows.
    mColumnHeights[k] = static_cast<int>(std::clamp(v, 0.0f, 1.0f)) * getHeight();
    mFadeCounters.Trigger(k);
    // Restarting a running timer would reset its interval, so a quick run of notes could hold back
    // the fading.
    if (!isTimerRunning())
        startTimer(FadeCounters::kTickMs);
    repaint();
}

// Repaints on the last tick too, so the final trace of a column is wiped when the timer stops.
void NoteCurveEditor::OnFadeTimer()
{
    if (!mFadeCounters.Tick())
        stopTimer();
    repaint();
}

void NoteCurveEditor::PaintContent(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    const float h = static_cast<float>(height);
    const juce::Colour grid =
        mSegmentColour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(mSegmentColour.getAlpha() * 0.5f))));
    g.setColour(grid);
    const float dashes[] = {2.0f, 2.0f};
    // One dashed line per octave, at notes 12, 24 and so on up to 120, the same positions as the
    // labels C-1 to C8 below. Note 60 is therefore labelled C3.
    for (int t = 12; t <= 120; t += 12) {
        const float x = std::floor(static_cast<float>(width) * static_cast<float>(t) * kNoteStep);
        g.drawDashedLine(juce::Line<float>(x, 0.0f, x, h), dashes, 2);
    }
    g.setColour(GetTextColour());
    g.setFont(juce::Font(0.05f * h));
    const int box = static_cast<int>(0.083f * h);
    const int labelY = static_cast<int>(0.87f * h);
    g.drawText("C-2", static_cast<int>(0.01f * static_cast<float>(width)), labelY, box, box, juce::Justification::bottomLeft);
    for (int i = -1; i <= 8; ++i) {
        const float x = std::floor(static_cast<float>(width) * static_cast<float>(12 * (i + 2)) * kNoteStep);
        g.drawText("C" + juce::String(i), static_cast<int>(0.01f * static_cast<float>(width) + x), labelY, box, box,
                   juce::Justification::bottomLeft);
    }
    for (int j = 0; j < kNotes; ++j) {
        const int c = mFadeCounters[static_cast<std::size_t>(j)];
        if (c <= 0)
            continue;
        const int x0 = NoteX(width, j);
        const float top = h - static_cast<float>(mColumnHeights[static_cast<std::size_t>(j)]) + 0.5f;
        // Nine one-pixel strips around the note. The share grows from the centre outward and is
        // squared: a counter of 10 gives 0.5 and alpha 64 in the middle, 0.9 and alpha 207 at the
        // edges.
        for (int x = x0 - 4; x <= x0 + 4; ++x) {
            const float share = static_cast<float>(c) * 0.01f * static_cast<float>(std::abs(x - x0) + 5);
            const float a = share * share;
            const int alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : juce::roundToInt(255.0f * a));
            const juce::Colour colour = mSegmentColour.withAlpha(static_cast<juce::uint8>(alpha));
            // A column of height 0 puts top half a pixel below the bottom edge, so the solid part
            // is skipped and only the gradient shows.
            if (top < h) {
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(static_cast<float>(x), top, 1.0f, h - top));
            }
            if (top > 0.0f) {
                g.setGradientFill(juce::ColourGradient(colour, static_cast<float>(x), top, colour.withAlpha(0.0f),
                                                       static_cast<float>(x), 0.0f, false));
                g.fillRect(juce::Rectangle<float>(static_cast<float>(x), 0.0f, 1.0f, top));
            }
        }
    }
    // Called last so that the base's drawing lands on top of the grid and the columns.
    IMultiPointEnvelopeEditor::PaintContent(g);
}

} // namespace Ondrel::JuceOndrelLib
