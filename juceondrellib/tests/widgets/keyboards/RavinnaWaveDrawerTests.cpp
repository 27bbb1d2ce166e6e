// The organ wave drawer "ravinna-wavedrawer": its sliders from an image
// strip, their places by value and perspective, one stroke setting each
// slider in turn, the Command lock, double-click resets, the gesture on every
// parameter, rescaling, the inert row and its build errors.
#include "NotifyingBench.h"

#include "widgets/keyboards/RavinnaWaveDrawer.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::RavinnaWaveDrawer;

// Six sliders 10 x 20 in a row 120 x 100: left edges 0, 20, 39, 59, 78, 98.
class WaveBench : public NotifyingBench {
public:
    // The number of pictures in the strip is separate from nb-sliders, so a test can leave the
    // strip too short for its sliders.
    explicit WaveBench(int pictures = 6) : NotifyingBench(8)
    {
        // The strip beside its plain picture, as the GUI folders hold them.
        Resources().Write("wave.png", EncodePng(10, 20, juce::Colours::orange));
        Resources().Write("wave.astr", EncodeStrip(10, 20, std::vector<std::string>(static_cast<std::size_t>(pictures),
                                                                                    EncodePng(10, 20, juce::Colours::orange))));
        // P2 alone gets a default of its own, so that a reset to the parameter's default can be
        // told from a plain reset to 0.
        mParameters[2].defaultValue = 0.25f;
        // The source is set on the class, not on one drawer, and the function holds this bench's
        // address. When two benches live at once, the one made last supplies the modifiers.
        RavinnaWaveDrawer::SetModifierSource([this] { return mModifiers; });
    }
    // Without this the class would keep a function that reads mModifiers of a destroyed bench.
    ~WaveBench() override { RavinnaWaveDrawer::SetModifierSource({}); }
    // The slider and parameter counts are independent, so that a row can be built with sliders
    // that have no parameter.
    bool BuildWave(int sliders = 6, int parameters = 6, const std::string& extra = "")
    {
        std::string params;
        for (int i = 0; i < parameters; ++i)
            params += "<multiple_params param='P" + std::to_string(i) + "'/>";
        return Build("<ravinna-wavedrawer title='wave' x='0' y='0' w='120' h='100' image='wave.png' nb-sliders='" +
                     std::to_string(sliders) + "' " + extra + ">" + params + "</ravinna-wavedrawer>");
    }
    RavinnaWaveDrawer& Wave() { return Get<RavinnaWaveDrawer>("wave"); }
    juce::ModifierKeys mModifiers;
};

TEST(RavinnaWaveDrawer, SlidersComeFromTheStripAndStandByValueWithPerspective)
{
    WaveBench bench;
    // Set before the build, because the controller gets a copy of the parameter.
    bench.mParameters[3].value = 1.0f;
    ASSERT_TRUE(bench.BuildWave()) << bench.Error() << bench.GetLastError();
    RavinnaWaveDrawer& wave = bench.Wave();
    EXPECT_FALSE(wave.IsInert());
    EXPECT_EQ(wave.GetReferenceWidth(), 120);
    ASSERT_EQ(wave.GetSmartChildren().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto* slider = wave.GetSlider(i);
        ASSERT_NE(slider, nullptr);
        // Names count from 1 while GetSlider counts from 0.
        EXPECT_EQ(slider->getName().toStdString(), "waveSlider" + std::to_string(i + 1));
        EXPECT_EQ(slider->getWidth(), 10);
        EXPECT_EQ(slider->getHeight(), 20);
        // Both start as true, so the check fails unless the slider really reports false. With both
        // off, the mouse reaches the row, which has to see the whole stroke to pass from slider to
        // slider.
        bool self = true, children = true;
        slider->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children);
    }
    wave.LayoutChildren();
    // Value 0: at the bottom, 1.5 % further right; value 1: at the top, at its place.
    EXPECT_EQ(wave.GetSlider(5)->getPosition(), juce::Point<int>(static_cast<int>(1.015f * 98.0f), 80));
    EXPECT_EQ(wave.GetSlider(3)->getPosition(), juce::Point<int>(59, 0));
    bench.Controller(wave, 4).SetValueFromHost(0.5f);
    wave.UpdateViewFromModel(4);
    // Halfway the shift is halved too: 1.0075 * 78 = 78.585, cut to 78, and y is 0.5 * 80 = 40.
    EXPECT_EQ(wave.GetSlider(4)->getPosition(), juce::Point<int>(static_cast<int>(1.0075f * 78.0f), 40));
}

TEST(RavinnaWaveDrawer, OneStrokeSetsEachSliderInTurnWithinOneGesturePerParameter)
{
    WaveBench bench;
    ASSERT_TRUE(bench.BuildWave()) << bench.Error();
    RavinnaWaveDrawer& wave = bench.Wave();
    wave.LayoutChildren();
    bench.Calls().gestures.clear();
    wave.mouseDown(EventAt(wave, 1, 0));
    // The first six records are all begins, so each parameter's gesture is open before the press
    // writes its first value. A drag may then reach a slider that was not pressed.
    std::vector<std::string> begins(bench.Calls().gestures.begin(), bench.Calls().gestures.begin() + 6);
    EXPECT_EQ(begins, (std::vector<std::string>{"begin 0", "begin 1", "begin 2", "begin 3", "begin 4", "begin 5"}));
    // The value is 1 - y / 100, taken over the full height and clamped: y 25 gives 0.75, y -30
    // gives 1 and y 250 gives 0. Each x is one pixel right of a slider's left edge.
    const struct {
        int x, y, slider;
        float value;
    } strokes[] = {{21, 100, 1, 0.0f}, {40, 50, 2, 0.5f}, {60, -30, 3, 1.0f}, {79, 250, 4, 0.0f}, {99, 25, 5, 0.75f}};
    for (const auto& s : strokes)
        wave.mouseDrag(EventAt(wave, static_cast<float>(s.x), static_cast<float>(s.y)));
    wave.mouseUp(EventAt(wave, 99, 25));
    EXPECT_EQ(bench.WritesTo(0), std::vector<float>{1.0f}) << "the top gives 1";
    // One value for each slider also shows that the release at (99, 25) does not write P5 again.
    for (const auto& s : strokes)
        EXPECT_EQ(bench.WritesTo(s.slider), std::vector<float>{s.value}) << s.slider;
    std::vector<std::string> ends(bench.Calls().gestures.end() - 6, bench.Calls().gestures.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"end 0", "end 1", "end 2", "end 3", "end 4", "end 5"}));
    EXPECT_EQ(wave.GetSlider(2)->getY(), 40) << "the written value places its slider at once";
}

TEST(RavinnaWaveDrawer, NearestSliderTable)
{
    WaveBench bench;
    ASSERT_TRUE(bench.BuildWave(2, 2)) << bench.Error(); // left edges 0 and 59
    RavinnaWaveDrawer& wave = bench.Wave();
    // Distances run to the left edges, not the centres: x 29 is 29 from slider 0 and 30 from
    // slider 1, x 30 the reverse. By centres, at 5 and 64, x 30 would still go to slider 0. The
    // height plays no part, and an x outside the row finds the end slider.
    const struct {
        int x, y, nearest;
    } cases[] = {{29, 0, 0}, {30, 0, 1}, {-50, 0, 0}, {500, 0, 1}, {30, 100, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(wave.FindNearestSlider(c.x, c.y), c.nearest) << c.x << "," << c.y;
    // A row of 4 has its left edges at 0, 29, 59 and 88.
    WaveBench tie;
    ASSERT_TRUE(tie.BuildWave(4, 4)) << tie.Error();
    RavinnaWaveDrawer& row = tie.Get<RavinnaWaveDrawer>("wave");
    row.setSize(240, 100); // twice the width: the pointer at 29 is 14.5 in the sliders' space, between 0 and 29
    EXPECT_EQ(row.FindNearestSlider(29, 0), 0) << "equally near: the left one";
}

TEST(RavinnaWaveDrawer, CommandLocksTheSliderOfThePressUntilReleased)
{
    WaveBench bench;
    ASSERT_TRUE(bench.BuildWave()) << bench.Error();
    RavinnaWaveDrawer& wave = bench.Wave();
    // The drawer asks the bench's source for the modifiers; the events made here carry only the
    // left button.
    bench.mModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    wave.mouseDown(EventAt(wave, 40, 50)); // slider 2
    EXPECT_EQ(wave.GetLockedSlider(), 2);
    wave.mouseDrag(EventAt(wave, 79, 10)); // over slider 4
    // The lock fixes the slider but not the value: at y 10 the pointer gives 1 - 10 / 100 = 0.9,
    // which goes to slider 2.
    EXPECT_EQ(bench.WritesTo(2), (std::vector<float>{0.5f, 0.9f}));
    EXPECT_TRUE(bench.WritesTo(4).empty());
    bench.mModifiers = {};
    // The lock is dropped by the next drag after the key is let go, without a new press, and that
    // same drag already writes the slider under the pointer.
    wave.mouseDrag(EventAt(wave, 79, 20));
    EXPECT_EQ(wave.GetLockedSlider(), -1);
    EXPECT_EQ(bench.WritesTo(4), std::vector<float>{0.8f});
}

TEST(RavinnaWaveDrawer, DoubleClickResetsTheNearestOrWithShiftEveryParameter)
{
    WaveBench bench;
    // 0.9 differs from both defaults, so each reset shows in the value.
    for (int i = 0; i < 6; ++i)
        bench.mParameters[static_cast<std::size_t>(i)].value = 0.9f;
    ASSERT_TRUE(bench.BuildWave()) << bench.Error();
    RavinnaWaveDrawer& wave = bench.Wave();
    wave.mouseDoubleClick(EventAt(wave, 40, 50));
    EXPECT_EQ(bench.WritesTo(2), std::vector<float>{0.25f});
    EXPECT_EQ(bench.Calls().values.size(), 1u);
    bench.mModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    wave.mouseDoubleClick(EventAt(wave, 40, 50));
    // One write from before and six now: P2 is written again although it already holds its
    // default.
    EXPECT_EQ(bench.Calls().values.size(), 7u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bench.Value(wave, i), i == 2 ? 0.25f : 0.0f);
}

TEST(RavinnaWaveDrawer, TwiceTheWidthScalesTheSlidersInPlace)
{
    WaveBench bench;
    bench.mParameters[3].value = 1.0f;
    ASSERT_TRUE(bench.BuildWave()) << bench.Error();
    RavinnaWaveDrawer& wave = bench.Wave();
    // Twice the reference width of 120 gives the factor 2.
    wave.setSize(240, 200);
    const auto* slider = wave.GetSlider(3);
    EXPECT_EQ(slider->getTransform(), juce::AffineTransform::scale(2.0f));
    EXPECT_EQ(slider->getPosition(), juce::Point<int>(59, 0));
    // The position stays in the sliders' own space and the transform scales it about the origin:
    // 59 * 2 = 118.
    EXPECT_EQ(slider->getBoundsInParent().getX(), 118);
    // The pointer is divided by the same factor, so 120 becomes 60, one pixel from slider 3's edge
    // at 59.
    EXPECT_EQ(wave.FindNearestSlider(120, 0), 3) << "the pointer over the scaled slider finds it";
    // 100 - 20 = 80. Taking the real height of 200 here would scale the slider's place twice.
    EXPECT_EQ(wave.GetSlider(0)->getY(), 80) << "the height in the sliders' space stays 100";
}

TEST(RavinnaWaveDrawer, AnotherSliderCountMakesTheRowInert)
{
    WaveBench bench(8);
    // In a live row this value would put slider 1 at the top, y 0, so its place in the middle
    // shows that the value is ignored.
    bench.mParameters[1].value = 1.0f;
    ASSERT_TRUE(bench.BuildWave(8, 6)) << bench.Error();
    RavinnaWaveDrawer& wave = bench.Wave();
    EXPECT_TRUE(wave.IsInert());
    wave.LayoutChildren();
    // 40 is half of the 80 pixels of travel, the same for all eight sliders whatever their values.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(wave.GetSlider(i)->getY(), 40) << i;
    bench.Calls().gestures.clear();
    wave.mouseDown(EventAt(wave, 20, 0));
    wave.mouseDrag(EventAt(wave, 40, 0));
    wave.mouseUp(EventAt(wave, 40, 0));
    wave.mouseDoubleClick(EventAt(wave, 40, 0));
    // An update from the host must leave the row alone as well, and the last check sees slider 1
    // still in the middle.
    wave.UpdateViewFromModel(1);
    EXPECT_TRUE(bench.Calls().gestures.empty());
    EXPECT_EQ(wave.GetSlider(1)->getY(), 40);
}

TEST(RavinnaWaveDrawer, BuildErrorsTable)
{
    struct Case {
        const char* what;
        int pictures;
        std::string element;
        std::string error;
    };
    const std::string params = "<multiple_params param='P0'/>";
    // The strip of the first case holds three pictures for four sliders, and the message counts
    // pictures from 1, so the one not found is [4].
    const std::vector<Case> cases{
        {"a missing strip picture", 3,
         "<ravinna-wavedrawer title='wave' x='0' y='0' w='100' h='50' image='wave.png' nb-sliders='4'/>",
         "Can't find image wave.png[4] for ravinna-wavedrawer wave"},
        {"no image", 6, "<ravinna-wavedrawer title='wave' x='0' y='0' w='100' h='50' nb-sliders='1'>" + params + "</ravinna-wavedrawer>",
         "Attribute (image) required not defined"},
        {"no count", 6, "<ravinna-wavedrawer title='wave' x='0' y='0' w='100' h='50' image='wave.png'/>",
         "Attribute (nb-sliders) required not defined"},
        {"a negative count", 6,
         "<ravinna-wavedrawer title='wave' x='0' y='0' w='100' h='50' image='wave.png' nb-sliders='-2'/>",
         "wave: attribute nb-sliders out of range: -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveBench bench(c.pictures);
        EXPECT_FALSE(bench.Build(c.element));
        // Only a part of the message is looked for, so text around it does not matter.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

} // namespace
