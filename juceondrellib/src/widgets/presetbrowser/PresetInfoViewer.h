#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetView.h"
#include "PresetBrowser/controller/SelectedPresetsInfoModel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch>
class xml_node;
} // namespace rapidxml

namespace Ondrel::JuceOndrelLib {

class BrowserCombobox;
class MessagePopup;
class PresetBrowser;
class PresetBrowserController;
class SmartFilledComponent;
class TextBox;

namespace DeclarativeUI {
class SShared;
}

// The preset browser's information panel ("preset-viewer"): shows the
// current preset, or a summary of the presets selected in the result list,
// and writes the user's edits (name, comment, sound designer, artist, type,
// bank, characteristics) through the browser controller's checks. It also
// asks before the selected presets are deleted. Message thread only.
class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener,
                         public IPresetView {
public:
    using Characteristics = SelectedPresetsInfoModel::Characteristics;

    // A view that offers every known value of one characteristic type.
    struct CharacteristicsSet {
        std::string setName;
        SmartFilledComponent* component = nullptr;
    };

    static constexpr const char* kMultipleSelection = "Multiple Selection";
    static constexpr int kSetItemMaxLength = 16;
    // The instrument whose preset names are shorter.
    static constexpr int kShortNameInstrument = 66;

    // Throws std::runtime_error when the manager has no browser controller.
    PresetInfoViewer(const std::string& name, IPresetManager& presetManager);
    ~PresetInfoViewer() override;

    // The creator of the tag; a null manager has no browser controller either.
    static std::unique_ptr<PresetInfoViewer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    // --- SmartComponent -------------------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    using SmartComponent::keyPressed;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void InitAsynchronouslyAtTheEnd() override;
    bool GetBoolAttributeFlag() const override { return false; }

    // --- listeners --------------------------------------------------------------
    void onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated) override;
    // Escape in a field takes back what was typed there; the page stays open.
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override {}
    void OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart) override;
    bool IsPresetViewShowing() const override { return isShowing(); }
    void UpdatePresetView() override { UpdateInfo(); }
    void FollowPlayingPreset() override;

    // --- operations ---------------------------------------------------------------
    void UpdateInfo();
    void DisplayInfo(const SelectedPresetsInfo& info);
    void SetEditMode(bool on);
    void EnableEditing(bool on);
    // True when the edits were written.
    bool SaveChanges();
    void DeletePreset();
    bool CanEdit() const;
    bool CanDelete() const;
    void UpdateCharacteristicsView(const Characteristics& characteristics);
    void UpdateCharacteristicsSets(const Characteristics& characteristics);
    void AddOrRemoveCharacteristicsView(const std::string& value, int selected);
    void AddOrRemoveCharacteristicsSet(const std::string& value, int selected);
    void SavePreset(int value);
    void SaveAndLoadNextPreset();

    bool IsEditMode() const { return mEditMode; }
    bool IsEditableCharacteristics() const { return mEditableCharacteristics; }
    const SelectedPresetsInfo& GetCurrentInfo() const { return mInfoModel.Info(); }
    const std::vector<CharacteristicsSet>& GetCharacteristicsSets() const { return mCharacteristicsSets; }
    const std::map<std::string, std::vector<std::string>>& GetCharacteristicValues() const
    {
        return mCharacteristicValues;
    }

private:
    bool saveEdits();
    PresetBrowserController& Controller() const;
    PresetBrowser* Page() const;
    bool IsMultiSelection() const;
    bool IsPlaylistPreset() const;
    // Rules of the edit permission that also decide deletion.
    bool DeletePermission() const;
    void RefreshEditing();
    void RefreshCharacteristics(const Characteristics& characteristics);
    Characteristics SelectionCharacteristics();
    void RefillCharacteristicValues();
    // Writes the characteristics edits; the result is the files' write flag.
    // `edited` tells whether any characteristic was ticked or unticked.
    bool SaveCharacteristics(bool& edited);
    // Whether a save moves a preset to another type, bank, designer or artist
    // or edits its characteristics: only then can category lists change.
    static bool ChangesCategories(const SelectedPresetsInfo& edited, const SelectedPresetsInfo& stored,
                                  bool characteristicsEdited);
    void FocusResultListIfInside();
    void OpenPopup(int type, const std::string& title, const std::string& message);
    TextBox* InitTextBox(const std::string& title, int maxLength, bool editable, bool allowExtra, bool required);
    BrowserCombobox* InitCombobox(const std::string& title, int maxLength, const std::string& allowed);
    SelectedPresetsInfo BuildCurrentPresetInfo();

    IPresetManager& mPresetManager;
    SmartFilledComponent* mCharacteristicsView = nullptr;
    std::vector<CharacteristicsSet> mCharacteristicsSets;
    MessagePopup* mMessagePopup = nullptr;
    mutable SelectedPresetsInfoModel mInfoModel;
    // The presets the panel shows (their keys): shown again, a box being typed into keeps its text.
    std::vector<std::string> mShownKeys;
    // The preset that plays as the panel last read it; none while it shows a selection.
    std::optional<SelectedPresetsInfo> mShownPlaying;
    // While its edits are written, the panel is not read again from under them: a follow asked for
    // meanwhile runs once they are.
    bool mSaving = false;
    bool mFollowAfterSave = false;
    bool mEditMode = false;
    bool mEditableCharacteristics = true;
    bool mArtistCleared = false;
    // While an edit left for another control is saved: the keys are not handed to the result list.
    bool mKeysStay = false;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mSoundDesignerEditor = nullptr;
    TextBox* mArtistEditor = nullptr;
    TextBox* mCommentsEditor = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    std::map<std::string, std::vector<std::string>> mCharacteristicValues;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mSaveAs;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mSave;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mDisableEdit;
};

} // namespace Ondrel::JuceOndrelLib
