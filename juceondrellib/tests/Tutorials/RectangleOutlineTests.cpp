/*
 * Checks the outline drawn around groups of touching rectangles, first against hand-written corner
 * lists and then on thousands of random layouts. toOutlinePath returns a juce::Path and reports
 * through a flag whether its walks ended naturally; SubPaths turns that path into point lists that
 * can be compared. The fixed cases compare exact points, the random ones only that there is a
 * result, that it closes and that no walk was cut short.
 */
#include "Tutorials/RectangleOutline.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Tutorials::toOutlinePath;
using Rect = juce::Rectangle<int>;
using Points = std::vector<juce::Point<float>>;

// The sub-paths of a path as point lists; a closed one is marked by a closing flag.
struct SubPath {
    Points points;
    bool closed = false;
};

std::vector<SubPath> SubPaths(const juce::Path& path)
{
    std::vector<SubPath> result;
    juce::Path::Iterator iterator(path);
    while (iterator.next()) {
        switch (iterator.elementType) {
        case juce::Path::Iterator::startNewSubPath:
            result.push_back({{{iterator.x1, iterator.y1}}, false});
            break;
        case juce::Path::Iterator::lineTo:
            // Needs an earlier startNewSubPath, since back() on an empty vector is undefined.
            result.back().points.push_back({iterator.x1, iterator.y1});
            break;
        case juce::Path::Iterator::closePath:
            // Closing adds no point, so the expected lists do not repeat their first corner.
            result.back().closed = true;
            break;
        default:
            ADD_FAILURE() << "curve in an outline";
        }
    }
    return result;
}

Points P(std::initializer_list<std::pair<float, float>> points)
{
    Points result;
    for (const auto& [x, y] : points)
        result.push_back({x, y});
    return result;
}

struct OutlineCase {
    const char* label;
    std::vector<Rect> rectangles;
    std::vector<Points> expected; // every sub-path closed
};

TEST(RectangleOutline, WalksClockwiseAroundEachGroup)
{
    // Each walk starts at the bottom left of the group's first rectangle and goes up. In "corner"
    // the squares meet only at (10, 10), yet form one outline that passes this point twice. In the
    // last case the third rectangle joins the first group, and the second keeps its own outline
    // although it touches at x 20.
    const std::vector<OutlineCase> cases = {
        {"empty", {}, {}},
        {"one", {{10, 10, 20, 30}}, {P({{10, 40}, {10, 10}, {30, 10}, {30, 40}})}},
        {"L", {{0, 0, 10, 20}, {10, 10, 10, 10}},
         {P({{0, 20}, {0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}})}},
        {"corner", {{0, 0, 10, 10}, {10, 10, 10, 10}},
         {P({{0, 10}, {0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}})}},
        {"apart", {{0, 0, 10, 10}, {11, 0, 10, 10}},
         {P({{0, 10}, {0, 0}, {10, 0}, {10, 10}}), P({{11, 10}, {11, 0}, {21, 0}, {21, 10}})}},
        {"groups never merge", {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}},
         {P({{0, 10}, {0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}}), P({{20, 10}, {20, 0}, {30, 0}, {30, 10}})}},
    };
    for (const OutlineCase& outlineCase : cases) {
        SCOPED_TRACE(outlineCase.label);
        bool natural = false;
        const std::vector<SubPath> subPaths = SubPaths(toOutlinePath(outlineCase.rectangles, &natural));
        EXPECT_TRUE(natural);
        ASSERT_EQ(subPaths.size(), outlineCase.expected.size());
        for (std::size_t index = 0; index < subPaths.size(); ++index) {
            EXPECT_TRUE(subPaths[index].closed);
            EXPECT_EQ(subPaths[index].points, outlineCase.expected[index]) << "sub-path " << index;
        }
    }
}

// Random disjoint rectangles on a small grid, so that many touch.
std::vector<Rect> RandomDisjoint(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(1, 12);
    std::uniform_int_distribution<int> position(0, 12);
    std::uniform_int_distribution<int> size(1, 5);
    std::vector<Rect> rectangles;
    const int wanted = count(random);
    // May give up with fewer than wanted, but the first candidate has nothing to overlap, so at
    // least one rectangle is returned.
    for (int attempt = 0; attempt < 60 && static_cast<int>(rectangles.size()) < wanted; ++attempt) {
        const Rect candidate(position(random) * 5, position(random) * 5, size(random) * 5, size(random) * 5);
        bool overlaps = false;
        // intersects() is false for rectangles that only share an edge or a corner, so touching
        // neighbours are kept.
        for (const Rect& other : rectangles)
            overlaps = overlaps || other.intersects(candidate);
        if (!overlaps)
            rectangles.push_back(candidate);
    }
    return rectangles;
}

TEST(RectangleOutline, EveryWalkEndsAndCloses)
{
    // The fixed seed repeats the same layouts on each run with the same standard library.
    std::mt19937 random(20261229);
    int cutShort = 0;
    for (int round = 0; round < 10000; ++round) {
        const std::vector<Rect> rectangles = RandomDisjoint(random);
        bool natural = false;
        const std::vector<SubPath> subPaths = SubPaths(toOutlinePath(rectangles, &natural));
        ASSERT_FALSE(subPaths.empty());
        for (const SubPath& subPath : subPaths)
            ASSERT_TRUE(subPath.closed);
        if (!natural)
            ++cutShort;
    }
    EXPECT_EQ(cutShort, 0);
}

} // namespace
