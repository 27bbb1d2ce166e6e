// The preset toolbar's settings menu and the sections it shares with the
// preset-info menu, and the two tool windows that its modes section opens.
#include "BrowserToolbarPreset.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/ProductInfoUrl.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SaveRequest.h"
#include "PresetBrowser/filters/TagsController.h"
#include "SoundDesignManager/window/SoundDesignerWindow.h"
#include "TutoEditor/TutoEditorWindow.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Tutorials/TutorialAction.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <set>

namespace Ondrel::JuceOndrelLib {

namespace {

// Lookups made for the menu use this instrument. The constant is unsigned, so calls that take a
// signed id cast it, and the playlist query takes it as decimal text.
constexpr uint32_t kMenuInstrument = InstrumentCatalogue::kOwnInstrumentId;
// This host value, like standalone, makes the zoom entries name their keyboard shortcuts; the
// commands themselves stay the same.
constexpr int kStandaloneLikeHost = 1;
// In a host of this kind the menu leaves out the opening-preset entry, just as it does in
// standalone.
constexpr int kNoOpeningPresetHost = 7;
constexpr int kUserBanks = 1;
constexpr int kAllBanks = 2;
constexpr int kAllModes = 2;

// Names arrive as UTF-8, which juce::String's plain char constructor does not decode; going
// through fromUTF8 keeps accented or non-Latin bank, tag and playlist names intact.
juce::String Text(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

// An item acting through its action; JUCE triggers only items with a non-zero id, so each gets one of its own.
juce::PopupMenu::Item Entry(const std::string& text, bool enabled, std::function<void()> action, bool ticked = false)
{
    static int lastId = 0;
    // Ids run from 1 to 1000000 and then start again: 999999 gives 1000000, and 1000000 gives 0 +
    // 1 = 1, so 0 is never produced. The counter is shared by every menu built here and is not
    // locked, which relies on menus being built on the message thread.
    lastId = lastId % 1000000 + 1;
    juce::PopupMenu::Item item(Text(text));
    item.setID(lastId).setEnabled(enabled).setTicked(ticked).setAction(std::move(action));
    return item;
}

// An entry that opens the product's address under key; shown disabled while there is none to open.
juce::PopupMenu::Item AddressEntry(IPresetManager& manager, const std::string& text, const char* key)
{
    // The address is looked up once, while the menu is built, and copied into the action. The
    // enabled state and the click therefore rest on the same result.
    const std::optional<std::string> url = GetProductInfoUrl(&manager, static_cast<int>(kMenuInstrument), key);
    return Entry(text, url.has_value(), [url] {
        if (url)
            juce::URL(Text(*url)).launchInDefaultBrowser();
    });
}

} // namespace

// An entry whose whole effect is the signal: offered disabled while nothing in the GUI listens to it.
juce::PopupMenu::Item BrowserToolbarPreset::EmittingEntry(const std::string& text, const std::string& signal)
{
    // find is used rather than operator[], which would insert an empty entry for a name that was
    // never registered. An unknown name, a null signal and a signal with no listener all give a
    // disabled entry. The answer holds for this one menu, since the check runs as the entry is
    // built.
    const auto found = mVoidSignals.find(signal);
    const bool heard = found != mVoidSignals.end() && found->second != nullptr && !found->second->empty();
    return Entry(text, heard, [this, signal] { Emit(signal); });
}

// The sections add themselves in display order, and several add nothing when their conditions
// fail. The delete, recommendation, tags and playlists sections are not called from here. With
// mEnableSave off, the import and export entries go together with the save entries.
void BrowserToolbarPreset::ShowSettingsMenu()
{
    juce::PopupMenu menu;
    // The section reports whether it added its entry, so the separator follows only when there is
    // something above it.
    if (BuildSettingsMenuNewPreset(menu))
        menu.addSeparator();
    if (mEnableSave) {
        BuildSettingsMenuSave(menu);
        BuildSettingsMenuSaveAsOpeningPreset(menu);
        BuildSettingsMenuImportExport(menu);
        menu.addSeparator();
    }
    BuildSettingsMenuResolution(menu);
    BuildSettingsMenuSkins(menu);
    BuildSettingsMenuMIDI(menu);
    menu.addSeparator();
    BuildSettingsMenuTutos(menu);
    BuildSettingsMenuHelp(menu);
    BuildSettingsMenuAbout(menu);
    menu.addSeparator();
    BuildSettingsMenuModes(menu);
    BuildSettingsMenuExtra(menu);
    if (mSettingsButton != nullptr)
        mSettingsButton->SetToggleState(true);
    // The menu is at least as wide as the button it hangs from; without a button, 0 sets no
    // minimum.
    const int width = mSettingsButton != nullptr ? mSettingsButton->getWidth() : 0;
    // The callback can run after the GUI has been rebuilt, for instance when a chosen item changes
    // the mode. The safe pointer turns null once the button is deleted, where a raw pointer would
    // dangle.
    const juce::Component::SafePointer<ButtonBase> button(mSettingsButton);
    // The items act through their actions; the button is on while the menu shows.
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(mSettingsButton).withMinimumWidth(width),
                          [button](int) {
                              if (button != nullptr)
                                  button->SetToggleState(false);
                          });
}

bool BrowserToolbarPreset::BuildSettingsMenuNewPreset(juce::PopupMenu& menu)
{
    // The entry is left out, not greyed, when there is no default preset path or no regular file
    // at it. Passing an error_code makes a failed file check come back as false instead of
    // throwing while the menu is being built.
    const std::string path = Controller().GetFactoryDefaultPresetPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    // The path is captured by value, so the click loads the file that was checked here.
    // BeforeNewPreset is an empty hook in this class; a derived toolbar that overrides it gets its
    // turn before the load starts.
    menu.addItem(Entry("New Preset", true, [this, path] {
        BeforeNewPreset();
        Controller().LoadPresetFromPath(0, 0, path, 3);
        Controller().SetCurrentPresetFavorite(false);
    }));
    return true;
}

void BrowserToolbarPreset::BuildSettingsMenuSave(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = Controller();
    // The label and the enabled state are fixed when the menu is built. The click goes through the
    // virtual RequestSave, so a derived toolbar can change what saving does, while "Save Preset
    // As..." calls SaveCurrentPreset directly with its own request.
    menu.addItem(Entry(mPresetManager.IsSoundDesignMode() ? "Save (SD)" : "Save Preset",
                       controller.CanSaveCurrentPreset(), [this] { RequestSave(); }));
    menu.addItem(Entry("Save Preset As...", controller.IsSingleSelection(),
                       [this] { SaveCurrentPreset(SaveRequest{true, 0}); }));
}

void BrowserToolbarPreset::BuildSettingsMenuDeletePreset(juce::PopupMenu& menu)
{
    PresetBrowserController& controller = Controller();
    // This copy of the identity settles whether the entry appears and which signal it sends. The
    // signal carries no preset, so a listener has to work out for itself which one is meant.
    const PresetDataId identity = mPresetManager.GetCurrentPreset().id;
    // A preset just converted to a multi has no file of its own yet.
    if (!controller.CanOverwriteCurrentPreset() || identity.convertedFromSingle != 0)
        return;
    const bool playlistPreset = identity.playlistPreset != 0;
    menu.addItem(Entry("Delete Preset", true,
                       [this, playlistPreset] { Emit(playlistPreset ? "DeletePlaylistPreset" : "DeletePreset"); }));
}

void BrowserToolbarPreset::BuildSettingsMenuSaveAsOpeningPreset(juce::PopupMenu& menu)
{
    // There is no entry at all in standalone or in the excluded host. Elsewhere it is greyed
    // unless exactly one preset is selected, and choosing it only opens the confirmation, which
    // does the writing.
    if (mIsStandalone || mHost == kNoOpeningPresetHost)
        return;
    menu.addItem(Entry("Save as Opening Preset", Controller().IsSingleSelection(), [this] { ConfirmOpeningPreset(); }));
}

// Sets up the shared message popup as a two-button question. Nothing is written until "Overwrite"
// is pressed, and without a message popup the request ends here.
void BrowserToolbarPreset::ConfirmOpeningPreset()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Save);
    // The popup may have no title component, in which case the question is shown without this
    // heading.
    if (mMessagePopup->GetTitleComponent() != nullptr)
        mMessagePopup->GetTitleComponent()->SetText("Default Preset");
    mMessagePopup->SetMessage("Are you sure you want to change the opening preset?");
    mMessagePopup->SetButton(
        0, "Overwrite",
        [this] {
            // The edited preset is read when the button is pressed, not when the question opens,
            // so changes made in between are part of what is written.
            PresetData edited = mPresetManager.GetEditedPresetData();
            std::string variation;
            // The variation's name picks the file to write. The index must lie within the
            // instrument's list: with three names, 2 gives the last one, while 3 or -1 leaves the
            // name empty, as does an instrument without variation info. GetDefaultPresetPath is
            // then called with the empty name.
            if (const InstrumentCatalogue::VariationInfo* info =
                    InstrumentCatalogue::FindVariation(static_cast<int32_t>(kMenuInstrument));
                info != nullptr && edited.id.variation >= 0 &&
                static_cast<size_t>(edited.id.variation) < info->variationNames.size())
                variation = info->variationNames[static_cast<size_t>(edited.id.variation)];
            // The result of the write is handed back to the popup as the button's return value,
            // whereas "Cancel" always returns true.
            return PresetData::WritePresetFile(PresetFolders::GetDefaultPresetPath(variation), edited);
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void BrowserToolbarPreset::BuildSettingsMenuImportExport(juce::PopupMenu& menu)
{
    // The wildcard is asked for at the click, so the file dialog uses the controller's patterns as
    // they are then.
    menu.addItem(Entry("Import...", true, [this] {
        PresetBrowserController& controller = Controller();
        const std::string wildcard = controller.GetPresetFileWildcardText();
        Import(wildcard);
        Controller().GetActiveFiltersModel().Rebuild();
    }));
    PresetBrowserController& controller = Controller();
    // Sound-design mode lists banks of all kinds for export; otherwise only user banks are
    // offered.
    const int bankKind = mPresetManager.IsSoundDesignMode() ? kAllBanks : kUserBanks;
    juce::PopupMenu banks;
    // Each entry copies its bank name, since the list being looped over is gone by the time an
    // item is clicked.
    for (const std::string& bank : controller.GetVisibleBankNames(bankKind, kAllModes, static_cast<int>(kMenuInstrument)))
        banks.addItem(Entry(bank, true, [this, bank] { onExportPack(bank); }));
    juce::PopupMenu exports;
    exports.addItem(Entry("Export Preset...", true, [this] { onExportPreset(); }));
    // JUCE disables a submenu that has no items, so with no visible bank "Export Bank" appears but
    // cannot be opened.
    exports.addSubMenu("Export Bank", banks, true);
    menu.addSubMenu("Export", exports, true);
}

void BrowserToolbarPreset::BuildSettingsMenuResolution(juce::PopupMenu& menu)
{
    const bool shortcuts = mIsStandalone || mHost == kStandaloneLikeHost;
    juce::PopupMenu sizes;
    juce::PopupMenu::Item zoomOut = EmittingEntry(shortcuts ? "Zoom Out (Cmd -)" : "Zoom Out", "ZoomOut");
    juce::PopupMenu::Item zoomIn = EmittingEntry(shortcuts ? "Zoom In (Cmd +)" : "Zoom In", "ZoomIn");
    // A step is offered where a neighbouring size fits the screen.
    if (mBuilder != nullptr) {
        // Both conditions must hold: something listens to the zoom signal, and there is a size to
        // step to. Without a builder the listener alone decides.
        zoomOut.setEnabled(zoomOut.isEnabled && mBuilder->HasPreviousResolution());
        zoomIn.setEnabled(zoomIn.isEnabled && mBuilder->HasNextResolution());
    }
    sizes.addItem(std::move(zoomOut));
    sizes.addItem(std::move(zoomIn));
    if (mBuilder != nullptr) {
        const DeclarativeUI::SShared& shared = mBuilder->GetShared();
        DeclarativeUI::UIBuilder* builder = mBuilder;
        // The loop goes by index because ResolutionFits takes the position in the list, while the
        // tick and SetResolution go by name. If the current size does not fit the screen it is
        // skipped like the others, and then no size is ticked.
        for (std::size_t i = 0; i < shared.mResolutions.size(); ++i) {
            const std::string name = shared.mResolutions[i].name;
            // Only the sizes that fit the screen the editor is on.
            if (!builder->ResolutionFits(i))
                continue;
            // The action captures the builder and a copy of the name rather than the toolbar, so
            // changing the size does not go through this object. The builder must still exist at
            // the click.
            sizes.addItem(Entry(name, true, [builder, name] { builder->SetResolution(name); },
                                name == shared.mCurrentResolution));
        }
    }
    menu.addSubMenu("Resize Window", sizes, true);
}

void BrowserToolbarPreset::BuildSettingsMenuSkins(juce::PopupMenu& menu)
{
    // With fewer than two skins there is nothing to choose between, so the submenu is left out.
    if (mBuilder == nullptr || mBuilder->GetShared().mSkins.size() < 2)
        return;
    const DeclarativeUI::SShared& shared = mBuilder->GetShared();
    DeclarativeUI::UIBuilder* builder = mBuilder;
    juce::PopupMenu skins;
    for (const DeclarativeUI::Skin& skin : shared.mSkins) {
        // Two names are in play: mDisplayName is what the user reads, while mName is what SetSkin
        // receives and what the tick compares with the current skin.
        const std::string name = skin.mName;
        skins.addItem(Entry(skin.mDisplayName, true, [builder, name] { builder->SetSkin(name, true); },
                            name == shared.mCurrentSkin));
    }
    menu.addSubMenu("Theme", skins, true);
}

void BrowserToolbarPreset::BuildSettingsMenuMIDI(juce::PopupMenu& menu)
{
    // Two separate conditions apply here: mAudioSettingsEnabled decides whether the entry exists,
    // and a listener for the signal decides whether it can be clicked.
    if (mAudioSettingsEnabled)
        menu.addItem(EmittingEntry("Audio Midi Settings", "OpenAudioSettings"));
}

void BrowserToolbarPreset::BuildSettingsMenuTutos(juce::PopupMenu& menu)
{
    menu.addItem(EmittingEntry("Tutorials", "TutoClicked"));
}

void BrowserToolbarPreset::BuildSettingsMenuHelp(juce::PopupMenu& menu)
{
    juce::PopupMenu help;
    help.addItem(AddressEntry(mPresetManager, "User Manual", "ResourcesUrl"));
    help.addItem(AddressEntry(mPresetManager, "FAQ", "FAQUrl"));
    bool anyAddress = false;
    // AddressEntry enables an entry exactly when it has an address, so the enabled flags tell
    // whether there is anything to open. With one address of the two, the submenu appears with the
    // other entry greyed.
    for (juce::PopupMenu::MenuItemIterator it(help); it.next();)
        anyAddress = anyAddress || it.getItem().isEnabled;
    // Without an address to open there is no help to offer: no entry rather than a dead one.
    if (anyAddress)
        menu.addSubMenu("Help", help, true);
}

void BrowserToolbarPreset::BuildSettingsMenuAbout(juce::PopupMenu& menu)
{
    menu.addItem(EmittingEntry("About", "OpenAbout"));
}

void BrowserToolbarPreset::BuildSettingsMenuModes(juce::PopupMenu& menu)
{
    if (mPresetManager.IsSoundDesignToolAvailable()) {
        // JUCE adds no second separator straight after another, so this does not double the one
        // ShowSettingsMenu has just added.
        menu.addSeparator();
        menu.addItem(Entry(
            "Sound Designer Mode ", true,
            [this] {
                // The click flips the mode as it stands at that moment, and the tick shows the
                // mode at the time the menu was built. The rebuild is requested after the switch
                // so that the new GUI is made under the new mode.
                mPresetManager.SetSoundDesignMode(!mPresetManager.IsSoundDesignMode());
                if (mBuilder != nullptr && mBuilder->mView != nullptr)
                    mBuilder->mView->RequestRebuild();
            },
            mPresetManager.IsSoundDesignMode()));
    }
    // Validator mode gives access to the window too, even where the mode switch above is not
    // offered.
    if (mPresetManager.IsSoundDesignMode() || mPresetManager.IsValidatorMode())
        menu.addItem(Entry("Open Sound Design Window ", true, [this] { OpenSoundDesignWindow(); }));
    // The remaining entries each depend on a mode file that the builder looks for, so without a
    // builder the section ends here.
    if (mBuilder == nullptr)
        return;
    if (mBuilder->ModeFileExists("tutoeditor"))
        menu.addItem(Entry("Open Tuto Editor Window ", true, [this] { OpenTutoEditorWindow(); }));
    if (mBuilder->ModeFileExists("nks2"))
        menu.addItem(Entry("NKS2 Viewer ", true, [this] { mPresetManager.WriteNks2Description(); }));
    // The file name comes from a member, "debug" by default, which OpenTutoEditorWindow also
    // checks when it creates its window.
    if (mBuilder->ModeFileExists(mDebugModeName)) {
        DeclarativeUI::UIBuilder* builder = mBuilder;
        menu.addItem(Entry("Open Debug Window ", true, [builder] { builder->OpenDebugWindow(false); }));
    }
}

void BrowserToolbarPreset::BuildSettingsMenuRecommendation(juce::PopupMenu& menu)
{
    menu.addItem(Entry("Discover Similar Presets", true, [this] { Emit("DiscoverSimilarPresets"); }));
}

void BrowserToolbarPreset::BuildSettingsMenuTags(juce::PopupMenu& menu, const PresetDataId& preset)
{
    // Effect instruments and playlist presets get no tags section, not even its separator.
    if (InstrumentCatalogue::OwnIsEffect() || preset.playlistPreset != 0)
        return;
    PresetBrowserController& controller = Controller();
    menu.addSeparator();
    const std::vector<TagRecord> tags = controller.GetModel().GetTags(false);
    // The ticks reflect the tags of all the presets a click would act on, which may be several
    // selected rows rather than just the given preset.
    const std::set<std::string> carried =
        controller.GetModel().GetTagsOfPresets(GetTargetPresetPaths(&controller, preset));
    for (const TagRecord& tag : tags) {
        const bool isCarried = carried.count(tag.name) != 0;
        juce::PopupMenu::Item item = Entry(
            tag.displayName, true,
            [this, name = tag.name, isCarried, preset] {
                PresetBrowserController& current = Controller();
                const std::vector<std::string> paths = GetTargetPresetPaths(&current, preset);
                if (isCarried)
                    current.GetTagsController().RemovePresetsFromTag(paths, name);
                else
                    current.GetTagsController().AddPresetsToTag(paths, name);
            },
            isCarried);
        try {
            item.setImage(
                std::make_unique<juce::DrawableImage>(TagsController::CreateTagIcon(tag.colour, isCarried)));
        } catch (const std::exception&) {
            // A colour the table does not know (the database is outside input): the item goes without its icon.
        }
        menu.addItem(std::move(item));
    }
}

void BrowserToolbarPreset::BuildSettingsMenuPlaylists(juce::PopupMenu& menu, const PresetDataId& preset)
{
    PresetBrowserController& controller = Controller();
    // A playlist preset cannot be added to another playlist from here, and a toolbar that does not
    // use playlists has no such submenu.
    if (!mUsesPlaylists || preset.playlistPreset != 0)
        return;
    const std::vector<std::string> names =
        controller.GetModel().GetPlaylistNames(std::to_string(kMenuInstrument));
    menu.addSeparator();
    juce::PopupMenu playlists;
    for (const std::string& name : names)
        playlists.addItem(Entry(name, true, [this, name, preset] {
            PresetBrowserController& current = Controller();
            // The playlist controller is fetched at the click and may be absent; the click then
            // does nothing.
            if (IPlaylistController* playlistController = current.GetPlaylistController())
                playlistController->AddPresetFiles(GetTargetPresetPaths(&current, preset), name);
        }));
    if (!names.empty())
        playlists.addSeparator();
    // This entry is added even when there are no playlists yet, so the submenu is never empty. Its
    // signal carries no preset; creating the playlist is up to the listener.
    playlists.addItem(Entry("+ New Playlist", true, [this] { Emit("CreateNewPlaylist"); }));
    menu.addSubMenu("Add To Playlist", playlists, true);
}

// The tags and playlists sections share this, so both act on the same files. With three rows
// selected in an open browser the result is those three paths and the given preset is ignored.
// With one row selected, or without a browser component, the result is the given preset's own
// path, whatever the selected row is. A null controller throws.
std::vector<std::string> BrowserToolbarPreset::GetTargetPresetPaths(PresetBrowserController* controller,
                                                                    const PresetDataId& preset)
{
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    const std::vector<int>& selected = controller->GetModel().SelectedRows();
    if (controller->GetBrowserComponent() != nullptr && selected.size() > 1)
        return controller->GetModel().GetFilePathsOfRows(selected);
    return {controller->GetEntryFilePath(preset)};
}

// --- the tool windows -------------------------------------------------------------------------

juce::Rectangle<int> BrowserToolbarPreset::SoundDesignWindowBounds(int width, int height)
{
    // The window takes 3/8 of the width and 7/8 of the height, and subtracting half of each from
    // the middle centres it. For 1920 x 1080: x = 960 - 360 = 600, y = 540 - 472 = 68, width 720,
    // height 945. Multiplying before dividing keeps integer rounding within a pixel or so.
    return {width / 2 - (3 * width) / 16, height / 2 - (7 * height) / 16, (3 * width) / 8, (7 * height) / 8};
}

juce::Rectangle<int> BrowserToolbarPreset::TutoEditorWindowBounds(int width, int height)
{
    // For 1920 x 1080 this gives x = 960 - 720 = 240, y = 540 - 472 = 68, width 1440, height 864.
    // It is centred across the width and shares its top edge with the sound-design window; being
    // less tall, it leaves more room below.
    return {width / 2 - (6 * width) / 16, height / 2 - (7 * height) / 16, (6 * width) / 8, (4 * height) / 5};
}

juce::Rectangle<int> BrowserToolbarPreset::MainDisplayArea() const
{
    // The user area leaves out taskbars and the menu bar. Both window openers treat the empty
    // rectangle returned without a main display as a reason not to open.
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.isMain)
            return display.userArea;
    return {};
}

void BrowserToolbarPreset::ShowToolWindow(juce::DocumentWindow& window, juce::Rectangle<int> bounds)
{
    // The bounds are set before the window becomes visible, so it does not appear elsewhere first
    // and then jump. The true passed to toFront also gives it the keyboard focus.
    window.setBounds(bounds);
    window.setVisible(true);
    window.toFront(true);
}

std::unique_ptr<SoundDesignManager::SoundDesignerWindow> BrowserToolbarPreset::CreateSoundDesignerWindow(float width,
                                                                                                         float height)
{
    return std::make_unique<SoundDesignManager::SoundDesignerWindow>(mPresetManager, mIsStandalone, width, height);
}

// Opening again while a window exists builds a new one and destroys the old as the pointer is
// reassigned, unlike the tutorial editor, whose existing window stays.
void BrowserToolbarPreset::OpenSoundDesignWindow()
{
    const juce::Rectangle<int> area = MainDisplayArea();
    if (area.isEmpty())
        return;
    mSoundDesignWindow = CreateSoundDesignerWindow(static_cast<float>(area.getWidth()),
                                                   static_cast<float>(area.getHeight()));
    // The maker is virtual and may return null, in which case nothing is shown.
    if (mSoundDesignWindow == nullptr)
        return;
    mSoundDesignWindow->CreateContent();
    // Closing destroys the window by resetting its owner, so whatever invokes this callback must
    // not use the window afterwards.
    mSoundDesignWindow->SetCloseCallback([this] { mSoundDesignWindow.reset(); });
    ShowToolWindow(*mSoundDesignWindow, SoundDesignWindowBounds(area.getWidth(), area.getHeight()));
}

void BrowserToolbarPreset::OpenTutoEditorWindow()
{
    const juce::Rectangle<int> area = MainDisplayArea();
    // An existing editor window is left as it is: it is neither rebuilt nor brought to the front
    // by a second request.
    if (area.isEmpty() || mTutoEditorWindow != nullptr)
        return;
    // Without a builder, or when its object is not of the expected type, the cast yields null and
    // the window is created without it. The zone selection is treated the same way.
    auto* engine = mBuilder != nullptr ? dynamic_cast<Tutorials::TutorialAction*>(mBuilder->GetTutorialAction())
                                       : nullptr;
    auto* zones = mBuilder != nullptr ? dynamic_cast<Tutorials::TutoZoneSelection*>(mBuilder->GetTutoZoneSelection())
                                      : nullptr;
    mTutoEditorWindow = std::make_unique<TutoEditor::TutoEditorWindow>(
        &mPresetManager, engine, zones, mBuilder != nullptr ? &mBuilder->GetShared() : nullptr, true,
        mBuilder != nullptr && mBuilder->ModeFileExists(mDebugModeName));
    // The builder's editor listener is the window's own controller, so it is cleared before the
    // window is destroyed; in the reverse order the builder would hold a dangling pointer for a
    // while.
    mTutoEditorWindow->mOnClose = [this] {
        if (mBuilder != nullptr)
            mBuilder->SetEditorListener(nullptr);
        mTutoEditorWindow.reset();
    };
    mTutoEditorWindow->setUsingNativeTitleBar(true);
    ShowToolWindow(*mTutoEditorWindow, TutoEditorWindowBounds(area.getWidth(), area.getHeight()));
    // The listener is registered last, once the window exists and is shown. The close callback
    // undoes this, so the two must be changed together.
    if (mBuilder != nullptr)
        mBuilder->SetEditorListener(&mTutoEditorWindow->GetController());
}

} // namespace Ondrel::JuceOndrelLib
