// The function editor's model: construction, sizing, the point operations,
// sustain and loop points, modes and the parameters it follows.
#include "widgets/sequencers/FunctionEditor.h"

#include "CException.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/OwnedSignal.h"
#include "Utils/PopupMenuRunner.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SharedConstants.h"
#include "DeclarativeUI/SignalType.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The editor's parameter roles, by role index, are the shared constants' list.
constexpr const auto& kRoleNames = kFunctionEditorRoles;

DeclarativeUI::ParamAttributesWithExpectedNames Params(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared,
                                                       const std::vector<std::string>& extraNames)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return {FunctionEditor::RoleNames(extraNames), record.paramNames, record.paramIds, shared.mGenerator};
}

// Restores a flag when the scope ends.
class ScopedFlag {
public:
    ScopedFlag(bool& flag, bool value) : mFlag(flag), mOld(flag) { mFlag = value; }
    ~ScopedFlag() { mFlag = mOld; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
    bool mOld;
};

} // namespace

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
    ReadFunctionEditorAttributes(node, shared);
    presetFolder = mPresetFolder;
    const float margin = static_cast<float>(mPointSize) / 2.0f;
    ScreenProperty::SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    points.SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()), margin);
    points.pointSize = mPointSize;
    points.segmentHandleSize = mSegmentHandleSize;
    points.snapRadius = {10.0f, 10.0f};
    points.maxTension = mMaxTension;
    points.edgeContinuity = mEdgeContinuity;
    for (std::uint8_t i = 1; i <= 24; ++i)
        verticalDivisionChoices.push_back(i);
    sustainColour = mPointColour;
    loopStartColour = mPointColour;

    DraggablePoint::ReadAttributes(*this, node, shared);
    mPointsContainer = std::make_unique<OpenGLRenderedSmartComponent>(name + "PtsContainer");
    mPointsContainer->setInterceptsMouseClicks(false, true);
    addAndMakeVisible(*mPointsContainer);
    setWantsKeyboardFocus(true);
    ReplaceChoicesFromParameter(kHorizontalGrid, horizontalDivisionChoices);
    ReplaceChoicesFromParameter(kVerticalGrid, verticalDivisionChoices);
    bipolar = mResetValue == 0.5f;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    if (mStereoFeedback) {
        for (const int entry : {kFeedbackPhaseAdditional, kFeedbackNextSegmentAdditional})
            if (!IsBound(entry))
                throw Ondrel::CException("Mandatory param " + std::string(kRoleNames[entry]) + " not found ", __FILE__,
                                         __LINE__);
    }
    mStartPin = std::make_unique<LooperPin>(name + "StartPin", 0, this);
    mEndPin = std::make_unique<LooperPin>(name + "EndPin", 1, this);
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        pin->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

FunctionEditor::~FunctionEditor()
{
    for (FunctionPoint& record : points)
        RemoveComponents(record);
    points.clear();
}

bool FunctionEditor::IsBound(int entry) const
{
    return entry >= 0 && static_cast<std::size_t>(entry) < mParamIds.size() &&
           mParamIds[static_cast<std::size_t>(entry)] != DeclarativeUI::kNoParamId;
}

DeclarativeUI::ParamId FunctionEditor::IdOf(int entry) const
{
    return IsBound(entry) ? mParamIds[static_cast<std::size_t>(entry)] : DeclarativeUI::kNoParamId;
}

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

void FunctionEditor::ReplaceChoicesFromParameter(int entry, std::vector<std::uint8_t>& choices)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(entry));
    if (controller == nullptr)
        return;
    choices.clear();
    for (const std::string& text : controller->GetItemList())
        choices.push_back(static_cast<std::uint8_t>(std::strtol(text.c_str(), nullptr, 10)));
}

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
    const int side = static_cast<int>(mPinSize * points.UsableHeight());
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()}) {
        pin->setSize(side, side);
        addAndMakeVisible(*pin);
        pin->toBack();
    }
}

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
    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    mPointsContainer->SetContext(GetContext());
    mPointsContainer->setBounds(getLocalBounds());
    SmartComponent::LayoutChildren();
    if (!points.empty())
        renderDirty = true;
    const int side = static_cast<int>(mPinSize * points.UsableHeight());
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        pin->setSize(side, side);
    PlacePins();
}

void FunctionEditor::AddComponents(FunctionPoint& record)
{
    record.segment->mColour = mCurveColour;
    mPointsContainer->addAndMakeVisible(*record.segment);
    record.segment->toBack();
    mPointsContainer->addAndMakeVisible(*record.point);
}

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

int FunctionEditor::IndexOf(const DraggablePoint* point) const
{
    for (const FunctionPoint& record : points)
        if (record.point.get() == point)
            return record.index;
    return -1;
}

void FunctionEditor::AddPointAtPixel(float x, float y)
{
    if (points.size() >= mPointsLimit) {
        grabbedPoint = nullptr;
        return;
    }
    juce::Point<float> pixel{std::clamp(x, margin, std::max(margin, width - margin)),
                             std::clamp(y, margin, std::max(margin, height - margin))};
    if (!updatingFromModel && points.snapEnabled)
        pixel = points.Snap(pixel);
    const juce::Point<float> position = points.ToNormalised(pixel);
    FunctionPoint& record = points.AddPoint(this, this, false, position.x, position.y, 0.0f);
    const int index = record.index;
    grabbedPoint = record.point.get();
    AddComponents(record);
    renderDirty = true;
    if (!updatingFromModel) {
        if (sustainIndex >= index)
            SetSustainPoint(sustainIndex + 1);
        if (loopStartIndex >= index)
            SetLoopStartPoint(loopStartIndex + 1);
        if (!points.loading)
            CommitFunction();
    }
    RefreshPointColours();
    repaint();
}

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
    if (points.size() == 1) {
        ResetFunction(true);
        return;
    }
    points.erase(points.begin() + index);
    points.Renumber();
    points.UpdateSegmentHandle(index > 0 ? index - 1 : static_cast<int>(points.size()) - 1);
    points.UpdateSegmentHandle(index < static_cast<int>(points.size()) ? index : 0);
    points.ApplyLastSegmentRule();
    if (sustainIndex != 0) {
        if (sustainIndex > index) {
            SetSustainPoint(sustainIndex - 1);
        } else if (sustainIndex == index) {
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
        renderDirty = true;
    }
    RefreshPointColours();
    PlacePins();
    repaint();
}

void FunctionEditor::DeleteSelectedPoints()
{
    const std::vector<DraggablePoint*> selection = selectedPoints;
    for (DraggablePoint* point : selection)
        if (const int index = IndexOf(point); CanRemovePoint(index))
            RemovePoint(index);
    ClearSelection();
}

void FunctionEditor::ClearSelection()
{
    selectedPoints.clear();
    selectedSegments.clear();
    RefreshPointColours();
    repaint();
}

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
        if (level == 0.0f && IsBound(kBipolar) && ValueOf(kBipolar) > 0.5f)
            level = 0.5f;
        const float usable = points.UsableHeight();
        const auto flat = static_cast<float>(static_cast<int>(usable * (1.0f - level) + margin));
        const ScopedFlag loading(points.loading, true); // one commit below
        AddPointAtPixel(mEdgeContinuity ? static_cast<float>(static_cast<int>(width * 0.5f)) : 0.0f,
                        mMidiCurve ? usable + margin : flat);
        if (!mEdgeContinuity)
            AddPointAtPixel(width, mMidiCurve ? margin : flat);
    }
    if (!updatingFromModel) {
        SetSustainPoint(0);
        SetLoopStartPoint(0);
        sustainIndex = 0;
        loopStartIndex = 0;
    }
    RefreshPointColours();
    CommitFunction();
    points.ApplyLastSegmentRule();
    renderDirty = true;
    repaint();
}

void FunctionEditor::FlipHorizontally()
{
    points.MirrorHorizontal();
    RefreshPointColours();
    CommitFunction();
    renderDirty = true;
    repaint();
}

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
    renderDirty = true;
    repaint();
}

void FunctionEditor::DuplicateFunction()
{
    if (points.size() > mPointsLimit / 2)
        return;
    struct Copy {
        float x, y, bend;
    };
    std::vector<Copy> copies;
    for (FunctionPoint& record : points) {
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
    renderDirty = true;
    repaint();
}

void FunctionEditor::ShiftFunction(int direction)
{
    if (points.empty())
        return;
    unsigned d = points.horizontalDivisions;
    if (d == 3)
        d = 6;
    else if (d < 4)
        d = 4;
    const float delta = (direction == -1 ? -1.0f : 1.0f) / static_cast<float>(d);
    int wraps = 0;
    for (FunctionPoint& record : points) {
        record.position.x += delta;
        if (record.position.x > 1.0f) {
            record.position.x -= 1.0f;
            ++wraps;
        } else if (record.position.x < 0.0f) {
            record.position.x += 1.0f;
            --wraps;
        }
    }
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
        const ScopedFlag quiet(updatingFromModel, true);
        SetSustainPoint(((sustainIndex + wraps) % n + n) % n);
        SetLoopStartPoint(((loopStartIndex + wraps) % n + n) % n);
    }
    RefreshPointColours();
    CommitFunction();
    renderDirty = true;
    PlacePins();
    repaint();
}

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

void FunctionEditor::SetSustainPoint(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= mPointsLimit || !IsBound(kSustainPoint))
        return;
    sustainIndex = index;
    const float value = mPointsLimit > 1 ? static_cast<float>(index) / static_cast<float>(mPointsLimit - 1) : 0.0f;
    SetParamIdValue(IdOf(kSustainPoint), false, value);
    PlacePins();
    if (loopStartIndex >= sustainIndex && !updatingFromModel)
        SetLoopStartPoint(sustainIndex > 0 ? sustainIndex - 1 : 0);
    RefreshPointColours();
}

void FunctionEditor::SetLoopStartPoint(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= mPointsLimit || !IsBound(kLoopStartPoint))
        return;
    if (functionMode == 2 && index > sustainIndex) {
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

void FunctionEditor::ReadLoopIndexFromParam(int entry)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(entry));
    if (controller == nullptr)
        return;
    (entry == kSustainPoint ? sustainIndex : loopStartIndex) = IntegerValue(controller);
    PlacePins();
    RefreshPointColours();
}

void FunctionEditor::RefreshPointColours()
{
    for (FunctionPoint& record : points) {
        const juce::Colour outline = record.index == sustainIndex     ? sustainColour
                                     : record.index == loopStartIndex ? loopStartColour
                                                                      : mPointColour;
        record.point->SetColour(outline);
        record.point->SetFillColour(mUnselectedFillPointColour);
    }
}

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
    if (id == DeclarativeUI::kNoParamId)
        return;
    const ScopedFlag fromModel(updatingFromModel, true);
    const auto choose = [this](int entry, const std::vector<std::uint8_t>& choices, std::uint8_t& divisions) {
        if (choices.empty())
            return;
        const int n = static_cast<int>(choices.size());
        const int choice = std::clamp(static_cast<int>(ValueOf(entry) * static_cast<float>(n)), 0, n - 1);
        divisions = choices[static_cast<std::size_t>(choice)];
        repaint();
    };
    if (id == IdOf(kHorizontalGrid)) {
        choose(kHorizontalGrid, horizontalDivisionChoices, horizontalDivisions);
        points.horizontalDivisions = horizontalDivisions;
    } else if (id == IdOf(kVerticalGrid)) {
        choose(kVerticalGrid, verticalDivisionChoices, verticalDivisions);
        points.verticalDivisions = verticalDivisions;
    } else if (id == IdOf(kSnapToGrid)) {
        points.snapEnabled = ValueOf(kSnapToGrid) >= 0.5f;
    } else if (id == IdOf(kTensionMode)) {
        points.sCurveTension = ValueOf(kTensionMode) > 0.5f;
        for (std::size_t i = 0; i < points.size(); ++i)
            points.UpdateSegmentHandle(static_cast<int>(i));
        renderDirty = true;
    } else if (id == IdOf(kFeedbackPhase) || id == IdOf(kFeedbackNextSegment)) {
        feedbackPhase = ValueOf(kFeedbackPhase);
        feedbackSegment = IntegerValue(FindParameterController(IdOf(kFeedbackNextSegment)));
        TriggerOpenGLRepaint();
    } else if (mStereoFeedback && (id == IdOf(kFeedbackPhaseAdditional) || id == IdOf(kFeedbackNextSegmentAdditional))) {
        feedbackPhaseAdditional = ValueOf(kFeedbackPhaseAdditional);
        feedbackSegmentAdditional = IntegerValue(FindParameterController(IdOf(kFeedbackNextSegmentAdditional)));
        TriggerOpenGLRepaint();
    } else if (id == IdOf(kBipolar)) {
        bipolar = ValueOf(kBipolar) >= 0.5f;
        repaint();
    } else if (id == IdOf(kSustainPoint)) {
        ReadLoopIndexFromParam(kSustainPoint);
    } else if (id == IdOf(kLoopStartPoint)) {
        ReadLoopIndexFromParam(kLoopStartPoint);
    } else if (id == IdOf(kDrawMode)) {
        drawMode = IntegerValue(FindParameterController(IdOf(kDrawMode)));
    }
}

void FunctionEditor::SetPointColour(juce::Colour colour)
{
    mPointColour = colour;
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
    for (FunctionPoint& record : points)
        record.segment->mColour = colour;
    renderDirty = true;
    repaint();
}

bool FunctionEditor::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Text = std::function<void(const std::string&)>;
    if (name == "DoubleCurve") {
        RegisterSlot(name, e_void_void, std::function<void()>([this] { DuplicateFunction(); }));
    } else if (name == "Shift") {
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
        RegisterSlot(name, e_void_string, Text([this](const std::string& file) {
                         if (IsBound(kCurrentPresetPath))
                             SetParamIdText(IdOf(kCurrentPresetPath),
                                            juce::File(rootFolder).getChildFile(file).getFullPathName().toStdString(),
                                            false);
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

float FunctionEditor::GridLineAlphaFactor(unsigned n, unsigned i)
{
    constexpr float kFaint = 0.35f;
    if (n < 12)
        return 1.0f;
    if (n == 32)
        return i % 8 == 4 ? 0.675f : (i % 4 != 0 ? kFaint : 1.0f);
    if (n == 16)
        return i % 4 != 0 ? kFaint : 1.0f;
    if (n == 12)
        return i % 3 != 0 ? kFaint : 1.0f;
    return i % 8 != 0 ? kFaint : 1.0f;
}

namespace {

juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    return colour.withAlpha(static_cast<juce::uint8>(std::min(255L, std::lround(colour.getAlpha() * factor))));
}

} // namespace

void FunctionEditor::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float m = margin;
    const float w = points.UsableWidth();
    const float h = points.UsableHeight();
    const unsigned n = horizontalDivisions;
    juce::Colour line = mGridColour;
    for (unsigned i = 0; i <= n && n > 0; ++i) {
        line = ScaledAlpha(mGridColour, GridLineAlphaFactor(n, i));
        g.setColour(line);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(i) * w / static_cast<float>(n) + m, m, 2.0f, h));
    }
    g.setColour(line);
    g.fillRect(juce::Rectangle<float>(m, m, w, 2.0f));
    g.fillRect(juce::Rectangle<float>(m, h + m, w, 2.0f));
    if (bipolar)
        g.fillRect(juce::Rectangle<float>(m, 0.5f * h + m, w, 2.0f));
    g.setColour(ScaledAlpha(mGridColour, 0.35f));
    for (unsigned i = 1; i < verticalDivisions; ++i)
        g.fillRect(juce::Rectangle<float>(m, static_cast<float>(i) * h / static_cast<float>(verticalDivisions) + m, w,
                                          2.0f));
}

void FunctionEditor::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    const float m = margin;
    if (functionMode == 2) {
        LooperPin::DrawLoopRegion(*this, *mStartPin, *mEndPin, g, static_cast<int>(height - 2.0f * m),
                                  static_cast<int>((2.0f * m - static_cast<float>(mStartPin->getHeight())) * 0.5f));
    } else if (functionMode == 1) {
        const float x = static_cast<float>(mEndPin->getX()) + m - std::max(0.5f * mPinLineSize, 1.0f);
        g.setColour(mPinColour);
        g.drawLine(x, m, x, height - m, mPinLineSize);
    }
}

// --- owners ----------------------------------------------------------------------------------

void FunctionEditor::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    if (menuOpen || e.mods.isPopupMenu())
        return;
    // Snapping follows "snap-to-grid" unless shift turns it round.
    const bool snap = points.snapEnabled != e.mods.isShiftDown();
    const ScopedFlag snapping(points.snapEnabled, snap);
    points.MovePoint(index, static_cast<float>(centre.x), static_cast<float>(centre.y), false);
    renderDirty = true;
    CommitFunction();
    PlacePins();
}

int FunctionEditor::GetPointY(int pointIndex)
{
    if (points.empty())
        return 0;
    const int n = static_cast<int>(points.size());
    return static_cast<int>(points[static_cast<std::size_t>(((pointIndex % n) + n) % n)].screenPosition.y);
}

void FunctionEditor::ApplyBend(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return;
    FunctionPoint& record = points[static_cast<std::size_t>(index)];
    const float limit = std::max(GetMaxBend(), 0.0f);
    record.segment->SetBend(std::clamp(record.segment->GetBend(), -limit, limit));
    record.tension = (record.segment->GetBend() + record.tensionLimit) / (2.0f * record.tensionLimit);
}

void FunctionEditor::UpdateSegment(int index)
{
    points.UpdateSegmentHandle(index);
    if (!points.loading) {
        CommitFunction();
        renderDirty = true;
    }
}

bool FunctionEditor::RegisterSignalImpl(const std::string& name)
{
    if (name == "FunctionReset")
        return DeclarativeUI::MakeOwnedSignal(mFunctionReset, *this, name, DeclarativeUI::e_void_void);
    return SmartComponent::RegisterSignalImpl(name);
}

juce::PopupMenu FunctionEditor::BuildEditorMenu() const
{
    juce::PopupMenu menu;
    if (!selectedPoints.empty()) {
        menu.addItem(5, "Delete selected points");
        return menu;
    }
    menu.addItem(1, "Reset");
    menu.addItem(2, "Duplicate");
    menu.addItem(3, "Horizontal Flip");
    menu.addItem(4, "Vertical Flip");
    return menu;
}

void FunctionEditor::ApplyEditorMenuResult(int id)
{
    switch (id) {
    case 1:
        ResetFunction(true);
        DeclarativeUI::EmitOwnedSignal(mFunctionReset);
        break;
    case 2:
        DuplicateFunction();
        break;
    case 3:
        FlipHorizontally();
        break;
    case 4:
        FlipVertically();
        break;
    case 5:
        DeleteSelectedPoints();
        break;
    default:
        break;
    }
}

juce::PopupMenu FunctionEditor::BuildPointMenu(const DraggablePoint* point, int index) const
{
    juce::PopupMenu menu;
    if (std::find(selectedPoints.begin(), selectedPoints.end(), point) != selectedPoints.end()) {
        menu.addItem(2, "Delete selected points");
        return menu;
    }
    if (CanRemovePoint(index))
        menu.addItem(1, "Delete point");
    if (functionMode == 2) {
        if (sustainIndex >= index)
            menu.addItem(3, "Set loop start");
        if (index >= loopStartIndex)
            menu.addItem(4, "Set loop end");
    } else if (functionMode == 1) {
        menu.addItem(4, "Set sustain");
    }
    return menu;
}

void FunctionEditor::ApplyPointMenuResult(int id, int index)
{
    switch (id) {
    case 1:
        RemovePoint(index);
        break;
    case 2:
        DeleteSelectedPoints();
        break;
    case 3:
        SetLoopStartPoint(index);
        break;
    case 4:
        SetSustainPoint(index);
        break;
    default:
        break;
    }
}

void FunctionEditor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    if (menuOpen || !e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;
    menuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    PopupMenuRunner::Show(BuildEditorMenu(), juce::PopupMenu::Options().withTargetComponent(this), [self](int id) {
        if (self == nullptr)
            return;
        self->menuOpen = false;
        self->ApplyEditorMenuResult(id);
    });
}

void FunctionEditor::OnPointPressed(DraggablePoint* point, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    if (menuOpen || !e.mods.isPopupMenu())
        return;
    menuOpen = true;
    juce::Component::SafePointer<FunctionEditor> self(this);
    juce::Component::SafePointer<DraggablePoint> pressed(point);
    PopupMenuRunner::Show(BuildPointMenu(point, index), juce::PopupMenu::Options().withTargetComponent(point),
                          [self, pressed, index](int id) {
                              if (self == nullptr)
                                  return;
                              self->menuOpen = false;
                              // The point may have gone while the menu showed.
                              if (pressed == nullptr || self->IndexOf(pressed.getComponent()) != index)
                                  return;
                              self->ApplyPointMenuResult(id, index);
                          });
}

void FunctionEditor::OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    const bool selected = std::find(selectedPoints.begin(), selectedPoints.end(), point) != selectedPoints.end();
    RemovePoint(index);
    if (!selected)
        ClearSelection();
}

bool FunctionEditor::keyPressed(const juce::KeyPress& key)
{
    const bool deleting = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;
    if (!deleting || selectedPoints.empty())
        return false;
    DeleteSelectedPoints();
    return true;
}

void FunctionEditor::OnLooperPinPressed(int pinType)
{
    if (pinBeingDragged == -1)
        pinBeingDragged = pinType;
}

void FunctionEditor::OnLooperPinReleased(int pinType)
{
    if (pinBeingDragged == pinType)
        pinBeingDragged = -1;
}

int FunctionEditor::NearestPointIndex(float x) const
{
    if (points.empty())
        return -1;
    const auto at = std::find_if(points.begin(), points.end(),
                                 [x](const FunctionPoint& record) { return record.screenPosition.x >= x; });
    if (at == points.end())
        return static_cast<int>(points.size()) - 1;
    const auto index = static_cast<int>(at - points.begin());
    if (index > 0) {
        const FunctionPoint& before = points[static_cast<std::size_t>(index) - 1];
        if (x - before.screenPosition.x < at->screenPosition.x - x)
            return index - 1;
    }
    return index;
}

void FunctionEditor::OnLooperPinDragged(int pinType, juce::Point<int> position)
{
    if (pinType != pinBeingDragged || points.empty())
        return;
    const auto x = static_cast<float>(position.x);
    const int nearest = NearestPointIndex(x);
    const int emptyLoop = mSupportEmptyLoop ? 1 : 0;
    const int onLast = mLoopOnLastPoint ? 1 : 0;
    const int count = static_cast<int>(points.size());
    if (pinType == 1 && nearest != sustainIndex)
        SetSustainPoint(std::min(count - 2 + onLast, std::max(nearest, loopStartIndex + 1 - emptyLoop)));
    else if (pinType == 0 && nearest != loopStartIndex)
        SetLoopStartPoint(std::min(sustainIndex + emptyLoop - 1, nearest));
    repaint();
}

void FunctionEditor::OnSegmentPressed(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) {}

void FunctionEditor::OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    const bool fine = e.mods.isCtrlDown() || e.mods.isRightButtonDown();
    segment->ApplyVerticalDrag(fine, static_cast<float>(e.getDistanceFromDragStartY()));
    ApplyBend(index);
    UpdateSegment(index);
}

} // namespace Ondrel::JuceOndrelLib
