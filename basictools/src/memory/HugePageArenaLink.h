#pragma once

#include <cstdint>

namespace Ondrel {

class HugePageArena;

// What one library of the process hands another so that both carve their
// blocks from one arena: the arena object itself (it lives on the common heap
// and is never destroyed) with the layout it was built with. Each library runs
// its own copy of the arena's code on it, so the layout must match exactly.
struct HugePageArenaLink {
    uint32_t layout = 0;     // HugePageArena::kLayoutVersion of the library that made it
    uint32_t arenaBytes = 0; // sizeof(HugePageArena) there
    HugePageArena* arena = nullptr;
};

} // namespace Ondrel
