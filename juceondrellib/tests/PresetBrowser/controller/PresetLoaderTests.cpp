// The preset loader's requests and results, with the stub manager and wrapper.
#include <gtest/gtest.h>

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetTestSupport.h"

using namespace Ondrel;

namespace {

class LoadListener : public IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override { ++changed; }
    void OnCurrentPartChanged(const PresetDataId&, int part, int) override { parts.push_back(part); }
    int changed = 0;
    std::vector<int> parts;
};

class HookBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    void OnPresetLoaded(const PresetData&) override { ++loaded; }
    void OnPresetLoadedInPart(const PresetData&, int) override { ++requestsDone; }
    int loaded = 0;
    int requestsDone = 0;
};

class PresetLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto wrapper = std::make_unique<StubPresetParamWrapper>();
        mWrapper = wrapper.get();
        mWrapper->Parameters() = {{"CUTOFF", 0, 0.0F}};
        mManager.SetPresetParamWrapper(std::move(wrapper));
        auto browser = std::make_unique<HookBrowser>(mSandbox.Root() + "/db.db3", std::vector<std::string>{});
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mManager.AddListener(&mListener);
    }
    void TearDown() override { mManager.RemoveListener(&mListener); }

    std::string Write(PresetData record)
    {
        const std::string path = mSandbox.Root() + "/presets/" + record.id.name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return path;
    }
    static PresetData Single(const std::string& name, int32_t instrument = 5, const std::string& version = "3.0.0")
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = instrument;
        record.id.instrumentVersion = version;
        record.parameters = {{"CUTOFF", 0.75F}};
        return record;
    }
    PresetLoader& Loader() { return mManager.GetPresetLoader(); }

    PresetFolderSandbox mSandbox;
    PresetLogRecorder mLog;
    StubPresetManager mManager;
    StubPresetParamWrapper* mWrapper = nullptr;
    HookBrowser* mBrowser = nullptr;
    LoadListener mListener;
};

} // namespace

TEST_F(PresetLoaderTest, RequestsAndResults)
{
    PresetData record;
    const std::string missing = mSandbox.Root() + "/presets/Missing";
    EXPECT_EQ(PresetLoader::kFileMissing, Loader().InitPresetToLoad({missing, 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Error preset file does not exist at path: \"" + missing + "\""));
    EXPECT_FALSE(Loader().IsLoadInProgress());

    // Emptying part 2 of an unnamed current preset.
    PresetData host = Single("", 60);
    host.id.mode = 1;
    host.slots.resize(2);
    host.slots[1].instrumentId = 5;
    host.parameters = {{"_Slot2_CUTOFF", 0.5F}, {"MASTER", 1.0F}};
    mManager.GetCurrentPreset() = host;
    EXPECT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({missing, 2, 60, 3}, record, true));
    EXPECT_EQ("Tmp", record.id.name);
    EXPECT_EQ(0U, record.parameters.count("_Slot2_CUTOFF"));
    EXPECT_EQ(1U, record.parameters.count("MASTER"));
    EXPECT_EQ(0, record.id.instrumentPart2);

    std::string damaged = Write(Single("Damaged"));
    PresetFolderSandbox::Write(damaged, "22 serialization::archive 10 nonsense");
    record = Single("Kept");
    EXPECT_EQ(PresetLoader::kRefused, Loader().InitPresetToLoad({damaged, 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Error could not read preset file"));
    EXPECT_EQ("", record.id.name);
    EXPECT_FALSE(Loader().IsLoadInProgress()); // a refusal leaves no load in progress

    EXPECT_EQ(PresetLoader::kRefused,
              Loader().InitPresetToLoad({Write(Single("Future", 5, "9.0.0")), 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Error instrument preset version mismatch: 9 > 3"));
    EXPECT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({Write(Single("NoDot", 5, "9")), 0, 5, 3}, record, true));
    EXPECT_EQ(PresetLoader::kRefused,
              Loader().InitPresetToLoad({Write(Single("Text", 5, "x.1")), 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Error while checking if the current plugin's version is compatible with the preset's "
                         "versionstoi"));
}

TEST_F(PresetLoaderTest, PlaylistHostPresetsAndParts)
{
    PresetData playlist = Single("Inner");
    playlist.id.playlistPreset = 1;
    playlist.ConvertPresetToPolyvaneSlot(1, 0);
    playlist.id.playlistPreset = 1;
    playlist.id.instrumentVersion = "5.0.0";
    PresetData record;
    ASSERT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({Write(playlist), 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Loading a playlist Polyvane preset into a single product: automatic conversion done"));
    EXPECT_EQ(5, record.id.instrumentId);
    EXPECT_EQ(0.75F, record.parameters.at("CUTOFF"));

    PresetData other = Single("Other", 7);
    other.id.instrumentVersion = "";
    other.ConvertPresetToPolyvaneSlot(1, 0);
    other.id.playlistPreset = 1;
    other.id.name = "OtherHost";
    other.id.instrumentVersion = "5.0.0";
    EXPECT_EQ(PresetLoader::kRefused, Loader().InitPresetToLoad({Write(other), 0, 5, 3}, record, true));
    EXPECT_TRUE(mLog.Has("Preset converted coming from instrument 7"));

    // A single into part 1: part 1 of a host record, message 0 for part 1.
    ASSERT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({Write(Single("One")), 1, 60, 3}, record, true));
    EXPECT_EQ(60, record.id.instrumentId);
    EXPECT_EQ(0.75F, record.parameters.at("_Slot1_CUTOFF"));
    EXPECT_EQ((std::vector<int>{1}), mListener.parts);

    // A single as the whole preset of a multi-part target.
    ASSERT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({Write(Single("Whole")), 0, 60, 3}, record, true));
    EXPECT_EQ(60, record.id.instrumentId);
    EXPECT_EQ(0, record.id.mode);
    EXPECT_EQ(5.0F * (1.0F / 12.0F), record.parameters.at("FX1_SELECTOR"));
}

TEST_F(PresetLoaderTest, LoadingThroughTheManager)
{
    const std::string path = Write(Single("Apply"));
    const PresetLoader::PresetToLoadInfo request{path, 0, 5, 3, true, 0};
    Loader().LoadPresetFromInfo(request);
    EXPECT_EQ(0.75F, mWrapper->Parameters()[0].value);
    EXPECT_EQ("Apply", mManager.GetCurrentPreset().id.name);
    EXPECT_EQ(path, Loader().GetLastLoadedPath());
    EXPECT_EQ(1, mBrowser->loaded);
    EXPECT_EQ(1, mBrowser->requestsDone);
    EXPECT_TRUE(mManager.GetCurrentPreset().modified);
    EXPECT_FALSE(Loader().IsLoadInProgress());

    // An asynchronous request leaves the listeners and the browser hook to the message thread.
    const int changed = mListener.changed;
    PresetData record;
    ASSERT_EQ(PresetLoader::kReady, Loader().InitPresetToLoad({path, 0, 5, 3, true, 1}, record, false));
    EXPECT_TRUE(Loader().LoadInitializedPreset({path, 0, 5, 3, true, 1}, record));
    EXPECT_EQ(1, mBrowser->requestsDone);
    EXPECT_EQ(changed + 1, mListener.changed); // only the manager's own current-preset message

    // A record without a bank: the wrapper's context is set, nothing is applied.
    mWrapper->Parameters()[0].value = 0.1F;
    PresetData noBank = Single("NoBank");
    noBank.id.bank.clear();
    EXPECT_FALSE(PresetLoader::LoadPreset(noBank, 0, *mWrapper, false, false));
    EXPECT_EQ("PresetLoad", mWrapper->LastContext());
    EXPECT_EQ(0.1F, mWrapper->Parameters()[0].value);
    EXPECT_TRUE(mLog.Has("can not load a preset that has no bank nor preset name : p : NoBank"));
    Loader().SetLoadInProgress(true);
    EXPECT_FALSE(Loader().LoadInitializedPreset({path, 0, 5, 3}, noBank));
    EXPECT_FALSE(Loader().IsLoadInProgress());
}
