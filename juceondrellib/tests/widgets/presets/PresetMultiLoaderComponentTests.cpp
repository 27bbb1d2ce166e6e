// The "presetmultiloader" widget built from GUI XML over a preset database:
// its build errors, how voices form groups and what the state signals say,
// the group menu (moves, copies and renames), stepping through presets and
// groups, the reset question and both kinds of reset, renames and saving a
// voice through the save popup.
#include "../../../../basictools/tests/ParamsLogRecorder.h"
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "SavePopupTestSupport.h"
#include "UndoTestSupport.h"

#include "Preset/data/PresetData.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/presets/PresetLoaderComponent.h"
#include "widgets/presets/PresetMultiLoaderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetLoaderComponent;
using Ondrel::JuceOndrelLib::PresetMultiLoaderComponent;
using Ondrel::JuceOndrelLib::PresetSavePopup;
using Strings = std::vector<std::string>;

// Keeps the parameters a reset sets back to their defaults.
class RecordingWrapper : public Ondrel::StubPresetParamWrapper {
public:
    void ApplyDeferredParameter(const PresetData& preset, unsigned id, int recordSet) override
    {
        // The ids are kept in call order; they are positions in Parameters(), not the voice number
        // stored in an entry.
        deferred.push_back(id);
        StubPresetParamWrapper::ApplyDeferredParameter(preset, id, recordSet);
    }
    std::vector<unsigned> deferred;
};

// The undo steps and transactions, with the steps' callables to replay.
class UndoJournal : public NullUndoSystem {
public:
    // The redo callable comes before the undo one in this signature. Swapping them would still
    // compile, since both have the same type, and the tests would then replay the wrong direction.
    void AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override
    {
        names.push_back(name);
        undos.push_back(std::move(undo));
        redos.push_back(std::move(redo));
    }
    void BeginTransaction(const std::string& name, bool) override
    {
        // Transaction marks go into the same list as the step names, so a test can see that a
        // load's steps lie between "begin ..." and "end".
        names.push_back("begin " + name);
        open = true;
    }
    void EndTransaction(bool) override
    {
        names.push_back("end");
        open = false;
    }
    bool IsTransactionOpen() const override { return open; }
    Strings names;
    // Entry i here belongs to entry i of redos. It matches names only while no transaction has
    // added its own marks there.
    std::vector<std::function<bool()>> undos;
    std::vector<std::function<bool()>> redos;
    bool open = false;
};

// Makes the XML of voice n, counted from 1, since the widget finds its children by these numbered
// titles. `buttons` lists the roles to add, separated by spaces, and is matched as text with its
// case: "previous next Single" gives three buttons.
std::string Voice(int n, bool selector, const std::string& buttons = "")
{
    const std::string number = std::to_string(n);
    // One row per voice: voice 3 sits at y 72. The buttons of a voice overlap at x 140, which does
    // not matter because the tests call the click handler directly instead of hitting a screen
    // position.
    const std::string y = std::to_string(n * 24);
    std::string xml = "<presetloader title='PresetMultiLoader_Preset_Single" + number + "' x='0' y='" + y +
                      "' w='100' h='20'/>";
    if (selector)
        xml += "<label title='PresetMultiLoader_SC_Group" + number + "' x='110' y='" + y + "' w='20' h='20'/>";
    for (const char* role : {"Single", "previous", "next", "save", "reset"})
        if (buttons.find(role) != std::string::npos)
            xml += std::string("<button title='PresetMultiLoader_Button_") + role + number + "' x='140' y='" + y +
                   "' w='20' h='20'/>";
    return xml;
}

// The widget does not build without this popup, so Build() puts its XML in front of the multi
// loader.
const std::string kSavePopupXml = SavePopupXml();

class PresetMultiLoaderTest : public ::testing::Test, protected PresetMenuDatabase {
protected:
    PresetMultiLoaderTest() : mLog({"gui"}), mBench(&mManager, 400, 600)
    {
        auto wrapper = std::make_unique<RecordingWrapper>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
        // manager owns the wrapper from then on.
        mWrapper = wrapper.get();
        mManager.SetPresetParamWrapper(std::move(wrapper));
        mManager.SetUndoSystem(&mUndo);
        mManager.SetPresetRoot(mFolder.Path());
        PresetData& current = mManager.GetCurrentPreset();
        current.id.name = "Ensemble";
        current.id.bank = "Multis";
        current.id.instrumentId = 13;
        // Mode 1 makes the edited preset a multi whose slots are the voices; a test sets it to 0
        // to get a single. Instrument 13 is also the one the voices and the preset files use.
        current.id.mode = 1;
    }
    // Voice identities of the edited multi.
    void SetVoices(const Strings& names)
    {
        std::vector<PresetDataId>& slots = mManager.GetCurrentPreset().slots;
        slots.clear();
        for (const std::string& name : names) {
            PresetDataId voice;
            voice.name = name;
            voice.bank = "Voices";
            voice.instrumentId = 13;
            slots.push_back(voice);
        }
    }
    // Builds the widget "multi" with the popups on a bench (names are unique per bench).
    PresetMultiLoaderComponent& Build(const std::string& voices, int count, const std::string& attributes = "",
                                      ButtonBench* other = nullptr)
    {
        ButtonBench& bench = other != nullptr ? *other : mBench;
        // A failed build throws because an ASSERT cannot leave a function that returns a
        // reference; GoogleTest reports the exception as a failure of the test.
        if (!bench.Build(kSavePopupXml + kMessagePopupXml +
                         "<presetmultiloader title='multi' x='0' y='0' w='300' h='400' nb-child='" +
                         std::to_string(count) + "' " + attributes + ">" + voices + "</presetmultiloader>"))
            throw std::runtime_error(bench.Error());
        PresetMultiLoaderComponent& multi = bench.Get<PresetMultiLoaderComponent>("multi");
        // The watches start after the build, so signals sent while building do not reach the
        // journal. The template arguments have to follow the signal: two carry a string, one a
        // pair of ints and one a single int.
        for (const char* name : {PresetMultiLoaderComponent::kGroupNameSignal, PresetMultiLoaderComponent::kGroupIdSignal})
            mJournal.Watch<const std::string&>(multi, name);
        mJournal.Watch<int, int>(multi, PresetMultiLoaderComponent::kChildrenStateSignal);
        mJournal.Watch<int>(multi, PresetMultiLoaderComponent::kResetSignal);
        return multi;
    }
    // One text per voice, "name:group" with "=label" added when the voice has a selector. The
    // group counts from 0 and the label from 1, so "Lead:1=2" is the second group, and "Bass:2" is
    // a voice without a selector.
    static Strings Groups(const PresetMultiLoaderComponent& multi)
    {
        Strings groups;
        for (const auto& voice : multi.GetVoices())
            groups.push_back(voice.preset.name + ":" + std::to_string(voice.group) +
                             (voice.groupSelector != nullptr ? "=" + std::string(voice.groupSelector->GetText()) : ""));
        return groups;
    }
    // Opens a voice's group menu and answers it with `choose`; the menu's lines ("text#id").
    static Strings ChooseGroup(PresetMultiLoaderComponent& multi, int voice, int choose)
    {
        Strings lines;
        // Takes the place of the real menu until this function returns. The answer is given inside
        // the click, so the lines are filled and the move is done when the handler comes back.
        PopupMenuRunner::ScopedShower shower(
            [&lines, choose](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                    if (!it.getItem().isSeparator)
                        lines.push_back(it.getItem().text.toStdString() + "#" + std::to_string(it.getItem().itemID));
                // An answer of 0 is what JUCE reports for a menu closed without a choice.
                done(choose);
            });
        const auto& voices = multi.GetVoices();
        multi.onSmartComponentClicked(voices[static_cast<size_t>(voice)].groupSelector,
                                      MouseAt(*voices[static_cast<size_t>(voice)].groupSelector));
        return lines;
    }
    // Returns void because ASSERT_NE needs it. On a missing child it ends only this helper and the
    // calling test goes on with the failure recorded.
    static void ClickOn(PresetMultiLoaderComponent& multi, DUI::SmartComponent* child)
    {
        ASSERT_NE(child, nullptr);
        multi.onSmartComponentClicked(child, MouseAt(*child));
    }
    // A preset file of instrument 13 with its database row; its voice 1 sets "Voice1_LEVEL".
    PresetDataId AddPresetFile(const std::string& name, const std::string& bank, bool factory, float level)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = 13;
        record.id.type = "Pad";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        // The level is stored under voice 1 whatever voice the preset is later loaded into; the
        // load has to map it to the target voice.
        record.parameters = {{"Voice1_LEVEL", level}};
        const std::string path = mFolder.Path() + "/" + bank + "_" + name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        // Without this row the file would be on disk but not in the browser's model. The timestamp
        // only has to be some valid value, as no test looks at it.
        mBrowser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
        return record.id;
    }
    // `voice` is really a position in Parameters(). It works as a voice index because the tests
    // list the LEVEL entries first and in voice order; put extra parameters behind them.
    float Level(int voice) { return mWrapper->Parameters()[static_cast<size_t>(voice)].value; }

    ParamsLogRecorder mLog;
    ButtonBench mBench;
    SignalJournal mJournal;
    UndoJournal mUndo;
    // Not owned; it points into the wrapper held by the manager.
    RecordingWrapper* mWrapper = nullptr;
};

TEST_F(PresetMultiLoaderTest, BuildErrorsNameWhatIsMissing)
{
    // A body leaves out one thing and supplies what the other checks need, so that the expected
    // message is the one reported. The second has the popup but two loaders for nb-child 3; the
    // last has a reset button but no message popup.
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"<presetmultiloader title='m' x='0' y='0' w='300' h='300'/>", "Attribute (nb-child) required not defined"},
        {kSavePopupXml + "<presetmultiloader title='m' x='0' y='0' w='300' h='300' nb-child='3'>" + Voice(1, false) +
             Voice(2, false) + "</presetmultiloader>",
         "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single3"},
        {"<presetmultiloader title='m' x='0' y='0' w='300' h='300' nb-child='1'>" + Voice(1, false) +
             "</presetmultiloader>",
         "Mandatory component PresetSavePopup not found"},
        {kSavePopupXml + "<presetmultiloader title='m' x='0' y='0' w='300' h='300' nb-child='1'>" +
             Voice(1, false, "reset") + "</presetmultiloader>",
         "Required if you have Reset buttons."},
    };
    for (const auto& c : cases) {
        // A new bench per case keeps the children and the error of one case out of the next.
        ButtonBench bench(&mManager, 400, 600);
        EXPECT_FALSE(bench.Build(c.body)) << c.error;
        // Searches for a part of the message, since the bench may put more text around it.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    SetVoices({"A", "B"});
    PresetMultiLoaderComponent& multi = Build(Voice(1, false) + Voice(2, false), 2, "single-type='layer'");
    ASSERT_EQ(multi.GetVoices().size(), 2u);
    // A second call must not collect the children again: two voices stay two, not four.
    multi.UpdateAfterChildrenLoading();
    EXPECT_EQ(multi.GetVoices().size(), 2u);
    EXPECT_EQ(multi.mSingleType, "layer");
    EXPECT_FALSE(multi.GetVoices()[0].loader->GetPopupMenu().mShowFilterSection);
}

TEST_F(PresetMultiLoaderTest, VoicesOfOneNameFormAGroupAndTheStateSignalsFollow)
{
    // Voices 1 and 2 (selectors) share a name; 3 (selector) differs; 4 (no
    // selector) opens a group of its own; 5 (selector) joins 4's name.
    SetVoices({"Pad", "Pad", "Lead", "Bass", "Bass"});
    PresetMultiLoaderComponent& multi =
        Build(Voice(1, true) + Voice(2, true) + Voice(3, true) + Voice(4, false) + Voice(5, true), 5);
    EXPECT_EQ(Groups(multi), (Strings{"Pad:0=1", "Pad:0=1", "Lead:1=2", "Bass:2", "Bass:2=3"}));
    EXPECT_EQ(multi.GetCurrentGroup(), 0);
    // Drops what was sent so far, so that the next Take() holds the lines of the one call under
    // test.
    mJournal.Take();
    mManager.GetCurrentPreset().modified = true;
    // The current group is 0, so voices 0 and 1 are told with 1 and the others with 0. The
    // modified flag adds the "*" to the name, and the group id is sent counted from 1.
    multi.SendSingleStateChanged();
    EXPECT_EQ(mJournal.Take(), (Strings{"Children_State_Changed(0,1)", "Children_State_Changed(1,1)",
                                        "Children_State_Changed(2,0)", "Children_State_Changed(3,0)",
                                        "Children_State_Changed(4,0)", "CurrentGroupChanged_PresetName(Pad*)",
                                        "CurrentGroupChanged_Id(1)"}));

    // A single level identity: every voice in group 0, only voice 0 active.
    mManager.GetCurrentPreset().id.mode = 0;
    mManager.GetCurrentPreset().modified = false;
    multi.OnCurrentPresetChanged();
    EXPECT_EQ(Groups(multi), (Strings{"Pad:0=1", "Pad:0=1", "Lead:0=1", "Bass:0", "Bass:0=1"}));
    const Strings single = mJournal.Take();
    // Checks the five voice states and leaves the lines after them open. At least five lines must
    // have been sent for this range to be valid. Voice 1 now gets 0 although it shares group 0
    // with voice 0.
    EXPECT_EQ(Strings(single.begin(), single.begin() + 5),
              (Strings{"Children_State_Changed(0,1)", "Children_State_Changed(1,0)", "Children_State_Changed(2,0)",
                       "Children_State_Changed(3,0)", "Children_State_Changed(4,0)"}));

    // Without voices: every loader disabled, the buttons and selectors hidden, the level identity shown.
    mManager.GetCurrentPreset().id.mode = 1;
    mManager.GetCurrentPreset().slots.clear();
    ButtonBench second(&mManager, 400, 600);
    PresetMultiLoaderComponent& empty =
        Build(Voice(1, true, "previous next save reset Single") + Voice(2, false), 2, "", &second);
    for (const auto& voice : empty.GetVoices()) {
        EXPECT_FALSE(voice.loader->isEnabled());
        // With no slots there is no voice name to show, so the loaders fall back to the name of
        // the multi itself, set in the fixture.
        EXPECT_EQ(voice.loader->GetText(), "Ensemble");
    }
    const auto& first = empty.GetVoices()[0];
    // The casts give the list one element type. The Single button is left out on purpose: it stays
    // visible and is checked on its own.
    for (DUI::SmartComponent* child : {static_cast<DUI::SmartComponent*>(first.previous),
                                       static_cast<DUI::SmartComponent*>(first.next),
                                       static_cast<DUI::SmartComponent*>(first.save),
                                       static_cast<DUI::SmartComponent*>(first.reset), first.groupSelector})
        EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(first.single->isVisible());
}

TEST_F(PresetMultiLoaderTest, TheGroupMenuCopiesAGroupOntoAVoiceAndRenamesMovesIntoEmptyGroups)
{
    SetVoices({"N", "N", "Lead"});
    // An entry is the name, the voice index and the value. The three levels differ so that a
    // copied sound can be told from an untouched one.
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.1F}, {"Voice2_LEVEL", 1, 0.2F}, {"Voice3_LEVEL", 2, 0.7F}};
    PresetMultiLoaderComponent& multi = Build(Voice(1, true) + Voice(2, true) + Voice(3, true), 3);
    ASSERT_EQ(Groups(multi), (Strings{"N:0=1", "N:0=1", "Lead:1=2"}));

    // Voice 1 joins group 2: the step is recorded, the preset and the sound copied.
    EXPECT_EQ(ChooseGroup(multi, 0, 2), (Strings{"Assign To#0", "G1: N#1", "G2: Lead#2", "Create New group#3"}));
    EXPECT_EQ(mUndo.names, (Strings{"Assign Voice 1 to Group : 1 --> 2"}));
    EXPECT_EQ(Groups(multi), (Strings{"Lead:1=2", "N:0=1", "Lead:1=2"}));
    EXPECT_EQ(mManager.GetCurrentPreset().slots[0].name, "Lead");
    // Voice 3's level of 0.7 has replaced voice 1's 0.1: joining a group takes over its sound as
    // well as its name.
    EXPECT_FLOAT_EQ(Level(0), 0.7F);
    EXPECT_EQ(mManager.GetSelectedSubPart(), -1);

    // A dismissed menu assigns nothing.
    mUndo.names.clear();
    ChooseGroup(multi, 0, 0);
    EXPECT_TRUE(mUndo.names.empty());

    // A, B of name N in group 0 (group 2 empty): B moved there becomes "N (2)";
    // after A joins it, B moved into the now empty group 0 becomes "N (0)".
    SetVoices({"N", "N", "Solo"});
    multi.OnCurrentPresetChanged();
    ASSERT_EQ(Groups(multi), (Strings{"N:0=1", "N:0=1", "Solo:1=2"}));
    // AssignGroupId() takes voice and group both counted from 0. Groups are formed by name, so
    // while voice 0 still holds "N" the moved voice needs another one. The suffix is the group
    // index 2, though the label shows 3.
    multi.AssignGroupId(1, 2);
    EXPECT_EQ(Groups(multi), (Strings{"N:0=1", "N (2):2=3", "Solo:1=2"}));
    multi.AssignGroupId(0, 2);
    EXPECT_EQ(Groups(multi), (Strings{"N (2):2=3", "N (2):2=3", "Solo:1=2"}));
    // The old suffix is replaced, not added to: "N (2)" becomes "N (0)" and not "N (2) (0)".
    multi.AssignGroupId(1, 0);
    EXPECT_EQ(Groups(multi), (Strings{"N (2):2=3", "N (0):0=1", "Solo:1=2"}));
    EXPECT_EQ(mManager.GetCurrentPreset().slots[1].name, "N (0)");
    // The log counts voices from 0, while the undo text above says "Voice 1" for voice 0.
    EXPECT_EQ(mLog.Count("Update Preset Name on voice 1 to N (0)"), 1u);

    // A unique name moved into an empty group keeps it.
    SetVoices({"A", "B", "B"});
    multi.OnCurrentPresetChanged();
    // No other voice is called "A", so no suffix is needed. Group 0 is left empty and the
    // remaining groups keep their numbers until the next OnCurrentPresetChanged().
    multi.AssignGroupId(0, 2);
    EXPECT_EQ(Groups(multi), (Strings{"A:2=3", "B:1=2", "B:1=2"}));

    // Every group in use: "Create New group" answers 0 and changes nothing.
    SetVoices({"A", "B", "C"});
    multi.OnCurrentPresetChanged();
    mUndo.names.clear();
    const Strings lines = ChooseGroup(multi, 0, 0);
    // The entry has the id 0 because three voices fill the three groups. Choosing it therefore
    // looks the same as dismissing the menu.
    EXPECT_EQ(lines.back(), "Create New group#0");
    EXPECT_TRUE(mUndo.names.empty());
    EXPECT_EQ(Groups(multi), (Strings{"A:0=1", "B:1=2", "C:2=3"}));

    // The recorded step undoes the move.
    SetVoices({"N", "N", "Lead"});
    multi.OnCurrentPresetChanged();
    mUndo.undos.clear();
    multi.AssignGroupId(0, 1);
    ASSERT_EQ(mUndo.undos.size(), 1u);
    // The step returns true when it could be applied, and brings back both the name and the group
    // of voice 0.
    EXPECT_TRUE(mUndo.undos[0]());
    EXPECT_EQ(Groups(multi), (Strings{"N:0=1", "N:0=1", "Lead:1=2"}));
}

TEST_F(PresetMultiLoaderTest, UndoStepsOutlivingTheWidgetDoNothing)
{
    SetVoices({"N", "Lead"});
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.1F}, {"Voice2_LEVEL", 1, 0.2F}};
    Ondrel::JuceOndrelLib::PresetMultiLoaderAttributes attributes;
    attributes.mChildCount = 2;
    // Made by hand instead of on a bench so that the test owns the widget and can destroy it while
    // the undo steps live on.
    auto multi = std::make_unique<PresetMultiLoaderComponent>("direct", mManager, attributes, 0);
    for (const char* name : {"PresetMultiLoader_Preset_Single1", "PresetMultiLoader_Preset_Single2"})
        multi->AddSmartChild(std::make_unique<PresetLoaderComponent>(name, mManager, 2, false));
    // The order matters: the loaders must be children before they are collected here, and the
    // voices must exist before the preset change below sorts them into groups.
    multi->UpdateAfterChildrenLoading();
    multi->OnCurrentPresetChanged();
    // Voice 0 joins "Lead", which is one step. Both voices are then in one group, so the rename
    // adds two more and the journal holds three.
    multi->AssignGroupId(0, 1);
    multi->SetSingleName("Renamed", 0); // both voices of the group: two steps
    ASSERT_EQ(mUndo.undos.size(), 3u);
    multi.reset();
    // The undo system may keep its callables longer than the widget lives. They have to notice
    // that it is gone and report false instead of reaching into it.
    for (const auto& step : mUndo.undos)
        EXPECT_FALSE(step());
    for (const auto& step : mUndo.redos)
        EXPECT_FALSE(step());
    // The widget and its loaders were the only listeners here, so a count above zero would mean
    // that one of them left a dangling entry behind.
    EXPECT_EQ(mManager.GetListeners().size(), 0u);
}

TEST_F(PresetMultiLoaderTest, StepsStayInsideTheMenuAndGroupsChangeOnlyToEnabledOnes)
{
    const PresetDataId first = AddPresetFile("First", "Voices", true, 0.25F);
    const PresetDataId last = AddPresetFile("Last", "Voices", true, 0.75F);
    SetVoices({"Pad", "Lead"});
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.0F}, {"Voice2_LEVEL", 1, 0.0F}};
    PresetMultiLoaderComponent& multi =
        Build(Voice(1, true, "previous next Single") + Voice(2, true, "previous next Single"), 2);
    const auto& voice = multi.GetVoices()[0];
    auto& menu = voice.loader->GetPopupMenu();
    // The menu is filled by hand, and previous and next step through this list starting from
    // mSelectedPreset.
    menu.mItems = {{first, 0}, {last, 0}};

    // Previous on the first item and next on the last do nothing.
    menu.mSelectedPreset = first;
    ClickOn(multi, voice.previous);
    EXPECT_EQ(menu.mSelectedPreset, first);
    menu.mSelectedPreset = last;
    ClickOn(multi, voice.next);
    EXPECT_EQ(menu.mSelectedPreset, last);
    EXPECT_TRUE(mUndo.names.empty());

    // Previous from the last item loads the first into the voice's group.
    ClickOn(multi, voice.previous);
    EXPECT_EQ(menu.mSelectedPreset, first);
    ASSERT_FALSE(mUndo.names.empty());
    // A load is wrapped in a transaction, so its mark comes before the steps and the whole load
    // can be undone as one.
    EXPECT_EQ(mUndo.names.front(), "begin Group 1 Load : First");
    EXPECT_EQ(mManager.GetCurrentPreset().slots[0].name, "First");
    EXPECT_FLOAT_EQ(Level(0), 0.25F);
    EXPECT_EQ(voice.loader->GetText(), "First");

    // Group 2's Single button is off: +1 stays on group 0 and still tells.
    SetVoices({"Pad", "Lead"});
    mManager.GetCurrentPreset().modified = false;
    multi.OnCurrentPresetChanged();
    multi.GetVoices()[1].single->SetToggleState(false);
    multi.GetVoices()[0].single->SetToggleState(true);
    mJournal.Take();
    multi.ChangeCurrentGroup(1);
    EXPECT_EQ(multi.GetCurrentGroup(), 0);
    const Strings told = mJournal.Take();
    // Only the last two lines are compared, as the toggles and voice states may put others in
    // front.
    EXPECT_EQ(Strings(told.end() - 2, told.end()),
              (Strings{"CurrentGroupChanged_PresetName(Pad)", "CurrentGroupChanged_Id(1)"}));
    multi.GetVoices()[1].single->SetToggleState(true);
    multi.ChangeCurrentGroup(1);
    EXPECT_EQ(multi.GetCurrentGroup(), 1);
    // The step wraps around: from group 1 of two it goes to 0, and -1 from 0 goes back to 1.
    multi.ChangeCurrentGroup(1); // round to the start
    EXPECT_EQ(multi.GetCurrentGroup(), 0);
    multi.ChangeCurrentGroup(-1);
    EXPECT_EQ(multi.GetCurrentGroup(), 1);
    // The current group's Single goes off: a click on a Single button moves on.
    multi.GetVoices()[1].single->SetToggleState(false);
    // The handler does not switch the button in this test, so the state is set first. The current
    // group 1 is now off and the widget has to move to group 0, which is still on.
    ClickOn(multi, multi.GetVoices()[1].single);
    EXPECT_EQ(multi.GetCurrentGroup(), 0);

    // A whole multi picked from the "Filter" section loads nothing.
    mUndo.names.clear();
    // Mode 1 with part -1 stands for a complete multi, which does not fit into one voice. The load
    // is refused before a transaction begins, so even the "begin" mark is missing.
    menu.mSelectedPreset.mode = 1;
    menu.mSelectedPart = -1;
    multi.LoadPresetIntoGroup(voice.loader->getName().toStdString());
    EXPECT_EQ(mLog.Count("Cannot copy a complete multi into a part of a multi"), 1u);
    EXPECT_TRUE(mUndo.names.empty());
}

TEST_F(PresetMultiLoaderTest, AResetAsksFirstThenLoadsTheNamedPresetOrSetsTheVoicesDefaults)
{
    AddPresetFile("Init", "Factory", true, 0.5F);
    SetVoices({"Pad", "Lead"});
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.1F}, {"Voice2_LEVEL", 1, 0.9F}, {"Voice2_PAN", 1, 0.3F}};
    // The single-type text ends up in the question, here as "this layer". No reset preset is
    // named, so the "Init" file is not used by this widget.
    PresetMultiLoaderComponent& multi =
        Build(Voice(1, true, "reset") + Voice(2, true, "reset"), 2, "single-type='layer'");
    MessagePopup& popup = mBench.Get<MessagePopup>("MessagePopup");

    ClickOn(multi, multi.GetVoices()[1].reset);
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Reset");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Are you sure you want to reset this layer?");
    const auto& buttons = popup.GetButtons();
    EXPECT_EQ(buttons[0].button->GetText(), "Reset");
    EXPECT_EQ(buttons[1].button->GetText(), "Cancel");
    // The popup's answers are called directly. Cancel closes the question and must leave the
    // parameters alone.
    EXPECT_TRUE(buttons[1].onClick());
    EXPECT_TRUE(mWrapper->deferred.empty());

    // Without a reset preset: only voice 2's parameters go back to their defaults.
    mJournal.Take();
    EXPECT_TRUE(buttons[0].onClick());
    // Voice2_LEVEL and Voice2_PAN are entries 1 and 2 of Parameters(); entry 0 belongs to voice 1
    // and must not appear.
    EXPECT_EQ(mWrapper->deferred, (std::vector<unsigned>{1, 2}));
    // The reset signal comes before the other lines and carries the voice counted from 0.
    EXPECT_EQ(mJournal.Take().front(), "SingleWasReset(1)");
    EXPECT_EQ(multi.GetVoices()[1].loader->GetPopupMenu().mSelectedPreset, PresetDataId());

    // With one: the factory preset of that name for the voice's instrument.
    ButtonBench second(&mManager, 400, 600);
    PresetMultiLoaderComponent& named =
        Build(Voice(1, true, "reset") + Voice(2, true, "reset"), 2, "reset-preset-name='Init'", &second);
    // ResetVoice() resets at once; the question is asked by the click handler.
    EXPECT_TRUE(named.ResetVoice(1));
    EXPECT_FLOAT_EQ(Level(1), 0.5F); // the preset's voice 1 sound in voice 2
    EXPECT_EQ(mManager.GetCurrentPreset().slots[1].name, "Init");
    EXPECT_EQ(named.GetVoices()[1].preset.name, "Init");
}

TEST_F(PresetMultiLoaderTest, RenamesAndSavesWriteTheEditedMulti)
{
    SetVoices({"Pad", "Pad", "Lead"});
    PresetMultiLoaderComponent& multi = Build(Voice(1, true) + Voice(2, true, "save") + Voice(3, true), 3);
    std::vector<std::pair<int, int>> selections;
    // Notes the part and voice of a selection change. In the pairs seen below, the first number
    // stays 0 and the second is the voice index.
    struct PartListener : Ondrel::IPresetManager::IListener {
        std::vector<std::pair<int, int>>* seen;
        void OnPresetManagerChanged() override {}
        void OnCurrentPresetChanged() override {}
        void OnCurrentPartChanged(const PresetDataId&, int part, int subPart) override
        {
            seen->push_back({part, subPart});
        }
    } listener;
    listener.seen = &selections;
    mManager.AddListener(&listener);

    // A rename of a group's voice renames every member, one undo step per member.
    multi.SetSingleName("Warm", 0);
    EXPECT_EQ(mManager.GetCurrentPreset().slots[0].name, "Warm");
    EXPECT_EQ(mManager.GetCurrentPreset().slots[1].name, "Warm");
    EXPECT_EQ(mManager.GetCurrentPreset().slots[2].name, "Lead");
    EXPECT_EQ(mUndo.names, (Strings{"Single 1 rename : Pad --> Warm", "Single 1 rename : Pad --> Warm"}));
    // The group's two voices are told one after the other, in voice order.
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_TRUE(mManager.GetCurrentPreset().modified);
    EXPECT_EQ(multi.GetVoices()[1].loader->GetText(), "Warm*");

    // The current name: no undo step, but the name is written and told.
    mUndo.names.clear();
    selections.clear();
    multi.GetVoices()[2].loader->GetPopupMenu().mSelectedPreset.name = "Lead";
    multi.SetSingleName("Lead", 2);
    EXPECT_TRUE(mUndo.names.empty());
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{0, 2}}));
    // There are three voices, so index 7 is out of range. The call is ignored and no listener
    // hears of it.
    multi.SetSingleName("Ignored", 7);
    EXPECT_EQ(selections.size(), 1u);

    // Saving voice 2: the popup is prepared, the answer writes a single preset
    // file and loads it into the voice's group.
    mWrapper->Parameters() = {{"Voice1_LEVEL", 0, 0.1F}, {"Voice2_LEVEL", 1, 0.6F}, {"Voice3_LEVEL", 2, 0.0F}};
    PresetSavePopup& save = mBench.Get<PresetSavePopup>("PresetSavePopup");
    ClickOn(multi, multi.GetVoices()[1].save);
    // The saving voice counts from 0 while the popup's part is 2 for the same voice. Mixing the
    // two would save the neighbour's sound.
    EXPECT_EQ(multi.GetSavingVoice(), 1);
    EXPECT_EQ(save.GetListener(), &multi);
    EXPECT_EQ(save.GetPart(), 2);
    PresetDataId saved = save.GetPreparedIdentity();
    saved.name = "Saved Voice";
    saved.bank = "Mine";
    saved.instrumentId = 13;
    saved.type = "Pad";
    saved.subtype = "Sub";
    saved.soundDesigner = "Me";
    // Stands in for the user confirming the popup. The widget still knows from the click which
    // voice is being saved.
    save.GetListener()->OnPresetSaved(saved);
    const std::string written = mBrowser->GetEntryFilePath(saved);
    ASSERT_FALSE(written.empty());
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(written, read, 0));
    // The file must be a single, with mode 0 and no slots, although it was saved out of a multi.
    EXPECT_EQ(read.id.mode, 0);
    EXPECT_TRUE(read.slots.empty());
    EXPECT_FLOAT_EQ(read.parameters.at("Voice1_LEVEL"), 0.6F); // voice 2's sound as a single's first voice
    // Voice 1 shares its group with voice 0, so both take the saved name, and voice 0's level goes
    // from 0.1 to 0.6.
    EXPECT_EQ(mManager.GetCurrentPreset().slots[0].name, "Saved Voice");
    EXPECT_EQ(mManager.GetCurrentPreset().slots[1].name, "Saved Voice");
    EXPECT_FLOAT_EQ(Level(0), 0.6F);

    // An empty name writes nothing and refreshes the voices.
    saved.name.clear();
    save.GetListener()->OnPresetSaved(saved);
    // The manager holds only the address of this local listener, so it is taken out before the
    // object goes away.
    mManager.RemoveListener(&listener);
}

} // namespace
