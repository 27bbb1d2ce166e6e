// Walking the browse tree from a hardware controller: the encoder turns
// through a node's choices, its press enters the chosen one (applying it as
// the category's filter), the back button leaves; in playlist mode the same
// controls walk the playlist's songs and entries.
#include "PresetBrowserController.h"

#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/filters/TagsController.h"

#include <algorithm>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {
namespace {

// Positions passed to GetBrowsingOption, so each value is fixed by hand and 5 does not follow on
// from 3.
enum BrowsingOption : size_t {
    kChildlessBrowsesPresets = 0,
    kResultsStayOnNode = 1,
    kBackItemInSubtypes = 2,
    kPressLoadsFirstResult = 3,
    kSubtypesHoldAtFirst = 5,
};

} // namespace

// Turns the fraction into whole steps once, for both modes. With several songs a turn moves by one
// song however large the count; with one song, or on a node without children, it moves through the
// entries.
BrowsingDisplay PresetBrowserController::BrowseTurn(EncoderMovement movement, bool wrap)
{
    const int steps = ApplyEncoderMovement(movement);
    if (IsPlaylistActive()) {
        if (mPlaylistController->GetSongCount() == 1 || (mCurrentNode != nullptr && !mCurrentNode->HasChildren()))
            StepPlaylistEntry(steps > 0 ? 1 : -1);
        else if (steps > 0)
            mPlaylistController->SelectNextSong();
        else if (steps < 0)
            mPlaylistController->SelectPreviousSong();
        const BrowsingDisplay display = PlaylistDisplay(true);
        Announce(display.category);
        return display;
    }
    // Called for zero steps too: when no browsing is under way, even that enters the tree.
    MoveInBrowseNode(steps, 1, wrap);
    if (steps != 0)
        ReservedHook101();
    const BrowsingDisplay display = GetBrowsingDisplay();
    Announce(display.label);
    return display;
}

// Enters the selected item, or in playlist mode loads the current entry unless it is a song.
BrowsingDisplay PresetBrowserController::BrowsePress(bool applySelection)
{
    if (IsPlaylistActive()) {
        const int index = mPlaylistController->GetCurrentEntryIndex();
        const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
        if (index >= 0 && static_cast<size_t>(index) < items.size() && !items[static_cast<size_t>(index)].isSong)
            mPlaylistController->LoadEntry(index, false);
        const BrowsingDisplay display = PlaylistDisplay(true);
        Announce(display.category);
        return display;
    }
    EnterBrowseNode(1, applySelection);
    const BrowsingDisplay display = GetBrowsingDisplay();
    // The first result loads only once the press has led at least two levels below the root;
    // entering a top category loads nothing.
    if (GetBrowsingOption(kPressLoadsFirstResult) && mCurrentNode != nullptr && mCurrentNode->parent != nullptr &&
        mCurrentNode->parent != &mBrowseRoot)
        SelectFirstResult();
    return display;
}

// The order matters: the selection becomes -1 first, so that the refresh releases the node's
// buttons, and the node is forgotten last, because RefreshBrowseViews does nothing without one.
void PresetBrowserController::LeaveHardwareFilterMode()
{
    mBackPressed = false;
    mEncoderRemainder = 0.0f;
    if (mCurrentNode != nullptr) {
        mCurrentNode->selectedIndex = -1;
        RefreshBrowseViews();
        mCurrentNode = nullptr;
    }
}

bool PresetBrowserController::IsHardwareFilterMode() const
{
    return mCurrentNode != nullptr && mCurrentNode->itemsFromCategory;
}

bool PresetBrowserController::IsBelowTopBrowseList() const
{
    return mCurrentNode != nullptr && mCurrentNode->parent != nullptr;
}

void PresetBrowserController::ShowBrowserPage()
{
    if (mBrowserPage != nullptr && mBrowserPage->IsBrowseViewShowing())
        return;
    if (mToolbar != nullptr)
        mToolbar->ClickLibraryButton();
}

void PresetBrowserController::ShowFilterPanel()
{
    if (mBrowserPage != nullptr && !mBrowserPage->IsFilterPanelShown())
        mBrowserPage->OpenFilterPanel();
}

// Leaving the filter mode also zeroes the encoder remainder, so the empty movement after it gives
// exactly zero steps and keeps the row where it is.
PresetDataId PresetBrowserController::ResetBrowsing(bool refreshPage)
{
    LeaveHardwareFilterMode();
    const PresetDataId selected = MovePresetSelection({});
    if (mPresetManager != nullptr) {
        mPresetManager->SetReservedVstParam11(1.0f);
        if (!IsPlaylistActive())
            SendPresetToHardware(selected);
    }
    if (refreshPage && mBrowserPage != nullptr) {
        mBrowserPage->RefreshHardwareView();
        if (!mBrowserPage->IsBrowseViewShowing())
            mBrowserPage->RefreshHardwareHighlight();
    }
    return selected;
}

// In playlist mode the first press keeps the mode and the second ends it; mBackPressed tells them
// apart until LeaveHardwareFilterMode clears it. Both presses go on to leave the current node.
void PresetBrowserController::BrowseBack()
{
    mEncoderRemainder = 0.0f;
    if (IsPlaylistActive() && !mBackPressed) {
        // The first back only leaves the entries for the songs.
        mBackPressed = true;
        EnsurePlaylistEntry();
    } else {
        if (mPlaylistController != nullptr)
            mPlaylistController->SetMenuSelection(-1);
        if (IsPlaylistActive())
            mPlaylistController->SetPlaylistMode(false);
    }
    mBackPressed = true;
    LeaveBrowseNode(true);
    const BrowsingDisplay display = GetBrowsingDisplay();
    Announce("Browsing " + display.category + ", " + display.label);
    SendBrowsingDisplayToHardware(display);
    if (mPresetManager != nullptr)
        mPresetManager->SetReservedVstParam11(0.0f);
}

// Moves the selection within the current node. With no current node it enters the types' list
// instead, and the steps are not used.
void PresetBrowserController::MoveInBrowseNode(int steps, int mode, bool wrap)
{
    if (mCurrentNode == nullptr) {
        mCurrentNode = &mBrowseRoot;
        const auto& children = mBrowseRoot.children;
        const auto types = std::find_if(children.begin(), children.end(),
                                        [](const auto& child) { return child->kind == BrowseNode::kTypes; });
        if (types == children.end()) {
            LeaveBrowseNode(true);
            return;
        }
        mBrowseRoot.selectedIndex = static_cast<int>(types - children.begin());
        EnterBrowseNode(mode, true);
        return;
    }
    BrowseNode& node = *mCurrentNode;
    if (!node.HasChildren()) {
        if (GetBrowsingOption(kChildlessBrowsesPresets)) {
            // The fraction is passed as zero because BrowseTurn has already added it to the
            // remainder.
            MovePresetSelection({steps, 0.0f});
        } else {
            LeaveBrowseNode(true);
            // From the results under a subtype list a turn goes up two levels, past the subtypes.
            if (mCurrentNode != nullptr && mCurrentNode->kind == BrowseNode::kSubtypes)
                LeaveBrowseNode(true);
        }
        return;
    }
    int next = -1;
    if (node.itemsFromCategory) {
        next = node.category != nullptr ? node.category->MoveIndex(node.selectedIndex, steps, wrap) : -1;
    } else {
        const auto count = static_cast<int64_t>(node.children.size());
        const int64_t moved = int64_t{node.selectedIndex} + steps;
        // With 5 children, 2 steps on from index 4 give 1 if the category wraps and 4 if not. The
        // count must not be zero, neither for the remainder nor for the clamp.
        next = static_cast<int>(node.category != nullptr && node.category->WrapsAround()
                                    ? ((moved % count) + count) % count
                                    : std::clamp<int64_t>(moved, 0, count - 1));
    }
    // A turn back that has nowhere to go means leaving the list. A list that wraps gets here when
    // nothing is selected or the step lands on the same item.
    if (steps < 0 && (node.selectedIndex == -1 || next == node.selectedIndex)) {
        if (node.kind == BrowseNode::kSubtypes && GetBrowsingOption(kBackItemInSubtypes)) {
            // Stands on a back item that is not among the names: a press then leaves the node, and
            // a turn forward clears the mark.
            node.backPending = true;
            node.selectedIndex = -1;
            return;
        }
        if (node.kind == BrowseNode::kSubtypes && GetBrowsingOption(kSubtypesHoldAtFirst))
            return;
        if (!GetBrowsingOption(kChildlessBrowsesPresets)) {
            if (node.kind == BrowseNode::kTypes)
                mCurrentNode = nullptr; // browsing ends
            else
                LeaveBrowseNode(true);
            return;
        }
    }
    node.backPending = false;
    node.selectedIndex = next;
    ClickNodeView(node);
    RefreshBrowseViews();
}

// Goes one level down into the selected item and makes that child the current node. Mode 3 is used
// when a level is entered again on the way back: it skips no short lists.
void PresetBrowserController::EnterBrowseNode(int mode, bool applySelection)
{
    if (mCurrentNode == nullptr)
        return;
    BrowseNode& node = *mCurrentNode;
    if (node.backPending) {
        node.backPending = false;
        LeaveBrowseNode(true);
        return;
    }
    mEncoderRemainder = 0.0f;
    // Taken before the filter is applied or the scope changes, since either can alter the list
    // behind the index.
    const std::string name = node.GetItemName(node.selectedIndex);
    if (!node.HasChildren()) {
        if (GetBrowsingOption(kChildlessBrowsesPresets))
            LoadSelectedPreset();
        return;
    }
    if (&node == &mBrowseRoot && mBrowserPage != nullptr)
        mBrowserPage->RefreshHardwareHighlight();
    const int last = static_cast<int>(node.children.size()) - 1;
    // A node whose items come from a category has one child for them all, so the first is taken
    // whatever the index. Elsewhere the index picks the child, and -1 is clamped to 0.
    BrowseNode& chosen = *node.children[node.itemsFromCategory ? 0 : static_cast<size_t>(std::clamp(node.selectedIndex, 0, last))];
    if (applySelection)
        ApplySelectedItem();
    if (chosen.view != nullptr) {
        ClickNodeView(chosen);
    } else if (chosen.kind == BrowseNode::kTag) {
        mTagsController->SetCurrentTagName(mModel.GetTagName(chosen.name));
        SetBrowsingMode(2, true);
    } else if (chosen.kind == BrowseNode::kLikedSounds) {
        SetBrowsingMode(1, true);
    }
    // With this option the results are not entered and the current node stays. From the subtypes,
    // the type that gave the node its name becomes the type filter.
    if (GetBrowsingOption(kResultsStayOnNode) && chosen.kind == BrowseNode::kResults) {
        if (node.kind == BrowseNode::kSubtypes) {
            mTypesController.SetSelectedNames({node.name}, false);
            if (!GetBrowsingOption(kChildlessBrowsesPresets)) {
                mBackPressed = false;
                if (mBrowserPage != nullptr)
                    mBrowserPage->RefreshHardwareView();
            }
        }
        return;
    }
    // SetBrowsingMode above may have moved the current node itself; this puts it on the child
    // chosen at the start.
    mCurrentNode = &chosen;
    if (node.itemsFromCategory)
        chosen.name = name; // the item chosen one level up names the node
    if (!chosen.HasChildren()) {
        MovePresetSelection({});
        if (mBrowserPage != nullptr)
            mBrowserPage->RefreshHardwareView();
        if (IOutputHWManager* hardware = HardwareOutput())
            hardware->SetFilterBrowsing(false);
    } else {
        // MoveIndex from -1 by one step finds the category's first item to offer, which need not
        // be index 0.
        if (chosen.resetOnEnter)
            chosen.selectedIndex = !chosen.itemsFromCategory ? 0
                                   : chosen.category != nullptr ? chosen.category->MoveIndex(-1, 1, true)
                                                                : -1;
        RefreshBrowseViews();
        if (mode == 3) {
            ReservedHook99(3);
        } else {
            // A list with a single item is passed straight through, its filter applied only for
            // skip mode 1. An empty list is passed through only for skip mode 2, without a filter.
            if (chosen.itemsFromCategory && chosen.skipMode != 0) {
                const int choices = GetBrowseItemCount(chosen);
                if (choices == 1)
                    EnterBrowseNode(1, chosen.skipMode == 1);
                else if (choices == 0 && chosen.skipMode == 2)
                    EnterBrowseNode(1, false);
            }
            if (mode != 0)
                ReservedHook99(mode);
        }
    }
    if (mCurrentNode != nullptr && mCurrentNode->kind == BrowseNode::kPlaylist && mPlaylistController != nullptr)
        mPlaylistController->SetPlaylist(name);
}

// Goes one level up; with resetScope it also drops the scope and the filters, which the levels
// above must then set again.
void PresetBrowserController::LeaveBrowseNode(bool resetScope)
{
    if (resetScope) {
        // Written directly, because SetBrowsingMode would return at once for scope 0 and would
        // also act on the node being left.
        mModel.Settings().scope = 0;
        SelectPresetByPath(mModel.GetCurrentPresetPath());
        ClearAllFilters(true);
    }
    mEncoderRemainder = 0.0f;
    if (mCurrentNode != nullptr) {
        mCurrentNode = mCurrentNode->parent;
        if (mCurrentNode != nullptr)
            ClickNodeView(*mCurrentNode);
    }
    RefreshBrowseViews();
    if (mCurrentNode != nullptr && mCurrentNode != &mBrowseRoot) {
        // Entering this level again from its parent restores the parent's filter. Leaving the
        // results for the subtypes, for example, steps up to the types and re-enters with the
        // chosen type applied.
        if (mCurrentNode->parent != nullptr && mCurrentNode->parent->category != nullptr) {
            mCurrentNode = mCurrentNode->parent;
            EnterBrowseNode(3, true);
        } else {
            ReservedHook99(3);
        }
        // A list that EnterBrowseNode passes over on the way down is passed over on the way up
        // too.
        if (mCurrentNode != nullptr && mCurrentNode->skipMode != 0 && GetBrowseItemCount(*mCurrentNode) <= 1)
            LeaveBrowseNode(true);
        return;
    }
    mCurrentNode = &mBrowseRoot;
    // The refresh with -1 releases the root's buttons; index 0 then makes the first child the one
    // to enter.
    mBrowseRoot.selectedIndex = -1;
    RefreshBrowseViews();
    mBrowseRoot.selectedIndex = 0;
    // The third-generation keyboard chooses its category itself.
    IOutputHWManager* hardware = HardwareOutput();
    // With a manager but no hardware, browsing rests at the root as well.
    if (mPresetManager != nullptr && (hardware == nullptr || hardware->IsThirdGenerationKeyboard()))
        return;
    EnterBrowseNode(3, true);
}

void PresetBrowserController::RefreshBrowseViews()
{
    if (mCurrentNode == nullptr)
        return;
    const BrowseNode& node = *mCurrentNode;
    if (mBrowserPage != nullptr) {
        mBrowserPage->SetCurrentCategoryText(node.name);
        mBrowserPage->SetPlaylistsMenuHighlight(-1);
    }
    // The node buttons show the hardware's selection; the filter lists have no
    // hardware cursor of their own, so the category's list and the current tag's
    // text are left as they are.
    if (node.itemsFromCategory) {
        // The single child's button stands for the whole list, so it is pressed as soon as
        // anything is selected.
        if (!node.children.empty() && node.children.front()->view != nullptr)
            node.children.front()->view->SetHardwarePressed(node.selectedIndex >= 0);
    } else {
        for (size_t index = 0; index < node.children.size(); ++index)
            if (IBrowseButton* view = node.children[index]->view)
                view->SetHardwarePressed(static_cast<int>(index) == node.selectedIndex);
    }
    if (node.kind == BrowseNode::kPlaylists && mBrowserPage != nullptr && mPlaylistController != nullptr) {
        const auto playlists = static_cast<int>(mPlaylistController->GetPlaylistNames().size());
        // The list of playlists may have become shorter than the index: with 3 playlists, -1 to 2
        // are passed on, and otherwise the highlight stays cleared.
        if (node.selectedIndex >= -1 && node.selectedIndex < playlists)
            mBrowserPage->SetPlaylistsMenuHighlight(node.selectedIndex);
    }
}

} // namespace Ondrel::JuceOndrelLib
