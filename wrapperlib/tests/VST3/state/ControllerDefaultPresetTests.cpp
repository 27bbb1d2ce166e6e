// The default preset's choice: the stored default, the featured presets, the
// first factory preset of the bank, and the failures on the way.
#include "ControllerStateTestSupport.h"

#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetFolders.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Ondrel::PresetArchive;
using Ondrel::PresetData;
namespace fs = std::filesystem;

namespace {

// Reads the bytes as they are on disk, with no newline conversion. A file that cannot be opened
// yields an empty string, not an error.
std::string PresetFolderRead(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One file that Prepare writes before a choice is made. Path and name are independent, so a test
// can tell whether a choice followed the folder or the record's content.
struct PresetFile {
    std::string path; // relative to the presets folder, or "<stored>" for the stored default
    std::string name; // the record's name; empty: a file that is no preset
};

// One row of the choice table. The chosen name also gives the expected return value: a non-empty
// name means InitDefaultPreset must return true, an empty one false. A null log means that no
// message is checked for the row.
struct ChoiceCase {
    const char* what;
    std::vector<std::string> featured; // item paths; none: no featured file
    std::vector<PresetFile> files;
    std::string bank;
    std::string chosen; // the record's name; empty: no preset read
    const char* log = nullptr;
};

// Members are built in declaration order and destroyed in reverse, so the log recorder and the
// contents copy exist before the controller and outlive it.
class ControllerDefaultPreset : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("state", CLog::kDebug);
        // A fatal failure here ends SetUp, and the test body is then not run, so the tests can
        // rely on a started controller. The presets folder below is asked of that controller's
        // manager, hence the order.
        ASSERT_TRUE(mController.Start());
        mPresets = mController.Get().GetPresetManager()->GetPresetsFolder();
        mStored = Ondrel::PresetFolders::GetDefaultPresetPath();
    }
    // Brings the disk to exactly what the case lists. Only the featured paths and the files are
    // used; bank, chosen and log are left to the caller, which is why some tests pass them empty.
    void Prepare(const ChoiceCase& c) const
    {
        // Clearing this product folder and the stored default is enough, as the files the cases
        // write all lie under one of the two. Neither call minds a path that does not exist yet.
        fs::remove_all(mPresets + "/Orvex V3");
        fs::remove(mStored);
        // An empty list writes no featured file at all, which differs from a file whose items
        // match nothing: the table expects the factory folder to be searched only in the second
        // situation.
        if (!c.featured.empty()) {
            fs::create_directories(mPresets + "/Orvex V3");
            std::ofstream featured(mPresets + "/Orvex V3/presets.featured.xml");
            featured << "<rootnode>";
            for (const std::string& item : c.featured)
                featured << "<item path=\"" << item << "\"/>";
            featured << "</rootnode>";
        }
        for (const PresetFile& file : c.files) {
            // The stored default lies at its own absolute path, so only the other entries get the
            // presets folder in front.
            const std::string path = file.path == "<stored>" ? mStored : mPresets + "/" + file.path;
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream out(path, std::ios::binary);
            // The damaged file exists and can be opened but does not parse. That keeps the read
            // failure apart from the missing file, which has its own log message.
            if (file.name.empty()) {
                out << "22 serialization::archive 10 damaged";
                continue;
            }
            PresetData record;
            record.id.name = file.name;
            // The record's bank is the same for all files, whatever folder they lie in. A request
            // for "Stereo" that finds StereoPad has therefore matched the folder in the path and
            // not the record.
            record.id.bank = "Bank";
            out << PresetArchive::Write(record);
        }
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
    std::string mPresets;
    std::string mStored;
};

} // namespace

// The rows run on one controller, with the files rebuilt before each. What an earlier row loaded
// is still in the controller when the next one starts.
TEST_F(ControllerDefaultPreset, ChoiceOrderAndFailures)
{
    const PresetFile monoPad{"Orvex V3/Factory/Mono/MonoPad", "MonoPad"};
    const PresetFile stereoPad{"Orvex V3/Factory/Stereo/StereoPad", "StereoPad"};
    const std::vector<std::string> featured = {"Orvex V3/Factory/Mono/MonoPad", "Orvex V3/Factory/Stereo/StereoPad"};
    // The bank is compared with the third path component: "Stereo" passes over Orvex
    // V3/Factory/Mono/MonoPad, although it is listed first, and takes Orvex
    // V3/Factory/Stereo/StereoPad. An empty bank takes the first item whose product is Orvex V3,
    // so Other/Factory/Mono/X is passed over. Without a match the search moves to Orvex
    // V3/Factory/<bank>, with "Factory" standing in for an empty bank.
    const std::vector<ChoiceCase> cases = {
        {"stored default wins over the featured list", featured, {monoPad, stereoPad, {"<stored>", "Stored"}},
         "Stereo", "Stored"},
        {"featured item of the bank", featured, {monoPad, stereoPad}, "Stereo", "StereoPad"},
        {"featured item of another bank", featured, {monoPad, stereoPad}, "Mono", "MonoPad"},
        {"empty bank: the first item of the product", {"Other/Factory/Mono/X", "Orvex V3/Factory/Stereo/StereoPad"},
         {stereoPad}, "", "StereoPad"},
        {"two components match only an empty bank", {"Orvex V3/Two"}, {{"Orvex V3/Two", "Two"}}, "", "Two"},
        {"no match: the factory folder of the bank, hidden files skipped",
         {"Orvex V3/Two"},
         {{"Orvex V3/Factory/Mono/.hidden", "Hidden"}, {"Orvex V3/Factory/Mono/Real", "Real"}},
         "Mono",
         "Real",
         "/preset/Orvex V3/Factory/Mono/Real"},
        {"empty bank, no match: the \"Factory\" bank folder",
         {"Another/Thing"},
         {{"Orvex V3/Factory/Factory/First", "First"}},
         "",
         "First"},
        {"no featured file: the factory folder is not asked",
         {},
         {{"Orvex V3/Factory/Factory/First", "First"}},
         "",
         "",
         "Load default preset failed - init preset path empty"},
        {"no match and no factory folder", featured, {}, "Other", "", "Load default preset failed - init preset path empty"},
        {"chosen file missing", featured, {}, "Mono", "", "Load preset failed [File not found] "},
        {"chosen file damaged", featured, {{"Orvex V3/Factory/Mono/MonoPad", ""}}, "Mono", "", "Read preset failed : "},
    };
    for (const ChoiceCase& c : cases) {
        // Adds the row's description to a failure, as the expectations below are shared by all
        // rows.
        SCOPED_TRACE(c.what);
        Prepare(c);
        const bool found = mController.Get().InitDefaultPreset(c.bank);
        EXPECT_EQ(found, !c.chosen.empty());
        // The name is compared only after a success: a failed read keeps the previous record, so
        // the default preset would still show the name from an earlier row.
        if (found) {
            EXPECT_EQ(mController.Get().GetDefaultPreset().id.name, c.chosen);
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(mLog.Contains(c.log));
        }
    }
}

TEST_F(ControllerDefaultPreset, AFailedReadKeepsThePreviousRecord)
{
    Prepare({"", {"Orvex V3/Factory/Mono/MonoPad"}, {{"Orvex V3/Factory/Mono/MonoPad", "MonoPad"}}, "Mono", "MonoPad"});
    ASSERT_TRUE(mController.Get().InitDefaultPreset("Mono"));
    // Same path and same featured item as before, now with unreadable content. The choice succeeds
    // again and only the read fails, which is the step that must leave the record alone.
    Prepare({"", {"Orvex V3/Factory/Mono/MonoPad"}, {{"Orvex V3/Factory/Mono/MonoPad", ""}}, "Mono", ""});
    EXPECT_FALSE(mController.Get().InitDefaultPreset("Mono"));
    EXPECT_EQ(mController.Get().GetDefaultPreset().id.name, "MonoPad");
}

// Does not use the fixture, whose SetUp starts a controller before a test could put the stored
// preset on disk.
TEST(ControllerDefaultPresetStartUp, AStoredDefaultPresetIsAppliedAtStartUp)
{
    ControllerLogRecorder log;
    InstrumentContentsCopy contents;
    {
        // Reads the contents file, for the parameter names.
        StateTestController first;
        // This controller is gone before the preset is written. The descriptor table is reached
        // through a singleton, so the names it read can still be looked up below.
        ASSERT_TRUE(first.Start());
    }
    const auto ids = StateTestController::SavedHostParams(1);
    ASSERT_EQ(ids.size(), 1u);
    const auto& descriptor = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                 ->At(Ondrel::WrapperLib::BaseController::kOwnInstrumentId)
                                 .GetVstDescriptors()[ids[0]];
    PresetData record;
    record.id.name = "Init";
    record.id.bank = "Factory";
    // The record keys its values by parameter name, hence the descriptor lookup. 0.375 is exact in
    // binary, so writing and reading it back costs no precision.
    record.parameters[descriptor.mName] = 0.375f;
    record.textParameters["__STATE__RESERVED__MODIFIED"] = "1";
    const std::string stored =
        Ondrel::PresetFolders::GetDefaultPresetPath();
    fs::create_directories(fs::path(stored).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // controller starts.
    std::ofstream(stored, std::ios::binary) << PresetArchive::Write(record);

    StateTestController controller;
    ASSERT_TRUE(controller.Start());
    // The start-up has read the file by now. Left in place, it would be the stored default for
    // whatever runs next.
    fs::remove(stored);
    EXPECT_FLOAT_EQ(static_cast<float>(controller.Get().getParamNormalized(ids[0])), 0.375f);
    const auto* manager = controller.Get().GetPresetManager();
    EXPECT_EQ(manager->GetCurrentPreset().id.name, "Init");
    // Not initialised yet while the start-up applies it: the mark is not restored.
    EXPECT_FALSE(manager->IsCurrentPresetModified());
}

// This instrument declares no "SlotActive" parameters: the parts' activity
// must not land on the parameters at the ids next to the missing entry.
TEST(ControllerStartUpWiring, PartActivityWithoutItsParameterTouchesNothing)
{
    ControllerLogRecorder log;
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("audio_engine", CLog::kNotice);
    InstrumentContentsCopy contents;
    StateTestController controller;
    ASSERT_TRUE(controller.Start());
    const int index = Ondrel::WrapperLib::ReservedParamIds::CommonIndex("SlotActive1");
    ASSERT_GE(index, 0);
    // The test depends on the entry being absent: the name has an index in the common list, but
    // this instrument holds -1 there instead of a parameter id.
    ASSERT_EQ(controller.Get().GetReservedIds(0).commonIds[0][static_cast<size_t>(index)], -1);
    // Part 2 of a missing entry -1 would be id 0.
    const float first = controller.Get().GetParamNormalizedValue(0);
    // If the parameter were already at 1, a stray activation written to it would change nothing
    // and go unnoticed.
    ASSERT_NE(first, 1.0f);
    controller.Get().SetSlotActive(2, 5);
    EXPECT_FLOAT_EQ(controller.Get().GetParamNormalizedValue(0), first);
    EXPECT_FALSE(log.Contains("set param SlotActive"));
}

// Records saved by older versions are upgraded before they are applied: the
// default preset and the host state alike; a record the upgrade cannot handle
// is applied as read and the plug-in keeps running.
TEST_F(ControllerDefaultPreset, DefaultPresetAndHostStateAreUpgraded)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("preset", CLog::kDebug);
    Prepare({"", {}, {{"<stored>", "Stored"}}, "", "Stored"});
    // Starts from a valid record and gives it the older shape: category and tags filled in, type
    // empty. The upgrade must derive the type "Lead" and the subtype "Plucked Lead" from "Lead"
    // and "Short".
    PresetData old = PresetArchive::Read(PresetFolderRead(mStored));
    old.id.category = "Lead";
    old.id.type.clear();
    old.id.tags = {"Short"};
    std::ofstream(mStored, std::ios::binary) << PresetArchive::Write(old);
    ASSERT_TRUE(mController.Get().InitDefaultPreset(""));
    EXPECT_EQ(mController.Get().GetDefaultPreset().id.type, "Lead");
    EXPECT_EQ(mController.Get().GetDefaultPreset().id.subtype, "Plucked Lead");
    fs::remove(mStored);

    // A state saved by the controller itself serves as the base, so only the changed identity
    // fields differ from what it would normally restore.
    PresetData state = PresetArchive::Read(mController.Save());
    state.id.category = "Bass";
    state.id.type.clear();
    state.id.tags = {"Dark"};
    ASSERT_EQ(mController.Restore(PresetArchive::Write(state)), Steinberg::kResultOk);
    const PresetData& current = mController.Get().GetPresetManager()->GetCurrentPreset();
    EXPECT_EQ(current.id.type, "Bass");
    EXPECT_EQ(current.id.subtype, "Sub Bass");

    // A record of an instrument whose rule cannot read it (no "Algorithm").
    state.id.instrumentId = 25;
    // The new name lets both the log line and the current preset be traced to this record and not
    // to the restore before it.
    state.id.name = "Unreadable";
    ASSERT_EQ(mController.Restore(PresetArchive::Write(state)), Steinberg::kResultOk);
    EXPECT_TRUE(mLog.Contains("Could not upgrade preset p : Unreadable"));
    EXPECT_EQ(mController.Get().GetPresetManager()->GetCurrentPreset().id.name, "Unreadable");
    EXPECT_FALSE(mController.Save().empty());
}

TEST_F(ControllerDefaultPreset, TheAudioLayoutMessageLoadsItsBanksDefault)
{
    const std::vector<std::string> featured = {"Orvex V3/Factory/Mono/MonoPad", "Orvex V3/Factory/Stereo/StereoPad"};
    Prepare({"", featured, {{featured[0], "MonoPad"}, {featured[1], "StereoPad"}}, "", ""});
    struct Case {
        float value;
        const char* chosen;
    };
    // The message's value selects the bank: 1.0 gives Mono and 0.5 gives Stereo. Both presets are
    // on disk the whole time, so the value alone makes the difference.
    for (const Case c : {Case{1.0f, "MonoPad"}, Case{0.5f, "StereoPad"}}) {
        Ondrel::WrapperLib::ParamValue value = Ondrel::WrapperLib::ParamValue::FromFloat(c.value);
        mController.Get().HandleControllerMessage(Ondrel::WrapperLib::BaseController::kMessageLoadMonoStereoDefault, 0,
                                                  0, value);
        // Looks at the manager's current preset, not the default record: the message must load
        // what it chose, not merely read it.
        EXPECT_EQ(mController.Get().GetPresetManager()->GetCurrentPreset().id.name, c.chosen) << c.value;
        EXPECT_TRUE(mLog.Contains(std::string("[loadMonoStereoDefault] Bank:Bank Preset:") + c.chosen));
    }
    // Stereo without Reaper is no layout this message knows.
    Ondrel::WrapperLib::ParamValue stereo = Ondrel::WrapperLib::ParamValue::FromFloat(0.0f);
    mController.Get().HandleControllerMessage(Ondrel::WrapperLib::BaseController::kMessageLoadMonoStereoDefault, 0, 0,
                                              stereo);
    EXPECT_TRUE(mLog.Contains("Unknown value sent to message eLoadMonoStereoDefaultPreset"));
    // An unknown value leaves the preset of the last loop step, StereoPad, in place.
    EXPECT_EQ(mController.Get().GetPresetManager()->GetCurrentPreset().id.name, "StereoPad");
}
