// The function editor's model: construction, sizing, the point operations,
// sustain and loop points, modes and the parameters it follows.
#include "widgets/sequencers/FunctionEditor.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "Samples/ISamplesManager.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "widgets/controls/CopyBlockComponent.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/files/MiniFileBrowser.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {

// The editor's parameter roles, by role index, are the shared constants' list.
constexpr const auto& kRoleNames = kFunctionEditorRoles;

// Called while the base classes are still being constructed, so it works from its arguments alone
// and touches no editor member.
DeclarativeUI::ParamAttributesWithExpectedNames Params(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared,
                                                       const std::vector<std::string>& extraNames)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return {FunctionEditor::RoleNames(extraNames), record.paramNames, record.paramIds, shared.mGenerator};
}

} // namespace

// An absolute right-hand side would make the path operator drop the root: "/presets/a" under
// "/data" would give "/presets/a", while relative_path() makes it "/data/presets/a".
std::string FunctionEditor::JoinedPath(const std::string& root, const std::string& relative)
{
    // A leading separator does not make the joined name leave the root.
    return (std::filesystem::path(root) / std::filesystem::path(relative).relative_path()).string();
}

// Extra names go behind the built-in roles, so the role constants that index mParamIds and
// kRoleNames keep their positions when a caller adds parameters.
std::vector<std::string> FunctionEditor::RoleNames(const std::vector<std::string>& extraNames)
{
    std::vector<std::string> names(kRoleNames.begin(), kRoleNames.end());
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    return names;
}

FunctionEditor::FunctionEditor(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                               const std::vector<std::string>& extraNames)
    : SmartComponent(name), IViewControlledWithParamList(Params(node, name, shared, extraNames), this)
{
    // The attributes have to be read first, because the folders, margin, point settings and
    // colours below are taken from them.
    ReadFunctionEditorAttributes(node, shared);
    if (mIsSamplePath)
        rootFolder = shared.mSamplesManager != nullptr ? shared.mSamplesManager->GetSamplesRootFolder() : std::string();
    else
        rootFolder = shared.mResourcesFolder;
    presetFolder = JoinedPath(rootFolder, mPresetFolder);
    // Half a point's size stays free at each edge, so that a point centred on the border still
    // fits inside. SizeFromScale later replaces this unscaled margin.
    const float margin = static_cast<float>(mPointSize) / 2.0f;
    ScreenProperty::SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    points.SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    points.pointSize = mPointSize;
    points.segmentHandleSize = mSegmentHandleSize;
    points.snapRadius = {10.0f, 10.0f};
    points.maxTension = mMaxTension;
    points.edgeContinuity = mEdgeContinuity;
    // These 1 to 24 divisions stand only while the vertical grid parameter is unbound; otherwise
    // ReplaceChoicesFromParameter overwrites them below.
    for (std::uint8_t i = 1; i <= 24; ++i)
        verticalDivisionChoices.push_back(i);
    sustainColour = mPointColour;
    loopStartColour = mPointColour;

    DraggablePoint::ReadAttributes(*this, node, shared);
    mPointsContainer = std::make_unique<OpenGLRenderedSmartComponent>(name + "PtsContainer");
    // The container covers the whole editor but takes no clicks itself: its points and handles
    // receive them, and a click on an empty spot falls through to the editor.
    mPointsContainer->setInterceptsMouseClicks(false, true);
    addAndMakeVisible(*mPointsContainer);
    setWantsKeyboardFocus(true);
    ReplaceChoicesFromParameter(kHorizontalGrid, horizontalDivisionChoices);
    ReplaceChoicesFromParameter(kVerticalGrid, verticalDivisionChoices);
    // An initial guess from the reset level, which stands until the bipolar parameter reports a
    // value through UpdateViewFromModel.
    bipolar = mResetValue == 0.5f;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    // The curve is drawn in the parent's OpenGL pass; the grid and the overlay are painted.
    mUsesOpenGL = true;
    // UpdateViewFromModel reads these two as a pair, and an unbound role would quietly read as 0,
    // so a missing one stops the construction instead.
    if (mStereoFeedback) {
        for (const int entry : {kFeedbackPhaseAdditional, kFeedbackNextSegmentAdditional})
            if (!IsBound(entry))
                throw Ondrel::CException("Mandatory param " + std::string(kRoleNames[entry]) + " not found ", __FILE__,
                                         __LINE__);
    }
    // PlacePins, SetFunctionMode and LayoutChildren use both pins without a null check, so they
    // exist from here on. They become visible children only in UpdateAfterChildrenLoading.
    mStartPin = std::make_unique<LooperPin>(name + "StartPin", 0, this);
    mEndPin = std::make_unique<LooperPin>(name + "EndPin", 1, this);
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        pin->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

FunctionEditor::~FunctionEditor()
{
    // Detaching the components in the destructor's body guarantees that the container and the
    // selection lists still exist, whatever order the members are declared in.
    for (FunctionPoint& record : points)
        RemoveComponents(record);
    points.clear();
}

// A role counts as bound only if the list reaches that far and its slot holds a real id. Negative
// entries are refused before the cast to an unsigned index.
bool FunctionEditor::IsBound(int entry) const
{
    return entry >= 0 && static_cast<std::size_t>(entry) < mParamIds.size() &&
           mParamIds[static_cast<std::size_t>(entry)] != DeclarativeUI::kNoParamId;
}

DeclarativeUI::ParamId FunctionEditor::IdOf(int entry) const
{
    return IsBound(entry) ? mParamIds[static_cast<std::size_t>(entry)] : DeclarativeUI::kNoParamId;
}

// An unbound role reads as 0, the same as a parameter set to 0. Callers that must tell the two
// apart ask IsBound first, as ResetFunction does.
float FunctionEditor::ValueOf(int entry)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(entry));
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

namespace {

// A discrete parameter's item index, else its value truncated.
int IntegerValue(const DeclarativeUI::IParameterController* controller)
{
    if (controller == nullptr)
        return 0;
    return controller->GetItemCount() > 0 ? controller->GetItemIndex() : static_cast<int>(controller->GetValue());
}

} // namespace

// Without a controller the present choices stay. Otherwise each item contributes its leading
// number, so "8 steps" gives 8 and text without one gives 0. A parameter without items leaves the
// list empty, and UpdateViewFromModel then keeps the current division count.
void FunctionEditor::ReplaceChoicesFromParameter(int entry, std::vector<std::uint8_t>& choices)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(entry));
    if (controller == nullptr)
        return;
    choices.clear();
    for (const std::string& text : controller->GetItemList())
        choices.push_back(static_cast<std::uint8_t>(std::strtol(text.c_str(), nullptr, 10)));
}

// The geometry is held twice, in the editor's own base and in the points, and both copies must
// change together: AddPointAtPixel clamps with the first and converts with the second. A point
// size of 10 at scale 1.5 gives a margin of 7.5. Anything that uses UsableHeight or ToScreen has
// to come after this.
void FunctionEditor::SizeFromScale()
{
    const float scale = GetScale();
    const float margin = static_cast<float>(mPointSize) * scale / 2.0f;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    ScreenProperty::SetScreenProperty(w, h, margin);
    points.SetScreenProperty(w, h, margin);
    points.scale = scale;
}

void FunctionEditor::UpdateAfterChildrenLoading()
{
    SizeFromScale();
    juce::Font iconFont(static_cast<float>(kPencilCursorSize));
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        iconFont = lookAndFeel->GetIconFont();
    pencilImage = MakePencilImage(iconFont);
    pencilCursor = juce::MouseCursor(pencilImage, kPencilHotSpot.x, kPencilHotSpot.y);
    // The pins are square and follow the usable height, which is why SizeFromScale has to run
    // first.
    const int side = static_cast<int>(mPinSize * points.UsableHeight());
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
        pin->setSize(side, side);
        addAndMakeVisible(*pin);
        // Behind the points container, a pin cannot take a click meant for a point or handle that
        // overlaps it.
        pin->toBack();
    }
    // Both pointers are cleared first so that a repeated call cannot keep a child that has left
    // the list. The loop then keeps the first match of each type and ignores later ones.
    fileBrowser = nullptr;
    copyBlock = nullptr;
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        if (fileBrowser == nullptr)
            fileBrowser = dynamic_cast<MiniFileBrowser*>(entry.child.get());
        if (copyBlock == nullptr)
            copyBlock = dynamic_cast<CopyBlockComponent*>(entry.child.get());
    }
    MarkRenderDirty();
}

// Rebuilds every pixel value from the normalised positions, which are the lasting ones, so
// resizing back and forth adds no rounding drift to the function.
void FunctionEditor::LayoutChildren()
{
    SizeFromScale();
    const int pointSide = static_cast<int>(static_cast<float>(mPointSize) * points.scale);
    const int handleSide = static_cast<int>(static_cast<float>(mSegmentHandleSize) * points.scale);
    for (FunctionPoint& record : points) {
        record.point->setSize(pointSide, pointSide);
        record.screenPosition = points.ToScreen(record.position);
        record.point->SetPosition(record.screenPosition.roundToInt());
        record.segment->setSize(handleSide, handleSide);
    }
    // A separate loop, so that all the screen positions are current before the first handle is
    // placed.
    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    mPointsContainer->SetContext(GetContext());
    mPointsContainer->setBounds(getLocalBounds());
    SmartComponent::LayoutChildren();
    if (!points.empty())
        MarkRenderDirty();
    const int side = static_cast<int>(mPinSize * points.UsableHeight());
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        pin->setSize(side, side);
    // Comes after the pins are resized, because the end pin's left edge is worked out from its
    // width.
    PlacePins();
}

// Expects a record that is already in the points list. The handle goes to the back of the
// container so that a point lying over it is drawn on top and gets the click.
void FunctionEditor::AddComponents(FunctionPoint& record)
{
    record.point->ApplyLook(pointLook);
    record.segment->mColour = mCurveColour;
    mPointsContainer->addAndMakeVisible(*record.segment);
    record.segment->toBack();
    mPointsContainer->addAndMakeVisible(*record.point);
}

// Must run before a record is destroyed. The selection lists and grabbedPoint hold plain pointers
// to its components, and they would dangle if the record went first. It leaves the points list
// itself alone, so callers may loop over that list while calling it.
void FunctionEditor::RemoveComponents(FunctionPoint& record)
{
    mPointsContainer->removeChildComponent(record.point.get());
    mPointsContainer->removeChildComponent(record.segment.get());
    selectedPoints.erase(std::remove(selectedPoints.begin(), selectedPoints.end(), record.point.get()),
                         selectedPoints.end());
    selectedSegments.erase(std::remove(selectedSegments.begin(), selectedSegments.end(), record.segment.get()),
                           selectedSegments.end());
    if (grabbedPoint == record.point.get())
        grabbedPoint = nullptr;
}

// Returns the stored index, not the place in the list, so it is right only if Renumber has run
// after an erase or a sort. An unknown pointer gives -1, which CanRemovePoint refuses.
int FunctionEditor::IndexOf(const DraggablePoint* point) const
{
    for (const FunctionPoint& record : points)
        if (record.point.get() == point)
            return record.index;
    return -1;
}

int FunctionEditor::IndexOf(const BendableSegment* segment) const
{
    for (const FunctionPoint& record : points)
        if (record.segment.get() == segment)
            return record.index;
    return -1;
}

bool FunctionEditor::IsSelected(const DraggablePoint* point) const
{
    return std::find(selectedPoints.begin(), selectedPoints.end(), point) != selectedPoints.end();
}

bool FunctionEditor::IsSelected(const BendableSegment* segment) const
{
    return std::find(selectedSegments.begin(), selectedSegments.end(), segment) != selectedSegments.end();
}

void FunctionEditor::AddPointAtPixel(float x, float y)
{
    // At the limit nothing is added, and grabbedPoint is cleared so that it does not go on naming
    // an earlier point as the one just placed.
    if (points.size() >= mPointsLimit) {
        grabbedPoint = nullptr;
        return;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the editor is still smaller than two margins.
    juce::Point<float> pixel{std::clamp(x, margin, std::max(margin, width - margin)),
                             std::clamp(y, margin, std::max(margin, height - margin))};
    // Positions that come from the model are kept as they are; only the user's own points are
    // pulled to the grid.
    if (!updatingFromModel && points.snapEnabled)
        pixel = points.Snap(pixel);
    const juce::Point<float> position = points.ToNormalised(pixel);
    FunctionPoint& record = points.AddPoint(this, this, false, position.x, position.y, 0.0f);
    const int index = record.index;
    grabbedPoint = record.point.get();
    AddComponents(record);
    MarkRenderDirty();
    if (!updatingFromModel) {
        // A point inserted at or before a marker pushes that marker up by one, so it stays on the
        // same point: sustain 2 becomes 3 after an insertion at index 1. Sustain has to move
        // first, since in loop mode SetLoopStartPoint would take a start beyond the old sustain
        // index as a request to swap the two.
        if (sustainIndex >= index)
            SetSustainPoint(sustainIndex + 1);
        if (loopStartIndex >= index)
            SetLoopStartPoint(loopStartIndex + 1);
        // While loading is set the caller commits once for the whole batch, as ResetFunction does.
        if (!points.loading)
            CommitFunction();
    }
    RefreshPointColours();
    repaint();
}

// Without edge continuity the first and last points hold the ends of the function and cannot go.
// With it any point may be removed.
bool FunctionEditor::CanRemovePoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(points.size()))
        return false;
    return mEdgeContinuity || (index != 0 && index + 1 != static_cast<int>(points.size()));
}

void FunctionEditor::RemovePoint(int index)
{
    if (!CanRemovePoint(index))
        return;
    const auto i = static_cast<std::size_t>(index);
    RemoveComponents(points[i]);
    // The function never stays empty here: removing its only point brings back the default one.
    if (points.size() == 1) {
        ResetFunction(true);
        return;
    }
    points.erase(points.begin() + index);
    points.Renumber();
    // The two handles next to the gap are placed again, wrapping at the ends. With three points
    // left after removing index 0, these are handles 2 and 0.
    points.UpdateSegmentHandle(index > 0 ? index - 1 : static_cast<int>(points.size()) - 1);
    points.UpdateSegmentHandle(index < static_cast<int>(points.size()) ? index : 0);
    points.ApplyLastSegmentRule();
    if (sustainIndex != 0) {
        if (sustainIndex > index) {
            SetSustainPoint(sustainIndex - 1);
        } else if (sustainIndex == index) {
            // In loop mode, when the loop start is the point just before, the sustain marker keeps
            // its index and so passes to the following point. With loop start 1 and sustain 2,
            // stepping back would put sustain on 1 and push the loop start to 0. If the removed
            // point was the last one, there is no following point and sustain steps back after
            // all.
            const bool keepOnFollowing =
                functionMode == 2 && loopStartIndex == index - 1 && index < static_cast<int>(points.size());
            if (!keepOnFollowing)
                SetSustainPoint(sustainIndex - 1);
        }
        if (sustainIndex != 0 && loopStartIndex >= index)
            SetLoopStartPoint(loopStartIndex - 1);
    }
    if (!points.loading) {
        CommitFunction();
        MarkRenderDirty();
    }
    RefreshPointColours();
    PlacePins();
    repaint();
}

void FunctionEditor::DeleteSelectedPoints()
{
    // Works on a copy because RemovePoint takes each point out of selectedPoints. The index is
    // looked up anew every time, since removing point 1 turns the old point 2 into point 1. Points
    // that may not be removed are skipped and only lose their selection.
    const std::vector<DraggablePoint*> selection = selectedPoints;
    for (DraggablePoint* point : selection)
        if (const int index = IndexOf(point); CanRemovePoint(index))
            RemovePoint(index);
    ClearSelection();
}

void FunctionEditor::ClearSelection()
{
    for (DraggablePoint* point : selectedPoints)
        point->SetCircled(false);
    for (BendableSegment* segment : selectedSegments)
        segment->SetSelected(false);
    selectedPoints.clear();
    selectedSegments.clear();
    RefreshPointColours();
    repaint();
}

// Components are detached before the records go, and the default points are added through
// AddPointAtPixel, so they get the same clamping and snapping as a clicked point.
void FunctionEditor::ResetFunction(bool addDefaultPoints)
{
    for (FunctionPoint& record : points)
        RemoveComponents(record);
    points.clear();
    grabbedPoint = nullptr;
    selectedPoints.clear();
    selectedSegments.clear();
    if (addDefaultPoints) {
        float level = mResetValue;
        // A bipolar function rests at the middle, so a reset level of 0 is raised to 0.5 when that
        // parameter is on.
        if (level == 0.0f && IsBound(kBipolar) && ValueOf(kBipolar) > 0.5f)
            level = 0.5f;
        const float usable = points.UsableHeight();
        // Pixels count downwards, hence 1 - level. A usable height of 190 with margin 5 and level
        // 0.5 gives pixel 100.
        const auto flat = static_cast<float>(static_cast<int>(usable * (1.0f - level) + margin));
        const juce::ScopedValueSetter<bool> loading(points.loading, true); // one commit below
        // With edge continuity a single point in the middle is enough. Otherwise there is one at
        // each end, where AddPointAtPixel clamps 0 and width to the margins. A MIDI curve rises
        // from the bottom to the top instead of lying flat.
        AddPointAtPixel(mEdgeContinuity ? static_cast<float>(static_cast<int>(width * 0.5f)) : 0.0f,
                        mMidiCurve ? usable + margin : flat);
        if (!mEdgeContinuity)
            AddPointAtPixel(width, mMidiCurve ? margin : flat);
    }
    if (!updatingFromModel) {
        SetSustainPoint(0);
        SetLoopStartPoint(0);
        // The setters return early when their parameter is unbound, so the indices are also
        // cleared directly. During a model update both are left alone, because they have
        // parameters of their own.
        sustainIndex = 0;
        loopStartIndex = 0;
    }
    RefreshPointColours();
    CommitFunction();
    points.ApplyLastSegmentRule();
    MarkRenderDirty();
    repaint();
}

void FunctionEditor::FlipHorizontally()
{
    points.MirrorHorizontal();
    // The outline colours go with the indices and not with the points, so they are handed out
    // again after the mirroring.
    RefreshPointColours();
    CommitFunction();
    MarkRenderDirty();
    repaint();
}

// The bends need no change: a curve blends its two levels by a weight that depends only on t and
// the curvature, so mirrored levels give the mirrored curve. The order of the points stays too,
// and with it the sustain and loop start indices.
void FunctionEditor::FlipVertically()
{
    for (FunctionPoint& record : points) {
        record.position.y = 1.0f - record.position.y;
        record.screenPosition = points.ToScreen(record.position);
        record.point->SetPosition(record.screenPosition.roundToInt());
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    CommitFunction();
    MarkRenderDirty();
    repaint();
}

void FunctionEditor::DuplicateFunction()
{
    // Doubling must not pass the limit. The integer division rounds down, so a limit of 5 allows
    // at most 2 points.
    if (points.size() > mPointsLimit / 2)
        return;
    struct Copy {
        float x, y, bend;
    };
    std::vector<Copy> copies;
    for (FunctionPoint& record : points) {
        // Squeezes the function into the left half and notes a copy half a width further on: a
        // point at 0.8 moves to 0.4 and its copy goes to 0.9. The copies wait in their own list
        // because AddPoint grows the one being looped over.
        record.position.x *= 0.5f;
        record.screenPosition = points.ToScreen(record.position);
        record.point->SetPosition(record.screenPosition.roundToInt());
        copies.push_back({record.position.x + 0.5f, record.position.y, record.segment->GetBend()});
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    for (const Copy& copy : copies)
        AddComponents(points.AddPoint(this, this, false, copy.x, copy.y, copy.bend));
    RefreshPointColours();
    CommitFunction();
    MarkRenderDirty();
    repaint();
}

void FunctionEditor::ShiftFunction(int direction)
{
    if (points.empty())
        return;
    // The step is one grid division, but coarse grids use a finer one: 3 divisions shift by 1/6,
    // and fewer than 3 by 1/4. With 8 divisions the step is 0.125.
    unsigned d = points.horizontalDivisions;
    if (d == 3)
        d = 6;
    else if (d < 4)
        d = 4;
    // Only -1 shifts to the left; any other direction shifts to the right.
    const float delta = (direction == -1 ? -1.0f : 1.0f) / static_cast<float>(d);
    int wraps = 0;
    for (FunctionPoint& record : points) {
        record.position.x += delta;
        // Points that leave one side come back on the other, and wraps counts them, positive to
        // the right and negative to the left. A point that lands exactly on 0 or 1 stays there.
        if (record.position.x > 1.0f) {
            record.position.x -= 1.0f;
            ++wraps;
        } else if (record.position.x < 0.0f) {
            record.position.x += 1.0f;
            --wraps;
        }
    }
    // The sort is stable so that points sharing one x, which form a vertical step, keep their
    // order and the step its direction.
    std::stable_sort(points.begin(), points.end(),
                     [](const FunctionPoint& a, const FunctionPoint& b) { return a.position.x < b.position.x; });
    points.Renumber();
    for (FunctionPoint& record : points) {
        record.screenPosition = points.ToScreen(record.position);
        record.point->SetPosition(record.screenPosition.roundToInt());
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    points.ApplyLastSegmentRule();
    const int n = static_cast<int>(points.size());
    {
        // The flag stops SetSustainPoint from pulling the loop start along, which would change
        // loopStartIndex before the next line reads it.
        const juce::ScopedValueSetter<bool> quiet(updatingFromModel, true);
        // Each wrapped point moves the others by one index. Points at 0.1, 0.5 and 0.9 shifted by
        // 0.25 become 0.15, 0.35 and 0.75, so sustain 1 turns into 2. The extra + n is needed
        // because % keeps the sign: index 0 with one wrap to the left gives -1 and ends as 2.
        SetSustainPoint(((sustainIndex + wraps) % n + n) % n);
        SetLoopStartPoint(((loopStartIndex + wraps) % n + n) % n);
    }
    RefreshPointColours();
    CommitFunction();
    MarkRenderDirty();
    PlacePins();
    repaint();
}

// Both checks come before any change, so a throw leaves the former mode in place. Markers without
// a role in the new mode take the ordinary point colour, which hides them without touching their
// indices.
void FunctionEditor::SetFunctionMode(int mode)
{
    if (mode == 1 && !IsBound(kSustainPoint))
        throw Ondrel::CException(
            "[FunctionEditor] Must declare parameter sustain-point to use the envelope mode", __FILE__, __LINE__);
    if (mode == 2 && (!IsBound(kSustainPoint) || !IsBound(kLoopStartPoint)))
        throw Ondrel::CException("[FunctionEditor] Must declare parameters sustain-point and loopstart-point to use "
                                 "the loopable envelope mode",
                                 __FILE__, __LINE__);
    functionMode = mode;
    sustainColour = mode != 0 ? mPointSpecificColour : mPointColour;
    loopStartColour = mode == 2 ? mPointSpecificColour : mPointColour;
    RefreshPointColours();
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
        if (mode == 2)
            pin->Open();
        else
            pin->Close();
    }
    repaint();
}

// Does nothing, not even locally, for an index outside the limit or an unbound parameter. The
// parameter gets the index scaled to 0..1, so index 8 with a limit of 33 is sent as 0.25.
void FunctionEditor::SetSustainPoint(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= mPointsLimit || !IsBound(kSustainPoint))
        return;
    sustainIndex = index;
    const float value = mPointsLimit > 1 ? static_cast<float>(index) / static_cast<float>(mPointsLimit - 1) : 0.0f;
    SetParamIdValue(IdOf(kSustainPoint), false, value);
    PlacePins();
    // Keeps the loop start before the sustain point, or both on 0. The nested call asks for an
    // index that is not above sustainIndex, so it cannot call back here.
    if (loopStartIndex >= sustainIndex && !updatingFromModel)
        SetLoopStartPoint(sustainIndex > 0 ? sustainIndex - 1 : 0);
    RefreshPointColours();
}

void FunctionEditor::SetLoopStartPoint(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= mPointsLimit || !IsBound(kLoopStartPoint))
        return;
    if (functionMode == 2 && index > sustainIndex) {
        // A start dragged past the sustain point swaps the two: with sustain 3, index 5 gives
        // start 3 and sustain 5. The start has to be stored first, so that SetSustainPoint finds
        // it below the new sustain index and leaves it alone.
        loopStartIndex = sustainIndex;
        SetSustainPoint(index);
    } else {
        loopStartIndex = index;
    }
    const float value =
        mPointsLimit > 1 ? static_cast<float>(loopStartIndex) / static_cast<float>(mPointsLimit - 1) : 0.0f;
    SetParamIdValue(IdOf(kLoopStartPoint), false, value);
    PlacePins();
    RefreshPointColours();
}

// Writes the index directly instead of through the setters, so the value is not sent back to its
// parameter and the other marker is not adjusted. The index may lie beyond the present points;
// PlacePins checks for that, and no outline matches it.
void FunctionEditor::ReadLoopIndexFromParam(int entry)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(entry));
    if (controller == nullptr)
        return;
    (entry == kSustainPoint ? sustainIndex : loopStartIndex) = IntegerValue(controller);
    PlacePins();
    RefreshPointColours();
}

// If both markers share a point, the sustain colour wins.
juce::Colour FunctionEditor::OutlineColourOf(int index) const
{
    return index == sustainIndex ? sustainColour : index == loopStartIndex ? loopStartColour : mPointColour;
}

void FunctionEditor::RefreshPointColours()
{
    for (FunctionPoint& record : points) {
        record.point->SetColour(OutlineColourOf(record.index));
        record.point->SetFillColour(mUnselectedFillPointColour);
        record.point->SetBorderThickness(mPointBorderSize);
    }
}

// The pins lie inside the loop: the start pin's left edge is on its point, the end pin's right
// edge on the sustain point. With that point at x 200 and a pin 20 wide, the pin starts at 180. An
// index without a point leaves its pin where it was.
void FunctionEditor::PlacePins()
{
    const auto top = static_cast<int>(margin);
    if (loopStartIndex >= 0 && static_cast<std::size_t>(loopStartIndex) < points.size())
        mStartPin->setTopLeftPosition(
            static_cast<int>(points[static_cast<std::size_t>(loopStartIndex)].screenPosition.x), top);
    if (sustainIndex >= 0 && static_cast<std::size_t>(sustainIndex) < points.size())
        mEndPin->setTopLeftPosition(
            static_cast<int>(points[static_cast<std::size_t>(sustainIndex)].screenPosition.x) - mEndPin->getWidth(),
            top);
}

void FunctionEditor::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // IdOf gives this same id for every unbound role, so without the early return it would match
    // the first unbound branch below.
    if (id == DeclarativeUI::kNoParamId)
        return;
    const juce::ScopedValueSetter<bool> fromModel(updatingFromModel, true);
    const auto choose = [this](int entry, const std::vector<std::uint8_t>& choices, std::uint8_t& divisions) {
        if (choices.empty())
            return;
        const int n = static_cast<int>(choices.size());
        // Splits 0..1 into n equal parts. With the choices 1 to 24, a value of 0.5 picks item 12,
        // which is 13 divisions; a value of 1.0 would give item 24 and is clamped to 23.
        const int choice = std::clamp(static_cast<int>(ValueOf(entry) * static_cast<float>(n)), 0, n - 1);
        divisions = choices[static_cast<std::size_t>(choice)];
        repaint();
    };
    if (id == IdOf(kHorizontalGrid)) {
        choose(kHorizontalGrid, horizontalDivisionChoices, horizontalDivisions);
        // The points keep their own copy of the division count, and ShiftFunction takes its step
        // from that one.
        points.horizontalDivisions = horizontalDivisions;
    } else if (id == IdOf(kVerticalGrid)) {
        choose(kVerticalGrid, verticalDivisionChoices, verticalDivisions);
        points.verticalDivisions = verticalDivisions;
    } else if (id == IdOf(kSnapToGrid)) {
        points.snapEnabled = ValueOf(kSnapToGrid) >= 0.5f;
    } else if (id == IdOf(kTensionMode)) {
        points.sCurveTension = ValueOf(kTensionMode) > 0.5f;
        // The tension mode changes the shape between the points, so the handles are placed again
        // although no point has moved.
        for (std::size_t i = 0; i < points.size(); ++i)
            points.UpdateSegmentHandle(static_cast<int>(i));
        MarkRenderDirty();
    } else if (id == IdOf(kFeedbackPhase) || id == IdOf(kFeedbackNextSegment)) {
        // Either id refreshes both values, so the phase and the segment index are read together
        // whichever of the two reports a change.
        feedbackPhase = ValueOf(kFeedbackPhase);
        feedbackSegment = IntegerValue(FindParameterController(IdOf(kFeedbackNextSegment)));
        TriggerOpenGLRepaint();
    } else if (mStereoFeedback && (id == IdOf(kFeedbackPhaseAdditional) || id == IdOf(kFeedbackNextSegmentAdditional))) {
        feedbackPhaseAdditional = ValueOf(kFeedbackPhaseAdditional);
        feedbackSegmentAdditional = IntegerValue(FindParameterController(IdOf(kFeedbackNextSegmentAdditional)));
        TriggerOpenGLRepaint();
    } else if (id == IdOf(kBipolar)) {
        bipolar = ValueOf(kBipolar) >= 0.5f;
        PublishRenderState();
        repaint();
    } else if (id == IdOf(kSustainPoint)) {
        ReadLoopIndexFromParam(kSustainPoint);
    } else if (id == IdOf(kLoopStartPoint)) {
        ReadLoopIndexFromParam(kLoopStartPoint);
    } else if (id == IdOf(kDrawMode)) {
        drawMode = IntegerValue(FindParameterController(IdOf(kDrawMode)));
        if (drawMode != 0)
            setMouseCursor(pencilCursor);
        else
            setMouseCursor(juce::MouseCursor::CrosshairCursor);
    }
}

void FunctionEditor::SetPointColour(juce::Colour colour)
{
    mPointColour = colour;
    // sustainColour and loopStartColour are copies chosen by mode, so the current mode is applied
    // again to pass the new colour on to them.
    SetFunctionMode(functionMode);
}

void FunctionEditor::SetSpecificPointColour(juce::Colour colour)
{
    mPointSpecificColour = colour;
    SetFunctionMode(functionMode);
}

void FunctionEditor::SetCurveColour(juce::Colour colour)
{
    mCurveColour = colour;
    // Each handle keeps its own copy of the colour. Points added later get it from mCurveColour in
    // AddComponents.
    for (FunctionPoint& record : points)
        record.segment->mColour = colour;
    MarkRenderDirty();
    repaint();
}

// Binds a slot name to an editor action and returns true; names it does not know go on to the base
// class.
bool FunctionEditor::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Text = std::function<void(const std::string&)>;
    if (name == "DoubleCurve") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { DuplicateFunction(); }));
    } else if (name == "Shift") {
        // Shifting wraps points around the ends, so the slot is offered only with edge continuity.
        // Otherwise the name is treated like an unknown one.
        if (!mEdgeContinuity)
            return SmartComponent::RegisterSlotImpl(name);
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int direction) { ShiftFunction(direction); }));
    } else if (name == "Clear") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { ResetFunction(true); }));
    } else if (name == "SetFunctionMode") {
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int mode) { SetFunctionMode(mode); }));
    } else if (name == "MirrorVertical") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { FlipVertically(); }));
    } else if (name == "MirrorHorizontal") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { FlipHorizontally(); }));
    } else if (name == "SetCurrentPresetRelativeToPresetRootFolder") {
        // The file is joined to rootFolder, not to presetFolder, and only the parameter's text is
        // set here. Without that parameter the slot does nothing.
        RegisterSlot(name, e_void_string, Text([this](const std::string& file) {
                         if (IsBound(kCurrentPresetPath))
                             SetParamIdText(IdOf(kCurrentPresetPath), JoinedPath(rootFolder, file), false);
                     }));
    } else if (name == "SetCurveColor") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) { SetCurveColour(ColourFromSlotText(text)); }));
    } else if (name == "SetPointColor") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) { SetPointColour(ColourFromSlotText(text)); }));
    } else if (name == "SetSpecificPointColor") {
        RegisterSlot(name, e_void_string,
                     Text([this](const std::string& text) { SetSpecificPointColour(ColourFromSlotText(text)); }));
    } else if (name == "SetLoopColor") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) {
                         mLoopColour = ColourFromSlotText(text);
                         repaint();
                     }));
    } else if (name == "SetPinColor") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) {
                         mPinColour = ColourFromSlotText(text);
                         repaint();
                     }));
    } else {
        return SmartComponent::RegisterSlotImpl(name);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
