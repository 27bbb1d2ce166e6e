/*
 * Keeps an on-screen polyline curve and a list of parameters in step, in both directions, and
 * draws fading bars for incoming feedback values. A parameter change enters through
 * OnParamChanged, which tells feedback, point and count ids apart and starts a fade, moves one
 * point or rebuilds them all. Mouse actions go the other way: the base class or a removal changes
 * the points, then SendPointsToParameters writes the whole curve out. The fade timer only runs
 * down the counters and repaints; PaintContent turns the counters and the stored feedback values
 * into bars on top of the base drawing.
 */
#include "widgets/curves/VelocityCurveEditor.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

constexpr float kVelocityStep = 0.007874016f; // 1 / 127
const juce::Colour kBarColour(0xFFD3D3D3);

} // namespace

// The id check sits in the base initialiser, so a list of the wrong size throws before the body
// indexes into it. It returns the same list, which lets it wrap the argument.
VelocityCurveEditor::VelocityCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<ParamId>& ids)
    : BasicCurveEditor(name), IViewControlled(generator, CheckParameterIds(ids), this),
      mFadeCounters(kFeedbackCount), mFeedbackValues(kFeedbackCount, 0.0f)
{
    std::copy(ids.begin(), ids.begin() + kFeedbackCount, mFeedbackIds.begin());
    mCountId = ids[kFeedbackCount];
    // Pairs start right after the count id, at index 129. With 133 ids the loop takes 129/130 and
    // 131/132, so two points can be stored.
    for (std::size_t i = kFeedbackCount + 1; i + 1 < ids.size(); i += 2)
        mPointIds.emplace_back(ids[i], ids[i + 1]);
    mMaxPoints = static_cast<int>(mPointIds.size());
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    // Stopped here, while the counters and values that the callback uses still exist.
    stopTimer();
}

const std::vector<ParamId>& VelocityCurveEditor::CheckParameterIds(const std::vector<ParamId>& ids)
{
    // 128 feedback ids, the count, then pairs: fewer ids would be read past.
    if (ids.size() < kFeedbackCount + 1 || (ids.size() - kFeedbackCount - 1) % 2 != 0)
        throw Ondrel::CException("Velocity curve editor - Wrong number of curve parameters", __FILE__, __LINE__);
    return ids;
}

std::vector<ParamId> VelocityCurveEditor::ReadParameterIds(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    // A single id becomes a list of one, so that the check below refuses it with the same
    // exception as an empty list.
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    CheckParameterIds(ids);
    return ids;
}

juce::Colour VelocityCurveEditor::BarColour(int counter)
{
    const float share = static_cast<float>(counter) / static_cast<float>(kFreshBar);
    // Each tick left is worth 12.75 of alpha, a twentieth of 255, so 4 ticks give 51. A count of
    // kFreshBar or more is opaque, and a negative one is held at 0 before the narrowing to 8 bits.
    const int alpha = share >= 1.0f ? 255 : std::max(0, juce::roundToInt(static_cast<float>(counter) * 12.75f));
    return kBarColour.withAlpha(static_cast<juce::uint8>(alpha));
}

std::unique_ptr<VelocityCurveEditor> VelocityCurveEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    auto editor = std::make_unique<VelocityCurveEditor>(name, shared.mGenerator, ReadParameterIds(node, name, shared));
    editor->ReadCurveAttributes(node);
    return editor;
}

float VelocityCurveEditor::ValueOf(ParamId id)
{
    return GetParameterController(id).GetValue();
}

// Rounds to a whole step of 0 to 127 first and scales afterwards, so stored values lie on the
// velocity grid. With a width of 254, x = 100 gives step 50 and the value 0.3937. A size of zero
// counts as 1 to avoid dividing by it.
juce::Point<float> VelocityCurveEditor::ToParameters(juce::Point<int> centre) const
{
    const float width = static_cast<float>(std::max(1, getWidth()));
    const float height = static_cast<float>(std::max(1, getHeight()));
    return {std::round(static_cast<float>(centre.x) * 127.0f / width) * kVelocityStep,
            std::round(127.0f - static_cast<float>(centre.y) * 127.0f / height) * kVelocityStep};
}

juce::Point<int> VelocityCurveEditor::ToPixels(float x, float y) const
{
    // Pixel y grows downwards while the parameter grows upwards: with a height of 200, y = 0.25
    // lands on pixel 150. The result is truncated, not rounded.
    return {static_cast<int>(static_cast<float>(getWidth()) * x),
            static_cast<int>(static_cast<float>(getHeight()) * (1.0f - y))};
}

void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    BasicCurveEditor::UpdateAfterChildrenLoading();
    // The count goes first because it creates the points that the following calls move. Those
    // calls are still needed: the count branch returns early when the number already matches, and
    // it does not pin the end points.
    OnParamChanged(mCountId);
    for (const auto& [x, y] : mPointIds) {
        OnParamChanged(x);
        OnParamChanged(y);
    }
}

void VelocityCurveEditor::OnParamChanged(ParamId id)
{
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (const auto feedback = std::find(mFeedbackIds.begin(), mFeedbackIds.end(), id); feedback != mFeedbackIds.end()) {
        const float v = ValueOf(id);
        // Written as a negated range so that NaN is refused as well. A value of 0 starts nothing
        // and leaves a running fade alone.
        if (!(v > 0.0f && v <= 1.0f))
            return;
        const auto k = static_cast<std::size_t>(feedback - mFeedbackIds.begin());
        mFadeCounters.Trigger(k);
        mFeedbackValues[k] = v;
        // One timer serves all the bars; the counters keep their separate progress.
        startTimer(kFadeTickMs);
        return;
    }
    for (std::size_t c = 0; c < mPointIds.size(); ++c) {
        const auto& [xId, yId] = mPointIds[c];
        if (id != xId && id != yId)
            continue;
        const int count = GetPointCount();
        // A pair beyond the current count has no point on screen, so its change is ignored until
        // the count grows.
        if (static_cast<int>(c) >= count)
            return;
        float x = ValueOf(xId);
        const float y = ValueOf(yId);
        // The first and last points stay at the left and right edges whatever their x parameters
        // say; only their y is taken.
        if (c == 0)
            x = 0.0f;
        else if (static_cast<int>(c) == count - 1)
            x = 1.0f;
        const juce::Point<int> pixel = ToPixels(x, y);
        // Parameter changes smaller than a pixel end here, without rebuilding the path.
        if (GetCentre(static_cast<int>(c)) == pixel)
            return;
        GetPoint(static_cast<int>(c)).SetPosition(pixel);
        UpdatePath();
        return;
    }
    if (id != mCountId)
        return;
    // More points than there are parameter pairs cannot be stored: the count is bounded by them.
    const int n = std::min(GetParameterController(id).GetItemIndex(), static_cast<int>(mPointIds.size()));
    // Fewer than two points make no line, so such a count leaves the present curve as it is.
    if (n <= 1 || n == GetPointCount())
        return;
    RemoveAllPoints();
    for (int j = 0; j < n; ++j) {
        const auto& [xId, yId] = mPointIds[static_cast<std::size_t>(j)];
        const juce::Point<int> pixel = ToPixels(ValueOf(xId), ValueOf(yId));
        AddPoint(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    }
    PlaceAllPoints();
    UpdatePath();
}

void VelocityCurveEditor::SendPointsToParameters()
{
    const int count = GetPointCount();
    // The count is sent as a share of the maximum: 5 points out of 10 pairs give 0.5.
    SetParamIdValue(mCountId, false, mMaxPoints > 0 ? static_cast<float>(count) / static_cast<float>(mMaxPoints) : 0.0f);
    for (int j = 0; j < count && j < static_cast<int>(mPointIds.size()); ++j) {
        const juce::Point<float> value = ToParameters(GetCentre(j));
        SetParamIdValue(mPointIds[static_cast<std::size_t>(j)].first, false, value.x);
        SetParamIdValue(mPointIds[static_cast<std::size_t>(j)].second, false, value.y);
    }
}

void VelocityCurveEditor::OnPointDragged(int index, juce::Point<int> position)
{
    // The base call comes first because the parameters are written from the centres it leaves
    // behind.
    BasicCurveEditor::OnPointDragged(index, position);
    SendPointsToParameters();
}

void VelocityCurveEditor::OnPointPressed(int index, const juce::MouseEvent& e)
{
    // Only a press with Ctrl or the right button removes a point; other presses change nothing
    // here.
    if (!e.mods.isCtrlDown() && !e.mods.isRightButtonDown())
        return;
    if (index < GetPointCount()) {
        RemovePoint(index);
        UpdatePath();
    }
    SendPointsToParameters();
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    BasicCurveEditor::mouseDown(e);
    if (e.mods.isLeftButtonDown())
        SendPointsToParameters();
}

void VelocityCurveEditor::OnFadeTimer()
{
    // The repaint also follows the last tick, so the final counters reach the screen.
    if (!mFadeCounters.Tick())
        stopTimer();
    repaint();
}

int VelocityCurveEditor::BarX(int k) const
{
    const int p = ScaledPointSize();
    // Values 0 to 1 span the width less one point size, shifted by half of it: width 400, point
    // size 10 and value 0.5 give x = 200.
    return static_cast<int>(static_cast<float>(getWidth() - p) * mFeedbackValues[static_cast<std::size_t>(k)] +
                            static_cast<float>(p / 2));
}

// Needs at least two points. It takes the segment ending at the first inner point right of x, so
// an x left of the first point extends the first segment.
int VelocityCurveEditor::CurveYAt(int x) const
{
    const int count = GetPointCount();
    int l = count - 1; // no point right of x: the last segment, extended
    for (int i = 1; i + 1 < count; ++i)
        if (GetCentre(i).x > x) {
            l = i;
            break;
        }
    const juce::Point<int> a = GetCentre(l - 1), b = GetCentre(l);
    // A vertical segment has no slope and would divide by zero.
    if (a.x == b.x)
        return a.y;
    // Multiplying before the integer division keeps the precision: from (0, 100) to (50, 0), x =
    // 20 gives 100 - 2000 / 50 = 60.
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

void VelocityCurveEditor::PaintContent(juce::Graphics& g)
{
    BasicCurveEditor::PaintContent(g);
    // With a single point, CurveYAt would ask for the centre at index -1.
    if (GetPointCount() < 2)
        return;
    const int height = getHeight();
    for (int k = 0; k < kFeedbackCount; ++k) {
        const int counter = mFadeCounters[static_cast<std::size_t>(k)];
        if (counter < 1)
            continue;
        const int x = BarX(k);
        const int y = CurveYAt(x);
        // A curve at or below the bottom edge leaves no height for a bar.
        if (y >= height)
            continue;
        g.setColour(BarColour(counter));
        g.fillRect(x, y, 1, height - y);
    }
}

} // namespace Ondrel::JuceOndrelLib
