/*
 * Shows the data of the playing preset, or what a multiple selection shares, and writes the user's
 * edits back to the presets. UpdateInfo fills mInfoModel from the selected rows or from the
 * current preset, and DisplayInfo copies it into the boxes, selectors and characteristics lists.
 * Edits return through listener callbacks and slots to SaveChanges, whose worker saveEdits reads
 * the boxes, builds a second record, compares it with the model and passes it to the browser
 * controller for each key. UpdateAfterChildrenLoading and then InitAfterAllGUILoaded have to run
 * first, as they set the child pointers used everywhere else. mSaving, mFollowAfterSave and
 * mKeysStay carry state across a save, during which notifications can come back here.
 */
#include "widgets/presetbrowser/PresetInfoViewer.h"

#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/queries/TypeOfSubtype.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "text/StringUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

// Shared by the constructor, Create and Controller(). Create throws it for a null preset manager
// too.
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
// The instrument whose subtype table answers a subtype typed without a type.
constexpr int kSubtypeLookupInstrument = 5;
// Length limits handed to SetInputRestriction.
constexpr int kCommentMaxLength = 250;
// The general limit. EnableEditing uses 13 instead for kShortNameInstrument, and
// OnCurrentPartChanged allows one character more in both cases.
constexpr int kNameMaxLength = 32;
// Applies to the sound designer and to the artist.
constexpr int kPersonMaxLength = 21;
constexpr int kTypeMaxLength = 20;
constexpr int kPackMaxLength = 24;

// Blanks inside the text stay, and a text of blanks alone becomes empty, which saveEdits treats as
// no value given.
std::string Trimmed(const std::string& text)
{
    // The classic locale's blanks.
    constexpr const char* kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    // With npos as the start, substr below would throw std::out_of_range.
    if (first == std::string::npos)
        return {};
    // Both positions are inclusive, hence the + 1: for two blanks, "ab" and one blank, first is 2
    // and the last is 3, so 3 - 2 + 1 = 2 characters are taken.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Works byte by byte under the current C locale. The result serves for comparing and sorting; the
// text that is shown or stored keeps its own case.
std::string Upper(const std::string& text)
{
    std::string upper = text;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 127 can have.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Case-insensitive, keeping the incoming order of values equal apart from case.
void SortCaseInsensitive(std::vector<std::string>& values)
{
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
}

// Flattens the lists of the different types into one, grouped by type. A value listed under two
// types appears twice.
std::vector<std::string> AllValues(const PresetInfoViewer::Characteristics& characteristics)
{
    std::vector<std::string> values;
    for (const auto& [type, names] : characteristics)
        values.insert(values.end(), names.begin(), names.end());
    return values;
}

// Types and comments accept the extra characters; names, people and packs are limited to the valid
// file name characters.
std::string WithExtraCharacters(bool allowExtra)
{
    std::string allowed = ValidFileNameCharacters;
    if (allowExtra)
        allowed += kPresetTypeExtraCharacters;
    return allowed;
}

// Lets a lookup find an entry however the user typed its case, so that the caller can go on with
// the stored spelling.
bool SameName(const std::string& a, const std::string& b)
{
    return Upper(a) == Upper(b);
}

// An empty subtype means that the name matched a type itself.
struct TypeAndSubtype {
    std::string type;
    std::string subtype;
};

// What a name typed over the type box names, spelled as stored: a type (no subtype), a subtype of the
// chosen type, of another type, or of the built-in table; none when it names nothing.
std::optional<TypeAndSubtype> FindTypeNamed(PresetBrowserModel& model, const std::string& name,
                                            const std::string& chosenType)
{
    // Types are tried before subtypes, so a name that is both resolves to the type.
    const std::vector<std::string> types = PresetBrowserController::GetTypeNames();
    for (const std::string& type : types)
        if (SameName(type, name))
            return TypeAndSubtype{type, ""};
    // The order of the search decides between equal subtype names. With "Bass" chosen and "Soft"
    // stored under both "Lead" and "Bass", the result is "Bass", whatever the order of the type
    // list.
    std::vector<std::string> searched;
    if (!chosenType.empty())
        searched.push_back(chosenType);
    // The chosen type already stands first; leaving it out here avoids reading its subtypes twice.
    for (const std::string& type : types)
        if (!SameName(type, chosenType))
            searched.push_back(type);
    for (const std::string& type : searched)
        for (const std::string& subtype :
             model.GetSubtypesOfType(type, static_cast<int>(InstrumentCatalogue::kOwnInstrumentId)))
            if (SameName(subtype, name))
                return TypeAndSubtype{type, subtype};
    // Last resort, for subtypes not stored under the types searched. The result here supplies the
    // type, so the subtype keeps the spelling the user typed.
    if (const TypeOfSubtype found = GetTypeOfSubtype(kSubtypeLookupInstrument, name); found.found)
        return TypeAndSubtype{found.type, name};
    return std::nullopt;
}

} // namespace

// The preset manager must already have a browser controller. The initialiser of mInfoModel throws
// otherwise, before this object is registered as a listener, so there is no registration to undo.
PresetInfoViewer::PresetInfoViewer(const std::string& name, IPresetManager& presetManager)
    : SmartComponent(name),
      mPresetManager(presetManager),
      mInfoModel([&presetManager]() -> PresetBrowserController& {
          PresetBrowserController* controller = presetManager.FindPresetBrowserController();
          if (controller == nullptr)
              throw std::runtime_error(kNoController);
          return *controller;
      }())
{
    using namespace DeclarativeUI;
    // Undone in the destructor; the manager would otherwise keep a pointer to a destroyed
    // listener.
    mPresetManager.AddListener(this);
    MakeOwnedSignal(mSave, *this, "Save", e_void_void);
    MakeOwnedSignal(mSaveAs, *this, "SaveAs", e_void_void);
    MakeOwnedSignal(mDisableEdit, *this, "DisableEdit", e_void_void);
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using TextInt = std::function<void(const std::string&, int)>;
    RegisterSlot("AddOrRemoveCharacteristicsView", e_void_string_int,
                 TextInt([this](const std::string& value, int selected) {
                     AddOrRemoveCharacteristicsView(value, selected);
                 }));
    RegisterSlot("AddOrRemoveCharacteristicsSet", e_void_string_int,
                 TextInt([this](const std::string& value, int selected) {
                     AddOrRemoveCharacteristicsSet(value, selected);
                 }));
    RegisterSlot("UpdateInfo", e_void_void, Void([this] { UpdateInfo(); }));
    // The arguments are ignored: whatever the event was, the panel is read and drawn again.
    RegisterSlot("component-event", e_void_string_int, TextInt([this](const std::string&, int) { UpdateInfo(); }));
    RegisterSlot("SaveChanges", e_void_void, Void([this] { SaveChanges(); }));
    RegisterSlot("SavePreset", e_void_int, Int([this](int value) { SavePreset(value); }));
    RegisterSlot("delete-preset", e_void_void, Void([this] { DeletePreset(); }));
    RegisterSlot("SaveAndLoadNextPreset", e_void_void, Void([this] { SaveAndLoadNextPreset(); }));
    // Switches the fields directly, with any non-zero value meaning on, and leaves mEditMode as it
    // is.
    RegisterSlot("ToggleEdit", e_void_int, Int([this](int value) { EnableEditing(value != 0); }));
    PresetBrowserController& controller = Controller();
    controller.SetPresetView(this);
}

PresetInfoViewer::~PresetInfoViewer()
{
    mPresetManager.RemoveListener(this);
    // The controller is looked up again because it may be gone by now. The view is withdrawn only
    // if it is still this one, so a viewer that registered later keeps its place.
    if (PresetBrowserController* controller = mPresetManager.FindPresetBrowserController();
        controller != nullptr && controller->GetPresetView() == this)
        controller->SetPresetView(nullptr);
}

std::unique_ptr<PresetInfoViewer> PresetInfoViewer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared,
                                                           IPresetManager* presetManager)
{
    // Checked before the constructor, which takes the manager by reference and so cannot receive
    // null.
    if (presetManager == nullptr)
        throw std::runtime_error(kNoController);
    auto viewer = std::make_unique<PresetInfoViewer>(name, *presetManager);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // Without the attribute the member keeps its default. When set, it makes
    // UpdateCharacteristicsSets append the entry for adding a new value.
    if (const auto* attribute = XMLUtils::GetAttribute("editable-characteristics", node, style))
        viewer->mEditableCharacteristics = XMLUtils::ReadBoolAttribute(attribute, "editable-characteristics", shared);
    return viewer;
}

// For callers that cannot go on without a controller: it throws instead of returning null. Page()
// and the destructor ask the manager directly because they accept its absence.
PresetBrowserController& PresetInfoViewer::Controller() const
{
    PresetBrowserController* controller = mPresetManager.FindPresetBrowserController();
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

// Null when there is no controller or when its browser component is of another class, so callers
// test the result.
PresetBrowser* PresetInfoViewer::Page() const
{
    PresetBrowserController* controller = mPresetManager.FindPresetBrowserController();
    return controller != nullptr ? dynamic_cast<PresetBrowser*>(controller->GetBrowserComponent()) : nullptr;
}

// One selected row does not count: the panel then shows the playing preset, and the rows of the
// list are used from two upwards.
bool PresetInfoViewer::IsMultiSelection() const
{
    const PresetBrowser* page = Page();
    return page != nullptr && page->mResultList != nullptr && page->mResultList->GetSelection().size() > 1;
}

bool PresetInfoViewer::IsPlaylistPreset() const
{
    return mPresetManager.GetCurrentPreset().id.playlistPreset != 0;
}

// --- children ---------------------------------------------------------------------------------

TextBox* PresetInfoViewer::InitTextBox(const std::string& title, int maxLength, bool editable, bool allowExtra,
                                       bool required)
{
    // A component of another class counts as missing, since the cast gives null for it too.
    // Required boxes throw, while the artist box is optional and its pointer is tested before use.
    auto* box = dynamic_cast<TextBox*>(FindChild(title, true));
    if (box == nullptr) {
        if (required)
            throw std::runtime_error("Mandatory component " + title + " not found");
        return nullptr;
    }
    box->SetInputRestriction(maxLength, WithExtraCharacters(allowExtra).c_str());
    box->mEditOnFocus = false;
    box->mValidateWhenLeft = true;
    box->SetEditable(editable);
    box->AddListener(this);
    return box;
}

BrowserCombobox* PresetInfoViewer::InitCombobox(const std::string& title, int maxLength, const std::string& allowed)
{
    auto* combobox = dynamic_cast<BrowserCombobox*>(FindChild(title, true));
    if (combobox == nullptr)
        throw std::runtime_error("Mandatory component " + title + " not found");
    combobox->AddListener(this);
    // Starts disabled; EnableEditing turns it on once the rights over the shown preset are known.
    combobox->setEnabled(false);
    if (TextBox* box = combobox->GetTextBox()) {
        box->SetInputRestriction(maxLength, allowed.c_str());
        box->mValidateWhenLeft = true;
    }
    // Text typed over the type is resolved by FindTypeNamed when the edits are saved.
    if (combobox->GetMode() == BrowserCombobox::kTypes)
        combobox->SetTypesTyped(true);
    return combobox;
}

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Children are found by title, so the titles used in this method must match those in the
    // interface description. A missing mandatory one stops the loading with an exception that
    // names it.
    mCharacteristicsView = dynamic_cast<SmartFilledComponent*>(FindChild("preset_viewer_characteristics", true));
    if (mCharacteristicsView == nullptr)
        throw std::runtime_error("Mandatory component preset_viewer_characteristics for the characteristics not found");
    mCommentsEditor = InitTextBox("Preset Comments Editor", kCommentMaxLength, true, true, true);
    mNameEditor = InitTextBox("Preset Name Editor", kNameMaxLength, true, false, true);
    mSoundDesignerEditor = InitTextBox("Preset Sound Designer Editor", kPersonMaxLength, true, false, true);
    // Editable whenever the panel edits the preset (a user preset, or any in sound-design mode).
    mArtistEditor = InitTextBox("Preset Artist Editor", kPersonMaxLength, true, false, false);
    mTypeSelector = InitCombobox("Preset Type Selector", kTypeMaxLength, WithExtraCharacters(true));
    mPackSelector = InitCombobox("Preset Pack Selector", kPackMaxLength, ValidFileNameCharacters);
    // Optional: BuildCurrentPresetInfo tests it for null before writing the song and preset names.
    mPlaylistTitle = FindChild("Preset Playlist Title", true);
}

void PresetInfoViewer::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
    // A second call then replaces the sets instead of doubling them.
    mCharacteristicsSets.clear();
    // The first string finds the component; the second is the type name under which its values are
    // kept in mCharacteristicValues and its edits are grouped in SaveCharacteristics.
    for (const auto& [viewName, typeName] :
         {std::pair{"Characteristics Set Styles", "Styles"}, std::pair{"Characteristics Set Genres", "Genres"},
          std::pair{"Characteristics Set Characteristics", "Characteristics"}}) {
        auto* view = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<SmartFilledComponent>(shared, viewName,
                                                                                                 "preset-viewer");
        view->SetItemEditLimits(kSetItemMaxLength, ValidFileNameCharacters);
        mCharacteristicsSets.push_back({typeName, view});
    }
    // Must come before the first display, because UpdateCharacteristicsSets skips a set whose type
    // has no entry in the map.
    RefillCharacteristicValues();
}

void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    UpdateInfo();
    EnableEditing(CanEdit());
    if (IsPlaylistPreset() && mPackSelector != nullptr)
        mPackSelector->setEnabled(false);
    OnCurrentPresetChanged();
}

// --- permissions ---------------------------------------------------------------------------------

bool PresetInfoViewer::DeletePermission() const
{
    const SelectedPresetsInfo& info = mInfoModel.Info();
    // Two or more factory presets are refused outside sound-design mode without asking the
    // controller. The other cases, a single factory preset among them, are left to
    // CanOverwriteCurrentPreset.
    if (info.keys.size() >= 2 && info.factory && !mPresetManager.IsSoundDesignMode())
        return false;
    return Controller().CanOverwriteCurrentPreset();
}

bool PresetInfoViewer::CanDelete() const
{
    return DeletePermission();
}

// Stricter than DeletePermission: a converted preset can still be deleted while its fields stay
// disabled.
bool PresetInfoViewer::CanEdit() const
{
    // A preset converted to a multi and not reloaded since no longer matches its file.
    return DeletePermission() && mPresetManager.GetCurrentPreset().id.convertedFromSingle == 0;
}

// --- display ---------------------------------------------------------------------------------------

SelectedPresetsInfo PresetInfoViewer::BuildCurrentPresetInfo()
{
    PresetBrowserController& controller = Controller();
    PresetBrowserModel& model = controller.GetModel();
    const PresetData& current = mPresetManager.GetCurrentPreset();
    const PresetDataId& id = current.id;
    // The keys stay empty here. UpdateInfo looks at the model's keys after SetInfo and tries to
    // supply one if there is none.
    SelectedPresetsInfo info;
    info.name = id.name;
    // Example: instrumentId 50 with a mode other than 1 and two slots, the first of instrument 5,
    // gives "5"; with a single slot it gives "0". With mode 1 it stays "50".
    int instrument = id.instrumentId;
    // Hosts of several instruments store a single preset under their first slot's instrument.
    if ((instrument == 1 || instrument == 50 || instrument == 60) && id.mode != 1)
        instrument = current.slots.size() >= 2 ? current.slots.front().instrumentId : 0;
    info.instrumentKey = std::to_string(instrument);
    if (const IPlaylistController* playlist = controller.GetPlaylistController(); playlist != nullptr) {
        const int loaded = playlist->GetLoadedEntryIndex();
        const auto& items = playlist->GetItems();
        // The index is tested at both ends before use: it is signed, and the list may be empty or
        // shorter than the index suggests.
        if (loaded >= 0 && static_cast<size_t>(loaded) < items.size()) {
            const PlaylistItem& item = items[static_cast<size_t>(loaded)];
            // The name is compared as well, so an entry that is not the preset now playing does
            // not lend it a file path. Songs and entries without a path are passed over.
            if (!item.isSong && !item.entry.path.empty() && item.entry.name == id.name) {
                info.filePath = item.entry.path;
                // A visible side effect of building the record: FollowPlayingPreset, which builds
                // one just to compare, refreshes this title too. Without a matching entry the
                // title keeps its text.
                if (mPlaylistTitle != nullptr) {
                    const auto [song, preset] = playlist->GetCurrentPresetName();
                    mPlaylistTitle->SetText(song + ": " + preset);
                }
            }
        }
    }
    info.comment = id.comment;
    info.typeName = id.type;
    info.subtypeName = id.subtype;
    info.soundDesigner = id.soundDesigner;
    info.artist = id.artist;
    info.packName = id.bank;
    info.typeKey = model.GetTypeV2Key(info.typeName);
    // The type goes along because the same subtype name can exist under several types.
    info.subtypeKey = model.GetSubtypeV2Key(info.subtypeName, info.typeName);
    info.packKey = model.GetPackKey(info.packName, id.isFactory || mPresetManager.IsSoundDesignMode());
    info.favorite = id.favorite ? "1" : "0";
    info.factory = id.isFactory;
    info.playlistPreset = id.playlistPreset != 0;
    info.characteristics = id.characteristics;
    return info;
}

// The one place that chooses what the panel is about: the selected rows if there are several,
// otherwise the playing preset. Display comes first, then the edit mode and the rights.
void PresetInfoViewer::UpdateInfo()
{
    PresetBrowserController& controller = Controller();
    if (const PresetBrowser* page = Page(); IsMultiSelection()) {
        mInfoModel.SetFromRows(page->mResultList->GetSelection());
        // Marks that the panel no longer shows the playing preset, so FollowPlayingPreset leaves
        // it alone.
        mShownPlaying.reset();
    } else {
        // Kept as a copy, since it is the state FollowPlayingPreset compares against later, while
        // the model's own record can change.
        mShownPlaying = BuildCurrentPresetInfo();
        mInfoModel.SetInfo(*mShownPlaying);
        // Read before this instance followed another's move or rename of it (the list reselected it
        // first): its row is the one the list last read at its file, and a box being typed into stays.
        const PresetDataId& playing = mPresetManager.GetCurrentPreset().id;
        // Without a key the preset could not be edited: EnableEditing wants exactly one for the
        // name box, and saveEdits returns at once when there is none. Factory presets, playlist
        // presets and unnamed ones are not searched for.
        if (mInfoModel.Info().keys.empty() && !playing.isFactory && playing.playlistPreset == 0 &&
            !playing.name.empty())
            if (std::string key = controller.GetModel().KeyOfMovedPreset(
                    NormalizePresetPath(controller.GetPresetFilePath(playing), true));
                !key.empty())
                mInfoModel.Info().keys.push_back(std::move(key));
    }
    DisplayInfo(mInfoModel.Info());
    SetEditMode(true);
    // Needed although SetEditMode was just called: that returns without touching the fields when
    // the mode is already on, and the rights may differ for the preset now shown.
    EnableEditing(CanEdit());
    if (IsPlaylistPreset() && mPackSelector != nullptr)
        mPackSelector->setEnabled(false);
}

// Redraws the panel after the playing preset changed elsewhere, but only if something shown really
// differs, so an unrelated notification does not disturb the boxes.
void PresetInfoViewer::FollowPlayingPreset()
{
    // A redraw now would replace texts that saveEdits is still working with. The request is
    // remembered and SaveChanges carries it out afterwards.
    if (mSaving) {
        mFollowAfterSave = true;
        return;
    }
    if (!mShownPlaying || IsMultiSelection())
        return;
    const SelectedPresetsInfo now = BuildCurrentPresetInfo();
    const SelectedPresetsInfo& shown = *mShownPlaying;
    // Just the displayed fields are compared. A change of the favorite flag or of the file path
    // alone does not cause a redraw.
    if (now.name != shown.name || now.packName != shown.packName || now.typeName != shown.typeName ||
        now.subtypeName != shown.subtypeName || now.comment != shown.comment ||
        now.soundDesigner != shown.soundDesigner || now.artist != shown.artist ||
        now.characteristics != shown.characteristics)
        UpdateInfo();
}

PresetInfoViewer::Characteristics PresetInfoViewer::SelectionCharacteristics()
{
    Characteristics characteristics;
    mInfoModel.GetCharacteristics(characteristics, -1);
    return characteristics;
}

void PresetInfoViewer::DisplayInfo(const SelectedPresetsInfo& info)
{
    const size_t count = info.keys.size();
    // Placeholder for boxes that are empty because the presets differ. With three presets the name
    // box adds the count and shows it as " (3)" after the text; with one preset the placeholder is
    // empty.
    const std::string multiple = count >= 2 ? kMultipleSelection : "";
    if (mNameEditor != nullptr)
        mNameEditor->SetEmptyText(count >= 2 ? multiple + " (" + std::to_string(count) + ")" : "");
    for (TextBox* box : {mSoundDesignerEditor, mArtistEditor, mCommentsEditor})
        if (box != nullptr)
            box->SetEmptyText(multiple);
    for (BrowserCombobox* combobox : {mTypeSelector, mPackSelector})
        if (combobox != nullptr && combobox->GetTextBox() != nullptr)
            combobox->GetTextBox()->SetEmptyText(multiple);
    RefreshCharacteristics(count >= 2 ? SelectionCharacteristics() : info.characteristics);

    // The same presets shown again (the list reselected them): a box the user is typing into keeps
    // what was typed, its caret and its keys, over the value that changed meanwhile (another instance
    // moved the preset, say), which Escape then brings; every other box shows that value.
    const bool samePresets = !info.keys.empty() && info.keys == mShownKeys;
    // Stored after the comparison, ready for the next call. An empty key list does not count as
    // the same presets, so without a row the boxes are overwritten.
    mShownKeys = info.keys;
    // Tells whether the box needs no writing. It answers true when the user's typing has to
    // survive or when the text is already right, and false when the caller must set the text.
    const auto kept = [samePresets](TextBox* box, const std::string& text) {
        if (box == nullptr || !samePresets || !box->IsEditing())
            return false;
        // Being edited but with nothing typed yet: leaving it alone is right only if it already
        // shows the new value.
        if (!box->HoldsTypedText())
            return box->GetText() == text;
        // The new value goes in behind the typed text, which stays in view.
        box->SetGivenText(text);
        return true;
    };
    const auto show = [&kept](TextBox* box, const std::string& text) {
        if (box != nullptr && !kept(box, text))
            box->SetText(text);
    };
    // Handled apart from show() because the name box has its children laid out again after a new
    // text.
    if (mNameEditor != nullptr && !kept(mNameEditor, info.name)) {
        mNameEditor->SetText(info.name);
        mNameEditor->LayoutChildren();
    }
    show(mSoundDesignerEditor, info.soundDesigner);
    show(mArtistEditor, info.artist);
    show(mCommentsEditor, info.comment);
    // A difference in either one blanks the selector, since one text stands for both.
    const bool typeDiffers =
        info.differs.test(SelectedPresetsInfo::kTypeKey) || info.differs.test(SelectedPresetsInfo::kSubtypeKey);
    // The subtype is shown if there is one, otherwise the type: type "Bass" with subtype "Sub"
    // shows "Sub", and with no subtype it shows "Bass".
    const std::string type = typeDiffers ? "" : info.subtypeName.empty() ? info.typeName : info.subtypeName;
    if (mTypeSelector != nullptr && !kept(mTypeSelector->GetTextBox(), type)) {
        mTypeSelector->SetText(type);
        // The box may show just a subtype, so the type it belongs to has to be given separately.
        mTypeSelector->SetChosenType(typeDiffers ? "" : info.typeName);
    }
    const std::string bank = info.differs.test(SelectedPresetsInfo::kPackKey) ? "" : info.packName;
    if (mPackSelector != nullptr && !kept(mPackSelector->GetTextBox(), bank))
        mPackSelector->SetText(bank);
}

// --- editing ---------------------------------------------------------------------------------------

void PresetInfoViewer::RefreshEditing()
{
    EnableEditing(CanEdit());
    if (IsPlaylistPreset() && mPackSelector != nullptr)
        mPackSelector->setEnabled(false);
}

// Turning the mode on needs DeletePermission; without it a request for on is handled like a
// request for off. The mode steers SavePreset, which stores pending edits first, and DeletePreset,
// which drops them. The fields themselves follow CanEdit through RefreshEditing.
void PresetInfoViewer::SetEditMode(bool on)
{
    const bool allowed = DeletePermission();
    if (on && allowed) {
        if (!mEditMode) {
            mEditMode = true;
            RefreshEditing();
        }
        // Already on: the fields are not refreshed here, so a caller that now shows another preset
        // has to do it, as UpdateInfo does.
        return;
    }
    if (mEditMode) {
        mEditMode = false;
        RefreshEditing();
    } else if (allowed) {
        RefreshEditing();
    }
}

void PresetInfoViewer::EnableEditing(bool on)
{
    const bool playlist = IsPlaylistPreset();
    // One name cannot be given to several presets, so exactly one key is required. A playlist
    // preset keeps both its name and its pack.
    if (mNameEditor != nullptr)
        mNameEditor->setEnabled(on && mInfoModel.Info().keys.size() == 1 && !playlist);
    if (mPackSelector != nullptr)
        mPackSelector->setEnabled(on && !playlist);
    for (juce::Component* component : std::initializer_list<juce::Component*>{
             mCommentsEditor, mTypeSelector, mSoundDesignerEditor, mArtistEditor})
        if (component != nullptr)
            component->setEnabled(on);
    // The lists are filled again only when their state really changes, because this method runs on
    // every refresh of the panel.
    if (mCharacteristicsView != nullptr && mCharacteristicsView->isEnabled() != on) {
        mCharacteristicsView->setEnabled(on);
        RefreshCharacteristics(IsMultiSelection() ? SelectionCharacteristics() : mInfoModel.Info().characteristics);
    }
    if (on) {
        if (mNameEditor != nullptr) {
            const int length =
                mPresetManager.GetCurrentPreset().id.instrumentId == kShortNameInstrument ? 13 : kNameMaxLength;
            // Takes back the longer limit and the asterisk that OnCurrentPartChanged allows, so
            // what is typed from here on is a plain name of 13 or 32 characters at most.
            mNameEditor->SetInputRestriction(length, ValidFileNameCharacters);
        }
        if (mPackSelector != nullptr && mPackSelector->GetTextBox() != nullptr)
            mPackSelector->GetTextBox()->SetInputRestriction(kPackMaxLength, ValidFileNameCharacters);
    } else {
        // Sent on each call that turns editing off, even if it was off already.
        DeclarativeUI::EmitOwnedSignal(mDisableEdit);
    }
}

// Prepares the popup without opening it: type, title and message are set here, while the caller
// sets the buttons and then calls Open().
void PresetInfoViewer::OpenPopup(int type, const std::string& title, const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(type);
    // An empty title leaves the title component untouched, which the delete questions rely on.
    if (!title.empty())
        if (DeclarativeUI::SmartComponent* titleComponent = mMessagePopup->GetTitleComponent())
            titleComponent->SetText(title);
    if (DeclarativeUI::SmartComponent* messageComponent = mMessagePopup->GetMessageComponent())
        messageComponent->setVisible(!message.empty());
    mMessagePopup->SetMessage(message);
    mMessagePopup->AutoResizeToMessage(message);
}

bool PresetInfoViewer::SaveChanges()
{
    bool saved = false;
    {
        // The setter restores the flag even if saveEdits throws. The block ends before
        // FollowPlayingPreset is called below, since with the flag still up that method would
        // merely postpone itself again.
        const juce::ScopedValueSetter<bool> saving(mSaving, true);
        saved = saveEdits();
    }
    // The preset that plays followed another instance's change while the edits were written.
    if (std::exchange(mFollowAfterSave, false))
        FollowPlayingPreset();
    return saved;
}

// Works in a fixed order: read the boxes, resolve pack and type to keys, change names and banks,
// record the characteristics, update each preset's file, then refresh the list and report. It
// returns false if the save was refused or a preset was left as it was, and true if there are just
// notes to tell.
bool PresetInfoViewer::saveEdits()
{
    PresetBrowserController& controller = Controller();
    // Refers to the model's own record, which holds the stored state the edits are compared with
    // until the writing is done.
    SelectedPresetsInfo& current = mInfoModel.Info();
    if (!controller.IsViewLoaded() || current.keys.empty())
        return false;
    // Typing in progress is ended in all the boxes before the first text is read below.
    for (TextBox* box : {mNameEditor, mTypeSelector != nullptr ? mTypeSelector->GetTextBox() : nullptr,
                         mPackSelector != nullptr ? mPackSelector->GetTextBox() : nullptr, mSoundDesignerEditor,
                         mArtistEditor, mCommentsEditor})
        if (box != nullptr)
            box->EndEditing();

    PresetBrowserModel& model = controller.GetModel();
    const std::string packText = Trimmed(mPackSelector->GetTextBox() != nullptr ? mPackSelector->GetTextBox()->GetText()
                                                                                : std::string());
    std::string name = mNameEditor->GetText();
    // The asterisk that OnCurrentPartChanged lets into the box is not part of the name: "Pad*" is
    // saved as "Pad".
    if (!name.empty() && name.back() == '*')
        name.pop_back();
    name = Trimmed(name);

    // An unknown pack is created here, so that a key exists for it. An empty text gives 0, which
    // becomes an empty key further down.
    const int packKey = packText.empty() ? 0 : model.GetOrAddPack(packText, mPresetManager.IsSoundDesignMode());
    // Loaded again after the line above, which may have added a pack. The text of the box is set
    // again later from packText.
    mPackSelector->LoadItems();

    std::string type = mTypeSelector->GetCurrentType();
    // The box text is first taken as a subtype even though it may be the name of a type; the steps
    // below sort that out.
    std::string subtype = Trimmed(mTypeSelector->GetTextBox() != nullptr ? mTypeSelector->GetTextBox()->GetText() : "");
    // A name typed over the type (not a new subtype opened with " + New") must name a type or a subtype.
    const std::string shownType = current.subtypeName.empty() ? current.typeName : current.subtypeName;
    if (!subtype.empty() && subtype != shownType && !mTypeSelector->IsNewEntry()) {
        const std::optional<TypeAndSubtype> named = FindTypeNamed(model, subtype, type);
        if (!named) {
            OpenPopup(IMessagePopup::Info, "Operation canceled",
                      "\"" + subtype + "\" is neither a type nor a subtype: choose one from the list of the button, or " +
                          "\"" + BrowserCombobox::kNewEntry + "\" under a type there to make a new subtype.");
            if (mMessagePopup != nullptr) {
                mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
                mMessagePopup->Open();
            }
            // The stored values are put back and the method leaves before any preset has been
            // changed.
            mTypeSelector->StopTextEditing();
            DisplayInfo(current);
            return false;
        }
        // Both are replaced together. Typing "bass" where the type "Bass" is stored gives type
        // "Bass" and an empty subtype.
        type = named->type;
        subtype = named->subtype;
        mTypeSelector->SetChosenType(type);
    }
    // For a subtype that came past the lookup above, because its text was unchanged or it is a new
    // entry, and that has no type chosen.
    if (type.empty() && !subtype.empty()) {
        const TypeOfSubtype found = GetTypeOfSubtype(kSubtypeLookupInstrument, subtype);
        if (found.found) {
            type = found.type;
            mTypeSelector->SetChosenType(type);
        }
    }
    // A box that shows a plain type yields the same text twice: type "Bass" and text "Bass" mean
    // the type without a subtype.
    if (subtype == type)
        subtype.clear();
    // The rows must exist before their keys are asked for below. A subtype needs its type, so the
    // type comes first.
    if (!type.empty()) {
        model.GetOrAddTypeV2(type);
        if (!subtype.empty())
            model.GetOrAddSubtypeV2(subtype, type);
    }
    mTypeSelector->StopTextEditing();
    mTypeSelector->LoadItems();
    // Written again after the reload, with the spelling that was resolved above.
    mTypeSelector->SetText(subtype.empty() ? type : subtype);

    SelectedPresetsInfo edited;
    mNameEditor->SetText(name);
    edited.name = name;
    edited.comment = mCommentsEditor->GetText();
    edited.typeName = type;
    edited.typeKey = model.GetTypeV2Key(type);
    edited.subtypeName = subtype;
    edited.subtypeKey = model.GetSubtypeV2Key(subtype, type);
    // A subtype that has no key is not kept by name. Its key becomes that of the type's nameless
    // row, for instance "7" for row 7, or stays empty when there is no type.
    if (edited.subtypeKey.empty()) {
        edited.subtypeName.clear();
        // A type without a subtype is stored under that type's subtype row of no name.
        const int plain = type.empty() ? 0 : model.GetOrAddSubtypeV2("", type);
        edited.subtypeKey = plain > 0 ? std::to_string(plain) : std::string();
    }
    const bool multiSelection = IsMultiSelection();
    // With nothing usable given for several presets, the type is emptied as well. The loop below
    // can then mark type and subtype as kept where the presets differ.
    if (multiSelection && edited.subtypeKey.empty()) {
        edited.typeName.clear();
        edited.typeKey.clear();
    }
    mPackSelector->SetText(packText);
    edited.packName = packText;
    edited.packKey = packKey > 0 ? std::to_string(packKey) : "";
    edited.soundDesigner = mSoundDesignerEditor->GetText();
    if (mArtistEditor != nullptr)
        edited.artist = mArtistEditor->GetText();
    // The flag counts for one save and is reset at once; the next save must not take an artist box
    // that is merely empty as a wish to clear the artist.
    edited.artistCleared = mArtistCleared;
    mArtistCleared = false;
    edited.favorite = mPresetManager.GetCurrentPreset().id.favorite ? "1" : "0";
    // These values cannot be edited in the panel and are carried over from the stored record.
    edited.instrumentKey = current.instrumentKey;
    edited.factory = current.factory;
    edited.playlistPreset = current.playlistPreset;
    edited.filePath = current.filePath;
    edited.keys = current.keys;
    // A field left empty over presets whose values differ keeps each preset's own value.
    for (const int field : {SelectedPresetsInfo::kName, SelectedPresetsInfo::kComment, SelectedPresetsInfo::kTypeName,
                            SelectedPresetsInfo::kTypeKey, SelectedPresetsInfo::kSubtypeName,
                            SelectedPresetsInfo::kSubtypeKey, SelectedPresetsInfo::kPackName,
                            SelectedPresetsInfo::kPackKey, SelectedPresetsInfo::kSoundDesigner,
                            SelectedPresetsInfo::kArtist})
        edited.differs.set(static_cast<size_t>(field),
                           current.differs.test(static_cast<size_t>(field)) && edited.FieldAt(field).empty());

    std::string errorMessage;
    // Done before the characteristics and the other fields. If it is refused, the stored values
    // are shown again and neither of those is written.
    if (!controller.ChangePresetsNameAndBank(edited, current, errorMessage)) {
        OpenPopup(IMessagePopup::Info, "Operation canceled", errorMessage);
        if (mMessagePopup != nullptr) {
            mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
            mMessagePopup->Open();
        }
        DisplayInfo(current);
        return false;
    }

    bool characteristicsEdited = false;
    // The return value says whether the files get new characteristics, the argument whether a tick
    // was changed. For a single preset the first can be true without the second.
    const bool writeCharacteristics = SaveCharacteristics(characteristicsEdited);
    // Decided before the rows change: `current` is the stored state.
    const bool categoriesChange = ChangesCategories(edited, current, characteristicsEdited);
    // A copy, because current refers into mInfoModel, which UpdateInfo fills anew.
    const std::vector<std::string> keys = current.keys;
    // Each preset changes whole or not at all: those left as they were are named, with why.
    std::vector<std::pair<std::string, std::string>> unchanged;
    std::vector<std::pair<std::string, std::string>> notes;
    for (const std::string& key : keys) {
        const std::string name = controller.GetPresetIdentityByKey(key).name;
        // Caught inside the loop, so one preset that fails does not keep the rest from being
        // updated. The reason is collected for the popup at the end.
        try {
            if (!controller.UpdatePresetFileFromInfo(edited, key, writeCharacteristics))
                unchanged.emplace_back(name, "its file cannot be read");
            else if (!controller.GetLastEditNote().empty())
                notes.emplace_back(name, controller.GetLastEditNote());
        } catch (const std::exception& error) {
            unchanged.emplace_back(name, error.what());
        }
    }
    // A rename or a comment leaves every bank, type, designer, artist and
    // characteristic in use: nothing can become orphaned and no category
    // list can change, so those database-wide passes are skipped.
    if (categoriesChange) {
        // Comes after the loop, when the presets no longer refer to the entries they have given
        // up.
        controller.RemoveOrphanEntries(false);
        controller.UpdateSmartFilledControllers(false);
    }
    // Without a category change the list keeps its rows: only the edited ones are read again.
    const auto refreshList = [&](bool reselectCurrent) {
        if (categoriesChange)
            controller.filterPresetList(true, reselectCurrent);
        else
            controller.RefilterEditedPresets(keys, reselectCurrent);
    };
    // The bit is clear for a single preset and for several that share a name or were given one. It
    // is set when presets with different names keep them.
    if (!edited.differs.test(SelectedPresetsInfo::kName)) {
        // The flag covers just the refresh of the list, and is lowered before the listeners are
        // told below.
        mPresetManager.SetInfoPanelEditing(true);
        refreshList(true);
        mPresetManager.SetInfoPanelEditing(false);
        // A copy is walked through, so a listener that registers or leaves during its callback
        // does not invalidate the loop.
        const std::set<IPresetManager::IListener*> listeners = mPresetManager.GetListeners();
        for (IPresetManager::IListener* listener : listeners)
            listener->OnCurrentPresetChanged();
    } else {
        // The current preset is not reselected after editing several rows.
        refreshList(!multiSelection);
    }
    if (IsPlaylistPreset())
        mPresetManager.SelectPart(0, -1);
    FocusResultListIfInside();
    if (!unchanged.empty() || !notes.empty()) {
        const std::string left = unchanged.empty() ? std::string()
                                                   : "These presets were left as they were: " +
                                                         StringUtils::NamesWithReasons(unchanged) + ". ";
        const std::string noted =
            notes.empty() ? std::string() : "These presets changed, but: " + StringUtils::NamesWithReasons(notes) + ".";
        OpenPopup(IMessagePopup::Error, "Changes not saved", left + noted);
        if (mMessagePopup != nullptr) {
            mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
            mMessagePopup->Open();
        }
        // Notes alone still count as saved; a preset that was left unchanged does not.
        return unchanged.empty();
    }
    return true;
}

// Hands the keyboard back to the list after an edit, but only if the focus is on this panel or
// inside it. A save started from elsewhere then does not pull the focus away, and mKeysStay
// prevents it when the user has moved to another control.
void PresetInfoViewer::FocusResultListIfInside()
{
    PresetBrowser* page = Page();
    if (mKeysStay || page == nullptr || page->mResultList == nullptr)
        return;
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == this || (focused != nullptr && isParentOf(focused)))
        page->mResultList->FocusList();
}

void PresetInfoViewer::DeletePreset()
{
    PresetBrowserController& controller = Controller();
    if (!controller.IsViewLoaded())
        return;
    // Edits not yet saved are dropped first: the stored values return to the boxes and edit mode
    // ends before the question appears.
    if (mEditMode) {
        DisplayInfo(mInfoModel.Info());
        SetEditMode(false);
    }
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    if (!DeletePermission()) {
        OpenPopup(IMessagePopup::Delete, "", "You are not allowed to delete the selected presets");
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mMessagePopup->Open();
        return;
    }
    const size_t count = mInfoModel.Info().keys.size();
    // Without a key there is nothing to ask about, and the popup is not opened.
    if (count == 0)
        return;
    // One key reads "delete 1 preset?", three keys read "delete 3 presets?".
    OpenPopup(IMessagePopup::Delete, "",
              "Are you sure you want to delete " + std::to_string(count) + " preset" + (count >= 2 ? "s" : "") +
                  "?");
    // A local copy for the callback, which thus holds the popup and the controller but not this
    // viewer. Both must still exist when the button is pressed.
    MessagePopup* popup = mMessagePopup;
    mMessagePopup->SetButton(
        0, "Ok",
        [&controller, popup] {
            if (controller.DeleteSelectedPresets()) {
                if (controller.GetLastDeleteNote().empty())
                    return true;
                // The popup stays, telling which preset plays now.
                popup->TellInfo(controller.GetLastDeleteNote());
                return false;
            }
            // The popup stays, telling what was not deleted and why.
            popup->TellError(controller.GetLastDeleteFailure());
            return false;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// With edits pending, they are stored first, and the Save signal follows only if that succeeded. A
// value of 0 does nothing.
void PresetInfoViewer::SavePreset(int value)
{
    if (value == 0)
        return;
    if (mEditMode) {
        if (!SaveChanges())
            return;
        // The deferral surrounds just the signal. SaveChanges has already had the list refreshed
        // by then.
        mPresetManager.SetBrowserRefreshDeferred(true);
        DeclarativeUI::EmitOwnedSignal(mSave);
        mPresetManager.SetBrowserRefreshDeferred(false);
        return;
    }
    mPresetManager.SetBrowserRefreshDeferred(false);
    DeclarativeUI::EmitOwnedSignal(mSave);
}

// The move to the next preset does not depend on the result of the save.
void PresetInfoViewer::SaveAndLoadNextPreset()
{
    SaveChanges();
    Controller().MoveAndLoadPreset({1, 0.0f});
}

// Shortcuts for sound-design mode while the panel is visible. Returning true consumes the key;
// false lets JUCE offer it to other components.
bool PresetInfoViewer::keyPressed(const juce::KeyPress& key)
{
    if (!mPresetManager.IsSoundDesignMode() || !isVisible())
        return false;
    switch (key.getTextCharacter()) {
    case 'q':
        SetEditMode(true);
        if (mPackSelector != nullptr && mPackSelector->GetTextBox() != nullptr)
            mPackSelector->GetTextBox()->SetEditing(false);
        return true;
    case 'z':
        // Saved before the mode is switched off, because leaving it refreshes the fields.
        SaveChanges();
        SetEditMode(false);
        return true;
    case 'd':
        Controller().MoveAndLoadPreset({1, 0.0f});
        return true;
    default:
        return false;
    }
}

void PresetInfoViewer::onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated)
{
    // An edit left for another control (Tab, a click on it): the keys stay where the user took them.
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    const juce::Component* edited = component;
    // A selector's box, not the selector: its button is another control.
    if (const auto* selector = dynamic_cast<const BrowserCombobox*>(component);
        selector != nullptr && selector->GetTextBox() != nullptr)
        edited = selector->GetTextBox();
    // True if the focus went to something other than the edited box and its children. With no
    // focus at all it is false.
    const bool left = edited != nullptr && focused != nullptr && focused != edited && !edited->isParentOf(focused);
    // Holds for the rest of this call, since both paths below end up in FocusResultListIfInside,
    // the first one by way of the save.
    const juce::ScopedValueSetter<bool> keys(mKeysStay, left);
    if (validated) {
        // Tells an artist the user emptied from a box that was blank all along. It is true only if
        // the event came from the artist box itself.
        mArtistCleared = component != nullptr && component == mArtistEditor && mArtistEditor->GetText().empty();
        SaveChanges();
        return;
    }
    // Called for its exception alone: it throws if there is no controller.
    Controller();
    FocusResultListIfInside();
}

bool PresetInfoViewer::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component)
{
    // The field's editor hands Escape on after it has taken the typing back: it goes no further.
    return component != nullptr && isParentOf(component) && component->hasKeyboardFocus(true);
}

void PresetInfoViewer::OnCurrentPartChanged(const PresetDataId& identity, int /*part*/, int /*subPart*/)
{
    if (IsMultiSelection() || mNameEditor == nullptr)
        return;
    // One character above the limits EnableEditing sets, 14 against 13 and 33 against 32, so that
    // an asterisk fits behind a name of full length.
    const int length = identity.instrumentId == kShortNameInstrument ? 14 : kNameMaxLength + 1;
    const std::string allowed = std::string(ValidFileNameCharacters) + "*";
    // Set before the text, so the name is put in under the wider limit.
    mNameEditor->SetInputRestriction(length, allowed.c_str());
    mNameEditor->SetText(mPresetManager.GetCurrentPreset().id.name);
}

// --- characteristics ------------------------------------------------------------------------------

void PresetInfoViewer::RefillCharacteristicValues()
{
    // The cached lists are replaced whole. The entry for adding a value, which
    // UpdateCharacteristicsSets appends to them, goes too and is appended again at the next
    // display.
    mCharacteristicValues.clear();
    for (auto& [type, values] : Controller().GetCharacteristicsByType())
        mCharacteristicValues[type] = std::move(values);
}

// Gives the same values to both displays: the view lists just these, while the sets list what is
// offered and tick these.
void PresetInfoViewer::RefreshCharacteristics(const Characteristics& characteristics)
{
    UpdateCharacteristicsView(characteristics);
    UpdateCharacteristicsSets(characteristics);
}

void PresetInfoViewer::UpdateCharacteristicsView(const Characteristics& characteristics)
{
    if (mCharacteristicsView == nullptr)
        return;
    std::vector<std::string> values = AllValues(characteristics);
    SortCaseInsensitive(values);
    // The items and the selection are the same list, so what the view shows is fully selected.
    mCharacteristicsView->SetItemNames(values, IsMultiSelection(), true);
    mCharacteristicsView->SelectItems(values, false);
}

void PresetInfoViewer::UpdateCharacteristicsSets(const Characteristics& characteristics)
{
    const bool multiSelection = IsMultiSelection();
    const std::vector<std::string> selected = AllValues(characteristics);
    for (const CharacteristicsSet& set : mCharacteristicsSets) {
        const auto found = mCharacteristicValues.find(set.setName);
        if (found == mCharacteristicValues.end())
            continue;
        // A reference into the cache: the entry for adding a value stays at its end, and the test
        // of back() keeps it from being appended again at each refresh.
        std::vector<std::string>& offered = found->second;
        const std::string addItem = set.component->GetAddItemText();
        if (mEditableCharacteristics && (offered.empty() || offered.back() != addItem))
            offered.push_back(addItem);
        set.component->SetItemNames(offered, multiSelection, true);
        // Receives the values of all types, not just those of this set.
        set.component->SelectItems(selected, false);
    }
}

// Carries a tick made in the sets over to the view. The view's list is built again from what the
// sets have selected, so a removed value disappears from it, and the change is saved at once.
void PresetInfoViewer::AddOrRemoveCharacteristicsView(const std::string& value, int selected)
{
    if (mCharacteristicsView != nullptr) {
        mCharacteristicsView->AddOrRemoveName(selected > 0, value, false, false);
        std::vector<std::string> values;
        for (const CharacteristicsSet& set : mCharacteristicsSets) {
            const std::vector<std::string> names = set.component->GetSelectedNames();
            values.insert(values.end(), names.begin(), names.end());
        }
        SortCaseInsensitive(values);
        mCharacteristicsView->SetItemNames(values, IsMultiSelection(), false);
        mCharacteristicsView->SelectItems(values, false);
    }
    SaveChanges();
}

// The opposite direction: the selection of the view is carried over to the sets, then saved.
void PresetInfoViewer::AddOrRemoveCharacteristicsSet(const std::string& value, int selected)
{
    if (!mCharacteristicsSets.empty()) {
        const std::vector<std::string> summary =
            mCharacteristicsView != nullptr ? mCharacteristicsView->GetSelectedNames() : std::vector<std::string>{};
        for (const CharacteristicsSet& set : mCharacteristicsSets) {
            const std::vector<std::string> names = set.component->GetAllNames();
            // Only sets that list the value are asked to change it, so a style is not handed to
            // the genres.
            if (std::find(names.begin(), names.end(), value) != names.end())
                set.component->AddOrRemoveName(selected > 0, value, false, false);
            set.component->SelectItems(summary, false);
        }
    }
    SaveChanges();
}

bool PresetInfoViewer::ChangesCategories(const SelectedPresetsInfo& edited, const SelectedPresetsInfo& stored,
                                         bool characteristicsEdited)
{
    // With several keys the stored record does not speak for each preset, and the comparison below
    // would prove nothing, so a change is assumed.
    if (characteristicsEdited || edited.artistCleared || stored.keys.size() != 1)
        return true;
    // Name and comment are left out, as they belong to no category: editing the comment of one
    // preset gives false and spares the passes over the whole database.
    return edited.typeKey != stored.typeKey || edited.subtypeKey != stored.subtypeKey ||
           edited.packKey != stored.packKey || edited.soundDesigner != stored.soundDesigner ||
           edited.artist != stored.artist;
}

bool PresetInfoViewer::SaveCharacteristics(bool& edited)
{
    SelectedPresetsInfoModel::CharacteristicEdits edits;
    size_t recordCount = 0;
    for (const CharacteristicsSet& set : mCharacteristicsSets) {
        // If two sets carried the same type name, the first would count and its records would not
        // be doubled.
        if (edits.count(set.setName) != 0)
            continue;
        auto& records = edits[set.setName];
        for (const auto& [name, ticked] : set.component->GetPendingChanges())
            records.emplace_back(name, ticked != 0);
        recordCount += records.size();
    }
    edited = recordCount > 0;
    // No tick was touched over several presets, so each keeps its own characteristics. Going on
    // would hand one common selection to all of them.
    if (IsMultiSelection() && recordCount == 0)
        return false;
    // The full selection per type, next to the single changes in edits; ApplyCharacteristics
    // receives both.
    Characteristics selected;
    for (const CharacteristicsSet& set : mCharacteristicsSets)
        if (selected.count(set.setName) == 0)
            selected[set.setName] = set.component->GetSelectedNames();
    if (mInfoModel.ApplyCharacteristics(selected, edits)) {
        // The offered values are those some preset uses: unchanged ticks
        // rewrite the same links and leave them as they are.
        if (edited)
            RefillCharacteristicValues();
        RefreshCharacteristics(selected);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
