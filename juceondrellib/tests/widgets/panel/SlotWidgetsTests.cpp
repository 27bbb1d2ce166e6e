// Stomp chains (swapping effects, switching the chosen one on, filling after
// a load), module slots ("ModuleChanged"), the stomp cable and the voice lamps.
#include "LogLines.h"
#include "SlotBench.h"

#include "widgets/panel/ModuleManager.h"
#include "widgets/panel/StompCable.h"
#include "widgets/panel/Stomps.h"
#include "widgets/panel/VoiceModulator.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ModuleManager;
using Ondrel::JuceOndrelLib::StompCable;
using Ondrel::JuceOndrelLib::Stomps;
using Ondrel::JuceOndrelLib::VoiceModulator;

int CountLog(const LogLines& log, const std::string& category, const std::string& text)
{
    int count = 0;
    for (const LogLines::Line& line : log.Lines())
        count += line.category == category && line.level == "error" && line.message.find(text) != std::string::npos;
    return count;
}

// --- stomps ---------------------------------------------------------------------------------

// Effect panels item 0 .. items-1 for each position, each holding a lamp bound
// to "Fx<item>" and, added last, its on button.
std::string EffectPanels(int positions, int items)
{
    std::string xml;
    for (int p = 1; p <= positions; ++p)
        for (int k = 0; k < items; ++k) {
            const std::string panel = "Effect" + std::to_string(k) + "_" + std::to_string(p);
            xml += "<smartcomponent title='" + panel + "' x='" + std::to_string(100 * (p - 1)) +
                   "' y='0' w='90' h='90'><led title='" + panel + "_Level' x='0' y='0' w='10' h='10' param='Fx" +
                   std::to_string(k) + "'/><button title='" + panel + "_On' x='0' y='50' w='20' h='20' toggle='1'/>"
                   "</smartcomponent>";
        }
    return xml;
}

class StompsTest : public ::testing::Test {
protected:
    // positions slot parameters of items items, then the named extras, then the lamps' Fx parameters.
    Stomps& Build(int positions, int items, const std::string& attributes, const std::vector<std::string>& extras = {})
    {
        std::vector<std::string> listed;
        for (int p = 1; p <= positions; ++p) {
            listed.push_back("Slot" + std::to_string(p));
            mBench.mParameters.push_back(SlotBench::Discrete(listed.back(), items));
        }
        for (const std::string& extra : extras) {
            listed.push_back(extra);
            mBench.mParameters.push_back(SlotBench::Discrete(extra, 2));
        }
        for (int k = 0; k < items; ++k) {
            FakeParameter fx{"Fx" + std::to_string(k)};
            fx.defaultValue = 0.25f;
            mBench.mParameters.push_back(fx);
        }
        if (!mBench.Build("<stomps title='st' x='0' y='0' w='400' h='100' nb-effects='" + std::to_string(positions) +
                          "' " + attributes + ">" + SlotBench::ParamList(listed) + EffectPanels(positions, items) +
                          "</stomps>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<Stomps>("st");
    }
    bool Visible(const std::string& panel) { return mBench.Get<DUI::SmartComponent>(panel).isVisible(); }
    bool On(const std::string& panel) { return mBench.Get<Button>(panel + "_On").GetToggleState(); }
    // The visible panels of the chain.
    std::vector<std::string> Shown(Stomps& stomps, int positions)
    {
        std::vector<std::string> names;
        for (int p = 0; p < positions; ++p)
            for (DUI::SmartComponent* panel : stomps.GetEffectList(p))
                if (panel->isVisible())
                    names.push_back(panel->getName().toStdString());
        return names;
    }

    SlotBench mBench;
};

TEST_F(StompsTest, ChoosingAnEffectShownElsewhereSwapsThePositions)
{
    Stomps& stomps = Build(2, 6, "empty-index='0'");
    EXPECT_EQ(stomps.GetEffectList(0).size(), 6u);
    SlotBench::Choose(stomps, 0, 2);
    SlotBench::Choose(stomps, 1, 5);
    EXPECT_EQ(Shown(stomps, 2), (std::vector<std::string>{"Effect2_1", "Effect5_2"}));
    mBench.Calls().values.clear();

    SlotBench::Choose(stomps, 1, 2);
    ASSERT_EQ(mBench.Calls().values.size(), 1u);
    EXPECT_EQ(mBench.Calls().values[0].id, 0) << "position 1";
    EXPECT_FLOAT_EQ(mBench.Calls().values[0].value, 1.0f) << "effect 5 of 6 items";
    EXPECT_FALSE(mBench.Calls().values[0].notify);
    EXPECT_EQ(Shown(stomps, 2), (std::vector<std::string>{"Effect5_1", "Effect2_2"})) << "each position its own copy";
    EXPECT_FLOAT_EQ(stomps.GetStoredValue(0), 1.0f);
    EXPECT_FLOAT_EQ(stomps.GetStoredValue(1), 0.4f);

    mBench.Calls().values.clear();
    SlotBench::Choose(stomps, 0, 0); // the empty index
    EXPECT_TRUE(mBench.Calls().values.empty()) << "nothing swapped";
    EXPECT_EQ(Shown(stomps, 2), (std::vector<std::string>{"Effect0_1", "Effect2_2"}));
}

TEST_F(StompsTest, TheEndOfALoadFillsEmptyPositionsAndResetsUnusedEffects)
{
    Stomps& stomps = Build(4, 7, "empty-index='0'", {Stomps::kStartLoading, Stomps::kStopLoading});
    const int start = 4;
    const int stop = 5;
    SlotBench::Choose(stomps, start, 1);
    for (const auto& [position, item] : {std::pair{1, 1}, std::pair{3, 2}})
        SlotBench::Choose(stomps, position, item);
    EXPECT_TRUE(stomps.IsLoading());
    mBench.Calls().values.clear();

    SlotBench::Choose(stomps, stop, 1);
    EXPECT_FALSE(stomps.IsLoading());
    const std::vector<int> items = {SlotBench::ItemAt(stomps, 0), SlotBench::ItemAt(stomps, 1),
                                    SlotBench::ItemAt(stomps, 2), SlotBench::ItemAt(stomps, 3)};
    EXPECT_EQ(items, (std::vector<int>{3, 1, 4, 2}));
    std::vector<std::string> writes;
    for (const ControllerCalls::Write& write : mBench.Calls().values)
        writes.push_back(mBench.mParameters[static_cast<std::size_t>(write.id)].name + "=" +
                         std::to_string(write.value).substr(0, 4) + (write.notify ? " notified" : " silent"));
    EXPECT_EQ(writes, (std::vector<std::string>{"Slot1=0.50 silent", "Fx3=0.25 notified", "Slot3=0.66 silent",
                                                "Fx4=0.25 notified", "Fx5=0.25 notified", "Fx6=0.25 notified"}));
    EXPECT_EQ(Shown(stomps, 4), (std::vector<std::string>{"Effect3_1", "Effect1_2", "Effect4_3", "Effect2_4"}));
}

TEST_F(StompsTest, TheChosenEffectIsSwitchedOnOnlyOutsideLoadsAndBulkWrites)
{
    Stomps& stomps = Build(2, 4, "empty-index='0'", {Stomps::kStartLoading, Stomps::kStopLoading});
    SlotBench::Choose(stomps, 0, 1);
    EXPECT_TRUE(On("Effect1_1")) << "the button added last to the chosen panel";

    SlotBench::Choose(stomps, 2, 1); // start loading
    SlotBench::Choose(stomps, 1, 2);
    EXPECT_TRUE(Visible("Effect2_2")) << "shown";
    EXPECT_FALSE(On("Effect2_2")) << "but not switched on during a load";
    SlotBench::Choose(stomps, 3, 1); // stop loading
    SlotBench::Choose(stomps, 1, 3);
    EXPECT_TRUE(On("Effect3_2"));

    dynamic_cast<DiscreteController&>(stomps.GetParameterControllerAt(0)).busy = true;
    SlotBench::Choose(stomps, 0, 2);
    EXPECT_TRUE(Visible("Effect2_1"));
    EXPECT_FALSE(On("Effect2_1")) << "parameters applied in bulk";
}

TEST_F(StompsTest, WithoutLoadingParametersTheFlagNeverSetsAndEarlyNotificationsAreIgnored)
{
    Stomps& stomps = Build(2, 3, "");
    for (int position = 0; position < 2; ++position)
        for (int item = 0; item < 3; ++item) {
            SlotBench::Choose(stomps, position, item);
            EXPECT_FALSE(stomps.IsLoading());
        }
    stomps.LayoutChildren();
    EXPECT_FALSE(stomps.IsLoading());

    // Built by hand: no children loaded yet, so notifications change nothing.
    Stomps early("early", &mBench, {0, 1, 2}, {"Slot1", Stomps::kStartLoading}, 1, -1);
    early.UpdateViewFromModel(1);
    EXPECT_FALSE(early.IsLoading());
}

TEST_F(StompsTest, BuildErrors)
{
    mBench.mParameters = {SlotBench::Discrete("Slot1", 3)};
    const std::pair<const char*, const char*> cases[] = {
        {"<stomps title='s' x='0' y='0' w='10' h='10'><multiple_params param='Slot1'/></stomps>",
         "Attribute (nb-effects) required not defined"},
        {"<stomps title='s' x='0' y='0' w='10' h='10' nb-effects='2'><multiple_params param='Slot1'/></stomps>",
         "Stomps - nb-effects is larger than the number of parameters"},
        {"<stomp-cable title='c' x='0' y='0' w='10' h='10' from-slot='1'/>",
         "Attribute (to-slot) required not defined"},
    };
    for (const auto& [xml, error] : cases) {
        EXPECT_FALSE(mBench.Build(xml)) << xml;
        EXPECT_EQ(mBench.Error(), error);
    }
    ASSERT_TRUE(mBench.Build("<stomp-cable title='c' x='0' y='0' w='10' h='10' from-slot='2' to-slot='-3x'/>"))
        << mBench.Error();
    EXPECT_EQ(mBench.Get<StompCable>("c").GetFromSlot(), 2);
    EXPECT_EQ(mBench.Get<StompCable>("c").GetToSlot(), -3) << "leading digits";
}

// --- module manager ---------------------------------------------------------------------------

class ModuleManagerTest : public ::testing::Test {
protected:
    // Three slots at modules 1, 3 and 2 of four (module 0 is the empty index); items up to 5.
    ModuleManager& Build()
    {
        const int initial[] = {1, 3, 2};
        for (int slot = 0; slot < 3; ++slot) {
            FakeParameter p = SlotBench::Discrete("Slot" + std::to_string(slot), 6);
            p.index = initial[slot];
            p.value = static_cast<float>(initial[slot]) / 5.0f;
            mBench.mParameters.push_back(p);
        }
        std::string modules;
        for (int m = 0; m < 4; ++m)
            modules += "<smartcomponent title='Module" + std::to_string(m) + "' x='0' y='10' w='280' h='80'/>";
        if (!mBench.Build("<modulemanager title='mm' x='0' y='0' w='900' h='100'>" +
                          SlotBench::ParamList({"Slot0", "Slot1", "Slot2"}) + modules + "</modulemanager>"))
            throw std::runtime_error(mBench.Error());
        ModuleManager& manager = mBench.Get<ModuleManager>("mm");
        mJournal.Watch<int, int>(manager, "ModuleChanged");
        return manager;
    }
    // "x" per module, "-" when hidden.
    static std::string Places(ModuleManager& manager)
    {
        std::string text;
        for (DUI::SmartComponent* module : manager.GetModules())
            text += (module->isVisible() ? std::to_string(module->getX()) : std::string("-")) + " ";
        return text;
    }

    SlotBench mBench;
    SignalJournal mJournal;
};

TEST_F(ModuleManagerTest, SlotsPlaceAndAnnounceTheirModules)
{
    ModuleManager& manager = Build();
    EXPECT_EQ(Places(manager), "- 0 600 300 ") << "three slots of a 900-pixel manager";
    manager.InitAfterAllGUILoaded(mBench.Shared());
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"ModuleChanged(0,0)", "ModuleChanged(1,1)",
                                                          "ModuleChanged(2,1)", "ModuleChanged(3,1)"}))
        << "one per module once the GUI is built";

    mBench.Calls().values.clear();
    SlotBench::Choose(manager, 0, 3); // slot 1 shows module 3
    ASSERT_EQ(mBench.Calls().values.size(), 1u);
    EXPECT_EQ(mBench.Calls().values[0].id, 1);
    EXPECT_EQ(mBench.Calls().values[0].value, 0.0f) << "the empty index";
    EXPECT_FALSE(mBench.Calls().values[0].notify);
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"ModuleChanged(1,0)", "ModuleChanged(3,1)", "ModuleChanged(2,1)"}));
    EXPECT_EQ(Places(manager), "- - 600 0 ");
    EXPECT_EQ(manager.GetPreviousIndexes(), (std::vector<int>{3, 3, 2})) << "a displaced slot keeps its previous";

    SlotBench::Choose(manager, 2, 0); // the empty index
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"ModuleChanged(2,0)", "ModuleChanged(3,1)"}));
    EXPECT_EQ(Places(manager), "- - - 0 ");
}

TEST_F(ModuleManagerTest, IncorrectIndexesChangeNothing)
{
    ModuleManager& manager = Build();
    LogLines log({"parameters"});
    SlotBench::Choose(manager, 1, 5); // beyond the four modules
    EXPECT_EQ(CountLog(log, "parameters", "Module Manager - Incorrect index value"), 1) << log.Dump();
    EXPECT_TRUE(mJournal.Take().empty());
    EXPECT_EQ(Places(manager), "- 0 600 300 ");
    EXPECT_EQ(manager.GetPreviousIndexes(), (std::vector<int>{1, 3, 2}));
    manager.UpdateViewFromModel(99); // not a slot parameter
    EXPECT_EQ(CountLog(log, "parameters", "Module Manager - Incorrect index value"), 2);
}

TEST(ModuleManagerErrors, NeedsTwoSlots)
{
    SlotBench bench;
    bench.mParameters = {SlotBench::Discrete("Slot0", 3)};
    EXPECT_FALSE(bench.Build("<modulemanager title='mm' x='0' y='0' w='900' h='100' param='Slot0'/>"));
    EXPECT_EQ(bench.Error(), "Module Manager - This component must contain at least two modules");
}

// --- voice lamps ------------------------------------------------------------------------------

class VoiceModulatorTest : public ::testing::Test {
protected:
    VoiceModulatorTest()
    {
        for (int id = 0; id < 112; ++id)
            mBench.mParameters.push_back(FakeParameter{"V" + std::to_string(id)});
    }
    ~VoiceModulatorTest() override { mBench.Root().removeFromDesktop(); }
    // children lamps in a dark foreground; attributes and the parameter children on the widget.
    VoiceModulator& Build(const std::string& attributes, const std::string& paramChildren, int children)
    {
        std::string lamps;
        for (int i = 0; i < children; ++i)
            lamps += "<smartcomponent title='lamp" + std::to_string(i) + "' x='" + std::to_string(20 * i) +
                     "' y='0' w='16' h='16' fg-color='ff202020'/>";
        if (!mBench.Build("<voicemodulator title='vm' x='0' y='0' w='200' h='20' active-color='ffff8000' " +
                          attributes + ">" + paramChildren + lamps + "</voicemodulator>"))
            throw std::runtime_error(mBench.Error());
        mBench.Root().addToDesktop(0);
        mBench.Root().setVisible(true);
        return mBench.Get<VoiceModulator>("vm");
    }
    void Report(VoiceModulator& vm, int id, float value)
    {
        dynamic_cast<FakeController&>(vm.GetParameterControllerAt(PositionOf(vm, id))).SetValueFromHost(value);
        vm.UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
    static int PositionOf(VoiceModulator& vm, int id)
    {
        for (std::size_t i = 0; i < vm.GetEntries().size(); ++i)
            if (vm.GetEntries()[i].paramId == static_cast<DUI::ParamId>(id))
                return static_cast<int>(i);
        return 0;
    }
    // "*" for a child in the active colour, "." otherwise.
    std::string Colours(int children)
    {
        std::string text;
        for (int i = 0; i < children; ++i) {
            const juce::Colour c = mBench.Get<DUI::SmartComponent>("lamp" + std::to_string(i)).Foreground().GetColour();
            text += c == juce::Colour(0xffff8000u) ? "*" : (c == juce::Colour(0xff202020u) ? "." : "?");
        }
        return text;
    }

    SlotBench mBench;
};

TEST_F(VoiceModulatorTest, PerVoiceLampsLightAtFullActivityAndDarkenTogether)
{
    std::vector<std::string> voices;
    // More voices than lamps: voice 110 wraps onto lamp 2.
    for (int id = 100; id <= 110; ++id)
        voices.push_back("V" + std::to_string(id));
    VoiceModulator& vm = Build("", SlotBench::ParamList(voices), 8);
    Report(vm, 103, 1.0f);
    EXPECT_EQ(Colours(8), "...*....");
    EXPECT_TRUE(vm.IsDarkenPending());
    Report(vm, 103, 0.5f); // the last lit voice: the timer restarts, the lamp stays
    EXPECT_EQ(Colours(8), "...*....");
    EXPECT_TRUE(vm.IsDarkenPending());
    Report(vm, 105, 1.0f);
    EXPECT_EQ(Colours(8), "...*.*..");
    Report(vm, 110, 1.0f); // beyond the children: wraps to child 2
    EXPECT_EQ(Colours(8), "..**.*..");
    Report(vm, 103, 0.2f); // another lit voice going below 1: unlit at once
    EXPECT_EQ(Colours(8), "..*..*..");
    EXPECT_TRUE(vm.IsDarkenPending()) << "the timer untouched";

    PaintProbe probe(200, 20, juce::Colours::black, "lamps");
    probe.PaintComponent(vm);
    probe.Save();

    vm.timerCallback(); // 300 ms later
    EXPECT_EQ(Colours(8), "........");
    EXPECT_FALSE(vm.IsDarkenPending()) << "no idle timer";
}

TEST_F(VoiceModulatorTest, SingleParameterChoosesTheLampByRoundedValue)
{
    VoiceModulator& vm = Build("param='V1'", "", 5);
    const std::pair<float, const char*> steps[] = {{0.5f, "..*.."}, {0.6f, "..*.."}, {0.63f, "...*."}, {0.0f, "*...."}};
    for (const auto& [value, lit] : steps) {
        Report(vm, 1, value);
        EXPECT_EQ(Colours(5), lit) << value;
    }
    vm.setVisible(false);
    Report(vm, 1, 1.0f);
    EXPECT_EQ(Colours(5), "*....") << "a hidden widget ignores changes";
}

} // namespace
