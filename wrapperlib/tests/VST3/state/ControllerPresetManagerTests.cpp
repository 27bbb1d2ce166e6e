// The controller and its preset manager together: the manager's listener and
// the first mapping slot at start-up, the modified mark of a user's change,
// a preset load as one undo step, the part selection and the mapping fix-ups.
#include "ControllerSetterTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../../basictools/tests/TemporaryFolder.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Mapping/ParamMappingMgr.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "Actions/SampleExportHelper.h"
#include "Undo/IUndoSystem.h"
#include "VST3/state/ControllerPresetListener.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

// The tests set values under this source when they play the user, because a change from it counts
// as an edit.
constexpr int32_t kGuiSource = BaseController::kFirstGuiSource;

// Works on a controller that has been through its start-up. The helpers reach the parts a preset
// load touches together: the manager, the undo history, the parameter values and the recorded
// mapping actions.
class ControllerPresetManager : public StartedController {
protected:
    PresetManager& Manager() const { return *mController->GetPresetManager(); }
    Ondrel::JuceOndrelLib::IUndoSystem& History() { return mController->GetUndoSystem(); }
    void Set(int32_t source, uint32_t id, float value)
    {
        ParamValue moved = ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, moved);
    }
    // Outside the undo history's grouping window and quiet period after an undo step.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(130)); }
    // The list already holds entries when a test begins, so a test notes its size first and
    // compares only what was added.
    const std::vector<std::string>& MappingActions() { return mController->GetParamMappingMgr().GetRecordedActions(); }

    TemporaryFolder mFolder;
};

TEST_F(ControllerPresetManager, TheStartUpListensToTheManagerAndMakesTheFirstMappingSlotCurrent)
{
    const ControllerPresetListener* listener = mController->GetPresetListener();
    ASSERT_NE(listener, nullptr);
    // The cast only satisfies the container's key type; count compares the pointer and does not
    // write through it.
    EXPECT_EQ(Manager().GetListeners().count(const_cast<ControllerPresetListener*>(listener)), 1u);
    EXPECT_GE(listener->GetCurrentPresetChanges(), 1) << "told of the current preset at the end of the start-up";
    const ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    EXPECT_TRUE(mappings.IsSlotSwitchEnabled()) << "the start-up enables slot switching";
    EXPECT_EQ(mappings.GetCurrentSlot(), 0u);
    EXPECT_FALSE(mController->IsInitialMapping());
    // Both flags mark work under way. One still set after the start-up would make a later load
    // look nested in an unfinished one.
    EXPECT_FALSE(mappings.IsSwitchingSlot());
    EXPECT_FALSE(mappings.IsLoadingSlots());
}

TEST_F(ControllerPresetManager, AUsersChangeMarksThePresetModifiedAndSelectsItsPart)
{
    const uint32_t id = PresetHostParam(0);
    // Cleared by hand, so that the mark seen below can only come from the sets made here.
    Manager().GetCurrentPreset().modified = false;
    const int partChanges = mController->GetPresetListener()->GetCurrentPartChanges();

    Set(kGuiSource, id, ValueOf(id).GetFloat()); // the value it holds: no edit
    EXPECT_FALSE(Manager().IsCurrentPresetModified());

    // Picks a value that surely differs from the present one: 0.6 becomes 0.25, while 0.3 or
    // exactly 0.5 becomes 0.75. An equal value would be no edit, as checked above.
    Set(kGuiSource, id, ValueOf(id).GetFloat() > 0.5f ? 0.25f : 0.75f);
    EXPECT_TRUE(Manager().IsCurrentPresetModified());
    EXPECT_EQ(Manager().GetSelectedPart(), 0);
    EXPECT_EQ(Manager().GetSelectedSubPart(), -1);
    EXPECT_EQ(Manager().GetSelectedPartIdentity().name, Manager().GetCurrentPreset().id.name);
    // The count was taken before the first set, so a single step up also shows that setting the
    // unchanged value told the listener nothing.
    EXPECT_EQ(mController->GetPresetListener()->GetCurrentPartChanges(), partChanges + 1);

    // While a load is applied its values are no edit.
    Manager().GetCurrentPreset().modified = false;
    mController->SetPresetLoadingFlag(true);
    // 0.5 is neither of the two values the edit above can have left, so this is a real change and
    // only the loading flag keeps the mark away.
    Set(kGuiSource, id, 0.5f);
    mController->SetPresetLoadingFlag(false);
    EXPECT_FALSE(Manager().IsCurrentPresetModified());
}

TEST_F(ControllerPresetManager, APresetLoadIsOneUndoStepThatUndoAndRedoLoadBack)
{
    // A load is recorded as an undo step only when a preset browser exists, so this has to come
    // before the first load.
    mController->CreatePresetBrowserController("", {"Orvex V3"}, false);
    const uint32_t first = PresetHostParam(0);
    const uint32_t second = PresetHostParam(1);
    Manager().LoadPresetFromInfo(Request(WritePreset(mFolder.Path(), "Before", 0.25f), false));
    ASSERT_EQ(History().GetTransactionCount(), 1);
    // Transactions are numbered from 1, so the last one has the same number as the count.
    EXPECT_EQ(History().GetTransactionName(1), "Preset Load : Before");
    Pause();

    // The history now holds load "Before" (0.25) as step 1 and this edit (0.375) as step 2; the
    // next load becomes step 3.
    Set(kGuiSource, first, 0.375f); // an edit of the loaded preset
    ASSERT_EQ(History().GetTransactionCount(), 2);
    ASSERT_TRUE(Manager().IsCurrentPresetModified());
    Pause();

    const std::string after = WritePreset(mFolder.Path(), "Warm Pad", 0.875f);
    Manager().LoadPresetFromInfo(Request(after, false));
    ASSERT_EQ(History().GetTransactionCount(), 3) << "the load's values are not recorded one by one";
    EXPECT_EQ(History().GetTransactionName(3), "Preset Load : Warm Pad");
    // The history must be recording again after the load, or later edits would be lost to undo.
    EXPECT_TRUE(History().GetEnabled());
    EXPECT_FLOAT_EQ(ValueOf(first).GetFloat(), 0.875f);

    Pause();
    // Undoing step 3 has to bring back the state just before it, not the file "Before" as it was
    // written: the first parameter returns to the edited 0.375, the untouched second one to 0.25.
    History().Undo();
    EXPECT_EQ(History().GetCurrentIndex(), 2);
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Before");
    EXPECT_FLOAT_EQ(ValueOf(first).GetFloat(), 0.375f) << "the edited preset comes back, edit included";
    EXPECT_FLOAT_EQ(ValueOf(second).GetFloat(), 0.25f);
    EXPECT_TRUE(Manager().IsCurrentPresetModified()) << "it was modified before the load";
    EXPECT_EQ(History().GetTransactionCount(), 3) << "loading it back records nothing";
    // No "tmp" folder may remain under the presets folder once the preset has been loaded back.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Manager().GetPresetsFolder()) / "tmp"));

    Pause();
    History().Redo();
    EXPECT_EQ(History().GetCurrentIndex(), 3);
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Warm Pad");
    EXPECT_FLOAT_EQ(ValueOf(first).GetFloat(), 0.875f);
    // The redo returns to the preset as loaded, which nobody had edited, so the mark that the undo
    // brought back must go again.
    EXPECT_FALSE(Manager().IsCurrentPresetModified());
    EXPECT_EQ(History().GetTransactionCount(), 3);
}

TEST_F(ControllerPresetManager, APresetLoadMakesTheMainPartsMappingsCurrentAgain)
{
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    // (This instrument declares no slot tab: the published slot is checked on fixture tables.)
    mappings.MakeSlotCurrent(1);
    // Together with the switch to slot 1 this gives the load something to reset; from the start-up
    // state the checks below would pass without any work done.
    mappings.SetMappingModified(true);
    Manager().LoadPresetFromInfo(Request(WritePreset(mFolder.Path(), "Plain", 0.625f), false));
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Plain");
    EXPECT_EQ(mappings.GetCurrentSlot(), 0u) << "a preset of this instrument, loaded whole";
    EXPECT_EQ(mappings.GetWorkingSlot(), 0);
    EXPECT_FALSE(mappings.IsMappingModified()) << "the preset uses no macros";
    EXPECT_FALSE(mappings.IsLoadingSlots());
    EXPECT_FALSE(mappings.IsSwitchingSlot());
}

TEST_F(ControllerPresetManager, AMappingSavedWithItsPresetComesBackWithItsLoad)
{
    // A host parameter made a direct mapping source through the model parameter "__Mapped__0".
    const uint32_t source = PresetHostParam(0);
    const uint32_t destination = PresetHostParam(1);
    // A second destination, used later to replace the saved mapping so that the load has something
    // to bring back.
    const uint32_t other = PresetHostParam(2);
    ParameterDescriptor& descriptor = Descriptors().GetDescriptorForOndrelMandatoryParameter(source);
    const ParameterDescriptor before = descriptor;
    // Puts the descriptor back however the test ends, including the early return of a failed
    // ASSERT. It holds references only, so the saved copy must be declared before it and thereby
    // outlive it.
    struct Restore {
        ParameterDescriptor& target;
        const ParameterDescriptor& saved;
        ~Restore() { target = saved; }
    } restore{descriptor, before};
    // Adds the flag to those already set. The mapping name below is the family "__Mapped__"
    // followed by the index 0, and with one mapping that is the only index in use.
    descriptor.mMappingFlags |= MappingFlags::kMappable;
    descriptor.mMappingParamName = "__Mapped__0";
    descriptor.mNbMapping = 1;
    // Written into the contents copy, with the destination's real name as the one entry for slot
    // 0. The stream closes at the end of the statement, before LoadConfig reads the file.
    std::ofstream(mContents.Folder() + "/mapping.pref.xml")
        << R"(<rootnode><param name="__Mapped__" dest_slot="0"><dest name=")"
               + Descriptors().GetDescriptor(destination).mName + R"("/></param></rootnode>)";
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    // The order matters: slot 0 is set up from the configuration just loaded, and is then made the
    // one in use.
    ASSERT_TRUE(mappings.LoadConfig());
    ASSERT_TRUE(mappings.InitializeSlot(0, 0));
    mappings.ExchangeSlot(0);
    // The descriptor tables listed their mapping parameters at start-up: the source joins by hand.
    const auto family = std::find_if(mappings.GetFamilies().begin(), mappings.GetFamilies().end(),
                                     [](const MappingFamily& entry) { return entry.mName == "__Mapped__"; });
    ASSERT_NE(family, mappings.GetFamilies().end());
    MappingSlotData& slot = mappings.GetSlot(0);
    slot.mMappables[static_cast<int32_t>(source)] = {&*family, descriptor.mName, "__Mapped__0", 1, 0};
    // Element 0 is written on the next line, which is valid only if the list has at least one
    // entry.
    ASSERT_FALSE(slot.mModels.at("__Mapped__").mSourceIds.empty());
    slot.mModels.at("__Mapped__").mSourceIds[0] = static_cast<int32_t>(source);

    // An edit with its undo step; the source then drives its destination.
    const int32_t steps = History().GetTransactionCount();
    mappings.SetMappedParameterModel(source, destination, 0);
    EXPECT_EQ(History().GetTransactionCount(), steps + 1);
    int32_t mapped = -1;
    ASSERT_TRUE(mappings.GetMappedDestinationParamId(source, mapped));
    EXPECT_EQ(mapped, static_cast<int32_t>(destination));
    Set(kGuiSource, source, 0.7f);
    // The destination was never set directly; it has 0.7 because the mapping passed on the
    // source's value.
    EXPECT_NEAR(ValueOf(destination).GetFloat(), 0.7f, 1e-6f);

    // Saved with the preset, replaced, and loaded again: the saved mapping is live again.
    Ondrel::PresetData record = mController->GetEditedPresetData();
    // The mapping travels in the preset as a text parameter under its model name. Without this
    // entry the file could not restore it and the checks after the load would mean nothing.
    ASSERT_EQ(record.textParameters.count("__Mapped__0"), 1u);
    record.id.name = "Mapped";
    record.id.bank = "Bank";
    record.id.instrumentId = 5;
    record.id.instrumentVersion = "3.0.0.1";
    const std::string path = mFolder.Path() + "/Mapped";
    ASSERT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
    Pause();
    // Points the source at the other parameter, and the lookup below confirms it. If the
    // destination is back after the load, it came from the file and was not simply left over.
    mappings.SetMappedParameterModel(source, other, 0);
    ASSERT_TRUE(mappings.GetMappedDestinationParamId(source, mapped));
    ASSERT_EQ(mapped, static_cast<int32_t>(other));
    Manager().LoadPresetFromInfo(Request(path, false));
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Mapped");
    ASSERT_TRUE(mappings.GetMappedDestinationParamId(source, mapped));
    EXPECT_EQ(mapped, static_cast<int32_t>(destination));
    // The lookup alone is not enough: the slot's model must name the destination, and the
    // destination must be among those the slot listens to.
    EXPECT_EQ(mappings.GetSlot(0).mModels.at("__Mapped__").mDestinationIds.at(0), static_cast<int32_t>(destination));
    EXPECT_EQ(mappings.GetSlot(0).mListenedDestinationIds.count(static_cast<int32_t>(destination)), 1u);
    // Differs from the earlier 0.7, so a destination that merely kept its old value would fail.
    Set(kGuiSource, source, 0.2f);
    EXPECT_NEAR(ValueOf(destination).GetFloat(), 0.2f, 1e-6f);
}

TEST_F(ControllerPresetManager, WithoutABrowserALoadIsNoUndoStep)
{
    ASSERT_EQ(Manager().FindPresetBrowserController(), nullptr);
    Manager().LoadPresetFromInfo(Request(WritePreset(mFolder.Path(), "Plain", 0.625f), false));
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Plain");
    EXPECT_TRUE(History().GetEnabled());
    // Steps of another kind are allowed; only a "Preset Load" entry is ruled out. With an empty
    // history the loop does not run.
    for (int index = 1; index <= History().GetTransactionCount(); ++index)
        EXPECT_EQ(History().GetTransactionName(static_cast<unsigned>(index)).find("Preset Load"), std::string::npos);
}

TEST_F(ControllerPresetManager, PartIndexAndMappingFixUpsReachTheMappingManager)
{
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    const size_t start = MappingActions().size();
    mappings.SetMacroPanelOpenParam(true);
    Manager().SetCurrentPartIndex(1);
    EXPECT_EQ(Manager().GetCurrentPartIndex(), 1);
    EXPECT_TRUE(mappings.IsMacroPanelOpen()) << "only part 0 closes the panel";
    Manager().SetCurrentPartIndex(0);
    EXPECT_FALSE(mappings.IsMacroPanelOpen());
    // Skips the actions recorded before the test and expects one entry for each part change, in
    // the order they were made.
    EXPECT_EQ(std::vector<std::string>(MappingActions().begin() + static_cast<long>(start), MappingActions().end()),
              (std::vector<std::string>{"part 1", "part 0"}));

    // Parts without instrument and an instrument without macros: nothing to repair.
    EXPECT_FALSE(Manager().FixMacroMappings());
    EXPECT_EQ(mappings.GetCurrentSlot(), 0u);

    std::vector<Ondrel::PresetData> imported;
    Manager().ImportPresets("/no/reader.syx", imported, "Bank");
    EXPECT_TRUE(imported.empty());
    EXPECT_FALSE(Manager().CanImportPresets("/no/reader.syx"));
}

TEST_F(ControllerPresetManager, SelectingAPartOfASingleOfInstrumentSixtyWithoutItsTable)
{
    // A reference to the manager's own record: the changes below act on the current preset
    // directly, without a load.
    Ondrel::PresetData& current = Manager().GetCurrentPreset();
    current.id.instrumentId = 60;
    current.id.mode = 0;
    current.modified = false;
    Manager().SelectPart(0, -1);
    EXPECT_TRUE(current.modified);
    EXPECT_TRUE(mLog.Contains("out of range param id 0. Deduced slot id :0"));
    EXPECT_EQ(current.id.mode, 0) << "the default descriptor keeps the single";

    // The same selection under another instrument id. The unchanged number of log lines shows that
    // the out of range message belongs to instrument 60's path.
    current.id.instrumentId = 5;
    const size_t lines = mLog.Lines().size();
    Manager().SelectPart(0, -1);
    EXPECT_EQ(mLog.Lines().size(), lines) << "other instruments ask for no descriptor";
}

// A host state goes through the manager's load like a preset: the loader is
// reset first, the values are in place when setState returns, and the host
// hears of them once, as no edit and no load.
TEST_F(ControllerPresetManager, AHostStateIsLoadedThroughTheManager)
{
    // The test ends by checking that a log line is absent, which would prove nothing if the level
    // kept such lines out.
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("audio_engine", CLog::kDebug);
    const uint32_t first = PresetHostParam(0);
    Manager().LoadPresetFromInfo(Request(WritePreset(mFolder.Path(), "Warm Pad", 0.875f), false));
    // The false tells the pointer not to add a reference: it takes over the one the new stream is
    // created with and releases it at the end.
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
    ASSERT_EQ(mController->getState(stream), Steinberg::kResultOk);

    // Moves the value away from the saved 0.875, so the restore has to write it back.
    Set(kGuiSource, first, 0.125f);
    Manager().GetPresetLoader().SetLoadInProgress(true); // a load left half-way
    mHandler.Clear();
    const size_t lines = mLog.Lines().size();
    // Saving left the position at the end of the stream; without the rewind the restore would find
    // no data.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(mController->setState(stream), Steinberg::kResultOk);

    EXPECT_FLOAT_EQ(ValueOf(first).GetFloat(), 0.875f);
    EXPECT_EQ(Manager().GetCurrentPreset().id.name, "Warm Pad");
    EXPECT_FALSE(Manager().IsCurrentPresetModified());
    // The earlier load had set a request with a file path. A host state comes from no file, so the
    // path must be empty afterwards.
    EXPECT_TRUE(Manager().GetPresetLoader().GetCurrentRequest().path.empty());
    EXPECT_FALSE(Manager().GetPresetLoader().IsLoadInProgress());
    EXPECT_FALSE(Manager().IsPresetLoading());
    // Nothing from inside the host's call; the notice as the host's next set ends.
    EXPECT_TRUE(mHandler.Calls().empty());
    ASSERT_TRUE(mHandler.HostSetsUntilCalls(*mController, 1));
    // The whole list is compared, so an extra edit call or a second restart would fail as well.
    EXPECT_EQ(mHandler.Calls(), std::vector<std::string>{"restart 4"});
    const std::vector<std::string> after = mLog.Lines();
    for (size_t line = lines; line < after.size(); ++line)
        EXPECT_EQ(after[line].find("set param PresetLoading"), std::string::npos) << after[line];
    // The load of "Warm Pad" left no step either, as this test creates no preset browser.
    EXPECT_EQ(History().GetTransactionCount(), 0) << "a restored state is no undo step";
}

// An instrument in no slot whose actions file does not parse gives no export rules.
TEST_F(ControllerPresetManager, AnUnparsableActionsFileOfAnInstrumentInNoSlotIsLoggedAndGivesNoRules)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("description", CLog::kDebug);
    uint32_t instrument = 0;
    // Takes the lowest id below 105 that has a name in the catalogue and is not the controller's
    // own instrument. The loop ends at the first hit, and 0 means that none was found.
    for (uint32_t id = 1; id < 105 && instrument == 0; ++id)
        if (id != BaseController::kOwnInstrumentId && !Ondrel::InstrumentCatalogue::GetFullName(id, true).empty())
            instrument = id;
    ASSERT_NE(instrument, 0u);
    const std::string path =
        mContents.Folder() + "/" + Ondrel::InstrumentCatalogue::GetFullName(instrument, true) + "_actions.xml";
    // Neither the tag nor the root element is closed, so the file exists but cannot be parsed. It
    // is complete on disk before the rules are asked for.
    std::ofstream(path) << "<rootnode><samplesmanager title='broken'";
    SampleExportHelper rules;
    EXPECT_FALSE(mController->GetSampleExportRules(instrument, rules));
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse file " + path + " : ")) << path;
}

TEST_F(ControllerPresetManager, AHostStateRestoreSwitchesTheMappingSlotOnlyAfterItsMidiControllerIsBack)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    // Loads of slot 0 logged after the last line holding marker (all of them for an empty marker).
    const auto slotZeroLoadsAfter = [this](const std::string& marker) {
        // Works on one copy of the lines, so the iterators stay valid. A marker that does not
        // occur leaves the start at the first line and counts everything, which is why the test
        // asserts that the marker is present before relying on it.
        const auto lines = mLog.Lines();
        auto from = lines.begin();
        for (auto line = lines.begin(); line != lines.end(); ++line)
            if (!marker.empty() && line->find(marker) != std::string::npos)
                from = line;
        return std::count_if(from, lines.end(), [](const std::string& line) {
            return line.find("LoadCurrentSlot 0 Mappings") != std::string::npos;
        });
    };
    const auto slotZeroLoads = [&] { return slotZeroLoadsAfter(""); };
    const uint32_t name = ReservedInternal(ReservedParamIds::InternalIndex("MidiControllerName"));
    const auto rename = [&](const std::string& text) {
        ParamValue value = ParamValue::FromData(text.data(), text.size());
        mController->SetParamValue(BaseController::kSourceController, name, value);
    };
    // Outside a restore a new controller name makes slot 0 current again, which loads it.
    auto before = slotZeroLoads();
    // Sets the yardstick for the rest: one rename outside a restore costs exactly one load of slot
    // 0.
    rename("A");
    ASSERT_EQ(slotZeroLoads(), before + 1);

    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
    ASSERT_EQ(mController->getState(stream), Steinberg::kResultOk);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    before = slotZeroLoads();
    ASSERT_EQ(mController->setState(stream), Steinberg::kResultOk);
    // Lets the messages still waiting after setState be handled, so that the log is complete
    // before the loads are counted.
    DrainMessages();
    ASSERT_TRUE(mLog.Contains("Midi controller saved in state")) << "the restore selects its MIDI controller";
    // Only asks for more than before, since loads ahead of the marker are not limited. The exact
    // count applies from the marker on.
    EXPECT_GT(slotZeroLoads(), before) << "the restore makes slot 0 current";
    // The controller's name is written again while switching is blocked: from there on
    // only the switch at the end of the restore loads the slot.
    EXPECT_EQ(slotZeroLoadsAfter("Midi controller saved in state"), 1);
    EXPECT_EQ(mController->GetParamMappingMgr().GetCurrentSlot(), 0u);

    // Unblocked afterwards.
    before = slotZeroLoads();
    rename("B");
    // Exactly one load again, as for the first rename: had switching stayed blocked after the
    // restore, the count would not have moved.
    EXPECT_EQ(slotZeroLoads(), before + 1);
}

} // namespace
