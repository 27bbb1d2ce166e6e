/*
 * Lists the values of one filter category and keeps the cursor on the filter the preset browser
 * shows. Encoder events go to the manager and do not move the list directly; the browser's
 * filter-shown signal leads to SetFilteringModeFromString, which picks the mode, rebuilds the list
 * if the mode changed and places the cursor. ValueNames is the common source for the rows and for
 * the step counts sent back to the browser. The manager holds the names remembered per browser
 * state and a flag asking for one of them to be restored.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3BrowseFiltersScreen.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/filters/FilterCharacteristicsController.h"
#include "PresetBrowser/filters/FilterSubtypesController.h"
#include "PresetBrowser/filters/FilterTypesController.h"
#include "PresetBrowser/filters/FilterVariationsController.h"
#include "PresetBrowser/filters/PacksController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

const char* TitleOf(int32_t mode)
{
    switch (mode) {
    case CV3BrowseFiltersScreen::kInstruments:
        return "INSTRUMENTS";
    case CV3BrowseFiltersScreen::kGenres:
        return "GENRES";
    case CV3BrowseFiltersScreen::kBanks:
        return "BANKS";
    default:
        // Subtypes land here too, but UpdateScreenContent titles that mode with the selected type
        // instead.
        return "TYPES";
    }
}

// The category texts the browser shows; -1 for any other text.
int32_t ModeOfCategory(const std::string& category)
{
    if (category == "Types")
        return CV3BrowseFiltersScreen::kTypes;
    if (category == "Instruments")
        return CV3BrowseFiltersScreen::kInstruments;
    if (category == "Genres" || category == "Characteristics")
        return CV3BrowseFiltersScreen::kGenres;
    if (category == "Sound Banks")
        return CV3BrowseFiltersScreen::kBanks;
    // A type's own name also ends here; the caller checks it against the type order to enter the
    // subtypes mode.
    return -1;
}

// The instrument's row in the catalogue; 0 when it has none.
int InstrumentRow(const std::string& name)
{
    return static_cast<int>(
        Ondrel::InstrumentCatalogue::GetIdFromName(Ondrel::InstrumentCatalogue::GetNameFromAlias(name)));
}

constexpr uint32_t kEmptyTextColour = 0xFF000000u;

} // namespace

CV3BrowseFiltersScreen::CV3BrowseFiltersScreen(const std::string& name, const OutputHWManager& manager)
    : CV3ListView(name, TitleOf(kTypes), manager), mManager(manager)
{
    ConnectShown([this] { UpdateScreenContent(false); });
    // The browser's signals live as long as the tree: its children go after them.
    mControllerBrowser->ConnectFilterShown(
        [this](const JuceOndrelLib::BrowsingDisplay& info) { SetFilteringModeFromString(info); });
}

CV3BrowseFiltersScreen::~CV3BrowseFiltersScreen()
{
    // Runs while this class's members still exist; the base destructor makes the same call only
    // after they are gone.
    EndSlotConnections();
}

// Empty names are kept, whereas the rebuilt list skips them, so an index into this result can
// differ from a row: with an empty name followed by "A", "A" has index 1 here but row 0 in the
// list.
std::vector<std::string> CV3BrowseFiltersScreen::ValueNames() const
{
    // A category's value names as its filter list shows them, in display order.
    JuceOndrelLib::PresetBrowserController& browser = mManager.RequireBrowserController();
    switch (mMode) {
    case kSubtypes:
        return browser.GetSubtypesController().GetSubtypesOfType(mSelectedType);
    case kInstruments:
        return browser.GetVariationsController().GetShownNames();
    case kGenres:
        return browser.GetCharacteristicsController().GetShownNames();
    case kBanks:
        return browser.GetPacksController().GetShownNames();
    default:
        return browser.GetTypesController().GetShownNames();
    }
}

int CV3BrowseFiltersScreen::ValueIndex(const std::string& name) const
{
    const std::vector<std::string> names = ValueNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string CV3BrowseFiltersScreen::CursorText() const
{
    // A negative cursor becomes a huge unsigned value, so the one bound check covers it as well as
    // an empty list.
    const auto cursor = static_cast<std::size_t>(mList.cursor);
    return cursor < mList.items.size() ? mList.items[cursor].text : std::string();
}

void CV3BrowseFiltersScreen::UpdateScreenContent(bool display)
{
    mList.title = mMode == kSubtypes ? mSelectedType : TitleOf(mMode);
    // While the list is disabled, AddItem does not resend the window for each visible row it adds.
    mList.enabled = false;
    // Must be read before ClearItems, which empties the rows and puts the cursor back to 0.
    const std::string remembered = CursorText();
    const bool hadItems = mHasItems;
    ClearItems();
    // Subtype rows carry no icon of their own; the list's default is the icon of their type.
    mList.defaultIcon = mMode == kSubtypes ? CV3Format::TypeIconFromName(mSelectedType) : std::nullopt;
    bool added = false;
    for (const std::string& name : ValueNames()) {
        if (name.empty())
            continue;
        std::optional<uint16_t> icon;
        if (mMode == kTypes)
            icon = CV3Format::TypeIconFromName(name);
        else if (mMode == kInstruments)
            icon = CV3Format::IconFromInstrumentIndex(InstrumentRow(name));
        AddItem({name, icon});
        added = true;
        // The old value is found by text, not by row: a cursor on "B" in row 1 goes to row 2 if
        // the new order is "A", "C", "B". If the value is gone, the cursor stays at 0.
        if (hadItems && name == remembered)
            SetSelected(name);
    }
    mHasItems = added;
    mList.enabled = true;
    if (display)
        Display(false);
}

void CV3BrowseFiltersScreen::DisplayImpl()
{
    if (!mList.items.empty()) {
        CV3Format::FullRefresh(mList);
        return;
    }
    // An empty list has no rows to draw, so this message takes its place; a back press in that
    // state is handled separately in HandleHardwareEvent.
    std::vector<uint8_t> message = CV3Format::TwoLineMsg(13, {"No presets found", kEmptyTextColour},
                                                         {"CLEAR BROWSING FILTERS", std::nullopt});
    if (mParent != nullptr)
        mParent->SendSysex(message);
}

bool CV3BrowseFiltersScreen::OnItemClicked(std::size_t /*index*/)
{
    return true;
}

void CV3BrowseFiltersScreen::SetSelected(const std::string& name)
{
    if (name.empty())
        return;
    const auto found = std::find_if(mList.items.begin(), mList.items.end(),
                                    [&name](const CV3Format::ListItem& item) { return item.text == name; });
    if (found == mList.items.end()) {
        OLOG("controllers", CLog::kWarning, "Filter ", name, " not found in list view");
        return;
    }
    const int index = static_cast<int>(found - mList.items.begin());
    // An unchanged row sends no scroll message and does not signal a cursor move.
    if (index == mList.cursor)
        return;
    const int previous = mList.cursor;
    mList.cursor = std::min(index, static_cast<int>(mList.items.size()) - 1);
    CV3Format::ScrollMsg(mList, previous, mList.cursor);
    mCursorMoved(static_cast<std::size_t>(previous), static_cast<std::size_t>(mList.cursor));
}

void CV3BrowseFiltersScreen::SetFilteringModeFromString(const JuceOndrelLib::BrowsingDisplay& info)
{
    int32_t mode = ModeOfCategory(info.category);
    // Outside the fixed categories the mode stays as it is, except that from the types list a
    // known type name opens its subtypes. In the subtypes mode an unmatched category is accepted
    // without a warning.
    if (mode < 0) {
        mode = mMode;
        if (mMode == kTypes) {
            const std::vector<std::string>& types = JuceOndrelLib::FilterTypesController::TypeOrder();
            if (std::find(types.begin(), types.end(), info.category) != types.end()) {
                OLOG("controllers", CLog::kDebug, "Setting selected type: ", info.category);
                // Set before the rebuild below, which takes the title, the default icon and the
                // names from it.
                mSelectedType = info.category;
                mode = kSubtypes;
            } else {
                OLOG("controllers", CLog::kWarning, "Cannot set filtering mode to ", info.category, ": unknown type");
            }
        } else if (mMode != kSubtypes) {
            OLOG("controllers", CLog::kWarning, "Cannot set filtering mode to ", info.category, ": unknown mode");
        }
    }
    OutputHWManager& manager = mControllerBrowser->GetManager();
    if (mode != mMode) {
        const bool backToTypes = mMode == kSubtypes && mode == kTypes;
        mMode = mode;
        UpdateScreenContent(true);
        // Returning from subtypes to types requests no restore, so the cursor goes to the label
        // the browser shows unless a restore was already pending.
        if (!backToTypes)
            manager.SetFilterListReset(true);
    }
    if (manager.IsFilterListReset()) {
        // The flag is cleared before browsing, so one request restores at most once.
        manager.SetFilterListReset(false);
        const std::string& remembered =
            manager.GetRememberedFilterName(static_cast<uint32_t>(mControllerBrowser->GetState()));
        if (!remembered.empty() && remembered != info.label) {
            SetSelected(remembered);
            // The browser's filter cursor moves by steps: from the value it shows (-1: none) to
            // the remembered one, so that a click applies the remembered filter again.
            const int target = ValueIndex(remembered);
            // With "A", "B", "C", "D", going from "B" to "D" browses 2 steps; with nothing shown,
            // going to "A" browses 0 - (-1) = 1 step.
            if (target >= 0 && target != ValueIndex(info.label))
                manager.BrowseFilter(target - ValueIndex(info.label));
            // Falling through would put the cursor back on the label the browser showed before the
            // restore.
            return;
        }
    }
    SetSelected(info.label);
}

void CV3BrowseFiltersScreen::RememberCursorName()
{
    if (mMode == kSubtypes)
        return;
    const int64_t state = mControllerBrowser->GetState();
    // A negative state is skipped because the cast would turn it into a large unsigned key, -1
    // becoming 4294967295.
    if (state >= 0)
        mControllerBrowser->GetManager().SetRememberedFilterName(static_cast<uint32_t>(state), CursorText());
}

bool CV3BrowseFiltersScreen::HandleHardwareEvent(HardwareEvent& event)
{
    OutputHWManager& manager = mControllerBrowser->GetManager();
    switch (event.kind) {
    case HardwareEvent::kEncoderTurn:
        manager.BrowseFilter(event.steps);
        return true;
    case HardwareEvent::kEncoderClick:
        // Both press and release are passed on, unlike in the base list, which acts on the release
        // alone.
        manager.ValidateFilter(event.pressed != 0);
        RememberCursorName();
        return true;
    case HardwareEvent::kFlag:
        // Only the press acts; the release is reported as unhandled.
        if (event.pressed == 0)
            return false;
        if (mList.items.empty()) {
            mControllerBrowser->SetState(0, true);
            mControllerBrowser->UndoState();
            return true;
        }
        if (manager.HandleBack(event))
            return true;
        // Reached only when the manager did not take the back press; the preset list is filtered,
        // yet the event still counts as unhandled.
        manager.RequireBrowserController().filterPresetList(true, true);
        return false;
    default:
        return false;
    }
}

} // namespace Ondrel::WrapperLib
