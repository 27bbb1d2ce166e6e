/*
 * Binds up to N draggable points to a flat table of parameter ids: four blocks of N (X, Y, synced
 * rate, unsynced rate), then eight single entries. Create reads the markup and has BuildTable lay
 * out the ids; the base class gets them in the same order, so one table position addresses both an
 * id and its controller. Mouse handlers and slots write parameters, and UpdateViewFromModel turns
 * an incoming change into point positions, visibility, selection and feedback state. Points past
 * the last active one are hidden but keep their parameters.
 */
#include "widgets/pads/JoystickPath.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

// Role texts in the order they are tried; the first four name a block of N consecutive ids.
constexpr std::array<std::string_view, 12> kRoleTexts{
    "First Point X", "First Point Y", "First Point Rate Synced", "First Point Rate UnSynced",
    "Last Active Point Index", "Edited Point", "Edited X", "Edited Y", "Edited Rate Synced",
    "Edited Rate UnSynced", "Feedback Next Point", "Feedback Position In Segment"};
// Maps the roles from the fifth text on to Single, whose order differs: the feedback entries come
// second and third there but last in the texts. It must keep step with kRoleTexts, or ids land in
// the wrong entries.
constexpr std::array<JoystickPath::Single, 8> kSingleOfRole{
    JoystickPath::kLastActive, JoystickPath::kEditedPoint,       JoystickPath::kEditedX,
    JoystickPath::kEditedY,    JoystickPath::kEditedRateSynced,  JoystickPath::kEditedRateUnSynced,
    JoystickPath::kFeedbackNext, JoystickPath::kFeedbackPosition};
constexpr int kBlockRoles = 4;

std::vector<DeclarativeUI::ParamId> ToIds(const std::vector<int>& table)
{
    std::vector<DeclarativeUI::ParamId> ids;
    ids.reserve(table.size());
    for (const int id : table)
        ids.push_back(id < 0 ? DeclarativeUI::kNoParamId : static_cast<DeclarativeUI::ParamId>(id));
    return ids;
}

// A uniform number in [0, 1) from the C generator.
float RandomUnit()
{
    return static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
}

} // namespace

// A name matches when it contains a role text; names that match none are skipped. A block role
// gives just the id of its first point and the others follow: with N = 4, a Y id of 20 fills
// positions 4 to 7 with 20 to 23. If two names share a role, the later one wins.
std::vector<int> JoystickPath::BuildTable(uint32_t pointCount, const std::vector<std::string>& names,
                                          const std::vector<DeclarativeUI::ParamId>& ids)
{
    std::vector<int> table(4 * pointCount + kSingleCount, -1);
    for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i) {
        const auto role = std::find_if(kRoleTexts.begin(), kRoleTexts.end(), [&](std::string_view text) {
            return names[i].find(text) != std::string::npos;
        });
        if (role == kRoleTexts.end() || ids[i] == DeclarativeUI::kNoParamId)
            continue;
        const auto roleIndex = static_cast<int>(role - kRoleTexts.begin());
        const int id = static_cast<int>(ids[i]);
        if (roleIndex < kBlockRoles) {
            for (uint32_t p = 0; p < pointCount; ++p)
                table[roleIndex * pointCount + p] = id + static_cast<int>(p);
        } else {
            table[4 * pointCount + kSingleOfRole[static_cast<std::size_t>(roleIndex - kBlockRoles)]] = id;
        }
    }
    // Rates, edited entries and the last active index may stay at -1, as Read and Write tolerate
    // unbound positions. X and Y may not, nor the feedback pair, which is required even when N is
    // 0.
    for (uint32_t p = 0; p < pointCount; ++p)
        if (table[p] < 0 || table[pointCount + p] < 0)
            throw std::logic_error("JoystickPath mandatory X or Y param missing");
    if (table[4 * pointCount + kFeedbackNext] < 0 || table[4 * pointCount + kFeedbackPosition] < 0)
        throw std::logic_error("JoystickPath mandatory feedback param missing");
    return table;
}

// The minimum is clamped to 1 .. N (to 1 when N is 0), so mMinPoints - 1 can't wrap and is a valid
// index whenever there are points. All N points are created here, hidden; adding one to the path
// later just shows the next.
JoystickPath::JoystickPath(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           uint32_t pointCount, const std::vector<int>& table, const Settings& settings)
    : SmartComponent(name), IViewControlled(generator, ToIds(table), this), mPointCount(pointCount), mTable(table),
      mMinPoints(std::clamp<uint32_t>(settings.minPoints, 1, std::max<uint32_t>(pointCount, 1))),
      mSegmentColour(settings.segmentColour)
{
    for (uint32_t i = 0; i < mPointCount; ++i) {
        auto point = std::make_unique<DraggablePoint>(std::to_string(i), this, static_cast<int>(i),
                                                      juce::Point<int>(0, 0), 26);
        point->setVisible(false);
        point->setInterceptsMouseClicks(true, true);
        point->setBounds(point->getX(), point->getY(), kPointSizeAtScaleOne, kPointSizeAtScaleOne);
        point->SetColour(juce::Colour(kPointColour));
        addChildComponent(point.get());
        mPoints.push_back(std::move(point));
    }
    RegisterSlot("ResetPath", DeclarativeUI::e_void_void, std::function<void()>([this] { ResetPath(); }));
    RegisterSlot("GenerateRandomPath", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { GenerateRandomPath(); }));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

JoystickPath::~JoystickPath()
{
    while (!mPoints.empty())
        mPoints.pop_back();
}

std::unique_ptr<JoystickPath> JoystickPath::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto* count = XMLUtils::GetAttribute("nb-points", node, style);
    const long long pointCount = count != nullptr ? std::stoll(count->value()) : 0;
    // Checked while still signed: cast to uint32_t, a negative count would become a huge one. A
    // missing attribute gives 0, a path without points.
    if (pointCount < 0 || pointCount > kMaxPoints)
        throw CException("JoystickPath " + name + ": nb-points must be between 0 and " + std::to_string(kMaxPoints) +
                             ".",
                         __FILE__, __LINE__);
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto n = static_cast<uint32_t>(pointCount);
    const std::vector<int> table = BuildTable(n, attributes.paramNames, attributes.paramIds);

    Settings settings;
    if (const auto* minimum = XMLUtils::GetAttribute("min-points", node, style))
        settings.minPoints = static_cast<uint32_t>(std::max(std::stoll(minimum->value()), 1LL));
    if (const auto colour = AColour::GetOptionalColourAttribute("segment-color", node, style, shared))
        settings.segmentColour = *colour;
    auto path = std::make_unique<JoystickPath>(name, shared.mGenerator, n, table, settings);

    DraggablePoint::ReadAttributes(*path, node, shared);
    if (XMLUtils::GetAttribute("pt-color", node, style) == nullptr)
        path->pointLook.colour = juce::Colour(kPointColour);
    for (auto& point : path->mPoints)
        point->ApplyLook(path->pointLook);
    if (const auto* image = XMLUtils::GetAttribute("pt-img-index", node, style)) {
        const long long index = std::stoll(image->value());
        if (index >= 0 && index < pointCount) {
            DraggablePoint& point = *path->mPoints[static_cast<std::size_t>(index)];
            point.SetDisplayImage(true);
            if (!path->pointLook.image.empty())
                point.SetImagePath("bg-image", path->pointLook.image);
        } else {
            OLOG("gui", CLog::kWarning, "JoystickPath " + name + ": pt-img-index " + std::to_string(index) +
                                            " is not a point index");
        }
    }
    return path;
}

DeclarativeUI::IParameterController* JoystickPath::At(uint32_t position) const
{
    const auto& entries = GetEntries();
    return position < entries.size() ? entries[position].controller.get() : nullptr;
}

float JoystickPath::Read(uint32_t position) const
{
    const auto* controller = At(position);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

// Writing to an unbound position does nothing, so callers need no checks for optional parameters.
void JoystickPath::Write(uint32_t position, float value, bool notify)
{
    if (auto* controller = At(position))
        controller->SetValue(notify, value);
}

uint32_t JoystickPath::StepIndexAt(uint32_t position) const
{
    const auto* controller = At(position);
    // N = 0 leaves early because std::clamp must not get an upper bound, N - 1, below its lower
    // one.
    if (controller == nullptr || mPointCount == 0)
        return 0;
    return static_cast<uint32_t>(std::clamp(controller->GetItemIndex(), 0, static_cast<int>(mPointCount) - 1));
}

float JoystickPath::StepValue(uint32_t index) const
{
    // Steps are spread evenly over 0 .. 1: with N = 5, index 2 gives 2 / 4 = 0.5. A single step
    // would divide by zero.
    return mPointCount > 1 ? static_cast<float>(index) / static_cast<float>(mPointCount - 1) : 0.0f;
}

int JoystickPath::GetPointSize() const
{
    return static_cast<int>(mPointScale * static_cast<float>(kPointSizeAtScaleOne));
}

void JoystickPath::ConstrainPoint(float& x, float& y) const
{
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
}

// v runs downwards, so callers pass 1 - Y. Centres stay half a point size from the edges: with
// width 500 and size 80, x = 0.25 gives 40 + 0.25 * 420 = 145.
void JoystickPath::PlacePoint(uint32_t index, float x, float v)
{
    if (index >= mPoints.size())
        return;
    const float s = static_cast<float>(GetPointSize());
    const juce::Point<int> centre(static_cast<int>(s / 2.0f + x * (static_cast<float>(getWidth()) - s)),
                                  static_cast<int>(s / 2.0f + v * (static_cast<float>(getHeight()) - s)));
    mPoints[index]->SetPosition(centre);
}

// Inverse of PlacePoint, with Y turned upwards: in the same example pixel 145 gives (145 - 40) /
// 420 = 0.25. A span of zero gives 0 instead of a division by zero, and a click in the margin is
// limited to the nearest edge.
juce::Point<float> JoystickPath::ValuesAt(juce::Point<int> position) const
{
    const float s = static_cast<float>(GetPointSize());
    const float spanX = static_cast<float>(getWidth()) - s;
    const float spanY = static_cast<float>(getHeight()) - s;
    float x = spanX != 0.0f ? (static_cast<float>(position.x) - s / 2.0f) / spanX : 0.0f;
    float y = spanY != 0.0f ? 1.0f - (static_cast<float>(position.y) - s / 2.0f) / spanY : 0.0f;
    ConstrainPoint(x, y);
    return {x, y};
}

juce::Point<float> JoystickPath::PointCentre(uint32_t index) const
{
    const DraggablePoint& point = *mPoints[index];
    const float half = static_cast<float>(point.getWidth()) / 2.0f;
    return {static_cast<float>(point.getX()) + half, static_cast<float>(point.getY()) + half};
}

bool JoystickPath::RemoveLastPoint()
{
    // mLastActive is an index, so the active count is one more: with a minimum of 2, index 1 is
    // refused. As the minimum is at least 1, the decrement can't pass 0.
    if (mLastActive + 1 <= mMinPoints)
        return false;
    --mLastActive;
    const float v = StepValue(mLastActive);
    Write(SingleAt(kLastActive), v, true);
    Write(SingleAt(kEditedPoint), v, true);
    return true;
}

void JoystickPath::AddPoint(juce::Point<int> position)
{
    if (mPointCount == 0 || mLastActive >= mPointCount - 1)
        return;
    const juce::Point<float> values = ValuesAt(position);
    // Raised before the writes, because UpdateViewFromModel pulls an edited index above
    // mLastActive back down.
    ++mLastActive;
    const float v = StepValue(mLastActive);
    Write(SingleAt(kEditedPoint), v, true);
    Write(SingleAt(kLastActive), v, true);
    Write(XAt(mLastActive), values.x, true);
    Write(YAt(mLastActive), values.y, true);
}

void JoystickPath::mouseDown(const juce::MouseEvent& e)
{
    const int flags = e.mods.getRawFlags();
    // Ctrl with the left button (0x12) also matches the removal mask. The second test excludes
    // that mask again, so a removal refused at the minimum doesn't turn into an added point.
    if ((flags & kRemoveMask) != 0 && RemoveLastPoint())
        return;
    if ((flags & kRemoveMask) == 0 && (flags & kLeftButton) != 0)
        AddPoint(e.getPosition());
}

void JoystickPath::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    const int flags = e.mods.getRawFlags();
    if ((flags & kRemoveMask) != 0) {
        RemoveLastPoint();
        return;
    }
    if ((flags & kLeftButton) != 0 && index >= 0)
        Write(SingleAt(kEditedPoint), StepValue(static_cast<uint32_t>(index)), true);
}

// Uses the ValuesAt formula without its clamping, so the snap distance is measured from the raw
// position. The point isn't placed here: PlacePoint runs when the new X and Y reach
// UpdateViewFromModel.
void JoystickPath::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    if (index < 0 || static_cast<uint32_t>(index) >= mPointCount)
        return;
    const auto i = static_cast<uint32_t>(index);
    const float s = static_cast<float>(GetPointSize());
    const float spanX = static_cast<float>(getWidth()) - s;
    const float spanY = static_cast<float>(getHeight()) - s;
    float x = spanX != 0.0f ? (static_cast<float>(centre.x) - s / 2.0f) / spanX : 0.0f;
    float y = spanY != 0.0f ? 1.0f - (static_cast<float>(centre.y) - s / 2.0f) / spanY : 0.0f;
    const float x0 = Read(XAt(0));
    const float y0 = Read(YAt(0));
    // Other points snap onto point 0 when both axes are within 0.05, which lets a path end exactly
    // where it starts: with point 0 at (0.5, 0.5), (0.53, 0.48) snaps and (0.56, 0.5) doesn't.
    // Shift turns this off.
    if (i != 0 && !e.mods.isShiftDown() && std::fabs(x0 - x) < kSnapDistance && std::fabs(y0 - y) < kSnapDistance) {
        x = x0;
        y = y0;
    } else {
        ConstrainPoint(x, y);
    }
    Write(XAt(i), x, true);
    Write(YAt(i), y, true);
}

void JoystickPath::OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&)
{
    if (index != 0 || mPointCount == 0)
        return;
    Write(XAt(0), 0.5f, true);
    Write(YAt(0), 0.5f, true);
}

void JoystickPath::ShowActivePoints()
{
    for (uint32_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->setVisible(i <= mLastActive);
}

void JoystickPath::SelectEditedPoint(uint32_t index)
{
    // mEditedPoint changes before the mirrors are written, since edited values arriving in
    // UpdateViewFromModel go to the point it names.
    mPoints[mEditedPoint]->SetCircled(false);
    mPoints[index]->SetCircled(true);
    mEditedPoint = index;
    Write(SingleAt(kEditedX), Read(XAt(index)), false);
    Write(SingleAt(kEditedY), Read(YAt(index)), false);
    Write(SingleAt(kEditedRateSynced), Read(RateSyncedAt(index)), false);
    Write(SingleAt(kEditedRateUnSynced), Read(RateUnSyncedAt(index)), false);
}

// A change is routed by the first table position that holds its id. The single entries are tested
// first, so the range tests at the end meet just the blocks of N. An id outside the table, or a
// path without points, leads to a plain repaint.
void JoystickPath::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto found = std::find(mTable.begin(), mTable.end(), static_cast<int>(id));
    if (id == DeclarativeUI::kNoParamId || found == mTable.end() || mPointCount == 0) {
        repaint();
        return;
    }
    const auto p = static_cast<uint32_t>(found - mTable.begin());
    const uint32_t n = mPointCount;
    if (p == SingleAt(kLastActive)) {
        // The minimum wins over the parameter: with mMinPoints = 3, an incoming index of 1 becomes
        // 2.
        mLastActive = std::max(mMinPoints - 1, StepIndexAt(p));
        ShowActivePoints();
        if (IsBound(SingleAt(kEditedPoint))) {
            // A single active point forces editing back to point 0; with more, editing moves on
            // from point 0 to point 1.
            if (mLastActive == 0)
                Write(SingleAt(kEditedPoint), 0.0f, true);
            else if (mEditedPoint == 0)
                Write(SingleAt(kEditedPoint), StepValue(1), true);
        }
    } else if (p == SingleAt(kEditedPoint)) {
        const uint32_t k = StepIndexAt(p);
        // An index past the last active point is corrected in the parameter, not selected: with N
        // = 5 and mLastActive = 2, index 4 is written back as 0.5. The selection follows when the
        // corrected value arrives.
        if (mLastActive != 0 && k > mLastActive) {
            Write(p, StepValue(mLastActive), true);
            return;
        }
        if (mLastActive == 0 && k != 0) {
            Write(p, 0.0f, true);
            return;
        }
        if (k != mEditedPoint)
            SelectEditedPoint(k);
    } else if (p >= SingleAt(kEditedX) && p <= SingleAt(kEditedRateUnSynced)) {
        // Same order as kEditedX to kEditedRateUnSynced in Single, because the offset from
        // kEditedX picks the target: offset 2 is the synced rate.
        const std::array<uint32_t, 4> targets{XAt(mEditedPoint), YAt(mEditedPoint), RateSyncedAt(mEditedPoint),
                                              RateUnSyncedAt(mEditedPoint)};
        Write(targets[p - SingleAt(kEditedX)], Read(p), true);
        return;
    } else if (p == SingleAt(kFeedbackNext)) {
        mFeedbackNext = StepIndexAt(p);
    } else if (p == SingleAt(kFeedbackPosition)) {
        mFeedbackPosition = Read(p);
    } else if (p < 2 * n) {
        const uint32_t i = p % n;
        float x = Read(XAt(i));
        float v = 1.0f - Read(YAt(i));
        ConstrainPoint(x, v);
        PlacePoint(i, x, v);
        // The reverse of the branch that writes an edited value to its point; this direction
        // passes notify as false.
        if (i == mEditedPoint)
            Write(SingleAt(p < n ? kEditedX : kEditedY), Read(p), false);
    } else if (p < 4 * n) {
        const uint32_t i = p % n;
        if (i == mEditedPoint)
            Write(SingleAt(p < 3 * n ? kEditedRateSynced : kEditedRateUnSynced), Read(p), false);
    }
    repaint();
}

void JoystickPath::ResetPath()
{
    Write(SingleAt(kLastActive), StepValue(mMinPoints - 1), true);
    for (const bool synced : {false, true}) {
        const auto rate = [&](uint32_t i) { return synced ? RateSyncedAt(i) : RateUnSyncedAt(i); };
        // BuildTable fills a rate block whole or not at all, so its first entry speaks for the
        // block.
        if (mPointCount == 0 || !IsBound(rate(0)))
            continue;
        for (uint32_t i = 0; i < mPointCount; ++i)
            if (auto* controller = At(rate(i)))
                controller->SetValue(false, controller->GetDefaultValue());
    }
}

void JoystickPath::GenerateRandomPath()
{
    // One point alone has no path to make.
    if (mPointCount < 2)
        return;
    // k is 1 .. N - 1: with N = 5, rand() % 4 + 1 gives 1 to 4. The loop starts at 1, so point 0
    // keeps its position and rates.
    const auto k = static_cast<uint32_t>(std::rand()) % (mPointCount - 1) + 1;
    Write(SingleAt(kLastActive), StepValue(k), true);
    for (uint32_t i = 1; i <= k; ++i) {
        Write(XAt(i), RandomUnit(), true);
        Write(YAt(i), RandomUnit(), true);
        const float rate = RandomUnit();
        Write(RateSyncedAt(i), rate, true);
        Write(RateUnSyncedAt(i), rate, true);
    }
}

void JoystickPath::LayoutChildren()
{
    // Comes first, as GetPointSize and through it PlacePoint depend on the scale. Hidden points
    // are laid out too, so they are in place when they become active.
    mPointScale = GetScale();
    const int s = GetPointSize();
    for (uint32_t i = 0; i < mPoints.size(); ++i) {
        mPoints[i]->setSize(s, s);
        PlacePoint(i, Read(XAt(i)), 1.0f - Read(YAt(i)));
    }
    repaint();
}

std::optional<juce::Point<float>> JoystickPath::FeedbackDotCentre() const
{
    // The dot lies on the segment from j - 1 to j. Point 0 has no segment before it, and position
    // 0 on the way to point 1 shows no dot.
    const uint32_t j = mFeedbackNext;
    if (j == 0 || j >= mPointCount || (j == 1 && mFeedbackPosition == 0.0f))
        return std::nullopt;
    const float c = mFeedbackPosition;
    // Linear between the two centres: c = 0.25 weighs point j - 1 by 0.75 and point j by 0.25.
    return PointCentre(j - 1) * (1.0f - c) + PointCentre(j) * c;
}

void JoystickPath::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float k = GetScale();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(juce::Colour(kPointColour).withAlpha(static_cast<juce::uint8>(0x59)));
    g.drawLine(w / 2.0f, 0.0f, w / 2.0f, h, 4.0f * k);
    g.drawLine(0.0f, h / 2.0f, w, h / 2.0f, 4.0f * k);
    g.setColour(mSegmentColour);
    // Index 3 means four active points and three segments; the second test keeps i + 1 a valid
    // point.
    for (uint32_t i = 0; i < mLastActive && i + 1 < mPointCount; ++i)
        g.drawLine(juce::Line<float>(PointCentre(i), PointCentre(i + 1)), 4.0f * k);
    if (const auto dot = FeedbackDotCentre()) {
        const float d = kFeedbackDotSize * k;
        g.fillEllipse(dot->x - d / 2.0f, dot->y - d / 2.0f, d, d);
    }
}

} // namespace Ondrel::JuceOndrelLib
