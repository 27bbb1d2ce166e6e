// The paint pipeline by pixels, paint bounds, and the drawing context's rectangle stacks and pixel buffer.
#include "DeclarativeUI/component/CopyDrawable.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"
#include "images/OndrelImageManager.h"
#include "PaintProbe.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::PaintProbe;

// These colours are opaque, so a pixel filled with one of them can be compared exactly, whatever
// lay beneath.
const juce::Colour kFill(0xff2060c0);
const juce::Colour kHover(0xff20c060);
const juce::Colour kDisabled(0xff808080);
const juce::Colour kWhite(0xffffffff);

// The panel is not made visible here; Adopt does that for children, and tests that need a visible
// parent do it themselves.
std::unique_ptr<SmartComponent> Panel(const std::string& name, juce::Rectangle<int> bounds, juce::Colour fill)
{
    auto component = std::make_unique<SmartComponent>(name);
    component->setBounds(bounds);
    component->SetBackgroundColour(fill);
    return component;
}

// Stands in for a window: collects what the component is asked to repaint.
struct DirtyRecorder : juce::CachedComponentImage {
    juce::RectangleList<int> dirty;
    // Left empty, so nothing appears when JUCE paints the component through its cached image. The
    // tests call paintEntireComponent on it directly, which bypasses this object.
    void paint(juce::Graphics&) override {}
    // JUCE reports a repaint of the whole component here and partial areas to invalidate, so
    // `dirty` gathers partial areas only. Returning true lets the request travel on as usual.
    bool invalidateAll() override { return true; }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        dirty.add(area);
        return true;
    }
    void releaseResources() override {}
};

// Equal within one step per channel (blending rounds either way).
bool Near(juce::Colour a, juce::Colour b)
{
    // The channels are 8-bit values that are promoted to int before the subtraction, so a negative
    // difference does not wrap around.
    return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1 &&
           std::abs(a.getBlue() - b.getBlue()) <= 1 && std::abs(a.getAlpha() - b.getAlpha()) <= 1;
}

SmartComponent* Adopt(SmartComponent& parent, std::unique_ptr<SmartComponent> child)
{
    // Attach first, then hand over ownership: `child` is null once it has been moved. The returned
    // pointer is borrowed.
    parent.addAndMakeVisible(*child);
    return parent.AddSmartChild(std::move(child));
}

TEST(SmartComponentPaint, FillHoverAndDisabledLooks)
{
    auto parent = Panel("Parent", {0, 0, 60, 40}, kWhite);
    SmartComponent* child = Adopt(*parent, Panel("Child", {10, 10, 40, 20}, kFill));
    child->GetHoverDrawable().SetBackgroundColour(kHover);
    child->GetDisableDrawable().SetBackgroundColour(kDisabled);

    PaintProbe normal(60, 40, juce::Colours::transparentBlack, "normal");
    normal.PaintComponent(*parent);
    EXPECT_EQ(normal.At(30, 20), kFill);
    // The child covers x 10 to 50 and y 10 to 30, so (5, 5) shows the parent and (30, 20) the
    // child.
    EXPECT_EQ(normal.At(5, 5), kWhite);
    normal.Save();

    child->SetForcedHover(true);
    PaintProbe hover(60, 40, juce::Colours::transparentBlack, "hover");
    hover.PaintComponent(*parent);
    EXPECT_EQ(hover.At(30, 20), kHover);
    hover.Save();
    // The forced hover is taken back so that the next picture depends on the disabled state alone.
    child->SetForcedHover(false);

    // Disabling the parent is enough, since a JUCE component counts as enabled only while its
    // parents are.
    parent->setEnabled(false);
    PaintProbe disabled(60, 40, juce::Colours::transparentBlack, "disabled");
    disabled.PaintComponent(*parent);
    EXPECT_EQ(disabled.At(30, 20), kDisabled);
    disabled.Save();
}

TEST(SmartComponentPaint, DisabledOverlayTintsUnlessUnset)
{
    auto parent = Panel("Parent", {0, 0, 20, 20}, kWhite);
    SmartComponent* child = Adopt(*parent, Panel("Child", {0, 0, 20, 20}, kWhite));
    parent->setEnabled(false);
    PaintProbe tinted(20, 20, kWhite, "tinted");
    tinted.Paint([&](juce::Graphics& g) { child->PaintDisabledOverlay(g); });
    // The default tint has alpha 0xd4, about 0.83, so white ends up near 114 per channel: 255 *
    // 0.17 + 85 * 0.83. Blending may round either way, hence Near.
    EXPECT_TRUE(Near(tinted.At(10, 10), kWhite.overlaidWith(juce::Colour(0xd4555555))));
    tinted.Save();

    // A fully transparent colour counts as no tint, so the white ground must come through
    // unchanged.
    child->mDisableColour = juce::Colour(0x00ffffff);
    PaintProbe untouched(20, 20, kWhite, "unset");
    untouched.Paint([&](juce::Graphics& g) { child->PaintDisabledOverlay(g); });
    EXPECT_EQ(untouched.CountPainted(), 0);
}

TEST(SmartComponentPaint, HighlightIsATranslucentFillAndAnOpaqueStroke)
{
    auto component = Panel("C", {0, 0, 40, 40}, kWhite);
    component->mHighlighted = true;
    PaintProbe probe(40, 40, juce::Colours::transparentBlack, "highlight");
    probe.PaintComponent(*component);
    // Alpha 0x33 is 0.2, so red over white gives about (255, 204, 204). The pixel at x 0 lies on
    // the stroke, which is opaque and can be compared exactly.
    EXPECT_TRUE(Near(probe.At(20, 20), kWhite.overlaidWith(juce::Colour(0x33ff0000))));
    EXPECT_EQ(probe.At(0, 20), juce::Colour(0xffff0000));
    probe.Save();
}

TEST(SmartComponentPaint, ExcludedRegionIsLeftUntouched)
{
    auto component = Panel("C", {0, 0, 40, 40}, kFill);
    // The region is given in fractions of the component's size: 0.25 * 40 = 10 and 0.5 * 40 = 20,
    // a square from 10 to 30. That leaves 1600 - 400 = 1200 painted pixels.
    component->SetExcludedRegion({0.25f, 0.25f, 0.5f, 0.5f});
    PaintProbe probe(40, 40, juce::Colours::transparentBlack, "excluded");
    probe.PaintComponent(*component);
    EXPECT_EQ(probe.At(20, 20), juce::Colours::transparentBlack);
    EXPECT_EQ(probe.At(5, 5), kFill);
    EXPECT_EQ(probe.CountPainted(), 40 * 40 - 20 * 20);
    probe.Save();
}

TEST(SmartComponentPaint, FrozenComponentPaintsItsSnapshotAndChildrenNothing)
{
    auto parent = Panel("Parent", {0, 0, 40, 40}, kWhite);
    SmartComponent* child = Adopt(*parent, Panel("Child", {0, 0, 20, 40}, kFill));
    // Two rows of different colours, so that a stretched snapshot can be told from a plain fill
    // and its top from its bottom.
    juce::Image snapshot(juce::Image::ARGB, 2, 2, true);
    snapshot.setPixelAt(0, 0, kHover);
    snapshot.setPixelAt(1, 0, kHover);
    snapshot.setPixelAt(0, 1, kDisabled);
    snapshot.setPixelAt(1, 1, kDisabled);
    parent->SetImage({}); // the code image stays unset
    parent->mFrozenToSnapshot = true;
    parent->SetSnapshotImage(snapshot);
    // Resized after the snapshot was set, so the picture no longer has the component's proportions
    // and has to be stretched.
    parent->setSize(80, 40);
    PaintProbe probe(80, 40, juce::Colours::transparentBlack, "frozen");
    probe.PaintComponent(*parent);
    // This point also lies inside the child's bounds, so seeing the snapshot here means the child
    // did not cover it.
    EXPECT_EQ(probe.At(5, 5), kHover);   // the snapshot, stretched over the new size
    EXPECT_EQ(probe.At(75, 35), kDisabled);
    EXPECT_EQ(probe.Count([](juce::Colour c) { return c == kFill; }), 0); // the child painted nothing
    // Only the parent has the flag; the child learns its state from the parent.
    EXPECT_TRUE(child->IsPaintedFromSnapshot());
    probe.Save();
}

TEST(SmartComponentPaint, ChildrenClippedToTheParentsShape)
{
    auto parent = Panel("Parent", {0, 0, 40, 40}, kWhite);
    parent->mClipChildren = true;
    parent->UpdateDrawableBounds();
    parent->SetBounds({0.0f, 0.0f, 20.0f, 40.0f}); // the shape covers the left half only
    SmartComponent* child = Adopt(*parent, Panel("Child", {0, 0, 40, 40}, kFill));
    // Fills the lower half of the child, to show that the clip reaches further down than the
    // direct children.
    SmartComponent* grandchild = Adopt(*child, Panel("Grandchild", {0, 20, 40, 20}, kHover));
    juce::ignoreUnused(grandchild);
    PaintProbe probe(40, 40, juce::Colours::transparentBlack, "clipped");
    probe.Paint([&](juce::Graphics& g) { parent->paintEntireComponent(g, true); });
    // Both descendants are 40 wide. At x 10 they show, the child at the top and the grandchild
    // below it; at x 30, outside the parent's shape, neither does.
    EXPECT_EQ(probe.At(10, 5), kFill);
    EXPECT_EQ(probe.At(10, 30), kHover);
    EXPECT_EQ(probe.At(30, 5), juce::Colours::transparentBlack);
    EXPECT_EQ(probe.At(30, 30), juce::Colours::transparentBlack);
    probe.Save();
}

TEST(SmartComponentPaint, BackgroundImageMarginsAndSvgCase)
{
    // createTempFile only picks an unused name and creates nothing, so the name can be used for a
    // folder.
    const juce::File folder = juce::File::createTempFile("bg-images");
    folder.createDirectory();
    juce::Image red(juce::Image::ARGB, 4, 4, true);
    red.clear(red.getBounds(), juce::Colours::red);
    // Both files hold PNG data, whatever the name says. The stream closes at the end of each
    // round, so the files are complete before the component reads them.
    for (const char* name : {"a.png", "a.SVG"}) {
        juce::FileOutputStream out(folder.getChildFile(name));
        juce::PNGImageFormat().writeImageToStream(red, out);
    }
    // With a transparent background, a painted pixel can only come from the image.
    auto component = Panel("C", {0, 0, 40, 40}, juce::Colours::transparentBlack);
    component->SetImagePath("bg-image", folder.getChildFile("a.SVG").getFullPathName().toStdString());
    PaintProbe svgCase(40, 40, juce::Colours::transparentBlack, "upper-case-svg");
    svgCase.PaintComponent(*component);
    EXPECT_EQ(svgCase.At(20, 20), juce::Colours::red); // decoded as a bitmap
    svgCase.Save();

    component->SetImagePath("bg-image", folder.getChildFile("a.png").getFullPathName().toStdString());
    component->mBgImageMarginX = 11.0f; // above a quarter of 40: zero width
    PaintProbe margins(40, 40, juce::Colours::transparentBlack, "margins");
    margins.PaintComponent(*component);
    EXPECT_EQ(margins.CountPainted(), 0);
    folder.deleteRecursively();
}

TEST(SmartComponentPaintBounds, ExtendedFactorsAndEffects)
{
    SmartComponent component("C");
    component.setBounds(50, 0, 100, 10);
    component.SetExtendedPaintingBounds({-0.1, 0.0, 1.2, 1.0});
    // The offset and the size scale with the bounds: x is 50 - 0.1 * 100 = 40 and the width 1.2 *
    // 100 = 120.
    EXPECT_EQ(component.GetPaintBounds(), juce::Rectangle<int>(40, 0, 120, 10));
    // Painting outside its own bounds requires the component to switch off JUCE's clipping to
    // them.
    EXPECT_TRUE(component.isPaintingUnclipped());
    component.SetExtendedPaintingBounds({-0.1, 0.0, 0.0, 1.0});
    // A width factor of zero counts as no extension, so the plain bounds come back instead of an
    // empty area.
    EXPECT_EQ(component.GetPaintBounds(), component.getBounds());

    struct Effect : Ondrel::JuceOndrelLib::IComponentFX {
        juce::Rectangle<int> area;
        Effect(SmartComponent& owner, juce::Rectangle<int> a) : IComponentFX(owner, BeforeContent), area(a) {}
        juce::Rectangle<int> GetArea() const override { return area; }
        std::string GetTypeName() const override { return "test"; }
        void Paint(juce::Graphics&, const juce::Rectangle<int>&) override {}
        void CopyToImpl(IComponentFX&) const override {}
    };
    auto stack = std::make_unique<Ondrel::JuceOndrelLib::ComponentFXStack>();
    stack->Add(std::make_unique<Effect>(component, juce::Rectangle<int>(45, -5, 10, 10)));
    stack->Add(std::make_unique<Effect>(component, juce::Rectangle<int>()));
    component.SetFXStack(std::move(stack));
    // The paint area is the union of the bounds, x 50 to 150 and y 0 to 10, with the first effect,
    // x 45 to 55 and y -5 to 5. That gives x 45 to 150 and y -5 to 10. The second effect is empty
    // and must not pull the union towards the origin.
    EXPECT_EQ(component.GetPaintBounds(), juce::Rectangle<int>(45, -5, 105, 15));
}

TEST(SmartComponentPaintBounds, MovedExtendedComponentLeavesNoTrail)
{
    auto parent = Panel("Parent", {0, 0, 100, 40}, kWhite);
    // Paints its whole paint area, twice its width.
    struct WideComponent : SmartComponent {
        using SmartComponent::SmartComponent;
        void PaintContent(juce::Graphics& g) override
        {
            g.setColour(kFill);
            // GetPaintBounds is in the parent's coordinates, while painting uses the component's
            // own, so the position is subtracted.
            g.fillRect(GetPaintBounds() - getPosition());
        }
    };
    auto wide = std::make_unique<WideComponent>("Child");
    wide->setBounds(10, 10, 20, 20);
    SmartComponent* child = Adopt(*parent, std::move(wide));
    // With bounds from x 10 to 30, the paint area starts at 10 - 0.5 * 20 = 0 and is 2 * 20 = 40
    // wide. After the move to x 60 it runs from 50 to 90.
    child->SetExtendedPaintingBounds({-0.5, 0.0, 2.0, 1.0});
    // JUCE drops repaint requests of an invisible component, so without this the recorder would
    // hear nothing.
    parent->setVisible(true);
    auto* recorder = new DirtyRecorder();
    // The component takes ownership of the recorder. Setting nullptr at the end deletes it, and
    // `recorder` must not be used after that.
    parent->setCachedComponentImage(recorder);
    juce::Image window(juce::Image::ARGB, 100, 40, true);
    // Acts as a window would: the image keeps its pixels between calls, and a partial paint
    // touches just the recorded areas. A spot missing from `dirty` therefore keeps its old pixels.
    auto paintDirty = [&](bool everything) {
        juce::Graphics g(window);
        if (!everything)
            g.reduceClipRegion(recorder->dirty);
        parent->paintEntireComponent(g, true);
        recorder->dirty.clear();
    };
    paintDirty(true);
    EXPECT_EQ(window.getPixelAt(2, 15), kFill); // painted left of its bounds
    child->setTopLeftPosition(60, 10);
    paintDirty(false);
    // x 2 lies in the old extension, outside the child's old bounds. It turns white only if the
    // move also reported the extended area as dirty.
    EXPECT_EQ(window.getPixelAt(2, 15), kWhite);
    EXPECT_EQ(window.getPixelAt(52, 15), kFill);
    PaintProbe probe(100, 40, juce::Colours::transparentBlack, "moved-extended");
    // Copies the finished window image into a probe so that it can be saved; nothing is checked on
    // it.
    probe.Paint([&](juce::Graphics& g) { g.drawImageAt(window, 0, 0); });
    probe.Save();
    parent->setCachedComponentImage(nullptr);
}

TEST(OndrelContextStacks, PushClipRegionScalesAndIntersects)
{
    OndrelContext context;
    context.SetPixelScale(1.5f);
    context.PushClipRegion({10.0f, 10.0f, 100.0f, 50.0f});
    // Scaled by 1.5, the origin becomes 15 and the size 150 x 75. The first region has nothing to
    // intersect with, so both stacks hold the same rectangle.
    EXPECT_EQ(context.GetViewportStack().back(), juce::Rectangle<int>(15, 15, 150, 75));
    EXPECT_EQ(context.GetClipStack().back(), juce::Rectangle<int>(15, 15, 150, 75));
    context.PushClipRegion({200.0f, 200.0f, 10.0f, 10.0f});
    // Scaled, this region starts at 300, beyond the first one's right edge at 165, so the clip is
    // empty. The viewport is not intersected and keeps its full rectangle.
    EXPECT_EQ(context.GetClipStack().back(), juce::Rectangle<int>());
    EXPECT_EQ(context.GetViewportStack().back(), juce::Rectangle<int>(300, 300, 15, 15));
    context.PushClipRegion({1.0e12f, 0.0f, 1.0f, 1.0f});
    // The scaled value is far beyond the range of int and is held at the largest int instead of
    // overflowing.
    EXPECT_EQ(context.GetViewportStack().back().getX(), 2147483647);
    for (int i = 0; i < 4; ++i)
        context.PopClipRegion(); // one more than pushed: nothing happens
    EXPECT_TRUE(context.GetClipStack().empty());
}

TEST(OndrelContextStacks, FrameBufferGrowsKeepsAndIsReleased)
{
    OndrelContext context;
    juce::Component owner;
    owner.setBounds(10, 10, 100, 50);
    context.SetFrameBufferOwner(&owner);
    context.SetFrameBufferWanted(true);
    context.SetScale(1.5f);
    context.UpdateFrameBuffer();
    // The size is the owner's, 100 x 50, times 1.5. The owner's position of (10, 10) plays no
    // part.
    EXPECT_EQ(context.GetPixelBuffer().getBounds(), juce::Rectangle<int>(0, 0, 150, 75));
    ASSERT_NE(context.GetPixelData(), nullptr);
    context.SetScale(1.0f);
    context.UpdateFrameBuffer();
    // At scale 1 a buffer of 100 x 50 would do, but the larger one is kept.
    EXPECT_EQ(context.GetPixelBuffer().getBounds(), juce::Rectangle<int>(0, 0, 150, 75));
    context.SetFrameBufferWanted(false);
    context.UpdateFrameBuffer();
    EXPECT_FALSE(context.GetPixelBuffer().isValid());
    EXPECT_EQ(context.GetPixelData(), nullptr);
}

} // namespace

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::PaintProbe;

TEST(SmartComponentPaint, FillBorderAndTextOfTheNormalLook)
{
    SmartComponent component("Label");
    component.setBounds(0, 0, 80, 30);
    component.SetBackgroundColour(juce::Colour(0xff203040));
    component.SetBorderShown(true);
    component.Border().SetColour(juce::Colour(0xffe0c020));
    component.Border().SetThickness(2.0f);
    component.SetTextColour(juce::Colours::white);
    component.SetText("Hi");
    PaintProbe probe(80, 30, juce::Colours::transparentBlack, "fill-border-text");
    probe.PaintComponent(component);
    EXPECT_EQ(probe.At(40, 0), juce::Colour(0xffe0c020));
    // Counts near-white pixels, which here can only be glyphs: the border has a brightness of
    // about 0.88 and is strongly coloured, and the fill is dark. The exact number depends on the
    // font, so a lower limit is enough.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getBrightness() > 0.9f && c.getSaturation() < 0.1f; }), 10);
    EXPECT_EQ(probe.At(10, 15), juce::Colour(0xff203040));
    probe.Save();
}

TEST(SmartComponentPaint, RepaintRequestsOnlyFromTheCurrentLook)
{
    auto parent = std::make_unique<SmartComponent>("Parent");
    parent->setBounds(0, 0, 40, 40);
    // Without this, JUCE would drop the repaint requests before they reach the recorder, and the
    // check for an empty list would pass for the wrong reason.
    parent->setVisible(true);
    auto* recorder = new DirtyRecorder();
    parent->setCachedComponentImage(recorder);
    parent->UpdateDrawableBounds();
    parent->RepaintDrawableArea(parent->GetHoverDrawable()); // not hovered: ignored
    Ondrel::JuceOndrelLib::ADrawable stranger;
    // A drawable that belongs to none of the component's looks is ignored as well.
    parent->RepaintDrawableArea(stranger);
    EXPECT_TRUE(recorder->dirty.isEmpty());
    parent->RepaintDrawableArea(parent->Text());
    EXPECT_FALSE(recorder->dirty.isEmpty());
    parent->setCachedComponentImage(nullptr);
}

TEST(SmartComponentDrawables, CopyByConcreteClass)
{
    Ondrel::JuceOndrelLib::ADrawable original;
    original.SetTitle("Look");
    original.SetBackgroundColour(juce::Colours::red);
    const std::unique_ptr<Ondrel::JuceOndrelLib::IDrawable> copy = CopyDrawable(&original);
    // The copy comes back as the base interface, so the cast is what proves that the concrete
    // class was kept.
    const auto* composite = dynamic_cast<const Ondrel::JuceOndrelLib::ADrawable*>(copy.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->Background().GetColour(), juce::Colours::red);
    EXPECT_EQ(CopyDrawable(nullptr), nullptr);

    Ondrel::JuceOndrelLib::DrawableImage image;
    image.SetBackgroundColour(juce::Colours::green);
    const auto imageCopy = CopyDrawable(&image);
    // An image drawable is an ADrawable too. A copy made by the base class would still have the
    // right background, so the concrete class has to be checked first.
    ASSERT_NE(dynamic_cast<const Ondrel::JuceOndrelLib::DrawableImage*>(imageCopy.get()), nullptr);
    EXPECT_EQ(static_cast<const Ondrel::JuceOndrelLib::ADrawable&>(*imageCopy).Background().GetColour(),
              juce::Colours::green);
    Ondrel::JuceOndrelLib::DrawableLine line;
    line.SetThickness(3.0f);
    const auto lineCopy = CopyDrawable(&line);
    const auto* copiedLine = dynamic_cast<const Ondrel::JuceOndrelLib::DrawableLine*>(lineCopy.get());
    ASSERT_NE(copiedLine, nullptr);
    EXPECT_EQ(copiedLine->GetThickness(), line.GetThickness());

    // Derives from a known base but is itself no type that CopyDrawable knows. It is refused with
    // an exception that carries the drawable's title, rather than copied as its base class.
    struct Unknown : Ondrel::JuceOndrelLib::FilledDrawable {};
    Unknown unknown;
    unknown.SetTitle("N");
    EXPECT_EQ(CExceptionMessage([&] { CopyDrawable(&unknown); }), "Can't copy drawable N: Unknown drawable type.");
}

} // namespace

namespace {

TEST(SmartComponentPaint, SvgBackgroundRecoloursACopyNotTheSharedDrawable)
{
    const juce::File folder = juce::File::createTempFile("svg-background");
    folder.createDirectory();
    const juce::File svg = folder.getChildFile("icon.svg");
    // A black square on the left and a red one on the right, 20 x 20 each, so that one pixel per
    // half tells whether it was recoloured.
    svg.replaceWithText("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#000000\"/>"
                        "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>");
    const std::string path = svg.getFullPathName().toStdString();

    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent component("Icon");
    component.setBounds(0, 0, 40, 20);
    component.SetTextColour(juce::Colours::red);
    ASSERT_TRUE(component.SetImagePath("bg-image", path));
    OrvexTest::PaintProbe probe(40, 20, juce::Colours::transparentBlack, "svg-recoloured");
    probe.PaintComponent(component);
    EXPECT_EQ(probe.At(10, 10), juce::Colours::red); // black drawn in the text colour
    EXPECT_EQ(probe.At(30, 10), juce::Colours::red);
    probe.Save();

    // Every other user of the file still sees it as drawn: black stays black, red stays red.
    juce::Drawable* shared =
        Ondrel::JuceOndrelLib::OndrelImageManager::GetInstance()->GetDrawable(component.GetDefaultImagePath());
    // Fetched after the component has painted: had the recolouring touched the shared drawable,
    // its left half would now be red.
    ASSERT_NE(shared, nullptr);
    OrvexTest::PaintProbe original(40, 20, juce::Colours::transparentBlack, "svg-shared");
    original.Paint([&](juce::Graphics& g) { shared->drawAt(g, 0.0f, 0.0f, 1.0f); });
    EXPECT_EQ(original.At(10, 10), juce::Colours::black);
    EXPECT_EQ(original.At(30, 10), juce::Colours::red);
    folder.deleteRecursively();
}

} // namespace
