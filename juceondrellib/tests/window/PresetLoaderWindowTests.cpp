// The preset loader in a real window on a virtual display: the name it shows
// and its modified mark as the X server shows them, read back from the
// window and written to "paint-output/PresetLoaderWindow-*.png".
#include "ButtonTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "window/XWindowGrab.h"
#include "opengl/XvfbSupport.h"

#include "widgets/presets/PresetLoaderComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PresetLoaderComponent;

// Pixels bright enough to be the light text on the dark body.
int LitPixels(const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    return lit;
}

TEST(PresetLoaderWindow, TheNameAndItsModifiedMarkAsTheXServerShowsThem)
{
    StartJuceOnce();
    PresetMenuDatabase presets;
    ButtonBench bench(&presets.mManager, 160, 24);
    ASSERT_TRUE(bench.Build("<presetloader title='look' x='0' y='0' w='160' h='24' text-color='ffffffff' "
                            "bg-color='ff303040' font-size='14' text-justification='centred'/>"))
        << bench.Error();
    PresetLoaderComponent& loader = bench.Get<PresetLoaderComponent>("look");
    juce::Component window;
    window.setSize(160, 24);
    window.addAndMakeVisible(bench.Root());
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpMessagesUntil([&window] { return window.isShowing(); }, 5000));

    Ondrel::PresetDataId warm;
    warm.name = "Warm Pad";
    loader.SetPreset({warm, 0}, false);
    const auto shown = [&window] {
        window.repaint();
        PumpMessagesUntil([] { return false; }, 400);
        return GrabWindow(window);
    };
    const juce::Image plain = shown();
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(WritePng(plain, "paint-output/PresetLoaderWindow-warm-pad.png"));

    presets.mManager.GetCurrentPreset().modified = true;
    loader.RefreshModifiedMark();
    EXPECT_EQ(loader.GetText(), "Warm Pad*");
    const juce::Image marked = shown();
    ASSERT_TRUE(marked.isValid());
    EXPECT_TRUE(WritePng(marked, "paint-output/PresetLoaderWindow-warm-pad-modified.png"));

    // The body is drawn (not the bare window) and the mark adds text pixels.
    EXPECT_EQ(plain.getPixelAt(2, 2).getRed(), 0x30);
    EXPECT_GT(LitPixels(plain), 20);
    EXPECT_GT(LitPixels(marked), LitPixels(plain));
    window.removeFromDesktop();
    window.removeChildComponent(&bench.Root());
}

} // namespace
