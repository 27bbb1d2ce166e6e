// The tree a hardware controller browses (the filter categories, favourites
// and tags, playlists), the record its screen shows, the type buttons, the
// sideways steps between category items, and what is passed on to the
// hardware output manager or to the page.
#include "PresetBrowserController.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/filters/TagsController.h"
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr int kUpArrowKey = 0xF700;
constexpr int kDownArrowKey = 0xF701;

// The preset entry nearest after `from` (before it, going back); -1 when none.
int NextPresetEntry(const std::vector<PlaylistItem>& items, int from, int direction)
{
    // The search starts one step away from `from`, so `from` itself is never returned and -1 with
    // direction 1 begins at index 0. With the items song, preset, song, preset and `from` 1, going
    // forward skips the header at 2 and returns 3; going back meets the header at 0, runs off the
    // front and gives -1. The direction must not be 0, or the loop would not advance.
    for (int index = from + direction; index >= 0 && static_cast<size_t>(index) < items.size(); index += direction)
        if (!items[static_cast<size_t>(index)].isSong)
            return index;
    return -1;
}

} // namespace

// Connects the page's views to the filter categories, then builds the browse tree and the chips.
// The page is stored before the tree is built because AddBrowseNode looks up its buttons through
// mBrowserPage.
void PresetBrowserController::setBrowserComponent(IPresetBrowserPage* page)
{
    // Refused before a member is changed, so the controller keeps the page it had.
    if (page == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    mBrowserPage = page;
    // The cast gives null for a component of another type as well as for a null one, so a caller
    // has one test for both.
    const auto find = [page](const std::string& name) {
        return dynamic_cast<SimpleFilledComponent*>(page->FindComponent(name));
    };
    const auto findList = [page](const std::string& name) {
        return dynamic_cast<SmartFilledComponent*>(page->FindComponent(name));
    };
    // The chips are optional. A plain SimpleFilledComponent is bound like any other; an
    // ActiveFiltersComponent is also handed the model itself.
    if (SimpleFilledComponent* chips = find("Active Filters")) {
        mActiveFilters.Bind(this, nullptr, chips);
        if (auto* view = dynamic_cast<ActiveFiltersComponent*>(chips))
            view->SetModel(&mActiveFilters);
    }
    // One of the two layouts is enough, list or grid. This is asked for packs and types; the other
    // views go through `attach`, which passes over a null one.
    const auto required = [](const SmartFilledComponent* list, const SmartFilledComponent* grid, const char* what) {
        if (list == nullptr && grid == nullptr)
            throw CException(std::string("SmartFilledComponent named \"List ") + what +
                                 " Filter\" or \"Grid " + what + " Filter\" not found",
                             "setBrowserComponent", __LINE__);
    };
    SmartFilledComponent* listPacks = findList("List Packs Filter");
    SmartFilledComponent* gridPacks = findList("Grid Packs Filter");
    required(listPacks, gridPacks, "Packs");
    SmartFilledComponent* listTypes = findList("List Types Filter");
    SmartFilledComponent* gridTypes = findList("Grid Types Filter");
    required(listTypes, gridTypes, "Types");
    // Kept apart from `attach` because the home views need the same binding but are handed to
    // their category with SetHomeView instead of RegisterView.
    const auto bind = [](SmartFilledComponent* view, SmartFilledController& category) {
        view->SetSelectionHighlight(true);
        view->SetController(&category);
    };
    const auto attach = [&bind](SmartFilledComponent* view, SmartFilledController& category) {
        if (view == nullptr)
            return;
        bind(view, category);
        category.RegisterView(view);
    };
    SmartFilledComponent* listSubtypes = findList("List Subtypes Filter");
    SmartFilledComponent* listDesigners = findList("List Designers Filter");
    SmartFilledComponent* listArtists = findList("List Artists Filter");
    SmartFilledComponent* gridDesigners = findList("Grid Designers Filter");
    attach(listPacks, mPacksController);
    attach(gridPacks, mPacksController);
    attach(listTypes, mTypesController);
    attach(gridTypes, mTypesController);
    attach(listSubtypes, mSubtypesController);
    attach(listDesigners, mDesignersController);
    attach(gridDesigners, mDesignersController);
    attach(listArtists, mArtistsController);
    // Six names are tried, from "List Characteristics Styles Filter" to "Grid Characteristics
    // Characteristics Filter". They all share one controller, so each view is added together with
    // the type it shows.
    for (const char* type : {"Styles", "Genres", "Characteristics"})
        for (const char* kind : {"List", "Grid"})
            if (SmartFilledComponent* view = findList(std::string(kind) + " Characteristics " + type + " Filter")) {
                view->SetController(&mCharacteristicsController);
                mCharacteristicsController.AddTypeView(type, view);
            }
    attach(findList("Browser Sound Banks Filter"), mBankListController);
    const std::pair<const char*, SmartFilledController*> homes[] = {
        {"Home Instruments Filter", &mVariationsController},
        {"Home Types Filter", &mTypesController},
        {"Home Designers Filter", &mDesignersController},
        {"Home Banks Filter", &mPacksController},
    };
    for (const auto& [name, category] : homes) {
        SmartFilledComponent* view = findList(name);
        if (view == nullptr)
            continue;
        bind(view, *category);
        category->SetHomeView(view);
        const std::vector<std::string>& items = category->GetItems();
        // When the factory bank is the only bank, the home list of banks is given no names at all:
        // {"Factory"} becomes an empty list, while a second bank makes both appear. The address
        // comparison keeps this to the packs category.
        const bool onlyFactory = category == &mPacksController && items.size() == 1 &&
                                 items.front() == PresetTaxonomy::FactoryBank;
        view->SetItemNames(onlyFactory ? std::vector<std::string>() : items, false, true);
    }
    BuildBrowseTree();
    mActiveFilters.Rebuild();
}

// The view stays null when there is no page yet or no button name is given; ClickNodeView allows
// for that.
BrowseNode* PresetBrowserController::AddBrowseNode(BrowseNode& parent, const std::string& name, int kind,
                                                   SmartFilledController* category, const std::string& viewName)
{
    IBrowseButton* view = mBrowserPage != nullptr && !viewName.empty() ? mBrowserPage->FindButton(viewName) : nullptr;
    return parent.AddChild(name, kind, category, view);
}

// Name and kind must both match. Reusing the node keeps its place among the root's children and
// its address, so a current node that points at it stays valid when its children are rebuilt.
BrowseNode& PresetBrowserController::FindOrAddRootNode(const std::string& name, int kind)
{
    for (const auto& child : mBrowseRoot.children)
        if (child->name == name && child->kind == kind)
            return *child;
    return *AddBrowseNode(mBrowseRoot, name, kind, nullptr, "");
}

// Must run before the children of `node` are cleared. It walks up from the current node; if `node`
// is met above it, the browsing moves up to `node`, so mCurrentNode does not point at a destroyed
// child. With a tag current, rebuilding "My Favorites" makes that node current. A current node
// elsewhere in the tree, or `node` itself, is left alone.
void PresetBrowserController::ForgetCurrentNodeBelow(const BrowseNode& node)
{
    for (const BrowseNode* walk = mCurrentNode; walk != nullptr; walk = walk->parent) {
        if (walk == &node) {
            // The parameter is const for the comparison alone; both callers pass nodes of the
            // mutable tree.
            if (mCurrentNode != &node)
                mCurrentNode = const_cast<BrowseNode*>(&node);
            return;
        }
    }
}

void PresetBrowserController::BuildBrowseTree()
{
    // Every node goes: none may stay current.
    mCurrentNode = nullptr;
    mBrowseRoot.children.clear();
    mBrowseRoot.itemsFromCategory = false;
    mBrowseRoot.children.reserve(5);
    const auto addCategory = [this](BrowseNode& parent, const char* name, int kind, SmartFilledController& category,
                                    const char* view, int skipMode) {
        BrowseNode* node = AddBrowseNode(parent, name, kind, &category, view);
        node->itemsFromCategory = true;
        node->skipMode = skipMode;
        return node;
    };
    // The leaf below a category: no name, no category, no children. Being childless is what lets
    // GetBrowsingDisplay show a preset row there instead of an item name.
    const auto addResults = [this](BrowseNode& parent) {
        AddBrowseNode(parent, "", BrowseNode::kResults, nullptr, "");
    };
    addResults(*addCategory(mBrowseRoot, "Instruments", BrowseNode::kInstruments, mVariationsController,
                            "Variations Filter Button", 0));
    // Kept in a variable because the subtypes hang below it, which makes this path one level
    // deeper than the others: types, subtypes, results. Both levels use the same button.
    BrowseNode* types =
        addCategory(mBrowseRoot, "Types", BrowseNode::kTypes, mTypesController, "Types Filter Button", 0);
    addResults(*addCategory(*types, "", BrowseNode::kSubtypes, mSubtypesController, "Types Filter Button", 2));
    // Called in the middle so that favourites and playlists are added between the types and the
    // characteristics.
    RebuildFavoritesNode();
    RebuildPlaylistsNode();
    addResults(*addCategory(mBrowseRoot, "Characteristics", BrowseNode::kCharacteristics, mCharacteristicsController,
                            "Characteristics Filter Button", 2));
    addResults(*addCategory(mBrowseRoot, "Sound Banks", BrowseNode::kSoundBanks, mPacksController,
                            "Packs Filter Button", 0));
    addResults(*addCategory(mBrowseRoot, "Artists", BrowseNode::kArtists, mArtistsController, "Artists Filter Button",
                            2));
}

void PresetBrowserController::RebuildFavoritesNode()
{
    BrowseNode& node = FindOrAddRootNode("My Favorites", BrowseNode::kFavorites);
    ForgetCurrentNodeBelow(node);
    node.children.clear();
    node.itemsFromCategory = false;
    node.children.reserve(8);
    // Added whatever the tags are, so the favourites node has at least this one child.
    AddBrowseNode(node, "Liked Sounds", BrowseNode::kLikedSounds, nullptr, "Liked Sounds Button");
    for (const TagRecord& tag : mModel.GetTags(true))
        AddBrowseNode(node, tag.displayName, BrowseNode::kTag, nullptr, "");
}

void PresetBrowserController::RebuildPlaylistsNode()
{
    // There may be no playlist controller; the tree is then built without a playlists node.
    if (mPlaylistController == nullptr)
        return;
    const std::vector<std::string> playlists = mPlaylistController->GetPlaylistNames();
    if (playlists.empty())
        return;
    BrowseNode& node = FindOrAddRootNode("My Playlists", BrowseNode::kPlaylists);
    ForgetCurrentNodeBelow(node);
    node.children.clear();
    node.itemsFromCategory = false;
    node.children.reserve(playlists.size());
    for (const std::string& playlist : playlists)
        AddBrowseNode(node, playlist, BrowseNode::kPlaylist, nullptr, "");
}

// Jumps straight to one of the root's categories. Kinds that sit deeper, such as kSubtypes, are
// not found here, since just the root's own children are searched.
void PresetBrowserController::SetCurrentFilterCategory(int kind, bool resetMode)
{
    // Looked up first: an unknown kind leaves the browsing as it was.
    const auto found = std::find_if(mBrowseRoot.children.begin(), mBrowseRoot.children.end(),
                                    [kind](const auto& child) { return child->kind == kind; });
    if (found == mBrowseRoot.children.end()) {
        OLOG("controllers", CLog::kError, ": Subvisitable not found - ", kind);
        return;
    }
    BrowseNode* node = found->get();
    mBackPressed = false;
    LeaveBrowseNode(resetMode);
    mCurrentNode = node;
    mCurrentNode->selectedIndex = 0;
    RefreshBrowseViews();
    ClickNodeView(*mCurrentNode);
    // Taken after the node is current and its index reset, and used for both the announcement and
    // the hardware, so the two say the same.
    const BrowsingDisplay display = GetBrowsingDisplay();
    Announce("Browsing " + display.category + ", " + display.label);
    SendBrowsingDisplayToHardware(display);
}

// The category is the song's name. The label stays empty when the index is outside the list or
// stands on a song header.
BrowsingDisplay PresetBrowserController::PlaylistDisplay(bool withNumber)
{
    BrowsingDisplay display;
    display.category = mPlaylistController->GetCurrentSongName();
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    const int index = mPlaylistController->GetCurrentEntryIndex();
    if (index >= 0 && static_cast<size_t>(index) < items.size() && !items[static_cast<size_t>(index)].isSong)
        display.label = mPlaylistController->GetPresetDisplayName(items[static_cast<size_t>(index)].entry, withNumber);
    return display;
}

// Not a pure read: in playlist mode it may first choose a current entry. Otherwise the label comes
// from the first case that fits: "Back" while it is pending, a result row on a childless node with
// option 0 on, or else the name of the node's selected item.
BrowsingDisplay PresetBrowserController::GetBrowsingDisplay()
{
    if (IsPlaylistActive()) {
        EnsurePlaylistEntry();
        return PlaylistDisplay(false);
    }
    BrowsingDisplay display;
    if (mCurrentNode == nullptr)
        return display;
    const BrowseNode& node = *mCurrentNode;
    display.category = node.name;
    if (node.backPending) {
        display.label = "Back";
    } else if (!node.HasChildren() && GetBrowsingOption(0)) {
        // A pending row goes before the current one. With pending row 7 and current row 3 the
        // label names row 7 and isCurrent is false; with pending row -1 it names row 3 and
        // isCurrent is true.
        const int row = mModel.GetPendingRow() >= 0 ? mModel.GetPendingRow() : mModel.GetCurrentRow();
        const std::vector<PresetResultRow>& rows = mModel.ResultRows();
        // The row may no longer fit the result list; the label then stays empty.
        if (row >= 0 && static_cast<size_t>(row) < rows.size()) {
            const PresetDataId& identity = rows[static_cast<size_t>(row)].identity;
            display.label = identity.name;
            display.isCurrent = row == mModel.GetCurrentRow();
            if (IOutputHWManager* hardware = HardwareOutput(); hardware != nullptr && identity.favorite)
                display.extra = hardware->GetFavouriteMark();
        }
    } else {
        display.label = node.GetItemName(node.selectedIndex);
    }
    return display;
}

// Acts when no entry is chosen yet. The search from -1 includes index 0, so a list of song, preset
// gives 1. A list without presets leaves the index negative, which PlaylistDisplay accepts.
void PresetBrowserController::EnsurePlaylistEntry()
{
    if (mPlaylistController->GetCurrentEntryIndex() >= 0)
        return;
    if (const int first = NextPresetEntry(mPlaylistController->GetItems(), -1, 1); first >= 0)
        mPlaylistController->SetCurrentEntryIndex(first, true);
}

void PresetBrowserController::StepPlaylistEntry(int direction)
{
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    int index = mPlaylistController->GetCurrentEntryIndex();
    // Index 0 holds the first song's header: never a target going back.
    if (const int next = NextPresetEntry(items, index, direction); next >= 1)
        index = next;
    mPlaylistController->SetCurrentEntryIndex(index, true);
    if (index >= 0 && static_cast<size_t>(index) < items.size() && !items[static_cast<size_t>(index)].isSong)
        Announce(mPlaylistController->GetPresetDisplayName(items[static_cast<size_t>(index)].entry, false));
}

// Steps from the loaded entry, not the current one, and loads the preset it reaches. Callers
// follow with FollowLoadedPlaylistEntry so that the current entry matches.
void PresetBrowserController::StepLoadedPlaylistEntry(int direction)
{
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    int index = mPlaylistController->GetLoadedEntryIndex();
    int lastSong = -1;
    for (index += direction; index >= 0 && static_cast<size_t>(index) < items.size(); index += direction) {
        if (!items[static_cast<size_t>(index)].isSong) {
            mPlaylistController->LoadEntry(index, false);
            return;
        }
        // Remembered in case no preset follows. With song, preset, song and entry 1 loaded, a step
        // forward finds just the header at 2 and moves the loaded index there without loading; a
        // step back from 2 then reaches the preset at 1 again.
        lastSong = index;
    }
    if (lastSong >= 0)
        mPlaylistController->SetLoadedEntryIndex(lastSong);
}

void PresetBrowserController::FollowLoadedPlaylistEntry()
{
    const int loaded = mPlaylistController->GetLoadedEntryIndex();
    if (loaded >= 0 && static_cast<size_t>(loaded) < mPlaylistController->GetItems().size())
        mPlaylistController->SetCurrentEntryIndex(loaded, true);
}

// The back button changes what a step means. Without it, or with `force`, the step goes to the
// next preset or playlist entry; after it, to the next song or, outside playlists, the next
// category item.
void PresetBrowserController::SelectNeighbourFromHardware(int direction, bool force)
{
    if (IsPlaylistActive()) {
        // With fewer than two songs there is no other song to go to, so the step stays among the
        // entries even after the back button.
        if (!mBackPressed || force || mPlaylistController->GetSongCount() < 2)
            StepLoadedPlaylistEntry(direction);
        else if (direction > 0)
            mPlaylistController->SelectNextSong();
        else
            mPlaylistController->SelectPreviousSong();
        FollowLoadedPlaylistEntry();
        return;
    }
    if (!mBackPressed || force) {
        // Cleared first so that nothing left in it carries over into this step.
        mEncoderRemainder = 0.0f;
        MovePresetSelection({direction, 0.0f});
        LoadSelectedPreset();
        return;
    }
    StepSideways(direction);
}

void PresetBrowserController::SelectPreviousFromHardware(bool force)
{
    SelectNeighbourFromHardware(-1, force);
}

void PresetBrowserController::SelectNextFromHardware(bool force)
{
    SelectNeighbourFromHardware(1, force);
}

// Moves from inside one item to its neighbour: the parent becomes current, its selection moves by
// `direction`, and the node is entered again. At the root, or with no current node, there is no
// neighbour and nothing happens.
void PresetBrowserController::StepSideways(int direction)
{
    if (mCurrentNode == nullptr || mCurrentNode->parent == nullptr)
        return;
    mCurrentNode->selectedIndex = -1;
    RefreshBrowseViews();
    // Read before mCurrentNode changes below, as it is needed again after the detour.
    BrowseNode* parent = mCurrentNode->parent;
    // For results below the subtypes, the level above the parent is the types node. Its selected
    // item is applied again before the step among the subtypes. ApplySelectedItem works on
    // mCurrentNode, so that node is made current just for the call.
    if (parent->parent != nullptr && parent->parent->category != nullptr) {
        mCurrentNode = parent->parent;
        ApplySelectedItem();
    }
    mCurrentNode = parent;
    MoveInBrowseNode(direction, 0, true);
    EnterBrowseNode(2, true);
}

bool PresetBrowserController::SelectTypeFromHardware(int previousButton, int button)
{
    // Pressing the button that was already on switches it off: 4 after 4 gives 0 and no type is
    // selected, while 4 after 2 gives 4, which is index 3, "Pad".
    const int chosen = button == previousButton ? 0 : button;
    if (mBrowserPage != nullptr) {
        mBrowserPage->ClearSearchBar();
        mActiveFilters.Rebuild();
        mBrowserPage->Update();
    }
    if (IsPlaylistActive())
        LeavePlaylistMode();
    ClearAllFilters(false);
    static const std::array<const char*, 8> kTypeButtons = {"Piano", "Electric Piano", "Organ",    "Pad",
                                                            "Bass",  "Lead",           "Sequence", "Keys"};
    // Buttons 1 to 8 map to the array and 9 to "Multi" among the variations. Another value selects
    // nothing, so the list is left without a type filter.
    if (chosen >= 1 && chosen <= static_cast<int>(kTypeButtons.size()))
        mTypesController.SetSelectedNames({kTypeButtons[static_cast<size_t>(chosen - 1)]}, false);
    else if (chosen == 9)
        mVariationsController.SetSelectedNames({"Multi"}, false);
    if (mTypesController.GetSelectedCount() == 1)
        Announce("Select " + mTypesController.GetSelectedNames()[0]);
    else if (mVariationsController.GetSelectedCount() == 1)
        Announce("Select " + mVariationsController.GetSelectedNames()[0]);
    // Runs once the new selection is complete; the preset chosen and loaded below then comes from
    // the new list.
    Refilter();
    mActiveFilters.Rebuild();
    // Receives the button after the toggle, so 0 when the type was switched off.
    if (mPresetManager != nullptr)
        mPresetManager->SetReservedVstParam12Index(chosen);
    mEncoderRemainder = 0.0f;
    MovePresetSelection({});
    LoadSelectedPreset();
    return true;
}

// A false result means the key was not used here. In playlist mode an arrow key counts as used
// even when the list has no further entry.
bool PresetBrowserController::HandleBrowseKey(int keyCode)
{
    if (!IsPlaylistActive() || (keyCode != kUpArrowKey && keyCode != kDownArrowKey))
        return false;
    StepLoadedPlaylistEntry(keyCode == kUpArrowKey ? -1 : 1);
    FollowLoadedPlaylistEntry();
    return true;
}

void PresetBrowserController::ApplySelectedItem()
{
    if (mCurrentNode == nullptr || mCurrentNode->category == nullptr)
        return;
    SmartFilledController& category = *mCurrentNode->category;
    const std::string label = mCurrentNode->GetItemName(mCurrentNode->selectedIndex);
    // Choosing "All" leaves the filters as they are. In a category without such an item, "All" is
    // a name like any other and is selected.
    if (!(category.HasAllItem() && label == "All")) {
        // Cleared first so that the chosen item becomes the one filter, not an addition to earlier
        // ones.
        ClearAllFilters(false);
        category.SetSelectedNames({label}, true);
    }
    mActiveFilters.Rebuild();
}

// A button that is already on is not clicked again. This matters for nodes that share a button, as
// types and subtypes do.
void PresetBrowserController::ClickNodeView(BrowseNode& node)
{
    if (node.view != nullptr && !node.view->IsToggledOn())
        node.view->ClickFromCode();
}

// The mode is switched before the page is updated, so the update already sees the playlist mode
// off. The page is optional, the playlist controller is not.
void PresetBrowserController::LeavePlaylistMode()
{
    mPlaylistController->SetPlaylistMode(false);
    if (mBrowserPage != nullptr)
        mBrowserPage->Update();
}

// Loads nothing: it leaves playlist mode if needed and answers with the preset that is current
// after that.
PresetDataId PresetBrowserController::SwitchToFilterModePreset(bool hidePanels)
{
    if (IsPlaylistActive())
        LeavePlaylistMode();
    if (hidePanels && mBrowserPage != nullptr)
        mBrowserPage->HideFilterPanels();
    return GetCurrentPresetId();
}

// Like the other calls passed on below, this does nothing when HardwareOutput gives no manager, so
// callers need not ask first.
void PresetBrowserController::RefreshHardwareBrowser()
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->RefreshBrowser();
}

void PresetBrowserController::BrowseSoundBanks()
{
    SetCurrentFilterCategory(BrowseNode::kSoundBanks, false);
}

void PresetBrowserController::ResetHardwareBrowsing()
{
    LeaveBrowseNode(true);
    // The display is worked out after the node has been left, so the screen shows the new
    // position.
    SendBrowsingDisplayToHardware(GetBrowsingDisplay());
}

void PresetBrowserController::SendCurrentPresetToHardware(bool flag)
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->DisplayCurrentPreset(flag);
}

void PresetBrowserController::SelectHardwarePart(int part)
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->SelectPartForLoading(part);
}

void PresetBrowserController::ForwardFirstHardwareCommand()
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->ForwardFirstCommand();
}

void PresetBrowserController::ForwardSecondHardwareCommand()
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->ForwardSecondCommand();
}

// Just the identity is filled in; the rest of the preset keeps its defaults, so the file is not
// read for this.
void PresetBrowserController::SendPresetToHardware(const PresetDataId& identity)
{
    if (IOutputHWManager* hardware = HardwareOutput()) {
        PresetData preset;
        preset.id = identity;
        hardware->DisplayPreset(preset, false, false);
    }
}

void PresetBrowserController::SendBrowsingDisplayToHardware(const BrowsingDisplay& display)
{
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->DisplayFilter(display);
}

// The name is kept even without a page. The page also gets the state of option 6 at the time of
// the call.
std::string PresetBrowserController::SetMidiOutputName(const std::string& name)
{
    if (mBrowserPage != nullptr)
        mBrowserPage->EmitMidiOutputName(name, GetBrowsingOption(6));
    mMidiOutputName = name;
    return mMidiOutputName;
}

void PresetBrowserController::SetBrowsingModeDisplay(int mode)
{
    // A page that is not there misses this signal, but the mode is still stored.
    if (mBrowserPage != nullptr)
        mBrowserPage->EmitBrowsingMode(mode);
    mBrowsingModeDisplay = mode;
}

void PresetBrowserController::NotifyPage()
{
    if (mBrowserPage != nullptr)
        mBrowserPage->EmitNotify();
}

// An option beyond the array is ignored, and GetBrowsingOption reads it as off, so neither touches
// memory outside it.
void PresetBrowserController::SetBrowsingOption(size_t option, bool on)
{
    if (option < mBrowsingOptions.size())
        mBrowsingOptions[option] = on;
}

bool PresetBrowserController::GetBrowsingOption(size_t option) const
{
    return option < mBrowsingOptions.size() && mBrowsingOptions[option];
}

} // namespace Ondrel::JuceOndrelLib
