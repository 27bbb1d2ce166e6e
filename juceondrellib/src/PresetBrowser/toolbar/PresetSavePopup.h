#pragma once

#include "DeclarativeUI/component/OpeningKeys.h"
#include "Preset/manager/PresetSaveAsHelper.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class BrowserCombobox;
class ButtonBase;
class SavePopupListener;
class SmartFilledComponent;
class TextBox;

// The "save as" dialog (found under the name "PresetSavePopup"): name,
// author, artist, bank, type, comment and characteristics of the preset to
// write. It decides whether the save may go ahead (the entered identity's
// checks, a name that differs from an existing one only by letter case, the
// overwrite questions) and hands the accepted identity to its listener,
// which writes it. A caller prepares it for a preset, then opens it; the name
// editor takes the focus as it shows (or once it shows, when it does not yet),
// and keys typed meanwhile go to it. Message thread only.
class PresetSavePopup : public ATopLevelComponent, public PresetSaveAsHelper, public PopupsHelper {
public:
    // Close on a click beside it, on Escape, its own dimming, centred, modal for the keyboard.
    static constexpr int kOptions =
        kCloseOnClick | kCloseOnEscape | kDarkeningParent | kCenterOnOpening | kCaptureAllKeys;
    static constexpr int kNameLength = 32;
    static constexpr int kShortNameLength = 13;
    static constexpr int kShortNameInstrument = 66;
    static constexpr int kMultiTitleInstrument = 60;

    PresetSavePopup(const std::string& name, IPresetManager& presetManager);
    ~PresetSavePopup() override;

    // The creator of "preset-save-popup"; throws std::runtime_error without a preset manager.
    static std::unique_ptr<PresetSavePopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    // Fills the dialog for the identity (part 0: the whole preset, n: part n,
    // for the title); the caller opens it next.
    virtual void PrepareForPart(const PresetDataId& identity, SavePopupListener* listener, int part);

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void Open() override;
    void Close() override;
    // The keyboard focus given to the popup (as it opens, or a key typed behind it) goes on to the name box.
    void focusGained(FocusChangeType cause) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;

    // The identity the editors describe (the stored one stamped now, see the helper).
    PresetDataId MakeSaveAsPresetId() override;
    // What Ok does: the checks, then the listener saves and the dialog closes.
    virtual void ValidateAndSave();
    virtual void FocusPresetNameEditor();
    virtual bool PresetExistsInBrowser(const PresetDataId& identity);
    virtual std::vector<std::string> GetSelectableBankNames();
    virtual std::map<std::string, std::vector<std::string>> GetCharacteristicsByType();
    // Each answers true to stop the save, after telling the user why.
    bool CheckPresetData(const PresetDataId& identity) override;
    bool CheckCaseConflict(const PresetDataId& identity) override;
    bool CheckFactoryConflict(const PresetDataId& identity) override;
    bool CheckOverwrite(const PresetDataId& identity) override;

    const PresetDataId& GetPreparedIdentity() const { return mSavedAs; }
    SavePopupListener* GetListener() const { return mListener; }
    int GetPart() const { return mPart; }
    // Whether the name editor's keys are still followed (their window's focus may come late).
    bool IsFocusPending() const { return mOpeningKeys.Watching(); }
    bool HasEditableCharacteristics() const { return mEditableCharacteristics; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    TextBox* GetArtistEditor() const { return mArtistEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle; }
    ButtonBase* GetCancelButton() const { return mCancelButton; }
    ButtonBase* GetOkButton() const { return mOkButton; }

    // The message of the factory-overwrite warning.
    static const std::string kFactoryOverwriteMessage;

private:
    void FindChildren();
    void StopTypeEditing();
    void ShowBank(const std::string& bank);
    std::string MakeTitle(const PresetDataId& identity, int part) const;
    void FillCharacteristics();
    // The overwrite question with its Ok and Cancel.
    void AskConfirmation(const std::string& message);
    bool OnOverwriteConfirmed();
    bool OnOverwriteCanceled();
    // The listener saves the identity.
    void HandOver(const PresetDataId& identity);

    IPresetManager* mPresetManager;
    SavePopupListener* mListener = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    TextBox* mArtistEditor = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentEditor = nullptr;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mCharacteristicViewers;
    ButtonBase* mCancelButton = nullptr;
    ButtonBase* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    bool mEditableCharacteristics = true;
    int mPart = 0;
    DeclarativeUI::OpeningKeys mOpeningKeys{*this, [this] { FocusPresetNameEditor(); }};
};

} // namespace Ondrel::JuceOndrelLib
