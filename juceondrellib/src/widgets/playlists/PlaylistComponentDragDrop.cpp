// The playlist editor's drags: rows dragged out as presets or songs, moved
// inside the playlist, and presets of other sources dropped in.
#include "widgets/playlists/PlaylistComponent.h"

#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/playlists/SongDetailComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// Walks the visible rows from the top. The upper half of a row means the place after the row above
// it, the lower half the place after the row itself. With rows 20 high starting at y 0, y 45 lies
// in the upper half of row 2 and gives 1, while y 55 gives 2.
int PlaylistComponent::GetInsertionIndex(juce::Point<int> position, bool songs) const
{
    if (mItems.empty())
        return -2;
    int previousBottom = -1;
    int lastIndex = -1;
    int lastBottom = 0;
    for (size_t i = 0; i < mItems.size(); ++i) {
        const Button& row = *mItems[i];
        if (!row.isVisible())
            continue;
        // A gap above a row belongs to it.
        const int top = previousBottom >= 0 ? previousBottom : row.getY();
        const juce::Rectangle<int> area(row.getX(), top, row.getWidth(), row.getBottom() - top);
        if (area.contains(position)) {
            const int index = static_cast<int>(i);
            const int h = row.getHeight();
            // Only selected songs can get in front of the first row: y 5 gives -1 for them. With
            // presets selected, row 0 has no upper half and gives 0, so the first row stays above
            // them.
            const int movingSongsBefore = songs && mSelectionKind == kSongs && position.y < h / 2 ? 1 : 0;
            const int upperHalf = index > 0 && position.y < row.getY() + h / 2 ? 1 : 0;
            return index - movingSongsBefore - upperHalf;
        }
        previousBottom = row.getBottom();
        lastIndex = static_cast<int>(i);
        lastBottom = row.getBottom();
    }
    // Anywhere below the last visible row counts as the place after it; a position beside the rows
    // or above the first one is no place.
    if (lastIndex >= 0 && (position.y >= getHeight() || position.y >= lastBottom))
        return lastIndex;
    return -2;
}

// For songs the result is the row just above a song row, or the last row. With rows 20 high and
// songs at rows 0, 3 and 6, y 100 gives r = 4, so the candidates are the songs at 3 (top 60) and 6
// (top 120); 120 is nearer and the result is 5.
int PlaylistComponent::GetDropIndex(juce::Point<int> position) const
{
    const int r = GetInsertionIndex(position, true);
    if (r < -1)
        return -2;
    const int last = static_cast<int>(mItems.size()) - 1;
    // mIsDraggingOver has to be set still, so a drop must ask for its index before
    // ClearDropFeedback resets the flag.
    if (mSelectionKind != kSongs || !mIsDraggingOver || r == last || r < 0 || mPlaylistController == nullptr)
        return r;
    // Songs move as a whole: before the nearer song.
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    // The song search uses one index for both the controller's items and the row widgets, which
    // only works while the two lists have the same length.
    if (static_cast<size_t>(r) >= items.size() || items.size() != mItems.size())
        return r;
    int b = r;
    while (b > 0 && !items[static_cast<size_t>(b)].isSong)
        --b;
    int n = r + 1;
    while (n < static_cast<int>(items.size()) && !items[static_cast<size_t>(n)].isSong)
        ++n;
    // Inside the last song there is no next one, so the place before this song is the only
    // candidate. The end of the playlist is reached through r == last above.
    if (n >= static_cast<int>(items.size()))
        n = b;
    const int topB = mItems[static_cast<size_t>(b)]->getY();
    const int topN = mItems[static_cast<size_t>(n)]->getY();
    // A tie goes to the upper song. The -1 turns "before this song row" into "after the row above
    // it".
    return (std::abs(position.y - topB) <= std::abs(position.y - topN) ? b : n) - 1;
}

// --- dragging out -------------------------------------------------------------------

void PlaylistComponent::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    auto* row = dynamic_cast<Button*>(component);
    // Events past the threshold keep arriving during a drag; StartRowDrag ignores them once the
    // container reports an active drag.
    if (juce::roundToInt(e.getDistanceFromDragStart()) < kDragDistance || row == nullptr || IndexOfItem(row) < 0)
        return;
    StartRowDrag(*row, e);
}

void PlaylistComponent::StartRowDrag(Button& row, const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive() || mPlaylistController == nullptr)
        return;
    const int index = IndexOfItem(&row);
    // Dragging a row outside the selection selects it first, added to the selection with the
    // command key and replacing it otherwise. A row already selected takes the whole selection
    // along.
    if (mSelection.count(index) == 0) {
        if (!e.mods.isCommandDown())
            mSelection.clear();
        mSelection.insert(index);
        mAnchor = index;
        mSelectionKind = IsSongRow(index) ? kSongs : kPresets;
        UpdateItemsState();
    }
    // Without this reset a drop on this view would not count as a move of its own rows, since
    // itemDragMove and itemDropped test the flag.
    mUseCachedPresets = false;
    mCachedPresets.clear();
    // The copy has to follow the selection change above: DropMovedItems takes the presets to move
    // from it, and GetNumDraggedPresets counts it.
    mPlaylistController->CopyItems(mSelection);
    // Remembered so that the drop can tell a move within this playlist from a copy into another
    // one opened during the drag.
    mDragSourcePlaylist = mPlaylistController->GetCurrentPlaylistName();

    // The drag image stacks the selected rows without the gaps between them, and rowOffset is
    // where the grabbed row starts in it. With rows 2, 5 and 6 selected, each 20 high, and row 5
    // grabbed 8 pixels down, the image is 60 high and its vertical offset is -(20 + 8) = -28.
    int height = 0;
    int rowOffset = 0;
    for (const int selected : mSelection) {
        if (selected == index)
            rowOffset = height;
        height += mItems[static_cast<size_t>(selected)]->getHeight();
    }
    juce::Image image(juce::Image::ARGB, std::max(1, row.getWidth()), std::max(1, height), true);
    {
        juce::Graphics g(image);
        int y = 0;
        for (const int selected : mSelection) {
            Button& item = *mItems[static_cast<size_t>(selected)];
            // Restores the origin after each row, so that y counts from the top of the image and
            // does not add up with the earlier offsets.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(0, y);
            item.paintEntireComponent(g, false);
            y += item.getHeight();
        }
    }
    image.multiplyAllAlphas(0.7f);
    const juce::Point<int> position = e.getEventRelativeTo(&row).getPosition();
    const juce::Point<int> offset(-position.x, -(rowOffset + position.y));
    container->startDragging(kDragDescription, this, juce::ScaledImage(image), false, &offset);
}

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& details)
{
    juce::Component* source = details.sourceComponent.get();
    // The source is held weakly and can be deleted while its drag is still running.
    if (source == nullptr)
        return false;
    if (source == this)
        return true;
    // Other sources must be able to supply presets. Rows dragged out of another playlist view
    // carry the same description and are refused.
    return dynamic_cast<IPresetDragSource*>(source) != nullptr &&
           details.description.toString() != kDragDescription;
}

// --- the drag over the view ---------------------------------------------------------

void PlaylistComponent::PlaceDraggingLine(int boundary)
{
    SmartComponent& line = GetDraggingLine();
    // The line is 3 pixels thick and starts one pixel above the boundary. At the lower end it is
    // pulled up to stay whole: in a view 200 high, boundary 200 gives y 197.
    const int y = boundary <= 0 ? 0 : std::min(boundary - 1, std::max(0, getHeight() - 3));
    line.setBounds(0, y, getWidth(), 3);
    line.setVisible(true);
    line.toFront(false);
}

void PlaylistComponent::itemDragMove(const SourceDetails& details)
{
    // Set before the index is computed, because GetDropIndex snaps to songs only while this flag
    // is on.
    mIsDraggingOver = true;
    juce::Component* sourceComponent = details.sourceComponent.get();
    auto* source = dynamic_cast<IPresetDragSource*>(sourceComponent);
    if (sourceComponent == this && !mUseCachedPresets) {
        const int i = GetDropIndex(details.localPosition);
        if (i < -1)
            GetDraggingLine().setVisible(false);
        else
            PlaceDraggingLine(i >= 0 ? mItems[static_cast<size_t>(i)]->getBottom() : 0);
    } else if (source != nullptr) {
        const int i = GetInsertionIndex(details.localPosition, true);
        mDropHighlightIndex = -1;
        if (i >= 0 && mPlaylistController != nullptr) {
            const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
            // Looks upwards for the song that would receive the presets. With songs at rows 0 and
            // 3, an insertion after row 4 highlights row 3.
            for (int at = std::min(i, static_cast<int>(items.size()) - 1); at >= 0; --at)
                if (items[static_cast<size_t>(at)].isSong) {
                    mDropHighlightIndex = at;
                    break;
                }
        }
        UpdateItemsState();
        const int last = static_cast<int>(mItems.size()) - 1;
        if (i < 0)
            GetDraggingLine().setVisible(false);
        else
            PlaceDraggingLine(i == last ? mItems[static_cast<size_t>(last)]->getBottom()
                                        : mItems[static_cast<size_t>(i + 1)]->getY());
        repaint();
    }
    if (mZoomable != nullptr) {
        // The zoomable takes the position in the view it scrolls.
        const int rowHeight = static_cast<int>(GetScale() * static_cast<float>(mItemHeight));
        // Half a row and a whole row at the current scale; the floor of 1 keeps both above zero
        // when the view is scaled very small.
        mZoomable->AutoScrollAt(details.localPosition.x, details.localPosition.y, std::max(1, rowHeight / 2),
                                std::max(1, rowHeight));
    }
}

// Ends the feedback for a drag that leaves and for one that drops. The highlight index is reset
// before UpdateItemsState so that the rows are updated without it.
void PlaylistComponent::ClearDropFeedback()
{
    mDropHighlightIndex = -1;
    UpdateItemsState();
    GetDraggingLine().setVisible(false);
    mIsDraggingOver = false;
    repaint();
}

// --- drops --------------------------------------------------------------------------

void PlaylistComponent::itemDropped(const SourceDetails& details)
{
    // Stays on through all the changes and refreshes of the drop and is lowered only at the end.
    mSuppressScroll = true;
    DeclarativeUI::EmitOwnedSignal(mItemDropped);
    juce::Component* sourceComponent = details.sourceComponent.get();
    auto* source = dynamic_cast<IPresetDragSource*>(sourceComponent);
    if (sourceComponent == this && !mUseCachedPresets) {
        const int i = GetDropIndex(details.localPosition);
        if (i >= -1)
            DropMovedItems(i);
    } else if (source != nullptr) {
        DropExternalPresets(details.localPosition, *source);
    }
    // JUCE may not call itemDragExit after a drop, so the feedback is cleared here, once the drop
    // index is no longer needed.
    ClearDropFeedback();
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mSuppressScroll = false;
}

// Presets are taken from the copy made at the start of the drag, songs from the current selection.
// The index is a row, with -1 for the front.
void PlaylistComponent::DropMovedItems(int index)
{
    if (index < -1 || mPlaylistController == nullptr)
        return;
    PlaylistController& controller = *mPlaylistController;
    const std::string playlist = controller.GetCurrentPlaylistName();
    if (mSelectionKind == kPresets) {
        if (mDragSourcePlaylist == playlist) {
            std::vector<PlaylistPresetEntry> entries;
            for (const PlaylistItem& item : controller.GetCopiedItems())
                if (!item.isSong)
                    entries.push_back(item.entry);
            std::vector<PlaylistItem> items = controller.GetItems();
            controller.MovePresets(playlist, items, entries, index);
        } else {
            // The user opened another playlist during the drag: the rows are copied into it.
            controller.PasteCopiedElements(index, {});
        }
    } else {
        std::vector<PlaylistSong> songs = controller.GetSongs();
        // The moved songs go after the song that holds the drop row, so the row index becomes a
        // song index; -1 stays the front.
        const int target = index == -1 ? -1 : controller.GetSongOfItem(index).idx;
        controller.MoveSongs(playlist, songs, controller.GetSongsOfItems(mSelection), target);
    }
    if (controller.KeepsLocalCopies())
        controller.RefreshCurrentPlaylist();
}

// Works in two steps: the presets are added to the playlist, then the new rows are found and moved
// to the drop place.
void PlaylistComponent::DropExternalPresets(juce::Point<int> position, IPresetDragSource& source)
{
    // Taken before the add changes the rows under the position. It still fits afterwards, since
    // presets added at the end leave the earlier rows where they were.
    const int index = GetDropIndex(position);
    if (index < -1 || mPlaylistController == nullptr)
        return;
    PlaylistController& controller = *mPlaylistController;
    const std::string playlist = controller.GetCurrentPlaylistName();
    std::vector<std::string> paths;
    for (const DraggedPreset& preset : source.TakeDraggedPresets())
        paths.push_back(preset.path);
    if (paths.empty() || playlist.empty())
        return;
    controller.AddPresets(paths, playlist, -1);
    // The playlist as the add found it: renamed elsewhere it has its new name, deleted none.
    const std::string added = controller.GetCurrentPlaylistName();
    if (added.empty())
        return;
    controller.SetPlaylist(added);
    const std::vector<PlaylistItem>& items = controller.GetItems();
    std::set<int> addedItems;
    // Counts back from the end, relying on the add having put the new presets last. After two
    // dropped presets, the last two preset rows are taken and song rows are skipped.
    for (size_t i = items.size(); i > 0 && addedItems.size() < paths.size(); --i)
        if (!items[i - 1].isSong)
            addedItems.insert(static_cast<int>(i - 1));
    std::vector<PlaylistItem> reordered = items;
    controller.MovePresets(added, reordered, controller.GetEntriesOfItems(addedItems), index);
    controller.RefreshCurrentPlaylist();
}

// --- the drag source ----------------------------------------------------------------

int PlaylistComponent::GetNumDraggedPresets() const
{
    // A drag of songs reports no presets, so it offers nothing to other drop targets.
    if (mSelectionKind != kPresets || mPlaylistController == nullptr)
        return 0;
    return static_cast<int>(mPlaylistController->GetCopiedItems().size());
}

std::vector<DraggedPreset> PlaylistComponent::GetDraggedPresets()
{
    std::vector<DraggedPreset> presets;
    if (mSelectionKind != kPresets || mPlaylistController == nullptr)
        return presets;
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    for (const int row : mSelection) {
        // Row 0 is skipped because the first row belongs to a song, and rows past the end because
        // the selection may be older than the item list.
        if (row <= 0 || static_cast<size_t>(row) >= items.size())
            continue;
        DraggedPreset dragged;
        dragged.path = items[static_cast<size_t>(row)].entry.path;
        // An unreadable preset is logged and left out, so the result can be shorter than
        // GetNumDraggedPresets says.
        if (!PresetData::ReadPresetFile(dragged.path, dragged.preset, 3)) {
            OLOG("playlists", CLog::kError, "Preset " + dragged.path + " could not be read");
            continue;
        }
        presets.push_back(std::move(dragged));
    }
    return presets;
}

std::string PlaylistComponent::GetDraggedPresetPath() const
{
    const bool any = mUseCachedPresets ? !mCachedPresets.empty() : GetNumDraggedPresets() > 0;
    if (!any || mSelection.empty() || mPlaylistController == nullptr)
        return {};
    // The set is ordered, so this is the topmost selected row, not the one that was grabbed.
    const int first = *mSelection.begin();
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    return first > 0 && static_cast<size_t>(first) < items.size() ? items[static_cast<size_t>(first)].entry.path
                                                                  : std::string();
}

} // namespace Ondrel::JuceOndrelLib
