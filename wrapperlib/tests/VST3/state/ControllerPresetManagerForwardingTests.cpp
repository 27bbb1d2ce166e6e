// What the plug-in's preset manager does with the interface operations it hands to the controller: the
// part preferences, the parameter file and mapping reloads, the hardware controller's choice and text.
#include "ControllerStateTestSupport.h"

#include "Midi/OutputHWManager.h"
#include "Params/Preferences.h"
#include "PresetManager/PresetManager.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using Ondrel::IPresetManager;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::Preferences;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

class ControllerPresetManagerForwarding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mController.Start()); }
    BaseController& Get() { return mController.Get(); }
    // The interface the preset widgets and the browser hold.
    IPresetManager& Manager() { return *Get().GetPresetManager(); }
    Preferences& PartPreferences(int part) { return *Get().FindSlotPreferences(part); }
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    InstrumentContentsCopy mContents;
    StateTestController mController;
};

TEST_F(ControllerPresetManagerForwarding, PartPreferencesAreReadAndSetAndSavedWhenAsked)
{
    IPresetManager& manager = Manager();
    int number = 0;
    std::string text;
    EXPECT_FALSE(manager.GetPartPreferenceInt("Zoom", number, 0));
    manager.SetPartPreferenceInt("Zoom", 3, false, 0);
    ASSERT_TRUE(manager.GetPartPreferenceInt("Zoom", number, 0));
    EXPECT_EQ(number, 3);
    manager.SetPartPreferenceInt("Zoom", -7, false, 0); // replaced, not added
    ASSERT_TRUE(manager.GetPartPreferenceInt("Zoom", number, 0));
    EXPECT_EQ(number, -7);
    const std::string path = PartPreferences(0).GetFilePath();
    EXPECT_EQ(FileText(path).find("Zoom"), std::string::npos) << "written without save";

    manager.SetPartPreferenceData("Layout", {1, 2, 3}, false, 0);
    const auto& data = PartPreferences(0).GetDataValues();
    const auto layout = std::find_if(data.begin(), data.end(), [](const auto& entry) { return entry.first == "Layout"; });
    ASSERT_NE(layout, data.end());
    EXPECT_EQ(layout->second, (std::vector<uint8_t>{1, 2, 3}));

    manager.SetPartPreferenceString("Theme", "Dark", true, 0);
    ASSERT_TRUE(manager.GetPartPreferenceString("Theme", text, 0));
    EXPECT_EQ(text, "Dark");
    const std::string saved = FileText(path);
    EXPECT_NE(saved.find("Dark"), std::string::npos) << path;
    EXPECT_NE(saved.find("Zoom"), std::string::npos) << "the entries set before go with the save";

    // Another part keeps its own entries; a part beyond the three has none and takes none.
    EXPECT_FALSE(manager.GetPartPreferenceString("Theme", text, 1));
    for (const int part : {-1, 3}) {
        manager.SetPartPreferenceString("Theme", "Light", true, part);
        EXPECT_FALSE(manager.GetPartPreferenceString("Theme", text, part)) << part;
        EXPECT_FALSE(manager.GetPartPreferenceInt("Zoom", number, part)) << part;
    }
    ASSERT_TRUE(manager.GetPartPreferenceString("Theme", text, 0));
    EXPECT_EQ(text, "Dark");
}

TEST_F(ControllerPresetManagerForwarding, ANumberThatIsNotFiniteIsNoInteger)
{
    int number = 5;
    PartPreferences(0).SetGuiValue("Broken", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(Manager().GetPartPreferenceInt("Broken", number, 0));
    PartPreferences(0).SetGuiValue("Huge", 1e30f);
    ASSERT_TRUE(Manager().GetPartPreferenceInt("Huge", number, 0));
    EXPECT_GT(number, 2147483000);
}

TEST_F(ControllerPresetManagerForwarding, ReloadsAndTheHardwareSideReachTheController)
{
    IPresetManager& manager = Manager();
    // Part 0's file is the plug-in's own, read at the start-up; the empty parts have none.
    EXPECT_FALSE(manager.ReloadPartParamFile(0));
    EXPECT_FALSE(manager.ReloadPartParamFile(1));
    EXPECT_FALSE(manager.ReloadPartParamFile(3));
    EXPECT_TRUE(manager.LoadMappingSlot());

    const uint64_t choice = Get().GetReservedInternalParamId(ReservedParamIds::InternalIndex("MIDI Controller"), 0);
    ASSERT_TRUE(OptionalParamId::IsFound(choice));
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(choice));
    mController.Set(id, 1.0f);
    manager.SelectDiscreteItemByName("Some Keyboard 49 Pro"); // not a listed controller: the first item
    EXPECT_EQ(Get().GetParamNormalizedValue(id), 0.0f);

    // The text goes to the hardware's message page: the "Hardware Display" parameter carries it out.
    ASSERT_NE(Get().GetOutputHWManager(), nullptr);
    const uint64_t display = Get().GetReservedInternalParamId(Ondrel::WrapperLib::OutputHWManager::kHardwareDisplayIndex, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(display));
    const auto displayed = [&] {
        const auto& value = Get().GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(display)))->GetValue();
        const auto* data = static_cast<const char*>(value.GetData());
        return data != nullptr ? std::string(data, value.GetSize()) : std::string();
    };
    EXPECT_EQ(displayed().find("Hello"), std::string::npos);
    manager.SendTextToHardware("Hello");
    EXPECT_NE(displayed().find("Hello"), std::string::npos) << "the text did not reach the hardware's display";
    EXPECT_FALSE(manager.GetControllerSwitch());
    EXPECT_FALSE(manager.GetControllerOption());
    EXPECT_FALSE(manager.GetControllerFeature());
    // The plug-in's answers, not the interface's defaults (the name itself for an unknown one).
    EXPECT_EQ(manager.GetParamDescriptorByName("No Such Display Name"), "");
    EXPECT_FALSE(manager.CanImportPresets("bank.bin"));
}

// A controller with the option set: what the manager answers is the controller's.
class OptionSetController : public BaseController {
public:
    bool IsControllerOptionSet() const override { return true; }
};

TEST_F(ControllerPresetManagerForwarding, TheControllerOptionIsAskedOfTheController)
{
    EXPECT_FALSE(Get().GetPresetManager()->IsControllerOptionSet());
    EXPECT_FALSE(Ondrel::WrapperLib::PresetManager(nullptr).IsControllerOptionSet());
    auto* controller = new OptionSetController();
    {
        Ondrel::WrapperLib::PresetManager manager(controller);
        EXPECT_TRUE(manager.IsControllerOptionSet());
    }
    controller->release();
}

} // namespace
