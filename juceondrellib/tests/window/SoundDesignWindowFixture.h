#pragma once

// The sound-design window on a virtual display, opened through the preset
// toolbar with the tool's marker file in a temporary program-data folder,
// over a preset database in a temporary installation.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/XWindowGrab.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/ToolModeFlags.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/SoundDesignerWindow.h"
#include "SoundDesignManager/window/ToolbarSoundDesigner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SoundDesignWindowTesting {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;
namespace SD = Ondrel::JuceOndrelLib::SoundDesignManager;
namespace fs = std::filesystem;

// The tool modes as the plug-in's manager reads them: from the marker files.
class MarkerFileManager : public Ondrel::StubPresetManager {
public:
    bool IsSoundDesignToolAvailable() override { return Ondrel::GetSoundDesignMode().soundDesignToolAvailable; }
    bool IsSoundDesignMode() override { return Ondrel::GetSoundDesignMode().soundDesignMode; }
    bool IsValidatorMode() override { return Ondrel::GetSoundDesignMode().validatorMode; }
};

// An installation in a temporary folder: program data with the sound-design
// marker file, a preset database, and the toolbar that opens the window.
class SoundDesignWindowTest : public ::testing::Test {
protected:
    SoundDesignWindowTest()
    {
        StartJuceOnce();
        const char* previous = std::getenv("ORVEX_DATA_DIR");
        if (previous != nullptr)
            mPreviousData = previous;
        fs::create_directories(mFolder.Path() + "/data/Ondrel");
        std::ofstream(mFolder.Path() + "/data/Ondrel/sounddesignmode.txt") << "1";
        setenv("ORVEX_DATA_DIR", (mFolder.Path() + "/data").c_str(), 1);
        Ondrel::Resources::DestroyInstance();
        // As installed: the resource and preset folders side by side (the factory bank among the presets).
        fs::create_directories(Resources());
        fs::create_directories(Presets());
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(Resources());

        auto owned = std::make_unique<OJ::PresetBrowserController>(Presets() + "/db.db3", &mManager,
                                                                   std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        mManager.SetPresetRoot(Presets());
        mToolbar = std::make_unique<OJ::BrowserToolbarPreset>("toolbar", mManager, "", false, 0, 0);
    }
    ~SoundDesignWindowTest() override
    {
        mToolbar.reset();
        Ondrel::Resources::DestroyInstance();
        if (mPreviousData.empty())
            unsetenv("ORVEX_DATA_DIR");
        else
            setenv("ORVEX_DATA_DIR", mPreviousData.c_str(), 1);
    }

    std::string Resources() const { return mFolder.Path() + "/install/Resources"; }
    std::string Presets() const { return mFolder.Path() + "/install/preset"; }

    // A factory preset of the bank: its file and its database row.
    void AddFactoryPreset(const std::string& name, const std::string& bank)
    {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = true;
        record.id.instrumentId = 5;
        record.id.type = "Lead";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer"; // the pack query joins the designer row
        const std::string path = Presets() + "/Orvex V3/Factory/" + bank + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
        mBrowser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
    }

    SD::SoundDesignerWindow* Open()
    {
        mToolbar->OpenSoundDesignWindow();
        SD::SoundDesignerWindow* window = mToolbar->GetSoundDesignWindow();
        if (window != nullptr)
            PumpMessagesUntil([window] { return window->isShowing(); }, 5000);
        return window;
    }
    // A real click on the close button of the window's title bar; true once the window is gone.
    bool CloseByItsButton(SD::SoundDesignerWindow& window)
    {
        juce::Button* close = window.getCloseButton();
        XPointer pointer;
        return close != nullptr && pointer.IsOpen() && pointer.Click(*close)
               && PumpMessagesUntil([this] { return mToolbar->GetSoundDesignWindow() == nullptr; }, 5000);
    }
    // The window as the X server shows it, after the pending repaints.
    static juce::Image Shown(juce::Component& window, const std::string& name)
    {
        window.repaint();
        PumpMessagesUntil([] { return false; }, 300);
        const juce::Image image = GrabWindow(window);
        EXPECT_TRUE(WritePng(image, "paint-output/SoundDesignWindow-" + name + ".png"));
        return image;
    }
    // Chooses the pack in the window's chooser as a user's pick does.
    static bool ChoosePack(SD::SoundDesignerWindow& window, const std::string& pack)
    {
        SD::ComboBoxSoundDesigner& chooser = window.GetToolbar()->GetPackChooser();
        chooser.RebuildList();
        for (int index = 0; index < chooser.getNumItems(); ++index)
            if (chooser.getItemText(index).toStdString() == pack) {
                chooser.setSelectedId(chooser.getItemId(index), juce::sendNotificationSync);
                return true;
            }
        return false;
    }
    // Runs the message loop until the task is wound up (the status line's tick).
    static bool WaitForIdle(SD::SoundDesignerModeController& controller)
    {
        return PumpMessagesUntil([&controller] { return !controller.IsTaskActive(); }, 60000);
    }

    TemporaryFolder mFolder;
    std::string mPreviousData;
    MarkerFileManager mManager;
    OJ::PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<OJ::BrowserToolbarPreset> mToolbar;
};

} // namespace SoundDesignWindowTesting
