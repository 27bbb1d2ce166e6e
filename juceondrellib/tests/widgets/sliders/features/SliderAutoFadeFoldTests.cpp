// The auto-fade and auto-fold mix-ins on a stepped clock: fading in on a
// change, out after the idle time, turning a fade-out back without a jump,
// the forced fade-in, hiding when transparent; folding and unfolding the
// fader's paddings with the eased animation. The timer callbacks are called
// directly; no timer keeps running once a fade or a fold has ended.
#include "widgets/sliders/SliderFeatureBench.h"

#include <chrono>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;
using namespace std::chrono_literals;

namespace {

class SliderAutoFadeFold : public ::testing::Test, public SliderFeatureBench {
protected:
    std::unique_ptr<ISlider> MakeFade(const std::string& attributes = "")
    {
        auto slider = Compose<ISlider, AutoFade>(R"(<slider param="P0" )" + attributes + "/>");
        slider->setVisible(true); // as its parent would show it
        Fade(*slider).GetClock().Replace([this] { return now; });
        return slider;
    }
    std::unique_ptr<ISlider> MakeFold(const std::string& attributes = "")
    {
        auto slider = Compose<ISlider, AutoFold>(
            R"(<slider param="P0" fader-size="10" fader-padding-height="8" fader-padding-width="6" )"
            R"(fader-padding-fold-height="2" fader-padding-fold-width="1" )" +
            attributes + "/>");
        Fold(*slider).GetClock().Replace([this] { return now; });
        return slider;
    }
    static WithAutoFade& Fade(ISlider& slider) { return dynamic_cast<WithAutoFade&>(slider); }
    static WithAutoFoldFader& Fold(ISlider& slider) { return dynamic_cast<WithAutoFoldFader&>(slider); }
    // The main value moves (a change the slider is told of).
    void Change(ISlider& slider)
    {
        table.params[0].value = table.params[0].value == 0.5f ? 0.6f : 0.5f;
        Notify(slider, 0);
    }
    // Time moves on by step, then the fade timer ticks.
    void Tick(ISlider& slider, std::chrono::milliseconds step)
    {
        now += step;
        Fade(slider).GetFadeTimer()->timerCallback();
    }
    static std::pair<int, int> Paddings(ISlider& slider)
    {
        return {Fold(slider).mPaddingHeight, Fold(slider).mPaddingWidth};
    }

    std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
};

TEST_F(SliderAutoFadeFold, FadesInOnAChangeAndOutWhenIdle)
{
    auto slider = MakeFade();
    auto& timer = *Fade(*slider).GetFadeTimer();
    EXPECT_EQ(slider->getAlpha(), 0.0f); // the factory's notification leaves it transparent
    EXPECT_FALSE(timer.isTimerRunning());

    Change(*slider);
    EXPECT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 17);
    Tick(*slider, 50ms);
    EXPECT_NEAR(slider->getAlpha(), 0.5f, 0.01f);
    Tick(*slider, 51ms);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    EXPECT_EQ(timer.getTimerInterval(), 100); // the idle checks

    // A change while visible postpones the fade-out until a check finds 100 ms without one.
    now += 50ms;
    Change(*slider);
    Tick(*slider, 60ms);
    EXPECT_FALSE(timer.mFadingOut);
    Tick(*slider, 60ms);
    EXPECT_TRUE(timer.mFadingOut);
    EXPECT_EQ(timer.getTimerInterval(), 17);
    Tick(*slider, 40ms);
    EXPECT_NEAR(slider->getAlpha(), 0.6f, 0.01f);

    // A change during the fade-out fades in again from the current opacity.
    Change(*slider);
    EXPECT_TRUE(timer.mFadingIn);
    Tick(*slider, 0ms);
    EXPECT_NEAR(slider->getAlpha(), 0.6f, 0.01f);
    Tick(*slider, 20ms);
    EXPECT_NEAR(slider->getAlpha(), 0.8f, 0.01f);

    // Out at last: transparent, still visible, and no timer left running.
    Tick(*slider, 30ms);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    Tick(*slider, 101ms);
    Tick(*slider, 101ms);
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    EXPECT_TRUE(slider->isVisible());
    EXPECT_FALSE(timer.isTimerRunning());

    // Another parameter between two changes: the first change after it does not show the slider.
    Notify(*slider, 1);
    Change(*slider);
    EXPECT_FALSE(timer.isTimerRunning());
    Change(*slider);
    EXPECT_TRUE(timer.isTimerRunning());
}

TEST_F(SliderAutoFadeFold, FadeTimesForcedFadeInAndHiding)
{
    const std::tuple<const char*, uint32_t, uint32_t, uint32_t> times[] = {
        {"", 100, 100, 100},
        {R"(fade-in-time-ms="300")", 300, 300, 100},
        {R"(fade-in-time-ms="300" idle-time-ms="20" fade-out-time-ms="50")", 300, 20, 50},
        {R"(fade-in-time-ms="-5")", 0, 0, 100}, // bounded
    };
    for (const auto& [attributes, fadeIn, idle, fadeOut] : times) {
        auto slider = MakeFade(attributes);
        const auto& timer = *Fade(*slider).GetFadeTimer();
        EXPECT_EQ(timer.mFadeInMs, fadeIn) << attributes;
        EXPECT_EQ(timer.mIdleMs, idle) << attributes;
        EXPECT_EQ(timer.mFadeOutMs, fadeOut) << attributes;
    }

    // "SetForceFadeIn" 1 shows the slider and keeps it; 0 lets it go after the idle time.
    auto slider = MakeFade();
    auto& timer = *Fade(*slider).GetFadeTimer();
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 1);
    Tick(*slider, 101ms);
    for (int i = 0; i < 5; ++i)
        Tick(*slider, 150ms);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 0);
    Tick(*slider, 150ms);
    EXPECT_TRUE(timer.mFadingOut);

    // "hide-when-transparent": invisible once faded out, visible again when a fade-in starts.
    auto hiding = MakeFade(R"(hide-when-transparent="1")");
    auto& hidingTimer = *Fade(*hiding).GetFadeTimer();
    Notify(*hiding, 0);
    Change(*hiding);
    for (int i = 0; i < 3; ++i)
        Tick(*hiding, 101ms);
    EXPECT_FALSE(hiding->isVisible());
    EXPECT_FALSE(hidingTimer.isTimerRunning());
    Change(*hiding);
    EXPECT_TRUE(hiding->isVisible());
}

TEST_F(SliderAutoFadeFold, FoldsAndUnfoldsThePaddings)
{
    auto slider = MakeFold();
    auto& fold = Fold(*slider);
    EXPECT_EQ(Paddings(*slider), std::make_pair(2, 1)); // starts folded
    const auto enter = TimedMouseAt(*slider, {5, 5});

    // Entering: eased 2t² in the first half, (4 - 2t)t - 1 in the second; exactly unfolded at the end.
    fold.mMouseListener.mouseEnter(enter);
    EXPECT_TRUE(fold.GetFoldTimer().isTimerRunning());
    EXPECT_EQ(fold.GetFoldTimer().getTimerInterval(), 10);
    const std::tuple<std::chrono::milliseconds, int, int> steps[] = {
        {125ms, 2, 1}, // t 0.25: eased 0.125 -> 2.75, 1.625
        {125ms, 5, 3}, // t 0.5: half way
        {125ms, 7, 5}, // t 0.75: eased 0.875 -> 7.25, 5.375
        {126ms, 8, 6},
    };
    for (const auto& [step, height, width] : steps) {
        now += step;
        fold.Tick();
        EXPECT_EQ(Paddings(*slider), std::make_pair(height, width));
    }
    EXPECT_FALSE(fold.GetFoldTimer().isTimerRunning());

    // Leaving half-way back in: from the paddings reached, not from the end.
    fold.mMouseListener.mouseExit(enter);
    now += 250ms;
    fold.Tick();
    EXPECT_EQ(Paddings(*slider), std::make_pair(5, 3));
    fold.mMouseListener.mouseEnter(enter);
    now += 250ms;
    fold.Tick();
    EXPECT_EQ(Paddings(*slider), std::make_pair(6, 4)); // 5 + 0.5 * 3, 3 + 0.5 * 3
    fold.mMouseListener.mouseExit(enter);
    now += 501ms;
    fold.Tick();
    EXPECT_EQ(Paddings(*slider), std::make_pair(2, 1));
    EXPECT_FALSE(fold.GetFoldTimer().isTimerRunning());

    // No duration: the first tick reaches the target.
    auto quick = MakeFold(R"(fold-animation-duration-ms="0")");
    Fold(*quick).Unfold();
    Fold(*quick).Tick();
    EXPECT_EQ(Paddings(*quick), std::make_pair(8, 6));
}

} // namespace
