/*
 * Lists the manager's playlist names once, in the manager's order, so a clicked row's index can go
 * straight back to the manager as the playlist index.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3PlaylistView.h"

#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"

namespace Ondrel::WrapperLib {

CV3PlaylistView::CV3PlaylistView(const std::string& name, const OutputHWManager& manager)
    : CV3ListView(name, "Playlists", manager)
{
    for (const std::string& playlist : manager.GetPlaylistNames())
        AddItem({playlist, std::nullopt});
}

bool CV3PlaylistView::OnItemClicked(std::size_t index)
{
    mControllerBrowser->GetManager().SetActivePlaylist(static_cast<int>(index));
    return true;
}

} // namespace Ondrel::WrapperLib
