// Preset browsing from the hardware controllers: the encoder moves the
// browser's selection and announces it, the validate button loads it unless
// it was held long enough for the long press.
#include "ControllerSetterTestSupport.h"
#include "../../basictools/tests/TemporaryFolder.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include <nlohmann/json.hpp>

#include <memory>

using Ondrel::WrapperLib::BaseController;

namespace {

// A browser over three presets whose loads are counted.
class SteppingBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit SteppingBrowser(Ondrel::IPresetManager* manager)
        : PresetBrowserController("", manager, {"Orvex V3"})
    {
    }
    // Steps from the current index and stops at either end: from 0 a step of 1 gives index 1 and
    // "Preset B", and a further step of 5 would stop at 2, "Preset C". Only the name of the
    // returned id is filled in.
    Ondrel::PresetDataId MovePresetSelection(EncoderMovement movement) override
    {
        mIndex = std::clamp(mIndex + movement.steps, 0, 2);
        Ondrel::PresetDataId id;
        id.name = std::string("Preset ") + static_cast<char>('A' + mIndex);
        return id;
    }
    // Keeps the index instead of loading anything, so a test can check both how many loads were
    // asked for and which preset was selected.
    void LoadSelectedPreset() override { loads.push_back(mIndex); }
    std::vector<int> loads;

private:
    int mIndex = 0;
};

class HardwareBrowsing : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        auto browser = std::make_unique<SteppingBrowser>(mController->GetPresetManager());
        // Taken before the move: ownership passes to the preset manager, and this pointer is valid
        // only while the manager keeps the browser.
        mBrowser = browser.get();
        mController->GetPresetManager()->SetPresetBrowserController(std::move(browser));
        // Read before the flag is switched on, so that TearDown can put back the value found here.
        mAccessibilityBefore = BaseController::IsAccessibilityEnabled();
        mController->WriteStateFlagFile(true);
    }
    void TearDown() override
    {
        mController->WriteStateFlagFile(mAccessibilityBefore);
        StartedController::TearDown();
    }
    bool Recorded(const std::string& event) const
    {
        // Searches the whole statistics as text, so it tells that an event occurs somewhere but
        // not how often.
        return mController->GetPresetManager()->GetSessionStatistics().dump().find(event) != std::string::npos;
    }
    SteppingBrowser* mBrowser = nullptr;
    bool mAccessibilityBefore = false;
};

TEST_F(HardwareBrowsing, TheEncoderMovesTheSelectionAndAnnouncesIt)
{
    mController->BrowsePresetFromHardware(0);
    EXPECT_TRUE(mController->GetAccessibilityAnnouncements().empty()) << "a zero step only starts the browser";
    EXPECT_FALSE(Recorded("Browse Preset"));
    mController->BrowsePresetFromHardware(1);
    mController->BrowsePresetFromHardware(1);
    // Two steps from index 0 reach B and then C. Only the first carries the "Browsing presets"
    // prefix, which the zero step before it did not use up.
    EXPECT_EQ(mController->GetAccessibilityAnnouncements(),
              (std::vector<std::string>{"Browsing presets, Preset B", "Preset C"}));
    EXPECT_TRUE(Recorded("Browse Preset"));
    EXPECT_TRUE(mBrowser->loads.empty());
}

TEST_F(HardwareBrowsing, ValidateLoadsUnlessTheLongPressActed)
{
    mController->BrowsePresetFromHardware(1);
    // True is the press, which starts the long-press timer; false is the release, which stops it
    // and loads the selection.
    mController->ValidatePresetFromHardware(true);
    EXPECT_TRUE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    mController->ValidatePresetFromHardware(false);
    EXPECT_FALSE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    EXPECT_EQ(mBrowser->loads, (std::vector<int>{1}));
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Load Preset B");
    EXPECT_TRUE(Recorded("Validate Preset"));

    // Held until the long-press timer fired: the release loads nothing.
    mController->ValidatePresetFromHardware(true);
    // Calling the handler directly stands in for holding the button, so the test needs no waiting.
    // The pending like makes the release skip the load and is cleared by it.
    mController->HandleControllerTimer(BaseController::kTimerPresetLiked);
    EXPECT_TRUE(mController->IsLikePending());
    mController->ValidatePresetFromHardware(false);
    EXPECT_FALSE(mController->IsLikePending());
    // The one load is still that of the short press above.
    EXPECT_EQ(mBrowser->loads.size(), 1u);
}

TEST_F(HardwareBrowsing, WithoutABrowserControllerTheCommandsThrow)
{
    // The manager gives up the fixture's browser here, so mBrowser must not be used after this
    // line.
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    EXPECT_THROW(mController->BrowsePresetFromHardware(1), std::runtime_error);
    EXPECT_THROW(mController->ValidatePresetFromHardware(false), std::runtime_error);
}

// The browser the controller makes speaks through the controller's announcements.
TEST_F(StartedController, TheBrowsersScreenReaderTextsAreTheControllersAnnouncements)
{
    TemporaryFolder folder;
    const bool before = BaseController::IsAccessibilityEnabled();
    mController->WriteStateFlagFile(true);
    mController->CreatePresetBrowserController(folder.Path() + "/db.db3", {"Orvex V3"}, false);
    mController->RequireBrowserController().SelectTypeFromHardware(0, 4);
    const auto& announcements = mController->GetAccessibilityAnnouncements();
    EXPECT_NE(std::find(announcements.begin(), announcements.end(), "Select Pad"), announcements.end());
    // This test runs on the plain fixture, which does not restore the flag itself. A failed EXPECT
    // does not end the test, so this line is still reached.
    mController->WriteStateFlagFile(before);
}

} // namespace
