// Widget effects read from GUI XML: drop, inner and dual inner shadows on
// their layers, their cache and flags, offsets and scale, copies, and the
// state colours of widgets.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"
#include "graphics/effects/ComponentDropShadow.h"
#include "graphics/effects/ComponentDualInnerShadow.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/effects/ComponentInnerShadow.h"
#include "graphics/drawables/ContentShape.h"
#include "graphics/effects/ShadowEffect.h"
#include "graphics/lookandfeel/StateColours.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::PaintProbe;

// White panel and grey widget have equal channels, so a black shadow blended over them keeps equal
// channels too. The child's low red (0x20) makes a red shadow over it easy to measure.
const juce::Colour kPanel(0xffffffff);
const juce::Colour kWidget(0xff808080);
const juce::Colour kChild(0xff2040c0);

// Builds a 200x120 parent with one widget at (50, 40), sized 100x40. The probe coordinates and
// expected areas in the tests that use it derive from these numbers, so a change here shifts them
// all.
class ComponentFXTest : public testing::Test {
protected:
    ComponentFXTest()
    {
        mParent.setBounds(0, 0, 200, 120);
        mParent.SetBackgroundColour(kPanel);
        mWidget = new SmartComponent("Widget");
        mWidget->setBounds(50, 40, 100, 40);
        mWidget->SetBackgroundColour(kWidget);
        // addAndMakeVisible takes a reference and leaves ownership alone; the unique_ptr given to
        // AddSmartChild on the next line carries it. mWidget stays a plain pointer that is usable
        // as long as mParent lives.
        mParent.addAndMakeVisible(*mWidget);
        mParent.AddSmartChild(std::unique_ptr<SmartComponent>(mWidget));
        mParent.setVisible(true);
    }

    // The stack the node's attributes declare for the widget (null when none).
    std::unique_ptr<ComponentFXStack> Read(const std::string& attributes, SmartComponent* owner = nullptr)
    {
        // The attributes are wrapped in a one-node document that dies on return, so the stack
        // handed back has to stand without its XML. Numeric constants put into mShared beforehand
        // can be used in the attribute values.
        auto document = xml_tools::ParseString("<w " + attributes + "/>", false);
        return ComponentFXStack::ReadFromXml(owner != nullptr ? *owner : *mWidget, document->Root(), nullptr,
                                             mShared);
    }
    void Attach(const std::string& attributes) { mWidget->SetFXStack(Read(attributes)); }
    std::string ReadError(const std::string& attributes)
    {
        // The stack is dropped at once; what counts is the message of the CException thrown while
        // reading.
        return CExceptionMessage([&] { Read(attributes); });
    }

    BasicShared mShared;
    SmartComponent mParent{"Parent"};
    SmartComponent* mWidget = nullptr;
};

// Tells a black shadow over white or grey from one with a tint: blending black scales the three
// channels alike.
bool IsGreyish(juce::Colour c)
{
    return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
}

TEST_F(ComponentFXTest, DropShadowUnderTheContentAndInnerShadowOverTheChildren)
{
    // The child fills the whole widget, so a red tint found on it can come only from a layer
    // painted after the children.
    auto* inside = new SmartComponent("Inside");
    inside->setBounds(0, 0, 100, 40);
    inside->SetBackgroundColour(kChild);
    mWidget->addAndMakeVisible(*inside);
    mWidget->AddSmartChild(std::unique_ptr<SmartComponent>(inside));
    // Attributes are named by slot, then effect type, then property, as in fx1-drop-shadow-radius.
    // The over-children flag is what puts the inner shadow on the OverChildren layer checked
    // below.
    Attach("fx1='drop-shadow' fx1-drop-shadow-color='ff000000' fx1-drop-shadow-radius='8' "
           "fx1-drop-shadow-offset='4,4' fx2='inner-shadow' fx2-inner-shadow-color='ffff0000' "
           "fx2-inner-shadow-radius='8' fx2-inner-shadow-over-children='true'");
    const ComponentFXStack& stack = *mWidget->GetFXStack();
    ASSERT_EQ(stack.Effects().size(), 2u);
    EXPECT_EQ(stack.Effects()[0]->GetTypeName(), "drop-shadow");
    EXPECT_EQ(stack.Effects()[0]->GetLayer(), IComponentFX::BeforeContent);
    EXPECT_EQ(stack.Effects()[1]->GetTypeName(), "inner-shadow");
    EXPECT_EQ(stack.Effects()[1]->GetLayer(), IComponentFX::OverChildren);
    // The drop shadow's area: radius 8 around the bounds, moved by the offset.
    EXPECT_EQ(stack.Effects()[0]->GetArea(), juce::Rectangle<int>(46, 36, 116, 56));
    // The widget spans x 50 to 150 and y 40 to 80, which lies inside the drop shadow's area of x
    // 46 to 162 and y 36 to 92. The union is therefore that area, and the inner shadow adds
    // nothing to it.
    EXPECT_EQ(mWidget->GetPaintBounds(), juce::Rectangle<int>(46, 36, 116, 56));

    PaintProbe probe(200, 120, juce::Colours::transparentBlack, "shadows");
    probe.PaintComponent(mParent);
    probe.Save("shadows");
    // Below and right of the widget the drop shadow darkens the panel; above-left it leaves it.
    const juce::Colour below = probe.At(100, 83);
    // y = 83 is three pixels below the widget's bottom edge at 80 and still within the shape moved
    // down by 4, so the shadow is strong there.
    EXPECT_TRUE(IsGreyish(below)) << below.toString();
    EXPECT_LT(below.getRed(), 200) << below.toString();
    // y = 33 lies above the shadow area's top at 36, so the panel colour must come through
    // exactly.
    EXPECT_EQ(probe.At(100, 33), kPanel);
    // The inner shadow lies over the child at the widget's edge and fades inwards.
    const juce::Colour edge = probe.At(100, 41);
    EXPECT_GT(edge.getRed(), kChild.getRed() + 60) << edge.toString();
    // Row 60 is 20 pixels from the top and bottom edges, well beyond the radius of 8, so the
    // child's colour is unchanged.
    EXPECT_EQ(probe.At(100, 60), kChild);
}

TEST_F(ComponentFXTest, DeclarationsThatMakeNoStackOrThrow)
{
    // Slots count from fx1: with fx1 absent or empty there is no stack, even though fx2 is
    // complete.
    EXPECT_EQ(Read("fx2='drop-shadow' fx2-drop-shadow-radius='4'"), nullptr);
    EXPECT_EQ(Read("fx1=''"), nullptr);
    EXPECT_EQ(ReadError("fx1='glow'"), "[ComponentFXStack] Unknown fx type : glow");
    // A bad type in a later slot throws for the whole node; the good fx1 before it does not yield
    // a partial stack.
    EXPECT_EQ(ReadError("fx1='drop-shadow' fx2='glow'"), "[ComponentFXStack] Unknown fx type : glow");
    mWidget->SetFXStack(Read("fx1='drop-shadow'"));
    ComponentFXStack* kept = mWidget->GetFXStack();
    EXPECT_NE(kept, nullptr);
    // A node without effects leaves the widget's stack to the caller: nothing is returned.
    EXPECT_EQ(Read("color='ff000000'"), nullptr);
    // Each listens to its owner; a destroyed stack leaves no listener behind.
    mWidget->SetFXStack(nullptr);
    // Moving the widget notifies its component listeners, so one left by the destroyed stack would
    // be called here through a dangling pointer.
    mWidget->setBounds(51, 40, 100, 40);
}

TEST_F(ComponentFXTest, ReadValuesAndFlags)
{
    // R is resolved inside the attribute expressions: the radius 'R' becomes 6 and the offset
    // 'R/2,-1' becomes (3, -1).
    mShared.mNumericConstants["R"] = 6.0;
    const auto stack = Read("fx1='dual-inner-shadow' fx1-dual-inner-shadow-color='80ff0000' "
                            "fx1-dual-inner-shadow-radius='R' fx1-dual-inner-shadow-offset='R/2,-1' "
                            "fx1-dual-inner-shadow-allow-approximation='false' fx1-use-cache='false' "
                            "fx2='drop-shadow' fx2-drop-shadow='false' fx3='inner-shadow' fx3-on='0'");
    // An effect that is switched off still takes its place in the stack, so fx3 counts. The assert
    // also guards the indexing below.
    ASSERT_EQ(stack->Effects().size(), 3u);
    // A dynamic_cast to a reference throws std::bad_cast on a wrong type, so a mix-up of effect
    // classes fails the test instead of reading the wrong object.
    const auto& dual = dynamic_cast<const ComponentDualInnerShadow&>(*stack->Effects()[0]);
    EXPECT_EQ(dual.GetLayer(), IComponentFX::AfterContent);
    EXPECT_FALSE(dual.allowApproximation);
    EXPECT_FALSE(dual.UsesCache());
    // One set of attributes feeds both parts: shadows[0] is the drop part and shadows[1] the inner
    // one. They share colour, radius and offset and differ in the inner flag.
    EXPECT_TRUE(dual.shadows[1].inner);
    EXPECT_FALSE(dual.shadows[0].inner);
    for (const ShadowEffect& shadow : dual.shadows) {
        EXPECT_TRUE(shadow.on);
        EXPECT_EQ(shadow.colour.getARGB(), 0x80ff0000u);
        EXPECT_FLOAT_EQ(shadow.radius, 6.0f);
        EXPECT_EQ(shadow.offset, juce::Point<int>(3, -1));
    }
    // The shadow's own switch does not turn the effect off; "on" does.
    const auto& drop = dynamic_cast<const ComponentDropShadow&>(*stack->Effects()[1]);
    EXPECT_TRUE(drop.IsOn());
    EXPECT_TRUE(drop.shadow.on);
    // No colour was declared, so this is the default, opaque black; the cache is likewise on
    // unless the node turns it off.
    EXPECT_EQ(drop.shadow.colour, juce::Colour(0xff000000));
    EXPECT_TRUE(drop.UsesCache());
    EXPECT_FALSE(stack->Effects()[2]->IsOn());
}

TEST_F(ComponentFXTest, OffsetTexts)
{
    struct Case {
        const char* text;
        // nullopt marks a text that must be rejected with the message built below.
        std::optional<juce::Point<int>> offset;
    };
    // Empty parts are dropped before counting, so "1,,2" has two parts and passes while "," has
    // none and fails. Fractions are cut towards zero: 1.9 gives 1 and -1.9 gives -1, where
    // rounding would give 2 and -2.
    const Case cases[] = {{"3", std::nullopt},       {"1,2,3", std::nullopt}, {",", std::nullopt},
                          {"1,,2", juce::Point(1, 2)}, {"1.9,-1.9", juce::Point(1, -1)}, {" 2 , 5 ", juce::Point(2, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string attributes = std::string("fx1='drop-shadow' fx1-drop-shadow-offset='") + c.text + "'";
        if (!c.offset) {
            EXPECT_EQ(ReadError(attributes), std::string("[ShadowEffect] wrong offset declaration, expecting \"x,y\", "
                                                         "but using \"") + c.text + "\".");
            continue;
        }
        const auto stack = Read(attributes);
        EXPECT_EQ(dynamic_cast<const ComponentDropShadow&>(*stack->Effects()[0]).shadow.offset, *c.offset);
    }
    // Two parts pass the count, but 'a' has no numeric value. The message differs from the one
    // above, so just the exception type is checked.
    EXPECT_THROW(Read("fx1='drop-shadow' fx1-drop-shadow-offset='a,2'"), Ondrel::CException);
}

TEST_F(ComponentFXTest, OffFlagAndCacheChangeNothingButWhatTheySay)
{
    // The trailing space lets further attributes be appended to this text.
    const std::string shadow = "fx1='drop-shadow' fx1-drop-shadow-radius='6' fx1-drop-shadow-offset='2,3' ";
    // Every call paints the whole parent into a new probe, so earlier pictures remain available
    // for comparison after the widget's stack is replaced.
    const auto paint = [this] {
        auto probe = std::make_unique<PaintProbe>(200, 120);
        probe->PaintComponent(mParent);
        return probe;
    };
    Attach(shadow + "fx1-on='false'");
    const auto off = paint();
    mWidget->SetFXStack(nullptr);
    const auto none = paint();
    EXPECT_EQ(off->Count([](juce::Colour) { return true; }) , none->Count([](juce::Colour) { return true; }));
    // Sampling every third pixel in both directions is enough here; the cache comparison further
    // down checks all of them.
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(off->At(x, y), none->At(x, y)) << x << "," << y;

    Attach(shadow);
    const auto cachedFirst = paint();
    const IComponentFX& cached = *mWidget->GetFXStack()->Effects()[0];
    // The image is the widget plus the radius on both sides, 100 + 2 * 6 by 40 + 2 * 6. The offset
    // moves the image without enlarging it.
    EXPECT_EQ(cached.GetCachedImage().getBounds(), juce::Rectangle<int>(0, 0, 112, 52));
    // The middle under the widget is clear and skipped by the blit: within the widget's place in the image.
    const juce::Rectangle<int> hole = cached.GetCachedHole();
    EXPECT_GT(hole.getWidth() * hole.getHeight(), 112 * 52 / 4);
    // The image's corner sits at (50 - 6 + 2, 40 - 6 + 3) = (46, 37) in the parent, which puts the
    // widget at (4, 3) inside it. A hole reaching past that rectangle would cut away visible
    // shadow.
    EXPECT_TRUE(juce::Rectangle<int>(4, 3, 100, 40).contains(hole)) << hole.toString();
    const auto cachedSecond = paint();
    // This replaces the stack, so the reference taken above must not be used from here on; the
    // hole was copied by value.
    Attach(shadow + "fx1-use-cache='false'");
    const auto uncachedFirst = paint();
    const auto uncachedSecond = paint();
    EXPECT_FALSE(mWidget->GetFXStack()->Effects()[0]->GetCachedImage().isValid());
    int darkened = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const juce::Colour c = cachedFirst->At(x, y);
            ASSERT_EQ(c, cachedSecond->At(x, y)) << x << "," << y;
            ASSERT_EQ(c, uncachedFirst->At(x, y)) << x << "," << y;
            ASSERT_EQ(c, uncachedSecond->At(x, y)) << x << "," << y;
            // Counts pixels that differ from the picture without effects, so that four equally
            // blank pictures could not pass.
            darkened += c != none->At(x, y) ? 1 : 0;
        }
    EXPECT_GT(darkened, 300);
    // A move drops the cache, the next paint makes it again.
    mWidget->setTopLeftPosition(40, 40);
    EXPECT_FALSE(mWidget->GetFXStack()->Effects()[0]->GetCachedImage().isValid());
}

TEST_F(ComponentFXTest, ScaleTruncatesTheRadiusAndRoundsTheArea)
{
    // The context is a local that dies before the fixture's widget, so it is detached again at the
    // end of the test.
    OndrelContext context;
    context.SetScale(0.5f);
    mWidget->SetContext(&context);
    Attach("fx1='drop-shadow' fx1-drop-shadow-radius='1'");
    const auto& small = dynamic_cast<const ComponentDropShadow&>(*mWidget->GetFXStack()->Effects()[0]);
    // The scaled radius is 1 * 0.5 = 0.5. The area rounds it up to 1, giving one pixel around the
    // bounds, while painting truncates it to 0 and draws nothing, as the probe below shows.
    EXPECT_EQ(small.GetArea(), juce::Rectangle<int>(49, 39, 102, 42));
    PaintProbe nothing(200, 120);
    nothing.Paint([&](juce::Graphics& g) { mWidget->GetFXStack()->PaintLayer(g, IComponentFX::BeforeContent, {0, 0, 200, 120}); });
    EXPECT_EQ(nothing.CountPainted(), 0);

    Attach("fx1='drop-shadow' fx1-drop-shadow-radius='3' fx1-drop-shadow-offset='2,-4'");
    const auto& scaled = dynamic_cast<const ComponentDropShadow&>(*mWidget->GetFXStack()->Effects()[0]);
    // Radius 3 scales to 1.5, which the area rounds to 2 and the painting truncates to 1. The
    // offset (2, -4) scales to (1, -2).
    EXPECT_EQ(scaled.GetArea(), juce::Rectangle<int>(50 - 2 + 1, 40 - 2 - 2, 104, 44));
    const ContentShape shape = mWidget->GetContentShape();
    PaintProbe atHalf(200, 120);
    atHalf.Paint([&](juce::Graphics& g) { const_cast<ComponentDropShadow&>(scaled).Paint(g, {}); });
    // The same shadow painted unscaled with radius 1 and offset (1, -2).
    ShadowEffect expected;
    // Colour and switch keep their defaults, matching the attributes above, which set neither.
    expected.radius = 1.0f;
    expected.offset = {1, -2};
    PaintProbe direct(200, 120);
    direct.Paint([&](juce::Graphics& g) { expected.Paint(g, shape, 1.0f, true); });
    // Keeps the pixel comparison from passing on two empty pictures.
    EXPECT_GT(atHalf.CountPainted(), 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(atHalf.At(x, y), direct.At(x, y)) << x << "," << y;
    mWidget->SetContext(nullptr);
}

TEST_F(ComponentFXTest, DualInnerShadowWithoutBorderDrawsItsDropPartOutside)
{
    // Without an offset the shadow is even on all sides, so points above and below the top edge at
    // y = 40 show both parts.
    Attach("fx1='dual-inner-shadow' fx1-dual-inner-shadow-radius='6' fx1-dual-inner-shadow-color='ff000000'");
    PaintProbe probe(200, 120, juce::Colours::transparentBlack, "dual");
    probe.PaintComponent(mParent);
    // Inside along the edge darker than the widget; outside, the widget's bounds clip the drop part.
    EXPECT_LT(probe.At(100, 41).getRed(), kWidget.getRed());
    EXPECT_EQ(probe.At(100, 38), kPanel);
    // The centre row is 20 pixels from the nearest edge, beyond the radius of 6, so the widget's
    // own grey remains.
    EXPECT_EQ(probe.At(100, 60), kWidget);
    // Unclipped, the drop part shows just outside the shape.
    PaintProbe unclipped(200, 120, kPanel, "dual-unclipped");
    unclipped.Paint([this](juce::Graphics& g) {
        // The effect paints in the widget's own coordinates. Moving the origin to its position
        // lets the same probe points be used without the clip that painting through the parent
        // applies.
        g.setOrigin(mWidget->getPosition());
        mWidget->GetFXStack()->Effects()[0]->Paint(g, {});
    });
    EXPECT_LT(unclipped.At(100, 38).getRed(), kPanel.getRed());
    // The widget's background is not painted here, so the inner part is compared with the panel
    // colour filling the probe.
    EXPECT_LT(unclipped.At(100, 41).getRed(), kPanel.getRed());
}

// An effect no factory knows, for the copy's log line.
struct StrangeEffect : IComponentFX {
    explicit StrangeEffect(SmartComponent& owner) : IComponentFX(owner, AfterContent) {}
    juce::Rectangle<int> GetArea() const override { return {}; }
    // The stack's copy recognises effects by this name; one it does not know is logged and left
    // out.
    std::string GetTypeName() const override { return "sparkle"; }
    void Paint(juce::Graphics&, const juce::Rectangle<int>&) override {}
    void CopyToImpl(IComponentFX&) const override {}
};

TEST_F(ComponentFXTest, CopyToCopiesEveryEffectAndLogsWhatItCannot)
{
    LogLines log;
    // The values differ from the defaults in many places, so a flag or number lost in copying
    // shows up below.
    auto stack = Read("fx1='drop-shadow' fx1-drop-shadow-radius='5' fx1-drop-shadow-offset='1,2' fx1-use-cache='0' "
                      "fx2='inner-shadow' fx2-inner-shadow-over-children='1' fx2-on='false' "
                      "fx2-inner-shadow-allow-approximation='false' fx2-inner-shadow-color='ff00ff00' "
                      "fx3='dual-inner-shadow' fx3-dual-inner-shadow-radius='2'");
    stack->Add(std::make_unique<StrangeEffect>(*mWidget));
    SmartComponent target("Target");
    target.setBounds(0, 0, 30, 30);
    // Read is given the target as owner because effects belong to one component; this stack
    // already holds one effect before the copy.
    target.SetFXStack(Read("fx1='inner-shadow'", &target));
    stack->CopyTo(target);
    const auto& copied = target.GetFXStack()->Effects();
    // One effect of the target's own plus three copied ones: CopyTo appends instead of replacing,
    // and the strange effect is skipped.
    ASSERT_EQ(copied.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const IComponentFX& source = *stack->Effects()[i];
        // The copies start at index 1, behind the target's own inner shadow.
        const IComponentFX& copy = *copied[i + 1];
        EXPECT_EQ(&copy.GetOwner(), &target);
        EXPECT_EQ(copy.GetTypeName(), source.GetTypeName());
        EXPECT_EQ(copy.GetLayer(), source.GetLayer());
        EXPECT_EQ(copy.IsOn(), source.IsOn());
        EXPECT_EQ(copy.UsesCache(), source.UsesCache());
    }
    const auto& drop = dynamic_cast<const ComponentDropShadow&>(*copied[1]);
    EXPECT_EQ(drop.shadow, dynamic_cast<const ComponentDropShadow&>(*stack->Effects()[0]).shadow);
    const auto& inner = dynamic_cast<const ComponentInnerShadow&>(*copied[2]);
    EXPECT_EQ(inner.shadow.colour, juce::Colour(0xff00ff00));
    EXPECT_FALSE(inner.allowApproximation);
    const auto& dual = dynamic_cast<const ComponentDualInnerShadow&>(*copied[3]);
    EXPECT_FLOAT_EQ(dual.shadows[0].radius, 2.0f);
    // The drop part must stay a drop part in the copy, or both halves would be drawn inside.
    EXPECT_FALSE(dual.shadows[0].inner);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "CopyTo",
                       "Trying to copy unknown FX type :sparkle. Maybe you forgot to add it to the "
                       "ComponentFXStack::CopyTo() method."));

    // Across classes nothing is copied, and the line names the source's class.
    log.Clear();
    // CopyToImpl is called directly with a target of another class: drop into inner, inner into
    // drop, dual into drop. The names array below follows this order.
    stack->Effects()[0]->CopyToImpl(*copied[2]);
    stack->Effects()[1]->CopyToImpl(*copied[1]);
    stack->Effects()[2]->CopyToImpl(*copied[1]);
    // The drop shadow's radius is 5, so a 0 here shows that the refused copy wrote nothing.
    EXPECT_FLOAT_EQ(inner.shadow.radius, 0.0f);
    const char* names[] = {"ComponentDropShadow", "ComponentInnerShadow", "ComponentDualInnerShadow"};
    ASSERT_EQ(log.Lines().size(), 3u) << log.Dump();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(LineIs(log.Lines()[i], "gui", "error", "LogMismatchedCopy",
                           std::string("Trying to copy an ") + names[i] + " into a component FX that is not a " +
                               names[i] + "."));

    // A widget without a stack gets one.
    SmartComponent bare("Bare");
    // The source stack is a temporary that dies at the end of this statement, so the copy in bare
    // has to be independent of it.
    Read("fx1='drop-shadow'")->CopyTo(bare);
    ASSERT_NE(bare.GetFXStack(), nullptr);
    EXPECT_EQ(bare.GetFXStack()->Effects().size(), 1u);
}

TEST_F(ComponentFXTest, StateColoursFollowTheOwner)
{
    // State variants put hover- or disable- in front of the whole attribute name. The curve has no
    // disabled colour and the other has no hover colour, so both fallbacks can be tried.
    auto document = xml_tools::ParseString(
        "<w curve-color='ff111111' hover-curve-color='ff222222' other-color='ff444444' "
        "disable-other-color='ff555555'/>",
        false);
    StateColours curve;
    EXPECT_EQ(curve.GetColour(), juce::Colour());
    // Reading also ties the colours to the owner, whose state GetColour then follows with no
    // further read.
    curve.ReadFromXml("curve-color", document->Root(), nullptr, mShared, mWidget);
    EXPECT_TRUE(curve.hasHover);
    EXPECT_FALSE(curve.hasDisabled);
    EXPECT_EQ(curve.GetColour().getARGB(), 0xff111111u);
    mWidget->SetForcedHover(true);
    EXPECT_EQ(curve.GetColour().getARGB(), 0xff222222u);
    // Disabled through the parent, without a disabled colour: still hover, then normal.
    mParent.setEnabled(false);
    // JUCE counts a component as disabled when its parent is, so the widget is disabled here
    // although its own flag was not touched.
    EXPECT_EQ(curve.GetColour().getARGB(), 0xff222222u);
    mWidget->SetForcedHover(false);
    EXPECT_EQ(curve.GetColour().getARGB(), 0xff111111u);

    StateColours other;
    // A hover colour is set by hand first to show that reading a node without one clears both the
    // colour and its flag.
    other.hover = juce::Colour(0xff999999);
    other.hasHover = true;
    other.ReadFromXml("other-color", document->Root(), nullptr, mShared, mWidget);
    EXPECT_FALSE(other.hasHover);
    EXPECT_EQ(other.hover, juce::Colour());
    // The parent is still disabled at this point, so the disabled colour wins until it is enabled
    // again.
    EXPECT_EQ(other.GetColour().getARGB(), 0xff555555u);
    mParent.setEnabled(true);
    EXPECT_EQ(other.GetColour().getARGB(), 0xff444444u);
    // An absent normal colour stays as it was.
    other.ReadFromXml("missing-color", document->Root(), nullptr, mShared, mWidget);
    EXPECT_EQ(other.normal.getARGB(), 0xff444444u);
}

// A widget that embeds a drop and an inner shadow, as the bar and knob views do.
struct ShadowedView : SmartComponent {
    using SmartComponent::SmartComponent;
    DropShadowEffect barDrop;
    InnerShadowEffect barInner;
};

TEST(ShadowEffectAttributes, FourAttributesPerEmbeddedShadow)
{
    AttributesMap map("shadowed");
    // Entry names are the prefix plus the shadow's type name, so two shadows of one view can share
    // "bar-" without clashing. Entries hold a member pointer and are given the view on each call.
    ShadowEffect::AddAttributesToMapImpl<ShadowedView, DropShadowEffect>(map, &ShadowedView::barDrop, "bar-");
    ShadowEffect::AddAttributesToMapImpl<ShadowedView, InnerShadowEffect>(map, &ShadowedView::barInner, "bar-");
    ShadowedView view("View");
    map.GetEntry("bar-drop-shadow").setter(view, AttributeValue(false));
    map.GetEntry("bar-drop-shadow-color").setter(view, AttributeValue(juce::Colour(0x80102030)));
    map.GetEntry("bar-drop-shadow-radius").setter(view, AttributeValue(5.5f));
    map.GetEntry("bar-drop-shadow-offset").setter(view, AttributeValue("3,-4"));
    // The offset rules match those for effects: the empty part is dropped and 1.9 is cut to 1,
    // giving (1, 2).
    map.GetEntry("bar-inner-shadow-offset").setter(view, AttributeValue("1.9,,2"));
    EXPECT_FALSE(view.barDrop.on);
    EXPECT_EQ(view.barDrop.colour.getARGB(), 0x80102030u);
    EXPECT_FLOAT_EQ(view.barDrop.radius, 5.5f);
    EXPECT_EQ(view.barDrop.offset, juce::Point<int>(3, -4));
    // The inner flag comes from the embedded type; none of the setters used here changes it.
    EXPECT_FALSE(view.barDrop.inner);
    EXPECT_TRUE(view.barInner.inner);
    EXPECT_EQ(view.barInner.offset, juce::Point<int>(1, 2));
    // The getter writes the offset back in the "x,y" form that the setter accepts.
    EXPECT_EQ(map.GetEntry("bar-drop-shadow-offset").getter(view), AttributeValue("3,-4"));
    EXPECT_EQ(map.GetEntry("bar-inner-shadow-radius").getter(view), AttributeValue(0.0f));
    EXPECT_THROW(map.GetEntry("bar-drop-shadow-offset").setter(view, AttributeValue("3")), Ondrel::CException);
}

} // namespace
