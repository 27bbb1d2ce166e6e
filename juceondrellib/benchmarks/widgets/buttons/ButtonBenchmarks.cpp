// Painting buttons into a software image (a 60 x 20 text button, a 64 x 64
// bitmap button, a 40-pixel-high icon with glow, an "ibutton" toggle switch
// and icon button with their layout before each paint), building 200
// "buttoncontrolled" from GUI XML through the builder, and one toggle of a
// bound "ibutton".
#include "../../../tests/GuiFixtures.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "opengl/XvfbSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/IButton.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::IButton;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Shared by the painting benchmarks. The image takes its size from the button, so the bounds must
// be set before the call. A new graphics context is made for every paint and its cost is included.
void PaintLoop(benchmark::State& state, DUI::SmartComponent& button)
{
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    for (auto _ : state) {
        juce::Graphics g(image);
        button.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}

void BM_Button_PaintText60x20(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Button button("b");
    button.setBounds(0, 0, 60, 20);
    button.SetBackgroundColour(juce::Colour(0xff404040));
    button.SetTextColour(juce::Colours::white);
    button.SetText("Text");
    // Called by hand after the attributes are set, since no builder creates this button.
    button.UpdateAfterChildrenLoading();
    PaintLoop(state, button);
}
BENCHMARK(BM_Button_PaintText60x20)->Unit(benchmark::kMicrosecond);

void BM_Button_PaintGlowIcon40(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Button button("i");
    Ondrel::JuceOndrelLib::IconAttribute icon;
    icon.mIconText = "X";
    icon.mIconFontName = "DejaVu Sans"; // a system family: no font folder needed
    button.SetIconAttributes(icon);
    button.setBounds(0, 0, 40, 40);
    button.SetTextColour(juce::Colours::cyan);
    // The glow is switched on for the icon text; this benchmark reports in milliseconds, where the
    // plain text one uses microseconds.
    button.Text().SetGlowOn(true);
    button.UpdateAfterChildrenLoading();
    PaintLoop(state, button);
}
BENCHMARK(BM_Button_PaintGlowIcon40)->Unit(benchmark::kMillisecond);

void BM_Button_PaintBitmap64x64(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Declared before the button, so the folder outlives it.
    ResourceFolderFixture resources;
    juce::Image art(juce::Image::ARGB, 64, 64, true);
    {
        // The inner scope ends the graphics context before the image is encoded, so all drawing
        // has reached the pixels by then.
        juce::Graphics g(art);
        g.setColour(juce::Colours::orange);
        g.fillEllipse(4.0f, 4.0f, 56.0f, 56.0f); // transparent corners: the hit test and blending see alpha
    }
    resources.Write("knob.png", EncodePng(art));
    Button button("bitmap");
    button.setBounds(0, 0, 64, 64);
    // A failed load ends the benchmark with an error, because painting a button without its bitmap
    // would give a misleading figure.
    if (!button.SetImagePath("img-off", "knob.png")) {
        state.SkipWithError("image not loaded");
        return;
    }
    button.UpdateAfterChildrenLoading();
    PaintLoop(state, button);
}
BENCHMARK(BM_Button_PaintBitmap64x64)->Unit(benchmark::kMicrosecond);

// A continuous parameter for any id.
using Controller = OrvexBench::BenchParameterController;

// A builder with no real parameters behind it: every request gets a new controller, whatever the
// id, and rebinding does nothing. The builder keeps no pointer to the controllers it hands out.
// The root may be null when only controllers are wanted, as in the toggle benchmark.
class Builder : public DUI::UIBuilder {
public:
    explicit Builder(DUI::SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new Controller();
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

void BM_Button_Build200Controlled(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Keeps console output out of the timing. The log is a shared instance, so the setting stays
    // in force after this benchmark.
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    std::string text = "<rootnode syntax_version='2'><components x='0' y='0'>";
    // The buttons form 20 columns 30 apart and 10 rows 20 apart, each with its own parameter id.
    // Button 47 sits at x 210, y 40, and the last one ends at (598, 198), inside the 600 x 200
    // root.
    for (int i = 0; i < 200; ++i)
        text += "<buttoncontrolled title='b" + std::to_string(i) + "' x='" + std::to_string(i % 20 * 30) + "' y='" +
                std::to_string(i / 20 * 20) + "' w='28' h='18' param='" + std::to_string(i) +
                "' text-active='ON' text-inactive='OFF' text-color-active='ffffffff' bg-color-active='ff2060c0'"
                " automatic-reset-ms='100'/>";
    text += "</components></rootnode>";
    const std::string path = resources.Write("gui.xml", text);
    for (auto _ : state) {
        // The root and builder are made anew for every pass, so the figure includes tearing the
        // buttons down. The builder is declared second and destroyed first, while the root it
        // points to still exists.
        DUI::SmartComponent root("Root");
        root.setSize(600, 200);
        Builder builder(&root);
        if (!builder.BuildUI(path, "", "", false, nullptr)) {
            // Reporting the error does not leave the loop by itself, hence the break.
            state.SkipWithError(builder.GetLastError().c_str());
            break;
        }
    }
    // The rate counter divides 200 buttons per pass by the time, and the inversion turns that into
    // seconds per button. A pass of 10 ms gives 0.01 / 200 = 0.00005, which is 50 microseconds.
    state.counters["us_per_button"] = benchmark::Counter(
        200.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Button_Build200Controlled)->Unit(benchmark::kMillisecond);

void BM_IButton_ToggleBound(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The generator serves only to supply the controller for parameter 0, so it needs no root. It
    // is declared before the button and outlives it.
    Builder generator(nullptr);
    IButton button("b", &generator, {0});
    bool on = false;
    for (auto _ : state) {
        // Flipping first means no call repeats the state set by the previous one, so each one is a
        // real toggle.
        on = !on;
        button.SetToggleState(on); // the value written inside an edit gesture, signals, listeners, repaint
    }
    benchmark::DoNotOptimize(button.GetToggleState());
}
BENCHMARK(BM_IButton_ToggleBound);

// A toggle switch (60 x 20) and an icon button (100 x 30) built from XML, painted with their BeforePaint.
class ComposedButtons {
public:
    ComposedButtons() : mRoot("Root"), mBuilder(&mRoot)
    {
        mRoot.setSize(200, 40);
        // The corner sizes are half the heights: 10 on a switch 20 high gives round ends, and 8 on
        // the 16 x 16 knob gives a circle. The icon button starts at x 60, where the switch ends,
        // so the two do not overlap.
        const std::string path = mResources.Write(
            "gui.xml",
            "<rootnode syntax_version='2'><components x='0' y='0'>"
            "<ibutton title='switch' x='0' y='0' w='60' h='20' type='toggle-switch' bg-color='ff404040' "
            "rounded-corners='a' rounded-corners-size='10' switch-w='16' switch-h='16' switch-bg-color='ffffffff' "
            "switch-rounded-corners='a' switch-rounded-corners-size='8'/>"
            "<ibutton title='icon' x='60' y='0' w='100' h='30' type='icon' text='Save' icon-text='>>' "
            "bg-color='ff303030' text-color='ffffffff'/>"
            "</components></rootnode>");
        mBuilt = mBuilder.BuildUI(path, "", "", false, nullptr);
    }
    // Looks a button up by its title. Returns null both when the build failed and when the name is
    // unknown. The pointer must not be used after this object is gone.
    DUI::SmartComponent* Get(const std::string& name)
    {
        const auto found = mBuilder.GetShared().mComponents.find(name);
        return mBuilt && found != mBuilder.GetShared().mComponents.end() ? found->second : nullptr;
    }
    std::string Error() const { return mBuilder.GetLastError(); }

private:
    // The order matters: the builder receives the address of the root, so the root is made before
    // it and destroyed after it, and the folder with the XML outlives both.
    ResourceFolderFixture mResources;
    DUI::SmartComponent mRoot;
    Builder mBuilder;
    bool mBuilt = false;
};

void PaintComposed(benchmark::State& state, const std::string& name)
{
    // Has to precede the next line, whose constructor already creates a JUCE component.
    OrvexTest::StartJuceOnce();
    ComposedButtons buttons;
    DUI::SmartComponent* button = buttons.Get(name);
    // Both buttons are built whichever name is asked for, but only the named one is painted. A
    // null here ends the benchmark with the builder's error text instead of dereferencing it.
    if (button == nullptr) {
        state.SkipWithError(buttons.Error().c_str());
        return;
    }
    PaintLoop(state, *button);
}

void BM_IButton_PaintToggleSwitch60x20(benchmark::State& state)
{
    PaintComposed(state, "switch");
}
BENCHMARK(BM_IButton_PaintToggleSwitch60x20)->Unit(benchmark::kMicrosecond);

void BM_IButton_PaintIconButton100x30(benchmark::State& state)
{
    PaintComposed(state, "icon");
}
BENCHMARK(BM_IButton_PaintIconButton100x30)->Unit(benchmark::kMicrosecond);

} // namespace
