// The draggable point: proposed centres clamped to the owner, the fine drag, its look from
// XML, what it paints, the hover animation, and the gestures it passes on.
#include "ButtonTestSupport.h"

#include "threads/CSingleton.h"
#include "MutableXml.h"
#include "images/OndrelImageManager.h"
#include "widgets/curves/DraggablePoint.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggablePoint;

// An editor of 200 x 100 that records what its points tell it.
class RecordingOwner : public DUI::SmartComponent, public DraggablePoint::Owner {
public:
    RecordingOwner() : SmartComponent("owner") { setSize(200, 100); }
    void OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent&) override
    {
        calls.push_back("drag " + std::to_string(index) + " " + centre.toString().toStdString());
    }
    void OnPointPressed(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent&) override
    {
        calls.push_back("press " + std::to_string(index) + " " + centre.toString().toStdString());
    }
    void OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&) override
    {
        calls.push_back("double " + std::to_string(index));
    }
    void OnPointWheelMoved(DraggablePoint*, int index, const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        calls.push_back("wheel " + std::to_string(index));
    }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        calls.push_back("owner wheel");
    }
    std::vector<std::string> calls;
};

// A mouse event at (x, y) whose press was at (downX, downY), in the point's coordinates.
juce::MouseEvent DragEvent(juce::Component& c, float downX, float downY, float x, float y,
                           juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &c, &c, now, {downX, downY}, now, 1, true);
}

struct PointFixture {
    RecordingOwner owner;
    DraggablePoint point{"p", &owner, 3, {50, 50}, 26};
    PointFixture() { owner.addAndMakeVisible(point); }
};

} // namespace

TEST(DraggablePoint, DragsProposeCentresInsideTheOwner)
{
    PointFixture f;
    EXPECT_EQ(f.point.getBounds(), juce::Rectangle<int>(37, 37, 26, 26));
    EXPECT_EQ(f.point.GetNormalisedPosition(), juce::Point<float>(0.25f, 0.5f));
    f.point.mouseDown(DragEvent(f.point, 13, 13, 13, 13));
    struct Case { float dx, dy; juce::ModifierKeys mods; const char* expected; };
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const Case cases[] = {
        {9, 0, juce::ModifierKeys::leftButtonModifier, "drag 3 59, 50"},
        {9, -9, ctrl, "drag 3 52, 48"},                               // trunc(9 x 0.25) = 2
        {-500, 20, juce::ModifierKeys::leftButtonModifier, "drag 3 0, 70"}, // a negative x becomes 0
        {500, 500, juce::ModifierKeys::leftButtonModifier, "drag 3 200, 100"},
    };
    for (const Case& c : cases)
        f.point.mouseDrag(DragEvent(f.point, 13, 13, 13 + c.dx, 13 + c.dy, c.mods));
    ASSERT_EQ(f.owner.calls.size(), 5u);
    EXPECT_EQ(f.owner.calls[0], "press 3 50, 50");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(f.owner.calls[i + 1], cases[i].expected);
    // The point never moves itself; the owner places it.
    EXPECT_EQ(f.point.getPosition(), juce::Point<int>(37, 37));
    f.point.SetPosition({100, 25});
    EXPECT_EQ(f.point.getPosition(), juce::Point<int>(87, 12));
    EXPECT_EQ(f.point.GetNormalisedPosition(), juce::Point<float>(0.5f, 0.25f));
    f.owner.setSize(0, 100);
    f.point.SetPosition({10, 10});
    EXPECT_EQ(f.point.GetNormalisedPosition(), juce::Point<float>(0.5f, 0.25f)) << "a zero-width owner keeps it";
}

TEST(DraggablePoint, GesturesReachTheOwnerAndDisabledPointsAreNotHit)
{
    PointFixture f;
    f.point.mouseDoubleClick(DragEvent(f.point, 5, 5, 5, 5));
    f.point.mouseWheelMove(DragEvent(f.point, 5, 5, 5, 5), juce::MouseWheelDetails{});
    EXPECT_EQ(f.owner.calls, (std::vector<std::string>{"double 3", "owner wheel", "wheel 3"}));
    EXPECT_TRUE(f.point.hitTest(1, 1));
    f.owner.setEnabled(false);
    EXPECT_FALSE(f.point.hitTest(1, 1));
    f.point.mReactToMouseWhenDisabled = true;
    EXPECT_TRUE(f.point.hitTest(1, 1));
}

TEST(DraggablePoint, HoverGrowsToFullSizeThenShrinksAndStops)
{
    PointFixture f;
    f.point.LayoutChildren();
    EXPECT_FLOAT_EQ(f.point.GetDiameter(), 10.400001f);
    f.point.mouseEnter(DragEvent(f.point, 5, 5, 5, 5));
    f.point.mouseExit(DragEvent(f.point, 5, 5, 5, 5));
    std::vector<float> diameters;
    for (int step = 0; step < 20 && f.point.IsAnimating(); ++step) {
        f.point.StepAnimation();
        diameters.push_back(f.point.GetDiameter());
    }
    const std::vector<float> expected{11.400001f, 12.400001f, 13.400001f, 14.400001f, 15.400001f, 15.6f,
                                      14.6f,      13.6f,      12.6f,      11.6f,      10.6f,      10.400001f};
    ASSERT_EQ(diameters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(diameters[i], expected[i]) << i;
    EXPECT_FALSE(f.point.IsAnimating());
}

TEST(DraggablePoint, LookFromXmlWithItsDefaults)
{
    ButtonBench bench;
    RecordingOwner owner;
    MutableXml node("<e pt-shape='square' pt-color='0xff112233' pt-fill='true' pt-dot-size='0.3' "
                    "pt-dot-color='0xffaabbcc' circled-pt='1' diplay-pt-img='true'/>");
    DraggablePoint::ReadAttributes(owner, node.Root(), bench.Shared());
    const DraggablePoint::Look& look = owner.pointLook;
    EXPECT_EQ(look.shape, 1);
    EXPECT_EQ(look.colour.getARGB(), 0xff112233u);
    EXPECT_EQ(look.fillColour.getARGB(), 0x00FFFFFFu) << "absent: unchanged";
    EXPECT_TRUE(look.fill);
    EXPECT_TRUE(look.circled);
    EXPECT_TRUE(look.displayImage);
    EXPECT_FLOAT_EQ(look.dotSize, 0.3f);
    EXPECT_FLOAT_EQ(look.shadowSize, 1.5f);
    EXPECT_FLOAT_EQ(look.borderThickness, 2.0f);
    EXPECT_EQ(look.circleColour.getARGB(), 0x00FFFFFFu);

    MutableXml triangle("<e pt-shape='triangle'/>");
    DraggablePoint::ReadAttributes(owner, triangle.Root(), bench.Shared());
    EXPECT_EQ(owner.pointLook.shape, 1) << "an unknown shape keeps the previous one";
    EXPECT_FALSE(owner.pointLook.fill);

    MutableXml bad("<e pt-fill='maybe'/>");
    EXPECT_THROW(DraggablePoint::ReadAttributes(owner, bad.Root(), bench.Shared()), Ondrel::CException);
}

TEST(DraggablePoint, PaintsFillAlphaImagesAndHoverOnlyPoints)
{
    ResourceFolderFixture resources;
    CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::DestroyInstance();
    resources.Write("dot.png", EncodePng(26, 26, juce::Colour(0xff00ff00)));
    const auto centre = [](DraggablePoint::Look look, bool hovered) {
        RecordingOwner owner;
        owner.pointLook = look;
        DraggablePoint point("p", &owner, 0, {13, 13}, 26);
        point.LayoutChildren();
        point.mForcedHover = hovered;
        PaintProbe probe(26, 26);
        probe.PaintComponent(point);
        return probe.At(13, 13);
    };
    DraggablePoint::Look look;
    look.colour = juce::Colour(0xffff0000);
    EXPECT_EQ(centre(look, false).getAlpha(), 0x4C) << "fill colour 0x00FFFFFF is the point colour, faint";
    EXPECT_EQ(centre(look, false).getRed(), 0xff);
    EXPECT_EQ(centre(look, true).getAlpha(), 0x99) << "stronger under the mouse";
    look.fill = true;
    EXPECT_EQ(centre(look, false).getAlpha(), 0xff);

    look.displayOnHover = true;
    EXPECT_EQ(centre(look, false).getAlpha(), 0) << "invisible until hovered";
    EXPECT_EQ(centre(look, true).getAlpha(), 0xff);
    look.displayOnHover = false;

    // An image: a square point draws it whatever "diplay-pt-img" says, a round one only when told.
    look.image = "dot.png";
    look.displayImage = false;
    look.shape = 1;
    EXPECT_EQ(centre(look, false).getGreen(), 0xff);
    look.shape = 0;
    EXPECT_EQ(centre(look, false).getGreen(), 0x00);
    look.displayImage = true;
    EXPECT_EQ(centre(look, false).getGreen(), 0xff);
    CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::DestroyInstance();
}
