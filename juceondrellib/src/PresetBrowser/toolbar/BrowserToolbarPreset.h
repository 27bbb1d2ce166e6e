#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/manager/PresetPopupMenu.h"
#include "IBrowserToolbar.h"
#include "SavePopupListener.h"
#include "dialogs/PopupsHelper.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace juce {
class PopupMenu;
}

namespace boost::filesystem {
class path;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
class UIBuilder;
} // namespace DeclarativeUI

namespace SoundDesignManager {
class SoundDesignerWindow;
}

namespace TutoEditor {
class TutoEditorWindow;
}

class ATopLevelComponent;
class ButtonBase;
class IPresetBrowserPage;
class PresetSavePopup;
struct SaveRequest;

// The preset toolbar at the top of the plug-in window: the current preset's
// name on the preset button (which opens the preset menu), previous and next
// (the load deferred so that a burst of steps loads only the last), the
// favourite heart, the settings menu, save and save as through the save
// popup, and the load problems in the shared message popup. It publishes the
// current preset through named signals. Given a slot index of 1 or more it
// stands for that part of a multi preset: it has no children then and only
// publishes the part's preset. Message thread only.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public PopupsHelper,
                             public IBrowserToolbar,
                             public juce::MultiTimer {
public:
    static constexpr int kDefaultLoadDelayMs = 10;
    static constexpr int kReloadTimer = 0;

    BrowserToolbarPreset(const std::string& name, IPresetManager& presetManager, const std::string& unused,
                         bool isStandalone, int host, unsigned int slotIndex);
    ~BrowserToolbarPreset() override;

    // The creator of "browser_toolbar_preset"; without a browser controller
    // it throws std::runtime_error.
    static std::unique_ptr<BrowserToolbarPreset> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    // --- SmartComponent ---------------------------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    // --- the children's clicks --------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // --- the preset manager -----------------------------------------------------------
    void OnPresetManagerChanged() override;
    void OnCurrentPresetChanged() override;
    void OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart) override;

    // --- the browser controller (IBrowserToolbar) -------------------------------------
    void RefreshPresetDisplay() override { OnCurrentPresetChanged(); }
    bool IsPopupShowing() const override;
    void SaveCurrentPreset(const SaveRequest& request) override;
    void TellFailure(const std::string& message) override { ShowErrorMessage(message); }
    void SetFavoriteToggle(bool on) override;
    void ClickLibraryButton() override;
    void ShowPresetLoadStatus(int status) override;
    // Writes the bank's presets of this instrument (user presets only
    // outside sound-design mode) to an archive the user names.
    void onExportPack(const std::string& bank) override;
    // Writes the playlist, with its presets, to a playlist archive the user names.
    void onExportPlaylist(const std::string& playlist) override;
    void TellLateDatabaseNotice() override;

    // --- the save popup (SavePopupListener) ---------------------------------------------
    void OnPresetSaved(const PresetDataId& saved) override { PopupSaveOk(saved, true); }
    void PopupClosed() override;
    // The controller writes the preset: "SaveDone", or an error line.
    virtual void PopupSaveOk(const PresetDataId& preset, bool unused);

    // --- operations -------------------------------------------------------------------
    virtual void OpenPresetList();
    virtual void ClosePresetPopupContainer();
    virtual void UpdateFavoriteButton();
    virtual void EmitCurrentPresetName();
    virtual void AfterCurrentPresetChanged() {}
    virtual bool IsCurrentPresetPlaylistPreset();
    virtual void BeforeNewPreset() {}
    virtual bool OverrideNextPreset() { return false; }
    virtual bool OverridePreviousPreset() { return false; }
    virtual void UpdateBanner();
    virtual void SetInstrumentsImagePath(const std::string& /*path*/) {}
    virtual void RequestSave();
    virtual void SelectBankInBrowser(const std::string& bank, bool flag);
    virtual void ShowPresetInfoMenu();
    virtual void FocusLibButton();
    // The settings menu, built afresh from its sections at each opening.
    virtual void ShowSettingsMenu();
    virtual bool BuildSettingsMenuNewPreset(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuSave(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuDeletePreset(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuSaveAsOpeningPreset(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuImportExport(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuResolution(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuSkins(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuMIDI(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuTutos(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuHelp(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuAbout(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuModes(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuExtra(juce::PopupMenu& /*menu*/) {}
    virtual void BuildSettingsMenuRecommendation(juce::PopupMenu& menu);
    virtual void BuildSettingsMenuTags(juce::PopupMenu& menu, const PresetDataId& preset);
    virtual void BuildSettingsMenuPlaylists(juce::PopupMenu& menu, const PresetDataId& preset);
    // The preset files a tags or playlists item acts on: the selected rows
    // when the page shows two or more, else the preset's file.
    static std::vector<std::string> GetTargetPresetPaths(PresetBrowserController* controller,
                                                         const PresetDataId& preset);

    // --- the tool windows -------------------------------------------------------------
    void OpenSoundDesignWindow();
    void OpenTutoEditorWindow();
    // The sound-design window with its tools; a virtual maker so that tests can give their own.
    virtual std::unique_ptr<SoundDesignManager::SoundDesignerWindow> CreateSoundDesignerWindow(float width,
                                                                                               float height);
    SoundDesignManager::SoundDesignerWindow* GetSoundDesignWindow() const { return mSoundDesignWindow.get(); }
    TutoEditor::TutoEditorWindow* GetTutoEditorWindow() const { return mTutoEditorWindow.get(); }
    // The windows' bounds in a main display's user area of W x H.
    static juce::Rectangle<int> SoundDesignWindowBounds(int width, int height);
    static juce::Rectangle<int> TutoEditorWindowBounds(int width, int height);

    // --- export and import --------------------------------------------------------------
    // Writes the current preset to an archive the user names.
    void onExportPreset();
    // The import run over the files the user chooses; `patterns` is the
    // controller's preset file wildcard (empty: every file).
    void Import(const std::string& patterns);
    // One file of the run, by its kind (Sysex, playlist archive, backup,
    // preset file or archive); false leaves its message on screen.
    bool Import(const boost::filesystem::path& file);
    virtual void ImportBackupFile(const boost::filesystem::path& /*file*/) {}
    // "<instrument>_Preset_<name>_<time>" and "<instrument>_Bank_<bank>_<time>".
    std::string PresetExportFileName(const PresetData& preset) const;
    std::string BankExportFileName(const std::string& bank, const juce::Time& time) const;
    const juce::File& GetExportFolder() const { return mExportFolder; }
    // The folder the export and import dialogs open in: the last one used when it still exists, else home.
    juce::File DialogFolder() const;
    void SetExportFolder(const juce::File& folder) { mExportFolder = folder; }
    // The clock of the exports' file names; tests set their own.
    void SetClock(std::function<juce::Time()> clock) { mClock = std::move(clock); }
    // The builder whose resolutions, skins, mode files and windows the menu uses (may be null).
    void SetBuilder(DeclarativeUI::UIBuilder* builder);

    void timerCallback(int timerId) override;
    void LoadNextPreset();
    void LoadPreviousPreset();
    // Shows the browser's selected preset and (re)starts the delayed load.
    void PreviousNextReloadTimer();
    void UpdatePresetBackground(const PresetDataId& preset);
    // The background image of the preset's type; one preset always gets the same variant.
    std::string BackgroundImagePath(const PresetDataId& preset) const;
    // Throws CException when a required button is missing.
    void IsMandatoryButtonsDefined();
    // The slot "NewPresetToLoad".
    void LoadPresetByPath(const std::string& path, int slot);
    // A part's toolbar has no buttons of its own: linked to the main GUI's
    // toolbar, its save, menu, step and focus slots act there (saves for its
    // part). Null clears the link; a destroyed main toolbar clears it too.
    void LinkMainToolbar(BrowserToolbarPreset* main);
    BrowserToolbarPreset* GetMainToolbar() const { return mMainToolbar.getComponent(); }

    // --- what tests and derived toolbars read -----------------------------------------
    ButtonBase* GetPresetButton() const { return mPresetButton; }
    ButtonBase* GetSettingsButton() const { return mSettingsButton; }
    ButtonBase* GetNextButton() const { return mNextButton; }
    ButtonBase* GetPreviousButton() const { return mPreviousButton; }
    ButtonBase* GetFavoriteButton() const { return mFavoriteButton; }
    ButtonBase* GetLibButton() const { return mLibButton; }
    DeclarativeUI::SmartComponent* GetBanner() const { return mBanner; }
    PresetSavePopup* GetSavePopup() const { return mSavePopup; }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    unsigned int GetSlotIndex() const { return mSlotIndex; }
    int GetPresetLoadDelay() const { return mPresetLoadDelayMs; }
    const std::unordered_map<std::string, int>& GetBackgroundVariantCounts() const { return mBackgroundVariantCounts; }
    const std::string& GetPresetBackgroundFolder() const { return mPresetBackgroundFolder; }
    PresetPopupMenu& GetPresetPopupMenu() { return mPresetPopupMenu; }
    bool IsAudioSettingsEnabled() const { return mAudioSettingsEnabled; }

    // The text of a name too wide for the width in the font: its longest
    // prefix (whole characters) that fits followed by "..." and the mark.
    static std::string FitName(const std::string& name, const std::string& mark, const juce::Font& font, int width);

protected:
    // What every toolbar's creator does: the preset file extensions go to
    // the controller (unless hosted), then the toolbar of that class is built
    // from the context and reads its attributes.
    template <class Toolbar>
    static std::unique_ptr<Toolbar> CreateFromXml(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared, IPresetManager* presetManager)
    {
        IPresetManager& manager = ApplyFileExtensions(node, shared, presetManager);
        auto toolbar = std::make_unique<Toolbar>(name, manager, "", IsStandalone(shared), HostKind(shared),
                                                 SlotIndex(shared));
        toolbar->ReadAttributes(node, shared);
        return toolbar;
    }
    static IPresetManager& ApplyFileExtensions(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                               IPresetManager* presetManager);
    static bool IsStandalone(const DeclarativeUI::SShared& shared);
    static int HostKind(const DeclarativeUI::SShared& shared);
    static unsigned int SlotIndex(const DeclarativeUI::SShared& shared);
    void ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    // The displayed preset: the slot's for a slot toolbar within the current
    // preset's slots, else the current preset's.
    const PresetDataId& DisplayedIdentity() const;
    std::string ModifiedMark() const;
    PresetBrowserController& Controller() const;
    // The message popup as an error with the message (nothing without one).
    void ShowErrorMessage(const std::string& message);
    void SetPresetButtonTitle(const std::string& title, bool alwaysReport);
    void Emit(const std::string& signal);
    // A menu entry that emits the signal, enabled only while the signal has a listener.
    juce::PopupMenu::Item EmittingEntry(const std::string& text, const std::string& signal);
    void EmitInt(const std::string& signal, int value);
    void EmitText(const std::string& signal, const std::string& value);
    // The user area of the desktop's main display; empty when there is none.
    virtual juce::Rectangle<int> MainDisplayArea() const;
    // Writes the archive of an export (the preset manager's archive writer).
    virtual PresetArchiveTransfer::ExportResult WriteArchive(const std::string& path, std::vector<PresetData> presets);
    // Places a tool window, shows it and brings it to the front.
    virtual void ShowToolWindow(juce::DocumentWindow& window, juce::Rectangle<int> bounds);

    IPresetManager& mPresetManager;
    IPresetBrowserPage* mPresetBrowser = nullptr;
    ButtonBase* mPresetButton = nullptr;
    ButtonBase* mSettingsButton = nullptr;
    ButtonBase* mNextButton = nullptr;
    ButtonBase* mPreviousButton = nullptr;
    ButtonBase* mFavoriteButton = nullptr;
    ButtonBase* mLibButton = nullptr;
    DeclarativeUI::SmartComponent* mBanner = nullptr;
    DeclarativeUI::SmartComponent* mPresetInfoBackground = nullptr;
    ATopLevelComponent* mPopupContainer = nullptr;
    std::string mVersionTooNewMessage;
    std::string mPendingPresetPath;
    int mSaveRequestPart = 0;
    unsigned int mSlotIndex;
    bool mInlineDelete = false;
    bool mUsesPlaylists = true;
    juce::File mExportFolder;
    bool mIsStandalone;
    std::string mDebugModeName = "debug";
    bool mAudioSettingsEnabled = false;
    PresetSavePopup* mSavePopup = nullptr;
    bool mEnableSave = true;
    bool mUpdateFiltersAfterImport = true;
    // The playlist archives of the running import that came in (their names).
    std::vector<std::string> mImportedPlaylists;
    // What the success message of the import adds (a bank that took another name).
    std::string mImportNotes;
    bool mTitleAnnounced = false;
    // The opening took the database's notices (a later one is told as it comes), and the one it
    // showed while the message popup still shows it.
    bool mDatabaseNoticesTaken = false;
    std::string mShownDatabaseNotice;
    std::unordered_map<std::string, int> mBackgroundVariantCounts;
    std::string mImagesFolder;
    std::string mPresetBackgroundFolder;
    int mPresetLoadDelayMs = kDefaultLoadDelayMs;
    PresetPopupMenu mPresetPopupMenu;
    bool mPopupShowSubtype = false;
    std::vector<std::string> mSubtypeForTypes;
    int mHost;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    std::weak_ptr<const bool> mBuilderLifetime;
    std::unique_ptr<SoundDesignManager::SoundDesignerWindow> mSoundDesignWindow;
    std::unique_ptr<TutoEditor::TutoEditorWindow> mTutoEditorWindow;
    std::function<juce::Time()> mClock = [] { return juce::Time::getCurrentTime(); };

private:
    // The toolbar the slots act on: the linked main toolbar for a part's toolbar, else this one.
    BrowserToolbarPreset& SlotTarget();
    void RegisterSignalsAndSlots();
    void ScanBackgroundFolders();
    // Steps 6 to 9 of the preset menu, once its choice arrived.
    void ApplyPresetMenuChoice(int chosen);
    void ForgetButtons();
    // The message popup set-ups of the exports and the import.
    void ShowWaitMessage(int type, const std::string& title, const std::string& message);
    void ClearTitleMark();
    // The wait message's button hidden: nothing on it closes the message.
    void HideWaitButton();
    // The wait message's button becomes "Cancel" while a playlist archive imports: a click stops
    // the import (and sets the flag); the message then stays until the import has ended.
    void OfferImportCancel(std::shared_ptr<bool> cancelled);
    // Takes the wait message away (a cancelled dialog, a finished export); nothing without a popup.
    void CloseWaitMessage();
    void ShowTypedMessage(int type, const std::string& message);
    // An information popup titled "Error".
    void ShowImportError(const std::string& message);
    void ShowResultMessage(int type, const std::string& message, const std::string& details);
    std::string ExportFileName(const std::string& kind, const std::string& name, const juce::Time& time) const;
    // The chosen file with the extension (its dot optional) when it has none (the chooser adds none).
    static juce::File WithExtension(const juce::File& chosen, const std::string& extension);
    void ShowExportDone(const std::string& what, const juce::File& written);
    // Writes an export to the chosen file with the extension. The chooser asked about overwriting
    // the name typed only: another file under the final name is asked about here first (its title
    // the export's), and is left alone when the user declines.
    using ExportWriter = std::function<void(BrowserToolbarPreset&, const juce::File&)>;
    void ExportAfterOverwriteCheck(const juce::File& chosen, const std::string& title, const std::string& extension,
                                   ExportWriter write);
    void ConfirmOpeningPreset();
    // The run's files one after another; a playlist archive completes later.
    void ImportNext(std::vector<juce::File> files, size_t index, bool allSucceeded);
    // Steps of a preset file or archive import; false when it failed.
    bool ImportPresetFile(const std::string& path);
    bool ImportPlaylistArchive(const std::string& path, std::function<void(bool)> done);
    // What the run's success message says: the playlists it brought, else the presets.
    static std::string ImportResultText(const std::vector<std::string>& playlists);
    // The name the playlist of the archive that just came in was given (the archive's own name
    // without a controller that tells it).
    std::string ImportedPlaylistName(const juce::File& archive) const;

    std::map<std::string, std::unique_ptr<DeclarativeUI::NamedSignal<void()>>> mVoidSignals;
    std::map<std::string, std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>>> mIntSignals;
    std::map<std::string, std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>>> mTextSignals;
    juce::Component::SafePointer<BrowserToolbarPreset> mMainToolbar;
    // Lets a menu still open when the toolbar goes find out.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib
