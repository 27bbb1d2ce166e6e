// The controller's host state: what getState writes, which streams setState
// takes, the round trip into a new instance, and the reserved entries.
#include "ControllerSetterTestSupport.h"
#include "ControllerStateTestSupport.h"

#include "Preset/archive/PresetArchive.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace Steinberg;
using Ondrel::PresetArchive;
using Ondrel::PresetData;
using Ondrel::IPlaylistController;
using Ondrel::PresetBrowserController;

namespace {

const std::string kHeader = "22 serialization::archive 10 ";
const std::vector<std::string> kBrowserKeys = {"__STATE__RESERVED__LIKED", "__STATE__RESERVED__PL",
                                               "__STATE__RESERVED__PL__UUID", "__STATE__RESERVED__STAGE_VIEW"};

// Playlists with one playlist "Live" whose entries are "u1" and "u2".
class FakePlaylists : public IPlaylistController {
public:
    std::string GetCurrentPlaylistName() const override { return mPlaylist; }
    std::string GetCurrentEntryUuid() const override { return mUuid; }
    bool PlaylistExists(const std::string& name) const override { return name == "Live"; }
    void SetPlaylist(const std::string& name) override { mPlaylist = name; }
    bool SelectPresetByUuid(const std::string& uuid) override
    {
        if (uuid != "u1" && uuid != "u2")
            return false;
        mUuid = uuid;
        return true;
    }
    bool SelectSongPreset(int song, int entry, bool) override
    {
        mUuid = "song" + std::to_string(song) + "." + std::to_string(entry);
        return true;
    }

    std::string mPlaylist;
    std::string mUuid;
};

// A host stream that takes only half of what it is given.
class ShortWriteStream : public MemoryStream {
public:
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        return MemoryStream::write(buffer, numBytes / 2, numBytesWritten);
    }
};

class ControllerState : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("state", CLog::kDebug);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("preset", CLog::kDebug);
        ASSERT_TRUE(mController.Start());
    }
    FakePlaylists& AddBrowserWithPlaylists()
    {
        mController.Get().CreatePresetBrowserController("", {"Orvex V3"}, false);
        auto playlists = std::make_unique<FakePlaylists>();
        FakePlaylists& kept = *playlists;
        Browser().SetPlaylistController(std::move(playlists));
        return kept;
    }
    // The first saved host parameter, and the state saved after setting it to each value in turn.
    std::vector<std::string> StatesWith(uint32_t& id, std::initializer_list<float> values) const
    {
        const auto ids = StateTestController::SavedHostParams(1);
        EXPECT_EQ(ids.size(), 1u);
        id = ids.empty() ? 0 : ids[0];
        std::vector<std::string> states;
        for (const float value : values) {
            mController.Set(id, value);
            states.push_back(mController.Save());
        }
        return states;
    }
    PresetBrowserController& Browser() const
    {
        return *mController.Get().GetPresetManager()->GetPresetBrowserController();
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
};

PresetData ReadWhole(const std::string& text)
{
    size_t consumed = 0;
    PresetData record = PresetArchive::Read(text, &consumed);
    EXPECT_EQ(text.find_first_not_of(" \n", consumed), std::string::npos) << "bytes after the record";
    return record;
}

} // namespace

TEST_F(ControllerState, GetStateWritesOneRecordWithItsReservedEntries)
{
    tresult result = kResultFalse;
    const std::string text = mController.Save(&result);
    ASSERT_EQ(result, kResultOk);
    ASSERT_EQ(text.rfind(kHeader, 0), 0u) << text.substr(0, 40);
    const PresetData record = ReadWhole(text);
    // No identity yet: both become "STATE".
    EXPECT_EQ(record.id.name, "STATE");
    EXPECT_EQ(record.id.bank, "STATE");
    EXPECT_EQ(record.textParameters.at("__STATE__RESERVED__MODIFIED"), "0");
    EXPECT_NE(record.textParameters.at("__STATE__RESERVED__MIDICONFIG").find("<?xml"), std::string::npos);
    for (const std::string& key : kBrowserKeys)
        EXPECT_EQ(record.textParameters.count(key), 0u) << key;
    EXPECT_EQ(record.textParameters.size(), 2u);
    EXPECT_GE(record.parameters.size(), StateTestController::SavedHostParams(1000).size());
    EXPECT_TRUE(mLog.Contains("[getState] Bank:STATE Preset:STATE"));
}

TEST_F(ControllerState, GetStateKeepsANamedIdentityAndWritesTheBrowsersEntries)
{
    FakePlaylists& playlists = AddBrowserWithPlaylists();
    PresetData& current = mController.Get().GetPresetManager()->GetCurrentPreset();
    current.id.name = "Pad";
    current.id.bank = "Factory";
    current.id.favorite = true;
    // A stale reserved entry of the preset is not carried into the state.
    current.textParameters["__STATE__RESERVED__STAGE_VIEW"] = "1";
    mController.Get().GetPresetManager()->MarkCurrentPresetModified(0);

    // Not in the liked view, no playlist entry: neither is written.
    PresetData record = ReadWhole(mController.Save());
    EXPECT_EQ(record.id.name, "Pad");
    EXPECT_EQ(record.id.bank, "Factory");
    EXPECT_EQ(record.textParameters.at("__STATE__RESERVED__MODIFIED"), "1");
    for (const std::string& key : kBrowserKeys)
        EXPECT_EQ(record.textParameters.count(key), 0u) << key;

    Browser().SetViewKind(PresetBrowserController::kLikedView, false);
    playlists.mPlaylist = "Live";
    playlists.mUuid = "u2";
    record = ReadWhole(mController.Save());
    EXPECT_EQ(record.textParameters.at("__STATE__RESERVED__LIKED"), "1");
    EXPECT_EQ(record.textParameters.at("__STATE__RESERVED__PL"), "Live");
    EXPECT_EQ(record.textParameters.at("__STATE__RESERVED__PL__UUID"), "u2");
    EXPECT_EQ(record.textParameters.count("__STATE__RESERVED__STAGE_VIEW"), 0u);
}

TEST_F(ControllerState, AShortWriteIsAFailure)
{
    IPtr<ShortWriteStream> stream(new ShortWriteStream, false);
    EXPECT_EQ(mController.Get().getState(stream), kResultFalse);
    EXPECT_TRUE(mLog.Contains("error while writing in IBstream"));
    EXPECT_EQ(mController.Get().getState(nullptr), kResultFalse);
}

TEST_F(ControllerState, SetStateAnswersPerStreamAndAppliesOnlyWholeArchives)
{
    uint32_t id = 0;
    const auto states = StatesWith(id, {0.125f, 0.875f});
    const std::string& a = states[0];
    const std::string& b = states[1];

    struct Case {
        const char* what;
        std::string bytes;
        tresult result;
        float value; // of the first parameter afterwards
        const char* log;
    };
    const std::vector<Case> cases = {
        {"no bytes", "", kResultOk, 0.5f, "setState error2"},
        {"no archive", "plain junk", kResultFalse, 0.5f, "No VST3 State found in IBstream"},
        {"archive A", a, kResultOk, 0.125f, "[setState] Bank:STATE Preset:STATE"},
        {"A then B", a + b, kResultOk, 0.125f, nullptr},
        {"junk, A, B", "junk" + a + b, kResultOk, 0.875f, nullptr},
        {"junk, A", "junk" + a, kResultOk, 0.125f, nullptr},
        {"A cut short", a.substr(0, a.size() / 2), kResultFalse, 0.5f, "setState error1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mController.Set(id, 0.5f);
        EXPECT_EQ(mController.Restore(c.bytes), c.result);
        EXPECT_FLOAT_EQ(static_cast<float>(mController.Get().getParamNormalized(id)), c.value);
        if (c.log != nullptr) {
            EXPECT_TRUE(mLog.Contains(c.log));
        }
    }
    EXPECT_EQ(mController.Get().setState(nullptr), kResultOk);
    EXPECT_TRUE(mLog.Contains("Empty state"));
    EXPECT_TRUE(mController.Get().HasReceivedHostState());
}

TEST_F(ControllerState, RoundTripIntoANewInstanceRestoresValuesAndTheModifiedMark)
{
    const auto ids = StateTestController::SavedHostParams(4);
    ASSERT_EQ(ids.size(), 4u);
    const float values[] = {0.0f, 0.25f, 0.625f, 1.0f};
    for (size_t i = 0; i < ids.size(); ++i)
        mController.Set(ids[i], values[i]);
    mController.Get().GetPresetManager()->MarkCurrentPresetModified(0);
    const std::string saved = mController.Save();

    StateTestController restored;
    ASSERT_TRUE(restored.Start());
    EXPECT_FALSE(restored.Get().GetPresetManager()->IsCurrentPresetModified());
    EXPECT_FALSE(restored.Get().GetPresetManager()->GetCurrentPreset().id.restoredFromHostState);
    ASSERT_EQ(restored.Restore(saved), kResultOk);
    EXPECT_TRUE(restored.Get().GetPresetManager()->GetCurrentPreset().id.restoredFromHostState)
        << "the macro usage of a restored state is read as such";
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(restored.Get().getParamNormalized(ids[i])), values[i]) << ids[i];
    EXPECT_TRUE(restored.Get().GetPresetManager()->IsCurrentPresetModified());
    EXPECT_FALSE(restored.Get().IsStateBeingApplied());
    // The restored instance saves the same state.
    EXPECT_EQ(restored.Save(), saved);
}

TEST_F(ControllerState, ApplyingTakesTheReservedEntriesOut)
{
    FakePlaylists& playlists = AddBrowserWithPlaylists();
    struct Case {
        const char* what;
        std::string uuid; // of the record; empty: no uuid entry
        std::string playlist;
        std::string selectedUuid;
    };
    const std::vector<Case> cases = {
        {"known entry", "u1", "Live", "u1"},
        {"unknown entry: the first of the first song", "gone", "Live", "song0.0"},
        {"unknown playlist: nothing selected", "u1", "Other", ""},
        {"no uuid: the playlist alone", "", "Live", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playlists.mPlaylist.clear();
        playlists.mUuid.clear();
        Browser().SetViewKind(0, false);
        PresetData record;
        record.textParameters = {{"__STATE__RESERVED__LIKED", "0"},
                                 {"__STATE__RESERVED__PL", c.playlist},
                                 {"__STATE__RESERVED__STAGE_VIEW", "1"},
                                 {"__STATE__RESERVED__MODIFIED", "1"},
                                 {"Other", "kept"}};
        if (!c.uuid.empty())
            record.textParameters["__STATE__RESERVED__PL__UUID"] = c.uuid;
        EXPECT_TRUE(mController.Get().setStateFromPresetData(record, false));
        // Presence alone switches to the liked view.
        EXPECT_EQ(Browser().GetViewKind(), PresetBrowserController::kLikedView);
        EXPECT_EQ(playlists.mPlaylist, c.playlist == "Live" ? "Live" : "");
        EXPECT_EQ(playlists.mUuid, c.selectedUuid);
        // Not asked to restore the mark: the entry stays in the record.
        const std::map<std::string, std::string> left = {{"__STATE__RESERVED__MODIFIED", "1"}, {"Other", "kept"}};
        EXPECT_EQ(record.textParameters, left);
        EXPECT_FALSE(mController.Get().GetPresetManager()->IsCurrentPresetModified());
    }
}

TEST_F(ControllerState, WithoutABrowserTheBrowsersEntriesAreDroppedAndNothingThrows)
{
    ASSERT_EQ(mController.Get().GetPresetManager()->FindPresetBrowserController(), nullptr);
    PresetData record;
    record.textParameters = {{"__STATE__RESERVED__LIKED", "1"},
                             {"__STATE__RESERVED__PL", "Live"},
                             {"__STATE__RESERVED__PL__UUID", "u1"},
                             {"__STATE__RESERVED__MODIFIED", "1"}};
    EXPECT_TRUE(mController.Get().setStateFromPresetData(record, true));
    EXPECT_TRUE(record.textParameters.empty());
    EXPECT_TRUE(mController.Get().GetPresetManager()->IsCurrentPresetModified());
    tresult result = kResultFalse;
    mController.Save(&result);
    EXPECT_EQ(result, kResultOk);
}

TEST(ControllerStateThreads, StatesFromTheHostsThreadAreAppliedOnThePluginsMessageThread)
{
    ControllerLogRecorder log;
    InstrumentContentsCopy contents;
    StateTestController controller;
    // The plug-in's own message thread serves the loop; the test thread is the host's.
    ASSERT_TRUE(controller.Start(false));
    const auto ids = StateTestController::SavedHostParams(1);
    ASSERT_EQ(ids.size(), 1u);
    // Built from a saved record: a value set from this thread would only be posted.
    PresetData record = PresetArchive::Read(controller.Save());
    const std::string name = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                 ->At(Ondrel::WrapperLib::BaseController::kOwnInstrumentId)
                                 .GetVstDescriptors()[ids[0]]
                                 .mName;
    ASSERT_EQ(record.parameters.count(name), 1u);
    std::vector<std::string> states;
    for (const float value : {0.125f, 0.375f, 0.625f, 0.875f}) {
        record.parameters[name] = value;
        states.push_back(PresetArchive::Write(record));
    }
    const auto valueNow = [&] { return static_cast<float>(controller.Get().getParamNormalized(ids[0])); };
    // Each state replaces the stored one while the previous may still be applied.
    for (int round = 0; round < 50; ++round)
        for (const std::string& state : states)
            ASSERT_EQ(controller.Restore(state), kResultOk);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (valueNow() != 0.875f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FLOAT_EQ(valueNow(), 0.875f);
}

// The host's thread restores while the plug-in's own thread serves the loop: the
// values are in place when setState returns and none is reported as an edit. A host
// that does not read back hears once, on its own thread as its next set ends, that the
// values changed; one that reads back at once may hear it only before its read.
TEST(ControllerStateThreads, RestoreFromTheHostsThreadIsInPlaceAtOnceAndNoEdit)
{
    InstrumentContentsCopy contents;
    StateTestController controller;
    ASSERT_TRUE(controller.Start(false));
    RecordingComponentHandler handler;
    ASSERT_EQ(controller.Get().setComponentHandler(&handler), kResultOk);
    const auto ids = StateTestController::SavedHostParams(10);
    ASSERT_EQ(ids.size(), 10u);
    const std::string defaults = controller.Save();
    PresetData record = PresetArchive::Read(defaults);
    const auto& descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                  ->At(Ondrel::WrapperLib::BaseController::kOwnInstrumentId)
                                  .GetVstDescriptors();
    std::vector<float> changed;
    for (const uint32_t id : ids) {
        float& value = record.parameters.at(descriptors[id].mName);
        value = value < 0.5f ? value + 0.25f : value - 0.25f;
        changed.push_back(value);
    }
    const auto valuesNow = [&] {
        std::vector<float> values;
        for (const uint32_t id : ids)
            values.push_back(static_cast<float>(controller.Get().getParamNormalized(id)));
        return values;
    };
    // Comes once the plug-in's thread has run a job posted behind everything waiting, and one posted
    // behind what that left: a notice owed by then has gone out.
    const auto turnsPassed = [] {
        auto second = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([second] { juce::MessageManager::callAsync([second] { *second = true; }); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!second->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return second->load();
    };
    // One restart with the values flag (other news waiting, a new handler's latency, goes with it).
    const auto valuesRestart = [](const std::string& call) {
        return call.rfind("restart ", 0) == 0 && (std::stoi(call.substr(8)) & Vst::kParamValuesChanged) != 0;
    };
    const std::vector<float> before = valuesNow();
    for (const bool readBack : {false, true})
        for (const auto& [state, expected] : {std::pair{PresetArchive::Write(record), changed},
                                              std::pair{defaults, before}}) {
            SCOPED_TRACE(readBack ? "read back" : "not read back");
            handler.Clear();
            ASSERT_EQ(controller.Restore(state), kResultOk);
            if (readBack) {
                EXPECT_EQ(valuesNow(), expected);
                ASSERT_TRUE(turnsPassed()) << "the plug-in's thread did not come round within 30 s";
                const std::vector<std::string> calls = handler.Calls();
                EXPECT_LE(calls.size(), 1u);
                EXPECT_TRUE(calls.empty() || valuesRestart(calls.front())) << calls.front();
            } else {
                // The notice comes on the host's thread as its next set ends, not inside the restore.
                ASSERT_TRUE(handler.HostSetsUntilCalls(controller.Get(), 1)) << "no values-changed restart within 30 s";
                ASSERT_TRUE(turnsPassed()) << "the plug-in's thread did not come round within 30 s";
                const std::vector<std::string> calls = handler.Calls();
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_TRUE(valuesRestart(calls.front())) << calls.front();
                EXPECT_EQ(valuesNow(), expected);
            }
            EXPECT_EQ(handler.CallsOffMakersThread(), 0);
        }
    controller.Get().setComponentHandler(nullptr);
}

TEST_F(ControllerState, ASavedStateAwaitingItsMessageIsWhatGetStateWrites)
{
    uint32_t id = 0;
    const std::string restoredState = StatesWith(id, {0.25f, 0.75f})[0];
    // From another thread the state message waits in the queue of this (message) thread.
    std::thread host([&] { EXPECT_EQ(mController.Restore(restoredState), kResultOk); });
    host.join();
    EXPECT_FLOAT_EQ(static_cast<float>(mController.Get().getParamNormalized(id)), 0.75f);
    // A host saving right after restoring keeps the state it restored.
    EXPECT_EQ(mController.Save(), restoredState);
    Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_FLOAT_EQ(static_cast<float>(mController.Get().getParamNormalized(id)), 0.25f);
    EXPECT_EQ(mController.Save(), restoredState);
}

namespace {

std::string ModifiedEntry(const std::string& state)
{
    const PresetData record = PresetArchive::Read(state);
    const auto found = record.textParameters.find("__STATE__RESERVED__MODIFIED");
    return found == record.textParameters.end() ? std::string("absent") : found->second;
}

} // namespace

// A user's change marks the current preset modified; a restored state, whose
// values are no user edits, leaves the mark as the state had it.
TEST(ControllerModifiedMark, SetByAChangeNotByARestore)
{
    InstrumentContentsCopy contents;
    StateTestController controller;
    ASSERT_TRUE(controller.Start());
    const auto ids = StateTestController::SavedHostParams(1);
    ASSERT_EQ(ids.size(), 1u);
    const std::string clean = controller.Save();
    EXPECT_EQ(ModifiedEntry(clean), "0");
    const float value = static_cast<float>(controller.Get().getParamNormalized(ids[0]));
    controller.Set(ids[0], value < 0.5f ? value + 0.25f : value - 0.25f);
    EXPECT_EQ(ModifiedEntry(controller.Save()), "1");
    ASSERT_EQ(controller.Restore(clean), kResultOk);
    EXPECT_EQ(ModifiedEntry(controller.Save()), "0");
}
