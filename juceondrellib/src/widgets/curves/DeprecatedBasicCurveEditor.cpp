/*
 * Keeps a curve as a row of child handles whose pixel positions are the curve's only data, and
 * turns them into a line and a fill. Mouse events on a handle reach the editor through its index
 * and the virtual MovePoint and OnPointClicked, so a derived editor can step in. Every change ends
 * in UpdateCurvePath, which rebuilds both paths and asks for the repaint that PaintContent serves
 * from them. Sizes follow the height recorded at load, so UpdateAfterChildrenLoading has to run
 * before the handles take their real size.
 */
#include "widgets/curves/DeprecatedBasicCurveEditor.h"

#include "widgets/curves/NeighbourXRange.h"
#include "widgets/curves/PolylineCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// --- points ------------------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& name,
                                                                       DeprecatedBasicCurveEditor& owner, int index)
    : SmartComponent(name), mOwner(&owner), mIndex(index)
{
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

// The pressed flag is left alone, so a handle whose drag outruns it keeps its pressed image until
// mouseUp.
void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& e)
{
    mDragStartPosition = getPosition();
    // A popup-menu click may delete this point: nothing of it is touched afterwards.
    const SafePointer<DeprecatedBasicPoint> self(this);
    mOwner->OnPointClicked(mIndex, e);
    if (self != nullptr)
        mIsPressed = true;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    // Both positions are relative to the handle where it is now, so the difference is the whole
    // distance since the press. It is added to the start position, not to the current one, which
    // would count earlier movement twice.
    const juce::Point<float> offset = e.position - e.mouseDownPosition;
    // Ties to even, as the drag offset was always rounded.
    const int x = mDragStartPosition.x + static_cast<int>(std::nearbyint(offset.x));
    const int y = mDragStartPosition.y + static_cast<int>(std::nearbyint(offset.y));
    // This first clamp allows the full editor size; ConstrainPoint then takes off the handle size.
    // In a 200 pixel wide editor with 40 pixel handles, 230 becomes 200 here and at most 160
    // there.
    mOwner->MovePoint(mIndex, std::min(std::max(x, 0), mOwner->getWidth()), std::min(std::max(y, 0), mOwner->getHeight()));
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent&)
{
    mIsPressed = false;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::PaintContent(juce::Graphics& g)
{
    const juce::Image& pressed = GetImage("bg-image-hover");
    if (mIsPressed && pressed.isValid()) {
        g.drawImage(pressed, 0, 0, getWidth(), getHeight(), 0, 0, pressed.getWidth(), pressed.getHeight(), false);
        return;
    }
    SmartComponent::PaintContent(g);
}

// --- the editor --------------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& name) : SmartComponent(name) {}

// Detaches the handles while the editor's own members still exist.
DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    RemoveAllPoints();
}

float DeprecatedBasicCurveEditor::HeightRatio() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

int DeprecatedBasicCurveEditor::ScaledPointSize() const
{
    // Multiplying first keeps the integer division exact enough: 150 * 40 / 100 is 60, while 150 /
    // 100 * 40 would give 40.
    return mReferenceHeight > 0 ? getHeight() * mPointSize / mReferenceHeight : mPointSize;
}

juce::Point<int> DeprecatedBasicCurveEditor::GetCentre(int index) const
{
    const DeprecatedBasicPoint& point = GetPoint(index);
    // Handles are square, so half the width serves for both axes.
    return point.getPosition() + juce::Point<int>(point.getWidth() / 2, point.getWidth() / 2);
}

void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    // The reference height and the point size must be set before ResetPoints, because AddPoint
    // sizes its handles from them.
    mReferenceHeight = getHeight();
    mReferenceBounds = getBounds();
    const juce::Image& image = GetImage("bg-image");
    mPointSize = image.isValid() ? image.getWidth() : kDefaultPointSize;
    ResetPoints();
}

// The paths keep their old shape until the caller runs UpdateCurvePath.
void DeprecatedBasicCurveEditor::RemoveAllPoints()
{
    // The last child first, as the points were stacked.
    for (auto point = mPoints.rbegin(); point != mPoints.rend(); ++point)
        removeChildComponent(point->get());
    mPoints.clear();
}

// A handle reports its mouse events by mIndex, so this must follow every insertion or removal, or
// a drag would move the wrong point.
void DeprecatedBasicCurveEditor::Renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->mIndex = static_cast<int>(i);
}

void DeprecatedBasicCurveEditor::ResetPoints()
{
    RemoveAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    ConstrainAllPoints();
    UpdateCurvePath();
}

void DeprecatedBasicCurveEditor::AddPoint(float xFraction, float yFraction)
{
    const int count = GetPointCount();
    auto point = std::make_unique<DeprecatedBasicPoint>(getName().toStdString() + std::to_string(count), *this, count);
    for (const char* key : {"bg-image", "bg-image-hover"})
        if (const std::string path = GetImagePathForKey(key); !path.empty())
            point->SetImagePath(key, path);
    const int size = ScaledPointSize();
    // The fraction covers the travel of the top-left corner: with a width of 200 and a size of 40,
    // 0.5 gives 80, which puts the centre at 100.
    const int x = static_cast<int>(static_cast<float>(getWidth() - size) * xFraction);
    const int y = static_cast<int>(static_cast<float>(getHeight() - size) * yFraction);
    point->setBounds(x, y, size, size);
    addAndMakeVisible(*point);
    // Among equal x values the new handle goes last, so one added at the right edge becomes the
    // new last point.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(),
                                 [x](const auto& existing) { return existing->getX() > x; });
    mPoints.insert(at, std::move(point));
    Renumber();
}

// Erasing destroys the handle, which may be the one whose mouseDown is still running.
void DeprecatedBasicCurveEditor::RemovePoint(int index)
{
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    removeChildComponent(mPoints[static_cast<std::size_t>(index)].get());
    mPoints.erase(mPoints.begin() + index);
    Renumber();
    UpdateCurvePath();
}

void DeprecatedBasicCurveEditor::ConstrainPoint(int index, int x, int y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    const int size = ScaledPointSize();
    const int right = getWidth() - size;
    const auto xOf = [this](int i) { return GetPoint(i).getX(); };
    const int placedX = NeighbourXRange::Of(index, count, mFirstXFixed, mLastXFixed, right, xOf).Clamp(x);
    // With a handle taller than the editor the upper bound is negative and wins: a height of 30
    // and a size of 40 give -10.
    const int placedY = std::min(std::max(y, 0), getHeight() - size);
    GetPoint(index).setTopLeftPosition(placedX, placedY);
}

// Runs from left to right, so each point is held against a left neighbour already placed and a
// right one not yet visited.
void DeprecatedBasicCurveEditor::ConstrainAllPoints()
{
    for (int i = 0; i < GetPointCount(); ++i) {
        const juce::Point<int> at = GetPoint(i).getPosition();
        ConstrainPoint(i, at.x, at.y);
    }
}

void DeprecatedBasicCurveEditor::MovePoint(int index, int x, int y)
{
    if (index > GetPointCount())
        return;
    ConstrainPoint(index, x, y);
    UpdateCurvePath();
}

void DeprecatedBasicCurveEditor::OnPointClicked(int index, const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu() || index >= GetPointCount())
        return;
    RemovePoint(index);
    UpdateCurvePath();
}

void DeprecatedBasicCurveEditor::UpdateCurvePath()
{
    std::vector<juce::Point<int>> centres;
    for (int i = 0; i < GetPointCount(); ++i)
        centres.push_back(GetCentre(i));
    if (mGapSize > 0) {
        // Returning here or on empty segments keeps the previous line and fill and skips the
        // repaint.
        if (centres.size() < 2)
            return;
        // The gap scales with the height and drops to whole pixels: 5 at a height of 100 becomes 7
        // at 150.
        const float gap = mReferenceHeight > 0
                              ? std::trunc(static_cast<float>(mGapSize * getHeight()) / static_cast<float>(mReferenceHeight))
                              : static_cast<float>(mGapSize);
        const std::vector<juce::Line<float>> segments = PolylineCurve::GapSegments(centres, gap);
        if (segments.empty())
            return;
        mCurvePath.clear();
        for (const juce::Line<float>& segment : segments) {
            mCurvePath.startNewSubPath(segment.getStart());
            mCurvePath.lineTo(segment.getEnd());
        }
    } else {
        mCurvePath.clear();
        for (std::size_t i = 0; i < centres.size(); ++i) {
            if (i == 0)
                mCurvePath.startNewSubPath(centres[i].toFloat());
            else
                mCurvePath.lineTo(centres[i].toFloat());
        }
    }
    // The fill uses the centres in both modes, so gaps break only the line. It also runs level
    // from the outer centres to the side edges, where the line does not reach.
    mFillPath.clear();
    if (!centres.empty()) {
        const auto width = static_cast<float>(getWidth());
        const auto height = static_cast<float>(getHeight());
        mFillPath.startNewSubPath(0.0f, height);
        mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
        for (const juce::Point<int> centre : centres)
            mFillPath.lineTo(centre.toFloat());
        mFillPath.lineTo(width, static_cast<float>(centres.back().y));
        mFillPath.lineTo(width, height);
    }
    repaint();
}

void DeprecatedBasicCurveEditor::PaintContent(juce::Graphics& g)
{
    // The base class painting is not called, so the "bg-image" set on the editor shows on the
    // handles and not behind the curve.
    PolylineCurve::Paint(g, mCurvePath, mFillPath, GetCurrentDrawable()->Background().GetColour(), HeightRatio(),
                         getHeight());
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // An editor without points ignores the click, since the first handle supplies the size used
    // below.
    if (!e.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints || mPoints.empty())
        return;
    const int w0 = GetPoint(0).getWidth();
    const auto spanX = static_cast<float>(std::max(1, getWidth() - w0));
    const auto spanY = static_cast<float>(std::max(1, getHeight() - w0));
    const juce::Point<int> at = e.getPosition();
    // Taking off half a handle centres the new point under the cursor: a click at 100 in a width
    // of 200 with 40 pixel handles gives 80 / 160 = 0.5. Clicks close to an edge give fractions
    // outside 0..1, which ConstrainAllPoints brings back.
    AddPoint(static_cast<float>(at.x - w0 / 2) / spanX, static_cast<float>(at.y - w0 / 2) / spanY);
    mIsModified = true;
    ConstrainAllPoints();
    UpdateCurvePath();
}

void DeprecatedBasicCurveEditor::LayoutChildren()
{
    if (mPoints.empty())
        return;
    const float ratio = mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
    int size = static_cast<int>(static_cast<float>(mPointSize) * ratio);
    // An odd size goes up by one, so that half of it is a whole pixel: 33 becomes 34.
    size += size % 2;
    const float refW = static_cast<float>(std::max(1, mReferenceBounds.getWidth()));
    const float refH = static_cast<float>(std::max(1, mReferenceBounds.getHeight()));
    for (const auto& point : mPoints)
        point->setBounds(static_cast<int>(static_cast<float>(getWidth()) * static_cast<float>(point->getX()) / refW),
                         static_cast<int>(static_cast<float>(getHeight()) * static_cast<float>(point->getY()) / refH),
                         size, size);
    // Handle positions were just scaled from the old bounds, so the new ones become the base for
    // the next resize. mReferenceHeight stays at its load value, because sizes are derived afresh
    // from mPointSize each time.
    mReferenceBounds = getBounds();
    ConstrainAllPoints();
    UpdateCurvePath();
}

} // namespace Ondrel::JuceOndrelLib
