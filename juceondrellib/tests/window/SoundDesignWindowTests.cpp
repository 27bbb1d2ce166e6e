// The sound-design window on a virtual display, opened through the preset
// toolbar with the tool's marker file in a temporary program-data folder:
// where the main display puts it, the status line under a real pointer over
// "Fix All", the pack chooser under a click, and the validation of the shipped
// factory bank, the pictures written to
// "paint-output/SoundDesignWindow-*.png".
#include "opengl/XPointer.h"
#include "window/SoundDesignWindowFixture.h"

#include "SoundDesignManager/window/BottomInfoBar.h"
#include "SoundDesignManager/validation/GroupPresetToValidate.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/SoundDesignerWindow.h"
#include "SoundDesignManager/window/Tab.h"
#include "SoundDesignManager/validation/TabPresetValidator.h"
#include "SoundDesignManager/window/ToolbarSoundDesigner.h"

#include <algorithm>
#include <mutex>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace SoundDesignWindowTesting;

TEST_F(SoundDesignWindowTest, OpensOverTheMainDisplayAndHelpFollowsThePointerOverFixAll)
{
    ASSERT_TRUE(mManager.IsSoundDesignToolAvailable()) << "the marker file";
    SD::SoundDesignerWindow* first = Open();
    ASSERT_NE(first, nullptr);
    juce::Rectangle<int> area;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.isMain)
            area = display.userArea;
    const int w = area.getWidth();
    const int h = area.getHeight();
    EXPECT_EQ(first->getName(), "Sound Design Manager");
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(w / 2 - (3 * w) / 16, h / 2 - (7 * h) / 16, (3 * w) / 8,
                                                       (7 * h) / 8));

    // A second opening builds a fresh window in place of the first.
    juce::Component::SafePointer<juce::Component> old(first);
    SD::SoundDesignerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(old.getComponent(), nullptr);
    EXPECT_EQ(window->GetTabs()->getNumTabs(), 3);

    // Three results of a kind with help text, shown as the end of a task shows them.
    SD::SoundDesignerModeController& controller = *window->GetController();
    for (const char* name : {"Aqua", "Bolt", "Dune"}) {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Night";
        record.id.instrumentId = 5;
        controller.ErrorResults().AddEntry(10, "Unauthorized characteristic", record);
    }
    controller.SetStatus("Night is not valid", SD::Warning);
    controller.ShowProgress();
    controller.NotifyTaskFinished();
    auto* tab = dynamic_cast<SD::TabPresetValidator*>(window->GetTabs()->getTabContentComponent(0));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetErrors().Groups().size(), 1u);
    SD::GroupPresetToValidate& group = *tab->GetErrors().Groups()[0];
    juce::TextButton& fixAll = group.GetFixAllButton();
    ASSERT_TRUE(fixAll.isShowing());
    SD::BottomInfoBar& status = *window->GetInfoBar();
    ASSERT_TRUE(PumpMessagesUntil([&status] { return !status.isTimerRunning(); }, 10000)) << "the fade ends";
    const juce::String text = status.GetLabel().getText();
    const juce::Colour colour = status.GetStatusColour();

    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    // From inside the window (an earlier program may have left the pointer anywhere).
    ASSERT_TRUE(pointer.MoveTo(*tab, tab->getLocalBounds().getCentre()));
    ASSERT_TRUE(pointer.GlideTo(fixAll, fixAll.getLocalBounds().getCentre()));
    ASSERT_TRUE(PumpMessagesUntil([&status] { return status.GetLabel().getText().startsWith("[HELP] "); }, 5000));
    EXPECT_EQ(status.GetLabel().getText().toStdString(), group.GetHelpText());
    EXPECT_EQ(status.GetStatusColour(), juce::Colour(0xffdaa520));
    const juce::Image hovered = Shown(*window, "fix-all-hover");
    ASSERT_TRUE(hovered.isValid());
    // The status line's middle row holds goldenrod text pixels.
    const juce::Rectangle<int> line = status.getBounds() + status.getParentComponent()->getPosition();
    int goldenrod = 0;
    for (int x = line.getX(); x < line.getRight(); ++x)
        for (int y = line.getY(); y < line.getBottom(); ++y) {
            const juce::Colour pixel = hovered.getPixelAt(x, y);
            goldenrod += pixel.getRed() > 0xb0 && pixel.getGreen() > 0x80 && pixel.getBlue() < 0x60 ? 1 : 0;
        }
    EXPECT_GT(goldenrod, 20);

    ASSERT_TRUE(pointer.GlideTo(group.GetHeader(), {4, 4}));
    ASSERT_TRUE(PumpMessagesUntil([&status, &text] { return status.GetLabel().getText() == text; }, 5000));
    EXPECT_EQ(status.GetStatusColour(), colour);
    Shown(*window, "fix-all-left");

    EXPECT_TRUE(CloseByItsButton(*window)) << "a click on the close button left the window open";
}

// A click on the pack chooser reads the packs again and opens its list; a
// source without presets is said in red and still validated (the task waits
// for this thread's loop for its look-ups).
TEST_F(SoundDesignWindowTest, ThePackChooserUnderThePointerAndAnEmptySelection)
{
    AddFactoryPreset("Aqua", "Night");
    SD::SoundDesignerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    SD::ComboBoxSoundDesigner& chooser = window->GetToolbar()->GetPackChooser();
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    const auto click = [&pointer, &chooser] {
        return pointer.Click(chooser) && PumpMessagesUntil([&chooser] { return chooser.isPopupActive(); }, 5000);
    };
    const auto items = [&chooser] {
        std::vector<std::string> texts;
        for (int index = 0; index < chooser.getNumItems(); ++index)
            texts.push_back(chooser.getItemText(index).toStdString());
        return texts;
    };
    ASSERT_TRUE(click());
    EXPECT_EQ(items(), (std::vector<std::string>{"Night", "Full Result List", "From Selection"}));
    chooser.hidePopup();
    PumpMessagesUntil([&chooser] { return !chooser.isPopupActive(); }, 5000);

    AddFactoryPreset("Bolt", "Dawn");
    ASSERT_TRUE(click());
    EXPECT_EQ(items(), (std::vector<std::string>{"Dawn", "Night", "Full Result List", "From Selection"}));
    chooser.hidePopup();
    PumpMessagesUntil([&chooser] { return !chooser.isPopupActive(); }, 5000);

    SD::SoundDesignerModeController& controller = *window->GetController();
    // Every status in turn: the validation's worker may already have written its own.
    std::mutex statusesMutex;
    std::vector<std::pair<std::string, int>> statuses;
    controller.SetStatusTrace([&](const std::string& text, int kind) {
        const std::lock_guard<std::mutex> lock(statusesMutex);
        statuses.emplace_back(text, kind);
    });
    ASSERT_TRUE(ChoosePack(*window, "From Selection"));
    {
        const std::lock_guard<std::mutex> lock(statusesMutex);
        EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                            std::make_pair(std::string("No Preset in bank From Selection"), 0)),
                  statuses.end());
    }
    EXPECT_TRUE(controller.IsTaskActive() || controller.GetStatus().first ==
                                                 "Unable to get presets from the result list selection")
        << "the validation starts all the same";
    ASSERT_TRUE(WaitForIdle(controller));
    EXPECT_EQ(controller.GetStatus().first, "Unable to get presets from the result list selection");

    {
        const std::lock_guard<std::mutex> lock(statusesMutex);
        statuses.clear();
    }
    ASSERT_TRUE(ChoosePack(*window, "Night"));
    ASSERT_TRUE(WaitForIdle(controller));
    {
        const std::lock_guard<std::mutex> lock(statusesMutex);
        EXPECT_EQ(statuses.empty() ? std::string() : statuses.front().first, "Selected Pack Night");
    }
    controller.SetStatusTrace({});
    EXPECT_EQ(controller.GetStatus().first.rfind("Night is", 0), 0u) << controller.GetStatus().first;
    EXPECT_TRUE(CloseByItsButton(*window)) << "a click on the close button left the window open";
}

#ifdef ORVEX_FACTORY_PRESET_FOLDER
// The shipped factory bank, validated as a sound designer does it: the
// bundle's dictionaries, the bank "Factory" chosen in the window.
TEST_F(SoundDesignWindowTest, ValidatesTheShippedFactoryBank)
{
    fs::copy(fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) / "dictionary", Resources() + "/dictionary");
    fs::copy(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER), Presets(), fs::copy_options::recursive);
    const fs::path bank = fs::path(Presets()) / "Orvex V3" / "Factory" / "Factory";
    int presets = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(bank)) {
        Ondrel::PresetDataId identity;
        ASSERT_TRUE(Ondrel::PresetData::ReadPresetId(file.path().string(), identity,
                                                     Ondrel::kCheckFileSystem | Ondrel::kUpgrade))
            << file.path();
        mBrowser->GetModel().AddOrUpdatePreset(identity, file.path().string(), 1700000000);
        ++presets;
    }
    ASSERT_GT(presets, 10);

    SD::SoundDesignerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    SD::SoundDesignerModeController& controller = *window->GetController();
    ASSERT_NE(controller.GetSpellChecker(), nullptr) << "the bundle's dictionaries";
    ASSERT_TRUE(ChoosePack(*window, "Factory"));
    ASSERT_TRUE(WaitForIdle(controller));
    const auto [text, kind] = controller.GetStatus();
    EXPECT_TRUE(text == "Factory is valid !" || text == "Factory is not valid") << text;

    std::map<int, int> kinds;
    for (const Ondrel::PresetValidationReport* report : {&controller.ErrorResults(), &controller.WarningResults()})
        for (const auto& [found, entries] : report->Entries()) {
            kinds[found] += static_cast<int>(entries.size());
            for (const auto& entry : entries)
                std::cout << "[factory bank] kind " << found << ": " << entry.message << "\n";
        }
    // Faults of the files themselves, not of their sound design.
    EXPECT_EQ(kinds.count(43), 0u) << "an unreadable factory preset";
    EXPECT_EQ(kinds.count(37), 0u) << "a factory preset of an unreleased record version";
    EXPECT_EQ(kinds.count(44), 0u) << "a spelling issue in a factory comment";
    EXPECT_EQ(kinds.count(23), 0u) << "the house's own designer is accepted";
    Shown(*window, "factory-bank");
    EXPECT_TRUE(CloseByItsButton(*window)) << "a click on the close button left the window open";
}
#endif

} // namespace
