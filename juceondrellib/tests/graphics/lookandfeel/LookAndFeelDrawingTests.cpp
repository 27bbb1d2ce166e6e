// JUCE's own controls drawn by the library look and feel, painted into images:
// combo boxes, popup-menu items, tick boxes and toggles, buttons, scroll-bar
// buttons and metrics, windows.
#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::AFont;
using Ondrel::JuceOndrelLib::ALookAndFeel;
using Ondrel::JuceOndrelLib::BaseLookAndFeel;
using Ondrel::JuceOndrelLib::BasicShared;
using OrvexTest::PaintProbe;

// A software renderer that records the height of every font set on it.
class FontRecorder : public juce::LowLevelGraphicsSoftwareRenderer {
public:
    explicit FontRecorder(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}
    void setFont(const juce::Font& font) override
    {
        // The height is stored before the call is forwarded, so the list is in call order; the
        // shortcut check depends on this when it takes the first and last entries.
        heights.push_back(font.getHeight());
        LowLevelGraphicsSoftwareRenderer::setFont(font);
    }
    std::vector<float> heights;
};

// The smallest rectangle holding every pixel where the two images differ.
juce::Rectangle<int> Difference(const PaintProbe& a, const PaintProbe& b)
{
    // The first differing pixel starts the area and later ones widen it, so identical images leave
    // it empty. The loops take their bounds from a alone, so both probes must have the same size.
    juce::Rectangle<int> area;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                area = area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                      : area.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    return area;
}

class LookAndFeelDrawingTest : public testing::Test {
protected:
    // The singletons outlive a single test, so they are dropped on both sides of it. The
    // constructor body runs after the members are built, and the destructor body runs before they
    // are destroyed, so the resource folder and mLookAndFeel exist during both resets.
    LookAndFeelDrawingTest() { Reset(); }
    ~LookAndFeelDrawingTest() override { Reset(); }
    static void Reset()
    {
        CSingleton<ALookAndFeel>::DestroyInstance();
        CSingleton<AColour>::DestroyInstance();
        CSingleton<AFont>::DestroyInstance();
    }
    void Read(const std::string& text)
    {
        // The local document keeps the parsed tree alive while InitFromXML works on its root.
        auto document = xml_tools::ParseString(text, false);
        mLookAndFeel.InitFromXML(document->Root(), mContext);
    }
    // Every pixel where the test holds.
    static int Count(const PaintProbe& probe, juce::Rectangle<int> area, const std::function<bool(juce::Colour)>& test)
    {
        // The area is half open: {9, 16, 13, 7} covers x 9 to 21 and y 16 to 22. Nothing is
        // clipped here, so callers pass areas that lie within the probe.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += test(probe.At(x, y)) ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the resource folder is there
    // before the look and feel and remains until after it is gone.
    ResourceFolderFixture mResources;
    BasicShared mContext;
    BaseLookAndFeel mLookAndFeel{"drawing"};
};

bool IsWhite(juce::Colour c)
{
    // The margin below 255 admits slightly blended pixels, while the alpha condition leaves out
    // faint antialiased edges. Counts made with this test are therefore compared with lower
    // bounds, except where the drawing is exactly aligned to pixels.
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200 && c.getAlpha() > 200;
}

TEST_F(LookAndFeelDrawingTest, ComboBoxArrowsAndDisabledBox)
{
    juce::ComboBox box;
    box.setLookAndFeel(&mLookAndFeel);
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff050505));
    box.setColour(juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setBounds(0, 0, 120, 30);
    const auto paint = [&](const std::string& label) {
        // The canvas starts transparent, so an alpha of 0 later means that nothing was drawn at
        // that pixel. Each call makes its own probe, and the box is captured by reference, so a
        // later change to it shows in the next painting.
        auto probe = std::make_unique<PaintProbe>(120, 30, juce::Colours::transparentBlack, label);
        probe->Paint([&](juce::Graphics& g) { mLookAndFeel.drawComboBox(g, 120, 30, false, 90, 0, 30, 30, box); });
        return probe;
    };
    const auto one = paint("one");
    // Background inset by the padding (2); one arrow in the lower half at the left edge.
    EXPECT_EQ(one->At(1, 15).getAlpha(), 0);
    EXPECT_EQ(one->At(60, 15), juce::Colour(0xff050505));
    // The arrow's area covers rows 16 to 22, below the middle of the 30-pixel box; the next check
    // demands that the upper half of the button square holds no white at all.
    EXPECT_GT(Count(*one, {9, 16, 13, 7}, IsWhite), 10);
    EXPECT_EQ(Count(*one, {0, 0, 30, 15}, IsWhite), 0);

    // Only this setting changes between the two paintings, so the white now found in rows 7 to 13
    // comes from the second triangle.
    Read("<lookandfeel><constants name='combo-two-triangles' value='1'/></lookandfeel>");
    const auto two = paint("two");
    EXPECT_GT(Count(*two, {9, 7, 13, 7}, IsWhite), 10);
    EXPECT_GT(Count(*two, {9, 16, 13, 7}, IsWhite), 10);

    box.setEnabled(false);
    const auto disabled = paint("disabled");
    EXPECT_EQ(disabled->At(60, 15), juce::Colour(0xff050505));
    // The arrow colour is still set to white on the box, so finding no white anywhere shows that
    // the disabled state itself dims or drops the arrows, while the background stays as it was.
    EXPECT_EQ(Count(*disabled, {0, 0, 120, 30}, IsWhite), 0);
    // The metrics below are asked of mLookAndFeel directly, so they do not depend on the look
    // attached to the box.
    box.setLookAndFeel(nullptr);

    // Both expected heights fit 0.85 times the box height with a limit of 17: a height of 30 would
    // give 25.5 and is cut to 17, while 10 gives 8.5.
    EXPECT_FLOAT_EQ(mLookAndFeel.getComboBoxFont(box).getHeight(), 17.0f);
    box.setSize(120, 10);
    EXPECT_FLOAT_EQ(mLookAndFeel.getComboBoxFont(box).getHeight(), 8.5f);
    juce::Label label;
    mLookAndFeel.positionComboBoxText(box, label);
    // The label runs from x 15 to the right edge (15 + 105 = 120) and leaves one pixel above and
    // below (1 + 8 + 1 = 10).
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(15, 1, 105, 8));
}

TEST_F(LookAndFeelDrawingTest, PopupMenuSeparatorIconAndFonts)
{
    mLookAndFeel.setColour(BaseLookAndFeel::PopupMenuSeparatorColourId, juce::Colours::white);
    PaintProbe separator(100, 5);
    separator.Paint([&](juce::Graphics& g) {
        mLookAndFeel.drawPopupMenuItem(g, {0, 0, 100, 5}, true, true, false, false, false, "x", "", nullptr, nullptr);
    });
    // The first count takes any painted pixel, the second only white ones in row 2 from x 10 to
    // 89. Both being 80 means that the line is exactly there and nothing else is drawn, not even
    // the text "x" or a highlight.
    EXPECT_EQ(Count(separator, {0, 0, 100, 5}, [](juce::Colour c) { return c.getAlpha() != 0; }), 80);
    EXPECT_EQ(Count(separator, {10, 2, 80, 1}, IsWhite), 80);

    // An icon takes the tick's place: ticked or not, the same pixels.
    juce::DrawablePath icon;
    juce::Path square;
    square.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    icon.setPath(square);
    // The icon is black, so a white pixel at its place can only come from the text colour passed
    // along with it.
    icon.setFill(juce::Colours::black);
    const juce::Colour text = juce::Colours::white;
    const auto item = [&](bool ticked) {
        auto probe = std::make_unique<PaintProbe>(200, 28, juce::Colours::transparentBlack, ticked ? "ticked" : "plain");
        probe->Paint([&](juce::Graphics& g) {
            mLookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 28}, false, true, false, ticked, false, "Item", "", &icon,
                                           &text);
        });
        return probe;
    };
    const auto ticked = item(true);
    const auto plain = item(false);
    EXPECT_TRUE(Difference(*ticked, *plain).isEmpty());
    // The icon, recoloured in the text colour, in the icon column (7..27 wide, 7..20 high).
    EXPECT_TRUE(IsWhite(ticked->At(14, 14)));

    // A 28-pixel item: font 20, shortcut 15.
    juce::Image image(juce::Image::ARGB, 200, 28, true);
    // The recorder draws into the image like the usual software renderer, so the item takes its
    // normal drawing path while the font heights are collected.
    FontRecorder recorder(image);
    {
        juce::Graphics g(recorder);
        mLookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 28}, false, true, true, false, true, "Item", "Ctrl+S", nullptr,
                                       nullptr);
    }
    // This has to stop the test on failure, since front and back must not be called on an empty
    // vector.
    ASSERT_GE(recorder.heights.size(), 2u);
    // The item text sets its font first and the shortcut last; the shortcut's 15 is three quarters
    // of the text's 20.
    EXPECT_FLOAT_EQ(recorder.heights.front(), 20.0f);
    EXPECT_FLOAT_EQ(recorder.heights.back(), 15.0f);
}

TEST_F(LookAndFeelDrawingTest, PopupMenuItemPicture)
{
    mLookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff2a5a8a));
    mLookAndFeel.setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    mLookAndFeel.setColour(juce::PopupMenu::textColourId, juce::Colour(0xffc0c0c0));
    // The opaque background has a red value of 32, below both thresholds used further down, so it
    // never counts as text. The normal text colour has 192, which passes the limit of 120, and
    // faint text is looked for above 40.
    PaintProbe probe(220, 96, juce::Colour(0xff202020), "menu");
    // Three rows of 32 pixels share one canvas: highlighted and ticked with a shortcut, plain with
    // a submenu, and inactive. The areas counted later have to follow these offsets.
    probe.Paint([&](juce::Graphics& g) {
        mLookAndFeel.drawPopupMenuItem(g, {0, 0, 220, 32}, false, true, true, true, false, "Save preset", "Ctrl+S",
                                       nullptr, nullptr);
        mLookAndFeel.drawPopupMenuItem(g, {0, 32, 220, 32}, false, true, false, false, true, "Banks", "", nullptr,
                                       nullptr);
        mLookAndFeel.drawPopupMenuItem(g, {0, 64, 220, 32}, false, false, false, false, false, "Inactive", "", nullptr,
                                       nullptr);
    });
    probe.Save("menu");
    // The highlight band is inset by 1.5 % of the width (3 pixels) and one pixel from the area.
    EXPECT_EQ(probe.At(4, 16), juce::Colour(0xff2a5a8a));
    // With a width of 220 the inset is 3.3, taken as 3: x 2 still shows the menu background, and x
    // 4 is already in the band.
    EXPECT_EQ(probe.At(2, 16), juce::Colour(0xff202020));
    // The tick in the icon column, the submenu arrow at the right, text in both rows.
    EXPECT_GT(Count(probe, {8, 8, 24, 16}, IsWhite), 5);
    EXPECT_GT(Count(probe, {200, 40, 19, 16}, [](juce::Colour c) { return c.getRed() > 120; }), 5);
    EXPECT_GT(Count(probe, {40, 33, 100, 30}, [](juce::Colour c) { return c.getRed() > 120; }), 20);
    // Inactive text is faint.
    EXPECT_EQ(Count(probe, {40, 65, 100, 30}, [](juce::Colour c) { return c.getRed() > 120; }), 0);
    EXPECT_GT(Count(probe, {40, 65, 100, 30}, [](juce::Colour c) { return c.getRed() > 40; }), 5);
}

TEST_F(LookAndFeelDrawingTest, TickBoxesAndTogglesWithTheOwnLook)
{
    // This element turns off the library toggle look, so the drawing below goes through the
    // class's own tick box code.
    Read("<lookandfeel><user_togglebutton/></lookandfeel>");
    juce::ToggleButton button("Toggle me");
    // The tick keeps the same upper size in every box, from 10 to 80 pixels, and has to stay
    // centred rather than grow with it.
    for (const int side : {10, 20, 40, 80}) {
        SCOPED_TRACE(side);
        const auto paint = [&](bool ticked) {
            auto probe = std::make_unique<PaintProbe>(side, side);
            probe->Paint([&](juce::Graphics& g) {
                mLookAndFeel.drawTickBox(g, button, 0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side),
                                         ticked, true, false, false);
            });
            return probe;
        };
        const auto on = paint(true);
        const auto off = paint(false);
        // The two paintings differ only in the ticked flag, so the box cancels out and the
        // difference is the tick alone.
        const juce::Rectangle<int> tick = Difference(*on, *off);
        EXPECT_FALSE(tick.isEmpty());
        // 13 x 11 at most, antialiased edges included.
        EXPECT_LE(tick.getWidth(), 14);
        EXPECT_LE(tick.getHeight(), 12);
        // The tolerance allows for whole-pixel placement: for a side of 10 the centre may lie from
        // 3 to 6.
        EXPECT_NEAR(tick.getCentreX(), side / 2.0f - 0.5f, 1.5f);
        EXPECT_EQ(off->At(side / 2, side / 2), juce::Colour(0xff2a2a2a));
    }

    button.setBounds(0, 0, 150, 30);
    button.setToggleState(true, juce::dontSendNotification);
    PaintProbe toggle(150, 30, juce::Colours::black, "toggle");
    toggle.Paint([&](juce::Graphics& g) { mLookAndFeel.drawToggleButton(g, button, false, false); });
    toggle.Save("toggle");
    // A 20-pixel box, the text from x = 28.
    EXPECT_EQ(toggle.At(10, 2), juce::Colour(0xff2a2a2a));
    // These two points lie just below and just right of the box, and have to keep the black canvas
    // colour.
    EXPECT_EQ(toggle.At(10, 25), juce::Colours::black);
    EXPECT_EQ(toggle.At(22, 10), juce::Colours::black);
    EXPECT_EQ(Count(toggle, {0, 0, 28, 30}, IsWhite), 0);
    EXPECT_GT(Count(toggle, {28, 0, 122, 30}, IsWhite), 20);
    // Starting at the full width makes a missing text fail the upper check below. The search
    // begins at x 21, beyond the box, and takes the leftmost pixel in any row with red above 100.
    int firstText = 150;
    for (int y = 0; y < 30; ++y)
        for (int x = 21; x < 150; ++x)
            if (toggle.At(x, y).getRed() > 100)
                firstText = std::min(firstText, x);
    EXPECT_GE(firstText, 28);
    EXPECT_LE(firstText, 31);
}

TEST_F(LookAndFeelDrawingTest, ButtonsScrollBarsAndWindows)
{
    juce::TextButton button("OK");
    button.setBounds(0, 0, 60, 20);
    PaintProbe plain(60, 20);
    plain.Paint([&](juce::Graphics& g) { mLookAndFeel.drawButtonBackground(g, button, juce::Colours::red, false, false); });
    // The button is given red but drawn in a fixed dark colour, so the colour argument has no
    // influence on the middle of the background. Hovering selects another fixed colour.
    EXPECT_EQ(plain.At(30, 10), juce::Colour(0xff1b1b20));
    EXPECT_EQ(plain.At(30, 0).getAlpha(), 0);
    PaintProbe hovered(60, 20);
    hovered.Paint([&](juce::Graphics& g) { mLookAndFeel.drawButtonBackground(g, button, juce::Colours::red, true, false); });
    EXPECT_EQ(hovered.At(30, 10), juce::Colour(0xff111116));
    // The outline straddles the edge: half a pixel of 0xff00bcfa.
    EXPECT_NEAR(hovered.At(30, 0).getBlue(), 0xfa, 2);
    EXPECT_NEAR(hovered.At(30, 0).getGreen(), 0xbc, 2);

    juce::ScrollBar vertical(true);
    vertical.setBounds(0, 0, 10, 100);
    // The expected thumb length depends on the orientation: twice the thickness for the vertical
    // bar (10 gives 20), but the thickness itself for the horizontal one (8 gives 8). The button
    // is the thickness plus 2 in both cases.
    EXPECT_EQ(mLookAndFeel.getMinimumScrollbarThumbSize(vertical), 20);
    EXPECT_EQ(mLookAndFeel.getScrollbarButtonSize(vertical), 12);
    juce::ScrollBar horizontal(false);
    horizontal.setBounds(0, 0, 100, 8);
    EXPECT_EQ(mLookAndFeel.getMinimumScrollbarThumbSize(horizontal), 8);
    EXPECT_EQ(mLookAndFeel.getScrollbarButtonSize(horizontal), 10);
    vertical.setColour(juce::ScrollBar::thumbColourId, juce::Colours::white);
    PaintProbe up(10, 10);
    up.Paint([&](juce::Graphics& g) { mLookAndFeel.drawScrollbarButton(g, vertical, 10, 10, 0, true, false, false); });
    EXPECT_TRUE(IsWhite(up.At(5, 5)));
    EXPECT_EQ(up.At(1, 1).getAlpha(), 0);

    // The function returns a new button that belongs to the caller, so it goes straight into a
    // unique_ptr; drawable only borrows it.
    std::unique_ptr<juce::Button> close(mLookAndFeel.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    auto* drawable = dynamic_cast<juce::DrawableButton*>(close.get());
    // The following lines dereference the pointer, so the test has to end here if the button is of
    // another type.
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->getName(), "Close");
    EXPECT_EQ(drawable->getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_NE(drawable->getNormalImage(), nullptr);
    std::unique_ptr<juce::Button> minimise(mLookAndFeel.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    EXPECT_EQ(dynamic_cast<juce::DrawableButton*>(minimise.get()), nullptr);

    PaintProbe resizer(20, 20);
    resizer.Paint([&](juce::Graphics& g) { mLookAndFeel.drawCornerResizer(g, 20, 20, false, false); });
    EXPECT_GT(resizer.CountPainted(), 10);
    EXPECT_EQ(resizer.At(3, 3).getAlpha(), 0);

    // A disabled text editor has no outline.
    juce::TextEditor editor;
    editor.setBounds(0, 0, 40, 20);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    editor.setEnabled(false);
    PaintProbe outline(40, 20);
    outline.Paint([&](juce::Graphics& g) { mLookAndFeel.drawTextEditorOutline(g, 40, 20, editor); });
    EXPECT_EQ(outline.CountPainted(), 0);
    editor.setEnabled(true);
    // The same probe is used again. It was just found to be empty, so the white pixel at the top
    // edge must come from this second painting.
    outline.Paint([&](juce::Graphics& g) { mLookAndFeel.drawTextEditorOutline(g, 40, 20, editor); });
    EXPECT_TRUE(IsWhite(outline.At(20, 0)));
}

TEST_F(LookAndFeelDrawingTest, TreeBoxBubbleBarSliderAndTitleBar)
{
    const auto box = [&](bool open) {
        auto probe = std::make_unique<PaintProbe>(12, 20);
        probe->Paint([&](juce::Graphics& g) {
            mLookAndFeel.drawTreeviewPlusMinusBox(g, {0.0f, 0.0f, 12.0f, 20.0f}, juce::Colours::white, open, false);
        });
        return probe;
    };
    const auto open = box(true);
    // The open shape is probed across its width at rows 9 and 10, the closed one above and below
    // the middle. Pixel (5, 7) tells them apart: empty when open, painted when closed.
    EXPECT_TRUE(IsWhite(open->At(3, 9)));
    EXPECT_TRUE(IsWhite(open->At(9, 10)));
    EXPECT_EQ(open->At(5, 7).getAlpha(), 0);
    const auto closed = box(false);
    EXPECT_TRUE(IsWhite(closed->At(5, 7)));
    EXPECT_TRUE(IsWhite(closed->At(6, 12)));

    // The drawing reads nothing of the bubble: one without content stands for any.
    struct EmptyBubble : juce::BubbleComponent {
        void getContentSize(int& width, int& height) override { width = height = 0; }
        void paintContent(juce::Graphics&, int, int) override {}
    } emptyBubble;
    PaintProbe bubble(80, 60, juce::Colours::black, "bubble");
    bubble.Paint([&](juce::Graphics& g) { mLookAndFeel.drawBubble(g, emptyBubble, {40.0f, 58.0f}, {10.0f, 10.0f, 60.0f, 30.0f}); });
    EXPECT_EQ(bubble.At(40, 25), juce::Colours::white);
    // The outline along the top edge of the body reduced by 2: white darkened to 0xff969696 at most.
    const juce::Colour edge = bubble.At(40, 11);
    // Equal red and blue mean a neutral grey. The lower limit of 40 shows that an outline is
    // present on the black canvas, and the upper one keeps it apart from the white body.
    EXPECT_EQ(edge.getRed(), edge.getBlue());
    EXPECT_GT(edge.getRed(), 40);
    EXPECT_LE(edge.getRed(), 0x96);
    EXPECT_EQ(bubble.At(5, 5), juce::Colours::black);

    juce::Slider slider(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::red);
    PaintProbe bar(100, 20);
    bar.Paint([&](juce::Graphics& g) {
        // The slider position is 40, so the bar is filled from the left up to x 40: x 20 is red,
        // and x 60 stays untouched.
        mLookAndFeel.drawLinearSlider(g, 0, 0, 100, 20, 40.0f, 0.0f, 100.0f, juce::Slider::LinearBar, slider);
    });
    EXPECT_EQ(bar.At(20, 10), juce::Colours::red);
    EXPECT_EQ(bar.At(60, 10).getAlpha(), 0);

    // The last argument keeps the window off the desktop; it serves only as the object whose title
    // is drawn.
    juce::DocumentWindow window("Orvex V3", juce::Colours::black, juce::DocumentWindow::closeButton, false);
    PaintProbe title(200, 26, juce::Colours::transparentBlack, "title");
    // The title may use x 4 to 153. The checks below look for white text inside that span and none
    // in the four columns before it, while x 190 lies beyond the span and shows the bar's
    // background.
    title.Paint([&](juce::Graphics& g) { mLookAndFeel.drawDocumentWindowTitleBar(window, g, 200, 26, 4, 150, nullptr, true); });
    title.Save("title");
    EXPECT_EQ(title.At(190, 2), juce::Colour(0xff111015));
    EXPECT_GT(Count(title, {4, 3, 150, 20}, IsWhite), 20);
    EXPECT_EQ(Count(title, {0, 0, 4, 26}, IsWhite), 0);
}

} // namespace
