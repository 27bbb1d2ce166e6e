// The presets and filters the hardware-controller manager shows: through the
// screen tree, as the essential keyboard's three pages, or as a field message.
#include "Midi/OutputHWManager.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/playlists/PlaylistPresetEntry.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr int32_t kTwoPartsInstrument = 60;
// DisplayPresetFields looks up a name only for ids 1 to 104; any other id is shown as "Preset".
constexpr int32_t kLastCatalogueInstrument = 104;

// Only name, bank and instrument count. Two ids that differ in type, mode or favourite mark are
// still the same preset here.
bool SameIdentity(const PresetDataId& first, const PresetDataId& second)
{
    return first.name == second.name && first.bank == second.bank && first.instrumentId == second.instrumentId;
}

// Both parts must be filled: mode 1 and instrument 60 with parts 12 and 0 does not qualify.
// HasTwoPartIdentity applies the same test to the stored identity, so change the two together.
bool IsTwoPartMulti(const PresetDataId& id)
{
    return id.mode == 1 && (id.instrumentId == kTwoPartsInstrument || id.instrumentId == 1) && id.instrumentPart1 != 0
           && id.instrumentPart2 != 0;
}

bool IsMultiPartInstrument(int32_t id)
{
    return id == 1 || id == 50 || id == kTwoPartsInstrument;
}

// The instrument a preset is shown with: a multi-part preset names a part's instrument.
int32_t ShownInstrument(const PresetData& preset)
{
    const PresetDataId& id = preset.id;
    // A preset with both parts filled keeps its own id; only an incomplete one is shown under a
    // part's instrument.
    if (!IsMultiPartInstrument(id.instrumentId) || IsTwoPartMulti(id))
        return id.instrumentId;
    // The first part that is filled wins: instrument 60 with parts 0 and 12 is shown as 12.
    if (id.instrumentPart1 != 0)
        return id.instrumentPart1;
    if (id.instrumentPart2 != 0)
        return id.instrumentPart2;
    // The slots are consulted only when the id names no part, and only if there are at least two.
    // The result may still be 0, which the caller shows without an instrument name.
    if (preset.slots.size() >= 2)
        return preset.slots[0].instrumentId != 0 ? preset.slots[0].instrumentId : preset.slots[1].instrumentId;
    return 0;
}

std::string TypeText(const PresetDataId& id)
{
    return id.subtype.empty() ? id.type : id.subtype;
}

} // namespace

// True when the preset to show is not the loaded one. A caller that knows it is loaded skips the
// comparison; without a preset manager there is nothing to compare with, so the preset counts as
// not loaded.
bool OutputHWManager::ComputeBrowsingElsewhere(const PresetData& preset, bool isLoaded) const
{
    if (isLoaded)
        return false;
    PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        return true;
    RequireBrowserController();
    // The browser's target part is always the whole preset here.
    const PresetData& current = presets->GetCurrentPreset();
    // The test for empty slots also guards the front() call on the current preset's slots below.
    if (current.id.instrumentId != kTwoPartsInstrument || IsTwoPartMulti(current.id) || current.slots.empty())
        return !SameIdentity(preset.id, current.id);
    // An incomplete two-part preset: its parts are compared.
    const PresetDataId& shown = preset.slots.empty() ? preset.id : preset.slots.front();
    // A preset without slots is compared by its own id, against the loaded preset's own id in mode
    // 1 and against its first slot otherwise.
    const PresetDataId& loaded = preset.slots.empty() && current.id.mode == 1 ? current.id : current.slots.front();
    return !SameIdentity(shown, loaded);
}

std::string OutputHWManager::GetPresetDisplayName(const PresetData& preset) const
{
    RequireBrowserController();
    // The browser's target part is always the whole preset here: the preset's own name.
    return preset.id.name.empty() ? "Browse to load" : preset.id.name;
}

// Stores the state first and then takes one of three routes, the screen tree having priority over
// the essential keyboard's pages and the field message. The display methods read
// mBrowsingElsewhere, so it must be set before they run.
void OutputHWManager::DisplayPreset(const PresetData& preset, bool resetBrowser, bool isLoaded)
{
    // A refusal comes before anything is stored, so the held preset, the identity and the count
    // stay as they were.
    if (mControllerBrowser != nullptr && !mControllerBrowser->AcceptsPresetDisplay())
        return;
    const bool elsewhere = ComputeBrowsingElsewhere(preset, isLoaded);
    mHeldPreset = preset;
    mBrowsingElsewhere = elsewhere;
    // The identity follows the loaded preset only. While another one is browsed,
    // HasTwoPartIdentity still answers for the loaded one.
    if (!elsewhere)
        SetPresetIdentity(preset.id);
    ++mShownPresets;
    if (mControllerBrowser != nullptr)
        DisplayPresetOnScreens(preset, resetBrowser);
    else if (IsEssentialController())
        DisplayPresetPages(preset, resetBrowser);
    else if (mController != nullptr)
        DisplayPresetFields(preset);
}

void OutputHWManager::DisplayPresetOnScreens(const PresetData& preset, bool resetBrowser)
{
    MidiControllerBrowser& root = *mControllerBrowser;
    const PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    const bool multi = IsTwoPartMulti(preset.id);
    root.EmitPresetShown();
    root.Emit(MidiControllerBrowser::kLikeChanged, preset.id.favorite ? 1 : 0);
    // The value sent is 1 while the preset shown is not the loaded one.
    root.Emit(MidiControllerBrowser::kIsCurrentPresetHighlighted, mBrowsingElsewhere ? 1 : 0);
    // The loaded preset's name goes out even when another preset is shown, and is empty without a
    // preset manager.
    root.Emit(MidiControllerBrowser::kLoadedPresetName, presets != nullptr ? presets->GetCurrentPreset().id.name : "");
    root.Emit(MidiControllerBrowser::kPresetMultiChanged, multi ? 1 : 0);
    root.UpdateAddPartButtonText();
    root.OnControlledSlotChanged(GetPartSelection());
    root.UpdatePresetIdentity();
    // Needs a complete two-part preset that is also the loaded one; while browsing elsewhere the
    // controls stay hidden.
    root.Emit(MidiControllerBrowser::kShowSlotControls, multi && !mBrowsingElsewhere ? 1 : 0);
    if (!root.IsShown())
        root.Display(true);
    if (resetBrowser)
        root.ShowPresetBrowsing();
}

void OutputHWManager::DisplayPresetPages(const PresetData& preset, bool resetBrowser)
{
    // The lamps are refreshed only for the loaded preset, not for one merely browsed.
    if (!mBrowsingElsewhere) {
        // At most one lamp refresh per period: later presets wait for the lamp timer.
        if (IsTimerRunning(kLampTimer)) {
            mLampsPending = true;
        } else {
            WriteEssentialLamps();
            StartTimer(kLampTimer, kLampPeriodMs);
        }
    }
    // Done before the fields are filled, because the state read below decides the second and third
    // field.
    if (resetBrowser)
        mEssentialBrowser.GoTo<BrowsingPresetsState>();
    DisplayMessage::Fields fields{{1, GetPresetDisplayName(preset)}};
    const JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    if (mEssentialBrowser.GetCurrentStateId() == CVE3Browser::kControllingPart) {
        // The led state is one above the part number: state 2 reads "Controlling Part 1".
        fields[2] = "Controlling Part " + std::to_string(mPartLedState - 1);
        fields[3] = DisplayMessage::Byte(9);
    } else if (!browser.IsPlaylistActive() && preset.id.playlistPreset == 0) {
        // The type is shown only if no playlist is active and the preset is not a playlist's own;
        // either one switches to the song name.
        fields[2] = TypeText(preset.id);
        fields[3] = DisplayMessage::Byte(DisplayMessage::CategoryCodes(preset.id.type).second);
    } else {
        fields[2] = GetPlaylistTexts(mBrowsingElsewhere, false).first;
        fields[3] = "";
    }
    // The page depends on equal file paths, not on mBrowsingElsewhere, which compares name, bank
    // and instrument and sometimes only a part. The two answers can therefore differ.
    const PresetManager* presets = mController->GetPresetManager();
    const bool loaded = presets != nullptr
                        && PresetFolders::BuildPresetFilePath(preset.id, "", preset.id.isFactory)
                               == PresetFolders::BuildPresetFilePath(presets->GetCurrentPreset().id, "",
                                                                     presets->GetCurrentPreset().id.isFactory);
    SendScreenPages({DisplayMessage::PageMessage(loaded ? DisplayMessage::kLoadedPresetPage
                                                        : DisplayMessage::kBrowsedPresetPage,
                                                 fields, false),
                     DisplayMessage::TitlePage(0, ""), RefreshedButtonsPage()});
}

// Returns the song name and the entry's text, for the entry under the cursor if selected is true
// and for the loaded one otherwise. entryText matters only for the loaded entry: it takes the
// display text from the list instead of the controller's current name.
std::pair<std::string, std::string> OutputHWManager::GetPlaylistTexts(bool selected, bool entryText) const
{
    const IPlaylistController* playlists = RequireBrowserController().GetPlaylistController();
    if (playlists == nullptr)
        return {};
    // The display text of a preset entry; nothing for a song header or a position outside the list.
    const auto entryAt = [playlists](int index) {
        const std::vector<JuceOndrelLib::PlaylistItem>& items = playlists->GetItems();
        // The range tests must come first, as isSong is read from the element itself. A negative
        // index is caught before the cast would turn it into a huge one.
        if (index < 0 || static_cast<size_t>(index) >= items.size() || items[static_cast<size_t>(index)].isSong)
            return std::string();
        return playlists->GetPresetDisplayName(items[static_cast<size_t>(index)].entry, false);
    };
    if (selected)
        return {playlists->GetCurrentSongName(), entryAt(playlists->GetCurrentEntryIndex())};
    const std::pair<std::string, std::string> current = playlists->GetCurrentPresetName();
    return {current.first, entryText ? entryAt(playlists->GetLoadedEntryIndex()) : current.second};
}

void OutputHWManager::DisplayPresetFields(const PresetData& preset)
{
    JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    DisplayMessage::Fields fields;
    // In a playlist the song name fills fields 1 and 3 and the entry field 2, with no favourite
    // mark.
    if (browser.IsPlaylistActive() || preset.id.playlistPreset != 0) {
        const auto [song, entry] = GetPlaylistTexts(mBrowsingElsewhere, true);
        fields = {{1, song}, {2, entry}, {3, song}};
    } else {
        const int32_t instrument = ShownInstrument(preset);
        const std::string instrumentName =
            instrument > 0 && instrument <= kLastCatalogueInstrument
                ? InstrumentCatalogue::GetName(static_cast<uint32_t>(instrument))
                : std::string();
        std::string name = GetPresetDisplayName(preset);
        const PresetManager* presets = mController->GetPresetManager();
        // The loaded preset's name gets a leading asterisk, and so does a browsed preset of the
        // same name. Others get a blank, so Pad becomes "*Pad" or " Pad" and the length stays
        // equal.
        if (!mBrowsingElsewhere)
            name = "*" + name;
        else
            name = (presets != nullptr && name == presets->GetCurrentPreset().id.name ? "*" : " ") + name;
        fields = {{1, instrumentName.empty() ? "Preset" : instrumentName},
                  {2, name},
                  {3, TypeText(preset.id)},
                  {4, preset.id.favorite ? GetFavouriteMark() : ""}};
    }
    SendHardwareDisplay(DisplayMessage::FieldMessage(fields), true);
}

// Passing true for isLoaded skips the comparison, so unless the screen tree refuses the display,
// mBrowsingElsewhere becomes false and the stored identity is renewed.
void OutputHWManager::DisplayCurrentPreset(bool resetBrowser)
{
    PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        return;
    DisplayPreset(presets->GetCurrentPreset(), resetBrowser, true);
}

// The display is remembered and counted before any route is chosen, so that happens even when
// nothing is sent.
void OutputHWManager::DisplayFilter(const JuceOndrelLib::BrowsingDisplay& display)
{
    mBrowsingDisplay = display;
    ++mBrowsingDisplays;
    if (mControllerBrowser != nullptr) {
        mControllerBrowser->EmitFilterShown(display);
        return;
    }
    if (mController == nullptr)
        return;
    if (IsEssentialController()) {
        // Only while the filters are browsed (the keyboard's filter state holds that flag).
        if (!mFilterBrowsing || (display.label.empty() && display.category.empty()))
            return;
        // The two lookups use different halves of the code pair: the label gives the first code,
        // for field 3, and the category the second, for the title page.
        SendScreenPages({DisplayMessage::PageMessage(DisplayMessage::kFilterPage,
                                                     {{1, display.label},
                                                      {3, DisplayMessage::Byte(DisplayMessage::CategoryCodes(display.label).first)}},
                                                     false),
                         DisplayMessage::TitlePage(DisplayMessage::CategoryCodes(display.category).second, display.category),
                         RefreshedButtonsPage()});
        return;
    }
    const bool withPresets = mController->GetPresetManager() != nullptr;
    if (IsPetrel3()) {
        // The browser's lists carry no kind in this product: the list kind 1 is sent.
        if (withPresets)
            RequireBrowserController();
        SendHardwareDisplay(DisplayMessage::FieldMessage(DisplayMessage::FilterFields(display, false, true, withPresets ? 1 : 0)),
                            true);
        return;
    }
    // Decoration is left out only while a playlist is active and the filters are not being
    // browsed. Without a preset manager the browser controller is not asked for.
    const bool decorate = !withPresets || !RequireBrowserController().IsPlaylistActive() || mFilterBrowsing;
    SendHardwareDisplay(DisplayMessage::FieldMessage(DisplayMessage::FilterFields(display, decorate, false, 0)), true);
}

void OutputHWManager::SetFilterBrowsing(bool on)
{
    // A repeated call with the same value must not reopen the filters or leave them twice.
    if (on == mFilterBrowsing)
        return;
    // Set before DisplayFilter is called, which sends nothing to the essential keyboard while the
    // flag is off.
    mFilterBrowsing = on;
    const bool ownScreens = IsEssentialController() || IsClaveroMk3();
    if (on) {
        // Controllers without screens of their own only get the browser's present filter entry,
        // and turning the mode off sends them nothing.
        if (!ownScreens) {
            DisplayFilter(RequireBrowserController().GetBrowsingDisplay());
            return;
        }
        // With an active playlist only the flag changes; no filter list is opened.
        if (RequireBrowserController().IsPlaylistActive())
            return;
        mController->OpenPresetBrowserFilters();
        // The Clavero mk3's screen tree shows the filters itself.
        if (!IsEssentialController())
            return;
        mEssentialBrowser.GoTo<BrowsingFiltersState>();
        DisplayFilter(RequireBrowserController().GetBrowsingDisplay());
        return;
    }
    if (!ownScreens)
        return;
    // The browser leaves its filter mode first, then the screens go back to the presets.
    RequireBrowserController().LeaveHardwareFilterMode();
    ReturnToPresetBrowsing();
}

// The two steps are independent: a screen tree and the essential keyboard's state are each
// switched if present.
void OutputHWManager::ReturnToPresetBrowsing()
{
    // The browser's target part is always the whole preset here, so it is preset browsing
    // (never the adding or replacing of a part).
    if (mControllerBrowser != nullptr)
        mControllerBrowser->ShowPresetBrowsing();
    if (IsEssentialController())
        mEssentialBrowser.GoTo<BrowsingPresetsState>();
}

// True means the step was used up by going one list up and the filters stay open. False means
// there was no list to go up to, or this controller is not browsing filters. mFilterBrowsing is
// not changed here.
bool OutputHWManager::LeaveFilterBrowsing()
{
    if (IsEssentialController()) {
        if (mEssentialBrowser.GetCurrentStateId() != CVE3Browser::kBrowsingFilters)
            return false;
    } else if (!IsClaveroMk3()) {
        return false;
    }
    JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    // Walking the lists above a category's values, leaving goes one list up first.
    if (!browser.IsHardwareFilterMode() && browser.IsBelowTopBrowseList()) {
        browser.BrowseBack();
        return true;
    }
    if (IsEssentialController())
        mEssentialBrowser.GoTo<BrowsingPresetsState>();
    return false;
}

// Shows again what the browser stands on: the filter entry while filters are browsed, otherwise
// the loaded preset. The step is handed back unchanged.
int OutputHWManager::SyncWithBrowser(int step)
{
    JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    if (mFilterBrowsing) {
        const JuceOndrelLib::BrowsingDisplay entry = browser.GetBrowsingDisplay();
        // An entry lacking its label or category is not sent, so the display keeps what it had.
        if (!entry.label.empty() && !entry.category.empty())
            DisplayFilter(entry);
        return step;
    }
    if (mControllerBrowser != nullptr)
        mControllerBrowser->ResendHardwareState(false);
    // The browser's target part is always the whole preset here.
    DisplayCurrentPreset(true);
    return step;
}

// Part 0 means the whole preset and returns to the loaded one; other parts open the screen for
// adding or replacing a part. The selection is stored in either case.
void OutputHWManager::SelectPartForLoading(int part)
{
    mSelectedPart = part;
    if (mControllerBrowser != nullptr && part >= 0 && part <= 2)
        mControllerBrowser->Emit(MidiControllerBrowser::kHotswappedSlotChanged, part);
    if (part == 0) {
        DisplayCurrentPreset(true);
        return;
    }
    // A part slot already holding an instrument is replaced, an empty one gets one added.
    const PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    const std::vector<PresetDataId>* slots = presets != nullptr ? &presets->GetCurrentPreset().slots : nullptr;
    // Parts count from 1 and slots from 0, so part 2 looks at slots[1]. The range is tested before
    // the access; a part beyond the list counts as added.
    const bool replacing = slots != nullptr && part > 0 && static_cast<size_t>(part) <= slots->size()
                           && (*slots)[static_cast<size_t>(part - 1)].instrumentId != 0;
    mAddPartText = (replacing ? "Replacing Part " : "Adding Part ") + std::to_string(part);
    if (mControllerBrowser != nullptr) {
        // The text is sent before the part screen opens, so the screen does not come up with the
        // previous part's text.
        mControllerBrowser->Emit(MidiControllerBrowser::kSetTextForAddOrReplaceSlot, mAddPartText);
        mControllerBrowser->UpdateAddPartButtonText();
        mControllerBrowser->ShowPartBrowsing();
    } else if (IsEssentialController()) {
        mEssentialBrowser.GoTo<AddingOrReplacingPartState>();
    }
}

// The mode is kept even without a screen tree to tell.
void OutputHWManager::SetLikedMode(bool on)
{
    mLikedMode = on;
    if (mControllerBrowser != nullptr)
        mControllerBrowser->Emit(MidiControllerBrowser::kLikedModeChanged, on ? 1 : 0);
}

} // namespace Ondrel::WrapperLib
