/*
 * Runs the save-as dialog: it fills its boxes from a preset identity, reads them back into a new
 * identity and hands that to a listener, which is where the dialog's part in the save ends.
 * InitAfterAllGUILoaded binds the children once; after that PrepareForPart sets the source preset,
 * listener and part before Open shows the dialog. The Ok button and the Return key both lead to
 * ValidateAndSave. The Check methods return true when they object, with a message or a question. A
 * question closes the dialog, and its answer either hands over the boxes' content or opens the
 * dialog again.
 */
#include "PresetSavePopup.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/manager/PresetSaveValidation.h"
#include "BrowserCombobox.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SavePopupListener.h"
#include "PresetBrowser/database/queries/TypeOfSubtype.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

// Upper limits for typed text, given to the boxes as input restrictions; the author's limit also
// serves the artist box.
constexpr int kAuthorLength = 21;
constexpr int kPackLength = 24;
constexpr int kTypeLength = 20;
constexpr int kCommentLength = 250;
// What the type box shows for a preset without subtype, and the type such a preset has.
constexpr const char* kNoSubtypeText = "Default";
// Stands in when the source preset has neither a subtype nor a type of its own.
constexpr const char* kTemplateType = "Template";
// White space of the classic locale; bytes from 0x80 never count.
constexpr std::string_view kBlanks = " \t\n\v\f\r";
const std::string kFactoryBank = "Factory";

// The file-name characters and the punctuation the type and comment allow beyond them.
const std::string& ExtendedCharacters()
{
    // Built once, at the first call. Being static, it also keeps the pointer that callers take
    // with c_str() valid.
    static const std::string characters = std::string(ValidFileNameCharacters) + std::string(kPresetTypeExtraCharacters);
    return characters;
}

std::string Trimmed(const std::string& text)
{
    return StringUtils::Trim(text, kBlanks);
}

// The box's text with what is being typed into it: a click on Save ends an edit that no Return committed.
std::string EnteredText(TextBox& box)
{
    if (box.IsEditing())
        box.CommitText();
    return box.GetText();
}

// Null both when no child has this name and when the child is of another class, so FindChildren
// treats a wrongly typed child like a missing one.
template <class T>
T* FindTyped(const DeclarativeUI::SmartComponent& parent, const std::string& name)
{
    return dynamic_cast<T*>(parent.FindChild(name, true));
}

} // namespace

const std::string PresetSavePopup::kFactoryOverwriteMessage =
    "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK name. "
    "This will erase the FACTORY preset. Are you sure you want to overwrite it ? This operation cannot be reverted.";

// The manager arrives as a reference and is kept as a pointer, so it is never null here, but it
// has to outlive the dialog.
PresetSavePopup::PresetSavePopup(const std::string& name, IPresetManager& presetManager)
    : ATopLevelComponent(name, kOptions), PresetSaveAsHelper(presetManager), mPresetManager(&presetManager)
{
}

PresetSavePopup::~PresetSavePopup()
{
    // A dialog in a hosted GUI never looks up its children, so there may be no buttons to leave.
    for (ButtonBase* button : {mCancelButton, mOkButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<PresetSavePopup> PresetSavePopup::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared, IPresetManager* presetManager)
{
    // Tested before anything is built, because the constructor takes the manager by reference and
    // could not accept null.
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto popup = std::make_unique<PresetSavePopup>(name, *presetManager);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    popup->SetTopLevelAttributes(node, name, shared);
    popup->mEditableCharacteristics =
        XMLUtils::GetBoolAttribute("editable-characteristics", node, style, true, shared.mNumericConstants);
    return popup;
}

// --- binding -------------------------------------------------------------------------

void PresetSavePopup::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ATopLevelComponent::InitAfterAllGUILoaded(shared);
    // In a hosted GUI no child is bound. PrepareForPart and MakeSaveAsPresetId recognise this by
    // the missing name box and leave the other boxes alone.
    if (shared.mHosted)
        return;
    // Has to come first: it throws unless all mandatory children exist, which is why the lines
    // after it use them without null tests. Only the artist box is optional.
    FindChildren();
    StopTypeEditing();
    mAuthorEditor->SetInputRestriction(kAuthorLength, ValidFileNameCharacters);
    mTypeSelector->GetTextBox()->SetInputRestriction(kTypeLength, ExtendedCharacters().c_str());
    mCommentEditor->SetInputRestriction(kCommentLength, ExtendedCharacters().c_str());
    if (mArtistEditor != nullptr) {
        mArtistEditor->SetInputRestriction(kAuthorLength, ValidFileNameCharacters);
        mArtistEditor->AddListener(this);
    }
    for (DeclarativeUI::SmartComponent* child : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mNameEditor, mAuthorEditor, mPackSelector, mTypeSelector, mCommentEditor, mCancelButton, mOkButton})
        child->AddListener(this);
    InitPopups(shared);
}

void PresetSavePopup::FindChildren()
{
    // Children are found by names that begin with the dialog's own: a dialog named "Main" looks
    // for "Main Save Pack Selector".
    const std::string own = getName().toStdString();
    mNameEditor = FindTyped<TextBox>(*this, own + " Save Preset Name Editor");
    mAuthorEditor = FindTyped<TextBox>(*this, own + " Save Author Name Editor");
    mArtistEditor = FindTyped<TextBox>(*this, own + " Save Artist Name Editor");
    mPackSelector = FindTyped<BrowserCombobox>(*this, own + " Save Pack Selector");
    mTypeSelector = FindTyped<BrowserCombobox>(*this, own + " Save Type Selector");
    mCommentEditor = FindTyped<TextBox>(*this, own + " Save Comment Name Editor");
    // Emptied first so that binding again would not list a viewer twice. A layout may lack any of
    // the three viewers; that type is then skipped both when filling and when reading back.
    mCharacteristicViewers.clear();
    for (const char* type : {"Styles", "Genres", "Characteristics"})
        if (auto* viewer = FindTyped<SmartFilledComponent>(*this, own + " Save Viewer Characteristics " + type))
            mCharacteristicViewers.emplace_back(type, viewer);
    mCancelButton = FindTyped<ButtonBase>(*this, own + " Save Buttons Cancel");
    mOkButton = FindTyped<ButtonBase>(*this, own + " Save Buttons Ok");
    mTitle = FindChild(own + " Toolbar_Save Title", true);
    // The combo boxes need their text fields for everything the dialog does with them.
    const bool selectorsUsable = mPackSelector != nullptr && mPackSelector->GetTextBox() != nullptr &&
                                 mTypeSelector != nullptr && mTypeSelector->GetTextBox() != nullptr;
    if (mNameEditor == nullptr || mAuthorEditor == nullptr || !selectorsUsable || mCommentEditor == nullptr ||
        mCancelButton == nullptr || mOkButton == nullptr || mTitle == nullptr)
        throw CException("Missing mandatory components in PresetSavePopup", __FILE__, __LINE__);
}

void PresetSavePopup::StopTypeEditing()
{
    // Close also comes here, possibly in a dialog that was never bound.
    if (mTypeSelector != nullptr)
        mTypeSelector->StopTextEditing();
}

// --- preparing -----------------------------------------------------------------------

void PresetSavePopup::PrepareForPart(const PresetDataId& identity, SavePopupListener* listener, int part)
{
    mListener = listener;
    mPart = part;
    // The source stays here for the dialog's whole run: MakeSaveAsPresetId goes back to its type
    // and subtype, and CheckFactoryConflict to its factory flag.
    mSavedAs = identity;
    mSavedAs.playlistPreset = 0;
    if (mNameEditor == nullptr)
        return; // not bound (a hosted GUI): nothing to fill
    // The name limit depends on the instrument, so it is set at each preparation, before the name
    // goes into the box.
    const bool shortName = identity.instrumentId == kShortNameInstrument;
    mNameEditor->SetInputRestriction(shortName ? kShortNameLength : kNameLength, ValidFileNameCharacters);
    mPackSelector->GetTextBox()->SetInputRestriction(kPackLength, ValidFileNameCharacters);
    mAuthorEditor->SetText(mSavedAs.soundDesigner);
    if (mArtistEditor != nullptr)
        mArtistEditor->SetText(mSavedAs.artist);
    ShowBank(mSavedAs.bank);
    mTitle->SetText(MakeTitle(mSavedAs, part));
    // A source with subtype "Bass" shows "Bass"; one without shows "Default". MakeSaveAsPresetId
    // later compares the box with that same text to see that the user left it alone, so both
    // places must use kNoSubtypeText.
    if (!mSavedAs.subtype.empty()) {
        mTypeSelector->SetText(mSavedAs.subtype);
    } else {
        mTypeSelector->SetChosenType(kTemplateType);
        mTypeSelector->SetText(kNoSubtypeText);
    }
    // The type is derived again at save time unless the user picks an entry.
    mTypeSelector->ClearChosenType();
    mCommentEditor->SetText(mSavedAs.comment);
    mNameEditor->SetText(mSavedAs.name);
    FillCharacteristics();
    mNameEditor->SetEditing(true);
}

void PresetSavePopup::ShowBank(const std::string& bank)
{
    // A bank other than "Factory" is shown when it is among the offered ones. "Factory" is shown
    // in sound design mode only, whether or not it is in the list. Everything else falls back to
    // kUserBank, so a copy of a factory preset made outside that mode starts in the user bank.
    const std::vector<std::string> offered = GetSelectableBankNames();
    const bool isOffered = std::find(offered.begin(), offered.end(), bank) != offered.end();
    if (isOffered && bank != kFactoryBank)
        mPackSelector->SetText(bank);
    else if (bank == kFactoryBank && mPresetManager->IsSoundDesignMode())
        mPackSelector->SetText(kFactoryBank);
    else
        mPackSelector->SetText(std::string(kUserBank));
}

std::string PresetSavePopup::MakeTitle(const PresetDataId& identity, int part) const
{
    // Parts count from 1 and the catalogue from 0: part 2 asks for index 1. Part 0 stands for the
    // whole preset and goes on to the titles below.
    if (part > 0)
        return "Save As (" +
               InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part - 1),
                                                         static_cast<uint32_t>(identity.instrumentId))
                   .second +
               ")";
    if (identity.instrumentId == kMultiTitleInstrument && identity.mode == 1)
        return "Save As " + InstrumentCatalogue::GetName(kMultiTitleInstrument) + " Preset";
    return "Save As";
}

void PresetSavePopup::FillCharacteristics()
{
    const std::map<std::string, std::vector<std::string>> offered = GetCharacteristicsByType();
    // The names of all types go into one list, and each viewer is given the whole list to select
    // from.
    std::vector<std::string> stored;
    for (const auto& [type, values] : mSavedAs.characteristics)
        stored.insert(stored.end(), values.begin(), values.end());
    for (const auto& [type, viewer] : mCharacteristicViewers) {
        const auto found = offered.find(type);
        if (found == offered.end())
            continue;
        std::vector<std::string> names = found->second;
        // The extra entry for adding an item is no characteristic; MakeSaveAsPresetId takes it out
        // of the selection again.
        if (mEditableCharacteristics)
            names.push_back(viewer->GetAddItemText());
        // The names go in before the selection, which refers to them.
        viewer->SetItemNames(names, false, true);
        viewer->SelectItems(stored, false);
    }
}

// --- opening and closing -----------------------------------------------------------------

void PresetSavePopup::Open()
{
    ATopLevelComponent::Open();
    // The name box takes the keys at once, so that nothing typed straight away is lost, and again
    // should the window's focus hand them elsewhere before it lands.
    mOpeningKeys.Start();
}

void PresetSavePopup::Close()
{
    mOpeningKeys.Stop();
    ATopLevelComponent::Close();
    // The listener hears this at every closing, also when AskConfirmation closes the dialog to put
    // its question. It therefore does not mean that the save is over: after a confirmed overwrite
    // OnPresetSaved follows PopupClosed, while ValidateAndSave sends them the other way round.
    if (mListener != nullptr)
        mListener->PopupClosed();
    StopTypeEditing();
}

void PresetSavePopup::focusGained(FocusChangeType cause)
{
    ATopLevelComponent::focusGained(cause);
    // Focus that came from a mouse click is left alone, since the user has just pointed at a
    // place; otherwise the name box takes the keys.
    if (cause != focusChangedByMouseClick && isShowing())
        FocusPresetNameEditor();
}

void PresetSavePopup::FocusPresetNameEditor()
{
    // Already editing: what the user typed meanwhile stays (selecting it again would replace it).
    if (mNameEditor == nullptr || mNameEditor->GetEditor().hasKeyboardFocus(false))
        return;
    mNameEditor->SetEditing(true);
    mNameEditor->StartEditing();
    // With the whole name selected, the first key typed replaces the proposed name.
    mNameEditor->SelectAllText();
}

// --- the identity to save ------------------------------------------------------------------

PresetDataId PresetSavePopup::MakeSaveAsPresetId()
{
    // Starts from the helper's identity and replaces the fields the dialog shows. This is more
    // than a read: it commits open edits and may set the type selector's chosen type.
    PresetDataId identity = PresetSaveAsHelper::MakeSaveAsPresetId();
    if (mNameEditor == nullptr)
        return identity;
    identity.name = Trimmed(EnteredText(*mNameEditor));
    identity.soundDesigner = Trimmed(EnteredText(*mAuthorEditor));
    if (mArtistEditor != nullptr)
        identity.artist = Trimmed(EnteredText(*mArtistEditor));
    identity.bank = Trimmed(EnteredText(*mPackSelector->GetTextBox()));
    identity.subtype = Trimmed(EnteredText(*mTypeSelector->GetTextBox()));
    identity.type = mTypeSelector->GetCurrentType();
    // The type is settled in order: the entry picked in the selector, the source's own type if
    // "Default" was left standing, the type that owns the typed subtype, and last "Custom". A
    // source of type "Pad" without subtype keeps "Pad" and an empty subtype; a typed "Growl" that
    // no type owns becomes "Custom".
    if (identity.type.empty() && mSavedAs.subtype.empty() && identity.subtype == kNoSubtypeText) {
        // The box still shows the source's lack of a subtype: the copy keeps the source's type and no
        // subtype (a "Default" subtype is no subtype of any type, and would have made it "Custom").
        identity.type = mSavedAs.type.empty() ? kTemplateType : mSavedAs.type;
        identity.subtype.clear();
    } else if (identity.type.empty()) {
        const TypeOfSubtype owning = GetTypeOfSubtype(identity.instrumentId, identity.subtype);
        if (owning.found) {
            // The selector learns the type that was found, so it agrees with the identity handed
            // over.
            mTypeSelector->SetChosenType(owning.type);
            identity.type = owning.type;
        } else {
            identity.type = "Custom";
        }
    }
    // The comment is taken as typed; the other text boxes are trimmed.
    identity.comment = EnteredText(*mCommentEditor);
    // A type left without a selected name is kept only when the source preset had it: a copy reads as its source.
    const std::map<std::string, std::vector<std::string>> source = std::move(identity.characteristics);
    // A moved-from map has unspecified content, so it is emptied before being filled again.
    identity.characteristics.clear();
    for (const auto& [type, viewer] : mCharacteristicViewers) {
        std::vector<std::string> selected = viewer->GetSelectedNames();
        const std::string addItem = viewer->GetAddItemText();
        selected.erase(std::remove(selected.begin(), selected.end(), addItem), selected.end());
        // Example: the source has Styles with "Dark" and no Genres. If the user deselects "Dark"
        // and picks no genre, the result has an empty Styles entry and no Genres entry at all.
        if (!selected.empty() || source.count(type) != 0)
            identity.characteristics[type] = std::move(selected);
    }
    return identity;
}

void PresetSavePopup::ValidateAndSave()
{
    // When the identity is not accepted nothing is handed over here; if a question was asked, the
    // save goes on in OnOverwriteConfirmed.
    const auto [identity, accepted] = PrepareSaveAs();
    if (!accepted)
        return;
    HandOver(identity);
    Close();
}

void PresetSavePopup::HandOver(const PresetDataId& identity)
{
    if (mListener != nullptr)
        mListener->OnPresetSaved(identity);
}

// --- the checks ---------------------------------------------------------------------------

bool PresetSavePopup::CheckPresetData(const PresetDataId& identity)
{
    // Returns true when the save must stop, as the other checks do.
    const SaveValidationResult result = ValidatePresetSave(*mPresetManager, identity);
    if (result.ok)
        return false;
    OpenMessagePopup(result.title, result.message, false);
    return true;
}

bool PresetSavePopup::CheckCaseConflict(const PresetDataId& identity)
{
    // Finds names that differ only in case. Where the file system ignores case, saving "pad"
    // beside an existing "Pad" meets a file, yet the database knows no preset "pad"; writing would
    // replace the other preset's file.
    if (!mPresetManager->PresetFileExists(identity))
        return false;
    // A file is there: the database must say whose it is before anything is written over it.
    PresetBrowserController* browser = mPresetManager->GetPresetBrowserController();
    // Without a browser controller the answer counts as no, so an existing file then stops the
    // save.
    const Known known = browser != nullptr ? browser->PresetKnown(identity, true) : Known::kNo;
    if (known == Known::kYes)
        return false;
    // This answer can only come from a controller, so browser is not null inside the branch.
    if (known == Known::kUnknown) {
        const std::string cause = browser->GetModel().GetDatabase().LastFailureText();
        OpenMessagePopup("Preset Database Not Answering",
                         "The preset database could not say whether this preset exists" +
                             (cause.empty() ? std::string() : " (" + cause + ")") + ".\nNothing was written.",
                         false);
        return true;
    }
    OpenMessagePopup("Overwriting (Case-Sensitive)",
                     "You are trying to update to an existing preset.\nOperation not permitted.", false);
    return true;
}

bool PresetSavePopup::CheckFactoryConflict(const PresetDataId& identity)
{
    // Asks only in sound design mode, when the source is not a factory preset and the target
    // already exists.
    if (!mPresetManager->IsSoundDesignMode() || mSavedAs.isFactory || !PresetExistsInBrowser(identity))
        return false;
    AskConfirmation(kFactoryOverwriteMessage);
    return true;
}

bool PresetSavePopup::CheckOverwrite(const PresetDataId& identity)
{
    if (!PresetExistsInBrowser(identity))
        return false;
    std::string suffix;
    // Only sound design mode names the kind, as in "already exists (USER)".
    if (mPresetManager->IsSoundDesignMode())
        suffix = identity.isFactory ? " (FACTORY)" : " (USER)";
    AskConfirmation("The preset you chose already exists" + suffix +
                    ". Are you sure you want to overwrite it ? This operation cannot be reverted.");
    return true;
}

void PresetSavePopup::AskConfirmation(const std::string& message)
{
    // Closing keeps the boxes' content, which both answers below read again.
    Close();
    if (mMessagePopup == nullptr)
        return; // without the shared popup the save stays stopped
    mMessagePopup->SetPopupType(IMessagePopup::Save);
    mMessagePopup->SetMessage(message);
    // The message popup is shared, so its text and both buttons are set for each question. The
    // handlers hold a bare pointer to this dialog, which must live until the question is answered.
    mMessagePopup->SetButton(0, "Ok", [this] { return OnOverwriteConfirmed(); }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [this] { return OnOverwriteCanceled(); }, true, true);
    mMessagePopup->Open();
}

bool PresetSavePopup::OnOverwriteConfirmed()
{
    // The identity is built afresh from the boxes. The dialog is already closed, so unlike
    // ValidateAndSave nothing closes it here.
    HandOver(MakeSaveAsPresetId());
    return true;
}

bool PresetSavePopup::OnOverwriteCanceled()
{
    // Opened without PrepareForPart, so the user finds the entries as they were and can change the
    // name.
    Open();
    const PresetDataId identity = MakeSaveAsPresetId();
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kInfo,
                                             "save action canceled by the user to not overwrite another preset ",
                                             identity.ToLogString());
    return true;
}

// --- the controller's answers ---------------------------------------------------------------

bool PresetSavePopup::PresetExistsInBrowser(const PresetDataId& identity)
{
    // This and the next two queries need the manager's browser controller to exist.
    return mPresetManager->GetPresetBrowserController()->PresetExists(identity, true);
}

std::vector<std::string> PresetSavePopup::GetSelectableBankNames()
{
    return mPresetManager->GetPresetBrowserController()->GetBankNames(mPresetManager->IsSoundDesignMode() ? 2 : 1);
}

std::map<std::string, std::vector<std::string>> PresetSavePopup::GetCharacteristicsByType()
{
    return mPresetManager->GetPresetBrowserController()->GetCharacteristicsByType();
}

// --- the children's events -------------------------------------------------------------------

void PresetSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A click beside the dialog (on its transparent panel) changes nothing.
    if (component == mCancelButton && component != nullptr)
        Close();
    else if (component == mOkButton && component != nullptr)
        ValidateAndSave();
}

void PresetSavePopup::onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated)
{
    // Text is trimmed only once the edit is committed. Trimming at each key would drop the space
    // in "Warm " before the user could go on to "Warm Pad".
    if (!validated || component == nullptr)
        return;
    if (component == mPackSelector) {
        mPackSelector->SetText(Trimmed(mPackSelector->GetTextBox()->GetText()));
    } else if (component == mNameEditor || component == mAuthorEditor || component == mArtistEditor) {
        // The cast holds because component equals one of the three text box pointers; a missing
        // artist box cannot match, as null was turned away above.
        auto* box = static_cast<TextBox*>(component);
        box->SetText(Trimmed(box->GetText()));
    }
}

void PresetSavePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    // Return in any child listened to counts as Ok. The save comes first, while the type box still
    // holds the edit; ending that edit afterwards matters when the save was refused, since Close
    // already does it otherwise.
    ValidateAndSave();
    if (component == mTypeSelector && component != nullptr)
        StopTypeEditing();
}

} // namespace Ondrel::JuceOndrelLib
