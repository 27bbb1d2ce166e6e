// The function editor's pencil: steps and ramps drawn grid column by grid
// column, committed once per mouse event.
#include "widgets/sequencers/FunctionEditor.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Normalised positions closer than this are the same place.
constexpr float kSamePlace = 1e-6f;
// A column rewrite adds at most this many points.
constexpr std::size_t kPencilPoints = 4;

bool SamePlace(const FunctionPoint& record, float x, float y)
{
    return std::abs(record.position.x - x) <= kSamePlace && std::abs(record.position.y - y) <= kSamePlace;
}

} // namespace

float FunctionEditor::LevelBeside(float x, bool leftSide) const
{
    const auto n = static_cast<int>(points.size());
    if (n == 0)
        return 0.0f;
    // A step at x: the level before it (the first point there) or after it (the last one).
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
        if (std::abs(points[static_cast<std::size_t>(i)].position.x - x) <= kSamePlace) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first >= 0)
        return points[static_cast<std::size_t>(leftSide ? first : last)].position.y;
    const auto after = std::find_if(points.begin(), points.end(),
                                    [x](const FunctionPoint& record) { return record.position.x > x; });
    const auto k = static_cast<int>(after - points.begin());
    juce::Point<float> from, to;
    if (k == 0) {
        if (!mEdgeContinuity)
            return points.front().position.y;
        from = points.back().position - juce::Point<float>(1.0f, 0.0f);
        to = points.front().position;
    } else if (k == n) {
        if (!mEdgeContinuity)
            return points.back().position.y;
        from = points.back().position;
        to = points.front().position + juce::Point<float>(1.0f, 0.0f);
    } else {
        from = points[static_cast<std::size_t>(k - 1)].position;
        to = points[static_cast<std::size_t>(k)].position;
    }
    if (to.x == from.x)
        return to.y;
    return from.y + (to.y - from.y) * (x - from.x) / (to.x - from.x);
}

void FunctionEditor::DrawWithPencil(juce::Point<float> mouse)
{
    if (selectionOnlyClick)
        return;
    const float usableWidth = points.UsableWidth();
    const float usableHeight = points.UsableHeight();
    if (usableWidth <= 0.0f || usableHeight <= 0.0f)
        return;
    const int n = std::max(1, static_cast<int>(horizontalDivisions));
    const float nx = std::clamp((mouse.x - margin) / usableWidth, 0.0f, 1.0f);
    const int column = std::clamp(static_cast<int>(std::floor(nx * static_cast<float>(n))), 0, n - 1);
    const float level = std::clamp((margin - mouse.y) / usableHeight + 1.0f, 0.0f, 1.0f);
    const auto hasRoom = [this] { return points.size() + kPencilPoints <= mPointsLimit; };
    if ((!pencilActive || column != lastPencilColumn) && hasRoom()) {
        // Every column the mouse crossed since the last event, towards the current one.
        const int step = !pencilActive ? 0 : (column > lastPencilColumn ? 1 : -1);
        int rewritten = pencilActive ? lastPencilColumn + step : column;
        {
            const juce::ScopedValueSetter<bool> loading(points.loading, true);
            for (int c = rewritten;; c += step) {
                // Each column may add four points: the limit is checked before each one.
                if (!hasRoom())
                    break;
                RewritePencilColumn(c, level);
                rewritten = c;
                if (c == column)
                    break;
            }
        }
        RefreshPointColours();
        CommitFunction();
        MarkRenderDirty();
        lastPencilColumn = rewritten;
        pencilActive = true;
        repaint();
        return;
    }
    MovePencilEdges(column, level);
}

void FunctionEditor::RewritePencilColumn(int column, float level)
{
    const auto n = static_cast<float>(std::max(1, static_cast<int>(horizontalDivisions)));
    const float w = static_cast<float>(column) / n;
    const float g = static_cast<float>(column + 1) / n;
    // The mode's levels at the column's left and right edges.
    const float atLeft = drawMode == 2 ? 0.0f : level;
    const float atRight = drawMode == 3 ? 0.0f : level;

    // The old function's levels just outside the column.
    float before = 0.0f, after = 0.0f;
    if (points.size() >= 2) {
        before = LevelBeside(w, true);
        after = LevelBeside(g, false);
    } else {
        before = after = points.empty() ? 0.0f : points.front().position.y;
    }
    std::vector<int> inside;
    for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i) {
        const float x = points[static_cast<std::size_t>(i)].position.x;
        if (x >= w - kSamePlace && x <= g + kSamePlace && CanRemovePoint(i))
            inside.push_back(i);
    }
    const bool replacesAll = points.size() < 2 || inside.size() == points.size();
    if (replacesAll) {
        // Removing them one by one would reset the function at the last one.
        for (FunctionPoint& record : points)
            RemoveComponents(record);
        points.clear();
    } else {
        for (const int i : inside) // descending: the indices still to remove stay valid
            RemovePoint(i);
    }

    std::vector<DraggablePoint*> added;
    const auto add = [&](float x, float y, bool insertBeforeEqual) {
        const bool taken = std::any_of(points.begin(), points.end(),
                                       [x, y](const FunctionPoint& record) { return SamePlace(record, x, y); });
        if (taken)
            return;
        FunctionPoint& record = points.AddPoint(this, this, insertBeforeEqual, x, y, 0.0f);
        AddComponents(record);
        added.push_back(record.point.get());
    };
    // Left edge: the old level, then the column's; right edge: the column's, then the old level.
    // A point an edge keeps (the first or the last of a function that does not wrap) stands
    // for the old level there.
    add(w, atLeft, false);
    add(w, before, true);
    add(g, after, false);
    add(g, atRight, true);

    for (std::size_t i = 0; i < points.size(); ++i)
        points.UpdateSegmentHandle(static_cast<int>(i));
    points.ApplyLastSegmentRule();
    if (added.empty() || replacesAll)
        return;
    int firstNew = static_cast<int>(points.size());
    for (const DraggablePoint* point : added)
        firstNew = std::min(firstNew, IndexOf(point));
    const auto count = static_cast<int>(added.size());
    const juce::ScopedValueSetter<bool> quiet(updatingFromModel, true);
    if (sustainIndex >= firstNew)
        SetSustainPoint(sustainIndex + count);
    if (loopStartIndex >= firstNew)
        SetLoopStartPoint(loopStartIndex + count);
}

void FunctionEditor::MovePencilEdges(int column, float level)
{
    const auto n = static_cast<float>(std::max(1, static_cast<int>(horizontalDivisions)));
    const float w = static_cast<float>(column) / n;
    const float g = static_cast<float>(column + 1) / n;
    const auto setLevel = [this, level](int index) {
        if (index < 0)
            return;
        FunctionPoint& record = points[static_cast<std::size_t>(index)];
        record.position.y = level;
        record.screenPosition = points.ToScreen(record.position);
        record.point->SetPosition(record.screenPosition.roundToInt());
        points.UpdateSegmentHandle(index > 0 ? index - 1 : static_cast<int>(points.size()) - 1);
        points.UpdateSegmentHandle(index);
    };
    int lastAtLeft = -1, firstAtRight = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float x = points[static_cast<std::size_t>(i)].position.x;
        if (x <= w + kSamePlace)
            lastAtLeft = i;
        if (firstAtRight < 0 && x >= g - kSamePlace)
            firstAtRight = i;
    }
    if (drawMode != 2)
        setLevel(lastAtLeft);
    if (drawMode != 3)
        setLevel(firstAtRight);
    CommitFunction();
    MarkRenderDirty();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
