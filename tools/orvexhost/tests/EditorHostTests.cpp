// The plug-in's editor opened by the test host in a window on a virtual X
// display: the bundle as built, and a copy whose resources hold a small GUI
// description (the root's size comes from its components node), driven by commands; the console's
// GUI commands reaching the shipped panel in the console's editor mode.
#include "ConsoleHostProcess.h"
#include "DrivenEditor.h"
#include "HostRun.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>
#include "BuildTreePath.h"

namespace {

const std::string kFixtureGui = std::string(OrvexTest::BuildTreePath(ORVEX_EDITOR_FIXTURES)) + "/Orvex V3_gui.xml";

struct EditorBundle : BundleCopy {
    explicit EditorBundle(const char* name)
        : BundleCopy(name, "gui info\ntiming notice\ndescription info\ninit info\n")
    {
        // In place of the shipped panel.
        std::filesystem::copy_file(kFixtureGui, resources / "Orvex V3_gui.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string Snapshot() const { return (root / "editor.png").string(); }
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The distinct colours of an image (up to a limit).
size_t DistinctColours(const juce::Image& image, size_t limit)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight() && colours.size() < limit; y += 2)
        for (int x = 0; x < image.getWidth() && colours.size() < limit; x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return colours.size();
}

} // namespace

TEST(EditorHost, OpensTheGuiInItsWindowAtTheSizeOfTheGui)
{
    const EditorBundle copy("orvex-editor-open-test");
    const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --snapshot " + ShellWord(copy.Snapshot()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("view: 640x400\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("editor: 640x400\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("X errors: 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("BaseController::createView : "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("In : JucedBaseView::attached"), std::string::npos) << run.output;

    const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(copy.Snapshot()));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getHeight(), 400);
    // The fixture paints several areas: a picture of one colour means nothing was drawn.
    EXPECT_GE(DistinctColours(image, 8), 4u);
    // The header's colour at its place, the panel's below it.
    EXPECT_EQ(image.getPixelAt(600, 20).getARGB(), juce::Colour(0xFFC8782Au).getARGB());
    EXPECT_EQ(image.getPixelAt(500, 300).getARGB(), juce::Colour(0xFF2F4A66u).getARGB());
}

TEST(EditorHost, ReopeningReusesTheGuiBuiltOnce)
{
    const EditorBundle copy("orvex-editor-reopen-test");
    const CommandRun run =
        copy.Host("editor " + ShellWord(copy.bundle.string()) + " --reopen --snapshot " + ShellWord(copy.Snapshot()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("reopened\n"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "BaseController::createView : "), 2u) << run.output;
    // The GUI description is read by the first view only.
    EXPECT_EQ(Count(run.output, "UIBuilder::BuildUI : "), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "In : JucedBaseView::attached"), 2u) << run.output;
    const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(copy.Snapshot()));
    ASSERT_TRUE(image.isValid());
    EXPECT_GE(DistinctColours(image, 8), 4u);
}

TEST(EditorHost, ManyOpenAndCloseCyclesLeaveNoXError)
{
    const EditorBundle copy("orvex-editor-cycles-test");
    const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --cycles 20 --seconds 0.3");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cycles: 20\n"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "BaseController::createView : "), 21u) << run.output;
    EXPECT_NE(run.output.find("X errors: 0\n"), std::string::npos) << run.output;
}

// A validator's life cycle, whole, in each run: create, play on an audio thread of the host's, open
// and close the shipped editor on the host's thread meanwhile, stop, release, terminate, unload at the
// end of the process. A few runs, each ending cleanly.
TEST(EditorHost, TheWholeLifeCycleWithAudioOnItsOwnThreadEndsCleanly)
{
    const BundleCopy copy("orvex-editor-life-cycle-test", "");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const CommandRun cycle =
            copy.Host("editor " + ShellWord(copy.bundle.string()) + " --audio --cycles 2 --seconds 0.2");
        ASSERT_EQ(cycle.status, 0) << cycle.output;
        EXPECT_NE(cycle.output.find("cycles: 2\n"), std::string::npos) << cycle.output;
        EXPECT_NE(cycle.output.find("X errors: 0\n"), std::string::npos) << cycle.output;
    }
}

TEST(EditorHost, TheBundleWithoutAGuiDescriptionStillGivesAViewAndTheHostGoesOn)
{
    const BundleCopy copy("orvex-editor-nogui-test", "description info\ntiming notice\n");
    std::filesystem::remove(copy.resources / "Orvex V3_gui.xml");
    const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.3");
    // Nothing gives the root a size (the host keeps its smallest window): no crash, no X error.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
    EXPECT_NE(run.output.find("[XML] File not found Orvex V3_gui.xml"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("BaseController::createView : "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("X errors: 0\n"), std::string::npos) << run.output;
}

// A GUI file that cannot be read (a FIFO, a file over the bound, an unreadable one) opened an empty
// 10 x 10 view: the editor now has the error panel's size and shows which file it could not read and
// why, as the log does.
TEST(EditorHost, AGuiFileThatCannotBeReadIsNamedWithTheReasonOnAPanelSizedView)
{
    std::vector<HostileFile> kinds{HostileFile::kFifo, HostileFile::kOverBound};
    for (const char* file : {"Orvex V3_gui.xml", "gui_xml/constants.xml", "gui_xml/lookandfeel.xml"})
        for (const HostileFile kind : kinds) {
            SCOPED_TRACE(std::string(file) + ", " + Describe(kind));
            const BundleCopy copy("orvex-editor-unreadable-test", "gui info\ndescription info\n");
            const std::string path = (copy.resources / file).string();
            PlaceHostileFile(kind, path, std::uintmax_t{64} << 20);
            const std::string snapshot = (copy.root / "error.png").string();
            const CommandRun run =
                copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.3 --snapshot " + ShellWord(snapshot));
            ASSERT_EQ(run.status, 0) << run.output;
            const std::string reason =
                kind == HostileFile::kFifo ? " is not a regular file" : " is larger than 67108864 bytes";
            EXPECT_NE(run.output.find("| error   | [XML] " ), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(path + reason), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("editor: 600x360\n"), std::string::npos) << run.output;
            const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(snapshot));
            ASSERT_TRUE(image.isValid());
            EXPECT_EQ(image.getWidth(), 600);
            // White text in the message box, over the darkened view.
            int text = 0;
            for (int y = 95; y < 265; ++y)
                for (int x = 155; x < 445; ++x)
                    text += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
            EXPECT_GT(text, 400);
        }
}

// The view's copy list of GUI files is a development aid: an editor opened in a release run never
// looks at it (a FIFO there is not even refused), one in the developer mode reads it (and refuses
// the FIFO, saying so).
TEST(EditorHost, TheGuiFileCopyListIsReadOnlyInTheDeveloperMode)
{
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer mode" : "release run");
        const EditorBundle copy("orvex-editor-copylist-test");
        const std::filesystem::path list = copy.resources / "tmp" / "xml_files.txt";
        std::filesystem::create_directories(list.parent_path());
        ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        if (developer) {
            std::filesystem::create_directories(copy.home / ".local" / "share" / "Ondrel");
            std::ofstream(copy.home / ".local" / "share" / "Ondrel" / "debugmode.txt") << "";
        }
        const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.3");
        ASSERT_EQ(run.status, 0) << run.output;
        if (developer) {
            EXPECT_NE(run.output.find(list.string() + " is not a regular file"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(Count(run.output, "xml_files.txt"), 0u) << run.output;
        }
    }
}

TEST(EditorHost, AnOpenEditorLeftAloneDrawsNothing)
{
    const EditorBundle copy("orvex-editor-idle-test");
    const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.5 --idle 2");
    ASSERT_EQ(run.status, 0) << run.output;
    // X saw no drawing into the plug-in's window while nothing changed (the CPU share
    // depends on the machine's load and is reported, not checked here).
    EXPECT_NE(run.output.find(", damaged rectangles: 0\n"), std::string::npos) << run.output;
}

TEST(EditorHost, TheShippedPanelOpensWithoutErrorAndLeftAloneDrawsNothing)
{
    const BundleCopy copy("orvex-editor-panel-test", "gui info\n");
    const std::string snapshot = (copy.root / "panel.png").string();
    const CommandRun run =
        copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 1.5 --idle 2 --snapshot " + ShellWord(snapshot));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Error on parse file"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("X errors: 0\n"), std::string::npos) << run.output;
    // The display fits the largest size; once the first paints are done (the loop's first 1.5 s), left alone
    // with the pointer away, nothing repaints.
    EXPECT_NE(run.output.find("editor: 1800x1250\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", damaged rectangles: 0\n"), std::string::npos) << run.output;
    const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(snapshot));
    ASSERT_TRUE(image.isValid());
    EXPECT_GE(DistinctColours(image, 64), 32u);
}

// The documents folder (where exports start) is looked up through the desktop's user-dirs.dirs:
// whatever stands there, the panel opens and the host ends.
TEST(EditorHost, WhateverStandsAtTheDesktopsFolderListThePanelOpens)
{
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        const BundleCopy copy("orvex-editor-user-dirs-test", "gui error\n");
        const std::filesystem::path list = copy.home / ".config" / "user-dirs.dirs";
        std::filesystem::create_directories(list.parent_path());
        PlaceHostileFile(kind, list.string(), 64 * 1024);
        const CommandRun run = ::Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.5",
                                      "HOME=" + ShellWord(copy.home.string()) + " XDG_DATA_HOME=" +
                                          ShellWord((copy.home / ".local" / "share").string()) + " XDG_CONFIG_HOME=" +
                                          ShellWord(list.parent_path().string()));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("editor: "), std::string::npos) << run.output;
    }
}

// On a fresh preference file, installed as the README says, the shipped panel offers the tour in the
// middle of the panel, over a darkened panel, and remembers that it did: the next opening shows the panel
// alone.
TEST(EditorHost, TheShippedPanelOffersTheTourAtItsFirstOpeningOnly)
{
    const BundleCopy copy("orvex-editor-tour-test", "gui info\n");
    copy.InstallSharedLibrary();
    // The preferences live in the user's folder, never in the bundle.
    const std::filesystem::path preferences = copy.userData / "tmp" / "plugin.pref.xml";
    const auto open = [&](const std::string& name) {
        const std::string snapshot = (copy.root / name).string();
        const CommandRun run =
            copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 1 --snapshot " + ShellWord(snapshot));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("X errors: 0\n"), std::string::npos) << run.output;
        return juce::ImageFileFormat::loadFrom(juce::File(snapshot));
    };
    const juce::Image first = open("first.png");
    std::ifstream file(preferences);
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("<gui name=\"StartTutoOnLaunch\" value=\"0.000000\"/>"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<gui name=\"StartNewsTuto\" value=\"3.000000\"/>"), std::string::npos) << stored;
    const juce::Image second = open("second.png");
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(first.getBounds(), second.getBounds());
    // The prompt (480 x 220, centred on the 1800 x 1250 panel) covers what the second opening shows there;
    // away from it the first opening shows the panel darker (the prompt's backdrop), the second as it is.
    const auto share = [&](juce::Rectangle<int> area, auto&& test) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                count += test(first.getPixelAt(x, y), second.getPixelAt(x, y)) ? 1 : 0;
        return static_cast<double>(count) / (area.getWidth() * area.getHeight() / 4);
    };
    const auto brightness = [](juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
    EXPECT_GT(share({660, 515, 480, 220}, [](juce::Colour a, juce::Colour b) { return a != b; }), 0.3);
    EXPECT_GT(share({0, 54, 600, 400},
                    [&](juce::Colour a, juce::Colour b) { return brightness(a) < brightness(b); }),
              0.9);
}

// The size chosen on a large display is stored with the preferences; opened later on a display smaller
// than that size, the panel takes the largest size that fits instead of reaching beyond the screen.
TEST(EditorHost, OnASmallerDisplayTheStoredSizeGivesWayToOneThatFits)
{
    const BundleCopy copy("orvex-editor-small-display-test", "gui info\n");
    const std::string editor = "editor " + ShellWord(copy.bundle.string()) + " --snapshot ";
    const CommandRun large = copy.Host(editor + ShellWord((copy.root / "large.png").string()));
    ASSERT_EQ(large.status, 0) << large.output;
    EXPECT_NE(large.output.find("editor: 1800x1250\n"), std::string::npos) << large.output;

    const std::string smallDisplay = "bash " + ShellWord(OrvexTest::BuildTreePath(ORVEX_X_SERVER_RUN_PATH)) + " -s " +
                                     ShellWord("-noreset -screen 0 1280x900x24");
    const CommandRun small = Execute(smallDisplay + " " + ShellWord(OrvexTest::BuildTreePath(ORVEX_HOST_PATH)) + " " +
                                     editor + ShellWord((copy.root / "small.png").string()));
    ASSERT_EQ(small.status, 0) << small.output;
    EXPECT_NE(small.output.find("editor: 1080x750\n"), std::string::npos) << small.output;
    EXPECT_NE(small.output.find("X errors: 0\n"), std::string::npos) << small.output;
}

// A lamp and a read-out bound to the plug-in's parameters: the editor shows
// their values and host changes (--set) move them.
TEST(EditorHost, LampsAndReadOutsFollowTheirParameters)
{
    const BundleCopy copy("orvex-editor-lamp-test", "gui info\n");
    std::ofstream(copy.resources / "Orvex V3_gui.xml")
        << "<rootnode syntax_version='1'><components x='0' y='0' w='240' h='80' bg-color='#FF000000'>"
           "<led title='Lamp' param='SYNCHRO_OSC1' x='10' y='10' w='40' h='20' fg-color='#FF00FF00' "
           "bg-color='#FF0000FF'/>"
           "<paramtext title='Readout' param='RANGE_OSC1' x='60' y='10' w='170' h='30' text-color='#FFFFFFFF' "
           "text-fontsize='16'/></components></rootnode>";
    // The first value differs from the default, so each parameter really changes twice.
    const auto shot = [&copy](const std::string& name, const std::string& sets) {
        const std::string snapshot = (copy.root / name).string();
        const CommandRun run = copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 0.5 " + sets +
                                    " --snapshot " + ShellWord(snapshot));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("Error on parse file"), std::string::npos) << run.output;
        return juce::ImageFileFormat::loadFrom(juce::File(snapshot));
    };
    const juce::Image off = shot("off.png", "--set SYNCHRO_OSC1=1 --set SYNCHRO_OSC1=0 --set RANGE_OSC1=1 --set RANGE_OSC1=0");
    const juce::Image on = shot("on.png", "--set SYNCHRO_OSC1=1 --set RANGE_OSC1=0 --set RANGE_OSC1=1");
    ASSERT_TRUE(off.isValid() && on.isValid());
    // The lamp's inner ellipse (6..34 x 6..14 of 40 x 20): transparent over the outer one when off, lit when on.
    EXPECT_EQ(off.getPixelAt(30, 20).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(on.getPixelAt(30, 20).getARGB(), 0xFF00FF00u);
    // The read-out's text: "Low (0.3-30 Hz)" against "1 Octave Above".
    int differing = 0;
    int lit = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 60; x < 230; ++x) {
            differing += off.getPixelAt(x, y) != on.getPixelAt(x, y) ? 1 : 0;
            lit += on.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
        }
    EXPECT_GT(lit, 20) << "the read-out shows a text";
    EXPECT_GT(differing, 20) << "another value, another text";
}

// A script drives the open editor through the host's stdin: each command answered in order on
// stdout, a bad one with an error that leaves the session going; components read back by name
// with their places on the small panel, and whether a click at their centre reaches them.
TEST(EditorHost, ADrivenEditorAnswersEachCommandInOrderAndQuitsCleanly)
{
    const EditorBundle copy("orvex-editor-driven-test");
    DrivenEditor editor(OrvexTest::BuildTreePath(ORVEX_HOST_PATH), copy.bundle.string(),
                        {"HOME=" + copy.home.string(), "XDG_DATA_HOME=" + (copy.home / ".local" / "share").string()},
                        copy.root / "host.log");
    const std::string ready = editor.WaitReady(std::chrono::seconds(90));
    ASSERT_EQ(ready.rfind("ready window 0x", 0), 0u) << ready << editor.Log();
    EXPECT_NE(ready.find(" size 640x400"), std::string::npos) << ready;

    const auto lines = [&](const std::string& command) {
        const DrivenEditor::Reply reply = editor.Ask(command);
        EXPECT_TRUE(reply.ok) << command << ": " << reply.error;
        return reply.lines;
    };
    const auto has = [](const std::vector<std::string>& all, const std::string& line) {
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    const std::vector<std::string> caption = lines("component Caption");
    EXPECT_TRUE(has(caption, "showing 1") && has(caption, "bounds 24 12 400 40") && has(caption, "text Orvex V3") &&
                has(caption, "reached 1"))
        << ::testing::PrintToString(caption);
    // The caption lies over the header's centre: a click there reaches the caption, not the header.
    EXPECT_TRUE(has(lines("component Header"), "reached 0"));
    EXPECT_TRUE(has(lines("component Knob"), "bounds 80 140 120 120"));
    EXPECT_EQ(lines("size"), std::vector<std::string>{"size 640x400"});
    EXPECT_EQ(lines("get VOLUME_GENERAL").front().rfind("value 0.", 0), 0u);
    EXPECT_EQ(lines("state VOLUME_GENERAL").front().rfind("value 0.", 0), 0u);
    EXPECT_TRUE(lines("note on 1 60 100").empty());
    EXPECT_TRUE(lines("cc 1 74 127").empty());

    const struct {
        std::string command;
        std::string error;
    } refused[] = {
        {"component Nowhere", "error: no component named \"Nowhere\""},
        {"get Nowhere", "error: the plug-in has no parameter named \"Nowhere\""},
        {"state Nowhere", "error: the plug-in's state holds no value named \"Nowhere\""},
        {"cc 1 200 1", "error: the controller is a number from 0 to 129, got \"200\""},
        {"cc 17 1 1", "error: the channel is a number from 1 to 16, got \"17\""},
        {"note up 1 60 100", "error: note on|off channel note velocity"},
        {"frobnicate",
         "error: unknown command \"frobnicate\" (get, state, gestures, cc, note, component, size, snapshot, screenshot, close, quit)"},
        {std::string(5000, 'x'), "error: a command line is at most 4096 bytes long"},
    };
    for (const auto& entry : refused) {
        const DrivenEditor::Reply reply = editor.Ask(entry.command);
        EXPECT_FALSE(reply.ok) << entry.command.substr(0, 40);
        EXPECT_EQ(reply.error, entry.error);
    }
    // The session goes on after the errors.
    EXPECT_EQ(lines("size"), std::vector<std::string>{"size 640x400"});
    // The window shows once it is drawn, which comes after "ready" (on a busy machine, seconds later):
    // a picture of one colour is asked for again, within a bound.
    const auto drawn = [&](const std::string& command, const std::string& path) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        juce::Image image;
        bool answered = true;
        do {
            const std::vector<std::string> reply = lines(command + " " + path);
            answered = reply == std::vector<std::string>{command + " 640x400"};
            EXPECT_TRUE(answered) << ::testing::PrintToString(reply);
            image = juce::ImageFileFormat::loadFrom(juce::File(path));
        } while (answered && DistinctColours(image, 2) < 2 && std::chrono::steady_clock::now() < end);
        EXPECT_GE(DistinctColours(image, 2), 2u) << "the " << command << " never showed the panel drawn in 60 s";
        return image;
    };
    const std::string picture = (copy.root / "driven.png").string();
    EXPECT_EQ(drawn("snapshot", picture).getPixelAt(600, 20).getARGB(), juce::Colour(0xFFC8782Au).getARGB());
    // The screen over the window: the same pixels where nothing covers the window.
    const std::string screen = (copy.root / "screen.png").string();
    EXPECT_EQ(drawn("screenshot", screen).getPixelAt(600, 20).getARGB(), juce::Colour(0xFFC8782Au).getARGB());
    EXPECT_TRUE(editor.Quit()) << editor.Log();
    EXPECT_NE(editor.Log().find("X errors: 0\n"), std::string::npos) << editor.Log();
}

// "orvexhost console --editor": the standalone application with its editor open, so that the
// console's click reaches a button of the shipped panel and changes the parameter it switches.
TEST(EditorHost, TheConsolesClickReachesAPanelButtonInEditorMode)
{
    using namespace ConsoleTesting;
    const PrivateFolder folder;
    ConsoleHostProcess host(folder.Path(), "host.txt", OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), {"--editor"});
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitUntil([&] { return ConsoleCommand(folder.Path(), "help").status == 0; })) << host.Output();
    EXPECT_NE(host.Output().find("editor: open\n"), std::string::npos) << host.Output();
    const std::string before = ConsoleCommand(folder.Path(), "'get ON_CHORUS'").output;
    const CommandRun click = ConsoleCommand(folder.Path(), "'click ON_CHORUS'");
    EXPECT_EQ(click.status, 0) << click.output;
    EXPECT_EQ(click.output.find("Error"), std::string::npos) << click.output;
    EXPECT_TRUE(WaitUntil([&] { return ConsoleCommand(folder.Path(), "'get ON_CHORUS'").output != before; }))
        << before << " stays after the click";
    EXPECT_TRUE(host.Stop()) << host.Output();
    EXPECT_NE(host.Output().find("X errors: 0\n"), std::string::npos) << host.Output();
}
