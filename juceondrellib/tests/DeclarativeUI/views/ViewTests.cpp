// The view component and the base view without a display: construction,
// signal and slot, frame-rate bookkeeping, the size clamp, load-error
// reports, the error overlay, the native-paint answer, the developer file
// copies and the debug window's listener.
#include "Debug/DebugWindow.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "DeclarativeUI/views/ViewPlatform.h"
#include "GuiTestSupport.h"
#include "files/Resources.h"
#include "files/UserDataFolder.h"
#include "UIBuilderTestSupport.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeBuilder;

// Records alerts and launched addresses instead of showing or opening them.
class PlatformRecorder {
public:
    // Both hooks are set through static calls and capture this, so a recorder has to live longer
    // than the views that may raise an alert.
    PlatformRecorder()
    {
        ViewPlatform::SetAlertShower([this](const ViewPlatform::Alert& alert, std::function<void(int)> done) {
            alerts.push_back(alert);
            // The callback is held back instead of being run, so the test decides when and with
            // which number the alert is answered. A second alert would replace the first one's
            // callback.
            pending = std::move(done);
        });
        ViewPlatform::SetUrlLauncher([this](const std::string& url) {
            urls.push_back(url);
            return true;
        });
    }
    ~PlatformRecorder()
    {
        // The lambdas point to this recorder. Left in place, they would write into a destroyed
        // object at the next alert or launch.
        ViewPlatform::SetAlertShower({});
        ViewPlatform::SetUrlLauncher({});
    }
    std::vector<ViewPlatform::Alert> alerts;
    std::vector<std::string> urls;
    std::function<void(int)> pending;
};

TEST(ViewComponent, NewViewIsOpaqueWithItsFillSignalAndSlot)
{
    ViewComp view("View Component");
    EXPECT_TRUE(view.isOpaque());
    EXPECT_EQ(view.Background().GetColour().getARGB(), 0xEE2A2A2Au);
    EXPECT_EQ(view.GetContext(), &view.GetRootContext());
    SignalInfo info;
    EXPECT_TRUE(view.GetSignal("GuiWillRebuild", info));
    ASSERT_TRUE(view.GetSlot("SetOpenGLRendering", info));
    // A signal's value is type-erased, so the cast has to name the slot's exact function type
    // before it can be called.
    const auto slot = SignalValueCast<std::function<void(int)>>(info.value);
    EXPECT_TRUE(view.IsRenderingEnabled());
    // 1 and 5 switch rendering off and 0 switches it on. Each row starts from the state the one
    // before left, so the zeros between them make every row a real change.
    for (const auto& [value, enabled] : std::vector<std::pair<int, bool>>{{1, false}, {0, true}, {5, false}, {0, true}}) {
        slot(value);
        EXPECT_EQ(view.IsRenderingEnabled(), enabled) << value;
    }
}

TEST(ViewComponent, FrameRateGivesThePeriodAndZeroMeansNoWaiting)
{
    ViewComp view("View Component");
    EXPECT_EQ(view.GetFramePeriodMs(), 20); // 50 frames per second by default
    view.SetFrameRate(10);
    EXPECT_EQ(view.GetFramePeriodMs(), 100);
    EXPECT_EQ(view.GetContextFrameRate(), 10);
    // A rate of 0 has no period to divide out: the period becomes 0, and the context is given
    // kUnlimitedFrameRate instead of 0.
    view.SetFrameRate(0);
    EXPECT_EQ(view.GetFramePeriodMs(), 0);
    EXPECT_EQ(view.GetContextFrameRate(), ViewComp::kUnlimitedFrameRate);
    // 1000 / 3 is 333.3, which is kept as 333 whole milliseconds.
    view.SetFrameRate(3);
    EXPECT_EQ(view.GetFramePeriodMs(), 333);
}

TEST(ViewComponent, HeightIsClampedToTheSpaceBelowOnTheDisplay)
{
    // The two rectangles differ only in height, 1080 against 1040. The limit expected below starts
    // from 1040, so it shows that the second, smaller one is used for the clamp.
    DisplayLookup::SetSource([] {
        return std::vector<DisplayLookup::Display>{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0}};
    });
    ViewComp view("View Component");
    BaseView base(nullptr, &view, true);
    view.SetBaseView(&base);
    view.setTopLeftPosition(0, 100);
    view.SetSize(800, 2000);
    EXPECT_EQ(view.getHeight(), 1040 - 100 - ViewComp::kDisplayBottomMargin);
    // The height asked for is remembered unclamped, apart from the height the view really got.
    EXPECT_EQ(view.mRequestedHeight, 2000);
    EXPECT_EQ(base.getBounds(), juce::Rectangle<int>(0, 0, 800, view.getHeight())); // the base view follows
    // From y = 100, a height of 600 fits, so it is taken as it is and also replaces the remembered
    // 2000.
    view.SetSize(800, 600);
    EXPECT_EQ(view.getHeight(), 600);
    EXPECT_EQ(view.mRequestedHeight, 600);
    // The source is static and would otherwise reach later tests. The checks above are EXPECTs,
    // which go on after a failure; an ASSERT would return before this line.
    DisplayLookup::SetSource({});
}

// Starts each test with an error already in the builder, before a BaseView is attached. The member
// order matters: the builder points to the view, and platform, declared first, is destroyed last,
// so the recording hooks outlast both.
class LoadErrors : public testing::Test {
protected:
    LoadErrors() { builder.mLastError = "[XML] File not existing gui.xml"; }
    PlatformRecorder platform;
    ViewComp view{"View Component"};
    FakeBuilder builder{nullptr, &view};
};

TEST_F(LoadErrors, ShownInTheGuisMessagePopup)
{
    // AddSmartChild takes over the ownership, while addChildComponent below only puts the popup
    // into JUCE's component tree, still hidden. The raw pointer stays usable for as long as the
    // view keeps its child.
    auto* popup = static_cast<MessagePopup*>(view.AddSmartChild(std::make_unique<MessagePopup>("MessagePopup")));
    view.addChildComponent(popup);
    popup->setSize(300, 150);
    // The bounds and the JUCE parent are set while the unique_ptr still holds the child; after the
    // move in the last step it is empty.
    const auto addChild = [popup](std::unique_ptr<SmartComponent> child, int y) {
        child->setBounds(0, y, 300, 20);
        popup->addChildComponent(child.get());
        popup->AddSmartChild(std::move(child));
    };
    addChild(std::make_unique<SmartComponent>("MessagePopup Title"), 0);
    addChild(std::make_unique<SmartComponent>("MessagePopup Message"), 30);
    addChild(std::make_unique<Button>("MessagePopup Buttons 1"), 120);
    addChild(std::make_unique<Button>("MessagePopup Buttons 2"), 120);
    // Called only when the title, the message and both buttons are in place, since the getters
    // used below have to find them.
    popup->UpdateAfterChildrenLoading();
    BaseView base(&builder, &view, false);
    view.SetBaseView(&base);

    const auto& buttons = popup->GetButtons();
    EXPECT_EQ(view.mErrorPopup, popup);
    EXPECT_EQ(popup->GetTitleComponent()->GetText(), "Error");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Error on GUI loading: [XML] File not existing gui.xml");
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_TRUE(buttons[0].button->isVisible());
    // No product address is known: a "Reinstall" that could open nothing is not offered.
    EXPECT_FALSE(buttons[1].button->isVisible());
    EXPECT_TRUE(popup->isVisible());
    // The base view was built with false, yet counts as loaded now: the popup has taken over the
    // report.
    EXPECT_TRUE(base.mGuiLoaded); // no overlay
    EXPECT_TRUE(platform.alerts.empty());

    // Calls the handler directly in place of a mouse click. Acknowledging hides the popup and
    // launches no address.
    popup->OnButtonClicked(buttons[0].button);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(platform.urls.empty());
}

TEST_F(LoadErrors, WithoutPopupTheAlertAndTheOverlay)
{
    // Built as loaded, so the false checked further down can only come from the builder's error,
    // not from this argument.
    BaseView base(&builder, &view, true);
    view.SetBaseView(&base);
    // An ASSERT, because the lines below index alerts[0] and call pending, which is an empty
    // function that would throw if no alert had been raised.
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0].title, "Error while loading the plugin interface");
    EXPECT_EQ(platform.alerts[0].message,
              "Something went wrong, we strongly recommend you to reinstall the product.");
    // Without a product address the box only acknowledges.
    EXPECT_EQ(platform.alerts[0].confirmText, "Ok");
    EXPECT_EQ(platform.alerts[0].cancelText, "");
    EXPECT_FALSE(base.mGuiLoaded);
    // Plays the user's answer to the alert, which must not launch an address either.
    platform.pending(1);
    EXPECT_TRUE(platform.urls.empty());
}

TEST_F(LoadErrors, NoErrorMeansLoaded)
{
    // Removes the error set by the fixture. The base view starts as not loaded, so the true below
    // comes from attaching it without an error.
    builder.mLastError.clear();
    BaseView base(&builder, &view, false);
    view.SetBaseView(&base);
    EXPECT_TRUE(base.mGuiLoaded);
    EXPECT_TRUE(platform.alerts.empty());
    // Attaching links both ways: the builder now refers to the base view, and the view has become
    // its child component.
    EXPECT_EQ(builder.mView, &base);
    EXPECT_EQ(view.getParentComponent(), &base);
}

TEST(BaseView, LogsItsLifeAndAnswersNativePaint)
{
    // Declared outside the inner block, so it still records when the two base views are destroyed
    // at the block's end. That gives two CTOR and two DTOR lines.
    GuiLogRecorder log;
    {
        BaseView alone(nullptr, nullptr, true);
        EXPECT_TRUE(alone.NeedsNativePaint());
        ViewComp view("View Component");
        BaseView base(nullptr, &view, true);
        EXPECT_TRUE(base.NeedsNativePaint()); // no frame yet
        // Set by hand in place of a rendered frame; from then on the native paint is no longer
        // needed.
        view.mFrameRendered = true;
        EXPECT_FALSE(base.NeedsNativePaint());
    }
    EXPECT_EQ(log.CountGui("notice", "CTOR BaseView"), 2u);
    EXPECT_EQ(log.CountGui("notice", "DTOR BaseView"), 2u);
}

TEST(BaseView, ErrorOverlayWithoutBuilder)
{
    // Not loaded and without a builder to ask for an error text, so the overlay falls back to its
    // fixed message.
    BaseView base(nullptr, nullptr, false);
    base.setSize(400, 240);
    juce::Image image(juce::Image::ARGB, 400, 240, true);
    {
        juce::Graphics g(image);
        // A white ground makes the overlay's half-transparent black measurable: 255 at half
        // strength is about 127.
        g.fillAll(juce::Colours::white);
        g.setFont(14.0f);
        base.PaintOverlay(g);
    }
    const std::string png = ::testing::TempDir() + "base_view_overlay.png";
    // JUCE's FileOutputStream appends to an existing file, so the picture of an earlier run has to
    // go first. The PNG is only for looking at; the checks read the image in memory.
    std::filesystem::remove(png);
    juce::FileOutputStream stream{juce::File(png)};
    juce::PNGImageFormat().writeImageToStream(image, stream);

    // Half black over white outside the box; black inside; a white frame.
    const juce::Colour outside = image.getPixelAt(10, 10);
    EXPECT_NEAR(outside.getRed(), 127, 2);
    EXPECT_EQ(outside.getRed(), outside.getBlue());
    // At 400 x 240 the box starts at (100, 60) and is 200 x 120. The point (110, 160) lies in it
    // below both texts, where only the black fill shows.
    EXPECT_EQ(image.getPixelAt(100 + 10, 60 + 100).getARGB(), 0xff000000u); // (w/4, h/4) + inside
    EXPECT_EQ(image.getPixelAt(100, 60 + 50).getARGB(), 0xffffffffu);       // left edge of the frame
    // The last column of the box: 100 + 200 - 1 = 299.
    EXPECT_EQ(image.getPixelAt(299, 60 + 50).getARGB(), 0xffffffffu);       // right edge
    // Both texts leave white pixels: the title row and the message row.
    auto whiteInRows = [&image](int top, int bottom) {
        // The columns 102 to 297 keep clear of the white frame at 100 and 299, which would
        // otherwise be counted as text. The limit of 0.8 leaves out the dim edges of smoothed
        // glyphs.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 102; x < 298; ++x)
                count += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
        return count;
    };
    EXPECT_GT(whiteInRows(62, 84), 20); // "Unexpected error on gui loading", centred in the top eighth
    // The baseline is at 60 + 30 = 90, and bottom is exclusive, so rows 86 to 90 are counted.
    EXPECT_GT(whiteInRows(86, 91), 10); // "Unkwown error" above its baseline at h/4 + h/8
    // Stops before row 179, the bottom line of the frame (60 + 120 - 1).
    EXPECT_EQ(whiteInRows(96, 178), 0); // nothing lower
}

TEST(BaseView, LoadedGuiPaintsNoOverlay)
{
    BaseView base(nullptr, nullptr, true);
    base.setSize(100, 100);
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g(image);
        base.PaintOverlay(g);
    }
    // The image was created cleared, so a value of 0, fully transparent, proves that nothing was
    // drawn.
    EXPECT_EQ(image.getPixelAt(50, 50).getARGB(), 0u);
}

// The "debug" developer mode, the one whose rebuild takes the copy list along, for a scope.
class DeveloperMode {
public:
    // The mode is switched on by the marker file being there; its content is empty. The path is
    // worked out once and kept, so the same file is removed even if the Resources instance is
    // replaced meanwhile.
    DeveloperMode()
        : mMarker(Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/Ondrel/debugmode.txt")
    {
        // An ofstream creates the file but not its folder.
        std::filesystem::create_directories(std::filesystem::path(mMarker).parent_path());
        std::ofstream(mMarker) << "";
    }
    ~DeveloperMode() { Off(); }
    // May run twice, once from a test and once from the destructor: removing a missing file is no
    // error. The error_code overload keeps other failures from throwing out of the destructor.
    void Off() const
    {
        std::error_code ignored;
        std::filesystem::remove(mMarker, ignored);
    }

private:
    std::string mMarker;
};

// The folder has to be declared before the mode: its constructor renews the Resources instance
// that the mode then asks for the marker's path.
class XmlFileCopies : public testing::Test {
protected:
    std::string Source(const std::string& name, const std::string& content) { return folder.Write(name, content); }
    void List(const std::string& text) { folder.Write("tmp/xml_files.txt", text); }
    ResourceFolderFixture folder;
    DeveloperMode mode;
};

TEST_F(XmlFileCopies, ListIsReadByTheFirstSemicolon)
{
    // "a;b;c" splits into source "a" and destination "b;c". "none" has no semicolon and is
    // dropped, an empty source is kept as a key, and the repeated line merges into the set of
    // destinations.
    List("a;b;c\nnone\n;empty-source\na;d\na;b;c\n");
    BaseView base(nullptr, nullptr, true);
    const auto& table = base.GetXmlFiles();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("a"), (std::set<std::string>{"b;c", "d"}));
    EXPECT_EQ(table.at(""), (std::set<std::string>{"empty-source"}));
}

TEST_F(XmlFileCopies, CopiesEveryDestinationAndKeepsOnesWhoseSourceIsMissing)
{
    const std::string source = Source("gui/main.xml", "<gui/>");
    const std::string first = folder.Path() + "copies/one.xml";
    const std::string second = folder.Path() + "copies/two.xml";
    const std::string kept = Source("copies/kept.xml", "old text");
    std::filesystem::create_directories(folder.Path() + "copies");
    // One source with two destinations, then a missing source whose destination already exists.
    // The last entry must fail without touching the old text.
    List(source + ";" + second + "\n" + source + ";" + first + "\n" + folder.Path() + "gone.xml;" + kept + "\n");
    BaseView base(nullptr, nullptr, true);
    ParamsLogRecorder log({"Error while copying xml file "});
    base.RequestRebuild();
    EXPECT_EQ(TemporaryFolder::ReadFile(first), "<gui/>");
    EXPECT_EQ(TemporaryFolder::ReadFile(second), "<gui/>");
    EXPECT_EQ(TemporaryFolder::ReadFile(kept), "old text");
    EXPECT_EQ(log.CountContaining("gone.xml to " + kept), 1u);
    // No partly written helper file may stay beside the destination after the failed copy.
    EXPECT_FALSE(std::filesystem::exists(kept + ".copying"));
    // A failed copy is logged but does not hold up the rebuild.
    EXPECT_TRUE(base.IsRebuildPending());
}

// A release run (no developer mode) neither reads the list nor copies anything at a rebuild.
TEST_F(XmlFileCopies, AReleaseRunNeitherReadsTheListNorCopies)
{
    const std::string source = Source("gui/main.xml", "<gui/>");
    const std::string kept = Source("copies/kept.xml", "old text");
    List(source + ";" + kept + "\n");
    // Switched off before the base view exists. The list itself is valid, so only the missing mode
    // can explain the empty table and the untouched file.
    mode.Off();
    BaseView base(nullptr, nullptr, true);
    EXPECT_TRUE(base.GetXmlFiles().empty());
    base.RequestRebuild();
    EXPECT_EQ(TemporaryFolder::ReadFile(kept), "old text");
}

// A copy goes only below the bundle (here the resources folder, which lies in none) or the data
// folder, through the guarded writer: a destination elsewhere, through a linked folder or a relative
// one is refused with its reason, a link at the destination is never followed, and a source that is
// no regular file is not read.
TEST_F(XmlFileCopies, CopiesGoOnlyInsideTheBundleOrTheDataFolderAndNeverThroughALink)
{
    namespace fs = std::filesystem;
    const TemporaryFolder outside;
    const std::string victim = outside.WriteFile("victim.xml", "victim");
    const std::string source = Source("gui/main.xml", "<gui/>");
    const std::string fifo = folder.Path() + "gui/fifo.xml";
    // Opening a FIFO for reading blocks until a writer comes, so a copy that did not check the
    // file type first would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder.Path() + "copies");
    // By its text a path through this link lies below the resources folder, but it resolves to the
    // outside folder. Only a check on the resolved path notices.
    fs::create_directory_symlink(outside.Path(), folder.Path() + "copies/linked");
    fs::create_symlink(victim, folder.Path() + "copies/link.xml");
    const std::string data =
        UserDataFolder::PerUserFolder(Ondrel::Resources::GetInstance()->GetProductName()) + "/gui-copy/main.xml";
    struct Case {
        const char* what;
        std::string source;
        std::string destination;
        std::string logged; // "" when copied
    };
    // Two of these rows, and the link entry added to the list below, lead to the same victim.xml,
    // so its unchanged text at the end covers all three.
    const std::vector<Case> cases{
        {"inside the resources", source, folder.Path() + "copies/main.xml", ""},
        {"inside the data folder", source, data, ""},
        {"elsewhere", source, outside.Path() + "/victim.xml", "the destination lies outside the bundle and the data folder"},
        {"through a linked folder", source, folder.Path() + "copies/linked/victim.xml",
         "the destination lies outside the bundle and the data folder"},
        {"relative", source, "copies/relative.xml", "the destination lies outside the bundle and the data folder"},
        {"a FIFO source", fifo, folder.Path() + "copies/from-fifo.xml", "is not a regular file"},
    };
    std::string list;
    for (const Case& c : cases)
        list += c.source + ";" + c.destination + "\n";
    // The link entry stays out of the table because its result is checked through the victim's
    // text, not through a logged reason.
    List(list + source + ";" + folder.Path() + "copies/link.xml\n");
    fs::create_directories(fs::path(data).parent_path());
    BaseView base(nullptr, nullptr, true);
    ParamsLogRecorder log({"Error while copying xml file "});
    base.RequestRebuild();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.logged.empty()) {
            EXPECT_EQ(TemporaryFolder::ReadFile(c.destination), "<gui/>");
        } else {
            // The line has the form "source to destination: reason", so each refusal is tied to
            // its own entry and must be logged exactly once.
            EXPECT_EQ(log.CountContaining(c.source + " to " + c.destination + ": " + c.logged), 1u);
        }
    }
    // The link at a destination inside the resources points outside: neither followed nor copied through.
    EXPECT_EQ(TemporaryFolder::ReadFile(victim), "victim");
    EXPECT_FALSE(fs::exists(folder.Path() + "copies/relative.xml"));
    EXPECT_FALSE(fs::exists(folder.Path() + "copies/from-fifo.xml"));
    // The data folder lies outside the fixture's temporary folder, so the copy has to be removed
    // by hand.
    fs::remove_all(fs::path(data).parent_path());
}

TEST(DebugWindowAttachment, OpenAttachesToEveryComponentAndToggleDetaches)
{
    SmartComponent root("root");
    SmartComponent a("a");
    SmartComponent b("b");
    FakeBuilder builder(nullptr, &root);
    // The map is filled by hand in place of a GUI build; the window finds the components to watch
    // there, and the root through the builder.
    builder.Shared().mComponents.emplace("a", &a);
    builder.Shared().mComponents.emplace("b", &b);
    // No SetBaseView follows, yet the controller reports this view below: constructing it with the
    // builder is enough to link them.
    BaseView base(&builder, nullptr, true);

    builder.OpenDebugWindow(false);
    Debug::DebugWindow* window = builder.GetDebugWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Debug Tool Window");
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(100, 100, 500, 680));
    EXPECT_EQ(builder.GetDebugListener(), &window->GetController());
    EXPECT_EQ(window->GetController().GetView(), &base);
    for (SmartComponent* component : {&root, &a, &b})
        EXPECT_TRUE(component->mWatchedByBuilder) << component->getName();
    // The three GUI components, and the controller's own three buttons.
    const auto& watched = window->GetController().watchedComponents;
    for (SmartComponent* component : {&root, &a, &b})
        EXPECT_EQ(watched.count(component), 1u) << component->getName();
    EXPECT_EQ(watched.size(), 3u + 3u);

    builder.OpenDebugWindow(true); // already open: nothing
    EXPECT_EQ(builder.GetDebugWindow(), window);

    // Components are attached when the window opens, so one added to the map afterwards stays
    // unwatched until the next opening.
    SmartComponent later("later"); // built while the window is open
    builder.Shared().mComponents.emplace("later", &later);
    EXPECT_FALSE(later.mWatchedByBuilder);

    builder.ToggleDebugWindow(false);
    EXPECT_EQ(builder.GetDebugWindow(), nullptr);
    EXPECT_EQ(builder.GetDebugListener(), nullptr);
    for (SmartComponent* component : {&root, &a, &b, &later})
        EXPECT_FALSE(component->mWatchedByBuilder) << component->getName();

    builder.ToggleDebugWindow(false); // opens again, now with "later"
    EXPECT_TRUE(later.mWatchedByBuilder);
    // The window is fetched anew because the local pointer still refers to the one closed before.
    // The close button must detach the components just as the toggle does.
    builder.GetDebugWindow()->closeButtonPressed();
    EXPECT_EQ(builder.GetDebugWindow(), nullptr);
    EXPECT_FALSE(later.mWatchedByBuilder);
}

} // namespace
