/*
 * Keeps a queue of draggable child points and turns their centres into a line path and a fill path
 * for painting. Mouse presses and drags go through AddPoint, PlacePoint or RemovePoint, and
 * UpdatePath then rebuilds both paths. The pixel positions of the points are the curve's only
 * data, so a resize has to rescale them in LayoutChildren. UpdateAfterChildrenLoading must run
 * first, as it stores the height and bounds that later scaling is measured from.
 */
#include "widgets/curves/BasicCurveEditor.h"

#include "xml/XMLUtils.h"
#include "widgets/curves/NeighbourXRange.h"
#include "widgets/curves/PolylineCurve.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

BasicCurveEditor::BasicCurveEditor(const std::string& name) : SmartComponent(name) {}

BasicCurveEditor::~BasicCurveEditor()
{
    // The points hold this editor as their owner: they go first.
    mPoints.clear();
}

std::unique_ptr<BasicCurveEditor> BasicCurveEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared&)
{
    auto editor = std::make_unique<BasicCurveEditor>(name);
    editor->ReadCurveAttributes(node);
    return editor;
}

void BasicCurveEditor::ReadCurveAttributes(const rapidxml::xml_node<char>* node)
{
    const PolylineCurve::Attributes attributes = PolylineCurve::Attributes::Read(node);
    mXOrder = attributes.sequentialX;
    mFirstPointFixed = attributes.firstXFixed;
    mLastPointFixed = attributes.lastXFixed;
    mGapSize = attributes.gapSize;
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    // The reference height is set before ResetPoints, because AddPoint sizes each point by the
    // ratio of the current height to this one.
    mInitialHeight = getHeight();
    mStoredBounds = getBounds();
    const juce::Image& image = GetImage("bg-image");
    mPointSize = image.isValid() ? image.getWidth() : kDefaultPointSize;
    ResetPoints();
}

float BasicCurveEditor::HeightScale() const
{
    // An editor loaded at height 200 and now 300 high gives 1.5. A height of zero at load gives 1,
    // which avoids the division by zero.
    return mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
}

int BasicCurveEditor::ScaledPointSize() const
{
    return static_cast<int>(static_cast<float>(mPointSize) * HeightScale());
}

juce::Point<int> BasicCurveEditor::GetCentre(int index) const
{
    const DraggablePoint& point = *mPoints[static_cast<std::size_t>(index)];
    // Points are square, so half the width serves both axes.
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
}

void BasicCurveEditor::RemoveAllPoints()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
    mDraggedIndex = -1;
}

void BasicCurveEditor::ResetPoints()
{
    RemoveAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    PlaceAllPoints();
    UpdatePath();
}

void BasicCurveEditor::Renumber()
{
    // The index a point passes back is its place in the queue.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(static_cast<int>(i));
}

int BasicCurveEditor::AddPoint(float x, float y)
{
    // The count is only a provisional index for the constructor; Renumber sets the real one after
    // the insertion.
    const int count = GetPointCount();
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(count), this, count,
                                                  juce::Point<int>(0, 0), 26);
    const int size = ScaledPointSize();
    point->setSize(size, size);
    point->SetPosition({static_cast<int>(x), static_cast<int>(y)});
    for (const char* key : {"bg-image", "bg-image-hover"})
        point->SetImagePath(key, GetImagePathForKey(key));
    addAndMakeVisible(*point);
    // The new point goes before the first centre strictly to its right, so one with an equal x
    // lands after the existing point. With centres 0, 100 and 200, an x of 100 is inserted at
    // index 2.
    const auto at = std::find_if(mPoints.begin(), mPoints.end(), [this, x](const auto& existing) {
        return existing->getX() + existing->getWidth() / 2 > static_cast<int>(x);
    });
    // The index is taken before the insertion, which invalidates the iterators of a deque.
    const int index = static_cast<int>(at - mPoints.begin());
    mPoints.insert(at, std::move(point));
    Renumber();
    return index;
}

void BasicCurveEditor::RemovePoint(int index)
{
    // Both ends are refused: of four points only indices 1 and 2 can go, and of two points none.
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    removeChildComponent(mPoints[static_cast<std::size_t>(index)].get());
    mPoints.erase(mPoints.begin() + index);
    Renumber();
    UpdatePath();
}

void BasicCurveEditor::PlacePoint(int index, int x, int y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    // The permitted range is worked out from the centres as they are now, so the result depends on
    // where the other points stand at the time of the call.
    const auto xOf = [this](int i) { return GetCentre(i).x; };
    const int placedX =
        NeighbourXRange::Of(index, count, mFirstPointFixed, mLastPointFixed, getWidth(), xOf).Clamp(x);
    const int placedY = std::min(std::max(y, 0), getHeight());
    mPoints[static_cast<std::size_t>(index)]->SetPosition({placedX, placedY});
}

void BasicCurveEditor::PlaceAllPoints()
{
    // Points are placed from left to right, so each one is measured against left-hand points that
    // are already in their final place.
    for (int i = 0; i < GetPointCount(); ++i) {
        const juce::Point<int> centre = GetCentre(i);
        PlacePoint(i, centre.x, centre.y);
    }
}

void BasicCurveEditor::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent&)
{
    OnPointDragged(index, centre);
}

void BasicCurveEditor::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    OnPointPressed(index, e);
}

void BasicCurveEditor::OnPointDragged(int index, juce::Point<int> position)
{
    if (index > GetPointCount())
        return;
    PlacePoint(index, position.x, position.y);
    UpdatePath();
}

void BasicCurveEditor::OnPointPressed(int index, const juce::MouseEvent& e)
{
    if ((e.mods.isCtrlDown() || e.mods.isRightButtonDown()) && index < GetPointCount()) {
        RemovePoint(index);
        UpdatePath();
    }
}

void BasicCurveEditor::UpdatePath()
{
    std::vector<juce::Point<int>> centres;
    for (int i = 0; i < GetPointCount(); ++i)
        centres.push_back(GetCentre(i));
    if (mGapSize > 0) {
        if (centres.size() < 2)
            return;
        // The gap grows with the height and is cut to whole pixels: a gap of 5 at scale 1.5 is 7.5
        // and becomes 7.
        const float gap = std::trunc(static_cast<float>(mGapSize) * HeightScale());
        const std::vector<juce::Line<float>> segments = PolylineCurve::GapSegments(centres, gap);
        if (segments.empty())
            return;
        mLinePath.clear();
        for (const juce::Line<float>& segment : segments) {
            mLinePath.startNewSubPath(segment.getStart());
            mLinePath.lineTo(segment.getEnd());
        }
    } else {
        mLinePath.clear();
        for (std::size_t i = 0; i < centres.size(); ++i) {
            if (i == 0)
                mLinePath.startNewSubPath(centres[i].toFloat());
            else
                mLinePath.lineTo(centres[i].toFloat());
        }
    }
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    mFillPath.clear();
    if (!centres.empty()) {
        // The outline runs from the bottom left corner up to the first point's height, through the
        // other points, to the right edge at the last point's height and down to the bottom. The
        // first point's own x is not used, so the fill reaches the left edge wherever that point
        // stands.
        mFillPath.startNewSubPath(0.0f, height);
        mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
        for (std::size_t i = 1; i < centres.size(); ++i)
            mFillPath.lineTo(centres[i].toFloat());
        mFillPath.lineTo(width, static_cast<float>(centres.back().y));
        mFillPath.lineTo(width, height);
    }
    repaint();
}

void BasicCurveEditor::PaintContent(juce::Graphics& g)
{
    PolylineCurve::Paint(g, mLinePath, mFillPath, GetTextColour(), HeightScale(), getHeight());
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    if (!e.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints)
        return;
    // AddPoint returns the place after sorting by x, which is the index the press and the later
    // drags need.
    mDraggedIndex = AddPoint(e.position.x, e.position.y);
    // The new point follows the mouse from this press on.
    mPoints[static_cast<std::size_t>(mDraggedIndex)]->mouseDown(e.getEventRelativeTo(&GetPoint(mDraggedIndex)));
    PlaceAllPoints();
    UpdatePath();
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    // The press began on the editor, so JUCE keeps sending the drag here rather than to the new
    // point; it is passed on in the point's own coordinates.
    if (mDraggedIndex >= 0 && mDraggedIndex < GetPointCount())
        GetPoint(mDraggedIndex).mouseDrag(e.getEventRelativeTo(&GetPoint(mDraggedIndex)));
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mDraggedIndex = -1;
}

void BasicCurveEditor::LayoutChildren()
{
    if (mPoints.empty())
        return;
    int size = ScaledPointSize();
    // An odd size is raised to the next even one, such as 75 to 76, so that halving it for the
    // centre loses nothing.
    size += size % 2;
    const float sx = mStoredBounds.getWidth() > 0 ? static_cast<float>(getWidth()) / mStoredBounds.getWidth() : 1.0f;
    const float sy = mStoredBounds.getHeight() > 0 ? static_cast<float>(getHeight()) / mStoredBounds.getHeight() : 1.0f;
    for (int i = 0; i < GetPointCount(); ++i) {
        // The centre is read before setSize, because it is computed from the point's current size.
        // When the width goes from 200 to 300, a centre at x 100 moves to 150.
        const juce::Point<int> centre = GetCentre(i);
        DraggablePoint& point = GetPoint(i);
        point.setSize(size, size);
        point.SetPosition({static_cast<int>(static_cast<float>(centre.x) * sx),
                           static_cast<int>(static_cast<float>(centre.y) * sy)});
    }
    // The next resize is measured from these bounds; keeping the old ones would apply this scaling
    // a second time.
    mStoredBounds = getBounds();
    PlaceAllPoints();
    UpdatePath();
}

} // namespace Ondrel::JuceOndrelLib
