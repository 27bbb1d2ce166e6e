// The keyboards' costs: building the panel's 61-key soft keyboard (keys cloned
// from two templates) and a 61-key picture keyboard whose pictures are already
// cached, through the builder; one key's state change and repaint, as after a
// parameter change.
#include "../tests/GuiFixtures.h"
#include "CLog.h"
#include "CSingleton.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilder.h"
#include "opengl/XvfbSupport.h"
#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/IKeyboard.h"
#include "widgets/keyboards/SoftKeyboard.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::SoftKeyboard;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Stands in for the plug-in's controller factory. Whatever param id the XML names ('37' and '0'
// below) gets a new BenchParameterController, and the builder keeps no pointer to it.
class KeyboardBuilder : public DUI::UIBuilder {
public:
    explicit KeyboardBuilder(DUI::SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new OrvexBench::BenchParameterController();
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

// The panel's keyboard at its reference size.
const char* const kSoftKeyboard =
    "<rootnode syntax_version='2'><components x='0' y='0'>"
    "<soft-keyboard title='Keyboard' param='37' first-midi-note='36' nb-keys='61' x='0' y='0' w='1792' h='120'>"
    "<ibutton title='Keyboard White Key Template' x='0' y='0' w='47' h='120' bg-color='ffe9e6df' border='1' "
    "border-color='ff0d0e10' active-bg-color='ffe8a33d'/>"
    "<ibutton title='Keyboard Black Key Template' x='0' y='0' w='28' h='74' bg-color='ff17191c' border='1' "
    "border-color='ff0d0e10' active-bg-color='ffb87a22'/>"
    "</soft-keyboard></components></rootnode>";

// The root and the builder are created and destroyed inside the timed loop, so each pass measures
// a whole cycle: a fresh component tree, the build from the file at path and the teardown. The
// builder is declared after the root it points to and is therefore destroyed first.
void BuildLoop(benchmark::State& state, const std::string& path, int width, int height)
{
    for (auto _ : state) {
        DUI::SmartComponent root("Root");
        root.setSize(width, height);
        KeyboardBuilder builder(&root);
        // SkipWithError does not leave a range-for loop by itself, hence the break after it.
        if (!builder.BuildUI(path, "", "", false, nullptr)) {
            state.SkipWithError(builder.GetLastError().c_str());
            break;
        }
    }
}

void BM_SoftKeyboard_Build61Keys(benchmark::State& state)
{
    // JUCE has to be running before the first component is made, which happens inside BuildLoop.
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    BuildLoop(state, resources.Write("gui.xml", kSoftKeyboard), 1800, 130);
}
BENCHMARK(BM_SoftKeyboard_Build61Keys)->Unit(benchmark::kMillisecond);

void BM_Keyboard_Build61KeysWithCachedPictures(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    const std::string white = EncodePng(20, 100, juce::Colours::white);
    const std::string black = EncodePng(12, 60, juce::Colours::black);
    int x = 0;
    // Notes 36 to 96 inclusive are 61 keys, the same range as midi-first='36' and nb-keys='61' in
    // the XML below.
    for (int note = 36; note <= 96; ++note) {
        const bool isBlack = IKeyboard::IsBlackNote(note);
        // Only white keys move x on, by 22 pixels, and a black key starts 7 pixels before the next
        // white one. Note 36 is white at 0, note 37 black at 22 - 7 = 15, note 38 white at 22. The
        // first black key's files are thus key_up_37_bounds_15_35.png and its "down" twin. The 36
        // white keys take up 792 pixels, which fits the width of 800.
        const int at = isBlack ? x - 7 : x;
        for (const char* picture : {"up", "down"})
            resources.Write("keys/key_" + std::string(picture) + "_" + std::to_string(note) + "_bounds_" +
                                std::to_string(at) + "_" + std::to_string(at + 20) + ".png",
                            isBlack ? black : white);
        if (!isBlack)
            x += 22;
    }
    const std::string path = resources.Write(
        "gui.xml", "<rootnode syntax_version='2'><components x='0' y='0'>"
                   "<keyboard title='kb' img-path='keys' midi-first='36' nb-keys='61' param='0' x='0' y='0' "
                   "w='800' h='100'/></components></rootnode>");
    // The pictures and the XML are written once, before this call, so encoding the PNG files is
    // not part of the timing.
    BuildLoop(state, path, 820, 110);
}
BENCHMARK(BM_Keyboard_Build61KeysWithCachedPictures)->Unit(benchmark::kMillisecond);

void BM_SoftKeyboard_KeyRepaintAfterAParameterChange(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    // Unlike in BuildLoop, the tree is built once and stays alive through the loop, because the
    // key repainted below belongs to it.
    DUI::SmartComponent root("Root");
    root.setSize(1800, 130);
    KeyboardBuilder builder(&root);
    if (!builder.BuildUI(resources.Write("gui.xml", kSoftKeyboard), "", "", false, nullptr)) {
        state.SkipWithError(builder.GetLastError().c_str());
        return;
    }
    // The cast gives null both when no child has this title and when the child found is not a soft
    // keyboard, so the one test below covers both.
    auto* keyboard = dynamic_cast<SoftKeyboard*>(root.FindChild("Keyboard", true));
    if (keyboard == nullptr || keyboard->GetKey(24) == nullptr) {
        state.SkipWithError("no keyboard");
        return;
    }
    Ondrel::JuceOndrelLib::IButton& key = *keyboard->GetKey(24);
    // The image has the key's exact size and is allocated once, which keeps its allocation out of
    // the measured repaint.
    juce::Image image(juce::Image::ARGB, key.getWidth(), key.getHeight(), true);
    bool on = false;
    for (auto _ : state) {
        // Flipping the state on each pass makes every SetToggleState a real change, and the paint
        // alternates between the key's two looks.
        on = !on;
        key.SetToggleState(on); // what the parameter's change does to its key
        juce::Graphics g(image);
        // The key is painted straight into the image, so no window or message loop takes part. The
        // second argument tells JUCE to ignore the component's own alpha level.
        key.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(BM_SoftKeyboard_KeyRepaintAfterAParameterChange)->Unit(benchmark::kMicrosecond);

} // namespace
