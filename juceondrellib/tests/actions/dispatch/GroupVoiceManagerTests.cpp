// The voice group manager over four voices built from inline GUI XML: the
// assignment menu through the replaced menu runner, a new group copied from
// the edited one as one bulk write, the edit buttons and the declaration faults.
#include "ComboboxTestSupport.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "SignalTestOwner.h"
#include "actions/dispatch/GroupVoiceManager.h"
#include "actions/params/UnisonPolyConstrainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::GroupVoiceManager;
using Ondrel::JuceOndrelLib::UnisonPolyConstrainer;
using namespace OrvexTest;

// A wrapper whose copy runs a hook (what the copied values set off), recorded with the loading state.
class CopyingWrapper : public Ondrel::StubPresetParamWrapper {
public:
    bool CopyGroup(int source, int destination, int part, int recordSet) override
    {
        StubPresetParamWrapper::CopyGroup(source, destination, part, recordSet);
        if (onCopy)
            onCopy();
        return true;
    }
    std::function<void()> onCopy;
};

class GroupPresets : public Ondrel::IPresetManager {
public:
    GroupPresets() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    bool IsPresetLoading() override { return loading; }
    void SetPresetLoading(bool on, int part) override
    {
        loading = on;
        journal.push_back("loading " + std::to_string(on) + " " + std::to_string(part));
        if (auto* wrapper = dynamic_cast<CopyingWrapper*>(GetPresetParamWrapper()))
            wrapper->Calls().push_back(journal.back());
    }
    bool loading = false;
    std::vector<std::string> journal;
};

constexpr int kEdited = 4; // the edited-group parameter, after the four voices' groups

class GroupVoiceManagerTest : public ::testing::Test {
protected:
    GroupVoiceManagerTest() : mBench(&mPresets)
    {
        auto wrapper = std::make_unique<CopyingWrapper>();
        mWrapper = wrapper.get();
        mPresets.SetPresetParamWrapper(std::move(wrapper));
        const std::vector<std::string> groups = {"1", "2", "3", "4"};
        mBench.mParameters = {FakeParameter{"V1", groups}, FakeParameter{"V2", groups}, FakeParameter{"V3", groups},
                              FakeParameter{"V4", {"1", "2", "3", "4", "5"}}, FakeParameter{"Edited", groups},
                              FakeParameter{"Mode"}, FakeParameter{"Unison", {"1", "2", "4", "8"}},
                              FakeParameter{"Poly", {"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"}},
                              FakeParameter{"UnisonOn"}};
        mBench.Resources().Write("off.png", EncodePng(20, 20, juce::Colours::darkgrey));
        mBench.Resources().Write("on.png", EncodePng(20, 20, juce::Colours::limegreen));
    }
    // Four voices in the groups given; the manager "gvm" with the children.
    GroupVoiceManager& Build(const std::vector<int>& groups, const std::string& attributes = "",
                             const std::string& children = kFourChildren)
    {
        std::string body;
        for (int v = 0; v < 4; ++v) {
            const std::string n = std::to_string(v + 1);
            body += "<combobox title='box" + n + "' x='" + std::to_string(v * 30) + "' y='0' w='30' h='20' param='V" +
                    n + "'/><button title='edit" + n + "' x='" + std::to_string(v * 30) +
                    "' y='30' w='20' h='20' img-off='off.png' img-on='on.png'/>";
        }
        if (!mBench.Build(body))
            throw std::runtime_error(mBench.Error());
        for (int v = 0; v < 4; ++v)
            SetGroup(v, groups[static_cast<size_t>(v)]);
        mXml.emplace("<actions><groupvoicemanager title='gvm' nb-voices='4' param='Edited' " + attributes + ">" +
                     children + "</groupvoicemanager></actions>");
        mBench.BuildActionsNode(mXml->Root());
        auto* manager = dynamic_cast<GroupVoiceManager*>(mBench.Shared().mActions.find("gvm")->second);
        EXPECT_TRUE(DUI::SignalConnector(*manager, mReceiver).Connect("CurrentEditedGroupChanged", "T1"));
        return *manager;
    }
    // Five voices' widgets, built once; then each declaration is read on its own.
    void BuildFiveVoices()
    {
        std::string body;
        for (int v = 1; v <= 5; ++v)
            body += "<combobox title='box" + std::to_string(v) + "' x='0' y='0' w='30' h='20' param='V1'/>"
                    "<button title='edit" + std::to_string(v) + "' x='0' y='30' w='20' h='20'/>";
        if (!mBench.Build(body))
            throw std::runtime_error(mBench.Error());
    }
    std::string DeclarationError(const std::string& children, const std::string& name)
    {
        mXml.emplace("<actions><groupvoicemanager title='" + name + "' nb-voices='4' param='Edited'>" + children +
                     "</groupvoicemanager></actions>");
        return CExceptionMessage([&] { mBench.BuildActionsNode(mXml->Root()); });
    }
    // The host moves voice's group parameter to the item group.
    void SetGroup(int voice, int group)
    {
        const int count = ComboBench::ControllerOf(Box(voice)).GetItemCount();
        HostSets(Box(voice), (static_cast<float>(group) + 0.5f) / static_cast<float>(count));
    }
    Combobox& Box(int voice) { return mBench.Get<Combobox>("box" + std::to_string(voice + 1)); }
    Button& Edit(int voice) { return mBench.Get<Button>("edit" + std::to_string(voice + 1)); }
    // The menu a click on voice's combo box shows, answered with id.
    std::vector<std::string> ClickBox(GroupVoiceManager& manager, int voice, int id)
    {
        MenuRecorder menus;
        menus.Answer(id);
        manager.onSmartComponentClicked(&Box(voice), MouseAt(Box(voice)));
        return menus.Last();
    }
    std::vector<bool> Toggles()
    {
        std::vector<bool> on;
        for (int v = 0; v < 4; ++v)
            on.push_back(Edit(v).GetToggleState());
        return on;
    }
    bool Logged(const std::string& text) const
    {
        for (const auto& line : mLog.Lines())
            if (line.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    static inline const std::string kFourChildren =
        "<children group_component='box1' edit_component='edit1'/><children group_component='box2' "
        "edit_component='edit2'/><children group_component='box3' edit_component='edit3'/>"
        "<children group_component='box4' edit_component='edit4'/>";

    LogLines mLog{{"gui", "parameters", "preset"}};
    GroupPresets mPresets;
    CopyingWrapper* mWrapper = nullptr;
    ComboBench mBench;
    std::optional<MutableXml> mXml;
    SignalTesting::Owner mReceiver;
};

TEST_F(GroupVoiceManagerTest, ANewGroupStartsAsACopyOfTheEditedOne)
{
    GroupVoiceManager& manager = Build({0, 2, 0, 2});
    manager.onAllGUILoaded();
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 0);
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(ClickBox(manager, 1, 5),
              (std::vector<std::string>{"H:Assign To", "1:G1", "3:G3", "---", "5:Create New group"}));
    EXPECT_TRUE(Logged("Assign Voice 1 to NEW group 1"));
    EXPECT_EQ(mWrapper->Calls(),
              (std::vector<std::string>{"loading 1 0", "SetWriteMode 2", "CopyGroup 0 1 0", "loading 0 0"}));
    EXPECT_EQ(Box(1).GetParamIdxDisplayed(), 1) << "the voice is in G2";
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 1);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(mReceiver.Calls().back(), "T1(1)");
}

TEST_F(GroupVoiceManagerTest, TheCopyIsNoChangeForTheUnisonConstraintOfTheSameGui)
{
    GroupVoiceManager& manager = Build({0, 0, 1, 1});
    mXml.emplace("<actions><unisonpolyconstrainer title='upc'><multiple_params param='Mode'/>"
                 "<multiple_params param='Unison'/><multiple_params param='Poly'/>"
                 "<multiple_params param='UnisonOn'/></unisonpolyconstrainer></actions>");
    mBench.BuildActionsNode(mXml->Root());
    auto& constrainer = dynamic_cast<UnisonPolyConstrainer&>(*mBench.Shared().mActions.find("upc")->second);
    SignalTesting::Owner disabled;
    ASSERT_TRUE(DUI::SignalConnector(constrainer, disabled).Connect("DisableItem", "T2"));
    manager.onAllGUILoaded();
    mWrapper->onCopy = [&] {
        // A copied unison count reaches the constraint while the copy runs.
        dynamic_cast<FakeController&>(constrainer.GetParameterController(6)).SetValueFromHost(2.5f / 4.0f);
        constrainer.UpdateViewFromModel(6);
    };
    ClickBox(manager, 3, 5);
    EXPECT_EQ(mWrapper->Calls().size(), 4u);
    EXPECT_TRUE(disabled.Calls().empty()) << "nothing emitted during the copy";
    EXPECT_FALSE(mPresets.loading);
}

TEST_F(GroupVoiceManagerTest, MenusDismissalAndOutOfRangeGroups)
{
    GroupVoiceManager& manager = Build({0, 1, 2, 3});
    manager.onAllGUILoaded();
    EXPECT_EQ(ClickBox(manager, 2, 0), (std::vector<std::string>{"H:Assign To", "1:G1", "2:G2", "3:G3", "4:G4"}))
        << "every voice in its own group: no new group";
    EXPECT_TRUE(Logged("Assign Voice 2 to group -1"));
    EXPECT_EQ(Box(2).GetParamIdxDisplayed(), 2);
    EXPECT_TRUE(mWrapper->Calls().empty());
    // Moving to a used group.
    ClickBox(manager, 2, 2);
    EXPECT_EQ(Box(2).GetParamIdxDisplayed(), 1);
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 1);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(GroupVoiceManagerTest, AnInvalidGroupCountsAsGroupZero)
{
    GroupVoiceManager& manager = Build({1, 1, 1, 1});
    SetGroup(3, 4); // the fifth item of voice 4's list: no group of four voices
    ASSERT_EQ(Box(3).GetParamIdxDisplayed(), 4);
    EXPECT_EQ(manager.GetVoiceGroupIdx(3), 0);
    EXPECT_TRUE(Logged("GroupVoiceManager : Invalid Value for GroupID recorded for combobox box4 : 4"));
    EXPECT_EQ(ClickBox(manager, 0, 0), (std::vector<std::string>{"H:Assign To", "1:G1", "2:G2", "---",
                                                                  "5:Create New group"}));
    manager.onSmartComponentClicked(&Edit(3), MouseAt(Edit(3)));
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 0);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, false, false})) << "only a shown 0 lights up for group 0";
    EXPECT_EQ(manager.GetVoiceGroupIdx(7), 0);
    EXPECT_TRUE(Logged("GroupVoiceManager : Invalid Voice Idx : 7"));
}

TEST_F(GroupVoiceManagerTest, EditButtonsRefreshAlsoForTheEditedGroup)
{
    GroupVoiceManager& manager = Build({0, 2, 0, 2}, "group-prefix='Group '");
    manager.onAllGUILoaded();
    const size_t signals = mReceiver.Calls().size();
    manager.onSmartComponentClicked(&Edit(2), MouseAt(Edit(2)));
    EXPECT_EQ(mReceiver.Calls().size(), signals + 1) << "already edited, refreshed anyway";
    manager.onSmartComponentClicked(&Edit(1), MouseAt(Edit(1)));
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 2);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(ClickBox(manager, 0, 0)[1], "1:Group 1");
    // The edited-group parameter moves: the buttons follow.
    auto& edited = dynamic_cast<FakeController&>(manager.GetParameterController(kEdited));
    edited.SetValueFromHost(0.0f);
    manager.UpdateViewFromModel(kEdited);
    EXPECT_EQ(manager.GetCurrentEditedGroup(), 0);
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, true, false}));

    PaintProbe probe(120, 60, juce::Colours::white, "edit-buttons");
    probe.PaintComponent(mBench.Root());
    const juce::File file = probe.Save("edit-buttons");
    std::cout << "edit buttons drawn into " << file.getFullPathName() << "\n";
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(probe.At(v * 30 + 10, 40), v % 2 == 0 ? juce::Colours::limegreen : juce::Colours::darkgrey) << v;
}

TEST_F(GroupVoiceManagerTest, ANewGroupWithoutAWrapperKeepsTheVoiceAndTheLoadState)
{
    GroupVoiceManager& manager = Build({0, 0, 1, 1});
    mPresets.SetPresetParamWrapper(nullptr);
    mWrapper = nullptr;
    manager.onAllGUILoaded();
    ClickBox(manager, 3, 5);
    EXPECT_TRUE(mPresets.journal.empty()) << "the wrapper is checked before the loading state goes up";
    EXPECT_EQ(Box(3).GetParamIdxDisplayed(), 1);
    EXPECT_TRUE(Logged("You need to define a mPresetParamWrapper"));
}

TEST_F(GroupVoiceManagerTest, DeclarationFaults)
{
    BuildFiveVoices();
    const auto child = [](const std::string& group, const std::string& edit) {
        return "<children group_component='" + group + "' edit_component='" + edit + "'/>";
    };
    EXPECT_EQ(DeclarationError(child("nope", "edit1"), "g1"), "Child component nope not found for GroupVoiceManager g1");
    EXPECT_EQ(DeclarationError(child("edit1", "edit1"), "g2"),
              "Child component edit1 should be a combobox for GroupVoiceManager g2");
    EXPECT_EQ(DeclarationError(child("box1", "nope"), "g3"), "Child component nope not found for GroupVoiceManager g3");
    EXPECT_EQ(DeclarationError(child("box1", "box2"), "g4"),
              "Child component box2 should be a button for GroupVoiceManager g4");
    std::string five;
    for (int v = 1; v <= 5; ++v)
        five += child("box" + std::to_string(v), "edit" + std::to_string(v));
    EXPECT_EQ(DeclarationError(five, "g5"), "Too many children [5] for component g5[Max=4]");
}

} // namespace
