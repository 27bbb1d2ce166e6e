// The flex container: its defaults and readers, when it lays out, the size
// rule of its children, fitting its length to them and animating that, and
// the children it follows.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "Utils/Easing.h"
#include "widgets/lists/Flex.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::Flex;
namespace Easing = Ondrel::JuceOndrelLib::Easing;
using Rect = juce::Rectangle<int>;

// A flex named F of 300 × 100 built from XML around the children.
struct FlexBench : ButtonBench {
    // tag selects the main axis, as flex-horizontal or flex-vertical. Non-empty attributes must
    // start with a space because they follow a closing quote.
    explicit FlexBench(const std::string& attributes, const std::string& children = {},
                       const std::string& tag = "flex-horizontal")
    {
        built = Build("<" + tag + " title='F' x='0' y='0' w='300' h='100'" + attributes + ">" + children + "</" + tag +
                      ">");
        if (built)
            flex = &Get<Flex>("F");
    }
    // The bounds are relative to the parent, so for a direct child of F they are positions inside
    // the flex.
    Rect At(const std::string& name) { return Get<DUI::SmartComponent>(name).getBounds(); }
    bool built = false;
    Flex* flex = nullptr;
};

// A child made in code, with the flex settings the XML reader would give it.
std::unique_ptr<DUI::SmartComponent> Child(const std::string& name, int w, int h)
{
    // The margins are cleared after the fresh FlexItem is assigned; the other way round the
    // assignment would overwrite them. The caller owns the result until it is passed to
    // AddSmartChild.
    auto child = std::make_unique<DUI::SmartComponent>(name);
    child->setSize(w, h);
    child->mFlexItem = DUI::SmartComponent::FlexItem{};
    child->mFlexItem.marginLeft = child->mFlexItem.marginRight = 0;
    child->mFlexItem.marginTop = child->mFlexItem.marginBottom = 0;
    return child;
}

// extra is placed right after the closing quote of h, so it needs a leading space too.
std::string Label(const std::string& name, int w, int h, const std::string& extra = {})
{
    return "<label title='" + name + "' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) + "'" +
           extra + "/>";
}

TEST(Flex, DefaultsFromXmlAndFromCode)
{
    FlexBench bench({});
    ASSERT_TRUE(bench.built) << bench.Error();
    const juce::FlexBox& box = bench.flex->GetFlexBox();
    EXPECT_EQ(box.alignItems, juce::FlexBox::AlignItems::stretch);
    EXPECT_EQ(box.alignContent, juce::FlexBox::AlignContent::flexStart);
    EXPECT_EQ(bench.flex->mAnimationDuration, 200);
    EXPECT_EQ(bench.flex->mEasingType, Easing::OutCubic);
    // A flex made in code doesn't get the defaults of the XML reader: it aligns to flexStart
    // instead of stretch, and takes 500 ms with OutQuad instead of 200 ms with OutCubic.
    Flex code("code");
    EXPECT_EQ(code.GetFlexBox().alignItems, juce::FlexBox::AlignItems::flexStart);
    EXPECT_EQ(code.GetFlexBox().alignContent, juce::FlexBox::AlignContent::flexStart);
    EXPECT_EQ(code.mAnimationDuration, 500);
    EXPECT_EQ(code.mEasingType, Easing::OutQuad);
    // The attribute map reads back what it sets.
    const auto& map = code.GetAttributesMap();
    EXPECT_TRUE(map.GetName() == "flex-horizontal" || map.GetName() == "flex-vertical");
    // The number 2 exists in each of these enumerations, so one value can make the round trip
    // through all five. The loop leaves direction on column and wrap on wrapReverse, which the
    // checks after it rely on.
    for (const char* name : {"direction", "wrap", "vertical-align", "align-items", "horizontal-align"}) {
        map.GetEntry(name).setter(code, Ondrel::JuceOndrelLib::AttributeValue(2));
        EXPECT_EQ(map.GetEntry(name).getter(code).ToString(), "2") << name;
    }
    EXPECT_FALSE(code.AdaptsHeight()); // a column that wraps in reverse adapts its width
    map.GetEntry("wrap").setter(code, Ondrel::JuceOndrelLib::AttributeValue(0));
    EXPECT_TRUE(code.AdaptsHeight()); // the setters recompute the axis
}

TEST(Flex, EnumeratedValuesOutsideTheirTablesFail)
{
    // Names are matched exactly, case included: 'wrapreverse' is refused while 'wrapReverse' below
    // is accepted. A name must also belong to the table of its own attribute.
    for (const auto& [attribute, value] : std::vector<std::pair<std::string, std::string>>{
             {"wrap", "wrapreverse"}, {"align-items", "space-around"}, {"horizontal-align", "centre"}}) {
        FlexBench bench(" " + attribute + "='" + value + "'");
        EXPECT_FALSE(bench.built);
        EXPECT_NE(bench.Error().find(attribute + ": '" + value + "' doesn't exist."), std::string::npos)
            << bench.Error();
    }
    FlexBench reverse(" wrap='wrapReverse'");
    EXPECT_TRUE(reverse.built) << reverse.Error();
}

TEST(Flex, LaysOutOnlyWhenReadyAndShown)
{
    // Built in code: no layout before InitAfterAllGUILoaded.
    Flex flex("F");
    // Size and visibility are set first, so that readiness is the one condition still lacking when
    // PerformLayout() is called.
    flex.setSize(300, 100);
    flex.setVisible(true);
    // AddSmartChild takes ownership and hands back a plain pointer. Adding the child to the JUCE
    // component tree is a separate step.
    auto* a = flex.AddSmartChild(Child("A", 50, 20));
    flex.addAndMakeVisible(a);
    // A layout would put the only child at (0, 0), so an offset that survives proves that none
    // took place.
    a->setTopLeftPosition(7, 7);
    flex.PerformLayout();
    EXPECT_EQ(a->getPosition(), juce::Point<int>(7, 7));
    DUI::SShared shared;
    // Initialising also runs the first layout; no further call is needed to place A.
    flex.InitAfterAllGUILoaded(shared);
    EXPECT_EQ(a->getPosition(), juce::Point<int>(0, 0));
    // Invisible: no layout, unless told to ignore it.
    flex.setVisible(false);
    a->setTopLeftPosition(9, 9);
    flex.PerformLayout();
    EXPECT_EQ(a->getPosition(), juce::Point<int>(9, 9));
    flex.mIgnoreOwnVisibleState = true;
    flex.PerformLayout();
    EXPECT_EQ(a->getPosition(), juce::Point<int>(0, 0));
}

TEST(Flex, SizeRuleOfTheChildren)
{
    // A row: the growing child takes the free width and keeps its height; a hidden child takes no place.
    FlexBench plain(" align-items='flex-start'",
                    Label("Grow", 40, 30, " flex='1'") + Label("Fixed", 50, 20) + Label("Hidden", 30, 30));
    ASSERT_TRUE(plain.built) << plain.Error();
    // With Hidden out of the row, Grow gets 300 - 50 = 250.
    plain.Get<DUI::SmartComponent>("Hidden").setVisible(false);
    plain.flex->PerformLayout();
    EXPECT_EQ(plain.At("Fixed"), Rect(250, 0, 50, 20));
    EXPECT_EQ(plain.At("Grow"), Rect(0, 0, 250, 30)); // the free width, its own height
    // Hidden is still invisible but now takes its 30 pixels, leaving Grow 300 - 50 - 30 = 220.
    plain.flex->mIgnoreVisibleState = true;
    plain.flex->PerformLayout();
    EXPECT_EQ(plain.At("Grow").getWidth(), 220);
    // A width of 1.0 relative to the flex is its exact width.
    FlexBench full({}, Label("Full", 300, 10), "flex-vertical");
    ASSERT_TRUE(full.built) << full.Error();
    // The label was as wide as the flex, 300 of 300, so it must follow to the full 333. An odd
    // width would reveal a pixel lost to rounding.
    full.flex->setSize(333, 100);
    EXPECT_EQ(full.At("Full").getWidth(), 333);
    // "flex-order" reorders.
    FlexBench order({}, Label("A", 50, 10, " flex-order='2'") + Label("B", 50, 10, " flex-order='1'"));
    ASSERT_TRUE(order.built) << order.Error();
    // B comes second in the XML but has the lower order, so it starts the row and A follows at B's
    // width of 50.
    EXPECT_EQ(order.At("B").getX(), 0);
    EXPECT_EQ(order.At("A").getX(), 50);
}

TEST(Flex, AdaptsItsLengthToItsChildren)
{
    FlexBench empty(" adapt-to-children-length='1'");
    ASSERT_TRUE(empty.built) << empty.Error();
    // One pixel is added to the length of the children, so an empty flex ends up 1 wide and not 0.
    EXPECT_EQ(empty.flex->getWidth(), 1);
    FlexBench row(" adapt-to-children-length='1'",
                  Label("A", 50, 10) + Label("B", 60, 10, " flex-margin-right='4'"));
    ASSERT_TRUE(row.built) << row.Error();
    EXPECT_EQ(row.flex->getWidth(), 50 + 60 + 4 + 1);
    // A row that wraps adapts its height and keeps its width of 300. Two labels of 200 don't fit
    // side by side, so B drops to a second line at y 30, and the height becomes 30 + 43 + 1 = 74.
    FlexBench wrapped(" adapt-to-children-length='1' wrap='wrap'",
                      Label("A", 200, 30) + Label("B", 200, 40, " flex-margin-bottom='3'"));
    ASSERT_TRUE(wrapped.built) << wrapped.Error();
    EXPECT_EQ(wrapped.At("B").getY(), 30);
    EXPECT_EQ(wrapped.flex->getHeight(), 30 + 40 + 3 + 1);
}

// A flex in code under a root view, with a clock the test moves.
struct AnimationBench {
    AnimationBench(int duration, Easing::EasingType easing, int fps = 1000)
    {
        // The clock is shared by all flexes, not held by this one. It is replaced before
        // InitAfterAllGUILoaded because that call runs the layout that starts the animation and
        // reads the time.
        previous = Flex::SetClock([this] { return now; });
        flex.setSize(10, 20);
        flex.setVisible(true);
        // All the animation settings have to be in place before the flex is initialised, or the
        // first layout would resize it with the defaults.
        flex.mAdaptToChildrenLength = true;
        flex.mAnimateResize = true;
        flex.mAnimationDuration = duration;
        flex.mEasingType = easing;
        flex.mFramesPerSecond = fps;
        // A child of 100 makes the target length 101, so the animation runs from 10 to 101.
        child = flex.AddSmartChild(Child("C", 100, 20));
        flex.addAndMakeVisible(child);
        shared.mRootComponent = &root;
        flex.InitAfterAllGUILoaded(shared);
    }
    // The lambda captures this bench, so the previous clock must come back before the bench goes;
    // otherwise a later flex would read the time from a destroyed object.
    ~AnimationBench() { Flex::SetClock(previous); }
    // Moves the clock and calls the timer callback by hand, so the widths don't depend on real
    // time. It stops as soon as the animation ends, and the result can therefore be shorter than
    // count.
    std::vector<int> Steps(int count, int ms)
    {
        std::vector<int> widths;
        for (int i = 0; i < count && flex.IsAnimating(); ++i) {
            now += ms;
            flex.timerCallback();
            widths.push_back(flex.getWidth());
        }
        return widths;
    }
    int64_t now = 1000;
    Flex::Clock previous;
    DUI::ViewComp root{"Root"};
    DUI::SShared shared;
    Flex flex{"F"};
    DUI::SmartComponent* child = nullptr;
};

TEST(Flex, AnimatesTheLengthAlongItsEasing)
{
    {
        AnimationBench bench(200, Easing::Linear);
        EXPECT_TRUE(bench.flex.IsAnimating());
        EXPECT_EQ(bench.flex.getWidth(), 10);
        // The distance is 91 and each step is a quarter of 200 ms: 10 + 22.75 gives 32, then 55.5
        // gives 55 and 78.25 gives 78. Fractions are cut off, and the last step lands on 101
        // exactly.
        EXPECT_EQ(bench.Steps(10, 50), (std::vector<int>{32, 55, 78, 101}));
        EXPECT_FALSE(bench.flex.isTimerRunning());
    }
    {
        AnimationBench zero(0, Easing::OutCubic);
        // The clock doesn't move here. A duration of 0 is complete at the first callback, without
        // a division by the duration showing up in the width.
        EXPECT_EQ(zero.Steps(5, 0), (std::vector<int>{101}));
    }
    {
        // An overshooting curve ends at the first step that reaches the target.
        AnimationBench back(200, Easing::BackEaseOut);
        const std::vector<int> widths = back.Steps(10, 50);
        ASSERT_FALSE(widths.empty());
        EXPECT_GE(widths.back(), 101);
        // Picks the step before the last, which must still be short of the target. With a single
        // step, size() - 2 wraps round to a huge unsigned number, and the condition falls back to
        // index 0.
        EXPECT_LT(widths[widths.size() - 2 < widths.size() ? widths.size() - 2 : 0], 101);
        // The width isn't pulled back to 101 after an overshoot; the flex keeps the value of the
        // step that ended the animation.
        EXPECT_EQ(back.flex.getWidth(), widths.back());
    }
    {
        // Negative durations count as 0; no frame rate resizes at once.
        AnimationBench negative(-5, Easing::Linear);
        EXPECT_EQ(negative.Steps(3, 10), (std::vector<int>{101}));
        AnimationBench still(200, Easing::Linear, 0);
        EXPECT_FALSE(still.flex.IsAnimating());
        EXPECT_EQ(still.flex.getWidth(), 101);
    }
    {
        // A child's change stops the animation where it is and lays out at once.
        AnimationBench bench(200, Easing::Linear);
        bench.Steps(1, 50);
        EXPECT_EQ(bench.flex.getWidth(), 32);
        // The limit of 60 lowers the target from 101 to 61. The listener method is then called
        // directly, as if the child had reported a resize.
        bench.child->mFlexItem.maxWidth = 60;
        bench.flex.onSmartComponentResized(bench.child);
        // Stopped at 32; the layout that follows animates from there to the new length.
        EXPECT_EQ(bench.flex.getWidth(), 32);
        // The new run starts at 32 with its full 200 ms: halfway is 32 + 14.5, cut to 46, and the
        // second step reaches 61.
        EXPECT_EQ(bench.Steps(10, 100), (std::vector<int>{46, 61}));
    }
    {
        // No animation during a resolution change of the root view.
        AnimationBench bench(200, Easing::Linear);
        // Runs the first animation to its end, so that the flex is at rest at 101 before the flag
        // is set.
        bench.Steps(10, 50);
        bench.root.mResolutionChangeInProgress = true;
        // The minimum of 150 makes the target 151, and a single layout has to reach it without any
        // timer step.
        bench.child->mFlexItem.minWidth = 150;
        bench.flex.PerformLayout();
        EXPECT_FALSE(bench.flex.IsAnimating());
        EXPECT_EQ(bench.flex.getWidth(), 151);
    }
}

TEST(Flex, FollowsTheChildrenItOwns)
{
    FlexBench bench({}, Label("A", 50, 10) + Label("B", 50, 10));
    ASSERT_TRUE(bench.built) << bench.Error();
    Flex& flex = *bench.flex;
    auto* a = &bench.Get<DUI::SmartComponent>("A");
    EXPECT_EQ(flex.watchedComponents.count(a), 1u);
    // Releasing hands the ownership back but leaves the component in the JUCE tree, so it still
    // has to be removed from its parent before it is deleted.
    std::unique_ptr<DUI::SmartComponent> released = flex.ReleaseSmartChild(a);
    ASSERT_EQ(a->getParentComponent(), &flex);
    flex.removeChildComponent(a);
    released.reset();
    // The component has been deleted by now. The pointer serves only as a key to look up and must
    // not be dereferenced.
    EXPECT_EQ(flex.watchedComponents.count(a), 0u);
    auto* c = flex.AddSmartChild(std::make_unique<DUI::SmartComponent>("C"));
    flex.addAndMakeVisible(c);
    EXPECT_EQ(flex.watchedComponents.count(c), 1u);
}

TEST(Easing, NamesAndCurves)
{
    EXPECT_EQ(Easing::GetEasingTypeFromString("BounceEaseInOut"), Easing::BounceEaseInOut);
    // Lookup is case-sensitive, and a name that isn't found gives Linear instead of an error.
    EXPECT_EQ(Easing::GetEasingTypeFromString("inquad"), Easing::Linear);
    EXPECT_EQ(Easing::GetEasingTypeFromString(""), Easing::Linear);
    // Every curve must start at 0 and end at 1, since an animation has to leave from the current
    // length and finish on the target.
    for (int type = 0; type <= 30; ++type) {
        const auto t = static_cast<Easing::EasingType>(type);
        EXPECT_NEAR(Easing::ApplyEasing(t, 0.0f), 0.0f, 1e-5f) << type;
        EXPECT_NEAR(Easing::ApplyEasing(t, 1.0f), 1.0f, 1e-5f) << type;
    }
    // Checked exactly, because the bare exponential doesn't reach its end points: 2^(10 × (0 - 1))
    // is about 0.001, not 0. The tolerance in the loop above is too small to hide that as well.
    EXPECT_EQ(Easing::ApplyEasing(Easing::ExponentialEaseIn, 0.0f), 0.0f);
    EXPECT_EQ(Easing::ApplyEasing(Easing::ExponentialEaseOut, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::ApplyEasing(Easing::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Easing::ApplyEasing(Easing::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Easing::ApplyEasing(Easing::BounceEaseOut, 0.5f), 0.71875f);
    // Types on either side of the range 0 to 30 return their input unchanged, like Linear.
    EXPECT_EQ(Easing::ApplyEasing(static_cast<Easing::EasingType>(31), 0.3f), 0.3f);
    EXPECT_EQ(Easing::ApplyEasing(static_cast<Easing::EasingType>(-1), 0.3f), 0.3f);
    // This curve passes 1 before the end, which is why an animated flex can finish wider than its
    // target.
    EXPECT_GT(Easing::ApplyEasing(Easing::BackEaseOut, 0.8f), 1.0f);
}

} // namespace
