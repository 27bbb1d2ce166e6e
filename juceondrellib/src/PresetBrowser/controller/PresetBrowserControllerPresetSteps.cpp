// Previous and next preset of the toolbar and the hardware controllers: a
// step through the result list, or through a playing playlist.
#include "PresetBrowserController.h"

#include "PresetBrowser/playlists/IPlaylistController.h"
#include "IPresetBrowserPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

namespace {

// The next preset entry from `start` on in `direction` (song headers are
// passed, the current index following the walk); -1 when none.
int WalkPlaylist(IPlaylistController& playlists, int start, int direction)
{
    const std::vector<PlaylistItem>& items = playlists.GetItems();
    // A start outside the list skips the loop and gives -1. If the walk ends on a header, the
    // index stays there: with a header at 0 and presets at 1 and 2, stepping back from 1 moves the
    // index to 0 and returns -1, so the next step forward finds 1 again.
    for (int index = start; index >= 0 && index < static_cast<int>(items.size()); index += direction) {
        if (!items[static_cast<size_t>(index)].isSong)
            return index;
        playlists.SetCurrentEntryIndex(index, false);
    }
    return -1;
}

} // namespace

// Makes the row current in the model alone; the page's selection is left to the callers. A row out
// of range or without a file path is refused with false and changes nothing, which lets the step
// loops use the answer to try the row after it.
bool PresetBrowserController::makeRowCurrent(int row)
{
    const std::vector<PresetResultRow>& rows = mModel.ResultRows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].filePath.empty())
        return false;
    mModel.SetCurrentPreset(rows[static_cast<size_t>(row)].identity, rows[static_cast<size_t>(row)].filePath, row);
    return true;
}

void PresetBrowserController::stepPlaylist(int direction)
{
    // The pointer is used without a null test: callers here ask IsPlaylistActive() first.
    IPlaylistController& playlists = *mPlaylistController;
    const int current = playlists.GetCurrentEntryIndex();
    const int count = static_cast<int>(playlists.GetItems().size());
    // With 5 entries, a step forward from 4 or back from 0 ends here. A current index of -1 still
    // lets a step forward begin at entry 0.
    if (direction > 0 ? current >= count - 1 : current < 1)
        return;
    const int found = WalkPlaylist(playlists, current + direction, direction);
    if (found >= 0) {
        playlists.SetCurrentEntryIndex(found, true);
        playlists.LoadEntry(found, false);
    }
}

// While a playlist is active, up and down count as handled even when the step found no entry to
// load.
bool PresetBrowserController::HandlePlaylistKey(const juce::KeyPress& key)
{
    if (!IsPlaylistActive())
        return false;
    if (key.isKeyCode(juce::KeyPress::upKey)) {
        stepPlaylist(-1);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey)) {
        stepPlaylist(1);
        return true;
    }
    return false;
}

int PresetBrowserController::SelectNextPreset(bool wrap)
{
    // The step goes through the list (or the playlist) as the folder holds it now.
    RefreshListIfChanged();
    if (IsPlaylistActive()) {
        stepPlaylist(1);
        // No result row was chosen, so there is no row number to give back.
        return -1;
    }
    const int count = static_cast<int>(mModel.ResultRows().size());
    if (count == 0)
        return -1;
    const int found = mModel.GetCurrentPreset().name.empty()
                          ? -1
                          : mModel.FindResultRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
    if (found < 0) {
        // The condition does the work: the loop stops at the first row makeRowCurrent accepts.
        for (int row = 0; row < count && !makeRowCurrent(row); ++row) {
        }
        if (mBrowserPage != nullptr)
            mBrowserPage->SelectResultRow(0, GetRowSelectionFlag());
        return 0;
    }
    int next = found + 1;
    // With 10 rows and the last one (9) current, next is 10: wrapping turns it into 0, otherwise
    // -1 is returned and the current preset stays.
    if (next == count && wrap)
        next = 0;
    if (next >= count)
        return -1;
    for (int row = next; row < count && !makeRowCurrent(row); ++row) {
    }
    if (mBrowserPage != nullptr)
        mBrowserPage->SelectResultRow(next, GetRowSelectionFlag());
    return mModel.GetCurrentRow();
}

int PresetBrowserController::SelectPreviousPreset(bool wrap)
{
    // This comes before the count and the lookup, as a refresh can rebuild the rows both are taken
    // from.
    RefreshListIfChanged();
    if (IsPlaylistActive()) {
        stepPlaylist(-1);
        return -1;
    }
    const int count = static_cast<int>(mModel.ResultRows().size());
    // Without a current preset, a step back starts at the first row, with or without wrapping.
    if (mModel.GetCurrentPreset().name.empty() && count > 0) {
        makeRowCurrent(0);
        return 0;
    }
    const int found = mModel.FindResultRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
    if (found < 0) {
        if (count == 0)
            return -1;
        makeRowCurrent(0);
        if (mBrowserPage != nullptr)
            mBrowserPage->SelectResultRow(0, GetRowSelectionFlag());
        return 0;
    }
    if (found >= count)
        return -1;
    // One past the first row to try: of 10 rows, found 4 tries 3 downwards, and found 0 with
    // wrapping gives 10 and tries 9 first.
    const int from = found == 0 && wrap ? count : found;
    for (int row = from - 1; row >= 0 && !makeRowCurrent(row); --row) {
    }
    // On the first row without wrapping this asks for no row: the page's
    // selection is cleared.
    if (mBrowserPage != nullptr)
        mBrowserPage->SelectResultRow(from - 1, GetRowSelectionFlag());
    // If no row was accepted, this is the row that was current before; at its end without
    // wrapping, SelectNextPreset answers -1 instead.
    return mModel.GetCurrentRow();
}

} // namespace Ondrel::JuceOndrelLib
