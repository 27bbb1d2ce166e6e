#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"
#include "widgets/presets/PresetMultiLoaderAttributes.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class Button;
class MessagePopup;
class PresetLoaderComponent;
class PresetSavePopup;

// "presetmultiloader": the voices of a multi preset, each a preset loader
// child with optional Single, previous, next, save and reset buttons and a
// group selector. Voices whose presets share a name form a group; one group
// is current (the one edited). It follows the preset manager's messages and
// tells through signals which voices are active and what the current group
// is called. Message thread only.
class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public Ondrel::IPresetManager::IListener,
                                   public SavePopupListener,
                                   public PresetMultiLoaderAttributes {
public:
    static constexpr const char* kChildrenStateSignal = "Children_State_Changed";
    static constexpr const char* kGroupNameSignal = "CurrentGroupChanged_PresetName";
    static constexpr const char* kGroupIdSignal = "CurrentGroupChanged_Id";
    static constexpr const char* kResetSignal = "SingleWasReset";

    struct Voice {
        int index = -1;
        Button* next = nullptr;
        Button* previous = nullptr;
        Button* save = nullptr;
        Button* reset = nullptr;
        Button* single = nullptr;
        PresetLoaderComponent* loader = nullptr;
        PresetDataId preset;
        DeclarativeUI::SmartComponent* groupSelector = nullptr;
        int group = -1;
        bool nameSuffixed = false;
    };

    PresetMultiLoaderComponent(const std::string& name, Ondrel::IPresetManager& manager,
                               const PresetMultiLoaderAttributes& attributes, uint32_t partIndex);
    ~PresetMultiLoaderComponent() override;

    static std::unique_ptr<PresetMultiLoaderComponent> Create(const rapidxml::xml_node<char>* node,
                                                              const std::string& name, Ondrel::IPresetManager* manager,
                                                              DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnPresetManagerChanged() override;
    // The refresh: voices, groups and the state signals.
    void OnCurrentPresetChanged() override;
    void OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart) override;
    void OnPresetSaved(const PresetDataId& saved) override;

    void SendSingleStateChanged();
    void MarkVoiceModified(int voice);
    // Per group number, the group's first voice (with a switched-on Single
    // button of any member); entries of unused numbers keep index -1.
    std::vector<Voice> BuildGroupTable() const;
    void StoreVoicePresetsInManager();
    // The identity picked in the voice's loader menu.
    PresetDataId GetVoicePresetId(int voice) const;

    // Actions of the voices.
    void LoadPresetIntoGroup(const std::string& loaderName);
    void AssignGroupId(int voice, int group);
    void ChangeCurrentGroup(int direction);
    void SetSingleName(const std::string& name, int voice);
    bool ResetVoice(int voice);
    // The group selector's menu, shown asynchronously; a pick assigns the group.
    void ShowGroupMenu(int voice);
    // The previous (-1) or next (+1) preset of the voice's menu.
    void StepPreset(int voice, int direction);
    // Asks through the message popup before resetting the voice.
    void AskForReset(int voice);

    const std::vector<Voice>& GetVoices() const { return mVoices; }
    int GetCurrentGroup() const { return mCurrentGroup; }
    int GetSavingVoice() const { return mSavingVoice; }
    uint32_t GetPartIndex() const { return mPartIndex; }

private:
    // The identity the voices belong to and the list they show.
    const PresetDataId& LevelIdentity() const;
    const std::vector<PresetDataId>& VoiceList() const;
    // The list a rename or a reset writes: child list P-1, else the slots; null when absent.
    std::vector<PresetDataId>* EditedVoiceList();
    std::string ModifiedMarker() const;
    void ShowGroupNumber(Voice& voice);
    void ForgetChildren();

    Ondrel::IPresetManager& mPresetManager;
    PresetSavePopup* mSavePopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    int mSavingVoice = -1;
    uint32_t mPartIndex;
    std::vector<Voice> mVoices;
    int mCurrentGroup = -1;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mChildrenStateSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mGroupNameSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mGroupIdSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mResetSignal;
    // Lets a menu still open when the widget goes find out.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib
