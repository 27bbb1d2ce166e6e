// The toolbar's save popup, its questions (overwrite, delete, unsaved
// changes) and the import and export of configuration files.
#include "Midi/OndrelToolbarMidiConfig.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Utils/FileDialogRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/textboxes/TextBox.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// Turns the popups' answers into calls on the MIDI store. A save goes from OpenSavePopup, which
// fills the name box, through SaveCurrentConfig_Ok, which checks the name and may ask about
// overwriting, to SaveCurrentConfigAs, which writes the working configuration. The name travels in
// the text box itself, so it must stay there until that last step has read it. The questions share
// one message popup, and each sets its type, message and buttons before opening it. Answers,
// queued calls and file choices arrive later, so those that use the toolbar first check mAlive.
CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// The entered name as the store keeps it: a longer one could never be found
// again under its full text (the saved configuration would not become current
// and every further save would add a copy).
std::string StoredName(const TextBox& editor, std::size_t maxBytes)
{
    // Counts bytes, not characters: a 130-byte name is cut to its first 127 bytes. The existence
    // check and the save both go through here, so they look at the same name.
    return editor.GetEditorText().toStdString().substr(0, maxBytes);
}

} // namespace

std::string OndrelToolbarMidiConfig::FilePattern() const
{
    // An extension of "abc" gives "*.abc"; with none, the dialogs show all files.
    return mExtension.empty() ? std::string("*") : "*." + mExtension;
}

// --- the save popup --------------------------------------------------------------------

void OndrelToolbarMidiConfig::RestoreMidiSavePopupDefaultState()
{
    // Puts back the title and label texts kept by the toolbar, undoing whatever the previous use
    // of the popup left there.
    if (mSaveTitle != nullptr)
        mSaveTitle->SetText(mSaveTitleText);
    if (mSaveLabel != nullptr) {
        // A label without a default text is hidden again, which also removes the prompt shown
        // after an empty name.
        mSaveLabel->setVisible(!mSaveLabelText.empty());
        mSaveLabel->SetText(mSaveLabelText);
    }
    mNameEditor->SetText("");
    if (mDiscardButton != nullptr)
        mDiscardButton->setVisible(false);
    // Drops the action of an earlier opening. Since OpenSavePopup comes through here, an action
    // meant for this opening has to be set after that call.
    mAfterSave = [] {};
}

void OndrelToolbarMidiConfig::OpenSavePopup()
{
    if (mSavePopup == nullptr || mNameEditor == nullptr)
        return;
    RestoreMidiSavePopupDefaultState();
    mSavePopup->Open();
    // Must follow the reset, which empties the box. The current name is offered, so confirming it
    // unchanged saves under the same name.
    mNameEditor->SetText(mStore->GetCurrentMidiConfigName());
    if (mOpeningKeys != nullptr)
        mOpeningKeys->Start();
}

void OndrelToolbarMidiConfig::CloseSavePopup()
{
    // Stopped before the popup closes, so that the name box no longer claims the keys while it
    // goes away.
    if (mOpeningKeys != nullptr)
        mOpeningKeys->Stop();
    if (mSavePopup != nullptr)
        mSavePopup->Close();
}

void OndrelToolbarMidiConfig::FocusEditor()
{
    if (mOpeningKeys != nullptr)
        mOpeningKeys->Start();
}

void OndrelToolbarMidiConfig::RunAfterSave()
{
    if (mAfterSave)
        mAfterSave();
}

void OndrelToolbarMidiConfig::SaveCurrentConfig_Ok()
{
    if (mNameEditor == nullptr)
        return;
    const std::string name = StoredName(*mNameEditor, kMaxStoredNameBytes);
    // An empty name keeps the popup open: the label turns into the prompt and the keys return to
    // the box for another try.
    if (mSaveLabel != nullptr && name.empty()) {
        mSaveLabel->setVisible(true);
        mSaveLabel->SetText("Please enter a name for this config");
        mSaveLabel->repaint();
        FocusEditor();
        return;
    }
    // The false marks a user configuration, so only a user entry of this name raises the overwrite
    // question.
    if (mStore->ConfigExists({name, false})) {
        mMessagePopup->SetPopupType(IMessagePopup::Save);
        if (SmartComponent* title = mMessagePopup->GetTitleComponent())
            title->SetText("Save Current Config As... ");
        mMessagePopup->SetMessage("This config name is already in use. Overwrite ?");
        // A weak reference, because a captured shared one would keep the flag alive after the
        // toolbar is gone and the check would always pass.
        const std::weak_ptr<bool> alive = mAlive;
        mMessagePopup->SetButton(0, "Overwrite", [this, alive] {
            if (!alive.expired()) {
                CloseSavePopup();
                RunAfterSave();
                SaveCurrentConfigAs();
            }
            return true;
        }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [this, alive] {
            // The keys go back to the name once the question has closed (its closing moves them).
            juce::MessageManager::callAsync([this, alive] {
                if (!alive.expired())
                    FocusEditor();
            });
            return true;
        }, true, true);
        mMessagePopup->Open();
        // Nothing is saved yet: the Overwrite button repeats the three closing steps below once
        // the user agrees.
        return;
    }
    CloseSavePopup();
    RunAfterSave();
    SaveCurrentConfigAs();
}

void OndrelToolbarMidiConfig::SaveCurrentConfigAs()
{
    if (mNameEditor == nullptr)
        return;
    // Read from the box again, after the popup has closed; clearing the box on closing would lose
    // the name.
    const std::string name = StoredName(*mNameEditor, kMaxStoredNameBytes);
    const std::string fallbackName = mStore->GetCurrentFallbackMidiConfigName();
    // Copied by value before the reload on the next line, so what is stored is the edited state
    // whatever the reload changes in the store. The fallback name is read early for the same
    // reason.
    MidiAssignmentConfig copy = mStore->GetWorkingConfig(false);
    mStore->LoadAllMIDIConfigs(false);
    copy.mName = name;
    copy.mIsFactory = false;
    const ConfigNameRecord record{name, false};
    mStore->StoreConfig(record, copy, false);
    // Comes after StoreConfig, so the record made current is already in the store. The fallback
    // name is then set back to its earlier value.
    mStore->SetCurrentMidiConfigName(record);
    mStore->SetCurrentFallbackMidiConfigName(fallbackName);
    // A failed write is only logged: the new configuration stays current in the store and the
    // display is still refreshed.
    if (!mStore->SaveAllMIDIConfigs())
        Log().LogArgs("gui", CLog::kError, "Cannot save MIDI configs");
    UpdateConfigNameDisplay();
}

// --- the questions ---------------------------------------------------------------------

void OndrelToolbarMidiConfig::AskDeleteCurrentConfig()
{
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    if (SmartComponent* title = mMessagePopup->GetTitleComponent())
        title->SetText("Delete Current Config");
    mMessagePopup->SetMessage("Are you sure you want to delete this config?");
    const std::weak_ptr<bool> alive = mAlive;
    mMessagePopup->SetButton(0, "Ok", [this, alive] {
        if (alive.expired())
            return true;
        // Goes first, while the configuration being deleted is still the current one and its
        // assignments can be walked.
        PublishAssignmentRemovals();
        // The name is read when Ok is clicked, not when the question opens.
        mStore->DeleteMidiConfig({mStore->GetCurrentMidiConfigName(), false});
        mStore->SaveAllMIDIConfigs();
        SelectConfig({"", false});
        return true;
    }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void OndrelToolbarMidiConfig::OpenWarningMidiConfigNotSaved(std::function<void()> pending)
{
    mMessagePopup->SetPopupType(IMessagePopup::Warning);
    mMessagePopup->SetMessage("Unsaved changes on the current MIDI config will be lost. Would you like to save your "
                              "current MIDI config?");
    const std::weak_ptr<bool> alive = mAlive;
    mMessagePopup->SetButton(2, "Cancel", [] { return true; }, true, true);
    mMessagePopup->SetButton(1, "Discard", [this, alive, pending] {
        if (alive.expired())
            return true;
        mMessagePopup->Close();
        // The command runs once the popup's click has been handled.
        juce::MessageManager::callAsync([alive, pending] {
            // Checked a second time, since the toolbar may be destroyed between the click and this
            // queued call. An empty pending command is skipped.
            if (!alive.expired() && pending)
                pending();
        });
        return true;
    }, true, true);
    mMessagePopup->SetButton(0, "Save As", [this, alive] {
        if (!alive.expired()) {
            // The question closes before the save popup opens, because its closing moves the keys,
            // which the name box then takes.
            mMessagePopup->Close();
            OpenSavePopup();
        }
        return true;
    }, true, true);
    mMessagePopup->Open();
}

// --- files -----------------------------------------------------------------------------

void OndrelToolbarMidiConfig::ImportConfig()
{
    // Runs before the dialog is shown, so the reload happens even when the user cancels.
    mStore->LoadAllMIDIConfigs(false);
    FileDialogRunner::Request request;
    request.title = "Import MIDI Configuration File ";
    request.patterns = FilePattern();
    request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    const std::weak_ptr<bool> alive = mAlive;
    FileDialogRunner::Show(request, [this, alive](const juce::Array<juce::File>& files) {
        if (alive.expired() || files.isEmpty())
            return;
        std::string imported;
        mStore->ImportMIDIConfigFromFile(files.getFirst().getFullPathName().toStdString(), imported);
        // The name filled in by the store is the sign of success: if it stays empty, the current
        // selection is kept.
        if (!imported.empty())
            SelectConfig({imported, false});
    });
}

void OndrelToolbarMidiConfig::ExportCurrentConfig()
{
    FileDialogRunner::Request request;
    request.title = "Export MIDI Configuration";
    // With the name "Live" and the extension "abc", the dialog proposes "Live.abc" in the folder
    // of the last export.
    request.start = mLastExportFolder.getChildFile(juce::String(mStore->GetCurrentMidiConfigName() + "." + mExtension));
    request.patterns = FilePattern();
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                    juce::FileBrowserComponent::warnAboutOverwriting;
    const std::weak_ptr<bool> alive = mAlive;
    FileDialogRunner::Show(request, [this, alive](const juce::Array<juce::File>& files) {
        if (alive.expired() || files.isEmpty())
            return;
        const juce::File chosen = files.getFirst();
        // An existing target is removed before writing. If that fails, the export stops here and
        // the remembered folder is unchanged.
        if (chosen.exists() && !chosen.deleteRecursively()) {
            Log().LogArgs("gui", CLog::kError, "Cannot remove ", chosen.getFullPathName().toStdString(),
                          ": the MIDI configuration is not exported");
            return;
        }
        // The exported configuration is named after the chosen file, not the current name:
        // "Stage.abc" passes "Stage".
        mStore->ExportCurrentMIDIConfigOnFile(chosen.getFullPathName().toStdString(),
                                              chosen.getFileNameWithoutExtension().toStdString());
        mLastExportFolder = chosen.getParentDirectory();
    });
}

} // namespace Ondrel::JuceOndrelLib
