// The preset toolbar's settings menu and preset-info menu, read from the
// built menus through the replaced menu runner: their sections, the enabled
// and ticked flags, what their items do, and the two tool windows.
#include "ComboboxTestSupport.h"
#include "ToolbarTestSupport.h"

#include "DeclarativeUI/views/BaseView.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "Json/TagFile.h"
#include "PresetBrowser/filters/TagsController.h"
#include "files/Resources.h"
#include "SoundDesignManager/window/SoundDesignerWindow.h"
#include "TutoEditor/TutoEditorWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using namespace OrvexTest::ToolbarTesting;
using OJ::BrowserToolbarPreset;

// "text[ off][ tick]", "---", "sub title{...;}" per item, without item ids.
Strings Texts(const juce::PopupMenu& menu)
{
    Strings lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator) {
            lines.push_back("---");
            continue;
        }
        std::string line = item.text.toStdString() + (item.isEnabled ? "" : " off") + (item.isTicked ? " tick" : "");
        if (item.subMenu != nullptr) {
            line = "sub " + line + "{";
            for (const std::string& inner : Texts(*item.subMenu))
                line += inner + ";";
            line += "}";
        }
        lines.push_back(line);
    }
    return lines;
}

// The item at "Sub/Sub/Text"; null when there is none.
const juce::PopupMenu::Item* FindItem(const juce::PopupMenu& menu, const std::string& path)
{
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.text.toStdString() != head)
            continue;
        if (slash == std::string::npos)
            return &item;
        if (item.subMenu != nullptr)
            return FindItem(*item.subMenu, path.substr(slash + 1));
    }
    return nullptr;
}

// Runs the action of the item at path; fails the test when it has none.
void Choose(const juce::PopupMenu& menu, const std::string& path)
{
    const juce::PopupMenu::Item* item = FindItem(menu, path);
    ASSERT_NE(item, nullptr) << path;
    ASSERT_TRUE(item->action) << path;
    item->action();
}

// A toolbar whose main display is 1920 x 1080 and whose windows stay off the desktop.
class DisplayToolbar : public BrowserToolbarPreset {
public:
    using BrowserToolbarPreset::BrowserToolbarPreset;
    static std::unique_ptr<DisplayToolbar> Make(Ondrel::IPresetManager& manager)
    {
        return std::make_unique<DisplayToolbar>("display toolbar", manager, "", false, 0, 0);
    }

protected:
    juce::Rectangle<int> MainDisplayArea() const override { return {0, 0, 1920, 1080}; }
    void ShowToolWindow(juce::DocumentWindow& window, juce::Rectangle<int> bounds) override { window.setBounds(bounds); }
};

// The program data folder in a temporary folder, for the tool-mode marker files.
class ScopedDataFolder {
public:
    ScopedDataFolder()
    {
        const char* previous = std::getenv("ORVEX_DATA_DIR");
        mHadPrevious = previous != nullptr;
        mPrevious = previous != nullptr ? previous : "";
        const char* xdg = std::getenv("XDG_DATA_HOME");
        mHadXdg = xdg != nullptr;
        mXdg = xdg != nullptr ? xdg : "";
        unsetenv("ORVEX_DATA_DIR");
        setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
        Ondrel::Resources::DestroyInstance();
        std::filesystem::create_directories(ModeFolder());
    }
    ~ScopedDataFolder()
    {
        Ondrel::Resources::DestroyInstance();
        if (mHadPrevious)
            setenv("ORVEX_DATA_DIR", mPrevious.c_str(), 1);
        if (mHadXdg)
            setenv("XDG_DATA_HOME", mXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    std::string ModeFolder() const { return Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/Ondrel/"; }
    void AddMode(const std::string& mode) const { std::ofstream(ModeFolder() + mode + "mode.txt") << ""; }

private:
    TemporaryFolder mFolder;
    bool mHadPrevious = false;
    bool mHadXdg = false;
    std::string mPrevious;
    std::string mXdg;
};

class SettingsMenuTest : public ToolbarFixture {
protected:
    Strings SettingsMenu(BrowserToolbarPreset& toolbar)
    {
        toolbar.ShowSettingsMenu();
        return Texts(mMenus.Menus().back());
    }
    const juce::PopupMenu& LastMenu() const { return mMenus.Menus().back(); }
    MenuRecorder mMenus;
};

TEST_F(SettingsMenuTest, SectionsInOrderWithoutADefaultPreset)
{
    BrowserToolbarPreset& toolbar = Build();
    mBench.Shared().mResolutions = {{"Small", "", 900, 600}, {"Large", "", 1800, 1200}};
    mBench.Shared().mCurrentResolution = "Large";
    EXPECT_EQ(SettingsMenu(toolbar),
              (Strings{"Save Preset", "Save Preset As...", "Save as Opening Preset", "Import...",
                       "sub Export{Export Preset...;sub Export Bank{Mine;};}", "---",
                       "sub Resize Window{Zoom Out off;Zoom In off;Small;Large tick;}", "---", "Tutorials off",
                       "About off", "---"}));
    EXPECT_FALSE(toolbar.GetSettingsButton()->GetToggleState()) << "off once the menu closed";
    // JUCE triggers only items with an id: every item has one of its own.
    std::set<int> ids;
    std::function<void(const juce::PopupMenu&)> collect = [&](const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.subMenu != nullptr)
                collect(*item.subMenu);
            else if (!item.isSeparator) {
                EXPECT_TRUE(item.itemID != 0 && ids.insert(item.itemID).second) << item.text;
            }
        }
    };
    collect(LastMenu());
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(mMenus.Options().back().getTargetComponent(), toolbar.GetSettingsButton());
    EXPECT_EQ(mMenus.Options().back().getMinimumWidth(), toolbar.GetSettingsButton()->getWidth());

    // The emitting items, offered once something listens to their signals.
    SignalJournal journal;
    for (const char* signal : {"ZoomOut", "ZoomIn", "TutoClicked", "OpenAbout"})
        journal.Watch<>(toolbar, signal);
    const Strings heard = SettingsMenu(toolbar);
    // A step is offered only where a neighbouring size exists: at the largest, Zoom In is not.
    EXPECT_EQ(heard[6], "sub Resize Window{Zoom Out;Zoom In off;Small;Large tick;}");
    EXPECT_EQ(heard[8], "Tutorials");
    EXPECT_EQ(heard[9], "About");
    for (const char* item : {"Resize Window/Zoom Out", "Tutorials", "About"})
        Choose(LastMenu(), item);
    mBench.Shared().mCurrentResolution = "Small";
    EXPECT_EQ(SettingsMenu(toolbar)[6], "sub Resize Window{Zoom Out off;Zoom In;Small tick;Large;}");
    Choose(LastMenu(), "Resize Window/Zoom In");
    EXPECT_EQ(journal.Take(), (Strings{"ZoomOut()", "TutoClicked()", "OpenAbout()", "ZoomIn()"}));
    // Without an address to open, the menu has no Help entry.
    EXPECT_EQ(FindItem(LastMenu(), "Help"), nullptr);
}

TEST_F(SettingsMenuTest, NewPresetLoadsTheFactoryDefaultAndUnlikesIt)
{
    BrowserToolbarPreset& toolbar = Build();
    const std::string path = mBrowser->GetFactoryDefaultPresetPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "default";
    const Strings menu = SettingsMenu(toolbar);
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[0], "New Preset");
    EXPECT_EQ(menu[1], "---");
    mManager.GetCurrentPreset().id.favorite = true;
    Choose(LastMenu(), "New Preset");
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    EXPECT_EQ(mBrowser->loads[0], std::make_pair(0, path));
    EXPECT_FALSE(mManager.GetCurrentPreset().id.favorite);
}

TEST_F(SettingsMenuTest, SaveDisabledAndSoundDesignTexts)
{
    {
        TextBoxBench bench(&mManager, 900, 600);
        ASSERT_TRUE(bench.Build(ToolbarXml("", "browser_toolbar_preset", "enable-save='0'") + SavePopupXml() +
                                kMessagePopupXml))
            << bench.Error();
        auto& noSave = bench.Get<BrowserToolbarPreset>("ToolbarPreset");
        EXPECT_EQ(SettingsMenu(noSave), (Strings{"sub Resize Window{Zoom Out off;Zoom In off;}", "---",
                                                 "Tutorials off",
                                                 "About off", "---"}));
    }
    BrowserToolbarPreset& toolbar = Build();
    // A factory preset cannot be saved over; two selected rows allow no save as.
    SetCurrent("Delta", "Factory", true);
    FakePage page;
    page.selected = 2;
    mBrowser->setBrowserComponent(&page);
    Strings menu = SettingsMenu(toolbar);
    EXPECT_EQ(Strings(menu.begin(), menu.begin() + 3),
              (Strings{"Save Preset off", "Save Preset As... off", "Save as Opening Preset off"}));
    // ... unless it is a playlist copy.
    mManager.GetCurrentPreset().id.playlistPreset = 3;
    EXPECT_EQ(SettingsMenu(toolbar)[0], "Save Preset");
    mManager.GetCurrentPreset().id.playlistPreset = 0;
    mBrowser->ClearBrowserComponent();

    mManager.SetSoundDesignMode(true);
    menu = SettingsMenu(toolbar);
    EXPECT_EQ(menu[0], "Save (SD)");
    EXPECT_EQ(menu[4], "sub Export{Export Preset...;sub Export Bank{Factory;Mine;};}");
    SignalJournal journal;
    journal.Watch<int>(toolbar, "Save");
    Choose(LastMenu(), "Save (SD)");
    EXPECT_EQ(journal.Take(), Strings{"Save(1)"});
    Choose(LastMenu(), "Save Preset As...");
    EXPECT_TRUE(toolbar.GetSavePopup()->isVisible());
}

TEST_F(SettingsMenuTest, ExportBankIsThereWithoutBanks)
{
    BrowserToolbarPreset& toolbar = Build();
    mBrowser->GetModel().GetDatabase().execute("DELETE FROM Preset_Id");
    // JUCE shows an empty sub-menu disabled.
    EXPECT_EQ(SettingsMenu(toolbar)[4], "sub Export{Export Preset...;sub Export Bank off{};}");
}

TEST_F(SettingsMenuTest, ThemesAndTheStandaloneApplication)
{
    BrowserToolbarPreset& toolbar = Build();
    mBench.Shared().mSkins = {{"dark", "Dark", ""}};
    for (const std::string& line : SettingsMenu(toolbar))
        EXPECT_EQ(line.find("Theme"), std::string::npos) << "one skin: no theme";
    mBench.Shared().mSkins.push_back({"light", "Light", ""});
    mBench.Shared().mCurrentSkin = "light";
    const Strings menu = SettingsMenu(toolbar);
    EXPECT_NE(std::find(menu.begin(), menu.end(), "sub Theme{Dark;Light tick;}"), menu.end());

    TextBoxBench standalone(&mManager, 900, 600);
    standalone.Shared().mStandalone = true;
    ASSERT_TRUE(standalone.Build(ToolbarXml() + SavePopupXml() + kMessagePopupXml)) << standalone.Error();
    EXPECT_EQ(Strings(SettingsMenu(standalone.Get<BrowserToolbarPreset>("ToolbarPreset"))).at(2), "Import...");
    // With the shortcuts named; nothing in this GUI listens to the zoom signals.
    EXPECT_EQ(SettingsMenu(standalone.Get<BrowserToolbarPreset>("ToolbarPreset")).at(5),
              "sub Resize Window{Zoom Out (Cmd -) off;Zoom In (Cmd +) off;}");
}

TEST_F(SettingsMenuTest, OpeningPresetConfirmation)
{
    BrowserToolbarPreset& toolbar = Build();
    SettingsMenu(toolbar);
    Choose(LastMenu(), "Save as Opening Preset");
    OJ::MessagePopup& popup = Message();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Default Preset");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Are you sure you want to change the opening preset?");
    EXPECT_EQ(popup.GetButtons()[0].button->GetText(), "Overwrite");
    EXPECT_EQ(popup.GetButtons()[1].button->GetText(), "Cancel");

    // A folder where the file goes: the write fails and the popup stays.
    const std::string target = Ondrel::PresetFolders::GetDefaultPresetPath();
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target + "/blocked");
    Click(*popup.GetButtons()[0].button);
    EXPECT_TRUE(popup.isVisible());
    std::filesystem::remove_all(target);

    Click(*popup.GetButtons()[0].button);
    EXPECT_FALSE(popup.isVisible());
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(target, written, 0));
    EXPECT_EQ(written.id.name, "Alpha");
    std::filesystem::remove(target);
}

TEST_F(SettingsMenuTest, PresetInfoMenuTagsAndPlaylists)
{
    BrowserToolbarPreset& toolbar = Build();
    OJ::PresetBrowserModel& model = mBrowser->GetModel();
    // Two of the shipped tags, as the population writes them.
    OJ::TagFile redTag("Red", *mBrowser);
    OJ::TagFile greenTag("Green", *mBrowser);
    mBrowser->GetTagsController().AddPresetsToTag({mPaths[1]}, "Red");
    CallSlot<void()>(toolbar, "PresetInfoMenuClicked");
    EXPECT_EQ(Texts(LastMenu()), (Strings{"Save Preset", "Save Preset As...", "Delete Preset", "---", "Red", "Green",
                                          "---", "sub Add To Playlist{+ New Playlist;}"}));
    const juce::PopupMenu::Item* red = FindItem(LastMenu(), "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red->image, nullptr) << "the tag's icon";
    SignalJournal journal;
    for (const char* signal : {"DeletePreset", "DeletePlaylistPreset", "CreateNewPlaylist"})
        journal.Watch<>(toolbar, signal);
    Choose(LastMenu(), "Delete Preset");
    Choose(LastMenu(), "Add To Playlist/+ New Playlist");
    EXPECT_EQ(journal.Take(), (Strings{"DeletePreset()", "CreateNewPlaylist()"}));

    // Two selected rows: a tag carried by one of them is ticked and leaves both.
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    model.SelectedRows() = {0, 1};
    const Strings targets = BrowserToolbarPreset::GetTargetPresetPaths(mBrowser, mManager.GetCurrentPreset().id);
    ASSERT_EQ(targets.size(), 2u);
    toolbar.ShowPresetInfoMenu();
    EXPECT_EQ(Texts(LastMenu())[4], "Red tick");
    Choose(LastMenu(), "Red");
    EXPECT_TRUE(model.GetTagsOfPresets(targets).empty());
    toolbar.ShowPresetInfoMenu();
    Choose(LastMenu(), "Green");
    EXPECT_EQ(model.GetPresetTags(targets[0]), Strings{"Green"});
    EXPECT_EQ(model.GetPresetTags(targets[1]), Strings{"Green"});
    mBrowser->ClearBrowserComponent();

    // A playlist's preset: no tags, no playlists, its own delete signal.
    mManager.GetCurrentPreset().id.playlistPreset = 2;
    toolbar.ShowPresetInfoMenu();
    EXPECT_EQ(Texts(LastMenu()), (Strings{"Save Preset", "Save Preset As...", "Delete Preset"}));
    Choose(LastMenu(), "Delete Preset");
    EXPECT_EQ(journal.Take(), Strings{"DeletePlaylistPreset()"});

    // A stored colour the colour table does not know: the tag is listed without its icon.
    mManager.GetCurrentPreset().id.playlistPreset = 0;
    model.AddTag("odd", "Odd", 9, true, "no colour");
    toolbar.ShowPresetInfoMenu();
    const juce::PopupMenu::Item* odd = FindItem(LastMenu(), "Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->image, nullptr);

    // A preset just converted to a multi cannot be deleted.
    mManager.GetCurrentPreset().id.convertedFromSingle = 1;
    toolbar.ShowPresetInfoMenu();
    const Strings converted = Texts(LastMenu());
    EXPECT_EQ(std::find(converted.begin(), converted.end(), "Delete Preset"), converted.end());
}

TEST_F(SettingsMenuTest, AddToPlaylistAppendsToItsLastSong)
{
    BrowserToolbarPreset& toolbar = Build();
    auto* playlists = dynamic_cast<OJ::PlaylistController*>(mBrowser->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = "Live Set";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {})) << error;
    toolbar.ShowPresetInfoMenu();
    EXPECT_EQ(Texts(LastMenu()).back(), "sub Add To Playlist{Live Set;---;+ New Playlist;}");
    Choose(LastMenu(), "Add To Playlist/Live Set");
    std::vector<OJ::PlaylistSong> songs;
    ASSERT_TRUE(playlists->GetSongs(name, songs));
    ASSERT_FALSE(songs.empty());
    ASSERT_EQ(songs.back().presets.size(), 1u);
    EXPECT_NE(songs.back().presets[0].name.find("Alpha"), std::string::npos);
}

TEST_F(SettingsMenuTest, ToolModesAndTheirWindows)
{
    ScopedDataFolder data;
    auto toolbar = DisplayToolbar::Make(mManager);
    toolbar->SetBuilder(&mBench);
    mManager.soundDesignTools = true;
    juce::PopupMenu modes;
    toolbar->BuildSettingsMenuModes(modes);
    // The leading separator does not show in an empty menu.
    EXPECT_EQ(Texts(modes), (Strings{"Sound Designer Mode "}));

    OJ::DeclarativeUI::BaseView view(&mBench, nullptr, true);
    mBench.mView = &view;
    Choose(modes, "Sound Designer Mode ");
    EXPECT_TRUE(mManager.IsSoundDesignMode());
    EXPECT_TRUE(view.IsRebuildPending());
    mBench.mView = nullptr;

    for (const char* mode : {"tutoeditor", "nks2", "debug"})
        data.AddMode(mode);
    modes = juce::PopupMenu();
    toolbar->BuildSettingsMenuModes(modes);
    EXPECT_EQ(Texts(modes), (Strings{"Sound Designer Mode  tick", "Open Sound Design Window ",
                                     "Open Tuto Editor Window ", "NKS2 Viewer ", "Open Debug Window "}));
    Choose(modes, "NKS2 Viewer ");
    EXPECT_EQ(mManager.nksWrites, 1);

    Choose(modes, "Open Sound Design Window ");
    ASSERT_NE(toolbar->GetSoundDesignWindow(), nullptr);
    EXPECT_EQ(toolbar->GetSoundDesignWindow()->getBounds(), juce::Rectangle<int>(600, 68, 720, 945));
    Choose(modes, "Open Sound Design Window ");
    ASSERT_NE(toolbar->GetSoundDesignWindow(), nullptr) << "the next opening replaces it";
    toolbar->GetSoundDesignWindow()->closeButtonPressed();
    EXPECT_EQ(toolbar->GetSoundDesignWindow(), nullptr);

    Choose(modes, "Open Tuto Editor Window ");
    OJ::TutoEditor::TutoEditorWindow* window = toolbar->GetTutoEditorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Tutorial Editor");
    EXPECT_EQ(window->getBounds(), BrowserToolbarPreset::TutoEditorWindowBounds(1920, 1080));
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(240, 68, 1440, 864));
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(0xFFF0F0F0));
    EXPECT_EQ(window->GetController().mSharedContext, &mBench.GetShared());
    EXPECT_EQ(window->GetController().mRootComponent, mBench.GetShared().mRootComponent) << "given the GUI";
    EXPECT_TRUE(window->GetController().mDebugMode);
    EXPECT_EQ(window->getContentComponent(), &window->GetContent());
    Choose(modes, "Open Tuto Editor Window ");
    EXPECT_EQ(toolbar->GetTutoEditorWindow(), window) << "one window";
    window->closeButtonPressed();
    EXPECT_EQ(toolbar->GetTutoEditorWindow(), nullptr);

    // Outside sound-design and validator modes there is no sound-design window entry.
    mManager.SetSoundDesignMode(false);
    mManager.soundDesignTools = false;
    modes = juce::PopupMenu();
    toolbar->BuildSettingsMenuModes(modes);
    EXPECT_EQ(Texts(modes), (Strings{"Open Tuto Editor Window ", "NKS2 Viewer ", "Open Debug Window "}));
}

} // namespace
