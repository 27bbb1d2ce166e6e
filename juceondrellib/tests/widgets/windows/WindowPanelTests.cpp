// The window panel: title bar, separator, close button placement and sizes,
// title placement, the close-button slot and its build errors.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"

#include "colours/AColour.h"
#include "widgets/windows/AWindow.h"
#include "widgets/buttons/Button.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::AWindow;

// Builds window panels from markup in a ButtonBench and checks them in two ways: by asking for the
// bounds and attributes of the close button, and by painting the window into an image and sampling
// pixels. Expected colours come from the AColour palette by name, so the checks follow the
// palette. Placement tests rely on the default size of 200 by 100 unless they resize the window.
// Slots and clicks are called directly, with the clicked component passed as the source.
AWindow& BuildWindow(ButtonBench& bench, const std::string& attributes, int width = 200, int height = 100)
{
    if (!bench.Build("<window title='w' x='0' y='0' w='" + std::to_string(width) + "' h='" + std::to_string(height) +
                     "' " + attributes + "/>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<AWindow>("w");
}

// Asks the shared palette at the time of the call, so a test compares with the colour the name has
// now and not with a copied value.
juce::Colour Named(const char* name)
{
    return AColour::GetInstance()->GetColour(name);
}

TEST(WindowPanel, DefaultTitleBarSeparatorAndCloseButton)
{
    ButtonBench bench;
    AWindow& window = BuildWindow(bench, "window-title='Settings'");
    window.Open();
    const auto& close = window.GetCloseButton();
    EXPECT_EQ(close.getName(), "w_Close");
    EXPECT_EQ(close.getParentComponent(), &window);
    EXPECT_TRUE(close.isVisible());
    // The offset is (26 - 40) / 2 = -7, used for the top and, mirrored, for the right side: x =
    // 200 - 40 + 7 = 167. A button taller than the bar therefore sticks out equally at the top and
    // at the right.
    EXPECT_EQ(close.getBounds(), juce::Rectangle<int>(200 - 40 + 7, -7, 40, 40))
        << "40 x 40, top at (26 - 40) / 2, right edge 7 pixels beyond the window";
    EXPECT_EQ(window.GetPaintedTitleHeight(), 26);
    EXPECT_EQ(window.Background().GetColour(), Named("window-bg"));

    PaintProbe probe(200, 100, juce::Colours::transparentBlack, "default");
    probe.PaintComponent(window);
    probe.Save();
    EXPECT_TRUE(NearColour(probe.At(3, 3), Named("window-title-bg"))) << "title bar";
    EXPECT_TRUE(NearColour(probe.At(100, 60), Named("window-bg"))) << "body";
    const juce::Colour separator = Named("window-title-text-inactive");
    // A separator with zero alpha could not be told from what lies under it, so the samples below
    // would prove nothing.
    ASSERT_NE(separator.getAlpha(), 0);
    // The line starts 16 pixels in and leaves 16 free on the right, so it ends before x = 200 - 16
    // = 184. The button covers x 167 to 206 and y -7 to 32, which is why the row is sampled at
    // 150, left of the button.
    EXPECT_TRUE(NearColour(probe.At(16, 26), separator)) << "separator from x 16";
    EXPECT_TRUE(NearColour(probe.At(150, 26), separator)) << "up to the close button, which covers its end";
    EXPECT_FALSE(NearColour(probe.At(15, 26), separator));
    EXPECT_FALSE(NearColour(probe.At(184, 26), separator));
    EXPECT_FALSE(NearColour(probe.At(100, 27), separator)) << "one pixel high";
    // The centred title: text pixels on both sides of the middle of the bar.
    const auto titleInk = [&](int x0, int x1) {
        // Counts the pixels of the columns x0 to x1 - 1, over the 26 rows of the bar, that are not
        // close to the bar's background. In these columns such pixels belong to the title.
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 26; ++y)
                ink += NearColour(probe.At(x, y), Named("window-title-bg"), 12) ? 0 : 1;
        return ink;
    };
    // The middle of the bar is x = 100, so a centred title must leave text in both ranges.
    EXPECT_GT(titleInk(60, 100), 0);
    EXPECT_GT(titleInk(100, 140), 0);
    EXPECT_EQ(titleInk(0, 40), 0) << "nothing at the left edge";
}

// One margin, (title height - button size) / 2, sets the distance from the top and from the right
// edge. With height 60 and size 20 it is 20, so x = 200 - 20 - 20 = 160. A negative margin pushes
// the button out of the window: height 10 with size 40 gives -15 and x = 175.
TEST(WindowPanel, CloseButtonSizeTable)
{
    struct Case {
        std::string attributes;
        juce::Rectangle<int> button; // in a 200-pixel-wide window
    };
    for (const Case& c : std::vector<Case>{
             {"title-height='60'", {145, 5, 50, 50}},
             {"close-button-size='20'", {200 - 20 - 3, 3, 20, 20}},
             {"title-height='60' close-button-size='20'", {200 - 20 - 20, 20, 20, 20}},
             {"title-height='10'", {200 - 40 + 15, -15, 40, 40}},
         }) {
        ButtonBench bench;
        AWindow& window = BuildWindow(bench, "window-title='t' " + c.attributes);
        // The bounds are read without Open, so the button must be placed by the build itself.
        EXPECT_EQ(window.GetCloseButton().getBounds(), c.button) << c.attributes;
    }
}

TEST(WindowPanel, ColoursAndTitlePlacement)
{
    ButtonBench bench;
    // The close button is hidden so that it can't cover the end of the separator row or count as
    // text on the right. White on black makes the title easy to find by its red channel.
    AWindow& window = BuildWindow(bench, "window-title='Left' title-separator-color='00ff0000' title-text-x='0' "
                                         "title-bg-color='ff000000' title-text-color='ffffffff' "
                                         "close-button-hover-color='ff00ff00' show-close-button='false'");
    EXPECT_FALSE(window.GetCloseButton().isVisible());
    // The window's hover colour is handed to the button, so it is read back through the button's
    // own attribute entry.
    EXPECT_EQ(window.GetCloseButton().GetAttributesMap().GetEntry("text-color-hover").getter(window.GetCloseButton())
                  .ToColour()
                  .getARGB(),
              0xff00ff00u);
    PaintProbe probe(200, 100, juce::Colours::transparentBlack, "left");
    probe.PaintComponent(window);
    probe.Save();
    // The separator colour has alpha 00, so row 26, just under the bar, must show the plain body
    // colour across the full width.
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(probe.At(x, 26).getARGB(), Named("window-bg").getARGB()) << "no separator at x " << x;
    int leftInk = 0, rightInk = 0;
    // The bar is black and the title white, so a red value above 128 marks text. Columns 0 to 39
    // count as left, the remaining 160 as right.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 200; ++x)
            (x < 40 ? leftInk : rightInk) += probe.At(x, y).getRed() > 128 ? 1 : 0;
    EXPECT_GT(leftInk, 0) << "left-aligned at the left edge";
    EXPECT_EQ(rightInk, 0);

    ButtonBench transparent;
    // The same hover colour is given as above; only the transparent title text differs, and it is
    // enough to keep the colour from reaching the button.
    AWindow& clear = BuildWindow(transparent, "window-title='t' title-text-color='00000000' "
                                              "close-button-hover-color='ff00ff00'");
    const auto& entry = clear.GetCloseButton().GetAttributesMap().GetEntry("text-color-hover");
    EXPECT_EQ(entry.getter(clear.GetCloseButton()), entry.defaultValue)
        << "a transparent title text leaves the hover colour unset";
}

TEST(WindowPanel, CloseButtonSlotClicksAndScaling)
{
    ButtonBench bench;
    AWindow& window = BuildWindow(bench, "window-title='t' show-close-button='false'");
    // The argument works the opposite way to a "visible" flag: 0 shows the button and 1 hides it.
    CallSlot<void(int)>(window, "CloseOrOpenCloseButton", 0);
    EXPECT_TRUE(window.GetCloseButton().isVisible());
    CallSlot<void(int)>(window, "CloseOrOpenCloseButton", 1);
    EXPECT_FALSE(window.GetCloseButton().isVisible());
    // Shown again, so that the click below comes from a visible button.
    CallSlot<void(int)>(window, "CloseOrOpenCloseButton", 0);

    window.Open();
    ASSERT_TRUE(window.isVisible());
    // The handler tells clicks apart by the component it is given: the overlay leaves the window
    // open, the close button closes it.
    window.onSmartComponentClicked(&window.GetTransparentPanel(), MouseAt(window.GetTransparentPanel()));
    EXPECT_TRUE(window.isVisible()) << "the overlay does not close by default";
    window.onSmartComponentClicked(&window.GetCloseButton(), MouseAt(window.GetCloseButton()));
    EXPECT_FALSE(window.isVisible()) << "the close button closes";

    window.setSize(200, 50);
    // The bar takes 26 of 100 pixels, so a height of 50 gives 26 * 50 / 100 = 13.
    EXPECT_EQ(window.GetPaintedTitleHeight(), 13) << "the bar keeps its share of the height";
    PaintProbe probe(200, 50, juce::Colours::transparentBlack, "half");
    // The window is closed by now, but the probe still paints it. With a bar of 13 pixels, row 12
    // is its last row and row 14 belongs to the body.
    probe.PaintComponent(window);
    probe.Save();
    EXPECT_TRUE(NearColour(probe.At(3, 12), Named("window-title-bg")));
    EXPECT_TRUE(NearColour(probe.At(3, 14), Named("window-bg")));
}

TEST(WindowPanel, BuildErrors)
{
    struct Case {
        std::string element;
        std::string error;
    };
    // Each row holds a fragment of the expected message, because the check is a substring search.
    for (const Case& c : std::vector<Case>{
             {"<window title='w' x='0' y='0' w='10' h='10'/>", "w: Attribute (window-title) required not defined"},
             {"<window title='w' x='0' y='0' w='10' h='10' window-title='t' title-height='3000000000'/>",
              "attribute title-height too big: "},
             {"<window title='w' x='0' y='0' w='10' h='10' window-title='t' show-close-button='maybe'/>",
              "show-close-button"},
         }) {
        ButtonBench bench;
        EXPECT_FALSE(bench.Build(c.element)) << c.element;
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    ButtonBench big;
    // The table can check one fragment per row, so the end of the same message is checked here.
    // 3000000000 doesn't fit into a 32-bit int, whose largest value is 2147483647.
    ASSERT_FALSE(big.Build("<window title='w' x='0' y='0' w='10' h='10' window-title='t' title-height='3000000000'/>"));
    EXPECT_NE(big.Error().find(" (max 2147483647)"), std::string::npos) << big.Error();
}

} // namespace
