/*
 * Settles one atomic pointer by compare-and-exchange from null: whichever of Get and Adopt gets
 * there first decides the arena, and later calls of either only read or confirm it.
 */
#include "memory/HugePageArenaChoice.h"

#include "memory/HugePageArena.h"

namespace Ondrel {

HugePageArena& HugePageArenaChoice::Get()
{
    HugePageArena* chosen = mArena.load(std::memory_order_acquire);
    if (chosen != nullptr)
        return *chosen;
    HugePageArena* own = mMakeOwn();
    if (mArena.compare_exchange_strong(chosen, own, std::memory_order_acq_rel))
        return *own;
    delete own; // another thread chose first; nothing was carved from this one
    // The failed exchange has written the winner's pointer into chosen.
    return *chosen;
}

bool HugePageArenaChoice::Adopt(const HugePageArenaLink& link)
{
    if (link.arena == nullptr || link.layout != HugePageArena::kLayoutVersion ||
        link.arenaBytes != sizeof(HugePageArena))
        return false;
    HugePageArena* chosen = nullptr;
    return mArena.compare_exchange_strong(chosen, link.arena, std::memory_order_acq_rel) || chosen == link.arena;
}

} // namespace Ondrel
