/*
 * Connects a multi-point envelope editor to its parameters. Create reads the parameter list and
 * the attributes; ReadRoles and BuildParamIndexLists then turn titles and the fixed order of
 * points into positions in the bound list, through which later reads and writes go. The base class
 * drives the editing and calls the overrides here, which convert between pixels and normalised
 * values, snap to the grid and hold the rules for the end points before the Send methods write the
 * result. Slots registered in the constructor change the selection, grid and status from outside.
 * The attributes have to be read before any position is used.
 */
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "mapping/ArithmeticExpression.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Undo/UndoTransactionGuard.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "stlutils/utils.h"
#include "widgets/envelopes/MultiPointEnvelopeNames.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& name,
                                                                     IMultiPointEnvelopeEditor* owner, int index)
    : BendableSegment(name, owner, index)
{
    // Clicks pass through to the component below, so a segment without tension does not block the
    // editor's own mouse handling.
    setInterceptsMouseClicks(false, false);
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& name,
                                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                                           const std::vector<ParamId>& paramIds)
    : IMultiPointEnvelopeEditor(name), IViewControlled(generator, paramIds, this), mGenerator(generator)
{
    using namespace DeclarativeUI;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    MakeOwnedSignal(mSendLastPtPositionSignal, *this, kMultiPointEnvelopeNames.sendLastPtPosition, e_void_double);
    MakeOwnedSignal(mIsFirstPointSelectedSignal, *this, kMultiPointEnvelopeNames.isFirstPointSelected, e_void_int);
    MakeOwnedSignal(mIsLastPointSelectedSignal, *this, kMultiPointEnvelopeNames.isLastPointSelected, e_void_int);
    RegisterSlot(kMultiPointEnvelopeNames.showRandom, e_void_int, std::function<void(int)>([this](int v) {
                     const bool show = v != 0;
                     // Rebuilding is skipped when the state stays the same, so repeated signals
                     // cost nothing.
                     if (show == mShowRandom)
                         return;
                     mShowRandom = show;
                     RebuildAll(false);
                 }));
    RegisterSlot(kMultiPointEnvelopeNames.lastPtPositionAsked, e_void_void, std::function<void()>([this] { EmitLastPtPosition(); }));
    RegisterSlot(kMultiPointEnvelopeNames.status, e_void_int_int, std::function<void(int, int)>([this](int editor, int status) {
                     // The signal counts editors from 0 and mEditorNumber from 1: an editor
                     // numbered 2 reacts to 1 and ignores the rest.
                     if (editor == mEditorNumber - 1)
                         SetStatus(status);
                 }));
    RegisterSlot(kMultiPointEnvelopeNames.setGridSize, e_void_double_double,
                 std::function<void(double, double)>([this](double v, double) { SetGridSize(v); }));
    RegisterSlot(kMultiPointEnvelopeNames.resetEditedPoint, e_void_void, std::function<void()>([this] { SelectPoint(0, true); }));
    RegisterSlot(kMultiPointEnvelopeNames.setEditedPoint, e_void_int, std::function<void(int)>([this](int i) { SelectPoint(i, true); }));
    RegisterSlot(kMultiPointEnvelopeNames.updatingParamBlock, e_void_int,
                 std::function<void(int)>([this](int v) { mUpdatingParamBlock = v > 0; }));
    // Starts in the editable status; the status slot can change it later.
    SetStatus(3);
}

// The slots capture this, so their connections have to end before the members they use are
// destroyed.
BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor() { EndSlotConnections(); }

std::unique_ptr<BasicMultiPointEnvelopEditor> BasicMultiPointEnvelopEditor::Create(rapidxml::xml_node<char>* node,
                                                                                   const std::string& name,
                                                                                   DeclarativeUI::SShared& shared)
{
    // The parameter ids come first because the constructor binds them; the remaining attributes
    // need the finished object.
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(name, shared.mGenerator, record.paramIds);
    editor->ReadAttributes(record, node, shared);
    return editor;
}

// --- attributes and roles -----------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::ReadRoles(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                             const rapidxml::xml_node<char>* node,
                                             const rapidxml::xml_node<char>* style)
{
    const auto contains = [](const std::string& title, const char* part) { return title.find(part) != std::string::npos; };
    const auto randomEntry = [this](const std::string& rest) {
        // The list is created at the first random title and filled with -1. Without such titles it
        // stays empty, and lookups through PositionAt then report no parameter.
        if (mRandomParamPositions.empty())
            mRandomParamPositions.assign(static_cast<std::size_t>(mHasLevel ? 2 * mMaxPoints : mMaxPoints), -1);
        return std::stoi(rest); // a title without a number after the prefix is an error of the GUI file
    };
    for (std::size_t position = 0; position < params.paramNames.size(); ++position) {
        // The first match wins, so the order of the tests matters: "Feedback Current Phase
        // Position" goes to the feedback role, although it also contains "Current Phase Position".
        // If two titles match the same role, the later position replaces the earlier.
        const std::string& title = params.paramNames[position];
        const int p = static_cast<int>(position);
        if (title == kMultiPointEnvelopeNames.lastActivePointIndex)
            mPointCountRole = p;
        else if (contains(title, "Edited Point"))
            mEditedPointRole = p;
        else if (contains(title, "Edited X"))
            mEditedXRole = p;
        else if (contains(title, "Edited Y"))
            mEditedYRole = p;
        else if (contains(title, "Feedback Current Phase"))
            mFeedbackSegmentRole = p;
        else if (contains(title, "Current Phase Position"))
            mPhaseRole = p;
        else if (contains(title, "Bipolar"))
            mBipolarRole = p;
        else if (contains(title, "Added Point"))
            mAddedPointRole = p;
        else if (contains(title, "Removed Point"))
            mRemovedPointRole = p;
        else if (contains(title, "LinkFirstAndLast"))
            mLinkRole = p;
        else if (contains(title, "Scale"))
            mScaleRole = p;
        else if (contains(title, "Snap To Grid"))
            mSnapRole = p;
        else if (title.rfind("RandX", 0) == 0) {
            // Titles count points from 1. With levels, RandX3 goes to entry 4 and RandY3 to entry
            // 5, the same pairing as the points' own parameters; without levels RandX3 goes to
            // entry 2. Numbers beyond mMaxPoints are ignored.
            const int k = randomEntry(title.substr(5));
            if (k >= 1 && k <= mMaxPoints)
                mRandomParamPositions[static_cast<std::size_t>(mHasLevel ? (k - 1) * 2 : k - 1)] = p;
        } else if (mHasLevel && title.rfind("RandY", 0) == 0) {
            const int k = randomEntry(title.substr(5));
            if (k >= 1 && k <= mMaxPoints)
                mRandomParamPositions[static_cast<std::size_t>(2 * k - 1)] = p;
        }
    }
    // A snap parameter makes no sense without a grid, so the grid size becomes a required
    // attribute as soon as that role exists.
    if (mSnapRole >= 0)
        XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(kMultiPointEnvelopeNames.gridSizeAttribute, node, style), __FILE__, __LINE__,
                                          kMultiPointEnvelopeNames.gridSizeAttribute, "");
}

void BasicMultiPointEnvelopEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                                  const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    // The base class reads first, because the steps below use mHasLevel, mMaxPoints and
    // mSegmentColour, which this method does not set itself.
    IMultiPointEnvelopeEditor::ReadAttributes(params, node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    ReadRoles(params, node, style);
    // A missing attribute leaves the field as it was, so the defaults of the members hold.
    const auto flag = [&](const std::string& name, bool& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(name, node, style))
            field = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    };
    // Evaluates an arithmetic expression that may use the named numeric constants. An absent
    // attribute gives no value, which lets the caller tell it from an expression that yields 0.
    const auto expression = [&](const std::string& name) -> std::optional<double> {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        if (attribute == nullptr)
            return std::nullopt;
        return ArithmeticExpression(std::string(attribute->value(), attribute->value_size()))
            .Evaluate(shared.mNumericConstants);
    };
    if (const auto index = expression(kMultiPointEnvelopeNames.indexAttribute))
        mEditorNumber = static_cast<int>(*index);
    flag(kMultiPointEnvelopeNames.hasTensionAttribute, mHasTension);
    // The image of the point that shows one (the loopable editor's sustain
    // point) in place of the points' own; ${NAME} references are expanded.
    if (const auto* image = XMLUtils::GetAttribute(kMultiPointEnvelopeNames.sustainPointImgAttribute, node, style)) {
        const std::string path =
            stlutils::replace_variables(std::string(image->value(), image->value_size()), shared.mStringConstants);
        pointLook.displayedImage = path;
    }
    const auto colour = [&](const std::string& name) {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        // A missing colour becomes fully transparent.
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : juce::Colour(0x00000000);
    };
    mDisplayColour = colour(kMultiPointEnvelopeNames.displayColorAttribute);
    mHighlightColour = colour(kMultiPointEnvelopeNames.hlColorAttribute);
    // SetStatus overwrites mSegmentColour, so the colour read from the attributes is kept here for
    // the return to status 3.
    mActiveColour = mSegmentColour;
    flag(kMultiPointEnvelopeNames.linkFirstLastAttribute, mLinkFirstLast);
    flag(kMultiPointEnvelopeNames.zeroFirstLastAttribute, mZeroFirstLast);
    flag(kMultiPointEnvelopeNames.zeroLastYAttribute, mZeroLastY);
    flag(kMultiPointEnvelopeNames.showRandomAttribute, mShowRandom);
    flag(kMultiPointEnvelopeNames.displayGridAttribute, mDisplayGrid);
    // Measured in grid cells. No position is further than half a cell from the nearest line, so a
    // larger value would add nothing; values out of range leave the default.
    if (const auto magnetism = expression(kMultiPointEnvelopeNames.magnetismAttribute); magnetism && *magnetism >= 0.0 && *magnetism <= 0.5)
        mMagnetism = static_cast<float>(*magnetism);
    flag(kMultiPointEnvelopeNames.displayFeedbackLineAttribute, mDisplayFeedbackLine);
    const auto& constants = shared.mNumericConstants;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    if (mSnapRole < 0) {
        // The conversions test for a grid above 0, so -1 switches the snapping off on both axes.
        mGridX = -1;
        mGridY = -1;
    } else {
        mGridX = XMLUtils::GetAttribute<int>(kMultiPointEnvelopeNames.gridSizeAttribute, node, style, constants, -1, kIntMax);
        mGridY = XMLUtils::GetAttribute<int>(kMultiPointEnvelopeNames.gridSizeYAttribute, node, style, constants, -1, kIntMax);
    }
    mGridAlpha = XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.gridColorAlphaAttribute, node, style, constants, 0.08f, kFloatMax);
    mGridSnapFactor =
        XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.gridColorAlphaSnapToGridFactorAttribute, node, style, constants, 2.5f, kFloatMax);
    mGridQuarterFactor =
        XMLUtils::GetAttribute<float>(kMultiPointEnvelopeNames.gridColorAlphaQuarterLineFactorAttribute, node, style, constants, 2.8f, kFloatMax);
    flag(kMultiPointEnvelopeNames.invertLinkParamAttribute, mInvertLinkParam);
    // Comes after the attributes because the lists depend on mHasTension as well as on the number
    // of points.
    BuildParamIndexLists();
}

// Fixes the order the bound parameters must have: a time and a level for each point, followed by
// the tensions. With 16 points and levels, point 3 uses positions 6 and 7, and the tension of
// segment 3 is at 35. Inserting another parameter before these would shift them all.
void BasicMultiPointEnvelopEditor::BuildParamIndexLists()
{
    mPointParamPositions.clear();
    for (int i = 0; i < mMaxPoints; ++i) {
        if (mHasLevel) {
            mPointParamPositions.push_back(2 * i);
            mPointParamPositions.push_back(2 * i + 1);
        } else {
            mPointParamPositions.push_back(i);
        }
    }
    // Two points are the least that form a segment; a smaller maximum is refused while the editor
    // is being built.
    if (static_cast<int>(mPointParamPositions.size()) < (mHasLevel ? 4 : 2))
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
    mSegmentParamPositions.clear();
    if (mHasTension)
        for (int i = 0; i + 1 < mMaxPoints; ++i)
            mSegmentParamPositions.push_back(2 * mMaxPoints + i);
}

BasicMultiPointEnvelopEditor::Roles BasicMultiPointEnvelopEditor::GetRoles() const
{
    // Filled by position, so the order has to follow the fields of Roles.
    return {mPointCountRole, mEditedPointRole, mEditedXRole, mEditedYRole,      mBipolarRole,        mAddedPointRole,
            mRemovedPointRole, mLinkRole,      mSnapRole,    mScaleRole,        mFeedbackSegmentRole, mPhaseRole};
}

// --- parameter access ------------------------------------------------------------------------------------

bool BasicMultiPointEnvelopEditor::HasParam(int position) const
{
    const auto& entries = GetEntries();
    return position >= 0 && position < static_cast<int>(entries.size()) &&
           entries[static_cast<std::size_t>(position)].controller != nullptr;
}

// A role or position that names no parameter reads 0 and writes nothing: the binding would
// otherwise hand such writes to its first parameter.
float BasicMultiPointEnvelopEditor::ValueAt(int position)
{
    return HasParam(position) ? GetParameterControllerAt(position).GetValue() : 0.0f;
}

int BasicMultiPointEnvelopEditor::IndexAt(int position)
{
    return HasParam(position) ? GetParameterControllerAt(position).GetItemIndex() : 0;
}

// A negative position means the role was not given and is ignored silently. A position that is set
// but has no controller is reported in the log and then dropped.
void BasicMultiPointEnvelopEditor::WriteAt(int position, float value)
{
    if (position < 0)
        return;
    if (!HasParam(position)) {
        GetParamIdFromIdx(position); // logs the position the GUI file lacks
        return;
    }
    GetParameterControllerAt(position).SetValue(false, value);
}

namespace {

// Returns -1 for an entry outside the list, which HasParam and WriteAt treat as no parameter;
// callers can therefore pass indices unchecked.
int PositionAt(const std::vector<int>& positions, int entry)
{
    return entry >= 0 && entry < static_cast<int>(positions.size()) ? positions[static_cast<std::size_t>(entry)] : -1;
}

// Normalises a step for a parameter with maxPoints items: step 4 of 17 items is 4 / 16 = 0.25.
// With one item or none the divisor would not be positive, so the result is 0.
float Fraction(int numerator, int maxPoints)
{
    return maxPoints <= 1 ? 0.0f : static_cast<float>(numerator) / static_cast<float>(maxPoints - 1);
}

} // namespace

int BasicMultiPointEnvelopEditor::GetModelPointCount()
{
    // The parameter holds the index of the last active point, so index 4 means 5 points.
    return HasParam(mPointCountRole) ? IndexAt(mPointCountRole) + 1 : mMinPoints;
}

float BasicMultiPointEnvelopEditor::GetTime(int i)
{
    return ValueAt(PositionAt(mPointParamPositions, mHasLevel ? 2 * i : i));
}

float BasicMultiPointEnvelopEditor::GetLevel(int i)
{
    // Without levels the points lie at half height.
    return mHasLevel ? ValueAt(PositionAt(mPointParamPositions, 2 * i + 1)) : 0.5f;
}

float BasicMultiPointEnvelopEditor::GetSegmentCurve(int i)
{
    if (!mHasTension)
        return 0.5f;
    const int position = PositionAt(mSegmentParamPositions, i);
    // A missing tension reads as 0.5, so the test comes before ValueAt, which would give 0.
    return HasParam(position) ? ValueAt(position) : 0.5f;
}

float BasicMultiPointEnvelopEditor::GetRandomX(int i)
{
    const int position = PositionAt(mRandomParamPositions, mHasLevel ? 2 * i : i);
    return position >= 0 ? ValueAt(position) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetRandomY(int i)
{
    if (!mHasLevel)
        return 0.0f;
    const int position = PositionAt(mRandomParamPositions, 2 * i + 1);
    return position >= 0 ? ValueAt(position) : 0.0f;
}

// Returns the first entry with this id that has a controller, or null. The entry keeps the
// ownership, so the pointer is good for immediate use and should not be stored.
DeclarativeUI::IParameterController* BasicMultiPointEnvelopEditor::ControllerOf(ParamId id) const
{
    if (id == DeclarativeUI::kNoParamId)
        return nullptr;
    for (const auto& entry : GetEntries())
        if (entry.paramId == id && entry.controller)
            return entry.controller.get();
    return nullptr;
}

float BasicMultiPointEnvelopEditor::GetTimeParamValue(ParamId id)
{
    const DeclarativeUI::IParameterController* controller = ControllerOf(id);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetLevelParamValue(ParamId id) { return GetTimeParamValue(id); }

bool BasicMultiPointEnvelopEditor::IsBusy()
{
    return HasController() && GetParameterController(DeclarativeUI::kNoParamId).IsControllerBusy();
}

// --- pixels ----------------------------------------------------------------------------------------------

float BasicMultiPointEnvelopEditor::Snap(float cells) const
{
    const float nearest = std::round(cells);
    return std::abs(nearest - cells) < mMagnetism ? nearest : cells;
}

// With relative rates a point lies up to one step to the right of the one before it. For a width
// of 400 and at most 5 points a step is 100 pixels, so a value of 0.25 puts the point 25 pixels
// further, or 75 when rates are inverted. This reads the previous point's current centre, so that
// point must be placed first. Otherwise the value is a fraction of the whole width.
int BasicMultiPointEnvelopEditor::TimeToPixel(int i)
{
    const int width = getWidth();
    if (mXRelative && mUsingRates) {
        if (i <= 0 || i >= mPointCount || mMaxPoints <= 1)
            return 0;
        const int step = width / (mMaxPoints - 1);
        const float t = mTimes[static_cast<std::size_t>(i)];
        return CentreX(i - 1) + static_cast<int>(static_cast<float>(step) * (mInvertedRates ? 1.0f - t : t));
    }
    if (i < 0 || i >= mMaxPoints)
        return 0;
    return static_cast<int>(static_cast<float>(width) * mTimes[static_cast<std::size_t>(i)]);
}

// An active x grid takes precedence over the relative form and gives a fraction of the whole
// width. In the relative form the distance is counted from previousIndex, and a point dragged
// further than one step is held at the end of the range.
float BasicMultiPointEnvelopEditor::PixelToTime(int x, int previousIndex)
{
    const float width = static_cast<float>(std::max(getWidth(), 1));
    if (mSnapOn && mGridX > 0)
        return Snap(static_cast<float>(x) * static_cast<float>(mGridX) / width) / static_cast<float>(mGridX);
    if (mXRelative && mUsingRates && mMaxPoints > 1) {
        const int step = std::max(1, getWidth() / (mMaxPoints - 1));
        const int from = previousIndex <= 0 ? 0 : TimeToPixel(previousIndex);
        float v = static_cast<float>(x - from) / static_cast<float>(step);
        if (mInvertedRates)
            v = 1.0f - v;
        return std::clamp(v, 0.0f, 1.0f);
    }
    return static_cast<float>(x) / width;
}

// Gives the y of the point's centre, keeping half a point free at the top and bottom. With a
// height of 110 and a size of 10, level 0.25 gives 5 + 100 * 0.75 = 80.
int BasicMultiPointEnvelopEditor::LevelToPixel(int i)
{
    const int size = PointSize();
    return static_cast<int>(static_cast<float>(size / 2) +
                            static_cast<float>(getHeight() - size) * (1.0f - mLevels[static_cast<std::size_t>(i)]));
}

float BasicMultiPointEnvelopEditor::PixelToLevel(int y)
{
    const int size = PointSize();
    const int usable = getHeight() - size;
    // An editor no taller than a point has no range to divide by, so the level is taken as the
    // middle.
    if (usable <= 0)
        return 0.5f;
    return 1.0f - static_cast<float>(y - size / 2) / static_cast<float>(usable);
}

// Snaps first and then applies the base class's limits, so those have the last word over the grid.
// With 4 cells on a width of 400 and a magnetism of 0.2, x 190 is 1.9 cells and becomes 200.
int BasicMultiPointEnvelopEditor::ConstrainX(int index, int x, bool relative)
{
    if (mSnapOn && mGridX > 0) {
        const float width = static_cast<float>(std::max(getWidth(), 1));
        const float cells = Snap(static_cast<float>(x) * static_cast<float>(mGridX) / width);
        x = static_cast<int>(cells * width / static_cast<float>(mGridX));
    }
    return IMultiPointEnvelopeEditor::ConstrainX(index, x, relative);
}

int BasicMultiPointEnvelopEditor::ConstrainY(int, int y)
{
    if (!mHasLevel || !mSnapOn || mGridY <= 0)
        return y;
    const float height = static_cast<float>(std::max(getHeight(), 1));
    const float cells = Snap(static_cast<float>(y) * static_cast<float>(mGridY) / height);
    return static_cast<int>(cells * height / static_cast<float>(mGridY));
}

// --- writing to the model ----------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::SendPoint(int i)
{
    // The bound is the maximum and not the current count, so parameters of points that are not
    // active can be written too.
    if (i < 0 || i >= mMaxPoints)
        return;
    const auto at = static_cast<std::size_t>(i);
    WriteAt(PositionAt(mPointParamPositions, mHasLevel ? 2 * i : i), mTimes[at]);
    if (mHasLevel)
        WriteAt(PositionAt(mPointParamPositions, 2 * i + 1), mLevels[at]);
    // The selected point is mirrored in the edited X and Y parameters, which have to follow
    // whenever its own values are sent.
    if (i == mSelectedPoint) {
        WriteAt(mEditedXRole, mTimes[at]);
        WriteAt(mEditedYRole, mLevels[at]);
    }
}

// The inverse of GetModelPointCount: 5 points out of at most 17 are sent as 4 / 16 = 0.25.
void BasicMultiPointEnvelopEditor::SendPointCount() { WriteAt(mPointCountRole, Fraction(mPointCount - 1, mMaxPoints)); }

void BasicMultiPointEnvelopEditor::SendSegment(int i)
{
    if (i < 0 || i >= CurveCount() || i >= static_cast<int>(mSegments.size()))
        return;
    // Names the base version explicitly, because the override in this class would also select a
    // point and write the edited-point parameters.
    IMultiPointEnvelopeEditor::StoreSegmentCurve(i);
    if (mHasTension)
        WriteAt(PositionAt(mSegmentParamPositions, i), mSegmentCurves[static_cast<std::size_t>(i)]);
}

void BasicMultiPointEnvelopEditor::SendRandomness(int i)
{
    if (i < 0 || i >= mMaxPoints)
        return;
    const auto at = static_cast<std::size_t>(i);
    WriteAt(PositionAt(mRandomParamPositions, mHasLevel ? 2 * i : i), mRandomX[at]);
    if (mHasLevel)
        WriteAt(PositionAt(mRandomParamPositions, 2 * i + 1), mRandomY[at]);
}

// Sent one higher than the index, so adding point 0 differs from the value 0. With at most 17
// points, point 3 is sent as 4 / 16 = 0.25.
void BasicMultiPointEnvelopEditor::SendAddedPoint(int i) { WriteAt(mAddedPointRole, Fraction(i + 1, mMaxPoints)); }

void BasicMultiPointEnvelopEditor::SendRemovedPoint(int i) { WriteAt(mRemovedPointRole, Fraction(i + 1, mMaxPoints)); }

void BasicMultiPointEnvelopEditor::SendEditedPoint()
{
    if (mEditedPointRole < 0 || !HasParam(mEditedPointRole))
        return;
    const int items = GetParameterControllerAt(mEditedPointRole).GetItemCount();
    // Scaled by the parameter's own item count, which need not equal mMaxPoints; item 2 of 5 gives
    // 0.5.
    const float value = items <= 1 ? 0.0f : static_cast<float>(mSelectedPoint) / static_cast<float>(items - 1);
    // The parameter is written when its value differs, but the signal below goes out on each call.
    if (value != ValueAt(mEditedPointRole))
        WriteAt(mEditedPointRole, value);
    EmitDiscreteParameterValueChanged(mSelectedPoint);
}

// Reads the array without a test, so mSelectedPoint has to be a valid index here and in
// SendEditedY.
void BasicMultiPointEnvelopEditor::SendEditedX() { WriteAt(mEditedXRole, mTimes[static_cast<std::size_t>(mSelectedPoint)]); }

void BasicMultiPointEnvelopEditor::SendEditedY() { WriteAt(mEditedYRole, mLevels[static_cast<std::size_t>(mSelectedPoint)]); }

// Gives null when there is no generator or no preset manager; the transactions of the two handlers
// below receive that null as it is.
IUndoSystem* BasicMultiPointEnvelopEditor::UndoSystem() const
{
    Ondrel::IPresetManager* presets = mGenerator != nullptr ? mGenerator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

void BasicMultiPointEnvelopEditor::OnPointAdded(int i)
{
    // The guard is opened before the base handler and ended after it, so the parameter writes made
    // in between belong to one transaction. OnPointRemoved follows the same order.
    UndoTransactionGuard transaction(UndoSystem(), getName().toStdString() + " : Adding Point");
    IMultiPointEnvelopeEditor::OnPointAdded(i);
    transaction.End();
}

void BasicMultiPointEnvelopEditor::OnPointRemoved(int i)
{
    UndoTransactionGuard transaction(UndoSystem(), getName().toStdString() + " : Removing Point");
    IMultiPointEnvelopeEditor::OnPointRemoved(i);
    transaction.End();
}

// --- editing rules -------------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::SetEndLevel(int point, float level)
{
    if (point < 0 || point >= mPointCount)
        return;
    mLevels[static_cast<std::size_t>(point)] = level;
    WriteAt(PositionAt(mPointParamPositions, 2 * point + 1), level);
    PlacePoint(point);
}

void BasicMultiPointEnvelopEditor::MovePoint(int x, int y, int index, bool sendNow, bool shiftHeld)
{
    // End points fixed at the neutral level cannot be moved at all, sideways included.
    if (mZeroFirstLast && (index == 0 || index == Last()))
        return;
    IMultiPointEnvelopeEditor::MovePoint(x, y, index, sendNow, shiftHeld);
    if (!mHasLevel)
        return;
    // The copy follows the base class's move, because it needs the level that move has stored.
    if (mLinkFirstLast && index == 0)
        SetEndLevel(Last(), mLevels[0]);
    else if (mLinkFirstLast && index == Last())
        SetEndLevel(0, mLevels[static_cast<std::size_t>(Last())]);
    // Comes after the link, so a last point that has just been moved ends at level 0 even when
    // both flags are set.
    if (mZeroLastY && index == Last())
        SetEndLevel(Last(), 0.0f);
}

void BasicMultiPointEnvelopEditor::OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e)
{
    IMultiPointEnvelopeEditor::OnPointDoubleClicked(point, index, e);
    if (!mLinkFirstLast || mPointCount < 2 || (index != 0 && index != Last()))
        return;
    const int other = index == 0 ? Last() : 0;
    // The base class has handled the double click by now, so the level copied to the other end is
    // the resulting one.
    SetEndLevel(other, mLevels[static_cast<std::size_t>(index)]);
    EmitPointMoved(other);
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool bipolar)
{
    IMultiPointEnvelopeEditor::SetBipolar(bipolar);
    if (!mZeroFirstLast || mPointCount < 1)
        return;
    // Reads mBipolar after the base call has run. The neutral level is the middle of a bipolar
    // range and the bottom of the other.
    const float neutral = mBipolar ? 0.5f : 0.0f;
    for (const int end : {0, Last()}) {
        mLevels[static_cast<std::size_t>(end)] = neutral;
        SendPoint(end);
        PlacePoint(end);
        EmitPointMoved(end);
    }
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint()
{
    // The last point stays as long as one of the end point rules depends on it.
    return !mConstrainedLastPoint && !mLinkFirstLast && !mZeroFirstLast && !mZeroLastY;
}

void BasicMultiPointEnvelopEditor::StoreSegmentCurve(int index)
{
    IMultiPointEnvelopeEditor::StoreSegmentCurve(index);
    mEditedPoint = index;
    // The index of a segment is also that of the point at its left end, so bending a segment
    // selects that point.
    SelectPoint(index, true);
}

void BasicMultiPointEnvelopEditor::PlacePoint(int i)
{
    IMultiPointEnvelopeEditor::PlacePoint(i);
    if (mPointCount < 2 || i < 0 || i >= mPointCount)
        return;
    const int handles = mPointCount - 1;
    // A moved point changes the segments on both sides, and the numbers wrap round at the ends.
    // With 5 points there are 4 segments: point 0 updates 3 and 0, point 2 updates 1 and 2. Adding
    // the count before the second remainder is needed because -1 % 4 is -1 in C++.
    PlaceSegment((((i - 1) % handles) + handles) % handles);
    PlaceSegment(((i % handles) + handles) % handles);
}

void BasicMultiPointEnvelopEditor::PlacePointsFrom(int first)
{
    // Goes from left to right because TimeToPixel may count a point's x from the one before it.
    for (int j = std::max(first, 0); j < mPointCount; ++j)
        PlacePoint(j);
}

void BasicMultiPointEnvelopEditor::EmitPointMoved(int i)
{
    if (i < mPointCount)
        IMultiPointEnvelopeEditor::EmitPointMoved(i);
}

void BasicMultiPointEnvelopEditor::SelectPoint(int index, bool notify)
{
    if (index < 0 || index >= mPointCount)
        return;
    // The base class is told not to notify; that is done below through SendEditedPoint, once the
    // signals have gone out.
    IMultiPointEnvelopeEditor::SelectPoint(index, false);
    // Both signals are reset before the matching one is raised, so receivers drop the previous
    // selection. With a single point both are raised.
    DeclarativeUI::EmitOwnedSignal(mIsFirstPointSelectedSignal, 0);
    DeclarativeUI::EmitOwnedSignal(mIsLastPointSelectedSignal, 0);
    if (index == 0)
        DeclarativeUI::EmitOwnedSignal(mIsFirstPointSelectedSignal, 1);
    if (index == Last())
        DeclarativeUI::EmitOwnedSignal(mIsLastPointSelectedSignal, 1);
    if (notify)
        SendEditedPoint();
    // An editor that is not on screen leaves the edited X and Y parameters alone when its
    // selection changes.
    if (isShowing()) {
        WriteAt(mEditedXRole, mTimes[static_cast<std::size_t>(index)]);
        WriteAt(mEditedYRole, mLevels[static_cast<std::size_t>(index)]);
    }
}

IMultiPointEnvelopeEditor::BendableSegment* BasicMultiPointEnvelopEditor::CreateSegment(const std::string& name, int index)
{
    // The kind of segment is settled at creation; a later change of mHasTension has no effect on
    // segments that already exist.
    if (mHasTension)
        return IMultiPointEnvelopeEditor::CreateSegment(name, index);
    return new NotBendableSegment(name, this, index);
}

void BasicMultiPointEnvelopEditor::SetGridSize(double value)
{
    static constexpr int kCells[] = {128, 64, 32};
    // Splits the range 0 to 1 into thirds: 0.2 gives 128 cells, 0.5 gives 64. A value of 1
    // computes to 3 and is held at the last entry, 32. The y grid is not touched.
    mGridX = kCells[std::clamp(static_cast<int>(static_cast<float>(value) * 3.0f), 0, 2)];
}

// --- statuses and signals ------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::SetEditable(bool editable)
{
    mEditable = editable;
    const auto apply = [editable](juce::Component& component) {
        component.setEnabled(editable);
        component.setVisible(editable);
    };
    for (auto& point : mPoints)
        apply(*point);
    for (auto& segment : mSegments)
        apply(*segment);
    for (auto& marker : mMarkers)
        apply(*marker);
}

// Status 0 puts the editor behind its siblings in a faint colour, the others bring it to the
// front, and status 3 alone makes it editable. An unknown status keeps the current segment colour
// and fill.
void BasicMultiPointEnvelopEditor::SetStatus(int status)
{
    mStatus = status;
    if (status != 0)
        toFront(false);
    else
        toBack();
    SetEditable(status == 3);
    mDrawAlpha = status != 0;
    mDrawGlow = status == 3;
    switch (status) {
    case 0:
        // An alpha of 0x33 is 51 of 255, a fifth of full opacity. The fill alpha keeps the value
        // of the previous status.
        mSegmentColour = mHighlightColour.withAlpha(static_cast<juce::uint8>(0x33));
        break;
    case 1:
        mSegmentColour = mDisplayColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 2:
        mSegmentColour = mHighlightColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 3:
        mSegmentColour = mActiveColour;
        mFillAlpha = mAlphaMultiplier * 0.1f;
        break;
    default:
        break;
    }
    // In the other statuses neither the editor nor its children take the mouse, so clicks reach
    // whatever lies below.
    setInterceptsMouseClicks(status == 3, status == 3);
    repaint();
}

void BasicMultiPointEnvelopEditor::EmitLastPtPosition()
{
    // Sends nothing when the editor is in the background, hidden or without points; the width test
    // also prevents a division by zero.
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || mPointCount <= 0 || getWidth() <= 0)
        return;
    const DraggablePoint& last = *mPoints[static_cast<std::size_t>(Last())];
    // Reports the right edge of the last point, not its centre, so the value can pass 1: a point
    // 10 wide starting at x 395 in a width of 400 gives 1.0125.
    DeclarativeUI::EmitOwnedSignal(mSendLastPtPositionSignal,
                                   static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(getWidth()));
}

} // namespace Ondrel::JuceOndrelLib
