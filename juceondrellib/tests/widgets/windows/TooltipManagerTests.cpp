// The tooltip managers on the message panel: the refresh and hiding
// protocol, the text tooltips' delayed popup, the parameter tooltips' panel
// texts by "show-description", the panel bound to parameters, and the
// builder's registration of components with a "tooltip".
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "UIBuilderTestSupport.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/lists/Combobox.h"
#include "widgets/controls/AutoScrollLabel.h"
#include "widgets/windows/MessageManagerControlled.h"
#include "widgets/windows/ParamTooltipManager.h"
#include "widgets/windows/TextTooltipManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AutoScrollLabel;
using Ondrel::JuceOndrelLib::Combobox;
using Ondrel::JuceOndrelLib::MessageManager;
using Ondrel::JuceOndrelLib::MessageManagerControlled;
using Ondrel::JuceOndrelLib::ParamTooltipManager;
using Ondrel::JuceOndrelLib::TextTooltipManager;
using DUI::ParamDisplayInfo;

// A parameter-bound widget whose tooltip records are given by the test.
class TooltipSource : public DUI::SmartComponent, public DUI::IViewControlled {
public:
    explicit TooltipSource(const std::string& name) : SmartComponent(name), IViewControlled(nullptr, {}, this) {}
    void UpdateViewFromModel(DUI::ParamId) override {}
    void GetParamDisplayInfos(std::vector<ParamDisplayInfo>& infos) override { infos = values; }
    void GetParamDescriptionInfos(std::vector<ParamDisplayInfo>& infos) override { infos = descriptions; }

    // Two parameters, each with its value text and its description.
    void SetRecords(std::vector<std::string> names, std::vector<std::string> valueTexts,
                    std::vector<std::string> descriptionTexts)
    {
        values.clear();
        descriptions.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            values.push_back(ParamDisplayInfo{static_cast<DUI::ParamId>(i), names[i], valueTexts[i]});
            descriptions.push_back(ParamDisplayInfo{static_cast<DUI::ParamId>(i), names[i], descriptionTexts[i]});
        }
    }

    std::vector<ParamDisplayInfo> values;
    std::vector<ParamDisplayInfo> descriptions;
};

juce::MouseEvent EventOn(DUI::SmartComponent& component)
{
    return MouseAt(component, {});
}

// A controlled panel bound to no parameter.
class ControlledPanel : public MessageManagerControlled {
public:
    explicit ControlledPanel(const std::string& name) : MessageManagerControlled(name, nullptr, {}) {}
};

// The description label "Toolbar_bottom_Description" beside the panel under root; the panel finds it.
class DescriptionLabel {
public:
    DescriptionLabel(DUI::SmartComponent& root, MessageManager& panel)
    {
        root.addAndMakeVisible(label);
        root.addAndMakeVisible(panel);
        label.setBounds(0, 0, 400, 20);
        shared.mRootComponent = &root;
        shared.mComponents[MessageManager::kDescriptionLabelName] = &label;
        panel.InitAfterAllGUILoaded(shared);
    }
    AutoScrollLabel label{"Toolbar_bottom_Description"};
    DUI::SShared shared;
};

// A panel, components under a root, and both managers on the panel.
template <class Panel>
class TooltipBench {
public:
    TooltipBench() : panel("Message Manager"), description(root, panel), text(panel), param(panel)
    {
        table.mParameters = {FakeParameter{"Wave", {"sine", "saw"}}};
        box = std::make_unique<Combobox>("box", &table, std::vector<DUI::ParamId>{0});
        for (DUI::SmartComponent* component : std::initializer_list<DUI::SmartComponent*>{&a, &b, box.get(), &knob, &fader})
            root.addAndMakeVisible(component);
        a.mTooltip = "Attack time";
        b.mTooltip = "Release time";
        box->mTooltip = "Wave shape";
        text.AddComponent(&a, &a);
        text.AddComponent(&b, &b);
        text.AddComponent(box.get(), box.get());
        knob.SetRecords({"Cutoff"}, {"440 Hz"}, {"Filter cutoff"});
        fader.SetRecords({"Drive"}, {"3 dB"}, {"Input drive"});
        param.AddComponent(&knob, &knob);
        param.AddComponent(&fader, &fader);
    }

    // The text the panel shows in its description label.
    std::string Shown() const { return panel.GetDescriptionText(); }

    DUI::SmartComponent root{"root"};
    Panel panel;
    DescriptionLabel description;
    DUI::SmartComponent a{"a"}, b{"b"};
    FakeParameterTable table;
    std::unique_ptr<Combobox> box;
    TooltipSource knob{"knob"}, fader{"fader"};
    TextTooltipManager text;
    ParamTooltipManager param;
};

TEST(TextTooltips, ShownAtOnceOnThePanelWhileOnlyThePopupWaitsForTheDelay)
{
    TooltipBench<MessageManager> bench;
    bench.panel.mTextPopupActive = true;
    bench.panel.mPopupTextColour = juce::Colour(0xFF102030);
    bench.b.mTooltipDelayMs = 120;

    bench.text.onSmartComponentMouseEnter(&bench.a, EventOn(bench.a));
    EXPECT_EQ(bench.Shown(), "Attack time");
    EXPECT_EQ(bench.text.GetCurrentComponent(), &bench.a);
    EXPECT_TRUE(bench.text.isTimerRunning());
    EXPECT_EQ(bench.panel.GetPopup().GetTarget(), &bench.a);
    EXPECT_EQ(bench.panel.GetPopupDelay(), 350);
    // The bubble waits for its delay, its content already set in the panel's popup text colour.
    EXPECT_FALSE(bench.panel.GetPopup().isVisible());
    EXPECT_EQ(bench.panel.GetPopup().GetText(), "Attack time");
    EXPECT_EQ(bench.panel.GetPopup().GetTextColour(), juce::Colour(0xFF102030));

    // The 50 ms refresh follows a changed text.
    bench.a.mTooltip = "Attack";
    bench.text.timerCallback();
    EXPECT_EQ(bench.Shown(), "Attack");

    bench.text.onSmartComponentMouseExit(&bench.a, EventOn(bench.a));
    EXPECT_EQ(bench.Shown(), "");
    EXPECT_EQ(bench.text.GetCurrentComponent(), nullptr);
    EXPECT_FALSE(bench.text.isTimerRunning());
    EXPECT_FALSE(bench.panel.IsPopupTimerRunning());

    bench.text.onSmartComponentMouseEnter(&bench.b, EventOn(bench.b));
    EXPECT_EQ(bench.panel.GetPopupDelay(), 120);
    EXPECT_TRUE(bench.panel.mPopupEnabledForTarget);
    // A component that is not watched wants no popup.
    bench.text.onSmartComponentMouseEnter(&bench.knob, EventOn(bench.knob));
    EXPECT_FALSE(bench.panel.mPopupEnabledForTarget);
}

TEST(TextTooltips, WithoutTextPopupOnlyThePanelTextIsShown)
{
    TooltipBench<MessageManager> bench;
    bench.text.onSmartComponentMouseEnter(&bench.a, EventOn(bench.a));
    EXPECT_EQ(bench.Shown(), "Attack time");
    EXPECT_FALSE(bench.panel.IsPopupTimerRunning());
    EXPECT_EQ(bench.panel.GetPopup().GetText(), "");
}

TEST(TextTooltips, ClickOnAComboboxHidesTheTargetAtOnceAndLeavesNoCurrentComponent)
{
    TooltipBench<MessageManager> bench;
    bench.text.onSmartComponentMouseEnter(bench.box.get(), EventOn(*bench.box));
    ASSERT_EQ(bench.text.GetCurrentComponent(), bench.box.get());
    bench.text.onSmartComponentClicked(bench.box.get(), EventOn(*bench.box));
    EXPECT_EQ(bench.text.GetCurrentComponent(), nullptr);
    EXPECT_FALSE(bench.panel.isVisible());
    EXPECT_EQ(bench.Shown(), "");
    EXPECT_FALSE(bench.text.isTimerRunning());

    // Any other click, and a double click, show the tooltip at once.
    bench.text.onSmartComponentClicked(&bench.a, EventOn(bench.a));
    EXPECT_EQ(bench.text.GetCurrentComponent(), &bench.a);
    EXPECT_EQ(bench.Shown(), "Attack time");
    bench.text.onSmartComponentDoubleClicked(&bench.b, EventOn(bench.b));
    EXPECT_EQ(bench.text.GetCurrentComponent(), &bench.b);
    EXPECT_EQ(bench.Shown(), "Release time");
}

TEST(TextTooltips, DragsChangeNothingForTextButTakeOverAnIdleParameterManager)
{
    TooltipBench<MessageManager> bench;
    bench.text.onSmartComponentMouseDrag(&bench.a, EventOn(bench.a));
    EXPECT_EQ(bench.text.GetCurrentComponent(), nullptr);
    EXPECT_FALSE(bench.text.isTimerRunning());

    // While the refresh runs the dragged component does not become current.
    bench.param.onSmartComponentMouseEnter(&bench.knob, EventOn(bench.knob));
    ASSERT_TRUE(bench.param.isTimerRunning());
    bench.param.onSmartComponentMouseDrag(&bench.fader, EventOn(bench.fader));
    EXPECT_EQ(bench.param.GetCurrentComponent(), &bench.knob);
    // Idle, it does, and the next refresh shows it.
    bench.param.HideTooltip();
    bench.param.onSmartComponentMouseDrag(&bench.fader, EventOn(bench.fader));
    EXPECT_EQ(bench.param.GetCurrentComponent(), &bench.fader);
    EXPECT_TRUE(bench.param.isTimerRunning());
    bench.param.timerCallback();
    EXPECT_EQ(bench.Shown(), "Drive");
}

TEST(TextTooltips, HideWithoutCurrentComponentOnlyStopsTheTimer)
{
    TooltipBench<MessageManager> bench;
    bench.text.timerCallback();
    ASSERT_TRUE(bench.text.isTimerRunning());
    bench.panel.ShowDescription("kept");
    bench.text.HideTooltip();
    EXPECT_FALSE(bench.text.isTimerRunning());
    EXPECT_EQ(bench.Shown(), "kept");
}

TEST(TextTooltips, ACurrentComponentMissingFromTheMapIsLoggedAndShowsNothing)
{
    TooltipBench<MessageManager> bench;
    LogLines log;
    DUI::SmartComponent ghost("ghost");
    bench.text.onSmartComponentMouseEnter(&ghost, EventOn(ghost));
    EXPECT_EQ(bench.Shown(), "");
    EXPECT_TRUE(bench.text.isTimerRunning());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_NE(log.Lines()[0].message.find("[timerCallback] Component ghost not found in map, should never happen"),
              std::string::npos)
        << log.Lines()[0].message;
}

TEST(TextTooltips, ADeletedComponentLeavesTheManagerAndAGoneTargetIsNotTouched)
{
    TooltipBench<MessageManager> bench;
    auto temporary = std::make_unique<DUI::SmartComponent>("temporary");
    temporary->mTooltip = "Soon gone";
    bench.text.AddComponent(temporary.get(), temporary.get());
    bench.text.onSmartComponentMouseEnter(temporary.get(), EventOn(*temporary));
    DUI::SmartComponent* gone = temporary.get();
    temporary.reset();
    EXPECT_FALSE(bench.text.IsWatching(gone));
    EXPECT_EQ(bench.text.GetCurrentComponent(), nullptr);
    EXPECT_EQ(bench.Shown(), "");

    // A manager outliving its panel hides nothing on it.
    auto panel = std::make_unique<MessageManager>("short-lived");
    auto manager = std::make_unique<TextTooltipManager>(*panel);
    manager->AddComponent(&bench.a, &bench.a);
    manager->onSmartComponentMouseEnter(&bench.a, EventOn(bench.a));
    panel.reset();
    EXPECT_EQ(manager->GetTarget(), nullptr);
    manager.reset();
}

// Panel texts by the panel's "show-description" mode, for one and two parameters.
TEST(ParamTooltips, PanelTextByShowDescription)
{
    struct Case {
        int mode;
        bool controlled;
        std::vector<std::string> names, values, descriptions;
        std::string expected;
    };
    const std::vector<std::string> two = {"Cutoff", "Res"};
    const std::vector<std::string> twoValues = {"440 Hz", "20 %"};
    const std::vector<std::string> twoDescriptions = {"Filter cutoff", "Resonance"};
    const Case cases[] = {
        {0, false, two, twoValues, twoDescriptions, "Cutoff, Res"},
        {1, false, two, twoValues, twoDescriptions, "Cutoff: Filter cutoff, Res: Resonance"},
        {2, false, two, twoValues, twoDescriptions, "Cutoff: 440 Hz, Res: 20 % [Filter cutoff, Resonance]"},
        {2, true, two, twoValues, twoDescriptions, "Filter cutoff, Resonance"},
        // No description: the plain list, without brackets (also on a controlled panel).
        {2, false, two, twoValues, {"", ""}, "Cutoff: 440 Hz, Res: 20 %"},
        {2, true, {"Cutoff"}, {"440 Hz"}, {""}, "Cutoff: 440 Hz"},
        // Only one described: no empty piece in the brackets.
        {2, false, two, twoValues, {"", "Resonance"}, "Cutoff: 440 Hz, Res: 20 % [Resonance]"},
        // An empty value or description text leaves the name alone.
        {1, false, two, twoValues, {"Filter cutoff", ""}, "Cutoff: Filter cutoff, Res"},
        {2, false, {"Cutoff"}, {""}, {"Filter cutoff"}, "Cutoff [Filter cutoff]"},
    };
    for (const Case& c : cases) {
        DUI::SmartComponent root("root");
        MessageManager plain("plain");
        ControlledPanel bound("bound");
        MessageManager& panel = c.controlled ? bound : plain;
        const DescriptionLabel description(root, panel);
        panel.mShowDescriptionMode = c.mode;
        ParamTooltipManager manager(panel);
        TooltipSource source("knob");
        source.SetRecords(c.names, c.values, c.descriptions);
        manager.AddComponent(&source, &source);
        manager.onSmartComponentMouseEnter(&source, EventOn(source));
        EXPECT_EQ(panel.GetDescriptionText(), c.expected) << "mode " << c.mode << (c.controlled ? " controlled" : "");
    }
}

TEST(ParamTooltips, WidgetSwitchesAndThePanelsPopup)
{
    TooltipBench<MessageManager> bench;
    // "TooltipDisplayOnlyParamName" on the widget: the names alone whatever the mode.
    bench.panel.mShowDescriptionMode = 1;
    bench.knob.mTooltipDisplayOnlyParamName = true;
    bench.param.onSmartComponentMouseEnter(&bench.knob, EventOn(bench.knob));
    EXPECT_EQ(bench.Shown(), "Cutoff");
    EXPECT_FALSE(bench.panel.mPopupEnabledForTarget);
    EXPECT_FALSE(bench.panel.IsPopupTimerRunning());

    // A popup widget: the panel's popup is wanted, anchored and waits for the delay; the records go to it.
    bench.fader.mTooltipPopup = true;
    bench.fader.mTooltipDelayMs = 200;
    bench.param.onSmartComponentMouseEnter(&bench.fader, EventOn(bench.fader));
    EXPECT_TRUE(bench.panel.mPopupEnabledForTarget);
    EXPECT_EQ(bench.panel.GetPopup().GetTarget(), &bench.fader);
    EXPECT_EQ(bench.panel.GetPopupDelay(), 200);
    EXPECT_EQ(bench.panel.GetPopup().GetText(), "3 dB");

    // Without the description switch the panel text is left as it is.
    bench.panel.ShowDescription("before");
    bench.fader.mTooltipDescription = false;
    bench.param.timerCallback();
    EXPECT_EQ(bench.Shown(), "before");

    // A disabled tooltip clears the panel; "popup-active" off shows nothing at all.
    bench.fader.mTooltipEnabled = false;
    bench.param.timerCallback();
    EXPECT_EQ(bench.Shown(), "");
    bench.fader.mTooltipEnabled = true;
    bench.fader.mTooltipDescription = true;
    bench.panel.mPopupActive = false;
    bench.param.timerCallback();
    EXPECT_EQ(bench.Shown(), "");
}

TEST(ParamTooltips, AControlledPanelFollowsEnterMoveDragAndExit)
{
    TooltipBench<ControlledPanel> bench;
    bench.param.onSmartComponentMouseEnter(&bench.knob, EventOn(bench.knob));
    EXPECT_EQ(bench.Shown(), "Cutoff");
    // A widget bound to no parameter is nothing to ask the engine about.
    EXPECT_EQ(bench.panel.GetCurrentView(), nullptr);
    EXPECT_EQ(bench.param.GetCurrentComponent(), &bench.knob);
    // No 50 ms refresh on a controlled panel.
    EXPECT_FALSE(bench.param.isTimerRunning());

    // A move over the current widget shows its changed value at once.
    bench.panel.mShowDescriptionMode = 2;
    bench.knob.SetRecords({"Cutoff"}, {"880 Hz"}, {""});
    bench.param.onSmartComponentMouseMove(&bench.knob, EventOn(bench.knob));
    EXPECT_EQ(bench.Shown(), "Cutoff: 880 Hz");

    // Leaving a widget that is not the current one changes nothing.
    bench.param.onSmartComponentMouseExit(&bench.fader, EventOn(bench.fader));
    EXPECT_EQ(bench.Shown(), "Cutoff: 880 Hz");
    EXPECT_EQ(bench.param.GetCurrentComponent(), &bench.knob);

    // A drag while the popup is pending cancels it and shows the dragged widget's text at once.
    bench.fader.mTooltipPopup = true;
    bench.param.onSmartComponentMouseEnter(&bench.fader, EventOn(bench.fader));
    ASSERT_TRUE(bench.panel.IsPopupTimerRunning());
    bench.param.onSmartComponentMouseDrag(&bench.knob, EventOn(bench.knob));
    EXPECT_FALSE(bench.panel.IsPopupTimerRunning());
    EXPECT_EQ(bench.param.GetCurrentComponent(), &bench.knob);
    EXPECT_EQ(bench.Shown(), "Cutoff: 880 Hz");

    // Leaving the current widget clears the text and the parameter message.
    bench.param.onSmartComponentMouseExit(&bench.knob, EventOn(bench.knob));
    EXPECT_EQ(bench.Shown(), "");
    EXPECT_EQ(bench.panel.GetCurrentView(), nullptr);
    EXPECT_EQ(bench.param.GetCurrentComponent(), nullptr);

    // A widget whose tooltip is off is skipped.
    bench.fader.mTooltipEnabled = false;
    bench.param.onSmartComponentMouseEnter(&bench.fader, EventOn(bench.fader));
    EXPECT_EQ(bench.param.GetCurrentComponent(), nullptr);
    EXPECT_EQ(bench.panel.GetCurrentView(), nullptr);
}

TEST(ParamTooltips, APlainPanelDragCancelsThePendingPopup)
{
    TooltipBench<MessageManager> bench;
    bench.knob.mTooltipPopup = true;
    bench.param.onSmartComponentMouseEnter(&bench.knob, EventOn(bench.knob));
    ASSERT_TRUE(bench.panel.IsPopupTimerRunning());
    bench.param.onSmartComponentMouseDrag(&bench.knob, EventOn(bench.knob));
    EXPECT_FALSE(bench.panel.IsPopupTimerRunning());
    EXPECT_EQ(bench.Shown(), "Cutoff");
}

TEST(TextTooltips, TheBuilderRegistersComponentsWithATooltip)
{
    ButtonBench bench;
    const std::string path = bench.Resources().Write(
        "gui.xml", GuiFile("<sharedcomponents><messagemanager show-description='2' text-popup-active='1'"
                           " popup-active='false' popup-text-color='#FF112233'/></sharedcomponents><components x='0' y='0'>"
                           "<smartcomponent title='tipped' x='0' y='0' w='20' h='20' tooltip='Hello'/>"
                           "<smartcomponent title='plain' x='0' y='0' w='20' h='20'/></components>"));
    ASSERT_TRUE(bench.BuildUI(path, "", "", false, nullptr)) << bench.Error();
    TextTooltipManager* manager = bench.Shared().mTextTooltipManager;
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("tipped")));
    EXPECT_FALSE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("plain")));
    // The panel's settings from its element.
    const MessageManager& panel = *bench.Shared().mMessageManager;
    EXPECT_EQ(panel.mShowDescriptionMode, 2);
    EXPECT_TRUE(panel.mTextPopupActive);
    EXPECT_FALSE(panel.mPopupActive);
    EXPECT_EQ(panel.mPopupTextColour, juce::Colour(0xFF112233));
}

} // namespace
