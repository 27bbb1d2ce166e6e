// Save As over a factory preset in the shipped panel, as a user does it: the
// header's menu, the popup with the source's artist and characteristics, a new
// name typed into it and its Save button clicked; the written file keeps the
// source's characteristics and the information panel shows them for the copy.
// A snapshot of the filled popup is written beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/textboxes/TextBox.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// A length-prefixed metadata value of a preset file ("<n> <key> <n> <value>"); empty when absent.
std::string MetadataOf(const std::string& fileText, const std::string& key)
{
    const std::string field = " " + std::to_string(key.size()) + " " + key + " ";
    const std::size_t at = fileText.find(field);
    if (at == std::string::npos)
        return {};
    std::size_t start = at + field.size();
    const std::size_t space = fileText.find(' ', start);
    if (space == std::string::npos)
        return {};
    const std::size_t length = std::stoul(fileText.substr(start, space - start));
    return fileText.substr(space + 1, length);
}

// The first file of that name under the folder; empty when there is none.
std::string FindFile(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == name && it->is_regular_file())
            return it->path().string();
    return {};
}

const juce::PopupMenu::Item* FindItem(const juce::PopupMenu& menu, const std::string& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (it.getItem().text.toStdString() == text)
            return &it.getItem();
    return nullptr;
}

class PanelSaveAs : public PanelPresetBrowser {
protected:
    OJ::BrowserToolbarPreset& Toolbar() { return Widget<OJ::BrowserToolbarPreset>("ToolbarPreset"); }
    std::string PathOf(const std::string& name)
    {
        for (const auto& row : Browser().GetModel().ResultRows())
            if (row.identity.name == name)
                return row.filePath;
        return {};
    }
    // The preset loaded as a click on its row in the page loads it.
    void Load(const std::string& name)
    {
        const std::string path = PathOf(name);
        ASSERT_FALSE(path.empty()) << name;
        ASSERT_TRUE(Browser().LoadPresetFromPath(0, 0, path, 0));
        ASSERT_TRUE(PumpUntil([&] { return mController->GetPresetManager()->GetCurrentPreset().id.name == name; }));
    }
    // "Save Preset As..." chosen in the menu that a click on the header's Menu button opens.
    void ChooseSaveAs()
    {
        std::vector<juce::PopupMenu> menus;
        OJ::PopupMenuRunner::ScopedShower shower(
            [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
                menus.push_back(menu);
                done(0);
            });
        ASSERT_TRUE(ClickThroughPeer(*Toolbar().GetSettingsButton()));
        ASSERT_TRUE(PumpUntil([&] { return !menus.empty(); }));
        const juce::PopupMenu::Item* saveAs = FindItem(menus.front(), "Save Preset As...");
        ASSERT_NE(saveAs, nullptr);
        ASSERT_TRUE(saveAs->isEnabled);
        saveAs->action();
    }
    std::vector<std::string> Selected(const std::string& viewer)
    {
        return Widget<OJ::SmartFilledComponent>(viewer).GetSelectedNames();
    }
};

TEST_F(PanelSaveAs, ACopyOfBellRingSavedUnderANewNameKeepsItsArtistAndCharacteristics)
{
    OpenWithBank();
    AcknowledgeNotices();
    // A user's Save As, outside the sound designers' mode (an earlier test of the program may leave it on).
    mController->GetPresetManager()->SetSoundDesignMode(false);
    Load("Bell Ring");
    const Ondrel::PresetDataId source = Browser().GetPresetIdentityByPath(PathOf("Bell Ring"));
    const std::string sourceFile = ReadFile(PathOf("Bell Ring"));
    ASSERT_EQ(MetadataOf(sourceFile, "Characteristics"), "Characteristics,FM|Long;Styles,Bright|Clean;");

    ChooseSaveAs();
    OJ::PresetSavePopup& popup = *Toolbar().GetSavePopup();
    ASSERT_TRUE(PumpUntil([&] { return popup.isShowing(); }));
    // The source's artist and its characteristics, each in the viewer of its type.
    EXPECT_EQ(Widget("PresetSavePopup Save Artist Name Editor").GetText(), source.artist);
    const std::map<std::string, std::vector<std::string>> shown = {
        {"Styles", Selected("PresetSavePopup Save Viewer Characteristics Styles")},
        {"Genres", Selected("PresetSavePopup Save Viewer Characteristics Genres")},
        {"Characteristics", Selected("PresetSavePopup Save Viewer Characteristics Characteristics")}};
    for (const auto& [type, names] : shown) {
        const auto stored = source.characteristics.find(type);
        EXPECT_EQ(names, stored == source.characteristics.end() ? std::vector<std::string>{} : stored->second)
            << type;
    }
    auto& name = Widget<OJ::TextBox>("PresetSavePopup Save Preset Name Editor");
    ASSERT_TRUE(PumpUntil([&] { return name.GetEditor().hasKeyboardFocus(true); }, 5000)) << "focused on opening";
    Pump(30);
    WriteSnapshot(Root(), "preset-save-as-popup.png");

    // A new name typed over the selected one, then Save.
    TypeThroughPeer(name, juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
    TypeThroughPeer(name, "Bell Ring Copy");
    EXPECT_EQ(name.GetEditorText(), "Bell Ring Copy");
    ASSERT_TRUE(ClickThroughPeer(Widget("PresetSavePopup Save Buttons Ok")));
    EXPECT_TRUE(PumpUntil([&] { return !popup.isVisible(); }));
    // Written among the user's presets, and known to the browser by its file.
    std::string copyPath;
    ASSERT_TRUE(PumpUntil([&] {
        copyPath = FindFile(std::filesystem::path(mContents.Folder()).parent_path() / "preset", "Bell Ring Copy");
        return !copyPath.empty();
    }, 10000));
    const std::string copyFile = ReadFile(copyPath);
    EXPECT_EQ(MetadataOf(copyFile, "Characteristics"), MetadataOf(sourceFile, "Characteristics"));
    const Ondrel::PresetDataId copy = Browser().GetPresetIdentityByPath(copyPath);
    EXPECT_EQ(copy.name, "Bell Ring Copy");
    EXPECT_EQ(copy.artist, source.artist);
    EXPECT_EQ(copy.characteristics, source.characteristics);
    EXPECT_FALSE(copy.isFactory);

    // The copy is the current preset: the information panel shows its characteristics.
    EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().id.name, "Bell Ring Copy");
    EmitOpen();
    EXPECT_TRUE(PumpUntil([&] {
        return Selected("Characteristics Set Styles") == std::vector<std::string>{"Bright", "Clean"} &&
               Selected("Characteristics Set Characteristics") == std::vector<std::string>{"FM", "Long"};
    }, 5000)) << "the information panel";
    Pump(30);
    WriteSnapshot(Root(), "preset-save-as-copy-info.png");
}

} // namespace
} // namespace PanelTest
