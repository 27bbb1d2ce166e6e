// The hardware controllers' definitions at the controller's start-up: read from the installed
// controllers file, their parameters listened to, their standalone port settings kept.
#include "ControllerSetterTestSupport.h"

#include "GUI/StandalonePortSettings.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Starts a controller over a controllers file that describes a single device, then checks what
// start-up took from it. SetUp writes the file before the base SetUp starts the controller, so
// each test begins with the definitions already read. The first test compares the loaded state
// with the file's attributes; the second drives controller changes through the output MIDI manager
// and observes them at the hardware manager and in the displayed bytes.
class ControllerMidiOutputStartUp : public StartedController {
protected:
    void SetUp() override
    {
        const std::string resources = mContents.Folder();
        std::filesystem::create_directories(resources + "/controllers");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before start-up reads it.
        std::ofstream(resources + "/controllers/controllers.prefmidi.xml")
            << R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <defaultcontroller name="Petrel 3"/>
  <standalone openalloutputs="1" excludedmidiinputs="Thru,Loop"/>
  <controller name="Petrel 3" midiname="Petrel 3 MIDI">
    <action type="set_value" version="1" param="COARSE_TUNE_FILTER" itemid="1"/>
    <flags singleinstance_link="1"/>
  </controller>
</rootnode>
)";
        StartedController::SetUp();
    }
};

TEST_F(ControllerMidiOutputStartUp, TheDefinitionsAreLoadedListenedToAndGiveTheStandalonePorts)
{
    Ondrel::WrapperLib::OutputMidiManager* manager = mController->GetOutputMidiManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetPortFactory(), nullptr);
    const Ondrel::WrapperLib::ControllerDefinition& petrel = manager->FindController("Petrel 3");
    EXPECT_EQ(petrel.mOutputNames, std::vector<std::string>{"Petrel 3 MIDI"});
    EXPECT_TRUE(manager->HasSingleInstanceLink("Petrel 3"));
    EXPECT_EQ(manager->GetListenedParamIds(), std::vector<uint32_t>{IdOf("COARSE_TUNE_FILTER")});
    const Ondrel::WrapperLib::StandalonePortSettings& ports = mController->GetStandalonePortSettings();
    EXPECT_TRUE(ports.enableMidiOutput);
    EXPECT_TRUE(ports.openAllOutputs);
    // The comma-separated attribute "Thru,Loop" is split into two names.
    EXPECT_EQ(ports.excludedInputs, (std::vector<std::string>{"Thru", "Loop"}));
    // The default controller is given by name, but the port is its midiname: "Petrel 3" leads to
    // "Petrel 3 MIDI".
    EXPECT_EQ(ports.controllerFirstPort, "Petrel 3 MIDI");
}

TEST_F(ControllerMidiOutputStartUp, ControllerChangesReachTheHardwareManager)
{
    Ondrel::WrapperLib::OutputMidiManager& manager = *mController->GetOutputMidiManager();
    const Ondrel::WrapperLib::OutputHWManager* hardware = mController->GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    const auto select = [&manager](const std::string& name) {
        std::string input;
        std::string output;
        manager.SetCurrentController(manager.FindController(name), {}, input, output);
    };
    // An unknown name makes the built-in empty definition current.
    select("Other");
    EXPECT_EQ(hardware->GetControllerChanges().back(), "");
    // A marker text: if "-" is still displayed after the next select, choosing the Petrel 3
    // displayed nothing itself.
    mController->GetOutputHWManager()->SendHardwareDisplay(Ondrel::WrapperLib::DisplayMessage::Text("-"), false);
    select("Petrel 3");
    EXPECT_EQ(hardware->GetControllerChanges().back(), "Petrel 3");
    EXPECT_EQ(DisplayedBytes(), "-");
    // Leaving the Petrel 3 tells it to quit.
    select("Other");
    EXPECT_EQ(DisplayedBytes(), "_Q");
    EXPECT_EQ(hardware->GetControllerChanges().back(), "");
}

} // namespace
