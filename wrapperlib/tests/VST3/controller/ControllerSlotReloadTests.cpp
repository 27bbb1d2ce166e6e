// A part switching to a second instrument: its parameter file read with the
// resources folder left as it was, its MIDI controller table and preference
// folder, and a part emptied by instrument 0.
#include "ControllerSetterTestSupport.h"
#include "MappingControllerTables.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Remote/RemoteController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using Ondrel::WrapperLib::BaseController;

constexpr uint32_t kPart = 42;
constexpr uint32_t kBroken = 43;
constexpr uint32_t kMulti = 60;
constexpr uint32_t kOther = 44;

const char* const kPartContents = R"(<?xml version="1.0"?>
<rootnode version="1.0.0">
  <vst>
    <param name="Cutoff" defaultvalnorm="0.5"/>
    <param name="Channel16_VST3_PitchBend" defaultvalnorm="0.5"/>
    <param name="Channel1_VST3_PitchBend" defaultvalnorm="0.5"/>
    <param name="VST3_CtrlExpression" defaultvalnorm="0"/>
  </vst>
  <internal>
    <param name="Drive" defaultvalnorm="0"/>
  </internal>
</rootnode>
)";

// The maker's per-instrument folders under a test folder of their own.
class ProgramDataController : public BaseController {
public:
    std::string GetProgramDataFolder() const override { return mProgramData; }
    std::string mProgramData;
};

class ControllerSlotReload : public StartedControllerT<ProgramDataController> {
protected:
    void SetUp() override
    {
        mCatalogue.SetEntry(kPart, {"Kestrel", 2, "kestrel", 1, " V", ""});
        mCatalogue.SetEntry(kMulti, {"Polyvane", 1, "polyvane", 1, "", ""});
        mCatalogue.SetEntry(kBroken, {"Marten", 1, "marten", 1, "", ""});
        mCatalogue.SetEntry(kOther, {"Osprey", 1, "osprey", 1, "", ""});
        StartedControllerT<ProgramDataController>::SetUp();
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("param", CLog::kDebug);
        // The part's files in a folder of their own beside the own instrument's.
        mPartFolder = std::filesystem::path(mContents.Folder()).parent_path() / "Parts" / "Resources";
        std::filesystem::create_directories(mPartFolder);
        std::ofstream(mPartFolder / "Kestrel V2.xml") << kPartContents;
        std::ofstream(mPartFolder / "Marten.xml") << "<rootnode version=\"1.0.0\"><vst><param name=";
        mOtherFolder = mPartFolder.parent_path().parent_path() / "Other" / "Resources";
        std::filesystem::create_directories(mOtherFolder);
        std::ofstream(mOtherFolder / "Osprey.xml")
            << "<rootnode version=\"1.0.0\"><vst><param name=\"VST3_CtrlModWheel\" defaultvalnorm=\"0\"/></vst>"
               "<internal><param name=\"Tone\" defaultvalnorm=\"0\"/></internal></rootnode>";
        // Found through the search list, behind the own resources folder.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mOtherFolder.string());
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mPartFolder.string());
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mContents.Folder());
        mResources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
        mProgramData = std::filesystem::path(mContents.Folder()).parent_path() / "ProgramData";
        std::filesystem::create_directories(mProgramData);
        mController->mProgramData = mProgramData.string();
    }
    void TearDown() override
    {
        // A folder made read only by a test is given back so that it can be removed.
        std::error_code error;
        std::filesystem::permissions(mPartFolder.parent_path() / "tmp", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        StartedControllerT<ProgramDataController>::TearDown();
    }
    // A MIDI configuration file assigning controller number cc (channel 1) to a parameter index.
    static void WriteMidiConfig(const std::filesystem::path& file, const std::string& name, int cc, int index,
                                const std::string& extra = "")
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>" << extra
                            << "<midiconfig name=\"" << name << "\"><assignment controller=\"" << cc
                            << "\" paramid=\"" << index << "\" channel=\"0\"/></midiconfig></rootnode>";
    }
    // The host's question, asked through the interface a host queries for.
    Steinberg::tresult Assignment(Steinberg::int32 bus, Steinberg::int16 channel, Steinberg::int16 controller,
                                  Steinberg::Vst::ParamID& id) const
    {
        Steinberg::Vst::IMidiMapping* mapping = nullptr;
        EXPECT_EQ(mController->queryInterface(Steinberg::Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)),
                  Steinberg::kResultOk);
        if (mapping == nullptr)
            return Steinberg::kResultFalse;
        const Steinberg::tresult result = mapping->getMidiControllerAssignment(bus, channel, controller, id);
        mapping->release();
        return result;
    }
    static uint32_t PartIdOf(uint32_t part, const std::string& name, uint32_t instrument = kPart)
    {
        const auto id =
            CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(instrument, name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0) + part * 1000000;
    }
    std::string ResourcesFolder() const { return CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder(); }
    // Maps slot 0's first host parameter, as a direct source held by "__Mapped__0", to destination.
    Ondrel::WrapperLib::MappedParameterModel& MapIntoPart(int32_t destination)
    {
        auto& mapping = mController->GetParamMappingMgr();
        mModelParam = static_cast<int32_t>(IdOf("__Mapped__0"));
        auto& model = MappingControllerTesting::MapAsDirectSource(mapping, mFamily, 0, 0, mModelParam);
        EXPECT_TRUE(mapping.SetMappingDestination(static_cast<uint32_t>(mModelParam), -2, destination, model, 0));
        return model;
    }
    // The destination the model parameter holds.
    int32_t StoredDestination() const
    {
        const auto& value = mController->FindParamInterface(static_cast<uint32_t>(mModelParam))->GetValue();
        int32_t stored = 0;
        std::memcpy(&stored, value.GetData(), sizeof stored);
        return stored;
    }
    size_t CountLines(const std::string& text) const
    {
        const auto lines = mLog.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    Ondrel::InstrumentCatalogueFixture mCatalogue;
    std::filesystem::path mPartFolder;
    std::filesystem::path mOtherFolder;
    std::string mResources;
    std::filesystem::path mProgramData;
    // Outlives the controller, whose mapping tables may point into it.
    Ondrel::WrapperLib::MappingFamily mFamily;
    int32_t mModelParam = -1;
};

TEST_F(ControllerSlotReload, TheParameterFileIsReadAndTheResourcesFolderStaysOnEveryPath)
{
    const auto read = mController->ReloadParamFile(kPart);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.path, (mPartFolder / "Kestrel V2.xml").string());
    EXPECT_EQ(ResourcesFolder(), mResources);
    EXPECT_TRUE(CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                    ->FindParamIdByName(kPart, "Cutoff")
                    .has_value());
    // Read once per process: asked again, it answers at once.
    EXPECT_TRUE(mController->ReloadParamFile(kPart).ok);

    const auto broken = mController->ReloadParamFile(kBroken);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(mLog.Contains("The parameter file '" + (mPartFolder / "Marten.xml").string() +
                              "' has not been parsed correctly"));
    EXPECT_EQ(ResourcesFolder(), mResources) << "later look-ups of the own instrument must not search the part first";

    const auto unknown = mController->ReloadParamFile(77);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.path, "");
}

TEST_F(ControllerSlotReload, APartTakesTheInstrumentsParametersMidiRowsAndPreferenceFolder)
{
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);
    EXPECT_EQ(ResourcesFolder(), mResources);
    const auto descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const uint32_t channel16 = *descriptors->FindParamIdByName(kPart, "Channel16_VST3_PitchBend");
    const uint32_t channel1 = *descriptors->FindParamIdByName(kPart, "Channel1_VST3_PitchBend");
    const auto& pitchBend = mController->GetSlotMidiControllerTable(1)[0];
    EXPECT_TRUE(pitchBend[16].valid);
    EXPECT_EQ(pitchBend[16].id, static_cast<int32_t>(channel16 + 1000000));
    EXPECT_TRUE(pitchBend[1].valid);
    EXPECT_EQ(pitchBend[1].id, static_cast<int32_t>(channel1 + 1000000));
    for (int cell = 2; cell < 16; ++cell)
        EXPECT_FALSE(pitchBend[static_cast<size_t>(cell)].valid) << cell;
    EXPECT_FALSE(mController->GetSlotMidiControllerTable(1)[6][0].valid) << "no modulation wheel in the part";
    // No folder of its own under the program data: the preferences beside the parameter file.
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), mPartFolder.string());
    EXPECT_TRUE(std::filesystem::is_directory(mPartFolder.parent_path() / "tmp"));

    // The same instrument again changes nothing.
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);

    // Instrument 0 empties the part.
    ASSERT_TRUE(mController->ReloadParameters(1, 0, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), 0u);
    EXPECT_TRUE(mController->GetSlot(0, 1).mInternalParameters.empty());
    EXPECT_TRUE(mController->GetSlot(0, 1).mActions.empty());
    EXPECT_FALSE(mController->GetSlotMidiControllerTable(1)[0][16].valid);
}

TEST_F(ControllerSlotReload, AnInstrumentWhoseFileDoesNotParseLeavesThePartEmpty)
{
    ASSERT_TRUE(mController->ReloadParameters(2, kBroken, 0));
    EXPECT_EQ(mController->GetSlotEngineId(2), 0u);
    EXPECT_TRUE(mController->GetSlot(0, 2).mInternalParameters.empty());
    EXPECT_EQ(ResourcesFolder(), mResources);
}

TEST_F(ControllerSlotReload, TheHostsMidiMappingFollowsThePartsControllerTables)
{
    using Steinberg::kResultTrue;
    using Steinberg::Vst::ParamID;
    constexpr Steinberg::int16 kPitchBend = 129;
    constexpr Steinberg::int16 kExpression = 11;
    constexpr Steinberg::int16 kAllNotesOff = 123;
    // What slot 0 answers on its own, for every pair the part will or will not take.
    struct Query {
        Steinberg::int32 bus;
        Steinberg::int16 channel;
        Steinberg::int16 controller;
    };
    const Query queries[] = {{0, 0, kPitchBend},  {0, 15, kPitchBend},  {0, 5, kPitchBend},  {0, 3, kExpression},
                             {0, 9, kAllNotesOff}, {1, 15, kPitchBend}, {1, 3, kExpression}};
    std::vector<ParamID> own;
    for (const Query& q : queries) {
        ParamID id = 0;
        ASSERT_EQ(Assignment(q.bus, q.channel, q.controller, id), kResultTrue) << q.channel << "/" << q.controller;
        own.push_back(id);
    }

    ASSERT_TRUE(mController->ReloadParameters(2, kPart, 0));
    const ParamID expected[] = {PartIdOf(2, "Channel1_VST3_PitchBend"),
                                PartIdOf(2, "Channel16_VST3_PitchBend"),
                                own[2], // the part has no all-channel pitch bend: slot 0 answers
                                PartIdOf(2, "VST3_CtrlExpression"),
                                own[4], // a controller the part does not declare
                                own[5], // other buses go to the helpers
                                own[6]};
    for (size_t i = 0; i < std::size(queries); ++i) {
        ParamID id = 0;
        EXPECT_EQ(Assignment(queries[i].bus, queries[i].channel, queries[i].controller, id), kResultTrue) << i;
        EXPECT_EQ(id, expected[i]) << i;
    }

    // The host moves the part's controller: the part's parameter takes the value.
    Steinberg::Vst::IEditController* edit = mController;
    const ParamID expression = PartIdOf(2, "VST3_CtrlExpression");
    EXPECT_EQ(edit->setParamNormalized(expression, 0.25), Steinberg::kResultOk);
    EXPECT_DOUBLE_EQ(edit->getParamNormalized(expression), 0.25);

    // A channel filter still applies before any table.
    mController->SetGlobalInputMidiChannel(2);
    ParamID id = 0;
    EXPECT_EQ(Assignment(0, 3, kExpression, id), Steinberg::kResultFalse);
    EXPECT_EQ(Assignment(0, 1, kExpression, id), kResultTrue);
    EXPECT_EQ(id, expression);
    mController->SetGlobalInputMidiChannel(0);

    // Part 1 takes the same instrument: the lower part answers first.
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(Assignment(0, 3, kExpression, id), kResultTrue);
    EXPECT_EQ(id, PartIdOf(1, "VST3_CtrlExpression"));

    // Emptied parts give slot 0 its answers back.
    ASSERT_TRUE(mController->ReloadParameters(1, 0, 0));
    ASSERT_TRUE(mController->ReloadParameters(2, 0, 0));
    for (size_t i = 0; i < std::size(queries); ++i) {
        EXPECT_EQ(Assignment(queries[i].bus, queries[i].channel, queries[i].controller, id), kResultTrue) << i;
        EXPECT_EQ(id, own[i]) << i;
    }
}

TEST_F(ControllerSlotReload, AnUnparsableFileIsLoggedUnderParamAtErrorLevel)
{
    const auto broken = mController->ReloadParamFile(kBroken);
    ASSERT_FALSE(broken.ok);
    const std::string message = "The parameter file '" + broken.path + "' has not been parsed correctly";
    const auto lines = mLog.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(message) != std::string::npos && line.find("| param ") != std::string::npos &&
               line.find("| error ") != std::string::npos;
    }));
}

// What a reload tells the part's neighbours: the mapping manager's row and slot, the
// console's names of the part, the preset manager's mark, the part's actions and its timing.
TEST_F(ControllerSlotReload, ANewInstrumentReachesTheMappingsTheConsoleThePresetManagerAndTheActions)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    std::ofstream(mPartFolder / "Kestrel V2_actions.xml")
        << "<?xml version=\"1.0\"?><rootnode><proxy_param/>"
           "<param_forcer val='0.5'><multiple_params param='Drive'/></param_forcer></rootnode>";
    mController->OnStandaloneMessage(2, nullptr);
    auto& console = *mController->GetRemoteConsole();
    console.ParamNames(1).Insert("Cutoff");
    console.ParamNames(2).Insert("Cutoff");
    // A mapping of slot 0 into part 1 goes with the part's instrument.
    auto& model = MapIntoPart(1000005);

    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(StoredDestination(), -1);
    EXPECT_EQ(model.mDestinationIds[0], -1);
    // The part's mapping tables are built for its new instrument and live.
    EXPECT_EQ(mController->GetParamMappingMgr().GetSlot(1).mInstrumentId, static_cast<int32_t>(kPart));
    EXPECT_TRUE(console.ParamNames(1).Empty());
    EXPECT_FALSE(console.ParamNames(2).Empty()) << "only the reloaded part's names go";
    EXPECT_TRUE(mController->GetPresetManager()->GetPartInstrumentMark()) << "a single preset holds no complete multi";
    EXPECT_EQ(mController->GetSlot(0, 1).mActions.size(), 2u);
    EXPECT_TRUE(mController->GetSlot(0, 1).mInstrumentChanged);
    EXPECT_TRUE(mController->GetSlot(0, 1).mViewChanged);
    EXPECT_EQ(CountLines("Reload params Kestrel V2"), 1u);

    // The same instrument again: the resources folder registered again, nothing else.
    const size_t registered = CountLines("AddNewResourcesPath : ");
    console.ParamNames(1).Insert("Cutoff");
    // A mapping inside slot 0 stays.
    MapIntoPart(5);
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(StoredDestination(), 5);
    EXPECT_FALSE(console.ParamNames(1).Empty());
    EXPECT_EQ(CountLines("Reload params Kestrel V2"), 1u);
    EXPECT_EQ(CountLines("AddNewResourcesPath : "), registered + 1);
    EXPECT_EQ(ResourcesFolder(), mResources);
    EXPECT_FALSE(mController->GetSlot(0, 1).mInstrumentChanged);
    EXPECT_EQ(mController->GetSlot(0, 1).mActions.size(), 2u);

    // Instrument 0: the row told the part is empty, the part's actions and samples manager go.
    MapIntoPart(1000000);
    ASSERT_TRUE(mController->ReloadParameters(1, 0, 0));
    EXPECT_EQ(StoredDestination(), -1);
    EXPECT_EQ(mController->GetParamMappingMgr().GetSlot(1).mInstrumentId, 0);
    EXPECT_FALSE(mController->GetPresetManager()->GetPartInstrumentMark());
    EXPECT_TRUE(mController->GetSlot(0, 1).mActions.empty());
    EXPECT_EQ(mController->GetSlot(0, 1).mSamplesManager, nullptr);
}

TEST_F(ControllerSlotReload, ABrokenActionsFileLeavesThePartWithoutActionsAndTheReloadGoesOn)
{
    std::ofstream(mPartFolder / "Kestrel V2_actions.xml") << "<?xml version=\"1.0\"?><rootnode><param_reseter";
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);
    EXPECT_TRUE(mController->GetSlot(0, 1).mActions.empty());
    EXPECT_TRUE(mController->GetSlotMidiControllerTable(1)[0][16].valid);
    EXPECT_EQ(ResourcesFolder(), mResources);
}

// Cell 0 of a row the part's instrument does not name: slot 0's parameter of that name (here
// "VST3_CtrlAllSoundsOff", controller 120 in slot 0's helper table) and the part's MIDI
// configuration file's assignment of controller 120.
TEST_F(ControllerSlotReload, CellZeroFallsBackToTheOwnInstrumentsControllerAndThePartsMidiFile)
{
    const auto& names = Ondrel::WrapperLib::ReservedParamIds::MidiControllerNames();
    const auto row = static_cast<size_t>(
        std::find(names.begin(), names.end(), std::string("VST3_CtrlAllSoundsOff")) - names.begin());
    ASSERT_LT(row, names.size());
    // The part's parameters are known once it was loaded.
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    const std::optional<uint32_t> found =
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(kPart, "Cutoff");
    ASSERT_TRUE(found.has_value());
    const uint32_t cutoff = *found;
    const std::filesystem::path own = mProgramData / "Ondrel" / "Kestrel V2";
    const std::filesystem::path inMulti =
        mProgramData / "Ondrel" / "Polyvane" / "resources" / "Kestrel V2" / "resources" / "plugin.prefmidi.xml";
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::string name;
        int cc;
        int index;
        std::string extra;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"no file", {}, "", 0, 0, "", false},
        {"the part's factory file", own / "resources" / "plugin.prefmidi.xml", "Generic", 120,
         static_cast<int>(cutoff), "", true},
        {"the part's user file", own / "tmp" / "plugin.prefmidi.xml", "Default", 120, static_cast<int>(cutoff), "",
         true},
        {"another controller number", own / "resources" / "plugin.prefmidi.xml", "Generic", 121,
         static_cast<int>(cutoff), "", false},
        {"an index the part does not have", own / "resources" / "plugin.prefmidi.xml", "Generic", 120, 500, "", false},
        {"no parameter", own / "resources" / "plugin.prefmidi.xml", "Generic", 120, -1, "", false},
        {"a factory file's unknown layout", own / "resources" / "plugin.prefmidi.xml", "Mine", 120,
         static_cast<int>(cutoff), "", false},
        {"the multi's copy, a user file with its default choice", inMulti, "Mine", 120, static_cast<int>(cutoff),
         "<defaultmidiconfig name=\"Mine\" factory=\"0\"/>", true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(mProgramData / "Ondrel");
        if (!c.file.empty())
            WriteMidiConfig(c.file, c.name, c.cc, c.index, c.extra);
        ASSERT_TRUE(mController->ReloadParameters(1, 0, 0)) << c.what;
        ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0)) << c.what;
        const auto& cell = mController->GetSlotMidiControllerTable(1)[row][0];
        EXPECT_EQ(cell.valid, c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(cell.id, static_cast<int32_t>(cutoff + 1000000)) << c.what;
        }
        // The part's own parameter of the name wins over the fallback.
        EXPECT_FALSE(mController->GetSlotMidiControllerTable(1)[0][0].valid) << c.what;
    }
    EXPECT_TRUE(mLog.Contains("The factory midi config Mine is not recognized as one of the expected layout"));
    EXPECT_TRUE(mLog.Contains("Failed to load factory MIDI Config on file "));
}

TEST_F(ControllerSlotReload, AnInstrumentWithAFolderOfItsOwnKeepsItsPreferencesInItsTmpFolder)
{
    std::filesystem::create_directories(mProgramData / "Ondrel" / "Kestrel V2");
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), (mProgramData / "Ondrel" / "Kestrel V2" / "tmp").string());
}

TEST_F(ControllerSlotReload, AReadOnlyInstallationKeepsThePartsPreferencesInThePerUserFolder)
{
    // The "tmp" beside the part's resources exists and is read only (a privileged process
    // could still make one, so it is made here first).
    const std::filesystem::path beside = mPartFolder.parent_path() / "tmp";
    std::filesystem::create_directories(beside);
    std::filesystem::permissions(beside, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    const std::filesystem::path data = mProgramData.parent_path() / "UserData";
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const bool reloaded = mController->ReloadParameters(1, kPart, 0);
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(reloaded);
    const std::filesystem::path perUser = data / "Ondrel" / "Kestrel V2" / "tmp";
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), perUser.string());
    EXPECT_TRUE(std::filesystem::is_directory(perUser));
    // The part's preferences are written there.
    EXPECT_TRUE(mController->SaveSlotPreferences(1));
    EXPECT_TRUE(std::filesystem::exists(perUser / "plugin.pref.xml"));
}

TEST_F(ControllerSlotReload, AnAsynchronousLoadSwitchesThePartOnlyWhenItsSecondStepMakesItLive)
{
    using Steinberg::Vst::ParamID;
    constexpr Steinberg::int16 kExpression = 11;
    constexpr Steinberg::int16 kModWheel = 1;
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    const std::string kestrelPreferences = mController->GetSlot(0, 1).mPreferences.GetFilePath();
    std::filesystem::remove(kestrelPreferences);
    const std::string kestrelFolder = mController->GetSlotPreferencesFolder(1);

    // Step 1 (the loader's thread): the load targets mirror the live parts, then the part's new instrument.
    mController->PrepareLoadTargets();
    ASSERT_TRUE(mController->ReloadParameters(1, kOther, 1));
    EXPECT_EQ(mController->GetSlot(1, 1).mInstrumentId, kOther);
    // The live part plays on as it was: instrument, preference folder and the host's mapping.
    EXPECT_EQ(mController->GetSlotEngineId(1), kPart);
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), kestrelFolder);
    ParamID id = 0;
    EXPECT_EQ(Assignment(0, 3, kExpression, id), Steinberg::kResultTrue);
    EXPECT_EQ(id, PartIdOf(1, "VST3_CtrlExpression"));
    EXPECT_FALSE(std::filesystem::exists(kestrelPreferences));

    // Step 2 (the message thread): the part's old content goes, the loaded one becomes live.
    mController->RefreshParamsAfterPresetLoad(1);
    EXPECT_EQ(mController->GetSlotEngineId(1), kOther);
    EXPECT_TRUE(std::filesystem::exists(kestrelPreferences)) << "saved in its own folder before the switch";
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), mOtherFolder.string());
    EXPECT_EQ(Assignment(0, 3, kModWheel, id), Steinberg::kResultTrue);
    EXPECT_EQ(id, PartIdOf(1, "VST3_CtrlModWheel", kOther));
    EXPECT_EQ(Assignment(0, 3, kExpression, id), Steinberg::kResultTrue);
    EXPECT_NE(id, PartIdOf(1, "VST3_CtrlExpression")) << "the old part's controller is gone";

    // A later load that leaves the part alone keeps its folder and table.
    mController->PrepareLoadTargets();
    mController->RefreshParamsAfterPresetLoad(1);
    EXPECT_EQ(mController->GetSlotPreferencesFolder(1), mOtherFolder.string());
    EXPECT_EQ(Assignment(0, 3, kModWheel, id), Steinberg::kResultTrue);
    EXPECT_EQ(id, PartIdOf(1, "VST3_CtrlModWheel", kOther));
}

} // namespace

namespace {

// The console's look-ups over a part's instrument: completion of its names (gathered once, again
// after the part's next reload) and the names it shows for part and mapped parameters.
TEST_F(ControllerSlotReload, TheConsoleNamesAPartsParametersAfterItsInstrument)
{
    mController->OnStandaloneMessage(2, nullptr);
    auto& console = *mController->GetRemoteConsole();
    ASSERT_TRUE(mController->ReloadParameters(1, kPart, 0));
    EXPECT_EQ(console.ParamNamesFor(1, "cut"), "Cutoff");
    EXPECT_EQ(console.ParamNamesFor(1, "CUT"), "Cutoff");
    EXPECT_EQ(console.ParamNamesFor(1, "Cutoffs"), "") << "a prefix beyond every name";
    EXPECT_EQ(console.ParamNamesFor(1, "q"), "");
    const std::string all = console.ParamNamesFor(1, "");
    EXPECT_NE(all.find("Cutoff\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Drive"), std::string::npos) << all;
    EXPECT_EQ(console.ParamNamesFor(3, ""), "") << "no such part";

    // Another instrument in the part: its names replace the first one's.
    ASSERT_TRUE(mController->ReloadParameters(1, kOther, 0));
    EXPECT_EQ(console.ParamNamesFor(1, "cut"), "");
    EXPECT_EQ(console.ParamNamesFor(1, "t"), "Tone");

    const auto tone = Ondrel::WrapperLib::InstrumentParamDescArray::GetInstance()->GetParamIdFromName(kOther, "_Slot1_Tone");
    ASSERT_TRUE(tone.has_value());
    EXPECT_EQ(console.ParamDisplayName(*tone), "_Slot1_Tone");
    EXPECT_EQ(console.ParamDisplayName(IdOf("__Mapped__0")), "__Mapped__0") << "a main-slot parameter keeps its name";

    MapIntoPart(5);
    std::vector<std::string> names{"stale"};
    console.MappedParamNames(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "stale"), 0);
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(name.rfind("_Slot", 0) != 0 || (name.size() > 6 && name[5] >= '1' && name[5] <= '2' && name[6] == '_'))
            << "a source of a part that exists: " << name;
    }
    for (const std::string& name : names) {
        std::string tree;
        const auto id = Ondrel::WrapperLib::InstrumentParamDescArray::GetInstance()->GetParamIdFromName(
            mController->GetSlotEngineId(0), name);
        if (!id)
            continue;
        console.MacroMappingTree(tree, *id, 0, " ");
        EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 1) << tree;
        EXPECT_EQ(tree.rfind(name + " (", 0), 0u) << tree;
    }
    EXPECT_EQ(Ondrel::WrapperLib::RemoteController::ClickComponent(nullptr), "Error: Component doesn't exists ");
}

} // namespace
