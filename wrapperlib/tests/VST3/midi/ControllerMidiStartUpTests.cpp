// The MIDI configurations at the controller's start-up: the shipped factory
// file, then the user file, the installed controller file and the user's
// controller edits, and the host state's configuration.
#include "ControllerSetterTestSupport.h"

#include "Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include "BuildTreePath.h"

namespace {

using Ondrel::JuceOndrelLib::MidiConfigManager;

// Builds configuration files in the places start-up reads, starts a controller over them and
// checks which assignments, defaults and model rows the configuration store ends up with. One
// fixture uses the shipped factory file alone; the templated one writes four small files whose
// entries overlap on purpose, so the surviving value shows which file won. Parameter ids are
// needed before the controller exists, so they are taken from the shipped file's text, while the
// assertions use the running controller's own ids. The remaining tests change the started store:
// takeover state after a preset load, and configurations restored from XML text.
std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + body + "</rootnode>\n";
}

// The id the shipped factory file gives the parameter its table assigns to a controller.
uint32_t ShippedId(const std::string& name)
{
    // These numbers must match the shipped file, since each is the search key for its parameter's
    // id. A name outside these four makes at() throw.
    static const std::map<std::string, int> kControllers = {
        {"COARSE_TUNE_FILTER", 74}, {"RESONANCE_FILTER", 71}, {"ATTACK_ENVELOPPE1", 73}, {"RELEASE_ENVELOPPE1", 72}};
    std::ifstream file(OrvexTest::BuildTreePath(ORVEX_FACTORY_MIDI_FILE));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The match holds iterators into the text, so the text has to be a named string that outlives
    // it.
    std::smatch match;
    // The pattern needs paramid to follow controller directly, with one space between:
    // COARSE_TUNE_FILTER searches for controller="74" paramid="..." and captures the digits.
    // Another attribute between the two would stop it matching.
    const std::regex assignment("controller=\"" + std::to_string(kControllers.at(name)) + "\" paramid=\"([0-9]+)\"");
    // A fatal ASSERT cannot be used in a function that returns a value, so a miss is recorded as a
    // failure and 0xFFFFFFFF is returned in place of an id.
    EXPECT_TRUE(std::regex_search(text, match, assignment)) << name;
    return match.empty() ? 0xFFFFFFFFu : static_cast<uint32_t>(std::stoul(match[1]));
}

// The resources hold the shipped factory file; nothing else.
class ControllerFactoryMidi : public StartedController {
protected:
    void SetUp() override
    {
        // The copy has to be in place before the base SetUp starts the controller. With no copy
        // options given, copy_file fails if the target already exists.
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_FACTORY_MIDI_FILE),
                                   mContents.Folder() + "/plugin.prefmidi.xml");
        StartedController::SetUp();
    }
    MidiConfigManager& Store() const { return mController->GetMidiConfigManager(); }
};

TEST_F(ControllerFactoryMidi, AFreshInstanceUsesTheGenericLayoutOfTheShippedFile)
{
    EXPECT_TRUE(Store().AreConfigsLoaded());
    EXPECT_EQ(Store().GetCurrentMidiConfigName(), "Generic");
    EXPECT_TRUE(Store().GetWorkingConfig(false).mIsFactory);
    EXPECT_TRUE(Store().ConfigExists(MidiConfigManager::kEmptyConfigRecord));
    // The table's names, resolved by the build, are the controller's own ids.
    const auto nameToId = mController->GetFunParamNameToId(0);
    for (const auto& [controller, name] : std::vector<std::pair<int, std::string>>{
             {74, "COARSE_TUNE_FILTER"}, {71, "RESONANCE_FILTER"}, {73, "ATTACK_ENVELOPPE1"}, {72, "RELEASE_ENVELOPPE1"}}) {
        const auto info = Store().FindAssignment(controller, 0, true);
        ASSERT_TRUE(info.found) << name;
        // The store's signed id is cast to unsigned so that it compares with the resolver's
        // result. The audio side's lookup must then give the same id, which shows that the
        // configuration was published there too.
        EXPECT_EQ(static_cast<uint32_t>(info.paramId), nameToId(name)) << name;
        EXPECT_EQ(Store().FindAudioAssignment(controller, 0).paramId, info.paramId) << name;
    }
    EXPECT_FALSE(Store().FindAssignment(75, 0, true).found) << "every other controller is free to learn";
    // "MIDITakeOverMode" starts at "Scale": the audio bank takes no first value.
    EXPECT_EQ(Store().GetDefaultTakeoverMode(), 2);
    const auto info = Store().FindAudioAssignment(74, 0);
    float value = 0.5f;
    EXPECT_FALSE(Store().ConvertControllerValue(1, 74, 0, info.takeover, value, 0.9f));
}

// A controller that notes the order of its configuration loads.
class LoadRecordingController : public Ondrel::WrapperLib::BaseController {
public:
    bool LoadMIDIConfigs(const std::string& path, bool isFactory) override
    {
        // The suffix is worked out before the base call, so it tells whether the loads before this
        // one had already marked the configurations as loaded, not what this load does.
        loads.push_back((isFactory ? "factory " : "user ") + std::filesystem::path(path).filename().string() +
                        (AreConfigsLoaded() ? " loaded" : ""));
        // The real load still runs and its result is passed on, so recording leaves the start-up
        // sequence unchanged.
        return BaseController::LoadMIDIConfigs(path, isFactory);
    }
    bool LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver, bool isUserFile) override
    {
        loads.push_back((isUserFile ? "user fallback " : "installed ") + std::filesystem::path(path).filename().string() +
                        (AreConfigsLoaded() ? " loaded" : ""));
        return BaseController::LoadFallbackMIDIConfigs(path, resolver, isUserFile);
    }
    std::vector<std::string> loads;
};

// Fixture files in every place the start-up reads.
template <typename Controller = Ondrel::WrapperLib::BaseController>
class ControllerMidiStartUpT : public StartedControllerT<Controller> {
protected:
    void SetUp() override
    {
        // The base class depends on the template parameter, so its members are found only through
        // this-> or a qualified name.
        const std::string resources = this->mContents.Folder();
        // The working folder is a sibling of the resources: a/b gives a/tmp. This relies on the
        // folder having no trailing slash, as parent_path of a/b/ is a/b.
        const std::string working = std::filesystem::path(resources).parent_path().string() + "/tmp";
        std::filesystem::create_directories(resources + "/controllers");
        std::filesystem::create_directories(working);
        // The descriptors are not read yet: the ids come from the shipped factory file.
        const auto id = [](const char* name) { return std::to_string(ShippedId(name)); };
        // The three files that hold model rows overlap so that each row has a different last
        // writer: Quillon appears only here, Wrenlet here and in the user file, Atelier in the
        // user file and the installed one.
        std::ofstream(resources + "/plugin.prefmidi.xml")
            << Document("<midiconfig name=\"Generic\"><assignment controller=\"74\" channel=\"0\" paramid=\"" +
                        id("COARSE_TUNE_FILTER") + "\"/></midiconfig><midiconfig name=\"Petrel 3\"/>"
                        "<defaultconfigcontrollers midicontrollername=\"Quillon\" config=\"F\"/>"
                        "<defaultconfigcontrollers midicontrollername=\"Wrenlet\" config=\"F\"/>");
        std::ofstream(working + "/plugin.prefmidi.xml")
            << Document("<midiconfig name=\"Mine\"><assignment controller=\"20\" channel=\"0\" paramid=\"" +
                        id("RESONANCE_FILTER") + "\"/></midiconfig>"
                        "<defaultmidiconfig name=\"Mine\" factory=\"0\"/>"
                        "<defaultconfigcontrollers midicontrollername=\"Wrenlet\" config=\"U\"/>"
                        "<defaultconfigcontrollers midicontrollername=\"Atelier\" config=\"U\"/>");
        // This file names parameters instead of giving ids, so loading it needs the controller's
        // name resolver. Only controller 1 is editable, which lets the user's edit below replace
        // it while controller 2 keeps its assignment.
        std::ofstream(resources + "/controllers/controllers.prefmidi.xml")
            << Document("<midiconfig name=\"Generic MIDI Controller\">"
                        "<assignment controller=\"1\" channel=\"0\" param=\"COARSE_TUNE_FILTER\" editable=\"1\"/>"
                        "<assignment controller=\"2\" channel=\"0\" param=\"ATTACK_ENVELOPPE1\"/></midiconfig>"
                        "<defaultmidiconfig name=\"Generic MIDI Controller\"/>"
                        "<defaultconfigcontrollers midicontrollername=\"Atelier\" config=\"I\"/>");
        // The user's edit uses the same configuration name and controller number as the installed
        // entry, but points to another parameter, so a merge is visible in the id found for
        // controller 1.
        std::ofstream(working + "/controllers.prefmidi.xml")
            << Document("<midiconfig name=\"Generic MIDI Controller\"><assignment controller=\"1\" paramid=\"" +
                        id("RELEASE_ENVELOPPE1") + "\" channel=\"0\" editable=\"1\"/></midiconfig>");
        StartedControllerT<Controller>::SetUp();
    }
    MidiConfigManager& Store() const { return this->mController->GetMidiConfigManager(); }
    uint32_t IdOf(const std::string& name) const { return StartedControllerT<Controller>::IdOf(name); }
};
using ControllerMidiStartUp = ControllerMidiStartUpT<>;
using ControllerMidiStartUpOrder = ControllerMidiStartUpT<LoadRecordingController>;

TEST_F(ControllerMidiStartUpOrder, FactoryUserInstalledThenTheUsersControllerEdits)
{
    // Comparing the whole list also rules out extra or repeated loads. The suffix first appears on
    // the third entry, so the configurations count as loaded once the factory and user files are
    // done, before the controller files are read.
    EXPECT_EQ(mController->loads, (std::vector<std::string>{"factory plugin.prefmidi.xml", "user plugin.prefmidi.xml",
                                                           "installed controllers.prefmidi.xml loaded",
                                                           "user fallback controllers.prefmidi.xml loaded"}));
}

TEST_F(ControllerMidiStartUp, APresetLoadMakesTheControllersPickTheirParametersUpAgain)
{
    MidiConfigManager& store = Store();
    float value = 0.5f;
    store.SetDefaultTakeoverMode(1);
    // The parameter is at 0.5 and the controller arrives at 0.1, so this first move is not taken;
    // 0.1 is only remembered as the controller's last value.
    ASSERT_FALSE(store.ConvertControllerValue(0, 20, 0, 1, value, 0.1f));
    const int index = store.GetControllerIndex(20, 0);
    EXPECT_FLOAT_EQ(store.GetTakeoverState(0, index).lastControllerValue, 0.1f);
    mController->RefreshSlotParameters(0, 4); // the end of a preset load into slot 0
    // The reset value -1 lies outside the 0 to 1 range of the values used here, so it cannot be
    // mistaken for a remembered position.
    EXPECT_FLOAT_EQ(store.GetTakeoverState(0, index).lastControllerValue, -1.0f);
    EXPECT_FLOAT_EQ(store.GetTakeoverState(0, index).lastParamValue, -1.0f);
    EXPECT_EQ(store.GetTakeoverState(0, index).caughtUp, 0);
}

TEST_F(ControllerMidiStartUp, TheFilesAreReadInOrderAndTheLaterOnesWin)
{
    MidiConfigManager& store = Store();
    // "Empty" is in none of the written files; the store lists it after the factory file's own
    // two.
    EXPECT_EQ(store.GetConfigNames(true), (std::vector<std::string>{"Generic", "Petrel 3", "Empty"}));
    EXPECT_EQ(store.GetConfigNames(false), std::vector<std::string>{"Mine"});
    EXPECT_EQ(store.GetCurrentMidiConfigName(), "Mine") << "the user file's default choice";
    // The model rows: the factory file, then the user file, then the installed file.
    EXPECT_EQ(store.mControllerDefaultConfigNames[3], "F");
    // The Wrenlet row: the factory file's F is replaced by the user file's U, and the installed
    // file does not mention it.
    EXPECT_EQ(store.mControllerDefaultConfigNames[13], "U");
    // The Atelier row: the user file's U is replaced by the installed file's I.
    EXPECT_EQ(store.mControllerDefaultConfigNames[15], "I");
    // The installed file's names are resolved; the user's edit of an editable one is merged over it.
    EXPECT_EQ(store.GetCurrentFallbackMidiConfigName(), "Generic MIDI Controller");
    const auto& fallback = store.GetWorkingConfig(true);
    // Controller 1 was installed on COARSE_TUNE_FILTER and the user's edit moved it to
    // RELEASE_ENVELOPPE1.
    EXPECT_EQ(static_cast<uint32_t>(fallback.FindAssignment(1, 0).paramId), IdOf("RELEASE_ENVELOPPE1"));
    EXPECT_EQ(static_cast<uint32_t>(fallback.FindAssignment(2, 0).paramId), IdOf("ATTACK_ENVELOPPE1"));
    EXPECT_TRUE(store.AreConfigsLoaded());
}

TEST_F(ControllerMidiStartUp, TheHostStateBringsBackTheCurrentConfiguration)
{
    MidiConfigManager& store = Store();
    const uint32_t knob = IdOf("WIDTH_OSC1");
    // A learnt assignment: the state's text is the modified configuration.
    ASSERT_TRUE(mController->SetMIDICCAssigned(knob, 30, 0, false, false));
    // The text has to be taken now, because the configuration switches below drop the learnt
    // assignment from the working configuration.
    const std::string text = store.GetCurrentMIDIConfigXml();

    // A text equal to a listed user configuration selects it by name.
    store.SetCurrentMidiConfigName({"Generic", true});
    store.SetCurrentMidiConfigName({"Mine", false});
    const std::string listed = store.GetCurrentMIDIConfigXml();
    // Moving to another configuration first means that the name "Mine" below can only come from
    // matching the text.
    store.SetCurrentMidiConfigName({"Generic", true});
    ASSERT_TRUE(store.SetCurrentMIDIConfigFromXml(listed));
    EXPECT_EQ(store.GetCurrentMidiConfigName(), "Mine");
    EXPECT_FALSE(store.GetWorkingConfig(false).mModified);

    // Any other text becomes the current configuration, not factory, modified.
    ASSERT_TRUE(store.SetCurrentMIDIConfigFromXml(text));
    // The saved text holds controller 30, which the listed "Mine" does not, so it matches no
    // listed configuration and is taken as it stands.
    EXPECT_EQ(static_cast<uint32_t>(store.FindAssignment(30, 0, false).paramId), knob);
    EXPECT_TRUE(store.GetWorkingConfig(false).mModified);
    EXPECT_FALSE(store.GetWorkingConfig(false).mIsFactory);
    EXPECT_EQ(static_cast<uint32_t>(store.FindAudioAssignment(30, 0).paramId), knob) << "published to the audio side";

    // An earlier build's text changes nothing.
    EXPECT_FALSE(store.SetCurrentMIDIConfigFromXml("<MidiConfig/>"));
    // The refused text must leave the restored assignment in place, not clear it.
    EXPECT_EQ(static_cast<uint32_t>(store.FindAssignment(30, 0, false).paramId), knob);
}

} // namespace
