// The controller's hardware output manager as the preset browser reaches it:
// the browser's indicator, preset, part and display forwards land in it, and
// its filter-category command makes the browser browse that category.
#include "ControllerSetterTestSupport.h"
#include "ParamsLogRecorder.h"
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/OutputHWManager.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "PresetManager/PresetManager.h"

#include <memory>
#include <stdexcept>

using Ondrel::JuceOndrelLib::BrowseNode;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::WrapperLib::OutputHWManager;

namespace {

// Checks that calls made on the preset browser controller show up in the started controller's
// output manager, and that the manager's filter-category command acts back on the browser. SetUp
// hands a new browser controller to the preset manager and keeps raw pointers to both ends, so a
// test can act on one and read the other. The order matters: the controller has to run before its
// managers can be asked for, and the browser has to be initialized before its categories can be
// browsed.
class HardwareOutput : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // The database path lies in the fixture's own temporary folder, so runs do not share a
        // database file.
        auto browser = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3",
                                                                 mController->GetPresetManager(),
                                                                 std::vector<std::string>{"Orvex V3"});
        // Taken before the move two lines down, which leaves the unique pointer empty.
        mBrowser = browser.get();
        mController->GetPresetManager()->SetPresetBrowserController(std::move(browser));
        mBrowser->Initialize(false, false, false); // the filter categories and the tree, no population
        mHardware = mController->GetOutputHWManager();
    }

    TemporaryFolder mFolder;
    PresetBrowserController* mBrowser = nullptr;
    OutputHWManager* mHardware = nullptr;
};

TEST_F(HardwareOutput, TheBrowsersForwardsReachTheControllersManager)
{
    // A fatal check, because the lines below follow this pointer.
    ASSERT_NE(mHardware, nullptr);
    EXPECT_EQ(mController->GetPresetManager()->GetOutputHWManager(), mHardware);

    // The favourites indicator follows the favourites scope, on entering and on leaving it.
    mBrowser->SetBrowsingMode(1, false);
    EXPECT_TRUE(mHardware->IsLikedModeOn());
    // Mode 1 switched the indicator on; going back to mode 0 proves that it is also cleared and
    // not just set once.
    mBrowser->SetBrowsingMode(0, false);
    EXPECT_FALSE(mHardware->IsLikedModeOn());

    // Part 0 shows the preset manager's current preset as the loaded one.
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Current One";
    // The name was written straight into the current preset, so the call has to read the preset at
    // this moment and not an earlier copy.
    mBrowser->SelectHardwarePart(0);
    EXPECT_EQ(mHardware->GetSelectedPart(), 0);
    EXPECT_EQ(mHardware->GetHeldPreset().id.name, "Current One");
    EXPECT_TRUE(mHardware->IsHeldPresetLoaded());

    // A browsed identity is shown as not loaded.
    Ondrel::PresetDataId browsed;
    browsed.name = "Browsed";
    mBrowser->SendPresetToHardware(browsed);
    EXPECT_EQ(mHardware->GetHeldPreset().id.name, "Browsed");
    EXPECT_FALSE(mHardware->IsHeldPresetLoaded());
    // The count runs over the whole test: one showing from selecting part 0, one from the browsed
    // identity.
    EXPECT_EQ(mHardware->GetShownPresetCount(), 2);

    // One call against two: with different numbers, swapped or shared counters would fail the
    // checks below.
    mBrowser->ForwardFirstHardwareCommand();
    mBrowser->ForwardSecondHardwareCommand();
    mBrowser->ForwardSecondHardwareCommand();
    EXPECT_EQ(mHardware->GetForwardedCommandCount(0), 1);
    EXPECT_EQ(mHardware->GetForwardedCommandCount(1), 2);
}

TEST_F(HardwareOutput, TheLikedMarkerAndTheThirdGenerationTestComeFromTheManager)
{
    EXPECT_EQ(mHardware->GetFavouriteMark(), "F ");
    EXPECT_FALSE(mHardware->IsThirdGenerationKeyboard());
    {
        // The answer depends on a living CV3Browser. It turns true when this object is made on the
        // manager and must turn false again when the block destroys it.
        Ondrel::WrapperLib::CV3Browser screens("B", *mHardware);
        EXPECT_TRUE(mHardware->IsThirdGenerationKeyboard()) << "only that keyboard has a controller screen";
    }
    EXPECT_FALSE(mHardware->IsThirdGenerationKeyboard());
}

TEST_F(HardwareOutput, TheFilterCategoryCommandBrowsesItsCategory)
{
    struct Case {
        int command;
        int kind;
        const char* category;
    };
    for (const Case& check : {Case{0, BrowseNode::kTypes, "Types"}, Case{1, BrowseNode::kCharacteristics, "Characteristics"},
                              Case{2, BrowseNode::kSoundBanks, "Sound Banks"}, Case{3, BrowseNode::kInstruments, "Instruments"}}) {
        // Both selections are made anew on each pass, because the commands clear them. Otherwise
        // the emptiness checks could pass on what the previous command left behind.
        mBrowser->GetBankListController().SetSelectedNames({"A Bank"});
        mBrowser->GetTypesController().SetSelectedNames({"Bass"});
        // Read before the command, so the growth checked below belongs to this pass.
        const int displays = mHardware->GetBrowsingDisplayCount();
        mHardware->SetFilterCategory(check.command);
        EXPECT_EQ(mHardware->GetFilterCategory(), check.command);
        ASSERT_NE(mBrowser->GetCurrentBrowseNode(), nullptr) << check.command;
        EXPECT_EQ(mBrowser->GetCurrentBrowseNode()->kind, check.kind) << check.command;
        EXPECT_GT(mHardware->GetBrowsingDisplayCount(), displays) << check.command;
        EXPECT_EQ(mHardware->GetBrowsingDisplay().category, check.category) << check.command;
        EXPECT_TRUE(mBrowser->GetTypesController().GetSelectedNames().empty()) << check.command;
        // Only the genres command clears the bank list too.
        EXPECT_EQ(mBrowser->GetBankListController().GetSelectedNames().empty(), check.command == 1) << check.command;
    }
    // Set by command 1 and still there after commands 2 and 3, which ran later.
    EXPECT_EQ(mBrowser->GetCharacteristicsController().GetShownType(), "Genres");
}

TEST_F(HardwareOutput, AnUnknownFilterCategoryIsLoggedAndBrowsesNothing)
{
    // Opens a known node first, so that a wrong reaction to the unknown number would visibly
    // replace it.
    mHardware->SetFilterCategory(0);
    const BrowseNode* before = mBrowser->GetCurrentBrowseNode();
    // Created after the valid command, so it counts the lines of the unknown one.
    ParamsLogRecorder log({"controllers"});
    mHardware->SetFilterCategory(5);
    EXPECT_EQ(log.Count("OutputHWManager - Filter category not implemented : 5"), 1u);
    // The number is stored even though it matches no category: 5 has replaced 0.
    EXPECT_EQ(mHardware->GetFilterCategory(), 5);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), before);
}

TEST_F(HardwareOutput, WithoutABrowserControllerTheFilterCategoryCommandThrows)
{
    // The browser was owned by the preset manager, so mBrowser must not be used from here on.
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    EXPECT_THROW(mHardware->SetFilterCategory(0), std::runtime_error);
    EXPECT_EQ(mController->GetPresetManager()->GetOutputHWManager(), mHardware) << "the manager stays";
}

} // namespace
