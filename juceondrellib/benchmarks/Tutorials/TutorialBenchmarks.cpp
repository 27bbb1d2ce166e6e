// Tutorials: reading a tutorial set of 12 files of 6 steps each (the engine
// reads its set twice per GUI build), the outline of 50 focus holes, the text
// box's rebuild for a step of 6 items, the focus overlay's rebuild of a busy
// step and its OpenGL work per frame.
#include "DeclarativeUI/builder/SShared.h"
#include "Tutorials/RectangleOutline.h"
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutoTextDisplay.h"
#include "Tutorials/TutorialFileReader.h"

#include "opengl/XvfbSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;

// A folder of tutorials shaped like the shipped ones, removed at the end.
class TutorialSet {
public:
    TutorialSet()
    {
        // mkdtemp writes the unique ending over the six X characters in place, so the pattern must
        // be a writable string; it becomes the root only when the folder was made.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-tutobench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            mRoot = pattern;
        for (int file = 0; file < 12; ++file) {
            // Three categories share the 12 files: files 0, 3, 6 and 9 are in "Category 0". The
            // root node stays open here and is closed when the text is written.
            std::string text = "<?xml version=\"1.0\"?><rootnode><category title=\"Category " +
                               std::to_string(file % 3) + "\"/>";
            // Each step is a set of parameters and a signal followed by its screen. The doubled
            // backslash in the tooltip puts a backslash and an "n" into the file, not a line
            // break.
            for (int step = 0; step < 6; ++step)
                text += "<set><multiple_params param=\"" + std::to_string(step) +
                        "\" title=\"x:0.5\"/><signal dest=\"Panel\" slot=\"Show\" value=\"1\"/></set>"
                        "<screen cond=\"next\" title=\"Step " + std::to_string(step) +
                        "\" components=\"A;B\"><body style=\"body\" text=\"Some explaining text for the step.\"/>"
                        "<zone x=\"10\" y=\"20\" w=\"300\" h=\"200\" id=\"1\"/><zone x=\"400\" y=\"20\" w=\"300\" "
                        "h=\"200\" id=\"2\"/><tooltip id=\"1\" text=\"A tip\\non two lines\"/></screen>";
            std::ofstream(mRoot + "/" + std::to_string(file) + "_Tutorial.xml") << text << "</rootnode>";
        }
    }
    ~TutorialSet()
    {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    // A copy would remove the folder while the other object still used it.
    TutorialSet(const TutorialSet&) = delete;
    TutorialSet& operator=(const TutorialSet&) = delete;
    const std::string& Root() const { return mRoot; }

private:
    std::string mRoot;
};

void BM_ReadTutorialSet12Files(benchmark::State& state)
{
    const TutorialSet set;
    DeclarativeUI::SShared shared;
    // Answers -1 for whatever name it is asked, so the reading needs no parameter table.
    shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
    std::size_t count = 0;
    for (auto _ : state) {
        // The results are made anew in each round, so nothing piles up; their allocation and
        // release are part of the time.
        std::vector<Tutorials::TutorialFile> files;
        std::vector<Tutorials::Tutorial> tutorials;
        std::vector<uint32_t> ids;
        std::string news;
        bool hasCategory = false;
        // The listing fills the files that the next call reads, so the order of the two matters.
        Tutorials::TutorialFileReader::ListTutorialFiles(files, set.Root());
        Tutorials::TutorialFileReader::GetTutosAndParams(files, tutorials, hasCategory, ids, news, shared,
                                                         set.Root() + "/");
        // Copied out because the vector dies with the round; the counter then shows how many
        // tutorials the time stands for.
        count = tutorials.size();
        benchmark::DoNotOptimize(tutorials.data());
    }
    state.counters["tutorials"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadTutorialSet12Files)->Unit(benchmark::kMillisecond);

// 50 holes in touching rows of five, as a busy step with highlighted components gives.
void BM_ToOutlinePath50Holes(benchmark::State& state)
{
    std::vector<juce::Rectangle<int>> holes;
    // Odd rows are shifted by a full row width, 5 * 40 = 200: row 0 covers x from 0 to 200 and row
    // 1 from 200 to 400, so neighbouring rows meet only at a corner, here (200, 30).
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 5; ++column)
            holes.emplace_back(column * 40 + (row % 2) * 200, row * 30, 40, 30);
    for (auto _ : state) {
        juce::Path path = Tutorials::toOutlinePath(holes);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_ToOutlinePath50Holes)->Unit(benchmark::kMicrosecond);

// A title, four paragraphs and a header in the default styles, 400 pixels wide.
void BM_TutoTextDisplayUpdateText6Items(benchmark::State& state)
{
    // The window-manager atoms must exist before JUCE first starts, for the OpenGL benchmark below.
    OrvexTest::StartJuceOnce();
    Tutorials::TutoTextDisplay display("Tutorial_TextDisplay");
    display.setBounds(0, 0, 400, 10);
    // The number picks the style: 0 is the title, 1 the header and 2 a paragraph.
    std::vector<Tutorials::TextItem> items{{0, "The filter section"}};
    for (int paragraph = 0; paragraph < 4; ++paragraph)
        items.push_back({2, "Turn the cutoff knob to open and close the filter, and listen to how the resonance "
                            "colours the sound around the cutoff frequency."});
    items.push_back({1, "Try it"});
    // The items are set once; each round then rebuilds the same text.
    display.SetTextItems(items);
    for (auto _ : state) {
        display.UpdateText();
        benchmark::DoNotOptimize(display.getHeight());
    }
}
BENCHMARK(BM_TutoTextDisplayUpdateText6Items)->Unit(benchmark::kMicrosecond);

// The overlay of a 1800 x 1000 panel with 20 zones in rows and 10 highlighted components.
class BusyOverlay {
public:
    BusyOverlay()
    {
        root.setBounds(0, 0, 1800, 1000);
        for (int i = 0; i < 10; ++i) {
            auto component = std::make_unique<DeclarativeUI::SmartComponent>("Knob " + std::to_string(i));
            // The last knob ends at x = 100 + 9 * 160 + 80 = 1620, inside the root. At y = 800 the
            // knobs lie below the zones, which end at 560, so holes of the two kinds do not merge.
            component->setBounds(100 + i * 160, 800, 80, 80);
            root.addAndMakeVisible(*component);
            components.push_back(std::move(component));
        }
        focus = std::make_unique<Tutorials::TutoFocusComponent>("Tutorial_Focus", shared);
        focus->setBounds(root.getLocalBounds());
        // Added without being shown, then made visible by the next line once its bounds and parent
        // are set.
        root.addChildComponent(*focus);
        focus->setVisible(true);
        for (int i = 0; i < 20; ++i) {
            Tutorials::Zone zone;
            // The ids run from 1 to 9 and repeat, so zones 0, 9 and 18 all have the id "1".
            zone.id = std::to_string(i % 9 + 1);
            // Two rows of ten with gaps of 20: zone 13 is at x = 40 + 3 * 170 = 550 and y = 60 +
            // 300 = 360.
            zone.x = 40 + (i % 10) * 170;
            zone.y = 60 + (i / 10) * 300;
            zone.w = 150;
            zone.h = 200;
            // The zones go straight into the overlay's list, so their scaled bounds are filled in
            // by hand, here at a scale of one.
            zone.scaledBounds = {zone.x, zone.y, zone.w, zone.h};
            focus->GetZones().push_back(zone);
        }
        // Plain pointers only; the components vector stays the owner.
        std::vector<DeclarativeUI::SmartComponent*> highlighted;
        for (auto& component : components)
            highlighted.push_back(component.get());
        focus->SetHighlighted(highlighted);
    }
    ~BusyOverlay()
    {
        // The overlay was given pointers to the components, so it goes before them, and both go
        // while their parent, root, still exists.
        focus.reset();
        components.clear();
    }

    // The overlay is built with this object, so it is declared before it and outlives it.
    DeclarativeUI::SShared shared;
    DeclarativeUI::SmartComponent root{"Root"};
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> components;
    std::unique_ptr<Tutorials::TutoFocusComponent> focus;
};

void BM_TutoFocusUpdateFocusRegions20Zones10Components(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    BusyOverlay overlay;
    for (auto _ : state) {
        overlay.focus->UpdateFocusRegions();
        benchmark::DoNotOptimize(overlay.focus->GetDarkArea().getNumRectangles());
    }
    // The sizes of the last result, so that a change in time can be told from a change in the
    // amount of geometry.
    state.counters["dark"] = overlay.focus->GetDarkArea().getNumRectangles();
    state.counters["polylines"] = static_cast<double>(overlay.focus->GetOutline().size());
}
BENCHMARK(BM_TutoFocusUpdateFocusRegions20Zones10Components)->Unit(benchmark::kMicrosecond);

// The overlay's own OpenGL work in a frame (dark quads and outline bands), under Mesa: the
// submission alone (argument 0), or until Mesa has rasterised it (argument 1).
void BM_TutoFocusOpenGLFrame20Zones(benchmark::State& state)
{
    if (!OrvexTest::HasXDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    OrvexTest::StartJuceOnce();
    BusyOverlay overlay;
    // Done once before the loop, which then times drawing and not the rebuild of the regions.
    overlay.focus->UpdateFocusRegions();
    OrvexTest::OpenGLWindow window(1800, 1000);
    if (!window.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The whole timing loop runs inside one call of Run, so the cost of entering it is not counted
    // per frame.
    window.Run([&] {
        using namespace juce::gl;
        glViewport(0, 0, 1800, 1000);
        for (auto _ : state) {
            overlay.focus->RenderOpenGLBeforeTexture();
            // glFinish returns only when the commands given so far are complete, so a round then
            // includes the drawing itself.
            if (state.range(0) != 0)
                glFinish();
        }
    });
    window.Close();
}
// Wall-clock time, because waiting in glFinish uses little processor time on this thread and would
// otherwise hardly count.
BENCHMARK(BM_TutoFocusOpenGLFrame20Zones)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
