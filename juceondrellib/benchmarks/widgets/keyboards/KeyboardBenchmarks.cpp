// The keyboards' costs: building the panel's 61-key soft keyboard (keys cloned
// from two templates) and a 61-key picture keyboard whose pictures are already
// cached, through the builder; one key's state change and repaint, as after a
// parameter change; a full paint of a 128-key keyboard selector; the layout of
// a 61-key eight-position keyboard over cached pictures; one drag event of the
// wave drawer over 64 sliders; one spinner tick (and its allocations); a
// live-clock paint with a full trail; a paint of a time ruler 1000 pixels
// wide, unzoomed and zoomed 256 times; a paint of a synced ruler of 4096 steps.
#include "../../../tests/GuiFixtures.h"
#include "AllocationCounter.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "graphics/drawables/ADrawable.h"
#include "opengl/XvfbSupport.h"
#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/IKeyboard.h"
#include "widgets/keyboards/KeyboardSelector.h"
#include "widgets/rulers/LiveClock.h"
#include "widgets/keyboards/RavinnaWaveDrawer.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/rulers/Spinner.h"
#include "widgets/rulers/SyncedTimeRuler.h"
#include "widgets/rulers/TimeRuler.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::SoftKeyboard;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A builder that needs no real parameters: whatever id a tag names, the control gets a controller
// made here. This lets the benchmarks build complete widgets from XML without a plug-in behind
// them.
class KeyboardBuilder : public DUI::UIBuilder {
public:
    explicit KeyboardBuilder(DUI::SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        // A new controller for each call, with the id ignored. The builder keeps no pointer to it.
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

// The GUI file holding one component, built over a root of the size; null (the benchmark skipped) on an error.
template <class Widget>
Widget* BuildOnce(benchmark::State& state, DUI::SmartComponent& root, KeyboardBuilder& builder,
                  const std::string& path, const char* name)
{
    // Root and builder belong to the caller, so the widget returned stays valid after this
    // function ends. On null the skip has already been reported and the caller only has to return.
    if (!builder.BuildUI(path, "", "", false, nullptr)) {
        state.SkipWithError(builder.GetLastError().c_str());
        return nullptr;
    }
    // The cast gives null both when no child has the name and when the child is of another type,
    // so one check covers both.
    auto* widget = dynamic_cast<Widget*>(root.FindChild(name, true));
    if (widget == nullptr)
        state.SkipWithError("no widget");
    return widget;
}

// Wraps a component's XML in the root elements that the builder expects of a GUI file.
std::string GuiFile(const std::string& body)
{
    return "<rootnode syntax_version='2'><components x='0' y='0'>" + body + "</components></rootnode>";
}

// Times the full life of a GUI: root and builder are made anew in each iteration, and their
// destruction counts as well. The builder is declared after the root it points to, so it is
// destroyed first.
void BuildLoop(benchmark::State& state, const std::string& path, int width, int height)
{
    for (auto _ : state) {
        DUI::SmartComponent root("Root");
        root.setSize(width, height);
        KeyboardBuilder builder(&root);
        if (!builder.BuildUI(path, "", "", false, nullptr)) {
            state.SkipWithError(builder.GetLastError().c_str());
            // After SkipWithError the benchmark library expects the loop to be left, and break is
            // an allowed way to do so.
            break;
        }
    }
}

void BM_SoftKeyboard_Build61Keys(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Turns console output off so that logging does not end up in the timings. The logger is a
    // singleton, so the setting lasts for later benchmarks in the same process.
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    // The root of 1800 x 130 is slightly larger than the keyboard's 1792 x 120, so the keyboard
    // fits whole.
    BuildLoop(state, resources.Write("gui.xml", kSoftKeyboard), 1800, 130);
}
BENCHMARK(BM_SoftKeyboard_Build61Keys)->Unit(benchmark::kMillisecond);

void BM_Keyboard_Build61KeysWithCachedPictures(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    // Encoded once and written for all keys of that colour; only the file names differ.
    const std::string white = EncodePng(20, 100, juce::Colours::white);
    const std::string black = EncodePng(12, 60, juce::Colours::black);
    int x = 0;
    // Notes 36 to 96 inclusive are the 61 keys. The file name carries the state, the note and the
    // left and right edges, for example key_up_36_bounds_0_20.png.
    for (int note = 36; note <= 96; ++note) {
        const bool isBlack = IKeyboard::IsBlackNote(note);
        // A black key sits 7 pixels left of the next white one and does not advance x. After note
        // 36, x is 22, so note 37 spans 15 to 35. The 36 white keys end within 792 pixels, inside
        // the width of 800.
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
    BuildLoop(state, path, 820, 110);
}
BENCHMARK(BM_Keyboard_Build61KeysWithCachedPictures)->Unit(benchmark::kMillisecond);

void BM_SoftKeyboard_KeyRepaintAfterAParameterChange(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    DUI::SmartComponent root("Root");
    root.setSize(1800, 130);
    KeyboardBuilder builder(&root);
    // The resource folder and the root are locals of this function because the keyboard is used
    // long after the build, unlike in BuildLoop.
    if (!builder.BuildUI(resources.Write("gui.xml", kSoftKeyboard), "", "", false, nullptr)) {
        state.SkipWithError(builder.GetLastError().c_str());
        return;
    }
    auto* keyboard = dynamic_cast<SoftKeyboard*>(root.FindChild("Keyboard", true));
    // The key is checked here because a reference to it is taken below.
    if (keyboard == nullptr || keyboard->GetKey(24) == nullptr) {
        state.SkipWithError("no keyboard");
        return;
    }
    Ondrel::JuceOndrelLib::IButton& key = *keyboard->GetKey(24);
    juce::Image image(juce::Image::ARGB, key.getWidth(), key.getHeight(), true);
    bool on = false;
    for (auto _ : state) {
        // The state flips each time, so SetToggleState has a real change to handle and the paint
        // alternates between the two looks.
        on = !on;
        key.SetToggleState(on); // what the parameter's change does to its key
        // The image has the key's size, so one key is painted and not the whole keyboard.
        juce::Graphics g(image);
        key.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(BM_SoftKeyboard_KeyRepaintAfterAParameterChange)->Unit(benchmark::kMicrosecond);

void BM_KeyboardSelector_Paint128Keys(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    DUI::SmartComponent root("Root");
    root.setSize(1200, 100);
    KeyboardBuilder builder(&root);
    // Built once; only the painting further down is timed.
    auto* selector = BuildOnce<Ondrel::JuceOndrelLib::KeyboardSelector>(
        state, root, builder,
        resources.Write("gui.xml", GuiFile("<keyboardselector title='ks' x='0' y='0' w='1200' h='100' nb-keys='128' "
                                           "white-inactive='FFFFFFFF' white-active='FF3060C0' "
                                           "black-inactive='FF000000' black-active='FF102040'/>")),
        "ks");
    if (selector == nullptr)
        return;
    selector->SetActiveZone(37, 90); // zone edges on black keys: contours and zone lines too
    juce::Image image(juce::Image::ARGB, 1200, 100, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // Calls the widget's own drawing directly, without the component painting that JUCE would
        // do around it.
        selector->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(600, 50));
    }
}
BENCHMARK(BM_KeyboardSelector_Paint128Keys)->Unit(benchmark::kMicrosecond);

void BM_EightPositionsKeyboard_UpdateKeysLayout61Keys(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    const std::string white = EncodePng(20, 100, juce::Colours::white);
    const std::string black = EncodePng(12, 60, juce::Colours::black);
    resources.Write("kbd8/info.txt", "");
    int whites = 0;
    // White keys stand 20 pixels apart and a black key starts 6 pixels before the next white one:
    // note 37 comes after one white key and gets x = 14. The 36 white keys span 720 pixels, half
    // of the widget's 1440.
    for (int note = 36; note <= 96; ++note) {
        const bool isBlack = IKeyboard::IsBlackNote(note);
        const int x = isBlack ? 20 * whites - 6 : 20 * whites;
        // A white key gets eight positions, with an upper and a lower picture for each; a black
        // key gets two positions and upper pictures only. That makes 36 * 16 + 25 * 2 = 626
        // pictures. The file names count positions from 1.
        for (int p = 1; p <= (isBlack ? 2 : 8); ++p) {
            const std::string tail = "pos_" + std::to_string(p) + "_x_" + std::to_string(x) + ".png";
            const std::string folder = "kbd8/key_" + std::to_string(note) + "/";
            resources.Write(folder + "upper_" + tail, isBlack ? black : white);
            if (!isBlack)
                resources.Write(folder + "lower_" + tail, white);
        }
        // Raised after the key's pictures are written, so a white key's x uses the number of white
        // keys before it.
        whites += isBlack ? 0 : 1;
    }
    DUI::SmartComponent root("Root");
    root.setSize(1440, 200);
    KeyboardBuilder builder(&root);
    auto* keyboard = BuildOnce<Ondrel::JuceOndrelLib::EightPositionsKeyboard>(
        state, root, builder,
        resources.Write("gui.xml", GuiFile("<eight-positions-keyboard title='kb' x='0' y='0' w='1440' h='200' "
                                           "img-path='kbd8' midi-first='36' nb-keys='61' param='0'/>")),
        "kb");
    if (keyboard == nullptr)
        return;
    keyboard->UpdateKeysLayout(); // the pictures are cached from here on
    for (auto _ : state) {
        keyboard->UpdateKeysLayout();
        benchmark::DoNotOptimize(keyboard->GetXScale());
    }
}
BENCHMARK(BM_EightPositionsKeyboard_UpdateKeysLayout61Keys)->Unit(benchmark::kMillisecond);

void BM_RavinnaWaveDrawer_DragOver64Sliders(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    ResourceFolderFixture resources;
    const std::string frame = EncodePng(8, 40, juce::Colours::orange);
    resources.Write("slider.png", frame);
    // A strip of 64 frames, all the same picture, written next to the still image under the same
    // base name.
    resources.Write("slider.astr", EncodeStrip(8, 40, std::vector<std::string>(64, frame)));
    // One binding for each slider, with ids 0 to 63. The count has to agree with nb-sliders in the
    // tag below.
    std::string params;
    for (int i = 0; i < 64; ++i)
        params += "<multiple_params param='" + std::to_string(i) + "'/>";
    DUI::SmartComponent root("Root");
    root.setSize(640, 200);
    KeyboardBuilder builder(&root);
    auto* wave = BuildOnce<Ondrel::JuceOndrelLib::RavinnaWaveDrawer>(
        state, root, builder,
        resources.Write("gui.xml", GuiFile("<ravinna-wavedrawer title='wave' x='0' y='0' w='640' h='200' "
                                           "image='slider.png' nb-sliders='64'>" +
                                           params + "</ravinna-wavedrawer>")),
        "wave");
    if (wave == nullptr)
        return;
    // Replaces the source of modifier keys with one that reports none held, so the drag does not
    // depend on the state of the real keyboard. It is set after the null check, so the early
    // return leaves nothing to restore.
    Ondrel::JuceOndrelLib::RavinnaWaveDrawer::SetModifierSource([] { return juce::ModifierKeys(); });
    const juce::Time now = juce::Time::getCurrentTime();
    // All 64 events are made before the loop, which leaves only the handling of a drag to be
    // timed.
    std::vector<juce::MouseEvent> events;
    for (int i = 0; i < 64; ++i) {
        // A slider is 640 / 64 = 10 pixels wide, so event i falls 3 pixels inside slider i. The
        // height jumps by 37 and wraps at 200: event 5 is at 185, event 6 at 22. Neighbouring
        // sliders therefore get different values.
        const juce::Point<float> at(static_cast<float>(i * 10 + 3), static_cast<float>((i * 37) % 200));
        events.emplace_back(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, wave, wave, now, at, now, 1, false);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        wave->mouseDrag(events[next]);
        // After the last slider the sequence returns to the first, so one drag in 64 jumps back
        // over almost the full width.
        next = (next + 1) % events.size();
    }
    // The source is static and shared by all wave drawers, so it is put back to an empty function
    // for whatever runs next.
    Ondrel::JuceOndrelLib::RavinnaWaveDrawer::SetModifierSource({});
}
BENCHMARK(BM_RavinnaWaveDrawer_DragOver64Sliders)->Unit(benchmark::kMicrosecond);

void BM_Spinner_Tick(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Ondrel::JuceOndrelLib::Spinner spinner("spinner", 1.0f);
    spinner.setSize(20, 20);
    spinner.timerCallback(); // the rotation and its pivot exist from here on
    for (auto _ : state)
        spinner.timerCallback();
    // Counted on one extra tick after the loop, so the counter gives allocations per tick and the
    // counting does not affect the time.
    state.counters["allocations"] =
        static_cast<double>(CountThreadAllocationsDuring([&] { spinner.timerCallback(); }));
}
BENCHMARK(BM_Spinner_Tick)->Unit(benchmark::kMicrosecond);

// A parameter the benchmark moves: the controller reads the value it is given.
class MovingController : public OrvexBench::BenchParameterController {
public:
    // Keeps a reference and not a copy, so that a later change of the value is seen by GetValue.
    // The float has to outlive the controller.
    explicit MovingController(const float& value) : mValue(value) {}
    float GetValue() const override { return mValue; }

private:
    const float& mValue;
};

// Its controllers all read the one mValue, whatever id they are created for. The benchmark moves
// the parameter by writing to mValue and then asking the widget to update.
class MovingGenerator : public DUI::IParameterControllerGenerator {
public:
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new MovingController(mValue);
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
    float mValue = 0.0f;
};

void BM_LiveClock_PaintFullTrail(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Declared before the clock, which is given its address, so it is destroyed after it.
    MovingGenerator generator;
    Ondrel::JuceOndrelLib::LiveClock clock("c", &generator, 0);
    clock.setSize(200, 200);
    clock.GetCurrentDrawable()->SetBackgroundColour(juce::Colour(0xFF303030u));
    clock.GetCurrentDrawable()->Foreground().SetColour(juce::Colour(0xFFE0A030u));
    for (int i = 0; i < 20; ++i) { // 16 positions a twentieth of a turn apart: 15 wedges
        // The values run from 0 to 0.95 and stay below a full turn. Twenty updates are more than
        // the 16 positions, so the trail is full before the first paint is timed.
        generator.mValue = static_cast<float>(i) * 0.05f;
        clock.UpdateViewFromModel(0);
    }
    juce::Image image(juce::Image::ARGB, 200, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        clock.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(100, 100));
    }
}
BENCHMARK(BM_LiveClock_PaintFullTrail)->Unit(benchmark::kMicrosecond);

void BM_TimeRuler_Paint1000Pixels(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The ruler needs a parent whose width is the visible window. The view is declared first and
    // so outlives its child.
    juce::Component view;
    view.setSize(1000, 40);
    Ondrel::JuceOndrelLib::TimeRuler ruler("ruler", 600.0f, 30, 1.0f);
    view.addAndMakeVisible(ruler);
    ruler.setBounds(0, 0, 1000, 40);
    ruler.UpdateAfterChildrenLoading();
    // The argument is the zoom factor: 1 shows the whole axis, 256 shows 1/256 of it. Zooming
    // happens before the loop, so only painting is timed.
    ruler.NewZoom(1.0 / static_cast<double>(state.range(0)), 0.5); // the middle of the axis
    juce::Image image(juce::Image::ARGB, 1000, 40, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.setOrigin(ruler.getX(), 0); // the visible window only, as the view's clip gives it
        ruler.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(500, 5));
    }
}
// Runs the benchmark twice, unzoomed and at 256 times, which shows whether the paint cost grows
// with the ruler's full width or stays tied to the visible part.
BENCHMARK(BM_TimeRuler_Paint1000Pixels)->Arg(1)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_SyncedTimeRuler_Paint4096Steps(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    juce::Component view;
    view.setSize(1000, 60);
    // The ruler gets 4096 steps; at the zoom set below they fill 16000 pixels, a little under 4
    // pixels each.
    Ondrel::JuceOndrelLib::SyncedTimeRuler ruler("ruler", 20, 1.0f, 16, 4096);
    view.addAndMakeVisible(ruler);
    ruler.setBounds(0, 0, 1000, 60);
    ruler.UpdateAfterChildrenLoading();
    ruler.NewZoom(1.0 / 16.0, 0.5); // 16000 pixels: beat lines and labels chosen
    // Called after the zoom, on which the choice of lines and labels depends, and before the loop,
    // so its cost is not in the paint time.
    ruler.ChooseLevels();
    juce::Image image(juce::Image::ARGB, 1000, 60, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // The zoomed ruler starts left of the view, so its x shifts the drawing until the visible
        // middle part falls on the 1000 pixels of the image.
        g.setOrigin(ruler.getX(), 0);
        ruler.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(500, 5));
    }
}
BENCHMARK(BM_SyncedTimeRuler_Paint4096Steps)->Unit(benchmark::kMicrosecond);

} // namespace
