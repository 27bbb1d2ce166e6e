/*
 * Sets up a preset database in a temporary folder and puts a page with the information panel on
 * top of it. Write creates a preset on disk and in the database and returns its stored path, which
 * MakeCurrent and FileIdentity take. Build creates the widgets and caches pointers to them, so it
 * has to succeed before MakeCurrent or SelectRows is called. Those two change what the panel
 * should describe and then refresh it explicitly. FileIdentity reads back from disk, so a test can
 * check what a save really wrote.
 */
#pragma once

// The information panel on a browser page over a real browser controller, a
// database and preset files of user banks: the panel's tests and its window
// tests build it alike.
#include "ButtonTestSupport.h"
#include "PresetInfoViewerTestSupport.h"
#include "PresetSearchTestSupport.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "dialogs/MessagePopup.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/presetbrowser/PresetInfoViewer.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

class PresetInfoViewerFixture : public ::testing::Test {
protected:
    using PresetData = Ondrel::PresetData;
    using PresetDataId = Ondrel::PresetDataId;
    using BrowserCombobox = Ondrel::JuceOndrelLib::BrowserCombobox;
    using MessagePopup = Ondrel::JuceOndrelLib::MessagePopup;
    using PresetInfoViewer = Ondrel::JuceOndrelLib::PresetInfoViewer;
    using SmartFilledComponent = Ondrel::JuceOndrelLib::SmartFilledComponent;
    using TextBox = Ondrel::JuceOndrelLib::TextBox;

    // The raw pointer is taken before the move, since `owned` is empty afterwards and the manager
    // holds the controller from then on. Instrument 5 is registered here because Write gives that
    // id to its presets.
    PresetInfoViewerFixture()
    {
        auto owned = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            mFolder.Path() + "/db.db3", &mManager, std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
    }
    // The folder lies below the "Orvex V3" name that the constructor hands to the controller, next
    // to the database file.
    std::string UserFolder(const std::string& bank) const { return mFolder.Path() + "/Orvex V3/User/" + bank; }
    // A user preset file with its row; its stored path.
    std::string Write(const std::string& name, const std::string& bank = "Bank",
                      const std::map<std::string, std::vector<std::string>>& characteristics = {})
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.instrumentId = 5;
        record.id.type = "Bass";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.id.comment = "comment of " + name;
        record.id.characteristics = characteristics;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = UserFolder(bank) + "/" + name;
        // Folders that already exist are no error here, so several presets can go into one bank.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed write is
        // recorded and the helper goes on.
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        // The file is written first and the row then gets the same identity and path, so disk and
        // database agree before a test starts.
        mBrowser->UpdatePresetInDatabase(record.id, path, 0, true);
        return Ondrel::NormalizePresetPath(path, true);
    }
    static PresetDataId FileIdentity(const std::string& path)
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain)) << path;
        return record.id;
    }
    bool Build(const std::string& viewer = ViewerXml())
    {
        // Building again replaces the bench and destroys the earlier widgets. After a failed build
        // the cached pointers are not renewed, so only mBench->Error() is of use then.
        mBench = std::make_unique<ButtonBench>(&mManager, 1000, 700);
        if (!mBench->Build(PageXml() + viewer))
            return false;
        page = &mBench->Get<PresetBrowser>("Preset Browser");
        panel = &mBench->Get<PresetInfoViewer>("Preset Info Viewer");
        popup = &mBench->Get<MessagePopup>("MessagePopup");
        name = &mBench->Get<TextBox>("Preset Name Editor");
        comment = &mBench->Get<TextBox>("Preset Comments Editor");
        type = &mBench->Get<BrowserCombobox>("Preset Type Selector");
        pack = &mBench->Get<BrowserCombobox>("Preset Pack Selector");
        summary = &mBench->Get<SmartFilledComponent>("preset_viewer_characteristics");
        // The list is filtered once the page exists and the view is marked as loaded. The row
        // numbers given to SelectRows refer to the resulting list.
        mBrowser->SetViewLoaded(true);
        mBrowser->filterPresetList(true, true);
        return true;
    }
    // The preset of that path is the current one and the panel shows it.
    void MakeCurrent(const std::string& path)
    {
        // The manager and the model get the same identity, read from the file. The selection is
        // then emptied, because selected rows would make the panel describe them instead of the
        // current preset.
        mManager.GetCurrentPreset().id = FileIdentity(path);
        mBrowser->GetModel().SetCurrentPreset(mManager.GetCurrentPreset().id, path, -1);
        page->mResultList->SetSelection({}, false);
        panel->UpdateInfo();
    }
    void SelectRows(const std::vector<int>& rows)
    {
        page->mResultList->SetSelection(rows, false);
        panel->UpdateInfo();
    }
    std::string PopupMessage() const { return popup->GetMessageComponent()->GetText(); }

    // Members are destroyed in reverse order: the bench with its widgets goes first, then the
    // manager with the controller, then the folder, and JUCE shuts down last. Moving mBench above
    // mManager would let widgets outlive the controller they use.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    LoadRecorder mManager;
    Ondrel::JuceOndrelLib::PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<ButtonBench> mBench;
    // These pointers own nothing. They refer to widgets of mBench and hold until the next Build.
    PresetBrowser* page = nullptr;
    PresetInfoViewer* panel = nullptr;
    MessagePopup* popup = nullptr;
    TextBox* name = nullptr;
    TextBox* comment = nullptr;
    BrowserCombobox* type = nullptr;
    BrowserCombobox* pack = nullptr;
    SmartFilledComponent* summary = nullptr;
};

} // namespace OrvexTest
