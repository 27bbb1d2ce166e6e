/*
 * Checks how drawables work out their rectangle from attributes, their area and their parents, and
 * how repaint requests and the drawing scale travel along the parent chain. A rectangle set
 * without a usable area is kept as absolute coordinates; once there is an area it is stored as
 * fractions and scaled to whichever area is current. Values a drawable lacks are looked for in its
 * parents. The last test compares ContentShape outlines with JUCE paths.
 */
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/FilledDrawable.h"
#include "graphics/drawables/StrokeDrawable.h"

#include "DrawableTestSupport.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;

namespace {

using Rect = juce::Rectangle<float>;

} // namespace

TEST(DrawableBounds, PositionAttributesBecomeARectangleRelativeToTheArea)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    FilledDrawable drawable;
    drawable.SetBounds({0, 0, 100, 40});
    XmlElement onlyX("<drawable x='10'/>");
    drawable.ReadXmlBounds(onlyX.Node(), nullptr, shared, "");
    // With x alone, the rectangle keeps the right edge of the area: width 100 - 10 = 90, at full
    // height. As fractions of 100 by 40 that is 0.1, 0, 0.9, 1.
    EXPECT_EQ(drawable.GetResolvedRect(), Rect(10, 0, 90, 40));
    ASSERT_TRUE(drawable.GetRelativeRect().has_value());
    EXPECT_EQ(*drawable.GetRelativeRect(), Rect(0.1f, 0, 0.9f, 1));
    EXPECT_FALSE(drawable.GetAbsoluteRect().has_value());

    // Under a prefix, from the style node, with constants; no position attribute changes nothing.
    shared.mNumericConstants["W"] = 50;
    XmlElement style("<style text-w='W' text-h='W/5'/>");
    XmlElement none("<drawable w='5'/>");
    // The w of the first node lacks the prefix text- and is ignored, so the size comes from the
    // style node: W is 50 and W/5 is 10.
    drawable.ReadXmlBounds(none.Node(), style.Node(), shared, "text-");
    EXPECT_EQ(drawable.GetResolvedRect(), Rect(0, 0, 50, 10));
    // Neither source has a prefixed position attribute now, so the earlier rectangle must remain.
    drawable.ReadXmlBounds(none.Node(), nullptr, shared, "text-");
    EXPECT_EQ(drawable.GetResolvedRect(), Rect(0, 0, 50, 10));
}

TEST(DrawableBounds, AbsoluteRectangleBecomesRelativeWhenAnAreaArrives)
{
    FilledDrawable drawable;
    // There is no area yet to be relative to, so the values are held as absolute, including the
    // width of 0.
    drawable.SetRelativeBounds({5, 5, 0, 20});
    ASSERT_TRUE(drawable.GetAbsoluteRect().has_value());
    EXPECT_EQ(drawable.GetResolvedRect(), Rect(5, 5, 0, 20));

    drawable.SetBounds({0, 0, 50, 50});
    EXPECT_FALSE(drawable.GetAbsoluteRect().has_value());
    ASSERT_TRUE(drawable.GetRelativeRect().has_value());
    // Each value is divided by 50: 5 gives 0.1 and 20 gives 0.4. The width of 0 turns into the
    // full width, 1.
    EXPECT_EQ(*drawable.GetRelativeRect(), Rect(0.1f, 0.1f, 1, 0.4f));
    // Kept in proportion when the area changes; the area's origin is not added.
    drawable.SetBounds({7, 9, 100, 100});
    // The fractions times 100 give 10, 10, 100, 40; the origin 7, 9 of the new area plays no part.
    EXPECT_EQ(drawable.GetResolvedRect(), Rect(10, 10, 100, 40));

    FilledDrawable flat;
    // An area of zero width cannot serve as a divisor, so the rectangle stays absolute even though
    // an area was set.
    flat.SetBounds({0, 0, 0, 30});
    flat.SetRelativeBounds({1, 2, 3, 4});
    EXPECT_TRUE(flat.GetAbsoluteRect().has_value());
    EXPECT_EQ(flat.GetResolvedRect(), Rect(1, 2, 3, 4));
}

TEST(DrawableBounds, RectanglesAndAreasAreInheritedButAbsoluteOnesAreNot)
{
    FilledDrawable parent, child;
    child.SetParent(&parent);
    parent.SetBounds({0, 0, 200, 100});
    parent.SetRelativeBounds({20, 10, 100, 50});
    // The child has neither rectangle nor area, so it takes the parent's fractions 0.1, 0.1, 0.5,
    // 0.5 and the parent's area of 200 by 100.
    EXPECT_EQ(child.GetResolvedRect(), Rect(20, 10, 100, 50));
    child.SetRelativeBounds({0, 0, 100, 100}); // relative to the parent's area
    EXPECT_EQ(child.GetResolvedRect(), Rect(0, 0, 100, 100));

    FilledDrawable lonelyParent, lonelyChild;
    lonelyChild.SetParent(&lonelyParent);
    lonelyParent.SetRelativeBounds({1, 1, 5, 5});
    // The parent has no area, so its rectangle is absolute and is not passed on.
    EXPECT_EQ(lonelyChild.GetResolvedRect(), Rect());

    // No area anywhere: an empty rectangle, and nothing is painted.
    FilledDrawable nowhere;
    nowhere.SetColour(juce::Colours::red);
    PaintProbe probe(20, 20);
    probe.PaintDrawable(nowhere);
    EXPECT_EQ(nowhere.GetResolvedRect(), Rect());
    EXPECT_EQ(probe.CountPainted(), 0);
}

TEST(DrawableBounds, NumbersAboveTheLargestFloatThrowNamingTheBareAttribute)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    FilledDrawable drawable;
    // The number is 1e40, beyond the largest float of about 3.4e38, so it reads as infinity. The
    // message names w without the prefix hover-.
    XmlElement huge("<drawable hover-w='1000000000000000000000000000000000000000'/>");
    EXPECT_EQ(CExceptionMessage([&] { drawable.ReadXmlBounds(huge.Node(), nullptr, shared, "hover-"); }),
              "attribute w too big: inf (max 340282346638528859811704183484516925440.000000)");
    XmlElement bad("<drawable x='3+'/>");
    // Checks that a broken expression throws, without fixing the wording.
    EXPECT_NE(CExceptionMessage([&] { drawable.ReadXmlBounds(bad.Node(), nullptr, shared, ""); }), "(no exception)");
    EXPECT_EQ(CExceptionMessage([&] { drawable.ReadXmlBounds(nullptr, nullptr, shared, ""); }),
              "Node null when accessing to attribute x");
}

TEST(DrawableBounds, ChangesAskTheFirstHandlerUpTheChainForOneRepaint)
{
    RepaintRecorder top, middle;
    FilledDrawable grandParent, parent, child;
    parent.SetParent(&grandParent);
    child.SetParent(&parent);
    grandParent.SetRepaintHandler(&top);

    child.SetColour(juce::Colours::red);
    // The request climbs from child through parent to the handler on grandParent, but names the
    // child as the drawable to repaint.
    ASSERT_EQ(top.requests.size(), 1u);
    EXPECT_EQ(top.requests.front(), &child);
    // Setting the value it already has must not ask again.
    child.SetColour(juce::Colours::red);
    EXPECT_EQ(top.requests.size(), 1u);

    // A value only inherited becomes set and repaints.
    parent.SetGradientOn(true);
    // The parent's change made the second request. The child already showed the same value by
    // inheritance, yet setting its own makes the third.
    child.SetGradientOn(true);
    EXPECT_EQ(top.requests.size(), 3u);

    parent.SetRepaintHandler(&middle);
    // The nearer handler now takes the request and it goes no further, so top stays at 3.
    child.SetColour(juce::Colours::blue);
    EXPECT_EQ(top.requests.size(), 3u);
    EXPECT_EQ(middle.requests.size(), 1u);

    FilledDrawable orphan;
    orphan.SetColour(juce::Colours::red); // no handler anywhere: nothing happens
}

TEST(DrawableBounds, DrawingScaleComesFromTheNearestContext)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext two, three;
    two.SetScale(2.0f);
    three.SetScale(3.0f);
    FilledDrawable top, middle, bottom;
    middle.SetParent(&top);
    bottom.SetParent(&middle);
    // Without a context anywhere in the chain the scale is 1.
    EXPECT_EQ(bottom.GetDrawingScale(), 1.0f);
    top.SetContext(&three);
    EXPECT_EQ(bottom.GetDrawingScale(), 3.0f);
    middle.SetContext(&two);
    EXPECT_EQ(bottom.GetDrawingScale(), 2.0f);
    // The plain scale stops at the nearest context, middle with 2, whereas the top scale takes the
    // highest one, 3.
    EXPECT_EQ(bottom.GetTopDrawingScale(), 3.0f);

    // A part's parent is a part of its own class; another class unlinks.
    FilledDrawable fill;
    StrokeDrawable border;
    fill.SetParent(&top);
    EXPECT_EQ(fill.GetParent(), &top);
    // A StrokeDrawable cannot be the parent of a FilledDrawable, and the former link to top is
    // cleared rather than kept.
    fill.SetParent(&border);
    EXPECT_EQ(fill.GetParent(), nullptr);
}

TEST(ContentShape, OutlinesFollowJuceShapes)
{
    const Rect r(10, 20, 30, 40);
    const juce::Path rectangle = ContentShape::FromRectangle(r).ToPath();
    EXPECT_EQ(rectangle.getBounds(), r);
    juce::Path::Iterator it(rectangle);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.elementType, juce::Path::Iterator::startNewSubPath);
    // The outline starts at the bottom left corner, (10, 60) here, which equal bounds alone would
    // not show.
    EXPECT_EQ(juce::Point<float>(it.x1, it.y1), r.getBottomLeft());

    juce::Path expectedEllipse;
    expectedEllipse.addEllipse(r);
    EXPECT_EQ(ContentShape::FromEllipse(r).ToPath(), expectedEllipse);

    juce::Path star;
    star.addStar({50, 50}, 5, 10, 20);
    // JUCE paths use non-zero winding by default, so the other rule is set to show that the shape
    // keeps it.
    star.setUsingNonZeroWinding(false);
    const ContentShape shape = ContentShape::FromPath(star);
    EXPECT_EQ(shape.ToPath(), star);
    EXPECT_FALSE(shape.ToPath().isUsingNonZeroWinding());
    EXPECT_EQ(shape.rect, star.getBounds());
}
