// The tutorial engine on a small panel built from XML: the tour prompts and
// their preferences, a tutorial run step by step, highlighted components,
// the host's routing help, launching from the list with and without unsaved
// changes, the required components, and the mended faults (an index outside
// the list, a reload while a tutorial runs, errors at the entry points).
#include "ButtonTestSupport.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "LogLines.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Tutorials/TutorialPanelBench.h"
#include "Tutorials/TutorialTestSupport.h"
#include "actions/layout/MultipleStepComponentAnimator.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::TutorialAction;
using TutorialTesting::TutorialLayer;
using TutorialTesting::TutorialPanelBench;

const std::string kThreeSteps =
    "<screen cond=\"next\" title=\"One\" components=\"A;;B;Nowhere;MessagePopup\">"
    "<zone x=\"10\" y=\"10\" w=\"50\" h=\"50\" id=\"1\"/></screen>"
    "<screen cond=\"next\" title=\"Two\"/><screen cond=\"next\" title=\"Three\"/>";

// Records the engine's four signals.
class SignalLog {
public:
    explicit SignalLog(TutorialAction& engine)
    {
        Connect<void(int)>(engine, "TutoLaunched", [this](int value) {
            lines.push_back("TutoLaunched(" + std::to_string(value) + ")");
        });
        for (const char* name : {"TutoLaunchedVoid", "TutoClosedVoid", "TutoHelpLaunched"})
            Connect<void()>(engine, name, [this, name] { lines.push_back(name); });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;

private:
    template <typename Signature, typename Handler>
    void Connect(TutorialAction& engine, const std::string& name, Handler handler)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(engine.GetSignal(name, info));
        auto* signal = DeclarativeUI::SignalValueCast<boost::signals2::signal<Signature>*>(info.value);
        ASSERT_NE(signal, nullptr);
        mConnections.emplace_back(signal->connect(handler));
    }
    std::vector<boost::signals2::scoped_connection> mConnections;
};

class TutorialActionTest : public ::testing::Test {
protected:
    void Build(const TutorialLayer& layer = {})
    {
        ASSERT_TRUE(bench.BuildPanel(layer)) << bench.Error();
    }
    MessagePopup& Popup(const std::string& name) { return bench.Find<MessagePopup>(name); }
    static void Press(MessagePopup& popup, unsigned index)
    {
        popup.OnButtonClicked(popup.GetButtons()[index].button);
    }
    void Click(DeclarativeUI::SmartComponent& component)
    {
        bench.List().onSmartComponentClicked(&component, OrvexTest::MouseAt(component));
    }
    void CallSlot(const std::string& slot)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(bench.Engine().GetSlot(slot, info)) << slot;
        const auto* function = info.value.Get<std::function<void()>>();
        ASSERT_NE(function, nullptr) << slot;
        (*function)();
    }
    std::string TextOf(const std::string& name) { return bench.Find<DeclarativeUI::SmartComponent>(name).GetText(); }

    LogLines log{{"gui"}};
    TutorialPanelBench bench;
};

TEST_F(TutorialActionTest, FirstStartPromptComesOnceAndIsRemembered)
{
    bench.WriteTutorial("Intro", kThreeSteps);
    Build();
    EXPECT_EQ(bench.presets.preferences.at("StartTutoOnLaunch"), 0.0f);
    EXPECT_EQ(bench.presets.preferences.at("StartNewsTuto"), 3.0f);
    MessagePopup& tour = Popup("First Start MessagePopup");
    EXPECT_TRUE(tour.isVisible());
    EXPECT_EQ(tour.GetTitleComponent()->GetText(), "Welcome");
    EXPECT_EQ(tour.GetTitleIconComponent()->GetText(), "\xee\xa4\x80");
    EXPECT_EQ(tour.GetMessageComponent()->GetText(),
              "Hello! Thank you for installing this Ondrel plugin. \n"
              " Would you like to take a quick tour of some of its features?");
    EXPECT_EQ(tour.GetButtons()[0].button->GetText(), "Yes");
    EXPECT_EQ(tour.GetButtons()[1].button->GetText(), "No");
    const juce::Component* parent = tour.getParentComponent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(tour.getX(), (parent->getWidth() - tour.getWidth()) / 2);
    EXPECT_EQ(tour.getY(), (parent->getHeight() - tour.getHeight()) / 2);
    Press(tour, 0); // first start: the list opens, no tutorial starts
    EXPECT_FALSE(bench.Engine().IsRunning());

    Build(); // the next opening
    EXPECT_FALSE(Popup("First Start MessagePopup").isVisible());
    EXPECT_EQ(bench.presets.preferences.at("StartTutoOnLaunch"), 0.0f);
}

TEST_F(TutorialActionTest, UpdateTourStartsTheNewsTutorialThroughTheToolbar)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("News", "<screen cond=\"next\" title=\"N\" is-news-tuto=\"true\"/>");
    Build();
    MessagePopup& tour = Popup("First Start MessagePopup");
    ASSERT_TRUE(tour.isVisible());
    EXPECT_EQ(tour.GetTitleComponent()->GetText(), "Thank You For Updating!");
    EXPECT_EQ(tour.GetMessageComponent()->GetText(),
              "Hello! This update brings exciting new features and improvements to enhance your musical "
              "adventures. \n Would you like a quick tour of the latest features? ");

    BrowserToolbarPreset toolbar("ToolbarPreset", bench.presets, "", false, 0, 0);
    bench.Shared().mComponents["ToolbarPreset"] = &toolbar;
    int clicked = 0;
    DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(toolbar.GetSignal("TutoClicked", info));
    boost::signals2::scoped_connection connection =
        DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value)->connect([&] { ++clicked; });
    Press(tour, 0);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(bench.Engine().IsRunning());
    EXPECT_EQ(bench.Engine().GetTutorials()[static_cast<std::size_t>(bench.Engine().GetCurrentTutorialIndex())].name,
              "News");
    bench.Shared().mComponents.erase("ToolbarPreset");

    Build();
    EXPECT_FALSE(Popup("First Start MessagePopup").isVisible()) << "the prompt does not come back";
}

TEST_F(TutorialActionTest, NoPromptWithoutNewsAndAMissingTourPopupWhenOneIsDue)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    for (float news : {0.0f, 3.0f, 7.0f}) {
        bench.presets.preferences["StartNewsTuto"] = news;
        bench.WriteTutorial("Plain", kThreeSteps);
        Build();
        EXPECT_FALSE(Popup("First Start MessagePopup").isVisible()) << news;
    }
    bench.presets.preferences.erase("StartTutoOnLaunch");
    TutorialLayer layer;
    layer.tourPopup = false;
    EXPECT_FALSE(bench.BuildPanel(layer));
    EXPECT_NE(bench.Error().find("Mandatory component First Start MessagePopup not found"), std::string::npos)
        << bench.Error();
}

TEST_F(TutorialActionTest, AThreeStepTutorialRunsForwardBackAndCloses)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("Intro", kThreeSteps);
    Build();
    TutorialAction& engine = bench.Engine();
    Tutorials::TutoListComponent& list = bench.List();
    auto& animator = dynamic_cast<MultipleStepComponentAnimator&>(*bench.Shared().mActions.at("Slide"));
    SignalLog signals(engine);

    ASSERT_TRUE(engine.LoadTuto(0));
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"TutoLaunched(1)", "TutoLaunchedVoid"}));
    EXPECT_TRUE(animator.IsSuspended());
    EXPECT_TRUE(bench.Focus().isVisible());
    EXPECT_TRUE(bench.Find<DeclarativeUI::SmartComponent>("Tutorial_Main").isVisible());
    EXPECT_EQ(TextOf("Tutorial_Title"), "Intro");
    EXPECT_EQ(list.GetStepsLabel()->GetText(), "1/3");
    EXPECT_FALSE(list.GetPrevButton()->isVisible());
    EXPECT_TRUE(list.GetNextButton()->isVisible());
    EXPECT_EQ(list.GetNextButton()->GetText(), "Go on");

    Click(*list.GetNextButton());
    EXPECT_EQ(list.GetStepsLabel()->GetText(), "2/3");
    EXPECT_TRUE(list.GetPrevButton()->isVisible());
    Click(*list.GetNextButton());
    EXPECT_EQ(list.GetStepsLabel()->GetText(), "3/3");
    EXPECT_EQ(list.GetNextButton()->GetText(), "Close");
    Click(*list.GetPrevButton());
    EXPECT_EQ(list.GetNextButton()->GetText(), "Go on");
    Click(*list.GetNextButton());
    Click(*list.GetNextButton()); // "Close" on the last step
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"TutoLaunched(0)", "TutoClosedVoid"}));
    EXPECT_FALSE(animator.IsSuspended());
    EXPECT_FALSE(bench.Focus().isVisible());

    ASSERT_TRUE(engine.LoadTuto(0));
    EXPECT_EQ(list.GetStepsLabel()->GetText(), "1/3") << "a new start begins at step 1";
    Click(*list.GetPrevButton()); // Prev on step 1 closes
    EXPECT_FALSE(engine.IsRunning());

    // Before any start: the result of closing, with its signals.
    signals.Take();
    EXPECT_TRUE(engine.ShowStep(1));
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"TutoLaunched(0)", "TutoClosedVoid"}));
}

TEST_F(TutorialActionTest, StepComponentsAreHighlightedExceptWatchedPanelsAndGoWithTheTutorial)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("Intro", kThreeSteps);
    Build();
    ASSERT_TRUE(bench.Engine().LoadTuto(0));
    Tutorials::TutoFocusComponent& focus = bench.Focus();
    auto& a = bench.Find<DeclarativeUI::SmartComponent>("A");
    auto& b = bench.Find<DeclarativeUI::SmartComponent>("B");
    auto& popup = bench.Find<DeclarativeUI::SmartComponent>("MessagePopup");
    EXPECT_EQ(focus.GetHighlighted(), (std::set<DeclarativeUI::SmartComponent*>{&a, &b}));
    EXPECT_EQ(focus.GetWatchedPanels().count(&popup), 1u);
    ASSERT_EQ(focus.GetZones().size(), 1u);
    EXPECT_EQ(focus.GetZones()[0].scaledBounds, (Tutorials::IntRect{10, 10, 50, 50}));
    EXPECT_TRUE(focus.GetHoles().containsPoint(30, 30)) << "the zone and the components are let through";
    EXPECT_TRUE(focus.GetHoles().containsPoint(120, 40));
    EXPECT_FALSE(focus.GetHoles().containsPoint(200, 250));
    EXPECT_TRUE(bench.Engine().IsRunning()) << "a GUI off screen ends its tutorial";
    EXPECT_TRUE(focus.getWantsKeyboardFocus());

    // Closed, the tutorial leaves nothing on the overlay, which neither shows nor takes the keys.
    ASSERT_TRUE(bench.Engine().CloseTuto());
    EXPECT_TRUE(focus.GetZones().empty());
    EXPECT_TRUE(focus.GetTooltips().empty());
    EXPECT_TRUE(focus.GetHighlighted().empty());
    EXPECT_FALSE(focus.isVisible());
    EXPECT_FALSE(focus.getWantsKeyboardFocus());
    EXPECT_FALSE(bench.Find<DeclarativeUI::SmartComponent>("Tutorial_Main").isVisible());
}

TEST_F(TutorialActionTest, TheHostParameterChoosesTheRoutingHelp)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("Ableton Live", "<category title=\"Routing Help\"/>" + kThreeSteps);
    bench.WriteTutorial("Intro", "<category title=\"Main Panel\"/>" + kThreeSteps);
    Build();
    TutorialAction& engine = bench.Engine();
    auto& host = dynamic_cast<OrvexTest::FakeController&>(*engine.FindParameterController(0));
    host.SetIndexFromHost(1); // "Ableton Live 11 Suite"
    engine.UpdateViewFromModel(0);
    EXPECT_EQ(engine.GetHostName(), "Ableton Live");
    SignalLog signals(engine);

    CallSlot("LoadTutoHelp");
    EXPECT_EQ(signals.Take(),
              (std::vector<std::string>{"TutoLaunched(0)", "TutoClosedVoid", "TutoLaunched(1)", "TutoLaunchedVoid",
                                        "TutoHelpLaunched"}));
    const int32_t help = engine.GetCurrentTutorialIndex();
    CallSlot("LoadTutoHelp");
    EXPECT_TRUE(signals.Take().empty()) << "the host's tutorial already runs";
    EXPECT_EQ(engine.GetCurrentTutorialIndex(), help);
    CallSlot("CloseTutoHelp");
    EXPECT_FALSE(engine.IsRunning());

    ASSERT_TRUE(engine.LoadTuto(engine.GetTutoIdFromName("Intro")));
    CallSlot("CloseTutoHelp");
    EXPECT_TRUE(engine.IsRunning()) << "another tutorial is not closed by the help's slot";
    CallSlot("CloseTuto");
    EXPECT_FALSE(engine.IsRunning());
}

TEST_F(TutorialActionTest, ListLaunchAsksBeforeAnEditedPresetIsReplaced)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("02_Filters", kThreeSteps);
    Build();
    TutorialAction& engine = bench.Engine();
    Tutorials::TutoListComponent& list = bench.List();
    ASSERT_EQ(list.GetCategories().size(), 1u);
    ASSERT_EQ(list.GetCategories()[0].buttons.size(), 1u);
    Button& filters = *list.GetCategories()[0].buttons[0];
    EXPECT_EQ(filters.GetText(), "Filters");

    Click(filters);
    EXPECT_TRUE(engine.IsRunning()) << "an unmodified preset: at once";
    engine.CloseTuto();

    auto& library = bench.Find<Button>("Toolbar_Preset_Lib");
    library.SetToggleState(true);
    bench.presets.GetCurrentPreset().modified = true;
    Click(filters);
    MessagePopup& popup = Popup("MessagePopup");
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Launching tutorial will override your current preset. Make sure you have saved your modifications "
              "before continuing.");
    EXPECT_FALSE(engine.IsRunning());
    Press(popup, 1); // Cancel
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_TRUE(library.GetToggleState());
    Click(filters);
    Press(popup, 0); // Ok
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_FALSE(library.GetToggleState());

    engine.ShouldOverrideCurrentPresetAndLoadTuto("Gone");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Error while loading Tutorial: Gone");
    EXPECT_EQ(TutorialTesting::GuiErrors(log).back(), "Tutorials - [GetTutoIdFromName] Couldn't load Tutorial Gone");
}

TEST_F(TutorialActionTest, MendedFaults)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    bench.WriteTutorial("Intro", kThreeSteps);
    bench.WriteTutorial("Preset", "<screen cond=\"next\" title=\"P\"/><screen cond=\"next\" title=\"Q\" "
                                  "preset=\"" + bench.Resources().Path() + "gui.xml\"/>");
    Build();
    TutorialAction& engine = bench.Engine();

    // An index outside the list (the editor's -1): false, nothing changes.
    EXPECT_FALSE(engine.LoadTuto(-1));
    EXPECT_FALSE(engine.LoadTuto(2));
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(bench.Focus().isVisible());

    // A reload while a tutorial runs: the old record is dropped, the copied steps go on and close.
    ASSERT_TRUE(engine.LoadTuto(engine.GetTutoIdFromName("Intro")));
    bench.RemoveTutorial("Intro");
    engine.ReloadTutorials(bench.Shared());
    EXPECT_EQ(engine.GetTutoNames(), std::vector<std::string>{"Preset"});
    EXPECT_TRUE(engine.ShowStep(1));
    EXPECT_EQ(bench.List().GetStepsLabel()->GetText(), "2/3");
    EXPECT_TRUE(engine.CloseTuto());
    EXPECT_FALSE(engine.IsRunning());

    // A step preset without a browser controller: the engine throws, a click logs instead.
    ASSERT_TRUE(engine.LoadTuto(engine.GetTutoIdFromName("Preset")));
    EXPECT_THROW(engine.ShowStep(1), std::runtime_error);
    engine.CloseTuto();
    ASSERT_TRUE(engine.LoadTuto(engine.GetTutoIdFromName("Preset")));
    EXPECT_NO_THROW(Click(*bench.List().GetNextButton()));
    const std::vector<std::string> errors = TutorialTesting::GuiErrors(log);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Tutorials - [ShowStep] The preset Browser Controller hasn't been created yet");
}

// A browser whose loads never happen.
class RefusingBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    bool LoadPresetFromPath(int, int, const std::string&, int) override { return false; }
};

TEST_F(TutorialActionTest, AStepWhosePresetDidNotLoadSaysSo)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    const std::string preset = bench.Resources().Path() + "gui.xml"; // a file there: the reader takes the step
    bench.WriteTutorial("Preset", "<screen cond=\"next\" title=\"P\"/><screen cond=\"next\" title=\"Q\" preset=\"" +
                                      preset + "\"/>");
    Build();
    bench.presets.SetPresetBrowserController(std::make_unique<RefusingBrowser>(
        bench.Resources().Path() + "presets.db3", &bench.presets, std::vector<std::string>{"Orvex V3"}));
    TutorialAction& engine = bench.Engine();
    ASSERT_TRUE(engine.LoadTuto(engine.GetTutoIdFromName("Preset")));
    EXPECT_FALSE(engine.ShowStep(1));
    MessagePopup& popup = Popup("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Error while loading the tutorial's preset: " + preset);
    bench.presets.SetPresetBrowserController(nullptr);
}

TEST_F(TutorialActionTest, RequiredComponents)
{
    bench.presets.preferences["StartTutoOnLaunch"] = 0.0f;
    struct Case {
        bool TutorialLayer::*member;
        std::string message;
    };
    const Case cases[] = {
        {&TutorialLayer::focus, "TutoFocusComponent Tutorial_Focus not found ."},
        {&TutorialLayer::main, "Tuto_ Tutorial not found ."},
        {&TutorialLayer::list, "Tuto_List not found ."},
        {&TutorialLayer::display, "TutoTextDisplay Tutorial_TextDisplay not found."},
        {&TutorialLayer::title, "TutoTitle Tutorial_Title not found."},
        {&TutorialLayer::viewport, "Tuto Text Viewport from tuto-gui-generated not found."},
    };
    for (const Case& c : cases) {
        TutorialLayer layer;
        layer.*(c.member) = false;
        EXPECT_FALSE(bench.BuildPanel(layer)) << c.message;
        EXPECT_NE(bench.Error().find(c.message), std::string::npos) << bench.Error();
    }
}

} // namespace
