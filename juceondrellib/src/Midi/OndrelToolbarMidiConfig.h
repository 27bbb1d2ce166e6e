#pragma once

#include "DeclarativeUI/component/OpeningKeys.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Midi/MidiConfigManager.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;
class Combobox;
class IMidiAssignmentManager;
class MessagePopup;
class TextBox;
namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
class UIBuilder;
} // namespace DeclarativeUI

// The toolbar of the named MIDI configurations: shows the current
// configuration's name ("*" while modified), opens the menu of save, delete,
// default, import, export and the factory and user lists, drives the save
// popup and the shared questions, and publishes every assignment of the
// current configuration to the widgets. Message thread only.
class OndrelToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                public DeclarativeUI::IViewControlled,
                                public DeclarativeUI::ISmartComponentListener,
                                public MidiConfigManager::IListener,
                                public juce::TextEditor::Listener,
                                public juce::MultiTimer {
public:
    static constexpr int kHoverTimer = 1;
    static constexpr int kHoverDelayMs = 200;
    static constexpr std::size_t kMaxStoredNameBytes = 127;

    // Menu item ids.
    enum MenuItem : int {
        kSaveAs = 1,
        kSave,
        kDelete,
        kSetDefault,
        kResetDefault,
        kImport,
        kExport,
        kFirstConfig = 100
    };

    OndrelToolbarMidiConfig(const std::string& name, IMidiAssignmentManager* store,
                            DeclarativeUI::IParameterControllerGenerator* generator, std::string extension);
    ~OndrelToolbarMidiConfig() override;

    // The creator of "toolbar_midiconfig" in the main view; throws without a MIDI store.
    static std::unique_ptr<OndrelToolbarMidiConfig> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder);

    // The controller box's display order: the store's known controllers first, in their order, then the
    // other values in place; empty (the box keeps its order) for fewer than two values or in an effect
    // product (catalogue type productType 9). Throws when a known controller is not among the values.
    static std::vector<int> ControllerDisplayOrder(const std::vector<std::string>& values, int32_t productType);

    void UpdateAfterChildrenLoading() override;
    // Throws when "MidiSavePopup" or the message popup "MidiDeletePopup" is
    // missing, or a controller name is not among the controller box's values.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // Escape in the save popup (its name box or a button) closes the popup alone: the key goes no further.
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void timerCallback(int timerId) override;

    void OnMidiConfigChanged() override { UpdateConfigNameDisplay(); }
    void OnFallbackConfigChanged() override;
    void OnLearnTargetChanged(int, bool) override {}
    void OnAssignmentChanged(unsigned, int, int, bool, float, float) override { UpdateConfigNameDisplay(); }
    void OnRangeChanged(int, int, bool, float, float) override { UpdateConfigNameDisplay(); }
    void OnRelativeChanged(int, bool) override { UpdateConfigNameDisplay(); }
    void OnSpareNotification() override {}

    // --- commands -----------------------------------------------------------------
    void ShowConfigMenu();
    void UpdateConfigNameDisplay();
    void PublishCurrentAssignments();
    void PublishAssignmentRemovals();
    void SelectConfig(const ConfigNameRecord& record);
    void OpenSavePopup();
    void SaveCurrentConfig_Ok();
    void SaveCurrentConfigAs();
    void AskDeleteCurrentConfig();
    void OpenWarningMidiConfigNotSaved(std::function<void()> pending);
    void ImportConfig();
    void ExportCurrentConfig();
    void OnControllerBoxClicked();

    // "*" or "*." + the extension.
    std::string FilePattern() const;
    const std::string& GetExtension() const { return mExtension; }
    const juce::File& GetLastExportFolder() const { return mLastExportFolder; }
    Button* GetMenuButton() const { return mMenuButton; }
    DeclarativeUI::SmartComponent* GetSavePopup() const { return mSavePopup; }
    // Whether the save popup's name editor's keys are still followed (their window's focus may come late).
    bool IsFollowingNameKeys() const { return mOpeningKeys != nullptr && mOpeningKeys->Watching(); }
    TextBox* GetNameEditor() const { return mNameEditor; }

private:
    // The current configuration is a user one that the store lists.
    bool IsSavedUserConfig() const;
    int CurrentControllerModel() const;
    void AddConfigListSection(juce::PopupMenu& menu, bool factory, int layoutIndex,
                              std::vector<ConfigNameRecord>& choices);
    void RunMenuChoice(int item, const std::vector<ConfigNameRecord>& choices);
    void RestoreMidiSavePopupDefaultState();
    void CloseSavePopup();
    // The name editor takes the keys (the save popup's opening keys).
    void FocusEditor();
    void RunAfterSave();
    // Every entry of the current configuration whose parameter is set, controller outer, channel inner.
    template <typename Visit>
    void ForEachAssignment(Visit visit) const;
    void OrderControllerBox();

    std::string mExtension;
    IMidiAssignmentManager* mStore;
    Button* mMenuButton = nullptr;
    DeclarativeUI::SmartComponent* mNameDisplay = nullptr;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    Button* mDiscardButton = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mSaveTitle = nullptr;
    std::string mSaveTitleText;
    DeclarativeUI::SmartComponent* mSaveLabel = nullptr;
    std::string mSaveLabelText;
    TextBox* mNameEditor = nullptr;
    std::function<void()> mAfterSave;
    Combobox* mControllerBox = nullptr;
    juce::File mLastExportFolder;
    MessagePopup* mMessagePopup = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowHideFader;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowHideMidiAssign;
    // The save popup's name box takes the keys as the popup shows, and again should its window's
    // focus hand them elsewhere before they land.
    std::unique_ptr<DeclarativeUI::OpeningKeys> mOpeningKeys;
    // Guards the asynchronous menu, chooser and queued-command callbacks.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib
