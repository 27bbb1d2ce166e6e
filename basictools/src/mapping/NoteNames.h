#pragma once

#include <array>
#include <string>

namespace Ondrel {

// Names of the 128 MIDI notes, "C-2" (0) to "G8" (127), sharps only.
const std::array<std::string, 128>& NoteNames();

} // namespace Ondrel
