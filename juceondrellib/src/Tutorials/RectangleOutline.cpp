/*
 * Sorts rectangles into touching groups, then walks round each group and records the corners as a
 * sub-path. The walk goes up left edges, right along top edges, down right edges and left along
 * bottom edges, changing to another rectangle wherever one meets the edge ahead. Step makes one
 * such move and TraceGroup repeats it until the walk is back at its start. An empty list gives an
 * empty path that counts as closed.
 */
#include "Tutorials/RectangleOutline.h"

#include <algorithm>
#include <cstddef>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

using Rect = juce::Rectangle<int>;
using Group = std::vector<Rect>;

enum class Direction { Up, Right, Down, Left };

// Growing a member by one pixel turns shared edges and corners into overlaps. A member spanning 0
// to 10 touches a rectangle starting at 10, but not one starting at 11.
std::vector<Group> GroupTouching(const std::vector<Rect>& rectangles)
{
    std::vector<Group> groups;
    for (const Rect& rectangle : rectangles) {
        auto touches = [&rectangle](const Group& group) {
            return std::any_of(group.begin(), group.end(),
                               [&rectangle](const Rect& member) { return member.expanded(1).intersects(rectangle); });
        };
        const auto found = std::find_if(groups.begin(), groups.end(), touches);
        if (found == groups.end())
            groups.push_back(Group{rectangle});
        else
            found->push_back(rectangle);
    }
    return groups;
}

// The walker's position: on an edge of the current rectangle, heading along it.
struct Walk {
    // Index into the group of the rectangle whose edge is being followed; it changes when the walk
    // crosses to a neighbour.
    std::size_t current;
    juce::Point<int> point;
    Direction direction;
};

// One step along the current edge: to its corner, or to the nearest other
// rectangle that meets the edge ahead (a later one wins a tie).
void Step(const Group& group, Walk& walk)
{
    const Rect& c = group[walk.current];
    const int left = c.getX();
    const int top = c.getY();
    const int right = c.getRight();
    const int bottom = c.getBottom();
    const juce::Point<int> at = walk.point;

    // An index equal to the group's size means no neighbour was found yet; until then bestKey has
    // no meaning and the first candidate is taken whatever its key.
    std::size_t best = group.size();
    int bestKey = 0;
    auto consider = [&](std::size_t index, int key, bool better) {
        if (best == group.size() || better || key == bestKey) {
            best = index;
            bestKey = key;
        }
    };
    for (std::size_t index = 0; index < group.size(); ++index) {
        if (index == walk.current)
            continue;
        const Rect& q = group[index];
        switch (walk.direction) {
        case Direction::Right:
            // A neighbour counts when its left side lies on the rest of the top edge, not behind
            // the walker, and its vertical span includes that edge. The other directions apply the
            // same test, turned.
            if (at.x <= q.getX() && left <= q.getX() && q.getX() <= right && q.getY() <= top && top <= q.getBottom())
                consider(index, q.getX(), q.getX() < bestKey);
            break;
        case Direction::Down:
            if (q.getX() <= right && right <= q.getRight() && top <= q.getY() && q.getY() <= bottom &&
                q.getY() >= at.y)
                consider(index, q.getY(), q.getY() < bestKey);
            break;
        case Direction::Left:
            if (q.getY() <= bottom && bottom <= q.getBottom() && left <= q.getRight() &&
                q.getRight() <= std::min(right, at.x))
                consider(index, q.getRight(), q.getRight() > bestKey);
            break;
        case Direction::Up:
            if (q.getX() <= left && left <= q.getRight() && top <= q.getBottom() &&
                q.getBottom() <= std::min(bottom, at.y))
                consider(index, q.getBottom(), q.getBottom() > bestKey);
            break;
        }
    }

    // With no neighbour ahead the walk runs to the end of the edge and turns clockwise, staying on
    // the same rectangle.
    if (best == group.size()) {
        switch (walk.direction) {
        case Direction::Right: walk = {walk.current, {right, top}, Direction::Down}; break;
        case Direction::Down: walk = {walk.current, {right, bottom}, Direction::Left}; break;
        case Direction::Left: walk = {walk.current, {left, bottom}, Direction::Up}; break;
        case Direction::Up: walk = {walk.current, {left, top}, Direction::Right}; break;
        }
        return;
    }
    const Rect& q = group[best];
    switch (walk.direction) {
    case Direction::Right:
        // A neighbour that rises above this top edge is followed up its left side; one that starts
        // level with it simply continues the line to the right.
        walk = {best, {q.getX(), top}, q.getY() < top ? Direction::Up : Direction::Right};
        break;
    case Direction::Down:
        walk = {best, {right, q.getY()}, q.getRight() <= right ? Direction::Down : Direction::Right};
        break;
    case Direction::Left:
        walk = {best, {q.getRight(), bottom}, q.getBottom() > bottom ? Direction::Down : Direction::Left};
        break;
    case Direction::Up:
        walk = {best, {left, q.getBottom()}, q.getX() < left ? Direction::Left : Direction::Up};
        break;
    }
}

// Adds the group's sub-path; false when the walk had to be cut short.
bool TraceGroup(const Group& group, juce::Path& path)
{
    // No member reaches further left than this one, so its left edge lies on the outside of the
    // group and is a sound place to start. The first of equals is kept.
    std::size_t first = 0;
    for (std::size_t index = 1; index < group.size(); ++index)
        if (group[index].getX() < group[first].getX())
            first = index;
    const juce::Point<int> start = group[first].getBottomLeft();
    path.startNewSubPath(start.toFloat());
    Walk walk{first, start, Direction::Up};
    // Each edge of each member is walked at most a few times on an honest
    // walk; the bound keeps unexpected input from looping forever.
    const std::size_t maxSteps = 16 * group.size() + 16;
    // Two 10 by 10 squares at (0,0) and (10,0) start at (0,10) and pass (0,0), (10,0), (20,0),
    // (20,10) and (10,10); the sixth step is back at the start.
    for (std::size_t step = 0; step < maxSteps; ++step) {
        Step(group, walk);
        if (walk.point == start) {
            path.closeSubPath();
            return true;
        }
        path.lineTo(walk.point.toFloat());
    }
    path.closeSubPath();
    return false;
}

} // namespace

juce::Path toOutlinePath(const std::vector<juce::Rectangle<int>>& rectangles, bool* naturallyClosed)
{
    juce::Path path;
    bool allClosed = true;
    // TraceGroup stands left of the && so that later groups are still traced after one of them
    // fails to close.
    for (const Group& group : GroupTouching(rectangles))
        allClosed = TraceGroup(group, path) && allClosed;
    if (naturallyClosed != nullptr)
        *naturallyClosed = allClosed;
    return path;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
