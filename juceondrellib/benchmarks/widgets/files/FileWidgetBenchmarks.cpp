// The file widgets: the mini file browser's menu and its "next" step over
// three folders of 500 files, the local-preset menu of 200 presets in 10
// sections (menus answered at once), and a drop check of 50 paths against a
// wildcard.
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "TemporaryFolder.h"
#include "ParamStateBenchSupport.h"
#include "widgets/files/FileDropTarget.h"
#include "widgets/presets/LocalPresetComboboxBrowser.h"
#include "widgets/files/MiniFileBrowser.h"
#include "Utils/PopupMenuRunner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Creates missing parent folders first, because an ofstream does not. The temporary stream is
// closed at the end of its statement, so the content is written out before the function returns,
// and an existing file is replaced.
void Touch(const std::filesystem::path& path, const std::string& content = "x")
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// Three folders of 500 ".xml" files each.
struct ThreeFolders {
    // Writes 1500 files, from f0/file0.xml to f2/file499.xml, and records one SubNode for each
    // folder. This is slow, so the benchmarks construct the struct before their timed loop.
    ThreeFolders()
    {
        for (int folder = 0; folder < 3; ++folder) {
            SubNode sub;
            sub.text = mFolder.Path() + "/f" + std::to_string(folder);
            for (int i = 0; i < 500; ++i)
                Touch(sub.text + "/file" + std::to_string(i) + ".xml");
            mSubNodes.push_back(sub);
        }
    }
    using SubNode = MiniFileBrowser::SubNode;
    // Declared first, so it is constructed before the others and destroyed after them.
    TemporaryFolder mFolder;
    std::vector<SubNode> mSubNodes;
    DeclarativeUI::SShared mShared;
};

// Installs a shower that answers any popup menu with 0, JUCE's result for a menu closed without a
// choice. It calls done at once, so no window opens and no event loop is needed. Being a static
// local, it is installed on the first call and stays until the program ends.
const PopupMenuRunner::ScopedShower& AnswerNothing()
{
    static const PopupMenuRunner::ScopedShower shower(
        [](const juce::PopupMenu&, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) { done(0); });
    return shower;
}

void BM_MiniFileBrowser_OpenMenu3x500(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Must come before the first mouseDown, which opens the menu.
    AnswerNothing();
    ThreeFolders folders;
    MiniFileBrowser browser("m", folders.mSubNodes, {".xml"}, folders.mShared);
    browser.setBounds(0, 0, 120, 20);
    // One event is reused for all iterations, so building it is not timed.
    const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), {1, 1}, {}, 0, 0, 0, 0, 0, &browser,
                             &browser, juce::Time(), {1, 1}, juce::Time(), 1, false);
    for (auto _ : state) {
        browser.mouseDown(e);
        benchmark::DoNotOptimize(browser.GetFileSet().size());
    }
}
BENCHMARK(BM_MiniFileBrowser_OpenMenu3x500)->Unit(benchmark::kMillisecond);

void BM_MiniFileBrowser_Next3x500(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    ThreeFolders folders;
    MiniFileBrowser browser("m", folders.mSubNodes, {".xml"}, folders.mShared);
    DeclarativeUI::SignalInfo slot;
    browser.GetSlot("SetFile", slot);
    // The slot's value is unwrapped into a plain function here, so the lookup by name and the cast
    // stay out of the measurement.
    const auto next = DeclarativeUI::SignalValueCast<std::function<void(const std::string&)>>(slot.value);
    for (auto _ : state) {
        // The browser keeps its position between calls, so an iteration starts from the file the
        // one before it reached.
        next("next");
        benchmark::DoNotOptimize(browser.GetCurrentFilePath().size());
    }
}
BENCHMARK(BM_MiniFileBrowser_Next3x500)->Unit(benchmark::kMillisecond);

void BM_LocalPresetMenu200In10Sections(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TemporaryFolder folder;
    // Ten folders S0 to S9 with twenty presets each make the 200 entries, for example
    // S3/p7.lpreset. The folder is what makes a section.
    for (int section = 0; section < 10; ++section)
        for (int i = 0; i < 20; ++i)
            Touch(folder.Path() + "/resources/presets/Factory/S" + std::to_string(section) + "/p" + std::to_string(i) +
                      ".lpreset",
                  "<rootnode><protection flag='Factory'/><size nb-params='1'/><param id='0' value='0.5'/></rootnode>");
    OrvexBench::TableGenerator parameters;
    const auto manager = parameters.LocalPresets(folder.Path(), 1, true);
    LocalPresetComboboxBrowser browser("p");
    // The browser is linked before BuildMenu because the manager supplies the presets. The manager
    // is declared first and so outlives the browser.
    manager->LinkHandler(&browser);
    for (auto _ : state) {
        // The context dies at the end of the iteration, so freeing the menu is timed along with
        // building it.
        auto context = browser.BuildMenu();
        benchmark::DoNotOptimize(context->items.size());
    }
}
BENCHMARK(BM_LocalPresetMenu200In10Sections)->Unit(benchmark::kMillisecond);

void BM_FileDropTarget_Interest50Paths(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TemporaryFolder folder;
    juce::StringArray paths;
    for (int i = 0; i < 50; ++i) {
        const std::string path = folder.Path() + "/sample" + std::to_string(i) + ".wav";
        Touch(path);
        paths.add(path);
    }
    FileDropTargetAttributes attributes;
    attributes.mAcceptMultiple = true;
    // The regular expression is compiled once during the setup; the loop pays only for matching.
    attributes.mPattern = std::regex(FileDropTargetAttributes::WildcardToRegex("*.wav;*.aif"));
    FileDropTarget target("t", std::move(attributes));
    // All 50 names end in .wav and match the first wildcard, so no mismatch can cut the check
    // short.
    for (auto _ : state)
        benchmark::DoNotOptimize(target.isInterestedInFileDrag(paths));
}
BENCHMARK(BM_FileDropTarget_Interest50Paths)->Unit(benchmark::kMicrosecond);

} // namespace
