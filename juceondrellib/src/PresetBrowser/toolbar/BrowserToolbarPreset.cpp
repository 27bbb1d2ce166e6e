/*
 * Connects the preset toolbar to the preset manager and its browser controller: it steps through
 * presets, opens the preset list, starts saves and shows the current name, favourite state,
 * background picture and messages. The signals and slots are registered in the constructor, the
 * child buttons are looked up once the children are loaded, and the popups and first display
 * follow when the whole GUI exists. Slot index 0 is the main toolbar, which holds the buttons and
 * popups; a toolbar with a higher index passes several of its slots on to the linked main one. A
 * preset picked here is named on the button at once but loaded after a restartable delay, and the
 * manager's news then refreshes the display.
 */
#include "BrowserToolbarPreset.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "files/DocumentsFolder.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/OndrelImageManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetSavePopup.h"
#include "PresetBrowser/controller/SaveRequest.h"
#include "SoundDesignManager/window/SoundDesignerWindow.h"
#include "text/StringUtils.h"
#include "TutoEditor/TutoEditorWindow.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";

// The signals in the order of the toolbar's table.
enum class Kind { kVoid, kInt, kText };
// One row of the signal table. The kind decides which of the three signal maps the name goes into,
// and so which of Emit, EmitInt and EmitText can reach it.
struct SignalEntry {
    const char* name;
    Kind kind;
};
// A name has to be emitted with the helper of its kind. "Save" is kInt, so EmitInt("Save", 1)
// finds it, while Emit("Save") would look in the void map, find nothing and do nothing.
constexpr SignalEntry kSignals[] = {
    {"CustomItemClicked", Kind::kInt},      {"LoadAnyPreset", Kind::kVoid},
    {"LoadPreset", Kind::kVoid},            {"LoadPresetMulti", Kind::kVoid},
    {"IsPlaylistPreset", Kind::kInt},       {"ChangeCurrentPresetName", Kind::kText},
    {"ChangeCurrentPresetMultiName", Kind::kText}, {"StartLoadPresetMulti", Kind::kVoid},
    {"StopLoadPresetMulti", Kind::kVoid},   {"StartLoadPreset", Kind::kVoid},
    {"StopLoadPreset", Kind::kVoid},        {"OpenAudioSettings", Kind::kVoid},
    {"OpenAbout", Kind::kVoid},             {"ImportSuccessful", Kind::kVoid},
    {"Save", Kind::kInt},                   {"SaveDone", Kind::kVoid},
    {"TutoClicked", Kind::kVoid},           {"ZoomIn", Kind::kVoid},
    {"ZoomOut", Kind::kVoid},               {"PresetLoadedAllDone", Kind::kVoid},
    {"DeletePreset", Kind::kVoid},          {"DeletePlaylistPreset", Kind::kVoid},
    {"IsStandalone", Kind::kInt},           {"CreateNewPlaylist", Kind::kVoid},
    {"PresetSelectedInToolbar", Kind::kVoid}, {"DiscoverSimilarPresets", Kind::kVoid},
};

const std::string kEllipsis = "...";

// Looks the name up with find instead of operator[], so an unknown name adds no empty entry to the
// map. It is dropped without a log line or an exception, which makes a misspelt name easy to miss.
template <class Map, class... Args>
void EmitNamed(const Map& signals, const std::string& name, Args&&... args)
{
    const auto found = signals.find(name);
    if (found != signals.end())
        DeclarativeUI::EmitOwnedSignal(found->second, std::forward<Args>(args)...);
}

bool ReadFlag(const rapidxml::xml_node<char>* node, const char* name, bool fallback, DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetBoolAttribute(name, node, nullptr, fallback, shared.mNumericConstants);
}

// An absent attribute comes through as the default "" and is still passed to ReplaceConstants.
std::string ReadText(const rapidxml::xml_node<char>* node, const char* name, DeclarativeUI::SShared& shared)
{
    return shared.ReplaceConstants(XMLUtils::GetStringAttribute(name, node, nullptr, ""));
}

// The number of sub-folders of a folder.
int CountSubfolders(const std::filesystem::path& folder)
{
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop is then
    // not entered and the count is 0.
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            ++count;
    return count;
}

// Byte length of the first `characters` UTF-8 characters (continuation bytes never start one).
size_t PrefixBytes(const std::string& text, size_t characters)
{
    // Counts whole characters so that a cut can't fall inside one. For "éa" (bytes C3 A9 61) and
    // one character, the outer loop takes C3, the inner loop adds the continuation byte A9, and
    // the result is 2. Asking for more characters than the text has gives its full byte length.
    size_t bytes = 0;
    while (bytes < text.size() && characters > 0) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            ++bytes;
        --characters;
    }
    return bytes;
}

size_t CharacterCount(const std::string& text)
{
    // Counts the bytes that are not of the form 10xxxxxx. "éa" has three bytes, of which A9 is
    // skipped, so the result is 2.
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

int TextWidth(const juce::Font& font, const std::string& text)
{
    // Rounded up, so that a fraction of a pixel counts against the fit: 99.2 becomes 100 and no
    // longer passes for a width of 99.
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
}

} // namespace

// The preset manager is kept by reference and used again in the destructor to take the listener
// off, so it has to outlive the toolbar.
BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name, IPresetManager& presetManager,
                                           const std::string& /*unused*/, bool isStandalone, int host,
                                           unsigned int slotIndex)
    : SmartComponent(name),
      mPresetManager(presetManager),
      mVersionTooNewMessage("This preset can't be opened in this version of " +
                            InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) +
                            ".\nPlease update to the latest version."),
      mSlotIndex(slotIndex),
      mExportFolder(juce::String::fromUTF8(DocumentsFolder::Path().c_str())),
      mIsStandalone(isStandalone),
      mPresetPopupMenu(presetManager, 0, false),
      mHost(host)
{
    // Qualified because the constructor's parameter hides the listener's own member of the same
    // name.
    ISmartComponentListener::name = name + "_Listener";
    mPresetManager.AddListener(this);
    RegisterSignalsAndSlots();
}

// Undoes the registrations made with the builder, the buttons, the preset manager and the
// controller. The controller is fetched with FindPresetBrowserController and tested for null
// instead of going through Controller(), because an exception leaving a destructor would end the
// program.
BrowserToolbarPreset::~BrowserToolbarPreset()
{
    *mAlive = false;
    // A GUI rebuild destroys the builder before this toolbar: the builder is then no more to tell.
    if (mTutoEditorWindow != nullptr && mBuilder != nullptr && !mBuilderLifetime.expired())
        mBuilder->SetEditorListener(nullptr);
    // A load still waiting for its delay is dropped here, so a preset stepped to just before the
    // toolbar goes away is not loaded by it.
    stopTimer(kReloadTimer);
    ForgetButtons();
    mPresetManager.RemoveListener(this);
    if (PresetBrowserController* controller = mPresetManager.FindPresetBrowserController())
        controller->ClearToolbar(this);
}

// The weak pointer is kept beside the raw one because a raw pointer can't tell whether its builder
// still lives. A null builder gives an empty weak pointer, which counts as expired.
void BrowserToolbarPreset::SetBuilder(DeclarativeUI::UIBuilder* builder)
{
    mBuilder = builder;
    mBuilderLifetime = builder != nullptr ? builder->GetLifetime() : std::weak_ptr<const bool>();
}

// Covers the five buttons that UpdateAfterChildrenLoading adds this toolbar to as a listener. The
// library button is left out because no listener is added to it. In a toolbar with a non-zero slot
// index the pointers are not looked up, hence the null test.
void BrowserToolbarPreset::ForgetButtons()
{
    for (ButtonBase* button : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mFavoriteButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

// Fills the three signal maps from the table and then registers the slots. The slot actions
// capture this and call SlotTarget() when they run, not now, so a main toolbar linked after
// construction is still found.
void BrowserToolbarPreset::RegisterSignalsAndSlots()
{
    using namespace DeclarativeUI;
    for (const SignalEntry& entry : kSignals) {
        switch (entry.kind) {
        case Kind::kVoid:
            MakeOwnedSignal(mVoidSignals[entry.name], *this, entry.name, e_void_void);
            break;
        case Kind::kInt:
            MakeOwnedSignal(mIntSignals[entry.name], *this, entry.name, e_void_int);
            break;
        case Kind::kText:
            MakeOwnedSignal(mTextSignals[entry.name], *this, entry.name, e_void_string);
            break;
        }
    }
    const auto slot = [this](const char* name, std::function<void()> action) {
        RegisterSlot(name, e_void_void, action);
    };
    // Any value above 0 switches the audio settings on; 0 and negative values switch them off.
    RegisterSlot("SetAudioSettingsEnabled", e_void_int,
                 std::function<void(int)>([this](int value) { mAudioSettingsEnabled = value > 0; }));
    slot("ResultListChanged", [] {});
    RegisterSlot("NewPresetToLoad", e_void_string_int,
                 std::function<void(const std::string&, int)>(
                     [this](const std::string& path, int slotNumber) { LoadPresetByPath(path, slotNumber); }));
    // The request carries this toolbar's slot index while the work is done by the target. The
    // toolbar of slot 2 thus asks the main toolbar for SaveRequest{false, 2}, and the main one
    // knows which part is meant.
    slot("Save", [this] { SlotTarget().SaveCurrentPreset(SaveRequest{false, static_cast<int>(mSlotIndex)}); });
    slot("SaveAs", [this] { SlotTarget().SaveCurrentPreset(SaveRequest{true, static_cast<int>(mSlotIndex)}); });
    slot("OpenSettingsMenu", [this] { SlotTarget().ShowSettingsMenu(); });
    slot("ConvertSingleToMulti", [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    slot("ConvertSingleToMultiWithoutDuplicatingChild",
         [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    slot("ConvertMultiToSingle", [this] { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); });
    slot("PresetInfoMenuClicked", [this] { SlotTarget().ShowPresetInfoMenu(); });
    // The argument is a choice and not a signed step: 0 goes back and anything else goes forward,
    // so -1 also loads the next preset.
    RegisterSlot("LoadPreviousOrNextPreset", e_void_int, std::function<void(int)>([this](int next) {
                     if (next != 0)
                         SlotTarget().LoadNextPreset();
                     else
                         SlotTarget().LoadPreviousPreset();
                 }));
    slot("FocusToolbar", [this] { SlotTarget().FocusLibButton(); });
}

std::unique_ptr<BrowserToolbarPreset> BrowserToolbarPreset::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared,
                                                                   IPresetManager* presetManager)
{
    return CreateFromXml<BrowserToolbarPreset>(node, name, shared, presetManager);
}

// Hands back the manager it was given, so the extensions can be set inside an expression that
// needs the reference. In a hosted GUI the attributes are read but not applied to the controller.
// A null manager raises a runtime_error.
IPresetManager& BrowserToolbarPreset::ApplyFileExtensions(const rapidxml::xml_node<char>* node,
                                                          DeclarativeUI::SShared& shared,
                                                          IPresetManager* presetManager)
{
    if (presetManager == nullptr)
        throw std::runtime_error(kNoController);
    const std::string extension = ReadText(node, "extension", shared);
    const std::string backupExtension = ReadText(node, "backup-extension", shared);
    if (!shared.mHosted) {
        PresetBrowserController* controller = presetManager->GetPresetBrowserController();
        controller->SetPresetFileExtensions(extension, backupExtension);
        // The file choosers' patterns follow the extensions.
        controller->GetPresetFileWildcard();
    }
    return *presetManager;
}

bool BrowserToolbarPreset::IsStandalone(const DeclarativeUI::SShared& shared)
{
    return shared.mStandalone;
}

int BrowserToolbarPreset::HostKind(const DeclarativeUI::SShared& shared)
{
    return shared.mHostKind;
}

// A negative index is raised to 0 before the conversion. Without that, -1 would become a huge
// unsigned number and the toolbar would act as one for a slot instead of as the main one.
unsigned int BrowserToolbarPreset::SlotIndex(const DeclarativeUI::SShared& shared)
{
    return static_cast<unsigned int>(std::max(0, shared.mSlotIndex));
}

// The attributes tested for presence first leave their member or setting as it was when absent;
// the flags read without such a test fall back to the default given in the call.
void BrowserToolbarPreset::ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    if (node->first_attribute("inline-delete") != nullptr)
        mInlineDelete = ReadFlag(node, "inline-delete", false, shared);
    if (node->first_attribute("instruments-img-path") != nullptr)
        SetInstrumentsImagePath(ReadText(node, "instruments-img-path", shared));
    mEnableSave = ReadFlag(node, "enable-save", true, shared);
    mUpdateFiltersAfterImport = ReadFlag(node, "update-filters-after-import", true, shared);
    mPopupShowSubtype = ReadFlag(node, "popup-show-subtype", false, shared);
    const bool preserveTypeOrder = ReadFlag(node, "popup-preserve-type-order", true, shared);
    const std::string shownCharacteristics = ReadText(node, "popup-shown-characs", shared);
    // Emptied first so that no type from an earlier read can remain in the list.
    mSubtypeForTypes.clear();
    StringUtils::Split(ReadText(node, "popup-show-subtype-for-types", shared), mSubtypeForTypes, ",", false);
    // An empty text keeps the delay already set, and a negative number becomes 0. std::stoi reads
    // the leading digits, so "250ms" gives 250, but text without a leading number throws.
    const std::string delay = ReadText(node, "preset-load-delay", shared);
    if (!delay.empty())
        mPresetLoadDelayMs = std::max(0, std::stoi(delay));
    mPresetPopupMenu.SetMenuOptions(mPopupShowSubtype, shownCharacteristics, preserveTypeOrder);
    mPresetPopupMenu.mSubtypeForTypes = mSubtypeForTypes;
    // Playlists are on unless the constant says otherwise: a missing constant means yes, "1" means
    // yes, and any other text, even "true", means no.
    const auto constant = shared.mStringConstants.find("IS_USING_PLAYLISTS");
    mUsesPlaylists = constant == shared.mStringConstants.end() || constant->second == "1";
}

// --- children and the whole GUI ------------------------------------------------------

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    OndrelImageManager& images = *CSingleton<OndrelImageManager>::GetInstance();
    mImagesFolder = images.SharedFolder() + "/images/gx8_images/bmp/";
    // The literal "__SIZE__" stays in this path, whereas ScanBackgroundFolders, which reads the
    // folders itself, puts ImageRootPath() in the same place.
    mPresetBackgroundFolder = mImagesFolder + "__SIZE__/preset_bg/";
    ScanBackgroundFolders();
    // Toolbars of a slot stop here. Their button pointers are not looked up, which is why the
    // methods they share with the main toolbar test the buttons for null.
    if (mSlotIndex != 0)
        return;
    Controller().SetToolbar(this);
    // The cast gives null both for a child that is missing and for one that is not a ButtonBase,
    // so the two cases are handled alike below.
    const auto button = [this](const char* childName) { return dynamic_cast<ButtonBase*>(FindChild(childName, true)); };
    mPresetButton = button("Toolbar_Preset_Preset");
    mSettingsButton = button("Toolbar_Settings_Button");
    mBanner = FindChild("Toolbar_banner", true);
    mPreviousButton = button("Toolbar_Preset_Previous");
    mNextButton = button("Toolbar_Preset_Next");
    mFavoriteButton = button("Toolbar_Preset_Favorite");
    mLibButton = button("Toolbar_Preset_Lib");
    // Has to come before the loop, which uses the five buttons without testing them. The banner
    // and the library button are optional and are tested where they are used.
    IsMandatoryButtonsDefined();
    for (ButtonBase* required : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mFavoriteButton})
        required->AddListener(this);
    // OnCurrentPresetChanged puts the full name on the button without measuring it, so the button
    // needs its own ellipsis for long names.
    if (!mPresetButton->Text().IsEllipsisOn())
        mPresetButton->Text().SetEllipsisOn(true);
}

// Despite the question in its name it returns nothing: it passes quietly when all five buttons
// exist and otherwise logs and throws, which ends the loading of the toolbar.
void BrowserToolbarPreset::IsMandatoryButtonsDefined()
{
    if (mPresetButton != nullptr && mPreviousButton != nullptr && mNextButton != nullptr &&
        mSettingsButton != nullptr && mFavoriteButton != nullptr)
        return;
    OLOG("internal", CLog::kError, "Missing mandatory button in toolbar. ");
    throw CException("Missing at least one mandatory button", __FILE__, __LINE__);
}

// Records how many sub-folders each folder under preset_bg has. A folder "Bass" holding 1, 2 and 3
// gives {"Bass", 3}, and BackgroundImagePath later builds a number from 1 to 3 out of it, so the
// variants must be named by consecutive numbers starting at 1. emplace keeps an existing entry, so
// a second scan would not update a count.
void BrowserToolbarPreset::ScanBackgroundFolders()
{
    const std::string sizeFolder = CSingleton<OndrelImageManager>::GetInstance()->ImageRootPath();
    const std::filesystem::path folder = std::filesystem::path(mImagesFolder) / sizeFolder / "preset_bg";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            mBackgroundVariantCounts.emplace(it->path().filename().string(), CountSubfolders(it->path()));
}

void BrowserToolbarPreset::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // The background viewer is optional; without it UpdatePresetBackground returns at once.
    const auto info = shared.mComponents.find("preset info viewer image background");
    mPresetInfoBackground = info == shared.mComponents.end() ? nullptr : info->second;
    if (mSlotIndex == 0) {
        InitPopups(shared);
        mPresetBrowser = Controller().GetBrowserComponent();
        mSavePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<PresetSavePopup>(
            shared, "PresetSavePopup", "(in BrowserToolbarPreset)");
    }
    // Runs after the browser and popups are fetched, because the refresh selects the current
    // preset in the browser's list. It also reaches Controller(), so the controller must exist by
    // now or this throws.
    OnPresetManagerChanged();
    // What the start did about the preset database is told as it is; the bundle's own files are
    // mended by reinstalling.
    mDatabaseNoticesTaken = isVisible() && mMessagePopup != nullptr;
    // The notice is taken only when it can be shown, that is, with a visible toolbar and a message
    // popup. The flag also tells TellLateDatabaseNotice that the opening has had its turn.
    const std::string notice = mDatabaseNoticesTaken ? Controller().TakeDatabaseNotice() : std::string();
    if (!notice.empty()) {
        ShowErrorMessage(notice);
        // Set after the call, since ShowErrorMessage clears this member.
        mShownDatabaseNotice = notice;
    } else if (isVisible() && mMessagePopup != nullptr && !Controller().AreCriticalFilesIntact())
        ShowErrorMessage("Some critical files are corrupted. Please reinstall your plugin.");
    EmitInt("IsStandalone", mIsStandalone ? 1 : 0);
    // Optional as well. When a container of the right type is found, OpenPresetList opens it in
    // place of the toolbar's own menu.
    const auto container = shared.mComponents.find("PresetToolbarPopup Container");
    mPopupContainer =
        container == shared.mComponents.end() ? nullptr : dynamic_cast<ATopLevelComponent*>(container->second);
}

// --- keys and clicks ------------------------------------------------------------------

bool BrowserToolbarPreset::keyPressed(const juce::KeyPress& key)
{
    // Returning true marks the key as used. The shortcuts do so even when their button or browser
    // is missing, so the key does not travel on to another component; everything else goes to the
    // base class.
    const juce::ModifierKeys modifiers = key.getModifiers();
    // Command is Cmd on macOS and Ctrl elsewhere. Combinations with Alt are left out, so AltGr
    // typing, which Windows reports as Ctrl+Alt, does not set off a shortcut.
    const bool command = modifiers.isCommandDown() && !modifiers.isAltDown();
    const int code = key.getKeyCode();
    // Both the key code and the typed character are compared, in both cases, so the shortcut does
    // not depend on which of them carries the letter.
    if (command && (code == 'L' || code == 'l' || key.getTextCharacter() == 'l' || key.getTextCharacter() == 'L')) {
        if (mFavoriteButton != nullptr)
            mFavoriteButton->SimulateMouseClick();
        return true;
    }
    if (code == juce::KeyPress::upKey && !modifiers.isAnyModifierKeyDown()) {
        LoadPreviousPreset();
        return true;
    }
    if (code == juce::KeyPress::downKey && !modifiers.isAnyModifierKeyDown()) {
        LoadNextPreset();
        return true;
    }
    // The digits 1 to 9 go to the result list; Command+0 falls through to the base class.
    if (command && code >= '1' && code <= '9') {
        if (mPresetBrowser != nullptr)
            mPresetBrowser->ResultListKeyPressed(key);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Needed for more than tidiness: in a toolbar whose buttons are unset, a null component would
    // equal the null mSettingsButton, and the next line would then call through that null pointer.
    if (component == nullptr)
        return;
    if (component == mSettingsButton) {
        if (mSettingsButton->GetToggleState())
            ShowSettingsMenu();
    } else if (component == mNextButton) {
        LoadNextPreset();
    } else if (component == mPreviousButton) {
        LoadPreviousPreset();
    } else if (component == mPresetButton) {
        OpenPresetList();
    } else if (component == mFavoriteButton) {
        if (mPresetBrowser != nullptr)
            Controller().SetCurrentPresetFavorite(mFavoriteButton->GetToggleState());
    }
}

// --- the preset menu -------------------------------------------------------------------

void BrowserToolbarPreset::OpenPresetList()
{
    // Prepares the popup menu with the current preset and an anchor, shows it, and leaves the rest
    // to the callback. The button is both the anchor and the sign that the menu is open, so
    // nothing happens without it.
    if (mPresetButton == nullptr)
        return;
    if (mPopupContainer != nullptr) {
        mPopupContainer->Open();
        return;
    }
    PresetBrowserController& controller = Controller();
    mPresetPopupMenu.mAnchor = mPresetButton;
    mPresetPopupMenu.mSelectedPreset = controller.GetCurrentPresetId();
    mPresetPopupMenu.mShowFilterSection =
        controller.GetBrowsingMode() == 1 || controller.GetBrowsingMode() == 2 || controller.HasActiveFilters();
    // The callback may run after the toolbar has been destroyed. It holds a weak pointer and looks
    // at it before touching any member, because the captured this would no longer be valid.
    const std::weak_ptr<bool> alive = mAlive;
    mPresetPopupMenu.SetChoiceCallback([this, alive](int chosen) {
        if (alive.expired())
            return;
        // Released before the choice is examined, so the button also comes up again for a value
        // below 1, which ApplyPresetMenuChoice ignores.
        if (mPresetButton != nullptr)
            mPresetButton->SetToggleState(false);
        ApplyPresetMenuChoice(chosen);
    });
    // Switched on before the menu is shown, so that the callback's switching off comes after it
    // whenever the callback runs.
    mPresetButton->SetToggleState(true);
    mPresetPopupMenu.ShowPopupMenu(PresetPopupMenu::kTypeMenu, true);
}

// The number tells whether something was chosen and from which section; the preset itself comes
// from the menu's mSelectedPreset. The preset is then made current and loaded through the same
// delay as a step to the next or previous one.
void BrowserToolbarPreset::ApplyPresetMenuChoice(int chosen)
{
    if (chosen < 1)
        return;
    PresetBrowserController& controller = Controller();
    const PresetDataId preset = mPresetPopupMenu.mSelectedPreset;
    const std::string path = controller.GetModel().GetPresetFilePath(preset, true);
    // The test for being listed runs on the rows as they stand before the filters change below.
    const std::vector<PresetResultRow>& rows = controller.GetModel().ResultRows();
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const PresetResultRow& row) {
        return row.filePath == path;
    });
    // In browsing mode 0, or when the result list lacks the preset, the filters are cleared.
    if (controller.GetBrowsingMode() == 0 || !listed) {
        controller.ClearAllFilters(true);
        Emit("PresetSelectedInToolbar");
        // Values up to mFilterItemCount belong to the menu's filter section. With a count of 5,
        // choosing 3 just clears the filters, while choosing 8 also narrows the list to the
        // preset's type.
        if (chosen > mPresetPopupMenu.mFilterItemCount) {
            controller.GetTypesController().SetSelectedNames({preset.type}, false);
            // The subtype is filtered as well when the menu shows subtypes for every type or when
            // this type is in the configured list.
            const bool withSubtype =
                mPopupShowSubtype ||
                std::find(mSubtypeForTypes.begin(), mSubtypeForTypes.end(), preset.type) != mSubtypeForTypes.end();
            if (withSubtype)
                controller.GetSubtypesController().SetSelectedNames({preset.subtype}, false);
            // The names were set first; the active filters are then rebuilt from them before the
            // list is filtered.
            controller.GetActiveFiltersModel().Rebuild();
            controller.filterPresetList(true, true);
        }
    }
    // When the list can't select the path, the preset is made current directly, with -1 in place
    // of a row. Either way the model has a current preset before the timer is started, since the
    // timer reads its path from there.
    if (!controller.SelectPresetByPath(path))
        controller.GetModel().SetCurrentPreset(preset, path, -1);
    PreviousNextReloadTimer();
}

void BrowserToolbarPreset::ClosePresetPopupContainer()
{
    if (mPopupContainer != nullptr)
        mPopupContainer->Close();
}

// --- previous and next ----------------------------------------------------------------------

void BrowserToolbarPreset::LoadNextPreset()
{
    // Stepping is held back while the save popup is open, so the preset being saved is not
    // replaced under it.
    if (mSavePopup != nullptr && mSavePopup->isVisible())
        return;
    OLOG("preset", CLog::kNotice, "Load Next Preset - val:", 1);
    PresetBrowserController& controller = Controller();
    // A true result means the step has been dealt with, and the normal selection is skipped.
    if (OverrideNextPreset())
        return;
    // A negative result means no preset was selected. The timer is then left alone, so a load
    // already pending from an earlier step still goes ahead.
    if (controller.SelectNextPreset(true) < 0)
        return;
    PreviousNextReloadTimer();
}

// The mirror of LoadNextPreset, with the same checks in the same order.
void BrowserToolbarPreset::LoadPreviousPreset()
{
    if (mSavePopup != nullptr && mSavePopup->isVisible())
        return;
    OLOG("preset", CLog::kNotice, "Load Previous Preset - val:", 1);
    PresetBrowserController& controller = Controller();
    if (OverridePreviousPreset())
        return;
    if (controller.SelectPreviousPreset(true) < 0)
        return;
    PreviousNextReloadTimer();
}

// Shows the new name at once and puts off the load, so that fast stepping does not load every
// preset on the way. With a delay of 300 ms, steps at 0, 100 and 200 ms restart the timer twice,
// and the third preset alone is loaded, at about 500 ms.
void BrowserToolbarPreset::PreviousNextReloadTimer()
{
    PresetBrowserController& controller = Controller();
    // The path is remembered now, so the timer loads this preset even if the model's current one
    // changes in the meantime without a new call here.
    mPendingPresetPath = controller.GetModel().GetCurrentPresetPath();
    const PresetDataId& selected = controller.GetModel().GetCurrentPreset();
    OLOG("preset", CLog::kNotice, "PreviousNextReloadTimer Selected : ", selected.bank, ",", selected.name);
    if (mPresetButton != nullptr) {
        mPresetButton->SetText(selected.name);
        mPresetButton->setTitle(juce::String::fromUTF8(selected.name.c_str()));
        // A screen reader follows the title of the button that has the focus. Without the focus
        // the name is announced through the controller instead.
        if (mPresetButton->getAccessibilityHandler() != nullptr) {
            if (mPresetButton->hasKeyboardFocus(true))
                mPresetButton->getAccessibilityHandler()->notifyAccessibilityEvent(
                    juce::AccessibilityEvent::titleChanged);
            else
                controller.Announce(selected.name);
        }
        // Lets SetPresetButtonTitle skip its next report, so the same name is not spoken a second
        // time when the load completes.
        mTitleAnnounced = true;
    }
    if (isTimerRunning(kReloadTimer))
        stopTimer(kReloadTimer);
    startTimer(kReloadTimer, mPresetLoadDelayMs);
}

// Ends the delay started by PreviousNextReloadTimer: the picture is changed first, then the
// remembered path is loaded into slot 0.
void BrowserToolbarPreset::timerCallback(int timerId)
{
    if (timerId > kReloadTimer)
        return;
    PresetBrowserController& controller = Controller();
    UpdatePresetBackground(controller.GetPresetIdentityByPath(mPendingPresetPath));
    // A JUCE timer repeats until it is stopped. Stopping it before the load keeps a slow load from
    // being started again.
    stopTimer(kReloadTimer);
    controller.LoadPresetFromPath(1, 0, mPendingPresetPath, 3);
}

// On the toolbar of a slot, slot 0 stands for that toolbar's own slot. With mSlotIndex 2, a
// request for slot 0 goes to slot 2, while a request for slot 3 stays at 3. An empty path is
// dropped in the redirected case alone; otherwise it is handed to the controller.
void BrowserToolbarPreset::LoadPresetByPath(const std::string& path, int slot)
{
    if (slot == 0 && mSlotIndex != 0) {
        if (path.empty())
            return;
        OLOG("preset", CLog::kNotice, "preset loaded on the toolbar of slot ", mSlotIndex,
             ", handed over to the main browser");
        slot = static_cast<int>(mSlotIndex);
    }
    Controller().LoadPresetFromPath(1, slot, path, 3);
}

// Linking a toolbar to itself is stored as no link.
void BrowserToolbarPreset::LinkMainToolbar(BrowserToolbarPreset* main)
{
    mMainToolbar = main != this ? main : nullptr;
}

// Gives the main toolbar for a slot toolbar with a live link, and the toolbar itself otherwise.
// The link is asked for its component at each call, so callers should not keep the returned
// reference.
BrowserToolbarPreset& BrowserToolbarPreset::SlotTarget()
{
    BrowserToolbarPreset* main = mMainToolbar.getComponent();
    return mSlotIndex != 0 && main != nullptr ? *main : *this;
}

// --- the preset manager's news -------------------------------------------------------------

const PresetDataId& BrowserToolbarPreset::DisplayedIdentity() const
{
    // Slot indexes start at 1 and the vector at 0, so slot 2 reads slots[1]. The test for at least
    // 1 also keeps 0 - 1 from wrapping round. A slot the current preset does not have falls back
    // to the identity of the whole preset. The reference points into the manager's current preset.
    const PresetData& current = mPresetManager.GetCurrentPreset();
    if (mSlotIndex >= 1 && mSlotIndex <= current.slots.size())
        return current.slots[mSlotIndex - 1];
    return current.id;
}

std::string BrowserToolbarPreset::ModifiedMark() const
{
    // The flag belongs to the whole preset, so the toolbars of all slots show the star together.
    return mPresetManager.GetCurrentPreset().modified ? "*" : "";
}

void BrowserToolbarPreset::OnPresetManagerChanged()
{
    UpdateBanner();
    if (mSlotIndex == 0)
        enablementChanged();
    OnCurrentPresetChanged();
    UpdateFavoriteButton();
}

// The callers must have checked mPresetButton, which is used here without a test. With
// alwaysReport false, a set mTitleAnnounced is used up and silences one report; with true, the
// change is reported and the flag is left as it is.
void BrowserToolbarPreset::SetPresetButtonTitle(const std::string& title, bool alwaysReport)
{
    // A disabled button that ignores the mouse is not reached: the toolbar carries the title then.
    const bool buttonUnreachable = !mPresetButton->isEnabled() && !mPresetButton->mReactToMouseWhenDisabled;
    juce::Component& holder = buttonUnreachable ? static_cast<juce::Component&>(*this) : *mPresetButton;
    holder.setTitle(juce::String::fromUTF8(title.c_str()));
    juce::AccessibilityHandler* handler = holder.getAccessibilityHandler();
    if (handler == nullptr)
        return;
    if (!alwaysReport && mTitleAnnounced)
        mTitleAnnounced = false;
    else
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

// Brings the whole display in line with the preset that is now current. The name, the mode and the
// playlist mark come from the identity this toolbar displays, whereas the background and the
// favourite state come from the whole preset.
void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    const PresetDataId& shown = DisplayedIdentity();
    if (mPresetButton != nullptr) {
        mPresetButton->SetText(shown.name + ModifiedMark());
        SetPresetButtonTitle(shown.name, false);
    }
    if (mSlotIndex == 0 && mPresetBrowser != nullptr) {
        mPresetBrowser->SelectCurrentPresetInList();
        mPresetBrowser->EmitNewPresetToDisplay();
    }
    // Closes what ShowPresetLoadStatus opened with "StartLoadPreset", before the new preset is
    // reported.
    Emit("StopLoadPreset");
    Emit(shown.mode == 1 ? "LoadPresetMulti" : "LoadPreset");
    Emit("LoadAnyPreset");
    EmitCurrentPresetName();
    EmitInt("IsPlaylistPreset", IsCurrentPresetPlaylistPreset() ? 1 : 0);
    AfterCurrentPresetChanged();
    for (ButtonBase* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->setEnabled(true);
    setEnabled(true);
    UpdatePresetBackground(mPresetManager.GetCurrentPreset().id);
    // The heart reads the flag of the preset that plays now, however it came to play (a right click
    // on its row, the preset that plays after a delete).
    if (mFavoriteButton != nullptr)
        mFavoriteButton->SetToggleState(mPresetManager.GetCurrentPreset().id.favorite);
}

// Shortens the name from the end, a character at a time, until it fits together with the ellipsis
// and the mark. "Warm Pad" has 8 characters: a cut of 2 tries "Warm P...", a cut of 3 tries "Warm
// ...", and so on.
std::string BrowserToolbarPreset::FitName(const std::string& name, const std::string& mark, const juce::Font& font,
                                          int width)
{
    if (TextWidth(font, name) <= width)
        return name + mark;
    const size_t characters = CharacterCount(name);
    // This is the result for a one-character name that does not fit, since the loop starts with a
    // cut of 2. The last cut leaves the ellipsis and mark, which are returned even if they are
    // still too wide.
    std::string candidate = kEllipsis + mark;
    for (size_t cut = 2; cut <= characters; ++cut) {
        // The cut is made in characters and turned into bytes by PrefixBytes, so an accented
        // letter is kept or dropped as a whole.
        candidate = name.substr(0, PrefixBytes(name, characters - cut)) + kEllipsis + mark;
        if (TextWidth(font, candidate) <= width)
            return candidate;
    }
    return candidate;
}

void BrowserToolbarPreset::OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart)
{
    // News that arrives during a load is dropped here, before the text or any signal changes.
    if (mPresetManager.GetPresetLoader().IsLoadInProgress())
        return;
    if (mPresetButton == nullptr) {
        EmitCurrentPresetName();
        return;
    }
    // The identity passed in counts for part 0 with sub-part -1; for any other part the toolbar
    // goes back to its own displayed identity.
    const PresetDataId& shown = part == 0 && subPart == -1 ? identity : DisplayedIdentity();
    // An empty name gives an empty text, without even the star.
    const std::string text = shown.name.empty() ? std::string()
                                                : FitName(shown.name, ModifiedMark(), mPresetButton->Text().GetFont(),
                                                          mPresetButton->getWidth());
    // The same text means no new title, no accessibility report and no signal, so repeated news
    // stays quiet.
    if (text == mPresetButton->GetText())
        return;
    mPresetButton->SetText(text);
    SetPresetButtonTitle(text, true);
    EmitCurrentPresetName();
}

// Sends the full name with the mark, not the shortened text of the button; mode 1 selects the
// multi signal.
void BrowserToolbarPreset::EmitCurrentPresetName()
{
    const PresetDataId& shown = DisplayedIdentity();
    EmitText(shown.mode == 1 ? "ChangeCurrentPresetMultiName" : "ChangeCurrentPresetName", shown.name + ModifiedMark());
}

bool BrowserToolbarPreset::IsCurrentPresetPlaylistPreset()
{
    return DisplayedIdentity().playlistPreset != 0;
}

// The controller is fetched first, so without one this throws before the button is touched.
void BrowserToolbarPreset::UpdateFavoriteButton()
{
    PresetBrowserController& controller = Controller();
    if (mFavoriteButton != nullptr)
        mFavoriteButton->SetToggleState(mPresetManager.GetCurrentPreset().id.favorite);
    controller.SendCurrentPresetToHardware(false);
}

void BrowserToolbarPreset::SetFavoriteToggle(bool on)
{
    if (mFavoriteButton != nullptr)
        mFavoriteButton->SetToggleState(on);
}

void BrowserToolbarPreset::UpdateBanner()
{
    if (mBanner != nullptr)
        // The product's whole name: without its version "Orvex V3" would read "Orvex V".
        mBanner->SetText(InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true));
}

void BrowserToolbarPreset::UpdatePresetBackground(const PresetDataId& preset)
{
    if (mPresetInfoBackground == nullptr)
        return;
    const std::string path = BackgroundImagePath(preset);
    // The hover picture follows only when setting the normal one returned true.
    if (mPresetInfoBackground->SetImagePath("bg-image", path, 1))
        mPresetInfoBackground->SetImagePath("bg-image-hover", path, 1);
}

// Picks a variant by hashing the name, so a preset keeps its picture for as long as the program
// runs. With 3 variants and a hash of 10, 10 % 3 + 1 gives folder 2. std::hash promises equal
// results within one run only, so the choice should not be stored.
std::string BrowserToolbarPreset::BackgroundImagePath(const PresetDataId& preset) const
{
    std::string subPath = "Default/";
    const auto found = mBackgroundVariantCounts.find(preset.type);
    // A type without a folder or without variants uses "Default/". The test for more than 0 also
    // keeps the modulo from dividing by zero.
    if (found != mBackgroundVariantCounts.end() && found->second > 0) {
        const size_t hash = std::hash<std::string>{}(preset.name);
        subPath = preset.type + "/" + std::to_string(hash % static_cast<size_t>(found->second) + 1) + "/";
    }
    return mPresetBackgroundFolder + subPath + "PRESET-INFO.png";
}

// --- load status and messages ----------------------------------------------------------------

void BrowserToolbarPreset::ShowPresetLoadStatus(int status)
{
    // Status 0 reports the start of a load and is handled before the visibility test, so the
    // signal goes out from a hidden toolbar too. The other statuses do nothing but show a message.
    if (status == 0) {
        for (ButtonBase* button : {mNextButton, mPreviousButton})
            if (button != nullptr)
                button->SetToggleState(false);
        Emit("StartLoadPreset");
        return;
    }
    if (!isVisible())
        return;
    if (status == 1)
        ShowErrorMessage("The preset can't be found.");
    else if (status == 2) {
        if (!mVersionTooNewMessage.empty())
            ShowErrorMessage(mVersionTooNewMessage);
    } else {
        // An empty message opens the popup without setting a new text, see ShowErrorMessage.
        ShowErrorMessage("");
    }
}

void BrowserToolbarPreset::TellLateDatabaseNotice()
{
    // Before the opening took its notices, the opening tells this one with them.
    if (!mDatabaseNoticesTaken || !isVisible() || mMessagePopup == nullptr)
        return;
    // Taken after the checks above, so a notice is not removed from the controller when there is
    // no way to show it.
    const std::string late = Controller().TakePostedDatabaseNotice();
    if (late.empty())
        return;
    // The notice still on screen grows by what came later: the user reads the whole story at once.
    const bool stillShown = !mShownDatabaseNotice.empty() && mMessagePopup->GetComponent().isVisible();
    // If "A." is still on screen and "B." arrives, the popup shows "A. B."; if the popup was
    // closed or has shown something else since, it shows "B." alone.
    const std::string told = stillShown ? mShownDatabaseNotice + " " + late : late;
    ShowErrorMessage(told);
    mShownDatabaseNotice = told;
}

// Forgets the database notice first, so that another message ends the joining of notices. A caller
// showing such a notice has to set mShownDatabaseNotice again afterwards.
void BrowserToolbarPreset::ShowErrorMessage(const std::string& message)
{
    mShownDatabaseNotice.clear();
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Error);
    if (!message.empty())
        mMessagePopup->SetMessage(message);
    mMessagePopup->Open();
}

bool BrowserToolbarPreset::IsPopupShowing() const
{
    // The message popup is not counted here.
    return (mSavePopup != nullptr && mSavePopup->isVisible()) ||
           (mPopupContainer != nullptr && mPopupContainer->isVisible());
}

// --- saving ------------------------------------------------------------------------------------

void BrowserToolbarPreset::SaveCurrentPreset(const SaveRequest& request)
{
    PresetBrowserController& controller = Controller();
    // The part as first asked for is kept for the popup, while the copy handed to
    // PrepareSaveCurrentPreset is read back after the call. What the controller leaves in its
    // saveAs and part decides the route and the part that is saved.
    const int askedPart = request.part;
    SaveRequest adjusted = request;
    PresetDataId identity = controller.PrepareSaveCurrentPreset(adjusted);
    // Stored before either route continues, because PopupSaveOk takes the part from this member
    // and not from an argument.
    mSaveRequestPart = adjusted.part;
    if (adjusted.saveAs) {
        if (mSavePopup != nullptr) {
            // The popup receives this toolbar along with the identity. Nothing has been saved when
            // this branch returns.
            mSavePopup->PrepareForPart(identity, this, askedPart);
            mSavePopup->Open();
        }
        return;
    }
    // The direct route stamps the identity with the current time in whole seconds since the
    // clock's epoch.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    identity.timestamp = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    PopupSaveOk(identity, false);
}

// Carries out the save with the part remembered by SaveCurrentPreset, a negative one becoming 0.
// "SaveDone" is emitted on success alone; a failure is logged and not shown to the user from here.
void BrowserToolbarPreset::PopupSaveOk(const PresetDataId& preset, bool /*unused*/)
{
    if (Controller().SavePresetWithIdentity(preset, static_cast<unsigned>(std::max(0, mSaveRequestPart)))) {
        Emit("SaveDone");
        return;
    }
    OLOG("preset", CLog::kError, "could not save preset ... ", preset.ToLogString());
}

void BrowserToolbarPreset::PopupClosed()
{
    for (ButtonBase* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->SetToggleState(false);
}

// Emits the signal "Save" with the value 1. This is separate from the slot of the same name, which
// calls SaveCurrentPreset.
void BrowserToolbarPreset::RequestSave()
{
    EmitInt("Save", 1);
}

// --- menus and the page ---------------------------------------------------------------------------

void BrowserToolbarPreset::ShowPresetInfoMenu()
{
    // Called for its check alone: without a controller it throws before any menu is built.
    Controller();
    // A copy, so the tag and playlist entries are built for one and the same preset even if the
    // current one changes.
    const PresetDataId identity = mPresetManager.GetCurrentPreset().id;
    juce::PopupMenu menu;
    BuildSettingsMenuSave(menu);
    BuildSettingsMenuDeletePreset(menu);
    if (mPresetManager.IsRecommendationEnabled())
        BuildSettingsMenuRecommendation(menu);
    BuildSettingsMenuTags(menu, identity);
    BuildSettingsMenuPlaylists(menu, identity);
    // With no entries there is nothing to open.
    if (menu.getNumItems() == 0)
        return;
    // The number of the chosen entry is ignored by this callback.
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [](int) {});
}

void BrowserToolbarPreset::SelectBankInBrowser(const std::string& bank, bool flag)
{
    PresetBrowserController& controller = Controller();
    // The pack is selected only when the pack filter already has a selection; with an empty filter
    // the call changes nothing.
    if (mPresetBrowser != nullptr && !controller.GetPacksController().GetSelectedNames().empty())
        mPresetBrowser->SelectPack(bank, flag);
}

void BrowserToolbarPreset::FocusLibButton()
{
    if (mLibButton != nullptr)
        DeclarativeUI::KeysRecord::Give(*mLibButton);
}

void BrowserToolbarPreset::ClickLibraryButton()
{
    if (mLibButton != nullptr)
        mLibButton->SimulateMouseClick();
}

// --- helpers ---------------------------------------------------------------------------------------

PresetBrowserController& BrowserToolbarPreset::Controller() const
{
    // Asks the manager at each call instead of keeping a pointer, so the controller may be created
    // after the toolbar. Callers get a valid reference or a runtime_error, and need no null test.
    PresetBrowserController* controller = mPresetManager.FindPresetBrowserController();
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

// The three emitters differ in the map they search, which has to match the kind given in the
// signal table.
void BrowserToolbarPreset::Emit(const std::string& signal)
{
    EmitNamed(mVoidSignals, signal);
}

void BrowserToolbarPreset::EmitInt(const std::string& signal, int value)
{
    EmitNamed(mIntSignals, signal, value);
}

void BrowserToolbarPreset::EmitText(const std::string& signal, const std::string& value)
{
    EmitNamed(mTextSignals, signal, value);
}

} // namespace Ondrel::JuceOndrelLib
