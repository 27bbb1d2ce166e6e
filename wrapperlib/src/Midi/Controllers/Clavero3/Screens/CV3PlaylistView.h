#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3ListView.h"

#include <string>
#include <variant>

namespace Ondrel::WrapperLib {

// The user's playlists, as they were when the screen was built.
class CV3PlaylistView : public CV3ListView<std::monostate> {
public:
    // Throws std::runtime_error without a preset browser controller.
    CV3PlaylistView(const std::string& name, const OutputHWManager& manager);

    // The keyboard does not activate playlists in this system: only the manager's warning.
    bool OnItemClicked(std::size_t index) override;
};

} // namespace Ondrel::WrapperLib
